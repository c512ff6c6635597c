#pragma once
#include <stdexcept>
#include <string>

namespace rtl_detail {}

// Root of the class library's exception family.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

protected:
    std::string message_;
};

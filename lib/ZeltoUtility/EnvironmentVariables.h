#pragma once
// The environment block a child process receives: names compared without
// regard to case (the first spelling stays), written in that order.
#include <map>

#include <boost/shared_array.hpp>

#include "rtl/AnsiString.h"

namespace ZeltoUtility {

class EnvironmentVariables {
public:
    // Adds every variable of this process; existing entries are kept unless
    // the process has the same name.
    void ReadCurrentProcessEnvironment();
    void Set(const AnsiString& name, const AnsiString& value);
    void Remove(const AnsiString& name);
    void Clear();
    // "name=value\0" per entry, then one more zero byte. An empty set gives
    // two zero bytes, so a reader of the block always finds its end.
    boost::shared_array<char> GetRawData() const;

private:
    struct NoCase {
        bool operator()(const AnsiString& a, const AnsiString& b) const;
    };
    std::map<AnsiString, AnsiString, NoCase> vars_;
};

}  // namespace ZeltoUtility

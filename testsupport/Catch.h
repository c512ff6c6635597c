#pragma once
// The exception of type E that `f` raises, so a test can check its message
// and fields. A call that raises nothing (or something else) fails the test.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zttest {

template <class E>
E Catch(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "the expected exception was not raised";
    throw std::logic_error("the expected exception was not raised");
}

}  // namespace zttest

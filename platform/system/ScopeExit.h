#pragma once
// Runs a function when the scope ends, on every path, exceptions included,
// unless dismissed. For releases that have no owner type of their own:
//
//     Claim(name);
//     sys::ScopeExit release([&] { Release(name); });
//     DoWork();            // throws: the claim is released
//     release.Dismiss();   // success: the claim stays held
#include <utility>

namespace sys {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_F(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (m_Active) m_F();
    }
    void Dismiss() { m_Active = false; }

private:
    F m_F;
    bool m_Active = true;
};

}  // namespace sys

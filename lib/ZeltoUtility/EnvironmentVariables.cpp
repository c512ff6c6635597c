#include "ZeltoUtility/EnvironmentVariables.h"

#include <cstring>

#include "rtl/SysUtils.h"
#include "system/Process.h"

namespace ZeltoUtility {

bool EnvironmentVariables::NoCase::operator()(const AnsiString& a, const AnsiString& b) const {
    return AnsiCompareText(a, b) < 0;
}

void EnvironmentVariables::ReadCurrentProcessEnvironment() {
    char* block = GetEnvironmentStringsA();
    if (!block) return;
    for (const char* entry = block; *entry; entry += std::strlen(entry) + 1) {
        const char* eq = std::strchr(entry, '=');
        if (!eq) {
            Set(entry, "");
            continue;
        }
        Set(AnsiString(entry, static_cast<int>(eq - entry)), AnsiString(eq + 1));
    }
    FreeEnvironmentStringsA(block);
}

void EnvironmentVariables::Set(const AnsiString& name, const AnsiString& value) {
    auto it = vars_.find(name);
    if (it != vars_.end())
        it->second = value;
    else
        vars_.emplace(name, value);
}

void EnvironmentVariables::Remove(const AnsiString& name) {
    vars_.erase(name);
}

void EnvironmentVariables::Clear() {
    vars_.clear();
}

boost::shared_array<char> EnvironmentVariables::GetRawData() const {
    size_t size = 1;
    for (const auto& [name, value] : vars_) size += static_cast<size_t>(name.Length() + value.Length() + 2);
    if (vars_.empty()) size = 2;
    boost::shared_array<char> block(new char[size]);
    char* p = block.get();
    for (const auto& [name, value] : vars_) {
        std::memcpy(p, name.c_str(), static_cast<size_t>(name.Length()));
        p += name.Length();
        *p++ = '=';
        std::memcpy(p, value.c_str(), static_cast<size_t>(value.Length()));
        p += value.Length();
        *p++ = '\0';
    }
    *p++ = '\0';
    if (vars_.empty()) *p = '\0';
    return block;
}

}  // namespace ZeltoUtility

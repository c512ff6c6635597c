#pragma once
// Restores the process-wide number and date settings a test changes.
#include "rtl/SysUtils.h"

namespace zttest {

class SettingsGuard {
public:
    SettingsGuard() : m_Saved(FormatSettings) {}
    ~SettingsGuard() { FormatSettings = m_Saved; }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    TFormatSettings m_Saved;
};

}  // namespace zttest

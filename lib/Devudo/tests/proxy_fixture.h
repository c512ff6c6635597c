#pragma once
// An administration with till 12 selected, Dutch number texts and the
// service log open, for the tests of the wallet proxy client, its callback
// server and the postcode service.
#include <gtest/gtest.h>

#include <string>

#include "Devudo/ZadirSession.h"
#include "Devudo/ZadirSettings.h"
#include "Zelto/settings/MachineSettings.h"
#include "ZeltoService/ZtLog.h"
#include "devudo_fixture.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace devudotest {

class TillTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        Devudo::ZadirSession::ResetForTest();
        ClearSettings();
        ztlib::MachineSettings("Admin").WriteInteger("Zadir", 12);
        savedDecimal_ = FormatSettings.DecimalSeparator;
        FormatSettings.DecimalSeparator = ',';
        OpenLog("log.txt");
    }
    void TearDown() override {
        CloseLog();
        FormatSettings.DecimalSeparator = savedDecimal_;
        ClearSettings();
        Devudo::ZadirSession::ResetForTest();
        AdminTest::TearDown();
    }
    static void ClearSettings() {
        Devudo::ZadirSettings::GlobalInis.clear();
        Devudo::ZadirSettings::ZadirInis.clear();
    }
    // Writes a key of the till's own settings file (orv_cfg\zadir012\<naam>.ini).
    static void TillSetting(const char* naam, const char* sectie, const char* sleutel,
                            const AnsiString& waarde) {
        TMemIniFile* ini = Devudo::ZadirSettings::GetZadirIni(naam);
        ini->WriteString(sectie, sleutel, waarde);
        ini->UpdateFile();
    }
    std::string LogText() const { return ReadFile(ztlog_detail::CurrentFileName()); }

    char savedDecimal_ = ',';
};

}  // namespace devudotest

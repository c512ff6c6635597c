#include "Devudo/ZadirSettings.h"

#include <gtest/gtest.h>

#include "Devudo/ZadirSession.h"
#include "Zelto/settings/MachineSettings.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"

using namespace Devudo;

namespace {

class TilInstellingen : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        ZadirSession::ResetForTest();
        ZadirSettings::GlobalInis.clear();
        ZadirSettings::ZadirInis.clear();
        ztlib::MachineSettings("Admin").WriteInteger("Zadir", 12);
    }
    void TearDown() override {
        ZadirSettings::GlobalInis.clear();
        ZadirSettings::ZadirInis.clear();
        ZadirSession::ResetForTest();
        AdminTest::TearDown();
    }
};

}  // namespace

TEST_F(TilInstellingen, TheTillsFileOverridesKeyByKey) {
    devudotest::WriteFile(Data("orv_cfg/gedrag.ini"), "[A]\r\nX=admin\r\nY=admin\r\nN=5\r\nF=1,5\r\n");
    devudotest::WriteFile(Data("orv_cfg/zadir012/gedrag.ini"), "[A]\r\nX=\r\nN=geen getal\r\nZ=till\r\n");
    EXPECT_EQ(ZadirSettings::ReadString("Gedrag", "A", "X", "std"), "");  // empty in the till's file
    EXPECT_EQ(ZadirSettings::ReadString("gedrag", "A", "Y", "std"), "admin");
    EXPECT_EQ(ZadirSettings::ReadInteger("GEDRAG", "A", "N", 9), 9);  // the till's value is no number
    EXPECT_DOUBLE_EQ(ZadirSettings::ReadFloat("gedrag", "A", "F", 0), 1.5);
    EXPECT_EQ(ZadirSettings::ReadString("gedrag", "A", "Q", "std"), "std");
    // Each name opened once, whatever its case.
    EXPECT_EQ(ZadirSettings::GlobalInis.size(), 1u);
    EXPECT_EQ(ZadirSettings::ZadirInis.size(), 1u);
    TStringList keys;
    ZadirSettings::ReadSection("gedrag", "A", &keys);
    EXPECT_EQ(keys.Count, 4);  // the administration's keys only
}

TEST_F(TilInstellingen, MissingFilesGiveDefaultsAndWritesAreSeenAtOnce) {
    EXPECT_FALSE(ZadirSettings::ReadBool("Services", "S", "Aan", false));
    EXPECT_TRUE(devudotest::Exists(Data("orv_cfg/zadir012")));
    TMemIniFile* admin = ZadirSettings::GetAdminIni("services");
    admin->WriteBool("S", "Aan", true);
    admin->UpdateFile();
    EXPECT_TRUE(ZadirSettings::ReadBool("SERVICES", "S", "Aan", false));
    EXPECT_NE(devudotest::ReadFile(Data("orv_cfg/services.ini")).find("Aan=1"), std::string::npos);
}

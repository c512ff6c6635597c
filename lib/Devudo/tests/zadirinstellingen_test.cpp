// Card-terminal, deferred-payment and administration settings of the till
// ini files, the input limits and the one-time VAT conversion.
#include "Devudo/ZadirInstellingen.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "Devudo/OrvSettings.h"
#include "Devudo/ZadirSession.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/settings/Config.h"
#include "devudo_fixture.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace {

using namespace Devudo;

class ZadirInstellingenTest : public devudotest::AdminTest {
protected:
    void TearDown() override {
        ztlib::BtwGroepen::DestroyObject();
        AdminTest::TearDown();
    }
    std::string Machine() const { return Common("Tolvar.ini"); }
    std::string Admin() const { return Data("Tolvar.ini"); }
    static std::unique_ptr<TMemIniFile> Ini(const std::string& pad) {
        return std::make_unique<TMemIniFile>(AnsiString(pad));
    }
};

TEST_F(ZadirInstellingenTest, DeferredSettingsMoveOnceFromTheMachineFile) {
    devudotest::WriteFile(Machine(),
                          "[Uitgesteld]\r\nActiveerLimiet=1\r\nLimiet=250\r\nActie=1\r\n[PIN]\r\nType=4\r\n");
    devudotest::WriteFile(Admin(), "[Interface]\r\nAantalLimiet=7\r\n");
    UitgesteldSettings u;
    EXPECT_TRUE(u.ActiveerLimiet);
    EXPECT_EQ(u.Limiet, 250.0);
    EXPECT_EQ(u.Actie, 1);
    EXPECT_FALSE(u.ActiveerTegoedLimiet);
    EXPECT_EQ(Ini(Admin())->ReadInteger("Uitgesteld", "Actie", -1), 1);
    EXPECT_EQ(Ini(Admin())->ReadInteger("Interface", "AantalLimiet", -1), 7) << "other keys stay";
    EXPECT_FALSE(Ini(Machine())->SectionExists("Uitgesteld"));
    EXPECT_EQ(Ini(Machine())->ReadInteger("PIN", "Type", -1), 4);

    // Now the administration file holds them.
    devudotest::WriteFile(Machine(), "[Uitgesteld]\r\nLimiet=1\r\n");
    UitgesteldSettings tweede;
    EXPECT_EQ(tweede.Limiet, 250.0);
    tweede.Inlezen(false);
    EXPECT_EQ(tweede.Limiet, 1.0) << "the machine file, read without moving anything";
    EXPECT_TRUE(Ini(Machine())->SectionExists("Uitgesteld"));
}

TEST_F(ZadirInstellingenTest, DeferredDefaultsWithoutAnyFile) {
    UitgesteldSettings u;
    EXPECT_FALSE(u.ActiveerLimiet);
    EXPECT_EQ(u.Limiet, 0.0);
    EXPECT_FALSE(u.VraagMeerekenenOpenstaand);
    EXPECT_TRUE(Ini(Admin())->SectionExists("Uitgesteld"));
    EXPECT_FALSE(devudotest::Exists(Machine())) << "no empty machine file hides the installation's copy";
}

TEST_F(ZadirInstellingenTest, PinSettingsAndLimits) {
    PinSettings leeg;
    EXPECT_EQ(leeg.Type, 0);
    EXPECT_EQ(leeg.COM, 1);
    EXPECT_TRUE(leeg.PinBonAfdrukken);
    devudotest::WriteFile(Inst("Settings/Tolvar.ini"), "[PIN]\r\nType=3\r\n");
    EXPECT_EQ(PinSettings().Type, 3) << "read through the installation's copy";
    PinSettings p;
    p.COM = 4;
    p.PinCredit = true;
    p.Opslaan();
    EXPECT_EQ(Ini(Machine())->ReadInteger("PIN", "COM", 0), 4);
    EXPECT_EQ(Ini(Machine())->ReadString("PIN", "PinCredit", ""), "1");
    EXPECT_EQ(PinSettings().Type, 3);

    EXPECT_EQ(GetAantalLimiet(), 5);
    EXPECT_EQ(GetPrijsLimiet(), 5);
    devudotest::WriteFile(Admin(), "[Interface]\r\nAantalLimiet=3\r\nPrijsLimiet=6\r\n");
    EXPECT_EQ(GetAantalLimiet(), 3);
    EXPECT_EQ(GetPrijsLimiet(), 6);
}

TEST_F(ZadirInstellingenTest, AdminSectionObjectWritesThrough) {
    ZadirAdminSettings s("Dombrin");
    s.WriteBool("Activeer", true);
    s.WriteString("Host", "kassa1");
    EXPECT_EQ(Ini(Admin())->ReadString("Dombrin", "Host", ""), "kassa1");
    EXPECT_TRUE(s.ReadBool("Activeer", false));
    EXPECT_ANY_THROW(s.WriteString("", "x"));
}

// One till stores its deferred-payment settings while another writes its
// own keys through the section object: under the lock each write starts from
// the file as it is, so none is lost.
TEST_F(ZadirInstellingenTest, TwoTillsWritingTheAdminIniLoseNothing) {
    constexpr int kRondes = 25;
    devudotest::TweeKassas([&](int k) {
        for (int i = 0; i < kRondes; ++i) {
            if (k == 0) {
                UitgesteldSettings u;
                u.Korting = i;
                u.Opslaan();
            } else {
                ZadirAdminSettings("Dombrin").WriteInteger("Ronde" + IntToStr(i), i);
            }
        }
    });
    auto ini = OpenAdminIni();
    EXPECT_EQ(ini->ReadFloat("Uitgesteld", "Korting", -1), kRondes - 1);
    for (int i = 0; i < kRondes; ++i) EXPECT_EQ(ini->ReadInteger("Dombrin", "Ronde" + IntToStr(i), -1), i);
}

class BtwOverzetTest : public ZadirInstellingenTest {
protected:
    void Boekdag(int jaar) { ZadirSession::GetSession()->SetBoekdag(EncodeDate(jaar, 5, 1)); }
    static std::vector<double> Perc(int jaar) {
        double perc[5] = {-1, -1, -1, -1, -1};
        EXPECT_TRUE(ztlib::BtwGroepen::GetBtwPerJaar(jaar, perc));
        return {perc[0], perc[1], perc[2], perc[3], perc[4]};
    }
};

TEST_F(BtwOverzetTest, DefaultsOf2012WithItsMonthRates) {
    Boekdag(2012);
    DoBtwInstellingOverzet();
    EXPECT_EQ(Perc(2012), (std::vector<double>{0, 6, 19, 0, 0}));
    // Record 2 of btwpct12: 19 (the record holds month rates), nine months
    // of 19 and three of 21; record 1 stays zero.
    const std::string pct = devudotest::ReadFile(Data("btwpct12"));
    ASSERT_EQ(pct.size(), 2u * 144);
    EXPECT_EQ(pct.substr(0, 144), std::string(144, '\0'));
    double rates[18];
    std::memcpy(rates, pct.data() + 144, 144);
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(rates[i], 19.0) << i;
    for (int i = 10; i <= 12; ++i) EXPECT_EQ(rates[i], 21.0) << i;
    for (int i = 13; i < 18; ++i) EXPECT_EQ(rates[i], 0.0) << i;
    ztlib::BtwGroepen* btw = ztlib::BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->getBtwPerc(2, 2012, 9), 19.0);
    EXPECT_EQ(btw->getBtwPerc(2, 2012, 10), 21.0);
    EXPECT_EQ(btw->getBtwPerc(1, 2012, 10), 6.0);

    // Run once: at the next start the yearly file is there and nothing changes.
    const std::string grb = devudotest::ReadFile(Data("stdgrb12.bst"));
    Boekdag(2013);
    DoBtwInstellingOverzet();
    EXPECT_FALSE(devudotest::Exists(Data("stdgrb13.bst")));
    EXPECT_EQ(devudotest::ReadFile(Data("stdgrb12.bst")), grb);
}

TEST_F(BtwOverzetTest, DefaultsAfter2012HaveNoMonthRates) {
    Boekdag(2013);
    DoBtwInstellingOverzet();
    EXPECT_EQ(Perc(2013), (std::vector<double>{0, 6, 21, 0, 0}));
    EXPECT_FALSE(devudotest::Exists(Data("btwpct13")));
    EXPECT_FALSE(devudotest::Exists(Data("btwpct12")));
}

TEST_F(BtwOverzetTest, TheOlderTillsPercentages) {
    Boekdag(2012);
    devudotest::WriteFile(Machine(), "[BTW]\r\ngroep1=9\r\nGROEP3=4\r\n");
    DoBtwInstellingOverzet();
    EXPECT_EQ(Perc(2012), (std::vector<double>{0, 9, 0, 4, 0}));
    EXPECT_FALSE(devudotest::Exists(Data("btwpct12"))) << "month rates only with the defaults";
}

TEST_F(BtwOverzetTest, AnyYearlyFileStopsTheConversion) {
    devudotest::WriteFile(Data("stdgrb05.bst"), "0001\r\n");
    Boekdag(2024);
    DoBtwInstellingOverzet();
    EXPECT_FALSE(devudotest::Exists(Data("stdgrb24.bst")));
}

}  // namespace

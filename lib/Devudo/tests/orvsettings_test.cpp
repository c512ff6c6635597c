#include "Devudo/OrvSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Zelto/settings/Config.h"
#include "devudo_fixture.h"
#include "forms/Dialogs.h"
#include "forms/StdCtrls.h"
#include "testsupport/SettingsGuard.h"

using namespace Devudo;

namespace {

class TolvarIni : public devudotest::AdminTest {
protected:
    static constexpr const char* kIni = "Tolvar.ini";
};

}  // namespace

TEST_F(TolvarIni, NoFileAnywhereGivesDefaultsAndWritingCreatesTheMachineFile) {
    OrvSettings s;
    s.LeesSettings();
    EXPECT_TRUE(s.Printers.empty());
    EXPECT_EQ(s.GetDispTekst(0), " Orvane");
    EXPECT_EQ(s.GetDispTekst(1), " Orvane");
    EXPECT_EQ(s.Verdichten, 2);
    EXPECT_EQ(s.AantalRegels, 4);
    EXPECT_EQ(s.Kolommen, 12);
    EXPECT_TRUE(s.KopDatum);
    EXPECT_EQ(s.OskProg, "osk.exe");
    s.SchrijfSettings();
    const std::string text = devudotest::ReadFile(Common(kIni));
    EXPECT_NE(text.find("DispTekst1=\" Orvane\""), std::string::npos) << text;
    EXPECT_NE(text.find("Verdichten=1"), std::string::npos);
    EXPECT_NE(text.find("LaatstePrinter=0"), std::string::npos);
    OrvSettings t;
    t.LeesSettings();
    EXPECT_EQ(t.GetDispTekst(0), " Orvane");
}

TEST_F(TolvarIni, ReadersFallBackToTheInstallationCopyWritersNever) {
    devudotest::WriteFile(Inst("Settings/Tolvar.ini"), "[Tafels]\r\nKolommen=7\r\n[Eigen]\r\nSleutel=x\r\n");
    OrvSettings s;
    s.LeesSettings();
    EXPECT_EQ(s.Kolommen, 7);
    EXPECT_NE(AnsiString(GetSettingsIniNaam(true)).Pos("Settings"), 0);
    s.Kolommen = 9;
    s.SchrijfSettings();
    // The installation copy is untouched; the machine file now answers.
    EXPECT_NE(devudotest::ReadFile(Inst("Settings/Tolvar.ini")).find("Kolommen=7"), std::string::npos);
    EXPECT_NE(devudotest::ReadFile(Common(kIni)).find("Kolommen=9"), std::string::npos);
    OrvSettings t;
    t.LeesSettings();
    EXPECT_EQ(t.Kolommen, 9);
}

TEST_F(TolvarIni, ValuesAsTheFileHoldsThem) {
    zttest::SettingsGuard guard;
    FormatSettings.DecimalSeparator = ',';
    devudotest::WriteFile(
        Common(kIni),
        "[Tafels]\r\nRegels=0\r\n[ZadirBon]\r\nVerdichten=-1\r\n[Hardware]\r\n"
        "DispTekst1=\"  Welkom \"\r\nDispTekst2=\"\r\n[Zuvodividu]\r\nStatiegeldWaarde=0,25\r\n"
        "[Eigen]\r\nAnder=blijft\r\n");
    OrvSettings s;
    s.LeesSettings();
    EXPECT_EQ(s.AantalRegels, 1);
    EXPECT_EQ(s.Verdichten, 0);
    EXPECT_EQ(s.GetDispTekst(0), "  Welkom ");
    EXPECT_EQ(s.GetDispTekst(1), "\"");  // a lone quote stays
    EXPECT_DOUBLE_EQ(s.StatiegeldWaarde, 0.25);
    s.SetAantalRegels(0);
    EXPECT_EQ(s.AantalRegels, 1);
    s.SchrijfSettings();
    const std::string text = devudotest::ReadFile(Common(kIni));
    EXPECT_NE(text.find("Verdichten=-1"), std::string::npos);
    EXPECT_NE(text.find("DispTekst1=\"  Welkom \""), std::string::npos);
    EXPECT_NE(text.find("Ander=blijft"), std::string::npos);  // keys of others stay
}

TEST_F(TolvarIni, Printers) {
    devudotest::WriteFile(Common(kIni),
                          "[Hardware]\r\nLaatstePrinter=2\r\n"
                          "PrinterSoort1=0\r\nPrinter1=$COM3:19200\r\n"
                          "PrinterSoort2=0\r\nPrinter2=$COM\r\n"
                          "PrinterSoort3=1\r\nPrinter3=Drie\r\n");
    OrvSettings s;
    s.LeesSettings();
    ASSERT_EQ(s.getLaatstePrinterIndex(), 2);
    EXPECT_EQ(s.Printers[0].Soort, 3);
    EXPECT_EQ(s.Printers[0].ComPort, 3);
    EXPECT_EQ(s.Printers[0].Baudrate, 19200);
    EXPECT_EQ(s.Printers[0].ComModel, 2);
    EXPECT_EQ(s.getPrinterNaam(1), "");
    EXPECT_EQ(s.Printers[1].ComPort, 1);
    EXPECT_EQ(s.Printers[1].Baudrate, 9600);
    EXPECT_EQ(s.getPrinterModel(1), "Standaard");
    EXPECT_EQ(s.getPrinterRemoteNr(1), 1);
    EXPECT_EQ(s.getPrinterSoort(0), 0);
    EXPECT_EQ(s.getPrinterNaam(3), "");

    s.SchrijfSettings();
    // Printer 3 lies beyond the count: its keys stay in the file.
    EXPECT_NE(devudotest::ReadFile(Common(kIni)).find("Printer3=Drie"), std::string::npos);

    s.setPrinterNaam(0, "nee");
    EXPECT_EQ(s.getLaatstePrinterIndex(), 2);
    s.setPrinterNaam(4, "Vier");  // grows with new entries
    ASSERT_EQ(s.getLaatstePrinterIndex(), 4);
    EXPECT_EQ(s.getPrinterSoort(3), 255);
    EXPECT_EQ(s.getPrinterModel(3), "");
    EXPECT_EQ(s.Printers[2].ComModel, 0);
    s.setPrinterSoort(4, 1);
    s.setPrinterSoort(2, 255);  // in the middle: kept as kind 255
    ASSERT_EQ(s.getLaatstePrinterIndex(), 4);
    s.SchrijfSettings();
    const std::string text = devudotest::ReadFile(Common(kIni));
    EXPECT_NE(text.find("PrinterSoort2=-1"), std::string::npos);
    OrvSettings t;
    t.LeesSettings();
    EXPECT_EQ(t.getPrinterSoort(2), 255);
    EXPECT_EQ(t.getPrinterNaam(4), "Vier");
    // Removing the last printers drops every trailing kind 255.
    t.setPrinterSoort(4, 255);
    t.setPrinterSoort(3, 255);
    EXPECT_EQ(t.getLaatstePrinterIndex(), 1);
    t.setPrinterSoort(1, 255);
    EXPECT_EQ(t.getLaatstePrinterIndex(), 0);
}

TEST_F(TolvarIni, ZeltoKSUsesItsOwnKindAndNameKeys) {
    ztlib::g_ProductName = "ZeltoKS";
    devudotest::WriteFile(dir_ / "common/ZeltoKS/Tolvar.ini",
                          "[Hardware]\r\nLaatstePrinter=1\r\nSoort1=5\r\nNaam1=Bon\r\nPrinterSoort1=1\r\n");
    OrvSettings s;
    s.LeesSettings();
    EXPECT_EQ(s.getPrinterSoort(1), 5);
    EXPECT_EQ(s.getPrinterNaam(1), "Bon");
    s.setPrinterNaam(1, "Keuken");
    s.SchrijfSettings();
    EXPECT_NE(devudotest::ReadFile(dir_ / "common/ZeltoKS/Tolvar.ini").find("Naam1=Keuken"),
              std::string::npos);
}

TEST(PrinterSoorten, Texts) {
    EXPECT_EQ(PrinterSoort2String(3), "COM-poort");
    EXPECT_EQ(PrinterSoort2String(255), "");
    EXPECT_EQ(String2PrinterSoort("Epson >= 2.60"), 5);
    EXPECT_EQ(String2PrinterSoort("windows"), -1);
    EXPECT_EQ(WeegschaalSoort2String(1), "Dibal Model F (Anker protocol)");
    EXPECT_EQ(String2WeegschaalSoort("Bizerba"), 3);
    EXPECT_EQ(String2WeegschaalSoort("x"), -1);
}

TEST_F(TolvarIni, WriteErrorReachesTheCaller) {
    // A folder where the file should be: the write-back fails.
    std::filesystem::create_directories(Common(kIni));
    OrvSettings s;
    EXPECT_ANY_THROW(s.SchrijfSettings());
}

// Two tills change the administration's till ini at the same time; each
// change is made on the file as it is then, under the named lock, so none is
// lost.
TEST_F(TolvarIni, TwoTillsChangingTheAdminIniLoseNothing) {
    constexpr int kRondes = 25;
    const char* producten[] = {"ZeltoFB", "ZeltoKS"};  // the products TweeKassas runs
    devudotest::TweeKassas([&](int k) {
        for (int i = 0; i < kRondes; ++i) {
            WijzigAdminIni([&](TMemIniFile& ini) {
                ini.WriteInteger("Teller", "Aantal", ini.ReadInteger("Teller", "Aantal", 0) + 1);
                ini.WriteInteger(producten[k], "Ronde" + IntToStr(i), i);
            });
        }
    });
    auto ini = OpenAdminIni();
    EXPECT_EQ(ini->ReadInteger("Teller", "Aantal", 0), 2 * kRondes);
    for (const char* p : producten)
        for (int i = 0; i < kRondes; ++i) EXPECT_EQ(ini->ReadInteger(p, "Ronde" + IntToStr(i), -1), i);
}

TEST_F(TolvarIni, PrinterListbox) {
    t_PrinterInstLst lijst(6);
    lijst[0].Soort = 0;
    lijst[0].Naam = "TM88";
    lijst[1].Soort = 2;
    lijst[1].RemoteNr = 3;
    lijst[2].Soort = 3;
    lijst[2].ComPort = 2;
    lijst[2].ComModel = 1;
    lijst[3].Soort = 3;
    lijst[3].ComPort = 4;
    lijst[3].ComModel = 99;
    lijst[4].Soort = 255;
    lijst[5].Soort = 1;
    lijst[5].Model = "Standaard";
    TListBox box(nullptr);
    box.Items()->Add("oud");
    TPrinterSetupDialog dialoog(nullptr);
    UpdatePrinterListbox(&box, lijst, &dialoog);
    ASSERT_EQ(box.Items()->GetCount(), 6);
    EXPECT_EQ(box.Items()->Get(0), "01 Epson <= 2.50 TM88");  // already 15 long: one blank
    EXPECT_EQ(box.Items()->Get(1), "02 Server      03");
    EXPECT_EQ(box.Items()->Get(2), "03 COM-poort   COM2 Epson TM-T88");
    EXPECT_EQ(box.Items()->Get(3), "04 COM-poort   COM4 FOUTIEF MODEL");
    EXPECT_EQ(box.Items()->Get(4), "05 ");
    // No set-up file and no printer chosen: "?".
    const AnsiString zes = box.Items()->Get(5);
    EXPECT_EQ(zes.SubString(1, 15), "06 Windows     ");
    EXPECT_EQ(zes.SubString(zes.Length() - 11, 12), " (Standaard)");
}

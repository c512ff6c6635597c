#include "Zelto/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Gebruikers.h"
#include "admin_fixture.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "testsupport/TempDir.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;

namespace {

class IniStoreTest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings.DecimalSeparator = ','; }
    std::string File() const { return dir_ / "opties.ini"; }
    zttest::TempDir dir_;
};

struct Bounds {
    int left, top, width, height;
};

Bounds BoundsOf(const TForm& f) {
    return {f.Left(), f.Top(), f.Width(), f.Height()};
}

}  // namespace

TEST_F(IniStoreTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    IniSettings s("Kassa", File());
    EXPECT_EQ(s.ReadInteger("Aantal", 7), 7);
    EXPECT_EQ(s.ReadString("Naam", "x"), "x");
    EXPECT_TRUE(s.ReadBool("Aan", true));
    EXPECT_EQ(s.ReadDouble("Bedrag", 2.5), 2.5);
    EXPECT_FALSE(Exists(File()));

    s.WriteInteger("Aantal", -12);
    EXPECT_EQ(ReadFile(File()), "[Kassa]\r\nAantal=-12\r\n");
    s.WriteString("Leeg", "");
    EXPECT_EQ(s.ReadString("Leeg", "default"), "");
}

TEST_F(IniStoreTest, StoredTextsOfEachKind) {
    IniSettings s("Kassa", File());
    s.WriteBool("Aan", true);
    s.WriteBool("Uit", false);
    s.WriteDouble("Bedrag", 12.5);
    s.WriteDate("Datum", EncodeDateTime(2006, 1, 1, 15, 30, 0, 0));
    s.WriteTime("Tijd", EncodeDateTime(2024, 5, 5, 18, 0, 0, 0));
    EXPECT_EQ(ReadFile(File()), "[Kassa]\r\nAan=1\r\nUit=0\r\nBedrag=12,5\r\nDatum=38718\r\nTijd=0,75\r\n");

    EXPECT_EQ(s.ReadDate("Datum", TDateTime(0.0)).Val, 38718.0);
    EXPECT_EQ(s.ReadTime("Tijd", TDateTime(0.0)).Val, 0.75);
    EXPECT_EQ(s.ReadDouble("Bedrag", 0), 12.5);
    // The defaults of date and time lose the other half as well.
    EXPECT_EQ(s.ReadDate("Geen", TDateTime(40000.25)).Val, 40000.0);
    EXPECT_EQ(s.ReadTime("Geen", TDateTime(40000.25)).Val, 0.25);

    // On a machine with a decimal point, the comma text is no number.
    FormatSettings.DecimalSeparator = '.';
    EXPECT_EQ(s.ReadDouble("Bedrag", 3.0), 3.0);
    EXPECT_EQ(s.ReadTime("Tijd", TDateTime(0.5)).Val, 0.5);
}

TEST_F(IniStoreTest, MalformedValuesGiveTheDefault) {
    WriteFile(File(), "[kassa]\r\nja=ja\r\ntwee=2\r\nnul=0\r\nmix=12abc\r\nleeg=\r\nneg=-4\r\n");
    IniSettings s("Kassa", File());
    struct Case {
        const char* key;
        bool whenTrue, whenFalse;
    } bools[] = {{"ja", true, false},
                 {"twee", true, true},
                 {"nul", false, false},
                 {"mix", true, false},
                 {"neg", true, true}};
    for (const Case& c : bools) {
        EXPECT_EQ(s.ReadBool(c.key, true), c.whenTrue) << c.key;
        EXPECT_EQ(s.ReadBool(c.key, false), c.whenFalse) << c.key;
    }
    EXPECT_EQ(s.ReadInteger("mix", 99), 99);
    EXPECT_EQ(s.ReadInteger("ja", 99), 99);
    EXPECT_EQ(s.ReadInteger("neg", 99), -4);
    EXPECT_EQ(s.ReadDouble("leeg", 1.5), 1.5);
    EXPECT_EQ(s.ReadDouble("mix", 1.5), 1.5);
    EXPECT_EQ(s.ReadDate("mix", TDateTime(123.0)).Val, 123.0);
}

TEST_F(IniStoreTest, NamesIgnoreCaseAndTheModuleCanChange) {
    IniSettings s("Kassa", File());
    s.WriteString("Printer", "bon");
    IniSettings other("KASSA", File());
    EXPECT_EQ(other.ReadString("PRINTER", ""), "bon");
    other.WriteString("printer", "a4");
    EXPECT_EQ(s.ReadString("Printer", ""), "a4");  // each read sees the file anew

    s.SetModule("Lade");
    EXPECT_EQ(s.GetModule(), "Lade");
    EXPECT_EQ(s.ReadString("Printer", "geen"), "geen");
    s.WriteInteger("Nr", 2);
    TStringList sections;
    s.ReadSections(&sections);
    ASSERT_EQ(sections.Count, 2);
    const TStrings& names = sections;
    EXPECT_EQ(names[0], "Kassa");
    EXPECT_EQ(names[1], "Lade");
}

TEST_F(IniStoreTest, BrokenPreconditionsRaiseAndLeaveTheFileAlone) {
    IniSettings s("Kassa", File());
    try {
        s.WriteInteger("", 1);
        FAIL() << "no exception";
    } catch (const EMLogic& e) {
        EXPECT_EQ(e.Message.SubString(1, 40), "Voorwaarde niet voldaan: !key.IsEmpty()\n");
        EXPECT_NE(e.Message.Pos("Settings"), 0);
    }
    EXPECT_THROW(s.ReadString("", "x"), EMLogic);
    TForm form(nullptr);
    EXPECT_THROW(s.WriteFormPosSize("", &form), EMLogic);
    EXPECT_THROW(s.ReadFormPosSize("", &form), EMLogic);
    EXPECT_FALSE(Exists(File()));

    try {
        s.ReadSections(nullptr);
        FAIL() << "no exception";
    } catch (const EMLogic& e) {
        EXPECT_EQ(e.Message.SubString(1, 34), "Voorwaarde niet voldaan: sections\n");
    }

    // A store used through the base without a file of its own.
    struct Bare : AbstractIniSettings {
        Bare() : AbstractIniSettings("x") {}
    } bare;
    try {
        bare.ReadInteger("a", 1);
        FAIL() << "no exception";
    } catch (const EMLogic& e) {
        EXPECT_EQ(e.Message.SubString(1, 30), "Voorwaarde niet voldaan: _Ini\n");
    }
}

TEST_F(IniStoreTest, FormPositionAndSizeTexts) {
    IniSettings s("Scherm", File());
    TForm form(nullptr);
    form.SetBounds(10, 20, 300, 400);
    s.WriteFormPosSize("Beide", &form);
    s.WriteFormSize("Maat", &form);
    s.WriteFormPos("Plek", &form);
    EXPECT_EQ(s.ReadString("Beide", ""), "pos 10 20 size 300 400");
    EXPECT_EQ(s.ReadString("Maat", ""), "size 300 400");
    EXPECT_EQ(s.ReadString("Plek", ""), "pos 10 20");

    struct Case {
        const char* text;
        Bounds expected;
    } cases[] = {
        {"pos 10 20 size 300 400", {10, 20, 300, 400}},
        {"pos 10 20size 300 400", {10, 20, 300, 400}},
        {"size 300 400", {1, 2, 300, 400}},
        {"pos 10 20", {10, 20, 30, 40}},
        {"pos -5 -6", {-5, -6, 30, 40}},
        {"", {1, 2, 30, 40}},
        {"Pos 10 20", {1, 2, 30, 40}},
        {"grootte 300 400", {1, 2, 30, 40}},
        {"pos 10 20 grootte 300 400", {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        s.WriteString("Tekst", c.text);
        TForm target(nullptr);
        target.SetBounds(1, 2, 30, 40);
        s.ReadFormPosSize("Tekst", &target);
        Bounds b = BoundsOf(target);
        EXPECT_EQ(b.left, c.expected.left) << c.text;
        EXPECT_EQ(b.top, c.expected.top) << c.text;
        EXPECT_EQ(b.width, c.expected.width) << c.text;
        EXPECT_EQ(b.height, c.expected.height) << c.text;
    }
    TForm untouched(nullptr);
    untouched.SetBounds(1, 2, 30, 40);
    s.ReadFormPosSize("Bestaat niet", &untouched);
    EXPECT_EQ(untouched.Left(), 1);
    EXPECT_EQ(untouched.Width(), 30);
}

TEST_F(IniStoreTest, ControlsAreStoredUnderTheirOwnName) {
    IniSettings s("Scherm", File());
    TForm form(nullptr);
    auto* chk = new TCheckBox(&form);
    chk->SetName("chkBon");
    auto* edt = new TEdit(&form);
    edt->SetName("edtKlant");
    auto* rb = new TRadioButton(&form);
    rb->SetName("rbContant");

    // Nothing stored: the current state stays.
    chk->SetChecked(true);
    edt->SetText("Jansen");
    s.Read(chk);
    s.Read(edt);
    EXPECT_TRUE(chk->Checked());
    EXPECT_EQ(edt->Text(), "Jansen");

    s.Write(chk);
    s.Write(edt);
    rb->SetChecked(true);
    s.Write(rb);
    EXPECT_EQ(s.ReadString("chkBon", ""), "1");
    EXPECT_EQ(s.ReadString("edtKlant", ""), "Jansen");
    EXPECT_EQ(s.ReadString("rbContant", ""), "1");

    chk->SetChecked(false);
    edt->SetText("");
    rb->SetChecked(false);
    s.Read(chk);
    s.Read(edt);
    s.Read(rb);
    EXPECT_TRUE(chk->Checked());
    EXPECT_EQ(edt->Text(), "Jansen");
    EXPECT_TRUE(rb->Checked());
}

TEST_F(IniStoreTest, ListAndPageControlsIgnoreIndexesOutOfRange) {
    IniSettings s("Scherm", File());
    TForm form(nullptr);
    auto* lst = new TListBox(&form);
    lst->SetName("lstKeuze");
    for (const char* item : {"a", "b", "c", "d", "e"}) lst->Items()->Add(item);
    lst->SetItemIndex(3);
    auto* pgc = new TPageControl(&form);
    pgc->SetName("pgcTabs");
    for (int i = 0; i < 3; ++i) (new TTabSheet(&form))->SetPageControl(pgc);
    pgc->SetActivePage(pgc->Pages(2));
    auto* rg = new TRadioGroup(&form);
    rg->SetName("rgSoort");
    for (const char* item : {"x", "y", "z"}) rg->Items()->Add(item);
    rg->SetItemIndex(1);
    auto* ud = new TUpDown(&form);
    ud->SetName("udAantal");
    ud->SetPosition(12);
    auto* dtp = new TDateTimePicker(&form);
    dtp->SetName("dtpVanaf");
    dtp->SetDateTime(EncodeDateTime(2024, 2, 29, 10, 0, 0, 0));
    auto* cal = new TMonthCalendar(&form);
    cal->SetName("calDag");
    cal->SetDate(EncodeDate(2024, 3, 1));

    s.Write(lst);
    s.Write(pgc);
    s.Write(rg);
    s.Write(ud);
    s.Write(dtp);
    s.Write(cal);
    EXPECT_EQ(ReadFile(File()),
              "[Scherm]\r\nlstKeuze=3\r\npgcTabs=2\r\nrgSoort=1\r\nudAantal=12\r\ndtpVanaf=45351\r\n"
              "calDag=45352\r\n");

    lst->SetItemIndex(0);
    pgc->SetActivePage(pgc->Pages(0));
    rg->SetItemIndex(0);
    ud->SetPosition(0);
    dtp->SetDateTime(TDateTime(1.0));
    cal->SetDate(TDateTime(1.0));
    s.Read(cal);
    EXPECT_DOUBLE_EQ(static_cast<double>(cal->Date()), 45352.0);
    s.Read(lst);
    s.Read(pgc);
    s.Read(rg);
    s.Read(ud);
    s.Read(dtp);
    EXPECT_EQ(lst->ItemIndex(), 3);
    EXPECT_EQ(pgc->ActivePageIndex(), 2);
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_EQ(ud->Position(), 12);
    EXPECT_EQ(dtp->Date().Val, EncodeDate(2024, 2, 29).Val);

    s.WriteInteger("lstKeuze", 7);
    s.WriteInteger("pgcTabs", -1);
    s.Read(lst);
    s.Read(pgc);
    EXPECT_EQ(lst->ItemIndex(), 3);
    EXPECT_EQ(pgc->ActivePageIndex(), 2);
    s.WriteInteger("pgcTabs", 3);
    s.Read(pgc);
    EXPECT_EQ(pgc->ActivePageIndex(), 2);
}

class AdminStoreTest : public zadmintest::AdminTest {};

TEST_F(AdminStoreTest, StoresOfTheAdministrationNameTheirFiles) {
    ZeltoFBSettings fb("Database");
    fb.WriteString("Host", "127.0.0.1");
    EXPECT_EQ(ReadFile(Data("ZeltoFB.ini")), "[Database]\r\nHost=127.0.0.1\r\n");

    UserSettings user("Lijst");
    user.WriteInteger("Kolom", 3);
    std::string userFile = Data("win_usr/" + UserName().str() + "/user.ini");
    EXPECT_EQ(ReadFile(userFile), "[Lijst]\r\nKolom=3\r\n");
}

TEST(StoresWithoutAdministration, RaiseThePreconditionOfTheAdministration) {
    Administratie::Destroy();
    EXPECT_THROW(ZeltoFBSettings("x"), EMLogic);
    EXPECT_THROW(UserSettings("x"), EMLogic);
}

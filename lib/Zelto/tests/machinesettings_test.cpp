#include "Zelto/settings/MachineSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "forms/Forms.h"
#include "system/Registry.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

class MachineSettingsTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        product_.Set("Orvane");
        g_ProductVersion = "1.0";
    }
    void TearDown() override { g_ProductVersion = "0.0"; }
    // Direct access to the section's key, as another program would have it.
    static void Raw(const AnsiString& section, ZtRegistry& reg) {
        ASSERT_TRUE(
            reg.OpenCurrentUserKey("Software\\Zelto Software\\Orvane\\1.0\\" + section, KEY_ALL_ACCESS));
    }
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_.Path()};
};

}  // namespace

TEST_F(MachineSettingsTest, ANewSectionIsCreatedAndGivesDefaults) {
    {
        MachineSettings s("Kassa\\Lade");
        EXPECT_EQ(s.ReadInteger("Nr", 4), 4);
        EXPECT_EQ(s.ReadString("Naam", "geen"), "geen");
        EXPECT_TRUE(s.ReadBool("Aan", true));
        EXPECT_EQ(s.ReadDouble("Bedrag", 1.25), 1.25);
        EXPECT_EQ(s.ReadDate("Datum", TDateTime(5.5)).Val, 5.5);
    }
    ZtRegistry reg;
    EXPECT_TRUE(reg.OpenCurrentUserKey("Software\\Zelto Software\\Orvane\\1.0\\Kassa\\Lade", KEY_READ));
}

TEST_F(MachineSettingsTest, ValuesKeepTheirTypeAndWholeDates) {
    MachineSettings s("Opties");
    s.WriteBool("Aan", true);
    s.WriteInteger("Nr", -17);
    s.WriteDouble("Bedrag", 12.5);
    s.WriteString("Naam", "Café");
    TDateTime moment = EncodeDateTime(2006, 1, 1, 15, 30, 0, 0);
    s.WriteDate("Datum", moment);
    s.WriteTime("Tijd", moment);

    MachineSettings t("opties");  // names ignore case
    EXPECT_TRUE(t.ReadBool("aan", false));
    EXPECT_EQ(t.ReadInteger("Nr", 0), -17);
    EXPECT_EQ(t.ReadDouble("Bedrag", 0), 12.5);
    EXPECT_EQ(t.ReadString("Naam", ""), "Café");
    EXPECT_EQ(t.ReadDate("Datum", TDateTime(0.0)).Val, moment.Val);
    EXPECT_EQ(t.ReadTime("Tijd", TDateTime(0.0)).Val, moment.Val);

    // Values of another type read as absent.
    EXPECT_EQ(t.ReadInteger("Naam", 8), 8);
    EXPECT_EQ(t.ReadString("Nr", "x"), "x");
    EXPECT_EQ(t.ReadDate("Naam", TDateTime(3.0)).Val, 3.0);
}

TEST_F(MachineSettingsTest, ABoolIsTrueOnlyForOne) {
    ZtRegistry reg;
    Raw("Opties", reg);
    reg.WriteInteger("Twee", 2);
    reg.WriteInteger("Een", 1);
    reg.WriteInteger("Nul", 0);
    reg.WriteString("Tekst", "1");
    MachineSettings s("Opties");
    EXPECT_FALSE(s.ReadBool("Twee", true));
    EXPECT_TRUE(s.ReadBool("Een", false));
    EXPECT_FALSE(s.ReadBool("Nul", true));
    EXPECT_TRUE(s.ReadBool("Tekst", true));  // a string is absent: the default
    EXPECT_FALSE(s.ReadBool("Tekst", false));
}

TEST_F(MachineSettingsTest, FormPositionIsWrittenWithoutABlankBeforeSize) {
    MachineSettings s("Scherm");
    TForm form(nullptr);
    form.SetBounds(10, 20, 300, 400);
    s.WriteFormPosSize("form", &form);
    s.WriteFormSize("maat", &form);
    s.WriteFormPos("plek", &form);
    EXPECT_EQ(s.ReadString("form", ""), "pos 10 20size 300 400");
    EXPECT_EQ(s.ReadString("maat", ""), "size 300 400");
    EXPECT_EQ(s.ReadString("plek", ""), "pos 10 20");

    TForm other(nullptr);
    other.SetBounds(1, 2, 3, 4);
    s.ReadFormPosSize("form", &other);
    EXPECT_EQ(other.Left(), 10);
    EXPECT_EQ(other.Top(), 20);
    EXPECT_EQ(other.Width(), 300);
    EXPECT_EQ(other.Height(), 400);

    // Missing, or a number: nothing changes.
    s.WriteInteger("getal", 5);
    TForm same(nullptr);
    same.SetBounds(1, 2, 3, 4);
    s.ReadFormPosSize("bestaat niet", &same);
    s.ReadFormPosSize("getal", &same);
    EXPECT_EQ(same.Left(), 1);
    EXPECT_EQ(same.Height(), 4);
}

TEST_F(MachineSettingsTest, EmptyKeyRaisesBeforeTheRegistryIsTouched) {
    MachineSettings s("Scherm");
    TForm form(nullptr);
    try {
        s.WriteInteger("", 1);
        FAIL() << "no exception";
    } catch (const EMLogic& e) {
        EXPECT_EQ(e.Message.SubString(1, 40), "Voorwaarde niet voldaan: !key.IsEmpty()\n");
        EXPECT_NE(e.Message.Pos("Settings"), 0);
    }
    EXPECT_THROW(s.ReadBool("", false), EMLogic);
    EXPECT_THROW(s.ReadFormPosSize("", &form), EMLogic);
    EXPECT_THROW(s.WriteFormPos("", &form), EMLogic);
    std::vector<AnsiString> values;
    ZtRegistry reg;
    Raw("Scherm", reg);
    reg.GetValues(values);
    EXPECT_TRUE(values.empty());
}

TEST_F(MachineSettingsTest, AnotherProductHasItsOwnKey) {
    MachineSettings(AnsiString("ZeltoFB"), AnsiString("Admin")).WriteString("Pad", "C:\\data");
    EXPECT_EQ(MachineSettings("Admin").ReadString("Pad", "geen"), "geen");
    ZtRegistry reg;
    ASSERT_TRUE(reg.OpenCurrentUserKey("Software\\Zelto Software\\ZeltoFB\\1.0\\Admin", KEY_READ));
    AnsiString pad;
    EXPECT_TRUE(reg.ReadString("Pad", pad));
    EXPECT_EQ(pad, "C:\\data");
}

TEST_F(MachineSettingsTest, AKeyThatCannotBeOpenedGivesDefaultsAndDropsWrites) {
    std::ofstream(dir_ / "blocker") << "x";
    sys::SetRegistryFolder(HKEY_CURRENT_USER, dir_ / "blocker/user");
    MachineSettings s("Opties");
    s.WriteInteger("Nr", 3);
    EXPECT_EQ(s.ReadInteger("Nr", 9), 9);
    TForm form(nullptr);
    form.SetBounds(1, 2, 3, 4);
    s.WriteFormPosSize("form", &form);
    s.ReadFormPosSize("form", &form);
    EXPECT_EQ(form.Left(), 1);
}

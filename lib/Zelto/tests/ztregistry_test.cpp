#include "Zelto/settings/ZtRegistry.h"

#include <gtest/gtest.h>

#include "Zelto/settings/Config.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

class RegistryFixture : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        product_.Set("Orvane");
        g_ProductVersion = "1.0";
    }
    void TearDown() override { g_ProductVersion = "0.0"; }
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_.Path()};
};

}  // namespace

TEST_F(RegistryFixture, ProductKeysAndMissingKeys) {
    EXPECT_EQ(ProductRegistryKey(), "Software\\Zelto Software\\Orvane\\1.0");
    EXPECT_EQ(ZtRegistry::GetProductSoftwareRegKey("Zelto"), "Software\\Zelto Software\\Zelto\\1.0");

    ZtRegistry reg;
    EXPECT_FALSE(reg.OpenMachineKey("", KEY_QUERY_VALUE));
    AnsiString text = "keep";
    EXPECT_FALSE(reg.ReadString("InstallPath", text));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(InstallPath(), ".");
    EXPECT_EQ(GvlPath(), ".");
    // Reading created nothing.
    ZtRegistry again;
    EXPECT_FALSE(again.OpenMachineKey("", KEY_QUERY_VALUE));
}

TEST_F(RegistryFixture, ValuesRoundTripWithTheirTypes) {
    {
        ZtRegistry w;
        ASSERT_TRUE(w.OpenMachineKey("", KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
        EXPECT_TRUE(w.WriteString("InstallPath", "C:\\Orvane"));
        EXPECT_TRUE(w.WriteString("Lang", std::string(300, 'x')));
        EXPECT_TRUE(w.WriteInteger("Level", 3));
        EXPECT_TRUE(w.WriteInteger("Twee", 2));
        EXPECT_TRUE(w.WriteBool("Aan", true));
        EXPECT_TRUE(w.WriteDouble("Bedrag", 12.5));
        EXPECT_TRUE(w.WriteDateTime("Moment", TDateTime(45657.75)));
    }
    EXPECT_EQ(InstallPath(), "C:\\Orvane");

    ZtRegistry r;
    ASSERT_TRUE(r.OpenMachineKey("", KEY_READ));
    AnsiString text;
    EXPECT_TRUE(r.ReadString("Lang", text));
    EXPECT_EQ(text.Length(), 300);
    int level = 0;
    EXPECT_TRUE(r.ReadInteger("Level", level));
    EXPECT_EQ(level, 3);
    int untouched = 7;
    EXPECT_FALSE(r.ReadInteger("InstallPath", untouched));  // a string is no integer
    EXPECT_EQ(untouched, 7);
    EXPECT_FALSE(r.ReadInteger("Ontbreekt", untouched));
    EXPECT_EQ(untouched, 7);
    bool flag = false;
    EXPECT_TRUE(r.ReadBool("Aan", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(r.ReadBool("Twee", flag));  // only 1 is true
    EXPECT_FALSE(flag);
    double amount = 0;
    EXPECT_TRUE(r.ReadDouble("Bedrag", amount));
    EXPECT_DOUBLE_EQ(amount, 12.5);
    TDateTime moment;
    EXPECT_TRUE(r.ReadDateTime("Moment", moment));
    EXPECT_DOUBLE_EQ(static_cast<double>(moment), 45657.75);

    std::vector<AnsiString> values{"old"};
    r.GetValues(values);
    EXPECT_EQ(values.size(), 7u);
    std::vector<AnsiString> keys{"old"};
    r.GetSubKeys(keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(RegistryFixture, SubKeysAndClosedAccessor) {
    ZtRegistry w;
    ASSERT_TRUE(w.OpenUserKey("Forms\\TfrmHoofd", KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
    EXPECT_TRUE(w.WriteInteger("Left", 10));
    w.CloseKey();
    EXPECT_FALSE(w.WriteInteger("Left", 11));
    int v = 0;
    EXPECT_FALSE(w.ReadInteger("Left", v));

    ZtRegistry r;
    ASSERT_TRUE(r.OpenUserKey("Forms", KEY_READ));
    std::vector<AnsiString> keys;
    r.GetSubKeys(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], "TfrmHoofd");
    ASSERT_TRUE(r.OpenCurrentUserKey("Software\\Zelto Software\\Orvane\\1.0\\forms\\tfrmhoofd", KEY_READ));
    EXPECT_TRUE(r.ReadInteger("left", v));
    EXPECT_EQ(v, 10);
}

TEST(ProductIdentity, ProgramKindTestsAreExact) {
    zttest::ProductNameGuard product("orvane");
    EXPECT_FALSE(IsOrvApp());
    g_ProductName = "Orvane";
    EXPECT_TRUE(IsOrvApp());
    EXPECT_FALSE(IsZeltoApp());
    g_ProductName = "ZeltoQservice";
    EXPECT_TRUE(IsZeltoQService());
    EXPECT_FALSE(IsZeltoQApp());
    EXPECT_EQ(g_CompanyName, "Zelto Software");
}

#include <gtest/gtest.h>

#include "devices/ComObjects.h"
#include "devices/FakeDevices.h"
#include "devices/VendorLibraries.h"

namespace {

const GUID Klasse = dev::GuidFromString("{A9CD2886-061D-11D4-B62B-00004C937F50}");

TEST(ComObjects, ClassIdentifiersAreParsedFromTheirText) {
    const GUID g = dev::GuidFromString("{a9cd2884-061D-11D4-B62B-00004C937F50}");
    EXPECT_EQ(g.Data1, 0xA9CD2884u);
    EXPECT_EQ(g.Data2, 0x061D);
    EXPECT_EQ(g.Data3, 0x11D4);
    const uint8_t rest[8] = {0xB6, 0x2B, 0x00, 0x00, 0x4C, 0x93, 0x7F, 0x50};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Data4[i], rest[i]) << i;

    const GUID leeg{};
    struct Case {
        const char* tekst;
        const char* reden;
    } slecht[] = {
        {"A9CD2884-061D-11D4-B62B-00004C937F50", "no braces"},
        {"{A9CD2884-061D-11D4-B62B-00004C937F5}", "one digit short"},
        {"{A9CD2884+061D-11D4-B62B-00004C937F50}", "wrong separator"},
        {"{G9CD2884-061D-11D4-B62B-00004C937F50}", "not a hexadecimal digit"},
    };
    for (const Case& c : slecht) EXPECT_TRUE(dev::SameGuid(dev::GuidFromString(c.tekst), leeg)) << c.reden;
}

TEST(ComObjects, AClassExistsOnlyWhileInstalled) {
    EXPECT_EQ(dev::CreateComObject(Klasse), nullptr);
    {
        dev::fake::ScopedComClass klasse(Klasse,
                                         [] { return std::make_shared<dev::fake::FakeOposCashDrawer>(); });
        auto object = dev::CreateComObject(Klasse);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(dev::QueryInterface<dev::IOPOSCashDrawer>(object), nullptr);
        EXPECT_EQ(dev::QueryInterface<dev::DDrawer>(object), nullptr) << "an interface it does not offer";
        EXPECT_NE(dev::CreateComObject(Klasse), object) << "each creation makes a new object";
    }
    EXPECT_EQ(dev::CreateComObject(Klasse), nullptr);
}

TEST(VendorLibraries, LoadedByFileNameWithoutRegardToCase) {
    EXPECT_EQ(dev::LoadVendorLibrary("prnapixp.dll"), nullptr);
    dev::fake::ScopedVendorLibrary lib("PRNAPIXP.DLL", {{"Doe", [](int32_t x) { return x + 1; }}});
    auto geladen = dev::LoadVendorLibrary("prnapixp.dll");
    ASSERT_NE(geladen, nullptr);
    EXPECT_EQ(geladen->Function("Doe")(41), 42);
    EXPECT_FALSE(geladen->Function("doe")) << "function names are exact";
}

}  // namespace

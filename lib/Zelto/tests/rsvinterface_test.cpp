// The link to the room reservation package: its windows are opened through
// entries of a package loaded for the one call, here stand-ins built beside
// the tests.
#include "Zelto/relations/RsvInterface.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "admin_fixture.h"
#include "forms/Component.h"
#include "forms/TestDriver.h"
#include "system/Packages.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

const std::string kStandIn = std::string(ZT_RSV_STANDIN) + "/libreservering.so";
const std::string kLeeg = std::string(ZT_RSV_STANDIN_LEEG) + "/libreservering.so";

struct Venster {
    const char* entry;
    const char* standIn;
    std::function<void(TComponent*)> open;
};

const Venster kVensters[] = {
    {"_ExternRsvDlgReserveringsOverzicht", "Overzicht", InterfaceHotelReserveringsOverzicht},
    {"_ExternRsvDlgReserveringsIncheck", "Incheck",
     [](TComponent* o) { InterfaceHotelReserveringsInCheck(o, JaarNr(2026, 17)); }},
    {"_ExternRsvDlgKamer", "Kamer", InterfaceHotelRsvDlgKamer},
    {"_ExternRsvDlgKamerType", "KamerType", InterfaceHotelRsvDlgKamerType},
    {"_ExternRsvDlgTariefSoort", "TariefSoort", InterfaceHotelRsvDlgTariefSoort},
    {"_ExternRsvDlgPeriode", "Periode", InterfaceHotelRsvDlgPeriode},
};

class RsvInterfaceTest : public zadmintest::AdminTest {
protected:
    void TearDown() override {
        sys::SetPackageFolder("");
        AdminTest::TearDown();
    }
    // True while the process has the library mapped.
    static bool Geladen(const std::string& pad) {
        void* h = dlopen(pad.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!h) return false;
        dlclose(h);
        return true;
    }

    TComponent owner_{nullptr};
};

TEST_F(RsvInterfaceTest, WithoutThePackageEveryWindowShowsTheErrorAndReturns) {
    zttest::TempDir leeg;
    sys::SetPackageFolder(leeg.Path());
    ASSERT_EQ(sys::FindPackageFile("reservering.bpl"), "");
    TestDriver drv;
    for (const Venster& v : kVensters) {
        drv.expectMessage("Kan functie", IDOK);
        v.open(&owner_);
        ASSERT_FALSE(drv.messages().empty()) << v.entry;
        EXPECT_EQ(drv.messages().back().text,
                  std::string("Kan functie ") + v.entry + " in reservering.bpl niet registreren!");
        EXPECT_EQ(drv.messages().back().caption, "InterfaceHotelReservering");
    }
    EXPECT_EQ(drv.messages().size(), std::size(kVensters));
}

TEST_F(RsvInterfaceTest, EachWindowCallsItsEntryAndUnloadsThePackage) {
    sys::SetPackageFolder(ZT_RSV_STANDIN);
    // Held open by the test, so the stand-in's notes outlive each call.
    void* h = dlopen(kStandIn.c_str(), RTLD_NOW);
    ASSERT_NE(h, nullptr) << dlerror();
    auto entry = reinterpret_cast<const char* (*)()>(dlsym(h, "RsvStandInEntry"));
    auto owner = reinterpret_cast<const void* (*)()>(dlsym(h, "RsvStandInOwner"));
    auto jaar = reinterpret_cast<int32_t (*)()>(dlsym(h, "RsvStandInJaar"));
    auto nr = reinterpret_cast<int32_t (*)()>(dlsym(h, "RsvStandInNr"));
    auto faal = reinterpret_cast<void (*)(bool)>(dlsym(h, "RsvStandInFaal"));
    auto wis = reinterpret_cast<void (*)()>(dlsym(h, "RsvStandInWis"));
    ASSERT_TRUE(entry && owner && jaar && nr && faal && wis);

    TestDriver drv;
    for (const Venster& v : kVensters) {
        wis();
        v.open(&owner_);
        EXPECT_STREQ(entry(), v.standIn);
        EXPECT_EQ(owner(), &owner_) << v.entry;
    }
    EXPECT_TRUE(drv.messages().empty());

    // The check-in key travels as its two numbers, the empty key too.
    InterfaceHotelReserveringsInCheck(&owner_, JaarNr(2026, 17));
    EXPECT_EQ(jaar(), 2026);
    EXPECT_EQ(nr(), 17);
    InterfaceHotelReserveringsInCheck(&owner_, JaarNr());
    EXPECT_EQ(jaar(), 0);
    EXPECT_EQ(nr(), 0);

    // A window that fails is reported as the link's error, not passed on.
    faal(true);
    drv.expectMessage("Kan functie _ExternRsvDlgKamer in reservering.bpl niet registreren!", IDOK);
    InterfaceHotelRsvDlgKamer(&owner_);
    EXPECT_EQ(drv.messages().size(), 1u);
    faal(false);

    dlclose(h);
    EXPECT_FALSE(Geladen(kStandIn));
}

TEST_F(RsvInterfaceTest, APackageWithoutTheEntryIsPassedOverAndUnloaded) {
    sys::SetPackageFolder(ZT_RSV_STANDIN_LEEG);
    TestDriver drv;
    for (const Venster& v : kVensters) {
        v.open(&owner_);
        EXPECT_FALSE(Geladen(kLeeg)) << v.entry;
    }
    EXPECT_TRUE(drv.messages().empty());
}

}  // namespace

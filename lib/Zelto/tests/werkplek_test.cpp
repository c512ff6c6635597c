#include "Zelto/settings/Werkplek.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/DataPaden.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/settings/ZtRegistry.h"
#include "admin_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/Registry.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;

namespace {

// A record as the table stores it, built byte by byte.
std::string Record(const std::string& mac, const std::string& naam) {
    std::string r(68, '\0');
    r.replace(0, mac.size(), mac);
    r.replace(13, naam.size(), naam);
    for (int k = 0; k < 4; ++k) {
        r[24 + 10 * k] = static_cast<char>(0x80);  // 9600 = 0x2580
        r[25 + 10 * k] = 0x25;
        r[28 + 10 * k] = 8;
        r[30 + 10 * k] = 1;
    }
    r[64] = 1;
    return r;
}

class WerkplekTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("Orvane");
        g_ProductVersion = "1.0";
        SetMacs("00:11:22:33:44:55, aabbccddeeff");
    }
    void TearDown() override {
        unsetenv("ORVANE_MAC_ADDRESSES");
        g_ProductVersion = "0.0";
        AdminTest::TearDown();
    }
    static void SetMacs(const char* macs) { setenv("ORVANE_MAC_ADDRESSES", macs, 1); }
    std::string Table() const { return Basis("tty/tty.def"); }
    std::string Users() const { return Basis("tty/tmusers.def"); }
    void TerminalServer(bool on) {
        ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteInteger("TerminalServer", on ? 1 : 0));
    }
    static void ExpectNoTty(const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const EMRNoTty& e) {
            EXPECT_EQ(e.Message, "Werkplek niet geregistreerd.\nTty: GetTtyNr");
        }
    }
    zttest::ScopedRegistry registry_{dir_ / "reg"};
};

}  // namespace

TEST_F(WerkplekTest, ProgramKindsWithAFixedNumberNeedNoTable) {
    struct Case {
        const char* product;
        int nr;
    } cases[] = {{"ZeltoFB", 995}, {"ZeltoKS", 997}, {"PvZadir", 1}};
    for (const Case& c : cases) {
        g_ProductName = c.product;
        EXPECT_EQ(GetTtyNr(), c.nr) << c.product;
    }
    g_ProductName = "zeltoks";  // the names count case
    ExpectNoTty([] { GetTtyNr(); });
    EXPECT_FALSE(Exists(Table()));
}

TEST_F(WerkplekTest, RegistrationWritesTheRecordLayout) {
    std::vector<AnsiString> macs;
    GetMacAddresses(macs);
    ASSERT_EQ(macs.size(), 2u);
    EXPECT_EQ(macs[0], "001122334455");
    EXPECT_EQ(macs[1], "AABBCCDDEEFF");
    EXPECT_EQ(GetMacAddress(), 0x001122334455ULL);

    ExpectNoTty([] { GetTtyNr(); });  // no table yet
    EXPECT_TRUE(TtyToevoegen("Kassa bij de deur"));
    EXPECT_EQ(ReadFile(Table()), Record("001122334455", "Kassa bij "));
    EXPECT_EQ(GetTtyNr(), 1);
    EXPECT_EQ(TtyNaam(1), "Kassa bij ");
    EXPECT_EQ(TtyToMac(1), 0x001122334455ULL);

    TtyWijzigen(1, "Bar");
    EXPECT_EQ(ReadFile(Table()), Record("001122334455", "Bar"));
    EXPECT_EQ(LocalDataPath(), "C:\\zelto\\Admin001\\win_usr\\tty_001");
    EXPECT_TRUE(Exists(Data("win_usr/tty_001")));
}

TEST_F(WerkplekTest, LookupsIgnoreCaseAndMatchAnyAdapter) {
    WriteFile(Table(), Record("111111111111", "Eén") + Record("aabbccddeeff", "Twee"));
    EXPECT_EQ(GetTtyNr(), 2);  // the second adapter of this machine
    EXPECT_EQ(GetTtyNr(AnsiString("  aabbccddeeff ")), 2);
    EXPECT_EQ(GetTtyNr(AnsiString("AABBCCDDEEFF")), 2);
    EXPECT_EQ(GetTtyNr(0xAABBCCDDEEFFULL), 2);
    EXPECT_EQ(GetTtyNr(0x111111111111ULL), 1);
    EXPECT_EQ(TtyToMac(2), 0xAABBCCDDEEFFULL);
    ExpectNoTty([] { GetTtyNr(AnsiString("aabbccddeef")); });
    ExpectNoTty([] { GetTtyNr(AnsiString("222222222222")); });
    ExpectNoTty([] { GetTtyNr(static_cast<uint64_t>(0x222222222222ULL)); });

    SetMacs("none");
    EXPECT_EQ(GetTtyNr(), 1);  // no adapter at all
    EXPECT_EQ(GetMacAddress(), 0u);
}

TEST_F(WerkplekTest, ShortAddressInTheTableRaisesTheIndexError) {
    WriteFile(Table(), Record("ABC", "kort"));
    EXPECT_THROW(TtyToMac(1), ERangeError);
    EXPECT_THROW(TtyToMac(2), EMRFile);  // no such record
}

TEST_F(WerkplekTest, RemovedSlotsAreReusedAndListedByNumber) {
    for (const char* mac : {"000000000001", "000000000002", "000000000003"}) {
        SetMacs(mac);
        ASSERT_TRUE(TtyToevoegen(AnsiString("ws") + (mac + 11)));
    }
    TtyVerwijderen(2);
    std::string bytes = ReadFile(Table());
    ASSERT_EQ(bytes.size(), 3u * 68);
    EXPECT_EQ(bytes.substr(68, 68), std::string(68, '\0'));

    TStringList list;
    list.Add("oud");
    TtyNrsNamen(&list);
    const TStrings& names = list;
    ASSERT_EQ(names.Count, 2);
    EXPECT_EQ(names[0], "1 - ws1");
    EXPECT_EQ(names[1], "3 - ws3");

    SetMacs("000000000004");
    ASSERT_TRUE(TtyToevoegen("nieuw"));
    EXPECT_EQ(GetTtyNr(), 2);
    EXPECT_EQ(ReadFile(Table()).size(), 3u * 68);
}

TEST_F(WerkplekTest, NumbersOfMoreThanThreeDigitsAreWrittenWhole) {
    std::string table;
    for (int i = 1; i < 12; ++i) table += Record("F0000000000" + std::string(1, "0123456789A"[i - 1]), "x");
    table += Record("AABBCCDDEEFF", "twaalf");
    WriteFile(Table(), table);
    TStringList list;
    TtyNrsNamen(&list);
    const TStrings& names = list;
    ASSERT_EQ(names.Count, 12);
    EXPECT_EQ(names[11], "12 - twaalf");

    std::string big(1233 * 68, '\0');
    WriteFile(Table(), big + Record("001122334455", "veel"));
    EXPECT_EQ(LocalDataPath(), "C:\\zelto\\Admin001\\win_usr\\tty_1234");
    WerkplekSettings("Lade").WriteInteger("Poort", 2);
    EXPECT_EQ(ReadFile(Data("win_usr/tty_1234/werkplek.ini")), "[Lade]\r\nPoort=2\r\n");
}

TEST_F(WerkplekTest, ADamagedTableIsReported) {
    WriteFile(Table(), std::string(70, 'x'));
    EXPECT_THROW(GetTtyNr(), EMRFileCorrupt);
    EXPECT_THROW(TtyToevoegen("x"), EMRFileCorrupt);
}

TEST_F(WerkplekTest, ConcurrentRegistrationsNeverShareASlot) {
    constexpr int kThreads = 12;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([] { TtyToevoegen("ws"); });
    for (auto& t : threads) t.join();
    std::string bytes = ReadFile(Table());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kThreads) * 68);
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(bytes.substr(i * 68, 12), "001122334455") << i;
}

TEST_F(WerkplekTest, TerminalServerUsersGetPseudoAddressesFromTheUserList) {
    EXPECT_FALSE(TerminalServerMode());
    TerminalServer(true);
    EXPECT_TRUE(TerminalServerMode());
    g_ProductName = "ZeltoQ";
    EXPECT_FALSE(TerminalServerMode());
    g_ProductName = "Orvane";

    AnsiString user = GetWinUserName();
    ASSERT_FALSE(user.IsEmpty());
    EXPECT_EQ(user, LowerCase(user));

    // Line 0 is free, "bob" holds line 1.
    WriteFile(Users(), "\r\nbob\r\n");
    EXPECT_EQ(GetMacAddress(), 0xFFFFFFFFFF00ULL);
    EXPECT_EQ(ReadFile(Users()), user.str() + "\r\nbob\r\n");
    std::vector<AnsiString> macs;
    GetMacAddresses(macs);
    ASSERT_EQ(macs.size(), 1u);
    EXPECT_EQ(macs[0], "FFFFFFFFFF00");

    ASSERT_TRUE(TtyToevoegen("sessie"));
    EXPECT_EQ(GetTtyNr(), 1);
    TtyVerwijderen(1);
    EXPECT_EQ(ReadFile(Users()), "\r\nbob\r\n");

    // A user list in another case still finds the user; a full list of 256 refuses.
    WriteFile(Users(), "bob\r\n" + UpperCase(user).str() + "\r\n");
    EXPECT_EQ(GetMacAddress(), 0xFFFFFFFFFF01ULL);
    std::string full;
    for (int i = 0; i < 256; ++i) full += "u" + std::to_string(i) + "\r\n";
    WriteFile(Users(), full);
    EXPECT_THROW(GetMacAddress(), EMRuntime);
}

TEST_F(WerkplekTest, RemovingAnAddressOtherThanAPseudoOneLeavesTheUserList) {
    TerminalServer(true);
    WriteFile(Users(), "bob\r\n");
    WriteFile(Table(), Record("001122334455", "echt"));
    TtyVerwijderen(1);
    EXPECT_EQ(ReadFile(Users()), "bob\r\n");
}

TEST(WerkplekPhysical, AdaptersAreTwelveCapitalHexDigits) {
    unsetenv("ORVANE_MAC_ADDRESSES");
    std::vector<AnsiString> macs;
    GetMacAddresses(macs);
    for (const AnsiString& mac : macs) {
        ASSERT_EQ(mac.Length(), 12);
        for (char c : mac.str()) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << mac.str();
    }
    uint64_t first = GetMacAddress();
    if (macs.empty())
        EXPECT_EQ(first, 0u);
    else
        EXPECT_EQ(first, std::strtoull(macs[0].c_str(), nullptr, 16));
}

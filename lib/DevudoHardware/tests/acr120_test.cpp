#include <gtest/gtest.h>

#include <thread>

#include "DevudoHardware/Acr120.h"
#include "forms/TestDriver.h"
#include "main_window.h"
#include "opos_fixture.h"
#include "testsupport/Eventually.h"

namespace {

using namespace Devudo;

// The test reader library, found through the package folder for the life of
// the object; its script is emptied first.
class Bibliotheek {
public:
    Bibliotheek() {
        sys::SetPackageFolder(ZT_ACR120_TEST_DIR);
        m_ = LoadLibrary("acr120u.dll");
        EXPECT_NE(m_, nullptr);
        Fn<void (*)()>("AcrTest_Reset")();
    }
    ~Bibliotheek() {
        FreeLibrary(m_);
        sys::SetPackageFolder("");
    }
    template <class F>
    F Fn(const char* naam) {
        return reinterpret_cast<F>(GetProcAddress(m_, naam));
    }
    void Tag(std::vector<uint8_t> serie, int16_t result = 0) {
        Fn<void (*)(int16_t, uint8_t, uint8_t, const uint8_t*)>("AcrTest_AddSelect")(
            result, 2, static_cast<uint8_t>(serie.size()), serie.data());
    }
    int SelectsLeft() { return Fn<int (*)()>("AcrTest_SelectsLeft")(); }
    int Opens() { return Fn<int (*)()>("AcrTest_Opens")(); }
    std::string Writes() {
        char b[200];
        Fn<void (*)(char*, int)>("AcrTest_Writes")(b, sizeof b);
        return b;
    }

private:
    HMODULE m_ = nullptr;
};

TEST(Acr120, TextsAndTagTypes) {
    EXPECT_EQ(Acr120U::ErrorToString(-5), "[ACR120U] Onbekende fout: -5");
    EXPECT_EQ(Acr120U::ErrorToString(-4011), "Login mislukt");
    EXPECT_EQ(Acr120U::ErrorToString(0), "Succes");
    EXPECT_EQ(Acr120::GetOmschrijving(0x80), "ISO Type B, Calypso");
    EXPECT_EQ(Acr120::GetOmschrijving(9), "");
    try {
        Acr120U zonder;
        ADD_FAILURE() << "no library installed";
    } catch (const EAcr120Init& e) {
        EXPECT_EQ(e.Message, "Kan ACR120U driver niet laden.\nAcr120U::Acr120U");
    }
}

TEST(Acr120, SerialNumbersInBothByteOrders) {
    Bibliotheek lib;
    Acr120U acr;
    Acr120::TagInfo tag;
    const std::string m = zttest::Raised<ztlib::EMLogic>([&] { acr.Select(tag, false); });
    EXPECT_EQ(m.substr(0, m.find('\n')), "Voorwaarde niet voldaan: m_Reader >= 0") << "not open";
    ASSERT_TRUE(acr.Open(0));
    lib.Tag({1, 2, 3, 4});
    lib.Tag({1, 2, 3, 4});
    lib.Tag({0x80, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(acr.Select(tag, false));
    EXPECT_EQ(tag.serial, 16909060u);
    EXPECT_EQ(tag.type, 2);
    ASSERT_TRUE(acr.Select(tag, true));
    EXPECT_EQ(tag.serial, 67305985u);
    ASSERT_TRUE(acr.Select(tag, false));
    EXPECT_LT(static_cast<int64_t>(tag.serial), 0);
    EXPECT_FALSE(acr.Select(tag, false)) << "-3000: no tag, no error";
    lib.Tag({1}, -3030);
    EXPECT_EQ(zttest::Raised<EAcr120Init>([&] { acr.Select(tag, false); }),
              "Kan tag niet selecteren. Operatie mislukt\nAcr120U::Select");
    bool a = false, b = false;
    acr.ReadUserPort(a, b);
    EXPECT_TRUE(a && b);
    acr.Close();
    lib.Fn<void (*)(int16_t)>("AcrTest_OpenResult")(-2010);
    EXPECT_FALSE(acr.Open(0));
    EXPECT_EQ(acr.getErrorString(), "Kan apparaat niet openen. Poort is bezetAcr120U::Open");
}

TEST(Acr120, ACardIsPostedOncePerPresentation) {
    Bibliotheek lib;
    TestDriver td(false);
    zttest::MainWindow* w = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder(w);
    Application->SetMainForm(w);
    auto wacht = [&](size_t n) {
        return zttest::Eventually([&] {
            sys::ProcessMessages();
            return w->Reads.size() >= n;
        });
    };
    {
        ZeltoUtility::KeyValueStore s;
        std::unique_ptr<MsrBase> msr(Msr_Acr120::Create(s));
        lib.Tag({1, 2, 3, 4});
        lib.Tag({1, 2, 3, 4});
        ASSERT_TRUE(msr->Initialize());
        ASSERT_TRUE(wacht(1));
        ASSERT_TRUE(zttest::Eventually([&] { return lib.SelectsLeft() == 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // polls that find no tag
        lib.Tag({1, 2, 3, 4});
        lib.Tag({9, 9, 9, 9});
        ASSERT_TRUE(wacht(3));
        EXPECT_EQ(w->Reads, (std::vector<std::string>{"16909060|-", "16909060|-", "151587081|-"}));
        EXPECT_TRUE(zttest::Eventually([&] { return lib.Writes() == "04 40 04 40 04 40 "; }))
            << "the signal per posted card: " << lib.Writes();
        msr->Uninitialize();
    }
    // A select failure ends the thread with a log line: nothing more is read.
    ZeltoUtility::KeyValueStore s;
    std::unique_ptr<MsrBase> msr(Msr_Acr120::Create(s));
    lib.Tag({1}, -3040);
    lib.Tag({5, 5, 5, 5});
    ASSERT_TRUE(msr->Initialize());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(lib.SelectsLeft(), 1);
    msr->Uninitialize();
    Application->SetMainForm(nullptr);
}

}  // namespace

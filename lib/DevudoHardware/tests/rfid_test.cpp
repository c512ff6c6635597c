#include <gtest/gtest.h>

#include <chrono>

#include "DevudoHardware/RfidReaders.h"
#include "devices/IoDevices.h"
#include "forms/TestDriver.h"
#include "main_window.h"
#include "system/Messages.h"
#include "testsupport/Eventually.h"
#include "testsupport/PtyTerminal.h"

namespace {

using namespace Devudo;
constexpr uint64_t AlleEnen = ~uint64_t{0};

TEST(RfidFrames, EmployeeReaderIds) {
    struct {
        int type;
        std::string in;
        std::optional<uint64_t> id;
        std::string rest;
        const char* reden;
    } rijen[] = {
        {0,
         "\x02"
         "0012345678\r\n",
         12345678, "", "a whole frame"},
        {0,
         "\x02"
         "1A2B\r",
         0x1A2B, "", "not decimal: hexadecimal"},
        {0,
         "\x02"
         "XYZ\r",
         AlleEnen, "", "neither"},
        {0,
         "\x02"
         "00123",
         std::nullopt, "00123", "no CR yet: no id at all"},
        {0, "1\r2\r", 1, "2\r", "one frame per read"},
        {1,
         "xx\x02"
         "4711\x03yy",
         4711, "yy", "between STX and ETX"},
        {1,
         "\x02"
         "ABC\x03",
         AlleEnen, "", "not a number"},
        {1,
         "\x03\x02"
         "12",
         std::nullopt,
         "\x03\x02"
         "12",
         "no ETX after the STX"},
    };
    for (auto& r : rijen) {
        std::string buffer = r.in;
        EXPECT_EQ(TCommRfid::ProcessBuffer(buffer, r.type), r.id) << r.reden;
        EXPECT_EQ(buffer, r.rest) << r.reden;
    }
    std::string ruis(MaxRfidBuffer + 1, 'x');
    EXPECT_EQ(TCommRfid::ProcessBuffer(ruis, 0), std::nullopt);
    EXPECT_TRUE(ruis.empty()) << "bytes that never form a frame are bounded";
}

TEST(RfidFrames, CardReaderTexts) {
    const std::string hex16 = "00000000075BCD15";  // 123456789
    struct {
        e_RfidType type;
        bool hex;
        std::string in;
        const char* kaart;
        std::string rest;
        const char* reden;
    } rijen[] = {
        {rtGigatek, true,
         "\x02"
         "12345678\r\n",
         "305419896", "", "hex mode"},
        {rtGigatek, true, "XYZ\r", "", "", "hex mode, no hexadecimal number"},
        {rtGigatek, false, "XYZ\r", "XYZ", "", "as it came"},
        {rtSmartId, false,
         "abcde\x02"
         "4711\x03",
         "4711", "", "other data goes with the frame"},
        {rtOrdermanColumbus, true, hex16 + "12345", "123456789", "", "a valid key frame"},
        {rtOrdermanColumbus, true, "OUT\r\n" + hex16 + "ABCDE", "123456789", "", "OUT before it is dropped"},
        {rtOrdermanColumbus, true, hex16 + "OUT\r\nZ", "", "Z",
         "OUT after the digits: no card, through CR LF"},
        {rtOrdermanColumbus, true, "00000000075bcd15ABCDE", "", "00000000075bcd15ABCDE", "lower-case digits"},
        {rtOrdermanColumbus, true, hex16.substr(0, 10), "", hex16.substr(0, 10), "not yet 21 bytes"},
    };
    for (auto& r : rijen) {
        std::string buffer = r.in;
        EXPECT_EQ(MsrRfidThread::ProcessBuffer(buffer, r.type, r.hex), r.kaart) << r.reden;
        EXPECT_EQ(buffer, r.rest) << r.reden;
    }
    std::string ruis(101, 'x');
    EXPECT_EQ(MsrRfidThread::ProcessBuffer(ruis, rtOrdermanColumbus, true), "");
    EXPECT_TRUE(ruis.empty()) << "more than 100 bytes without a frame";
    std::string veel(MaxRfidBuffer + 1, 'x');
    MsrRfidThread::ProcessBuffer(veel, rtSmartId, true);
    EXPECT_TRUE(veel.empty());
}

// Pumps the test thread's messages until the window got count items.
template <class F>
bool Ontvangen(F count, size_t n) {
    return zttest::Eventually([&] {
        sys::ProcessMessages();
        return count() >= n;
    });
}

TEST(RfidThreads, AnEmployeeCardOverASerialLine) {
    TestDriver td(false);
    zttest::MainWindow* venster = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder(venster);
    zttest::PtyTerminal pty(11);
    TCommRfid lezer;
    lezer.Com = 11;
    lezer.Wnd = venster->Handle();
    lezer.Start();
    pty.Write(
        "\x02"
        "00123");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pty.Write("45\r\n");
    ASSERT_TRUE(Ontvangen([&] { return venster->Ids.size(); }, 1));
    pty.Write(
        "\x02"
        "1A2B\r\n");
    ASSERT_TRUE(Ontvangen([&] { return venster->Ids.size(); }, 2));
    EXPECT_EQ(venster->Ids, (std::vector<uint64_t>{12345, 0x1A2B})) << "the half frame posted nothing";
    const auto start = std::chrono::steady_clock::now();
    lezer.Terminate();
    lezer.WaitFor();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(RfidThreads, TheCardReaderDriverPostsToTheMainWindow) {
    TestDriver td(false);
    zttest::MainWindow* venster = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder(venster);
    Application->SetMainForm(venster);
    zttest::PtyTerminal pty(12);
    {
        ZeltoUtility::KeyValueStore s;
        s.SetValue("COM", int32_t{12});
        std::unique_ptr<MsrBase> msr(MsrRfid::CreateSmartId(s));
        ASSERT_TRUE(msr->Initialize());
        pty.Write(
            "ruis\x02"
            "4711\x03");
        ASSERT_TRUE(Ontvangen([&] { return venster->Reads.size(); }, 1));
        EXPECT_EQ(venster->Reads, (std::vector<std::string>{"4711|-"}));
        const auto start = std::chrono::steady_clock::now();
        msr.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
            << "destroying the driver stops its thread in bounded time";
    }
    Application->SetMainForm(nullptr);
}

TEST(RfidThreads, APortThatDoesNotOpenEndsTheThread) {
    TCommRfid lezer;
    lezer.Com = 97;
    lezer.Start();
    EXPECT_TRUE(zttest::Eventually([&] { return lezer.Finished(); }, 5000));
    TCommRfid geen;
    geen.Com = 0;
    geen.Start();
    EXPECT_TRUE(zttest::Eventually([&] { return geen.Finished(); }, 1000));
}

// The key device: answers each poll with the next id of its list.
class Sleutels : public dev::IoDevice {
public:
    std::vector<uint64_t> ids;
    size_t next = 0;
    std::mutex m;
    bool IoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize) override {
        std::lock_guard hold(m);
        const auto* b = static_cast<const uint8_t*>(in);
        if (code != 0x222000 || inSize != 10 || outSize != 10 || b[0] != 1 || b[1] != 0) return false;
        const uint64_t id = next < ids.size() ? ids[next++] : AlleEnen;
        auto* o = static_cast<uint8_t*>(out);
        for (int i = 0; i < 8; ++i) o[2 + i] = static_cast<uint8_t>(id >> (8 * i));
        return true;
    }
};

TEST(RfidThreads, AKeyIsPostedOncePerInsertion) {
    TestDriver td(false);
    zttest::MainWindow* venster = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder(venster);
    auto sleutels = std::make_shared<Sleutels>();
    const uint64_t a = 0x0000000100000002ULL, b = 7;
    sleutels->ids = {a, a, a, AlleEnen, a, b};
    dev::RegisterIoDevice("\\\\.\\clc_2k", [&] { return sleutels; });
    TCommX500Sleutel x500;
    x500.Wnd = venster->Handle();
    x500.Start();
    ASSERT_TRUE(Ontvangen([&] { return venster->Ids.size(); }, 3));
    EXPECT_EQ(venster->Ids, (std::vector<uint64_t>{a, a, b}));
    x500.Terminate();
    x500.WaitFor();
    dev::RegisterIoDevice("\\\\.\\CLC_2K", nullptr);

    TCommX500Sleutel zonder;
    zonder.Start();
    EXPECT_TRUE(zttest::Eventually([&] { return zonder.Finished(); }, 1000)) << "no device: the thread ends";
}

}  // namespace

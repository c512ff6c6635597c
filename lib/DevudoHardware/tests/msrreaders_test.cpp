#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "DevudoHardware/MsrDialogs.h"
#include "DevudoHardware/MsrReaders.h"
#include "devices/SmartCards.h"
#include "forms/TestDriver.h"
#include "main_window.h"
#include "opos_fixture.h"
#include "testsupport/Eventually.h"
#include "testsupport/PtyTerminal.h"

namespace {

using namespace Devudo;

// A main window for the test and a wait for what reaches it.
struct Venster {
    TestDriver td{false};
    zttest::MainWindow* w = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder{w};
    Venster() { Application->SetMainForm(w); }
    ~Venster() { Application->SetMainForm(nullptr); }
    bool Wacht(size_t n, int ms = 10000) {
        return zttest::Eventually(
            [&] {
                sys::ProcessMessages();
                return w->Reads.size() >= n;
            },
            ms);
    }
};

TEST(MsrSharp2, LinesBecomeTheTwoTexts) {
    struct {
        std::string in;
        bool post;
        const char* een;
        const char* twee;
        const char* reden;
    } rijen[] = {
        {"%1234\r\n?5678\r\n", true, "1234", "5678", "both tracks"},
        {"%1\r\n%2\r\n;x\r\nrest", true, "2", "", "a later line replaces, text after the last line end goes"},
        {"abc", true, "", "", "three characters without a line end still post"},
        {"ab", false, "", "", "fewer than three: wait"},
    };
    for (auto& r : rijen) {
        std::string buffer = r.in;
        AnsiString een, twee;
        EXPECT_EQ(MsrSharp2Thread::ProcessBuffer(buffer, een, twee), r.post) << r.reden;
        EXPECT_EQ(een, r.een) << r.reden;
        EXPECT_EQ(twee, r.twee) << r.reden;
        EXPECT_EQ(buffer.empty(), r.post) << r.reden;
    }
}

TEST(MsrSharp2, ASwipeReachesTheMainWindow) {
    Venster v;
    zttest::PtyTerminal pty(31);
    ZeltoUtility::KeyValueStore s;
    s.SetValue("Msr_Sharp2_COM", int32_t{31});
    std::unique_ptr<MsrBase> msr(MsrSharp2::Create(s));
    ASSERT_TRUE(msr->Initialize());
    pty.Write("%B1234^NAAM\r\n?5678\r\n");
    ASSERT_TRUE(v.Wacht(1));
    EXPECT_EQ(v.w->Reads, (std::vector<std::string>{"B1234^NAAM|5678"}));
}

TEST(MsrOrdercard, MessagesAndTheirCheckValue) {
    struct {
        const char* bericht;
        int uit;
        uint64_t kaart;
        const char* reden;
    } rijen[] = {
        {"EVT_OC_READ_0000000001_10", 1, 1, "byte sum 1, nibbles swapped"},
        {"EVT_OC_READ_00000000FF_FF", 1, 255, "sum FF"},
        {"EVT_OC_READ_0102030405_F0", 1, 0x0102030405, "sum 0F"},
        {"EVT_OC_READ_0000000001_01", 0, 0, "wrong check value: ignored"},
        {"EVT_OC_READ_00000000XY_10", 0, 0, "no hexadecimal number: ignored"},
        {"EVT_OC_READ_0000000001_1", -1, 0, "24 characters: no card"},
        {"ACK_CMD_OC_ON", -1, 0, "another message"},
    };
    for (auto& r : rijen) {
        uint64_t kaart = 0;
        EXPECT_EQ(MsrOrdermanColumbusOrdercardThread::ProcessMessage(r.bericht, kaart), r.uit) << r.reden;
        if (r.uit == 1) {
            EXPECT_EQ(kaart, r.kaart) << r.reden;
        }
    }
    ZeltoUtility::KeyValueStore geen;
    EXPECT_EQ(MsrOrdermanColumbusOrdercard::Create(geen), nullptr) << "no port: no reader";
}

// The OrderCard reader: answers CMD_OC_ON as told.
struct Ordercard {
    explicit Ordercard(int com, std::string antwoord) : pty(com), antwoord_(std::move(antwoord)) {
        thread_ = std::thread([this] {
            std::string buf;
            while (!stop_) {
                buf += pty.Read(1, 50);
                const size_t lf = buf.find('\n');
                if (lf == std::string::npos) continue;
                const std::string regel = buf.substr(0, lf);
                buf.erase(0, lf + 1);
                std::lock_guard hold(m);
                ontvangen.push_back(regel);
                if (regel == "CMD_OC_ON" && !antwoord_.empty()) pty.Write(antwoord_ + "\n");
            }
        });
    }
    ~Ordercard() {
        stop_ = true;
        thread_.join();
    }
    zttest::PtyTerminal pty;
    std::mutex m;
    std::vector<std::string> ontvangen;

private:
    std::string antwoord_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(MsrOrdercard, ClaimSwitchesTheReaderOnAndCardsArePostedOnce) {
    Venster v;
    Ordercard lezer(32, "ACK_CMD_OC_ON");
    MsrOrdermanColumbusOrdercard msr(32, 115200);
    ASSERT_TRUE(msr.Initialize());
    lezer.pty.Write("EVT_OC_READ_0000000001_10\nEVT_OC_READ_0000000001_10\n");
    ASSERT_TRUE(v.Wacht(1));
    lezer.pty.Write("EVT_OC_READ_0000000000_00\nEVT_OC_READ_00000000FF_FF\n");
    ASSERT_TRUE(v.Wacht(2));
    EXPECT_EQ(v.w->Reads, (std::vector<std::string>{"1|-", "255|-"})) << "once each; number 0 never";
    msr.Uninitialize();
    EXPECT_TRUE(zttest::Eventually([&] {
        std::lock_guard hold(lezer.m);
        return !lezer.ontvangen.empty() && lezer.ontvangen.back() == "CMD_OC_OFF";
    }));

    struct {
        int com;
        const char* antwoord;
        const char* fout;
    } weigeringen[] = {
        {33, "NAK_CMD_OC_ON", "Orderman Columbus OrderCard lezer weigert aan te gaan"},
        {34, "WAT", "Orderman Columbus OrderCard lezer: onverwacht antwoord WAT"},
        {35, "", "Orderman Columbus OrderCard geen antwoord van lezer"},
    };
    for (auto& w : weigeringen) {
        Ordercard l(w.com, w.antwoord);
        MsrOrdermanColumbusOrdercard m(w.com, 115200);
        EXPECT_EQ(zttest::Raised<Exception>([&] { m.Claim(); }), w.fout);
    }
    MsrOrdermanColumbusOrdercard nergens(98, 115200);
    EXPECT_EQ(zttest::Raised<Exception>([&] { nergens.Claim(); }),
              "Orderman Columbus OrderCard, kan compoort niet openen");
}

// The MegaPOS reader: a card comes and goes as the test says.
struct Megapos {
    explicit Megapos(int com) : pty(com) {
        thread_ = std::thread([this] {
            std::string buf;
            while (!stop_) {
                buf += pty.Read(1, 20);
                std::string antwoord;
                auto neem = [&](const std::string& cmd, std::string a) {
                    if (buf.compare(0, cmd.size(), cmd) != 0) return false;
                    buf.erase(0, cmd.size());
                    antwoord = std::move(a);
                    return true;
                };
                std::lock_guard hold(m);
                if (neem(std::string("\x01\x0C", 2), std::string("\x01\x00", 2)) ||
                    neem(std::string("\x02\x0B\x0F", 3), std::string("\x01\x00", 2)) ||
                    neem(std::string("\x02\x02\x26", 3),
                         kaart ? std::string("\x03\x00\x04\x00", 4) : std::string("\x01\x01", 2)) ||
                    neem(std::string("\x01\x03", 2), std::string("\x05\x00\x11\x22\x33\x44", 6)) ||
                    neem(std::string("\x01\x01\x00", 3), std::string("\x01\x00", 2)))
                    pty.Write(antwoord);
            }
        });
    }
    ~Megapos() {
        stop_ = true;
        thread_.join();
    }
    zttest::PtyTerminal pty;
    std::mutex m;
    bool kaart = true;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(MsrMegapos, ACardIsReportedPerLaying) {
    Venster v;
    Megapos lezer(36);
    ZeltoUtility::KeyValueStore s;
    s.SetValue("Msr_Megapos_COM", int32_t{36});
    s.SetValue("Msr_Megapos_Reverse", true);
    std::unique_ptr<MsrBase> msr(Msr_RfidMegapos::Create(s));
    ASSERT_TRUE(msr->Initialize());
    ASSERT_TRUE(v.Wacht(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    {
        std::lock_guard hold(lezer.m);
        lezer.kaart = false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    {
        std::lock_guard hold(lezer.m);
        lezer.kaart = true;
    }
    ASSERT_TRUE(v.Wacht(2));
    // Reversed: 44 is the most significant byte.
    EXPECT_EQ(v.w->Reads, (std::vector<std::string>{"1144201745|-", "1144201745|-"}));
}

// A smart-card service with one reader whose card the test lays and lifts.
class FakeSmartCards : public dev::SmartCardService {
public:
    std::mutex m;
    std::vector<std::string> readers{"ACS ACR122U 00 00"};
    bool kaart = false;
    std::vector<uint8_t> antwoord{0x01, 0x02, 0x03, 0x04, 0x90, 0x00};
    int transmits = 0;

    int32_t EstablishContext(uintptr_t& c) override {
        c = 7;
        return 0;
    }
    int32_t ReleaseContext(uintptr_t) override { return 0; }
    int32_t ListReaders(uintptr_t, std::vector<std::string>& r) override {
        std::lock_guard hold(m);
        r = readers;
        return r.empty() ? dev::SCARD_E_NO_READERS_AVAILABLE_ : 0;
    }
    int32_t GetStatusChange(uintptr_t, uint32_t, const std::string&, uint32_t current,
                            uint32_t& event) override {
        {
            std::lock_guard hold(m);
            event = kaart ? dev::SCARD_STATE_PRESENT_ : dev::SCARD_STATE_EMPTY_;
        }
        if ((current & (dev::SCARD_STATE_PRESENT_ | dev::SCARD_STATE_EMPTY_)) == event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return dev::SCARD_E_TIMEOUT_;
        }
        event |= dev::SCARD_STATE_CHANGED_;
        return 0;
    }
    int32_t Connect(uintptr_t, const std::string&, uintptr_t& card, uint32_t& protocol) override {
        std::lock_guard hold(m);
        card = 9;
        protocol = 2;
        return kaart ? 0 : static_cast<int32_t>(0x8010000C);
    }
    int32_t Transmit(uintptr_t, uint32_t, const std::vector<uint8_t>& cmd, std::vector<uint8_t>& a) override {
        std::lock_guard hold(m);
        ++transmits;
        EXPECT_EQ(cmd, (std::vector<uint8_t>{0xFF, 0xCA, 0x00, 0x00, 0x00}));
        a = antwoord;
        return 0;
    }
    int32_t Disconnect(uintptr_t, bool) override { return 0; }
};

TEST(MsrPcsc, IdentifiersOfTheAnswer) {
    using V = std::vector<uint8_t>;
    EXPECT_EQ(Msr_PCSCThread::Identifier(V{1, 2, 3, 4, 0x90, 0}), 0x01020304u);
    EXPECT_EQ(Msr_PCSCThread::Identifier(V{1, 2, 3, 0x90, 0}), std::nullopt) << "five bytes: no card";
    EXPECT_EQ(Msr_PCSCThread::Identifier(V{0x80, 1, 2, 3, 4, 5, 6, 7, 0x90, 0}), 0x8001020304050607u);
}

TEST(MsrPcsc, ACardLaidOnTheReaderIsReportedOnce) {
    Venster v;
    auto fake = std::make_shared<FakeSmartCards>();
    dev::SetSmartCardService(fake);
    struct Terug {
        ~Terug() { dev::SetSmartCardService(nullptr); }
    } terug;
    {
        Msr_PCSC msr("", false);
        ASSERT_TRUE(msr.Initialize());
        for (int keer = 0; keer < 2; ++keer) {
            {
                std::lock_guard hold(fake->m);
                fake->kaart = true;
            }
            ASSERT_TRUE(v.Wacht(keer + 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            {
                std::lock_guard hold(fake->m);
                fake->kaart = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sys::ProcessMessages();
        EXPECT_EQ(v.w->Reads, (std::vector<std::string>{"16909060|-", "16909060|-"}));
        std::lock_guard hold(fake->m);
        EXPECT_EQ(fake->transmits, 2) << "a card left on the reader is not read again";
    }

    // The dialog lists the readers after its first entry.
    ZeltoUtility::KeyValueStore s;
    s.SetValue("Msr_PCSC_devname", "ACS ACR122U 00 00");
    v.td.expectModal<TdlgInstMsrPCSC>([&](TdlgInstMsrPCSC* d) {
        EXPECT_EQ(d->Caption(), "Smartcardlezer instellingen");
        EXPECT_EQ(d->cmbbxReader->ItemIndex(), 1);
        v.td.select(d->cmbbxReader, "(gebruik eerst gevonden)");
        v.td.click(d->btnOk);
    });
    EXPECT_TRUE(TdlgInstMsrPCSC::Instellen(nullptr, s));
    EXPECT_EQ(s.GetAnsiStringDef("Msr_PCSC_devname", "x"), "") << "the first entry writes an empty name";
}

TEST(MsrPcsc, TheSystemServiceAnswersNoReaders) {
    // The smart-card daemon of this machine; started for the test when it
    // does not run, and it leaves by itself after a minute without clients.
    std::vector<std::string> namen{"oud"};
    try {
        PcscReaderNames(namen);
    } catch (const Exception&) {
        ASSERT_EQ(std::system("pcscd --auto-exit >/dev/null 2>&1"), 0) << "pcscd cannot be started here";
        ASSERT_TRUE(zttest::Eventually(
            [&] {
                try {
                    PcscReaderNames(namen);
                    return true;
                } catch (const Exception&) {
                    return false;
                }
            },
            5000));
    }
    EXPECT_TRUE(namen.empty());
}

TEST(MsrSharpX500, TracksFollowTheEventStatus) {
    EXPECT_EQ(zttest::Raised<EMRMsr>([] { MsrSharp m("MSR"); }),
              "Sharp MSR driver is niet geinstalleerd!\nMsrSharp::MsrSharp");
    zttest::InstalledControl dev(MsrSharp::ClassId);
    dev.control->Properties["Track1Data"] = std::string("%B1");
    dev.control->Properties["Track2Data"] = std::string(";2");
    dev.control->Properties["Track3Data"] = std::string("3");
    MsrSharp msr("MSR");
    std::vector<std::string> reads;
    msr.OnData = [&](AnsiString a, AnsiString b, AnsiString c) {
        reads.push_back((a + "|" + b + "|" + c).str());
    };
    ASSERT_TRUE(msr.Initialize());
    EXPECT_EQ(dev.control->Calls, (std::vector<std::string>{"Open(MSR)", "Claim(1000)", "DeviceEnabled=true",
                                                            "DataEventEnabled=true"}));
    dev.control->Fire("DataEvent", 37);
    dev.control->Fire("DataEvent", 0x010100);
    EXPECT_EQ(reads, (std::vector<std::string>{"%B1||", "|;2|3"}));
}

}  // namespace

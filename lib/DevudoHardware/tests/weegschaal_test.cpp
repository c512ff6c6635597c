#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "DevudoHardware/AveryBerkel.h"
#include "DevudoHardware/Weegschaal.h"
#include "devices/FakeDevices.h"
#include "forms/TestDriver.h"
#include "main_window.h"
#include "opos_fixture.h"
#include "testsupport/Eventually.h"
#include "testsupport/PtyTerminal.h"
#include "testsupport/TempDir.h"

namespace {

using namespace Devudo;
using Weging = std::pair<long, long>;

struct Venster {
    TestDriver td;
    zttest::MainWindow* w = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder{w};
    explicit Venster(bool manual = false) : td(manual) {}
    bool Wacht(size_t n, int ms = 15000) {
        return zttest::Eventually(
            [&] {
                sys::ProcessMessages();
                return w->Wegingen.size() >= n;
            },
            ms);
    }
};

// A scale thread the test stops and frees itself.
template <class T>
struct Draad {
    T* t = new T;
    Draad() { t->FreeOnTerminate = false; }
    ~Draad() {
        t->Terminate();
        if (t->Started()) t->WaitFor();
        delete t;
    }
};

TEST(WeegschaalPB, FramesOfEighteenCharacters) {
    struct {
        std::string in;
        std::optional<std::pair<int, bool>> uit;
        std::string rest;
        const char* reden;
    } rijen[] = {
        {"WTST-0.1234 kg\r\nxy", std::make_pair(-123, true), "", "negative and stable"},
        {"ruWTUS 1.5000 kg\r\nxy", std::make_pair(1500, false), "", "noise before the frame"},
        {"xxxxxxxxxxxxxxxxxx\r\nWTS", std::nullopt, "WTS", "no frame: a line is dropped"},
        {"0123456789WTST 0.1", std::nullopt, "0123456789WTST 0.1", "the frame is not complete yet"},
        {"WTST 0.1", std::nullopt, "WTST 0.1", "fewer than 18 characters"},
    };
    for (auto& r : rijen) {
        std::string buffer = r.in;
        EXPECT_EQ(TCommWeegschaalPB::ProcessBuffer(buffer), r.uit) << r.reden;
        EXPECT_EQ(buffer, r.rest) << r.reden;
    }
}

TEST(WeegschaalPB, WeightsReachTheWindow) {
    Venster v;
    zttest::PtyTerminal pty(41);
    Draad<TCommWeegschaalPB> pb;
    pb.t->SetParam(41, 9600, v.w->Handle(), 0);
    pb.t->Resume();
    pty.Write("WTUS 0.5000 kg  \r\n");
    ASSERT_TRUE(v.Wacht(1));
    pty.Write("WTST 1.2");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pty.Write("500 kg  \r\n");
    ASSERT_TRUE(v.Wacht(2)) << "a frame split over two reads";
    EXPECT_EQ(v.w->Wegingen, (std::vector<Weging>{{500, 0}, {1250, 1}}));
    EXPECT_EQ(v.w->Berichten, (std::vector<UINT>{1025, 1025}));
}

TEST(WeegschaalDibal, PriceFrames) {
    EXPECT_EQ(TCommWeegschaalDibal::PrijsFrame(12.345),
              "\x02"
              "01\x1B"
              "01235\x03")
        << "rounded half away from zero";
    EXPECT_EQ(TCommWeegschaalDibal::PrijsFrame(999.99),
              "\x02"
              "01\x1B"
              "99999\x03");
    for (double teHoog : {999.995, 1000.0, 12345.0, -0.01})
        EXPECT_EQ(TCommWeegschaalDibal::PrijsFrame(teHoog), "") << teHoog << " does not fit five digits";
}

// The Dibal scale: acknowledges prices (or refuses the first ones) and
// answers an enquiry with weight and amount, unless told to stay silent.
struct Dibal {
    explicit Dibal(int com) : pty(com) {
        thread_ = std::thread([this] {
            std::string buf;
            while (!stop_) {
                buf += pty.Read(1, 20);
                if (buf.empty()) continue;
                std::lock_guard hold(m);
                if (buf[0] == '\x05') {
                    buf.erase(0, 1);
                    ++enquiries;
                    if (!stil)
                        pty.Write(
                            "\x02"
                            "00000"
                            "01250"
                            "0000000"
                            "001875\x03"
                            "zz");
                } else if (buf[0] == '\x02' && buf.size() >= 10) {
                    prijzen.push_back(buf.substr(4, 5));
                    buf.erase(0, 10);
                    pty.Write(naks > 0 ? "\x15" : "\x06");
                    if (naks > 0) --naks;
                } else if (buf[0] != '\x02') {
                    buf.erase(0, 1);
                }
            }
        });
    }
    ~Dibal() {
        stop_ = true;
        thread_.join();
    }
    zttest::PtyTerminal pty;
    std::mutex m;
    std::vector<std::string> prijzen;
    int naks = 0;
    int enquiries = 0;
    bool stil = false;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(WeegschaalDibal, PriceWeightAndAmount) {
    Venster v;
    Dibal schaal(42);
    schaal.naks = 1;
    Draad<TCommWeegschaalDibal> d;
    d.t->SetParam(42, 9600, v.w->Handle(), 12.345);
    d.t->Resume();
    ASSERT_TRUE(v.Wacht(1));
    EXPECT_EQ(v.w->Wegingen[0], Weging(1250, 1875)) << "a refused price is sent again without a 0, 0";
    {
        std::lock_guard hold(schaal.m);
        ASSERT_GE(schaal.prijzen.size(), 2u);
        EXPECT_EQ(schaal.prijzen[0], "01235");
        EXPECT_EQ(v.w->Berichten[0], 1026u);
        schaal.stil = true;
    }
    const size_t voor = v.w->Wegingen.size();
    ASSERT_TRUE(v.Wacht(voor + 1));
    ASSERT_TRUE(zttest::Eventually([&] {
        sys::ProcessMessages();
        return !v.w->Wegingen.empty() && v.w->Wegingen.back() == Weging(0, 0);
    }));
}

TEST(WeegschaalDibal, APriceTheScaleCannotHoldIsNeverSent) {
    Venster v;
    Dibal schaal(43);
    Draad<TCommWeegschaalDibal> d;
    d.t->SetParam(43, 9600, v.w->Handle(), 1000.00);
    d.t->Resume();
    ASSERT_TRUE(v.Wacht(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sys::ProcessMessages();
    EXPECT_EQ(v.w->Wegingen, (std::vector<Weging>{{0, 0}})) << "weight and amount 0, reported once";
    {
        std::lock_guard hold(schaal.m);
        EXPECT_TRUE(schaal.prijzen.empty()) << "no malformed frame reaches the scale";
    }
    d.t->SetParamPrijs(2.50);
    ASSERT_TRUE(zttest::Eventually([&] {
        sys::ProcessMessages();
        return v.w->Wegingen.back() == Weging(1250, 1875);
    }));
    std::lock_guard hold(schaal.m);
    EXPECT_EQ(schaal.prijzen.front(), "00250") << "the new price, handed across threads";
}

TEST(WeegschaalAveryBerkel, ReadsThroughTheScaleServer) {
    Venster v(true);
    {
        WeegschaalAveryBerkel zonder(nullptr);
        EXPECT_FALSE(zonder.Init(0, 1.5, false)) << "no scale server";
        EXPECT_FALSE(zonder.Execute());
    }
    auto server = std::make_shared<dev::fake::FakeMetrology>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    WeegschaalAveryBerkel schaal(nullptr);
    ASSERT_TRUE(schaal.Init(reinterpret_cast<long>(v.w->Handle()), 12.5, true));
    server->OutText["GetWeight"] = " 1,250 ";
    server->OutText["GetTotal"] = "15,63";
    server->OutNumber["GetWeight"] = 0x70000000;
    ASSERT_TRUE(schaal.Execute());
    for (int i = 0; i < 3; ++i) v.td.advance(250);
    sys::ProcessMessages();
    const std::vector<std::string>& c = server->Calls;
    ASSERT_GE(c.size(), 7u);
    EXPECT_EQ(c[0], "ClearPrice(1)");
    EXPECT_EQ(c[1], "SetPrice(-1,-1)");
    EXPECT_EQ(c[2], "SetUnitPrice(     12,50,0,18,0)");
    EXPECT_EQ(c[4], "Move(1,200,0)");
    EXPECT_EQ(c[5], "Show(1)");
    EXPECT_EQ(v.w->Wegingen, (std::vector<Weging>{{1250, 1563}}));

    server->OutNumber["GetWeight"] = 0x30000000;  // not stable
    v.td.advance(250);
    v.td.advance(250);
    sys::ProcessMessages();
    EXPECT_EQ(v.w->Wegingen.back(), Weging(0, 0)) << "reported 0, 0 on the next tick";
    schaal.Fini();
    EXPECT_EQ(server->Calls.back(), "Hide(1)");
}

TEST(WeegschaalBizerba, FramesAndAnswers) {
    EXPECT_EQ(BizerbaWeegschaal::Frame(4, {"001235", "Appels"}),
              "\x04\x02"
              "04\x1B"
              "001235\x1B"
              "Appels\x03");
    EXPECT_EQ(BizerbaWeegschaal::Frame(7, {}),
              "\x04\x02"
              "07\x03");
    const auto a = BizerbaWeegschaal::Lees(
        "\x02"
        "02\x1B"
        "3\x1B"
        "1250\x1B"
        "x\x1B"
        "1875\x03");
    EXPECT_EQ(a.soort, BizerbaWeegschaal::Antwoord::Record);
    EXPECT_EQ(a.record, 2);
    EXPECT_EQ(a.velden, (std::vector<AnsiString>{"3", "1250", "x", "1875"}));
    EXPECT_EQ(BizerbaWeegschaal::Lees("\x15").soort, BizerbaWeegschaal::Antwoord::Nak);
    struct {
        std::string in;
        const char* fout;
    } fouten[] = {
        {"x", "Protocol fout. [BizerbaWeegschaal::GetAntwoord]"},
        {"", "Protocol fout. [BizerbaWeegschaal::GetAntwoord]"},
        {"\x02"
         "02",
         "Begin en of eind markers niet gevonden in bericht. [BizerbaWeegschaal::GetAntwoord]"},
        {"\x02\x03", "Leeg bericht. [BizerbaWeegschaal::GetAntwoord]"},
    };
    for (auto& f : fouten)
        EXPECT_EQ(zttest::Raised<Exception>([&] { BizerbaWeegschaal::Lees(f.in); }), f.fout);
    EXPECT_EQ(BizerbaWeegschaal::FoutTekst("21"), "Sinds laatste weging stabiel");
    EXPECT_EQ(BizerbaWeegschaal::FoutTekst("99"), "");
}

// The scale application's pipe: a message socket answering from a script.
class Posscale {
public:
    explicit Posscale(std::string pad) : pad_(std::move(pad)) {
        fd_ = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", pad_.c_str());
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(fd_, 1), 0);
        thread_ = std::thread([this] {
            const int c = accept(fd_, nullptr, nullptr);
            char b[512];
            for (;;) {
                const ssize_t n = recv(c, b, sizeof b, 0);
                if (n <= 0) break;
                std::string antwoord;
                {
                    std::lock_guard hold(m);
                    ontvangen.emplace_back(b, static_cast<size_t>(n));
                    if (!antwoorden.empty()) {
                        antwoord = antwoorden.front();
                        antwoorden.pop_front();
                    }
                }
                send(c, antwoord.data(), antwoord.size(), 0);
            }
            close(c);
        });
    }
    ~Posscale() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::mutex m;
    std::deque<std::string> antwoorden;
    std::vector<std::string> ontvangen;

private:
    std::string pad_;
    int fd_;
    std::thread thread_;
};

TEST(WeegschaalBizerba, AWeightCountsOnlyWhenConfirmedStable) {
    zttest::TempDir dir;
    const std::string pad = dir / "CS300SD";
    Posscale app(pad);
    {
        std::lock_guard hold(app.m);
        app.antwoorden = {
            "\x02"
            "31\x1B"
            "1\x03",  // start: checked and passed
            "\x06",   // product
            "\x02"
            "02\x1B"
            "3\x1B"
            "1250\x1B"
            "0\x1B"
            "1875\x03",  // poll: a reading
            "\x15",
            "\x02"
            "09\x1B"
            "21\x03",  // poll: stable since
            "\x15",
            "\x02"
            "09\x1B"
            "20\x03",  // zero: refused
            "\x02"
            "31\x1B"
            "1\x03",
            "\x06",  // tare: checked in between, then done
        };
    }
    TCommWeegschaalBizerba schaal;
    schaal.Init(AnsiString(pad), "");
    schaal.SetProduct("Handappels Elstar extra", 12.345);
    long gewicht = -1;
    double bedrag = -1;
    EXPECT_FALSE(schaal.GetPrijsEnGewicht(gewicht, bedrag)) << "a reading alone is not taken";
    EXPECT_EQ(gewicht, -1);
    EXPECT_TRUE(schaal.GetPrijsEnGewicht(gewicht, bedrag));
    EXPECT_EQ(gewicht, 1250);
    EXPECT_DOUBLE_EQ(bedrag, 18.75);
    AnsiString fout;
    EXPECT_FALSE(schaal.NulStellen(fout));
    EXPECT_EQ(fout, "Weegschaal niet stabiel");
    EXPECT_TRUE(schaal.SetTarra(true, fout));
    std::lock_guard hold(app.m);
    ASSERT_GE(app.ontvangen.size(), 2u);
    EXPECT_EQ(app.ontvangen[0],
              "\x04\x02"
              "30\x03");
    EXPECT_EQ(app.ontvangen[1],
              "\x04\x02"
              "04\x1B"
              "001235\x1B"
              "Handappels El\x03")
        << "13 characters of text";
    EXPECT_EQ(app.ontvangen[2], "\x04\x05");
    EXPECT_EQ(app.ontvangen.back(),
              "\x04\x02"
              "06\x1B"
              "1\x03")
        << "the command went again after the check";
}

TEST(WeegschaalBizerba, AFailedCheckOrNoApplication) {
    zttest::TempDir dir;
    TCommWeegschaalBizerba zonder;
    EXPECT_EQ(zttest::Raised<Exception>([&] { zonder.Init(AnsiString(dir / "geen"), ""); }),
              "De weegschaal applicatie (posscale.exe) lijkt niet te draaien en kan ook niet gestart worden. "
              "Controleer de instellingen.");
    const std::string pad = dir / "CS300SD";
    Posscale app(pad);
    {
        std::lock_guard hold(app.m);
        app.antwoorden = {
            "\x02"
            "31\x1B"
            "0\x03"};
    }
    TCommWeegschaalBizerba schaal;
    EXPECT_EQ(zttest::Raised<Exception>([&] { schaal.Init(AnsiString(pad), ""); }),
              "Autorisatie controle mislukt");
}

}  // namespace

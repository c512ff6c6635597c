#include "OrvEftAtos/KissProtocol.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "kiss_terminal.h"
#include "rtl/Exception.h"
#include "testsupport/TempDir.h"

namespace {

using kisstest::Bytes;
using kisstest::ReadFrame;
using kisstest::TerminalFrame;
using Clock = std::chrono::steady_clock;
using Payload = std::vector<unsigned char>;

constexpr int kWait = 80;  // ms: one silent wait of the link in these tests
// ms: one wait of a link whose terminal answers in time, however slow the
// played terminal's thread is on a loaded machine; never mistaken for silence.
constexpr int kAnswerWait = 1000;
// ms: after a call returned, what the link wrote has reached the terminal.
constexpr int kQuiet = 3 * kWait;

Payload P(const std::string& s) {
    return Payload(s.begin(), s.end());
}

long MsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A link on COM7 whose terminal is played by a thread of the test.
class KissTest : public ::testing::Test {
protected:
    KissTest() : term_(7) {}
    ~KissTest() override { Join(); }

    void Play(std::function<void(zttest::PtyTerminal&)> script) {
        Join();
        player_ = std::thread([this, script] { script(term_); });
    }
    void Join() {
        if (player_.joinable()) player_.join();
    }
    // Init against a terminal that acknowledges the reset, with waits long
    // enough that the reset never goes out twice; then silent waits of `wait`.
    void InitLink(Dralo::KissProtocol& link, int wait, const AnsiString& trace = "") {
        link.SetTimeOuts(5, 0, kAnswerWait, 2, 150, 1000);
        Play([](zttest::PtyTerminal& t) {
            EXPECT_EQ(ReadFrame(t), Bytes({0x02, 0xFF, 0x03, 0x01, 0xF1}));
            t.Write(Bytes({0x06, 0xFF}));
        });
        ASSERT_TRUE(link.Init(7, 9600, trace));
        Join();
        link.SetTimeOuts(5, 0, wait, 2, 150, 1000);
    }
    void Open(const AnsiString& trace = "") { InitLink(link_, kWait, trace); }

    zttest::PtyTerminal term_;
    Dralo::KissProtocol link_;
    std::thread player_;
};

TEST_F(KissTest, ResetAndFirstFrameAreTheGoldenBytes) {
    Open();
    Play([](zttest::PtyTerminal& t) {
        EXPECT_EQ(ReadFrame(t), Bytes({0x02, 0x00, 0x41, 0x03, 0x70, 0x51}));
        t.Write(Bytes({0x06, 0x00}));
    });
    EXPECT_TRUE(link_.StuurPakket({0x41}));
    Join();
}

TEST_F(KissTest, EscapedPayloadGoldenBytes) {
    // A payload byte equal to STX is escaped and counted in the CRC with its DLE.
    Open();
    Play([](zttest::PtyTerminal& t) {
        EXPECT_EQ(ReadFrame(t), Bytes({0x02, 0x00, 0x10, 0x02, 0x03, 0x40, 0xA4}));
        t.Write(Bytes({0x06, 0x00}));
    });
    EXPECT_TRUE(link_.StuurPakket({0x02}));
}

TEST_F(KissTest, SequenceNumbersCycleThrough255ValuesAndSkipFF) {
    Open();
    // The terminal answers every frame; waits this long are never silent, so a
    // slow test thread on a loaded machine never makes the link send a frame again.
    link_.SetTimeOuts(5, 0, 2000, 2, 150, 1000);
    Play([](zttest::PtyTerminal& t) {
        for (int i = 0; i < 256; ++i) {
            std::string f = ReadFrame(t);
            ASSERT_GE(f.size(), 2u);
            const int expected = i % 255;  // 0..254, then 0 again
            EXPECT_EQ(static_cast<unsigned char>(f[1]), expected) << "frame " << i;
            t.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
        }
    });
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(link_.StuurPakket({0x41})) << i;
}

TEST_F(KissTest, InitFailsWithTheTextsOfThePart) {
    Dralo::KissProtocol noPort;
    try {
        noPort.Init(99, 9600, "");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Kan communicatie poort van KissProtocol niet openen");
    }
    // A silent terminal: four attempts of three silent waits each.
    link_.SetTimeOuts(5, 0, 5, 2, 150, 1000);
    auto start = Clock::now();
    try {
        link_.Init(7, 9600, "");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Kan communicatie met QE terminal niet initialiseren");
    }
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_EQ(term_.ReadAll(50).size(), 4u * 5u);  // the reset frame went out four times
}

// Sending a frame: what the terminal does, what StuurPakket returns, how many
// times the frame went out, and what the next GetData hands out.
struct SendCase {
    const char* reason;
    std::function<void(zttest::PtyTerminal&)> terminal;
    bool result;
    int frames;
    std::vector<Payload> afterwards;  // what GetData hands out next, in order
};

TEST_F(KissTest, SendingTable) {
    const std::string ours = TerminalFrame(0, "A");  // our first data frame: sequence 0, payload "A"
    auto expectOurs = [ours](zttest::PtyTerminal& t, int& count) {
        std::string f = ReadFrame(t, 5 * kAnswerWait);  // after three silent waits at most
        if (f == ours) ++count;
        return f == ours;
    };
    int written = 0;
    const SendCase cases[] = {
        {"ACK of another sequence number ends the send",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             t.Write(Bytes({0x06, 0x05}));
         },
         false,
         1,
         {}},
        {"NAK makes the frame go out again at once",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             t.Write(Bytes({0x15}));
             auto nak = Clock::now();
             expectOurs(t, written);
             EXPECT_LT(MsSince(nak), 3 * kAnswerWait) << "sent again before three silent waits";
             t.Write(Bytes({0x06, 0x00}));
         },
         true,
         2,
         {}},
        {"three silent waits, then the frame again",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             auto first = Clock::now();
             expectOurs(t, written);
             EXPECT_GE(MsSince(first), 3 * kAnswerWait - 10);
             t.Write(Bytes({0x06, 0x00}));
         },
         true,
         2,
         {}},
        {"four counted attempts give false",
         [&](zttest::PtyTerminal& t) {
             for (int i = 0; i < 3; ++i) {
                 expectOurs(t, written);
                 t.Write(Bytes({0x15}));
             }
             expectOurs(t, written);  // the fourth attempt times out
             EXPECT_EQ(ReadFrame(t, 4 * kAnswerWait), "");
         },
         false,
         4,
         {}},
        {"WACK is not counted",
         [&](zttest::PtyTerminal& t) {
             for (int i = 0; i < 5; ++i) {
                 expectOurs(t, written);
                 t.Write(Bytes({0x13}));
             }
             expectOurs(t, written);
             t.Write(Bytes({0x06, 0x00}));
         },
         true,
         6,
         {}},
        {"a lone ACK waits for its sequence byte",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             t.Write(Bytes({0x06}));
             std::this_thread::sleep_for(std::chrono::milliseconds(2 * kAnswerWait));
             t.Write(Bytes({0x00}));
         },
         true,
         1,
         {}},
        {"a data frame during a send is acknowledged and kept for GetData",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             t.Write(TerminalFrame(7, "PD"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x07}));
             expectOurs(t, written);  // not counted: written again at once
             t.Write(Bytes({0x06, 0x00}));
         },
         true,
         2,
         {P("PD")}},
        {"a data frame repeated during a send (our ACK lost) is handed out once",
         [&](zttest::PtyTerminal& t) {
             expectOurs(t, written);
             t.Write(TerminalFrame(7, "PD"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x07}));
             expectOurs(t, written);
             t.Write(TerminalFrame(7, "PD"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x07})) << "acknowledged again";
             t.Write(TerminalFrame(8, "PD"));  // a new frame with the same bytes is a new message
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x08}));
             expectOurs(t, written);
             t.Write(Bytes({0x06, 0x00}));
         },
         true,
         3,
         {P("PD"), P("PD")}},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.reason);
        Dralo::KissProtocol link;
        InitLink(link, kAnswerWait);
        written = 0;
        Play(c.terminal);
        EXPECT_EQ(link.StuurPakket(P("A")), c.result);
        Join();
        EXPECT_EQ(written, c.frames);
        EXPECT_EQ(term_.ReadAll(kQuiet), "") << "nothing else was written";
        for (const Payload& p : c.afterwards) {
            Payload out;
            EXPECT_EQ(link.GetData(out), 4);
            EXPECT_EQ(out, p);
        }
        Payload out;
        EXPECT_EQ(link.GetData(out), 3) << "nothing more";
    }
}

// Receiving: what the terminal sends, what it must read back, and what
// GetData hands out.
struct ReceiveCase {
    const char* reason;
    std::function<void(zttest::PtyTerminal&)> terminal;
    std::vector<Payload> delivered;
};

TEST_F(KissTest, ReceivingTable) {
    std::string junk(8192, '\0');
    junk[0] = 0x02;  // a frame start that never ends
    for (size_t i = 1; i < junk.size(); ++i) junk[i] = static_cast<char>(0x40 + i % 0x30);
    const ReceiveCase cases[] = {
        {"a frame that comes in two reads is handed out whole",
         [](zttest::PtyTerminal& t) {
             const std::string f = TerminalFrame(3, "PS\x02tekst");
             t.Write(f.substr(0, 5));
             std::this_thread::sleep_for(std::chrono::milliseconds(3 * kWait));
             t.Write(f.substr(5));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x03}));
         },
         {P("PS\x02tekst")}},
        {"a bad CRC gives NAK, and the repeat is accepted",
         [](zttest::PtyTerminal& t) {
             std::string f = TerminalFrame(4, "PE");
             std::string bad = f;
             bad.back() = static_cast<char>(bad.back() ^ 0x01);
             t.Write(bad);
             EXPECT_EQ(t.Read(1), Bytes({0x15}));
             t.Write(f);
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x04}));
         },
         {P("PE")}},
        {"a repeated frame is acknowledged again and handed out once",
         [](zttest::PtyTerminal& t) {
             t.Write(TerminalFrame(5, "PE"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x05}));
             t.Write(TerminalFrame(5, "PE"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x05}));
             t.Write(TerminalFrame(6, "PS"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x06}));
         },
         {P("PE"), P("PS")}},
        {"8 KiB of junk that fills the buffer, then a good frame",
         [&junk](zttest::PtyTerminal& t) {
             t.Write(junk);
             t.Write(TerminalFrame(9, "PD"));
             EXPECT_EQ(t.Read(2), Bytes({0x06, 0x09}));
         },
         {P("PD")}},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.reason);
        Dralo::KissProtocol link;
        InitLink(link, kWait);
        Play(c.terminal);
        std::vector<Payload> got;
        auto start = Clock::now();
        while (got.size() < c.delivered.size() && MsSince(start) < 3000) {
            Payload out;
            if (link.GetData(out) == 4) got.push_back(out);
        }
        Join();
        Payload out;
        EXPECT_EQ(link.GetData(out), 3) << "nothing more";
        EXPECT_EQ(got, c.delivered);
        EXPECT_EQ(term_.ReadAll(3 * kWait), "") << "nothing else was written";
    }
}

TEST_F(KissTest, ReplyCodesOfNextPacketFromBuffer) {
    Open();
    term_.Write(Bytes({0x15, 0x13, 0x06}));
    Payload out;
    EXPECT_EQ(link_.GetData(out), 1);
    EXPECT_EQ(link_.GetData(out), 2);
    int partial = -1;
    EXPECT_EQ(link_.NextPacketFromBuffer(out, partial), 5) << "ACK without its sequence byte";
    link_.SetTimeOuts(5, 0, kWait, 2, 150, 100);
    term_.Write(Bytes({0x2A}) + TerminalFrame(1, "ABC").substr(0, 5));
    EXPECT_EQ(link_.GetData(out), 0);
    EXPECT_EQ(out, Payload{0x2A});
    EXPECT_EQ(link_.GetData(out), 3) << "a frame cut short";
    EXPECT_EQ(link_.NextPacketFromBuffer(out, partial), 5);
    EXPECT_EQ(partial, 3) << "payload bytes of the partial frame";
    EXPECT_EQ(link_.calc_timeout(48), 100);
}

TEST_F(KissTest, DroppedLineEndsTheSendWithinItsBound) {
    Open();
    // A hung-up line reads as an error or as silence, depending on how the
    // process holds its terminal; with half a frame held, every silent wait
    // then lasts the whole GetData bound. Four attempts of three waits bound
    // the send.
    constexpr int dataWait = 100;
    link_.SetTimeOuts(5, 0, kWait, 2, 150, dataWait);
    Play([](zttest::PtyTerminal& t) {
        ReadFrame(t);
        t.Write(Bytes({0x02, 0x00, 0x41}));  // half a frame, then the line drops
        t.CloseMaster();
    });
    auto start = Clock::now();
    EXPECT_FALSE(link_.StuurPakket(P("A")));
    EXPECT_LT(MsSince(start), 4 * 3 * (dataWait + kWait) + 1000);
    Payload out;
    EXPECT_EQ(link_.GetData(out), 3);
}

TEST_F(KissTest, TraceOfOneExchange) {
    zttest::TempDir dir;
    const std::string trace = dir / "kiss.log";
    Open(AnsiString(trace));
    term_.Write(TerminalFrame(0, "AB"));
    Payload out;
    ASSERT_EQ(link_.GetData(out), 4);
    EXPECT_EQ(term_.Read(2), Bytes({0x06, 0x00}));

    std::ifstream in(trace, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string masked =
        std::regex_replace(ss.str(), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"), "hh:mm:ss.mmm");
    const std::string blank4 = "    ";
    std::string pad11, pad14;
    for (int i = 0; i < 11; ++i) pad11 += blank4;
    for (int i = 0; i < 14; ++i) pad14 += blank4;
    const std::string blank16(16, ' ');
    // The CRC bytes of the terminal's frame, as the dump shows them.
    const std::string f = TerminalFrame(0, "AB");
    char crc[16];
    std::snprintf(crc, sizeof crc, "  %02x  %02x", static_cast<unsigned char>(f[5]),
                  static_cast<unsigned char>(f[6]));
    std::string crcChars;
    for (int i = 5; i < 7; ++i) crcChars += std::isalnum(static_cast<unsigned char>(f[i])) ? f[i] : ' ';
    const std::string expected =
        ">>> hh:mm:ss.mmm bytes 5\r\n"
        "0000: STX  ff ETX  01  f1" +
        pad11 + " |" + blank16 +
        "|\r\n\r\n"
        "<<< hh:mm:ss.mmm - hh:mm:ss.mmm bytes 2\r\n"
        "0000: ACK  ff" +
        pad14 + " |" + blank16 +
        "|\r\n\r\n"
        "<<< hh:mm:ss.mmm - hh:mm:ss.mmm bytes 7\r\n"
        "0000: STX  00  41  42 ETX" +
        std::string(crc) + pad11.substr(0, 9 * 4) + " |  AB " + crcChars + std::string(9, ' ') +
        "|\r\n\r\n"
        ">>> hh:mm:ss.mmm bytes 2\r\n"
        "0000: ACK  00" +
        pad14 + " |" + blank16 +
        "|\r\n\r\n"
        "--- ACK verstuurd\r\n";
    EXPECT_EQ(masked, expected);
}

}  // namespace

#include "OrvBetalen/VicCommunication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "OrvBetalen/VicComThread.h"
#include "OrvEftAtos/tests/kiss_terminal.h"
#include "rtl/Exception.h"

namespace {

using kisstest::Bytes;
using kisstest::PayloadOf;
using kisstest::ReadFrame;
using kisstest::TerminalFrame;
using Clock = std::chrono::steady_clock;
using Payload = std::vector<unsigned char>;

constexpr int kWait = 100;  // ms: one silent read of the link in these tests
// ms: one read of a link whose terminal answers in time, however slow the
// played terminal's thread is on a loaded machine; never mistaken for silence.
constexpr int kAnswerWait = 1000;
// ms: after a call returned, what the link wrote has reached the terminal.
constexpr int kQuiet = 3 * kWait;

long MsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

Payload P(const std::string& s) {
    return Payload(s.begin(), s.end());
}

// A VIC 1.03 link on COM5 whose terminal is played by a thread of the test.
class VicTest : public ::testing::Test {
protected:
    VicTest() : term_(5) {}
    ~VicTest() override { Join(); }

    void Play(std::function<void(zttest::PtyTerminal&)> script) {
        Join();
        player_ = std::thread([this, script] { script(term_); });
    }
    void Join() {
        if (player_.joinable()) player_.join();
    }
    // Init against a terminal that acknowledges the reset, with reads long
    // enough that the reset never goes out twice; then reads of `wait`.
    void InitLink(VicCommunication& link, int wait) {
        link.SetTimeOuts(5, 0, kAnswerWait, 0, 150);
        Play([](zttest::PtyTerminal& t) {
            EXPECT_EQ(ReadFrame(t), Bytes({0x02, 0xFF, 0x03, 0x01, 0xF1}));
            t.Write(Bytes({0x06, 0xFF}));
        });
        ASSERT_TRUE(link.Init(5, 9600));
        Join();
        link.SetTimeOuts(5, 0, wait, 0, 150);
    }
    void Open() { InitLink(link_, kWait); }
    // Plays a terminal that acknowledges one frame and returns its payload.
    std::string AcknowledgedPayload(const std::function<bool()>& send) {
        std::string payload;
        Play([&payload](zttest::PtyTerminal& t) {
            std::string f = ReadFrame(t);
            payload = PayloadOf(f);
            t.Write(Bytes({0x06, f.size() > 1 ? static_cast<unsigned char>(f[1]) : 0}));
        });
        EXPECT_TRUE(send());
        Join();
        return payload;
    }

    zttest::PtyTerminal term_;
    VicCommunication link_;
    std::thread player_;
};

TEST_F(VicTest, PaymentAndCancelRequestsGoldenBytes) {
    Open();
    const std::string vd =
        Bytes({0x01, 0x03, 'V', 'D', 0x20, 0x31, 0x1A, 0x80, 0, 0, 0, 0, 0x00, 0x04, 0xD2}) +
        std::string(24, ' ') + Bytes({0x04, 0x01, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x07, 0x09, 0x78, 0x01});
    ASSERT_EQ(vd.size(), 50u);
    EXPECT_EQ(AcknowledgedPayload([&] { return link_.DoeBetaling(12.34, 7); }), vd);
    EXPECT_EQ(AcknowledgedPayload([&] { return link_.DoeCancel(); }),
              Bytes({0x01, 0x03, 'V', 'C', 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0}));
    // Rounded to cents first: 1.005 is 101 cents (00 00 65).
    EXPECT_EQ(AcknowledgedPayload([&] { return link_.DoeBetaling(1.005, 1); }).substr(12, 3),
              Bytes({0x00, 0x00, 0x65}));
}

TEST_F(VicTest, AmountsThatDoNotFitAreRefusedUnsent) {
    Open();
    EXPECT_FALSE(link_.DoeBetaling(-5.00, 1)) << "three unsigned bytes cannot carry a refund";
    EXPECT_FALSE(link_.DoeBetaling(167772.16, 1)) << "would wrap to another amount";
    EXPECT_EQ(term_.ReadAll(3 * kWait), "");
}

TEST_F(VicTest, InitFailures) {
    VicCommunication noPort;
    try {
        noPort.Init(98, 9600);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Kan communicatie poort van VIC niet openen");
    }
    link_.SetTimeOuts(5, 0, 5, 0, 150);
    auto start = Clock::now();
    try {
        link_.Init(5, 9600);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Kan communicatie met QE terminal niet initialiseren");
    }
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_EQ(term_.ReadAll(50).size(), 4u * 5u) << "four attempts, each written again";
}

// The 1.03 send: every attempt writes the frame; a time-out, a NAK and a
// wrong ACK count; a WACK and a data frame do not.
TEST_F(VicTest, SendingTable) {
    struct Case {
        const char* reason;
        std::vector<std::string> replies;  // the terminal's answer to each frame; "" is silence
        bool result;
        std::vector<Payload> kept;
    };
    const std::string ack = Bytes({0x06, 0x00});
    const Case cases[] = {
        {"acknowledged at once", {ack}, true, {}},
        {"four silent attempts give false", {"", "", "", ""}, false, {}},
        {"NAKs and silence count alike", {Bytes({0x15}), "", Bytes({0x15}), ""}, false, {}},
        {"an ACK of another frame ends the send", {Bytes({0x06, 0x09})}, false, {}},
        {"WACKs are not counted",
         {Bytes({0x13}), Bytes({0x13}), Bytes({0x13}), Bytes({0x13}), ack},
         true,
         {}},
        {"a crossing data frame is kept", {TerminalFrame(3, "PD"), ack}, true, {P("PD")}},
        {"a repeat of the crossing frame is handed out once",
         {TerminalFrame(3, "PD"), TerminalFrame(3, "PD"), ack},
         true,
         {P("PD")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The terminal answers: reads long enough that silence is only ever "".
        VicCommunication link;
        InitLink(link, kAnswerWait);
        Play([&c](zttest::PtyTerminal& t) {
            for (const std::string& reply : c.replies) {
                std::string f = ReadFrame(t, 3 * kAnswerWait);  // after a silent read at most
                EXPECT_EQ(PayloadOf(f), Bytes({0x01, 0x03, 'V', 'C', 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0}));
                t.Write(reply);
                if (reply.size() > 2 && reply[0] == 0x02) {
                    EXPECT_EQ(t.Read(2), Bytes({0x06, static_cast<unsigned char>(reply[1])}));
                }
            }
        });
        EXPECT_EQ(link.DoeCancel(), c.result);
        Join();
        EXPECT_EQ(term_.ReadAll(kQuiet), "") << "no further frame";
        for (const Payload& p : c.kept) {
            Payload out;
            EXPECT_EQ(link.GetData(out), 4);
            EXPECT_EQ(out, p);
        }
        Payload out;
        link.SetTimeOuts(5, 0, kWait, 0, 150);  // nothing more comes: a short silent read
        auto start = Clock::now();
        EXPECT_EQ(link.GetData(out), 3);
        EXPECT_LT(MsSince(start), 10 * kWait) << "one read, no long wait";
    }
}

TEST_F(VicTest, DroppedLineGivesFailureQuickly) {
    Open();
    Play([](zttest::PtyTerminal& t) {
        ReadFrame(t);
        t.Write(Bytes({0x02, 0x00}));
        t.CloseMaster();
    });
    auto start = Clock::now();
    EXPECT_FALSE(link_.DoeCancel());
    // At most four attempts, each bounded by the write and the read time-out.
    EXPECT_LT(MsSince(start), 4 * (150 + kWait) + 1000);
    Payload out;
    EXPECT_EQ(link_.GetData(out), 3);
}

TEST(VicHelpers, ConversionsAndTexts) {
    EXPECT_EQ(DcbToInt(0x12, 0x34), 1234);
    EXPECT_EQ(DcbToInt(0x23, 0x00), 2300);
    EXPECT_DOUBLE_EQ(TxAmt2Double(0x00, 0x04, 0xD2), 12.34);
    EXPECT_DOUBLE_EQ(TxAmt2Double(0xFF, 0xFF, 0xFF), 167772.15);
    EXPECT_EQ(ResultToMessage(0), "OK (code: 0)");
    EXPECT_EQ(ResultToMessage(1498), "Onbruikbare pas (code: 1498)");
    EXPECT_EQ(ResultToMessage(4009), "Foutieve protocol status. (code: 4009)");
    EXPECT_EQ(ResultToMessage(77), "Onbekende fout (code: 77)");
}

// The thread against a terminal: answers become queued results.
class VicThreadTest : public ::testing::Test {
protected:
    VicThreadTest() : term_(6) {}

    // A 1.03 answer of `length` bytes with the code and the given bytes set.
    static std::string Answer(const char* code, size_t length,
                              std::initializer_list<std::pair<size_t, int>> bytes) {
        std::string a(length, '\0');
        a[0] = 0x01;
        a[1] = 0x03;
        a[2] = code[0];
        a[3] = code[1];
        for (auto [pos, value] : bytes) a[pos] = static_cast<char>(value);
        return a;
    }
    void Start(TVicComThread& thread) {
        std::thread player([this] {
            ReadFrame(term_);
            term_.Write(Bytes({0x06, 0xFF}));
        });
        thread.Init(6, 115200);  // 150 ms reads at this speed
        player.join();
        // An acknowledgement the loaded player wrote late made the link write
        // the reset again before it read that acknowledgement: drop the repeats.
        term_.ReadAll(kQuiet);
    }

    zttest::PtyTerminal term_;
};

TEST_F(VicThreadTest, AnswersTable) {
    struct Case {
        const char* reason;
        std::string answer;
        bool queued;
        bool status;
        int result;
        double amount;
        int id;
        const char* text;
    };
    const std::string service = "Kan niet afrekenen, terminal staat in service mode.";
    const Case cases[] = {
        {"PE with result 0 is dropped", Answer("PE", 18, {{16, 0x20}}), false, false, 0, 0, 0, ""},
        {"PE 2300 with state bit 0x2000 asks for the service mode",
         Answer("PE", 18, {{12, 0x23}, {16, 0x20}}), true, true, 2300, 0, 0, service.c_str()},
        {"PE with state bit 0x10000", Answer("PE", 18, {{12, 0x01}, {15, 0x01}}), true, true, 100, 0, 0,
         service.c_str()},
        {"PE with other state bits is dropped", Answer("PE", 18, {{12, 0x23}, {17, 0x01}}), false, false, 0,
         0, 0, ""},
        {"PD with result 00 00: paid, no text", Answer("PD", 68, {{13, 0x04}, {14, 0xD2}, {67, 0x07}}), true,
         false, 0, 12.34, 7, ""},
        {"PD with result 23 00 gives its text and code",
         Answer("PD", 68, {{14, 0x64}, {15, 0x23}, {64, 0x01}, {67, 0x02}}), true, false, 2300, 1.00,
         0x01000002, "Geen akkoord van klant binnen de vereiste tijd. (code: 2300)"},
        {"a 1.07 answer is ignored", Answer("PD", 68, {{1, 0x07}, {15, 0x23}}), false, false, 0, 0, 0, ""},
        {"a 40-byte PD is dropped, never read past its end", Answer("PD", 40, {{15, 0x23}}), false, false, 0,
         0, 0, ""},
        {"a 17-byte PE is dropped", Answer("PE", 17, {{12, 0x23}, {16, 0x20}}), false, false, 0, 0, 0, ""},
        {"two bytes are ignored", Bytes({0x01, 0x03}), false, false, 0, 0, 0, ""},
        {"another code is ignored", Answer("PS", 68, {{15, 0x23}}), false, false, 0, 0, 0, ""},
    };
    TVicComThread thread;
    Start(thread);
    int sequence = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        term_.Write(TerminalFrame(sequence, c.answer));
        EXPECT_EQ(term_.Read(2, 10000), Bytes({0x06, sequence}));
        ++sequence;
        bool status = false;
        int result = -1, id = -1;
        double amount = -1;
        AnsiString text = "x";
        const bool got = thread.GetAntwoord(status, result, amount, text, id, c.queued ? 10000 : 300);
        ASSERT_EQ(got, c.queued);
        if (!got) continue;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(result, c.result);
        EXPECT_DOUBLE_EQ(amount, c.amount);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(VicThreadTest, CommandsReachTheTerminal) {
    TVicComThread thread;
    Start(thread);
    // Acknowledges every frame; a frame the link wrote again because the
    // loaded player answered late is the same frame and is skipped.
    std::thread player([this] {
        std::string f = ReadFrame(term_);
        EXPECT_EQ(PayloadOf(f).substr(0, 4), Bytes({0x01, 0x03, 'V', 'D'}));
        EXPECT_EQ(PayloadOf(f).substr(12, 3), Bytes({0x00, 0x04, 0xD2}));
        term_.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
        std::string next = ReadFrame(term_);
        while (next == f) {
            term_.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
            next = ReadFrame(term_);
        }
        ASSERT_FALSE(next.empty()) << "no cancel";
        EXPECT_EQ(PayloadOf(next).substr(0, 4), Bytes({0x01, 0x03, 'V', 'C'}));
        term_.Write(Bytes({0x06, static_cast<unsigned char>(next[1])}));
    });
    EXPECT_TRUE(thread.DoeBetaling(12.34, 7));
    EXPECT_TRUE(thread.Cancel());
    player.join();
}

// Random answers of every length: the decoder drops what is too short and
// never reads past an answer's end (the ASan build checks that).
TEST_F(VicThreadTest, RandomAnswersReplayed) {
    TVicComThread thread;
    Start(thread);
    std::mt19937 rng(1403);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        std::string a(static_cast<size_t>(std::uniform_int_distribution<int>(0, 80)(rng)), '\0');
        for (char& c : a) c = static_cast<char>(byte(rng));
        if (a.size() >= 4 && i % 2 == 0) a.replace(0, 4, i % 4 == 0 ? "\x01\x03PD" : "\x01\x03PE");
        term_.Write(TerminalFrame(i % 255, a));
    }
    const std::string last = Answer("PD", 68, {{14, 0x01}, {66, 0x12}, {67, 0x34}});
    term_.Write(TerminalFrame(100, last));
    bool status = false, sawLast = false;
    int result = 0, id = 0;
    double amount = 0;
    AnsiString text;
    auto start = Clock::now();
    while (!sawLast && MsSince(start) < 10000) {
        term_.ReadAll(1);  // our ACKs
        if (thread.GetAntwoord(status, result, amount, text, id, 50))
            sawLast = id == 0x1234 && amount == 0.01;
    }
    EXPECT_TRUE(sawLast);
}

TEST(VicThread, WithoutTerminalEveryRequestIsRefused) {
    TVicComThread never;  // never started: destroyed without waiting
    TVicComThread thread;
    thread.Init(97, 9600);  // no such port: the thread ends at once
    EXPECT_FALSE(thread.DoeBetaling(1.0, 1));
    EXPECT_FALSE(thread.Cancel());
    bool status;
    int result, id;
    double amount;
    AnsiString text;
    EXPECT_FALSE(thread.GetAntwoord(status, result, amount, text, id, 0));
    thread.WaitFor();
}

}  // namespace

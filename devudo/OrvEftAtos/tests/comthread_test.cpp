#include "OrvEftAtos/ComThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "kiss_terminal.h"
#include "testsupport/Eventually.h"

namespace {

using Dralo::ComThread;
using Dralo::t_Bytes;
using kisstest::Bytes;
using kisstest::PayloadOf;
using kisstest::ReadFrame;
using kisstest::TerminalFrame;

std::string Str(const t_Bytes& b) {
    return std::string(b.begin(), b.end());
}
// A terminal message with the given fields, in 1.07.
std::string Message(const char* code, const Dralo::t_VeldNrs& fields, const std::string& data) {
    t_Bytes bitmap = Dralo::MakeBitmap(fields);
    if (bitmap.empty()) bitmap.assign(8, 0);
    return std::string("\x01\x07") + code + Str(bitmap) + data;
}
std::string Pe(int msgType) {
    return Message("PE", {22}, std::string(1, static_cast<char>(msgType)));
}
std::string Pd(int txId) {
    return Message("PD", {21}, Bytes({txId >> 24 & 0xFF, txId >> 16 & 0xFF, txId >> 8 & 0xFF, txId & 0xFF}));
}

// A link thread on COM7 whose terminal is played by a thread of the test.
class ComThreadTest : public ::testing::Test {
protected:
    ~ComThreadTest() override { Join(); }
    void Play(std::function<void(zttest::PtyTerminal&)> script) {
        Join();
        player = std::thread([this, script] { script(term); });
    }
    void Join() {
        if (player.joinable()) player.join();
    }
    // waitMs: one silent wait of the link.
    void Start(int waitMs = 1000) {
        link.Kiss().SetTimeOuts(5, 0, waitMs, 2, 150, 200);
        Play([](zttest::PtyTerminal& t) {
            EXPECT_EQ(ReadFrame(t), Bytes({0x02, 0xFF, 0x03, 0x01, 0xF1}));
            t.Write(Bytes({0x06, 0xFF}));
        });
        ASSERT_TRUE(link.Init(7, 9600, ""));
        Join();
    }
    // The terminal sends a frame and waits for its acknowledgement.
    static void Send(zttest::PtyTerminal& t, int seq, const std::string& payload) {
        t.Write(TerminalFrame(seq, payload));
        EXPECT_EQ(t.Read(2), Bytes({0x06, seq}));
    }
    ComThread::t_Antwoord Next(int ms = 3000) {
        ComThread::t_Antwoord a;
        EXPECT_TRUE(link.GetAntwoord(a, ms)) << "no answer";
        return a;
    }

    zttest::PtyTerminal term{7};
    ComThread link;
    std::thread player;
};

TEST_F(ComThreadTest, PaymentGoesOutAndAnswersComeBackInOrder) {
    Start();
    Play([](zttest::PtyTerminal& t) {
        std::string f = ReadFrame(t);
        EXPECT_EQ(PayloadOf(f), Str(Dralo::MakePaymentRequest(12.34, 5)));
        t.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
        Send(t, 0, Pe(0x20));  // not for the till: dropped
        Send(t, 1, Pe(0x00));
        Send(t, 2, Message("PS", {}, ""));
        Send(t, 3, Pd(5));
    });
    ASSERT_TRUE(link.DoeBetaling(12.34, 5));
    ComThread::t_Antwoord a = Next();
    EXPECT_EQ(a.Soort, 1);
    EXPECT_EQ(a.Tekst, "Transactie gestart");
    a = Next();
    EXPECT_EQ(a.Soort, 2);
    EXPECT_EQ(a.Bericht.Code, "PE");
    EXPECT_EQ(Next().Bericht.Code, "PS");
    a = Next();
    EXPECT_EQ(a.Bericht.Code, "PD");
    EXPECT_EQ(a.Bericht.vic_tx_id, 5);
    Join();
    EXPECT_FALSE(link.GetAntwoord(a, 300)) << "the PE with bit 0x20 never arrives";
}

TEST_F(ComThreadTest, UndecodableFrameIsReportedAndTheThreadGoesOn) {
    Start();
    Play([](zttest::PtyTerminal& t) {
        Send(t, 0, std::string("\x01\x05PD") + std::string(8, '\0'));  // another protocol version
        Send(t, 1, Pd(9));
    });
    ComThread::t_Antwoord a = Next();
    EXPECT_EQ(a.Soort, 2);
    EXPECT_EQ(a.Bericht.Code, "") << "an unexpected message: the dialog asks for the status";
    a = Next();
    EXPECT_EQ(a.Bericht.Code, "PD");
    EXPECT_EQ(a.Bericht.vic_tx_id, 9);
    EXPECT_FALSE(link.Finished());
}

TEST_F(ComThreadTest, PaymentDiscardsQueuedAnswersCancelKeepsThem) {
    Start();
    Play([](zttest::PtyTerminal& t) { Send(t, 0, Pd(1)); });
    Join();
    // The frame was acknowledged; give the thread time to queue it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Play([](zttest::PtyTerminal& t) {
        std::string f = ReadFrame(t);
        EXPECT_EQ(PayloadOf(f), Str(Dralo::MakeStatusRequest()));
        t.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
    });
    ASSERT_TRUE(link.Cancel());
    ComThread::t_Antwoord a = Next();
    EXPECT_EQ(a.Bericht.Code, "PD") << "cancel keeps what was queued";
    a = Next();
    EXPECT_EQ(a.Tekst, "Status aangevraagd");
    Join();

    Play([](zttest::PtyTerminal& t) { Send(t, 1, Pd(2)); });
    Join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Play([](zttest::PtyTerminal& t) {
        std::string f = ReadFrame(t);
        EXPECT_EQ(PayloadOf(f), Str(Dralo::MakePaymentRequest(1, 3)));
        t.Write(Bytes({0x06, static_cast<unsigned char>(f[1])}));
    });
    ASSERT_TRUE(link.DoeBetaling(1, 3));
    a = Next();
    EXPECT_EQ(a.Soort, 1) << "the old PD was discarded";
    EXPECT_EQ(a.Tekst, "Transactie gestart");
}

TEST_F(ComThreadTest, FailedSendGivesOneErrorAnswer) {
    Start(300);
    Play([](zttest::PtyTerminal& t) {
        while (!ReadFrame(t, 1500).empty()) {
        }
    });
    ASSERT_TRUE(link.DoeBetaling(12.34, 1));
    ComThread::t_Antwoord a = Next(20000);
    EXPECT_EQ(a.Soort, 0);
    EXPECT_EQ(a.Tekst, "Starten van betaling is mislukt. Communicatie storing.");
    Join();
    EXPECT_FALSE(link.GetAntwoord(a, 200)) << "no status text follows";
}

TEST_F(ComThreadTest, InitOnAMissingPortEndsTheThread) {
    EXPECT_FALSE(link.Init(99, 9600, ""));
    EXPECT_TRUE(zttest::Eventually([&] { return link.Finished(); }));
    EXPECT_FALSE(link.DoeBetaling(12.34, 1));
    EXPECT_FALSE(link.Cancel());
    ComThread::t_Antwoord a;
    EXPECT_FALSE(link.GetAntwoord(a, 0));
}

}  // namespace

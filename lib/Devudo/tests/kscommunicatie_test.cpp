#include "Devudo/KSCommunicatie.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "ks_fixture.h"
#include "system/Messages.h"
#include "system/ScopeExit.h"
#include "testsupport/Eventually.h"

using namespace Devudo;
using devudotest::LinkTest;
using devudotest::MsSince;
using zttest::Eventually;
using zttest::LoopbackMaster;

namespace {

using Clock = std::chrono::steady_clock;

Message Msg(const char* cmd, std::vector<AnsiString> data = {}) {
    Message m(cmd);
    m.Data = std::move(data);
    return m;
}

std::vector<std::string> Texts(const std::vector<AnsiString>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.str());
    return out;
}

// Results up to the sentinel block "RESULT OK END".
std::vector<Result> ResultsUntilEnd(TKSCommunicatie& link) {
    std::vector<Result> out;
    Result r;
    while (link.ResultQueue.Pop(r, 5000)) {
        if (r.Text.str() == "END") return out;
        out.push_back(r);
    }
    ADD_FAILURE() << "no END block";
    return out;
}

// A raw listening socket on 127.0.0.1 for peers the loopback master cannot play.
struct RawListener {
    explicit RawListener(int backlog) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd, backlog), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~RawListener() {
        for (int c : clients) ::close(c);
        ::close(fd);
    }
    int Accept(int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return -1;
        int c = ::accept(fd, nullptr, nullptr);
        clients.push_back(c);
        return c;
    }
    int fd;
    uint16_t port;
    std::vector<int> clients;
};

// A 20 ms timer of the window thread that counts its ticks.
struct Ticker {
    Ticker() : timer(nullptr) {
        timer.SetInterval(20);
        timer.SetOnTimer([this](TObject*) { ++ticks; });
        timer.SetEnabled(true);
    }
    void Stop() { timer.SetEnabled(false); }
    TTimer timer;
    int ticks = 0;
};

std::string ReadUntilClosed(int fd, int timeoutMs) {
    std::string out;
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return out;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return out;
        out.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

// ---- writing ----

TEST_F(LinkTest, MessagesAreWrittenAsCommandDataLinesAndAnEmptyLine) {
    struct Row {
        const char* why;
        Message msg;
        std::string bytes;
    };
    const std::vector<Row> rows = {
        {"the keep-alive answer", Msg("PONG"), "PONG\n\n"},
        {"till-number registration", Msg("SETKASSANR", {"KASSANR\t7"}), "SETKASSANR\nKASSANR\t7\n\n"},
        {"no data lines", Msg("GETCONFIG"), "GETCONFIG\n\n"},
        {"one data line", Msg("PRINT", {"Regel een"}), "PRINT\nRegel een\n\n"},
        {"three data lines, bytes as they are", Msg("BESTELLING", {"1\t2\t3", "A\xe9", "x"}),
         "BESTELLING\n1\t2\t3\nA\xe9\nx\n\n"},
    };
    int conn;
    auto link = Connected(conn);
    std::string expected;
    for (const Row& row : rows) {
        link->SendMsg(row.msg);
        expected += row.bytes;
        ASSERT_TRUE(Eventually([&] { return master_.Received(conn) == expected; })) << row.why;
    }
    // The link answers the master's keep-alive on its own.
    master_.Send(conn, "PING\n");
    expected += "PONG\n\n";
    EXPECT_TRUE(Eventually([&] { return master_.Received(conn) == expected; })) << master_.Received(conn);
}

// ---- reading ----

TEST_F(LinkTest, ReaderTurnsLinesIntoResultsNotificationsAndPongs) {
    struct Want {
        bool Ok;
        std::string Text;
        std::vector<std::string> Data;
    };
    struct WantNotify {
        std::string Name;
        std::vector<std::string> Data;
    };
    struct Row {
        const char* why;
        std::string bytes;
        std::vector<Want> results;
        std::vector<WantNotify> notifies;
        bool pong;
    };
    const std::string longLine(2000, 'q');
    const std::vector<Row> rows = {
        {"three words with OK",
         "RESULT OK GETCONFIG\nCONFIG\tA\nLOC\tB\n\n",
         {{true, "GETCONFIG", {"CONFIG\tA", "LOC\tB"}}},
         {},
         false},
        {"three words, second not OK",
         "RESULT FOUT GETTAFELSTAT2\n\n",
         {{false, "GETTAFELSTAT2", {}}},
         {},
         false},
        {"second word ok in lower case", "RESULT ok X\n\n", {{false, "X", {}}}, {}, false},
        {"two words: no text", "RESULT OK\nx\n\n", {{false, "", {"x"}}}, {}, false},
        {"four words: no text", "RESULT OK GET CONFIG\n\n", {{false, "", {}}}, {}, false},
        {"data before any header on a new link", "a\nb\n\n", {{false, "", {"a", "b"}}}, {}, false},
        {"two empty lines, then a line between blocks",
         "RESULT OK A\n\n\nz\n\n",
         {{true, "A", {}}},
         {},
         false},
        {"NOTIFY with an empty name is queued", "NOTIFY \nd\n\n", {}, {{"", {"d"}}}, false},
        {"NOTIFY without a second word", "NOTIFY\n\n", {}, {{"", {}}}, false},
        {"notification without data", "NOTIFY TAFELSTAT\n\n", {}, {{"TAFELSTAT", {}}}, false},
        {"PING inside a block", "RESULT OK X\na\nPING\nb\n\n", {{true, "X", {"a", "b"}}}, {}, true},
        {"CR anywhere in a line", "RESULT OK X\r\na\rb\r\nc\r\n\r\n", {{true, "X", {"ab", "c"}}}, {}, false},
        {"a 2000-character line",
         "RESULT OK X\n" + longLine + "\n\n",
         {{true, "X", {std::string(1023, 'q'), std::string(977, 'q')}}},
         {},
         false},
        {"a second header without an empty line starts afresh",
         "RESULT OK A\nx\nRESULT OK\ny\n\n",
         {{false, "", {"y"}}},
         {},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        int conn;
        auto link = Connected(conn);
        master_.Send(conn, row.bytes + "RESULT OK END\n\n");
        std::vector<Result> got = ResultsUntilEnd(*link);
        ASSERT_EQ(got.size(), row.results.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Ok, row.results[i].Ok);
            EXPECT_EQ(got[i].Text.str(), row.results[i].Text);
            EXPECT_EQ(Texts(got[i].Data), row.results[i].Data);
        }
        std::vector<Notify> notes;
        Notify n;
        while (link->NotifyQueue.Pop(n, 0)) notes.push_back(n);
        ASSERT_EQ(notes.size(), row.notifies.size());
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].Name.str(), row.notifies[i].Name);
            EXPECT_EQ(Texts(notes[i].Data), row.notifies[i].Data);
        }
        if (row.pong)
            EXPECT_TRUE(Eventually([&] { return master_.Received(conn) == "PONG\n\n"; }));
        else
            EXPECT_EQ(master_.Received(conn), "");
    }
}

TEST_F(LinkTest, IdleHandlerEmitsOneNamedNotificationPerCallAndLogsIt) {
    OpenLog("ks.txt");
    int conn;
    auto link = Connected(conn);
    std::vector<std::string> seen;
    KsSlotClosure<Notify> slot([&](const Notify& n) {
        seen.push_back(n.Name.str() + "|" + (n.Data.empty() ? "" : n.Data[0].str()));
    });
    KsConnection<Notify> wire(link->NotifySignal, slot);
    master_.Send(conn, "NOTIFY TAFELSTAT\n\nNOTIFY \nweg\n\nNOTIFY KLANTSTAT\n12\t3\n\nRESULT OK END\n\n");
    ResultsUntilEnd(*link);
    bool done = true;
    link->OnIdle(nullptr, done);
    EXPECT_FALSE(done);  // the application comes back for the next one
    EXPECT_EQ(seen, (std::vector<std::string>{"TAFELSTAT|"}));
    link->OnIdle(nullptr, done);  // the nameless one is dropped
    EXPECT_EQ(seen.size(), 1u);
    link->OnIdle(nullptr, done);
    EXPECT_EQ(seen, (std::vector<std::string>{"TAFELSTAT|", "KLANTSTAT|12\t3"}));
    const std::string log = LogText();
    EXPECT_NE(log.find("> Emitting notify signal TAFELSTAT \n"), std::string::npos) << log;
    EXPECT_NE(log.find("> Emitting notify signal KLANTSTAT 12\t3\n"), std::string::npos);
    EXPECT_NE(log.find("> Queued notify \n"), std::string::npos);
    EXPECT_EQ(log.find("Emitting notify signal  "), std::string::npos);
}

// ---- order ----

TEST_F(LinkTest, MessagesQueuedWhileTheMasterIsDownGoOutFirstInOrder) {
    master_.Refuse();
    auto link = NewLink();
    std::atomic<int> failed{0};
    link->OnConnectFailed = [&] { ++failed; };
    link->OnConnect = [l = link.get()] {
        l->SendMsg(Msg("SETKASSANR", {"KASSANR\t3"}));
        l->SendMsg(Msg("NOTIFY", {"ENABLE\tTAFELSTAT"}));
    };
    link->Connect();
    for (const char* cmd : {"EEN", "TWEE", "DRIE"}) link->SendMsg(Msg(cmd));
    ASSERT_TRUE(Eventually([&] { return failed >= 2; }));
    master_.Listen();
    ASSERT_TRUE(master_.WaitForRequests(5));
    std::vector<std::string> cmds;
    for (const auto& r : master_.Requests()) cmds.push_back(r.Cmd);
    EXPECT_EQ(cmds, (std::vector<std::string>{"EEN", "TWEE", "DRIE", "SETKASSANR", "NOTIFY"}));
}

TEST_F(LinkTest, AQueuedMessageIsWrittenBeforeWaitingInputIsRead) {
    OpenLog("ks.txt");
    auto link = NewLink();
    std::promise<void> connected, go;
    std::shared_future<void> release = go.get_future().share();
    link->OnConnect = [&] {
        connected.set_value();
        release.wait();
    };
    // The link thread may not stay blocked when an assertion ends the test early.
    bool released = false;
    auto releaseLink = [&] {
        if (!released) go.set_value();
        released = true;
    };
    sys::ScopeExit unblock(releaseLink);
    const int conn = master_.Accepted();
    link->Connect();
    connected.get_future().wait();
    ASSERT_TRUE(master_.WaitForAccepted(conn + 1));
    ASSERT_TRUE(master_.Send(conn, "RESULT OK VOORAF\n\n"));
    ASSERT_TRUE(Eventually([&] {
        int n = 0;
        ::ioctl(link->Socket.Handle(), FIONREAD, &n);
        return n > 0;
    }));
    link->SendMsg(Msg("EERST"));
    releaseLink();
    Result r;
    ASSERT_TRUE(link->ResultQueue.Pop(r, 5000));
    EXPECT_EQ(r.Text.str(), "VOORAF");
    const std::string log = LogText();
    const size_t written = log.find("SNDC EERST");
    const size_t read = log.find("RCV: RESULT OK VOORAF");
    ASSERT_NE(written, std::string::npos);
    ASSERT_NE(read, std::string::npos);
    EXPECT_LT(written, read);
}

// ---- repairs of the connection handling ----

TEST_F(LinkTest, AFailedWriteClosesTheConnectionSoNoHalfBlockJoinsTheNextMessage) {
    RawListener deaf(4);
    SetServer("127.0.0.1", deaf.port);
    auto link = NewLink();
    link->Connect();
    const int first = deaf.Accept(5000);
    ASSERT_GE(first, 0);
    // Far more than the socket buffers hold while the peer reads nothing.
    Message big("BESTELLING");
    for (int i = 0; i < 24; ++i) big.Data.emplace_back(std::string(1 << 20, 'a' + i % 26).c_str());
    link->SendMsg(big);
    link->SendMsg(Msg("VOLGENDE"));
    const int second = deaf.Accept(10000);
    ASSERT_GE(second, 0) << "the link did not reconnect after the failed write";
    const std::string before = ReadUntilClosed(first, 5000);
    EXPECT_EQ(before.find("VOLGENDE"), std::string::npos);
    EXPECT_LT(before.size(), 24u << 20);
    char buf[64] = {};
    pollfd p{second, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    ssize_t n = ::recv(second, buf, sizeof buf - 1, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n > 0 ? n : 0)), "VOLGENDE\n\n");
}

TEST_F(LinkTest, EveryConnectionStartsReadingAfresh) {
    int conn;
    auto link = Connected(conn);
    master_.Send(conn, "NOTIFY TAFELSTAT\nhal");
    master_.Drop(conn);
    ASSERT_TRUE(master_.WaitForAccepted(conn + 2));
    master_.Send(conn + 1, "x\n\nRESULT OK END\n\n");
    std::vector<Result> got = ResultsUntilEnd(*link);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].Ok);
    EXPECT_EQ(Texts(got[0].Data), (std::vector<std::string>{"x"}));
    Notify n;
    EXPECT_FALSE(link->NotifyQueue.Pop(n, 0));
}

TEST_F(LinkTest, ATimedOutCallerWithdrawsItsUnwrittenMessage) {
    master_.Refuse();
    auto link = NewLink();
    link->Connect();
    link->SendMsg(Msg("BESTELLING", {"KEY\t1\t2026\t17"}));
    Result r;
    KsWaitOutcome how{};
    const auto start = Clock::now();
    EXPECT_FALSE(link->WaitForResult(r, 150, &how));
    EXPECT_GE(MsSince(start), 140);
    EXPECT_EQ(how, KsWaitOutcome::Withdrawn);
    master_.Listen();
    link->SendMsg(Msg("GETOPENORDERS"));
    ASSERT_TRUE(link->WaitForResult(r, 5000, &how));
    EXPECT_EQ(how, KsWaitOutcome::Answered);
    EXPECT_EQ(r.Text.str(), "GETOPENORDERS");
    for (const auto& req : master_.Requests()) EXPECT_NE(req.Cmd, "BESTELLING");
}

TEST_F(LinkTest, ABrokenConnectionReleasesAnEndlessWaitAndTheMessageIsNeverWrittenAgain) {
    master_.SetHandler([](const LoopbackMaster::Request& r) {
        if (r.Cmd == "BESTELLING")
            return LoopbackMaster::Reply{"RESULT OK BEST", LoopbackMaster::After::Close};
        return LoopbackMaster::Reply{r.Cmd == "PONG" ? "" : LoopbackMaster::ResultBlock(true, r.Cmd)};
    });
    int conn;
    auto link = Connected(conn);
    link->SendMsg(Msg("BESTELLING", {"KEY\t1\t2026\t18"}));
    Result r;
    KsWaitOutcome how{};
    const auto start = Clock::now();
    EXPECT_FALSE(link->WaitForResult(r, INFINITE, &how));
    EXPECT_LT(MsSince(start), 3000);
    EXPECT_EQ(how, KsWaitOutcome::Open);
    link->SendMsg(Msg("GETBESTELLING", {"KEY\t1\t2026\t18"}));
    ASSERT_TRUE(link->WaitForResult(r, 5000, &how));
    EXPECT_EQ(r.Text.str(), "GETBESTELLING");
    int orders = 0;
    for (const auto& req : master_.Requests()) orders += req.Cmd == "BESTELLING";
    EXPECT_EQ(orders, 1);
}

TEST_F(LinkTest, AResultNamingAnotherCommandIsNotTakenByTheCaller) {
    master_.SetHandler([](const LoopbackMaster::Request& r) {
        // The late answer of an earlier request arrives just before this one's.
        if (r.Cmd == "GETTAFELSTAT2")
            return LoopbackMaster::Reply{LoopbackMaster::ResultBlock(true, "SETKASSANR") +
                                         LoopbackMaster::ResultBlock(true, "GETTAFELSTAT2", {"12\t1"})};
        return LoopbackMaster::Reply{};
    });
    int conn;
    auto link = Connected(conn);
    link->SendMsg(Msg("GETTAFELSTAT2", {"12"}));
    Result r;
    ASSERT_TRUE(link->WaitForResult(r, 5000));
    EXPECT_EQ(r.Text.str(), "GETTAFELSTAT2");
    EXPECT_EQ(Texts(r.Data), (std::vector<std::string>{"12\t1"}));
}

TEST_F(LinkTest, ALateResultStillQueuedIsDiscardedByTheNextSendMsg) {
    master_.SetHandler([](const LoopbackMaster::Request& r) {
        return LoopbackMaster::Reply{r.Cmd == "GETBESTELLING" ? ""
                                                              : LoopbackMaster::ResultBlock(true, r.Cmd)};
    });
    int conn;
    auto link = Connected(conn);
    link->SendMsg(Msg("GETBESTELLING"));
    Result r;
    ASSERT_FALSE(link->ResultQueue.Pop(r, 50));  // the caller gives up
    master_.Send(conn, LoopbackMaster::ResultBlock(true, "GETBESTELLING"));
    ASSERT_TRUE(zttest::Eventually([&] { return !link->ResultQueue.Empty(); }));
    link->SendMsg(Msg("GETCONFIG"));
    ASSERT_TRUE(link->ResultQueue.Pop(r, 5000));
    EXPECT_EQ(r.Text.str(), "GETCONFIG");
}

TEST_F(LinkTest, AResultForAnotherWaitingThreadIsHandedOverNotDropped) {
    // Each thread's answer comes in the other's place: two waiting threads
    // still each get their own.
    master_.SetHandler([this](const LoopbackMaster::Request& r) {
        if (r.Cmd == "GETGROEPEN") return LoopbackMaster::Reply{};
        const std::string both = LoopbackMaster::ResultBlock(true, "GETGROEPEN", {"g"}) +
                                 LoopbackMaster::ResultBlock(true, "GETTAFELMAP", {"m"});
        return LoopbackMaster::Reply{both};
    });
    int conn;
    auto link = Connected(conn);
    std::promise<void> sent;
    Result other;
    bool otherOk = false;
    std::thread t([&] {
        link->SendMsg(Msg("GETGROEPEN"));
        sent.set_value();
        otherOk = link->WaitForResult(other, 5000);
    });
    sent.get_future().wait();
    ASSERT_TRUE(master_.WaitForRequests(1));
    link->SendMsg(Msg("GETTAFELMAP"));
    Result mine;
    EXPECT_TRUE(link->WaitForResult(mine, 5000));
    t.join();
    EXPECT_EQ(mine.Text.str(), "GETTAFELMAP");
    ASSERT_TRUE(otherOk);
    EXPECT_EQ(Texts(other.Data), (std::vector<std::string>{"g"}));
}

TEST_F(LinkTest, AMasterSilentInALineReadAheadWithTheBlockBeforeItIsNoticed) {
    // The start of the next line arrives in one piece with a whole block, and
    // then nothing more: the link must not wait for the socket to speak again.
    master_.SetHandler([](const LoopbackMaster::Request& r) {
        if (r.Cmd == "GETTAFELBEST")
            return LoopbackMaster::Reply{LoopbackMaster::ResultBlock(true, "GETTAFELBEST") + "RESULT OK GET",
                                         LoopbackMaster::After::Stall};
        return LoopbackMaster::Reply{};
    });
    int conn;
    auto link = Connected(conn);
    link->SendMsg(Msg("GETTAFELBEST"));
    Result r;
    ASSERT_TRUE(link->WaitForResult(r, 5000));
    const auto start = Clock::now();
    EXPECT_TRUE(master_.WaitForAccepted(conn + 2));
    EXPECT_LT(MsSince(start), 1000 * devudotest::FastTimeouts().LineSeconds + 1000);
}

TEST_F(LinkTest, ASocketEventForDataAlreadyReadDoesNotStallTheLink) {
    // A long line time-out keeps a stalled read far from a slow round trip.
    const int conn = master_.Accepted();
    auto link = NewLink();
    link->Timeouts.LineSeconds = 3;
    link->Connect();
    ASSERT_TRUE(master_.WaitForAccepted(conn + 1));
    Result r;
    link->SendMsg(Msg("GETCONFIG"));
    ASSERT_TRUE(link->WaitForResult(r, 5000));
    // The event reports data that the last read took already.
    link->SocketEvent.Set();
    const auto start = Clock::now();
    link->SendMsg(Msg("GETTAFELMAP"));
    ASSERT_TRUE(link->WaitForResult(r, 5000));
    EXPECT_LT(MsSince(start), 1500);
    EXPECT_EQ(master_.Accepted(), conn + 1);
}

TEST_F(LinkTest, AnOversizedBlockClosesTheConnection) {
    int conn;
    auto link = Connected(conn);
    std::string block = "RESULT OK GROOT\n";
    const std::string line(1000, 'x');
    while (block.size() < (5u << 20)) block += line + "\n";
    std::thread writer([&] { master_.Send(conn, block + "\n"); });
    EXPECT_TRUE(master_.WaitForAccepted(conn + 2));
    writer.join();
    master_.Send(conn + 1, "RESULT OK END\n\n");
    EXPECT_TRUE(ResultsUntilEnd(*link).empty());
    EXPECT_EQ(master_.Accepted(), conn + 2);
}

// ---- the window thread ----

TEST_F(LinkTest, IdleHandlerWaitsWithoutSpinningAndReturnsForMessagesAndTimers) {
    int conn;
    auto link = Connected(conn);
    int idleCalls = 0;
    TIdleEvent inner = Application->OnIdle;
    Application->OnIdle = [&](TObject* s, bool& d) {
        ++idleCalls;
        inner(s, d);
    };
    Ticker ticker;
    const int& ticks = ticker.ticks;
    std::atomic<int> posted{0};
    int handled = 0;
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop) {
            sys::QueueOnMainThread([&] { ++handled; });
            ++posted;
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
        }
    });
    int notified = 0;
    KsSlotClosure<Notify> slot([&](const Notify&) { ++notified; });
    KsConnection<Notify> wire(link->NotifySignal, slot);
    const auto start = Clock::now();
    bool sentNotify = false;
    while (MsSince(start) < 500) {
        Application->HandleMessage();
        if (!sentNotify && MsSince(start) > 250) {
            master_.Send(conn, "NOTIFY ORDERSTAT\n1\n\n");
            sentNotify = true;
        }
    }
    stop = true;
    poster.join();
    sys::ProcessMessages();
    ticker.Stop();
    Application->OnIdle = nullptr;
    EXPECT_GE(ticks, 8);
    EXPECT_EQ(handled, posted.load());
    EXPECT_EQ(notified, 1);
    // Each idle call ends for a message, a timer or the notification, never for nothing.
    EXPECT_LT(idleCalls, 3 * (posted + ticks) + 20);
}

// ---- two tills, one loses the master ----

TEST_F(LinkTest, ATillThatLosesTheMasterKeepsWorkingAndCatchesUpWhileTheOtherIsUnaffected) {
    std::atomic<bool> stallA{false};
    master_.SetHandler([&](const LoopbackMaster::Request& r) {
        if (r.Cmd == "PONG") return LoopbackMaster::Reply{};
        if (r.KassaNr == 1 && r.Cmd == "GETTAFELSTAT2" && stallA) {
            // Silent in the middle of a line, and refusing the reconnection that follows.
            master_.Refuse();
            return LoopbackMaster::Reply{"RESULT OK GETTA", LoopbackMaster::After::Stall};
        }
        return LoopbackMaster::Reply{LoopbackMaster::ResultBlock(true, r.Cmd)};
    });
    auto registerTill = [](TKSCommunicatie* l, int nr) {
        l->OnConnect = [l, nr] {
            l->SendMsg(Msg("SETKASSANR", {AnsiString(("KASSANR\t" + std::to_string(nr)).c_str())}));
            l->SendMsg(Msg("NOTIFY", {"ENABLE\tTAFELSTAT"}));
        };
    };
    auto tillB = NewLink();
    registerTill(tillB.get(), 2);
    tillB->Connect();
    auto tillA = NewLink();
    registerTill(tillA.get(), 1);
    tillA->Connect();  // the application's idle handler is till A's
    ASSERT_TRUE(master_.WaitFor(
        [&](const auto&) { return master_.ConnectionOf(1) >= 0 && master_.ConnectionOf(2) >= 0; }));
    const int connB = master_.ConnectionOf(2);

    Ticker ticker;
    const int& ticks = ticker.ticks;
    std::atomic<int> posted{0};
    int handled = 0;
    std::vector<std::string> notesA;
    KsSlotClosure<Notify> slotA([&](const Notify& n) { notesA.push_back(n.Name.str()); });
    KsConnection<Notify> wireA(tillA->NotifySignal, slotA);

    std::atomic<bool> done{false};
    std::vector<std::string> failures;
    std::vector<double> sendMs;
    auto timedSend = [&](const char* cmd) {
        const auto t = Clock::now();
        tillA->SendMsg(Msg(cmd));
        sendMs.push_back(MsSince(t));
    };
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    };
    std::thread scenario([&] {
        const int a1 = master_.ConnectionOf(1);
        // The master closes till A's connection.
        master_.Drop(a1);
        check(master_.WaitFor([&](const auto&) {
            int c = master_.ConnectionOf(1);
            return c >= 0 && c != a1;
        }),
              "A reconnects after the close");
        // The master goes silent in the middle of an answer line, then refuses.
        stallA = true;
        timedSend("GETTAFELSTAT2");
        Result r;
        KsWaitOutcome how{};
        auto t = Clock::now();
        check(!tillA->WaitForResult(r, 5000, &how), "no answer from a silent master");
        check(how == KsWaitOutcome::Open, "the silenced request is open");
        check(MsSince(t) < 4000, "the broken line releases the caller");
        stallA = false;
        check(master_.WaitFor([&](const auto&) { return master_.ConnectionOf(1) < 0; }), "A is down");
        timedSend("BESTELLING");
        t = Clock::now();
        check(!tillA->WaitForResult(r, 200, &how), "a waiting caller gets false");
        const double waited = MsSince(t);
        check(waited >= 190 && waited < 2000, "after its own time-out: " + std::to_string(waited));
        check(how == KsWaitOutcome::Withdrawn, "and its unwritten message is withdrawn");
        for (int i = 0; i < 50; ++i) {
            sys::QueueOnMainThread([&] { ++handled; });
            ++posted;
            timedSend("SETMEDEWERKER");
        }
        // Till B still gets what the master relays.
        master_.Send(connB, LoopbackMaster::NotifyBlock("TAFELSTAT", {"4\t1"}));
        Notify n;
        check(tillB->NotifyQueue.Pop(n, 5000) && n.Name.str() == "TAFELSTAT",
              "B receives the relayed NOTIFY");
        // The master comes back: A catches up.
        master_.Listen();
        check(master_.WaitFor([&](const auto& reqs) {
            int setmw = 0;
            for (const auto& q : reqs) setmw += q.Cmd == "SETMEDEWERKER";
            return setmw == 50 && master_.ConnectionOf(1) >= 0;
        }),
              "A writes what it queued while down");
        tillA->SendMsg(Msg("GETOPENORDERS"));
        check(tillA->WaitForResult(r, 5000) && r.Text.str() == "GETOPENORDERS", "A is answered again");
        master_.Broadcast(LoopbackMaster::NotifyBlock("TAFELNAAM", {"4\tTerras"}));
        done = true;
    });
    // How often a plain thread's 20 ms waits end meanwhile: the pace this
    // machine, loaded or not, allows the window thread's timer.
    std::atomic<bool> stopPace{false};
    std::atomic<int> paced{0};
    std::thread pace([&] {
        while (!stopPace) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++paced;
        }
    });
    const auto start = Clock::now();
    while ((!done || notesA.empty()) && MsSince(start) < 20000) Application->HandleMessage();
    scenario.join();
    sys::ProcessMessages();
    ticker.Stop();
    stopPace = true;
    pace.join();
    const double seconds = MsSince(start) / 1000;
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures) << LogText();
    // Within a millisecond; a loaded machine may still deschedule a single call.
    std::sort(sendMs.begin(), sendMs.end());
    ASSERT_FALSE(sendMs.empty());
    EXPECT_LT(sendMs[sendMs.size() / 2], 1.0);
    EXPECT_LT(sendMs.back(), 100.0);
    EXPECT_EQ(handled, posted.load());
    EXPECT_GE(ticks, paced / 4) << seconds << " s";
    EXPECT_EQ(notesA, (std::vector<std::string>{"TAFELNAAM"}));
    int withdrawn = 0;
    for (const auto& q : master_.Requests()) withdrawn += q.Cmd == "BESTELLING";
    EXPECT_EQ(withdrawn, 0);
}

// ---- shutting down ----

TEST_F(LinkTest, DestructorReturnsWithinItsBoundInEveryState) {
    {  // idle and connected
        int conn;
        auto link = Connected(conn);
        link->SendMsg(Msg("GETCONFIG"));
        Result r;
        ASSERT_TRUE(link->WaitForResult(r, 5000));
        const auto t = Clock::now();
        link.reset();
        EXPECT_LT(MsSince(t), 1000);
        EXPECT_FALSE(Application->OnIdle);
    }
    {  // the master silent in the middle of a line
        int conn;
        auto link = Connected(conn);
        master_.Send(conn, "RESULT OK GETCONFIG\nCONF");
        ASSERT_TRUE(Eventually([&] {
            int n = 1;
            ::ioctl(link->Socket.Handle(), FIONREAD, &n);
            return n == 0;
        }));
        const auto t = Clock::now();
        link.reset();
        EXPECT_LT(MsSince(t), 1000 * devudotest::FastTimeouts().LineSeconds + 1000);
    }
    {  // connecting to a peer whose queue of connections is full
        RawListener full(0);
        std::vector<int> fillers;
        bool hangs = false;
        for (int i = 0; i < 8 && !hangs; ++i) {
            int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(full.port);
            ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers.push_back(s);
            pollfd p{s, POLLOUT, 0};
            hangs = ::poll(&p, 1, 200) == 0;
        }
        ASSERT_TRUE(hangs) << "no connect attempt could be made to hang";
        SetServer("127.0.0.1", full.port);
        std::atomic<int> connects{0};
        auto link = NewLink();
        link->OnConnect = [&] { ++connects; };
        link->Connect();
        const auto t = Clock::now();
        link.reset();
        EXPECT_LT(MsSince(t), 1000 * devudotest::FastTimeouts().ConnectSeconds + 1000);
        EXPECT_EQ(connects, 0);
        for (int s : fillers) ::close(s);
    }
}

TEST_F(LinkTest, CloseStopsTheLinkAndLeavesTheApplicationIdleHandlerWhenReplaced) {
    int conn;
    auto link = Connected(conn);
    bool other = false;
    Application->OnIdle = [&](TObject*, bool&) { other = true; };
    link->Close();
    EXPECT_TRUE(master_.WaitFor([&](const auto&) { return master_.ConnectionOf(0) < 0; }));
    link.reset();
    ASSERT_TRUE(Application->OnIdle);
    bool d = true;
    Application->OnIdle(nullptr, d);
    EXPECT_TRUE(other);
    Application->OnIdle = nullptr;
}

TEST_F(LinkTest, ConnectReadsHostAndPortOfTheMachineSettings) {
    auto link = NewLink();
    EXPECT_EQ(link->Port, 2224);
    EXPECT_TRUE(link->Host.IsEmpty());
    link->Connect();
    EXPECT_EQ(link->Host.str(), "127.0.0.1");
    EXPECT_EQ(link->Port, master_.Port());
    EXPECT_TRUE(master_.WaitForAccepted(1));
}

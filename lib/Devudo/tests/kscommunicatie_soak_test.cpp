// Two threads send keyed orders through one link while the master drops,
// stalls and cuts connections, pings inside blocks and ends lines with CR LF.
// Nothing may arrive twice, nothing a caller waited for may vanish unreported
// and no caller may get another caller's answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Devudo/KSCommunicatie.h"
#include "ks_fixture.h"

using namespace Devudo;
using devudotest::LinkTest;
using devudotest::MsSince;
using zttest::LoopbackMaster;

namespace {

struct Outcome {
    std::string key;
    bool gaveUp = false;  // a short wait that ended without an answer
    KsWaitOutcome how{};
    bool ok = false;
};

std::string KeyLine(const LoopbackMaster::Request& r) {
    return r.Data.empty() ? std::string() : r.Data.front();
}

}  // namespace

TEST_F(LinkTest, SoakUnderAnUnreliableMasterLosesAndDoublesNothing) {
    std::mutex rngLock;
    std::mt19937 rng(20261218);
    std::atomic<bool> stable{false};
    master_.SetHandler([&](const LoopbackMaster::Request& r) {
        using Reply = LoopbackMaster::Reply;
        using After = LoopbackMaster::After;
        if (r.Cmd == "PONG") return Reply{};
        const std::string block = LoopbackMaster::ResultBlock(true, r.Cmd, {KeyLine(r)});
        if (stable) return Reply{block};
        int dice;
        {
            std::lock_guard<std::mutex> lock(rngLock);
            dice = static_cast<int>(rng() % 100);
        }
        if (dice < 6) return Reply{"", After::Close};  // drops after the request
        if (dice < 10) return Reply{"RESULT OK " + r.Cmd.substr(0, 3), After::Close};  // closes mid-line
        if (dice < 13) return Reply{"RESULT OK " + r.Cmd + "\n" + KeyLine(r).substr(0, 4), After::Stall};
        if (dice < 18) return Reply{};  // stays connected and never answers
        if (dice < 35)                  // keep-alives inside the block
            return Reply{"RESULT OK " + r.Cmd + "\nPING\n" + KeyLine(r) + "\nPING\n\n"};
        if (dice < 50) return Reply{"RESULT OK " + r.Cmd + "\r\n" + KeyLine(r) + "\r\n\r\n"};
        return Reply{block};
    });
    auto link = NewLink();
    link->Connect();

    std::atomic<bool> stopPings{false};
    std::thread pinger([&] {
        while (!stopPings) {
            master_.Broadcast("PING\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });

    const double soakMs = 12000;
    std::mutex outLock;
    std::vector<Outcome> outcomes;
    std::atomic<int> foreign{0};
    std::atomic<int> ownLate{0};
    auto sender = [&](int till, const char* cmd, unsigned seed) {
        std::mt19937 local(seed);
        const auto start = std::chrono::steady_clock::now();
        for (int nr = 1; MsSince(start) < soakMs; ++nr) {
            Outcome o;
            o.key = "KEY\t" + std::to_string(till) + "\t2026\t" + std::to_string(nr);
            Message m(cmd);
            m.Data.emplace_back(o.key.c_str());
            link->SendMsg(m);
            const bool shortWait = local() % 4 == 0;
            Result r;
            o.ok = link->WaitForResult(r, shortWait ? 30 : 1500, &o.how);
            o.gaveUp = !o.ok && shortWait;
            if (o.ok && (r.Data.size() != 1 || r.Data[0].str() != o.key || r.Text.str() != cmd)) {
                // Results carry no request identity: the late answer to this
                // thread's own earlier order of the same command cannot be
                // told from the answer to this one. This order stays open.
                const std::string mine = "KEY\t" + std::to_string(till) + "\t";
                if (r.Text.str() == cmd && r.Data.size() == 1 && r.Data[0].str().rfind(mine, 0) == 0) {
                    ++ownLate;
                    o.ok = false;
                    o.how = KsWaitOutcome::Open;
                } else {
                    ++foreign;
                }
            }
            std::lock_guard<std::mutex> lock(outLock);
            outcomes.push_back(o);
        }
    };
    std::thread a(sender, 1, "ORDERA", 1u);
    std::thread b(sender, 2, "ORDERB", 2u);
    a.join();
    b.join();
    stopPings = true;
    pinger.join();

    // The master is stable again: one more round trip on each command proves
    // the link is back, and lets what is still queued go out first.
    stable = true;
    for (const char* cmd : {"ORDERA", "ORDERB"}) {
        Message m(cmd);
        m.Data.emplace_back("KEY\t9\t2026\t1");
        link->SendMsg(m);
        Result r;
        EXPECT_TRUE(link->WaitForResult(r, 8000)) << cmd;
    }
    link.reset();

    std::map<std::string, int> arrived;
    for (const auto& r : master_.Requests())
        if (r.Cmd == "ORDERA" || r.Cmd == "ORDERB") ++arrived[KeyLine(r)];
    int answered = 0, open = 0, withdrawn = 0, gaveUp = 0;
    for (const Outcome& o : outcomes) {
        const int n = arrived.count(o.key) ? arrived[o.key] : 0;
        EXPECT_LE(n, 1) << "arrived twice: " << o.key;
        if (o.ok) {
            ++answered;
            EXPECT_EQ(n, 1) << "answered but never arrived: " << o.key;
        } else if (o.how == KsWaitOutcome::Withdrawn) {
            ++withdrawn;
            EXPECT_EQ(n, 0) << "withdrawn but written: " << o.key;
        } else {
            EXPECT_EQ(o.how, KsWaitOutcome::Open) << o.key;
            if (o.gaveUp)
                ++gaveUp;
            else
                ++open;
        }
    }
    EXPECT_EQ(foreign, 0);
    // The faults really happened, and most orders still went through.
    EXPECT_GT(master_.Accepted(), 10);
    EXPECT_GT(answered, static_cast<int>(outcomes.size()) / 3);
    EXPECT_GT(open, 0);
    RecordProperty("orders", static_cast<int>(outcomes.size()));
    RecordProperty("answered", answered);
    RecordProperty("open", open);
    RecordProperty("withdrawn", withdrawn);
    RecordProperty("gaveUp", gaveUp);
    RecordProperty("ownLate", ownLate.load());
}

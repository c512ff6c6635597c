// Round trips through the till-server link (SendMsg, then WaitForResult)
// against the same request and answer bytes over a bare socket, as a ratio,
// both against the same loopback master; and the CPU time an idle connected
// link takes.
//   build/bin/bench_Devudo --benchmark_filter=Ks
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Devudo/KSCommunicatie.h"
#include "Zelto/settings/MachineSettings.h"
#include "system/Registry.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/LoopbackMaster.h"
#include "testsupport/TempDir.h"

using namespace Devudo;

namespace {

const char kRequest[] = "GETTAFELSTAT2\n12\n\n";
const char kAnswer[] = "RESULT OK GETTAFELSTAT2\n12\t1\t0\n\n";

struct Fixture {
    Fixture() {
        sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, dir / "reg/machine");
        sys::SetRegistryFolder(HKEY_CURRENT_USER, dir / "reg/user");
        master.SetHandler([](const zttest::LoopbackMaster::Request& r) {
            return zttest::LoopbackMaster::Reply{r.Cmd == "PONG" ? "" : kAnswer};
        });
        ztlib::MachineSettings settings("ZadirServer");
        settings.WriteString("Hostnaam", "127.0.0.1");
        settings.WriteInteger("Poort", master.Port());
    }
    zttest::TempDir dir;
    zttest::LoopbackMaster master;
};

Fixture& F() {
    static Fixture f;
    return f;
}

std::unique_ptr<TKSCommunicatie> ConnectedLink() {
    F();
    auto link = std::make_unique<TKSCommunicatie>();
    link->Connect();
    // The first round trip waits for the connection.
    Message m("GETTAFELSTAT2");
    m.Data.emplace_back("12");
    link->SendMsg(m);
    Result r;
    link->WaitForResult(r, 10000);
    return link;
}

void LinkRoundTrips(TKSCommunicatie& link, int count) {
    Message m("GETTAFELSTAT2");
    m.Data.emplace_back("12");
    Result r;
    for (int i = 0; i < count; ++i) {
        link.SendMsg(m);
        if (!link.WaitForResult(r, 5000)) throw std::runtime_error("no answer");
    }
}

int BareSocket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(F().master.Port());
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

void BareRoundTrips(int fd, int count) {
    char buf[256];
    const std::string answer = kAnswer;
    for (int i = 0; i < count; ++i) {
        ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        size_t got = 0;
        while (got < answer.size()) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) throw std::runtime_error("bare socket closed");
            got += static_cast<size_t>(n);
        }
    }
}

void BM_KsBareSocketRoundTrip(benchmark::State& state) {
    int fd = BareSocket();
    for (auto _ : state) BareRoundTrips(fd, 1);
    ::close(fd);
}

void BM_KsLinkRoundTrip(benchmark::State& state) {
    auto link = ConnectedLink();
    for (auto _ : state) LinkRoundTrips(*link, 1);
}

// Rounds of link round trips against rounds over the bare socket just before,
// the median of the ratios.
void BM_KsRatioLinkToBareSocket(benchmark::State& state) {
    const int perRound = zttest::BenchSize(10000, 50);
    auto link = ConnectedLink();
    int fd = BareSocket();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BareRoundTrips(fd, perRound);
        const auto t1 = std::chrono::steady_clock::now();
        LinkRoundTrips(*link, perRound);
        const auto t2 = std::chrono::steady_clock::now();
        state.counters["ratio"] =
            std::chrono::duration<double>(t2 - t1) / std::chrono::duration<double>(t1 - t0);
    }
    ::close(fd);
}

// CPU time of the whole process while a connected link has nothing to do.
void BM_KsIdleLinkCpu(benchmark::State& state) {
    const int seconds = zttest::BenchSize(10, 0);
    auto link = ConnectedLink();
    for (auto _ : state) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        std::this_thread::sleep_for(seconds > 0 ? std::chrono::seconds(seconds)
                                                : std::chrono::milliseconds(200));
        ::getrusage(RUSAGE_SELF, &after);
        auto us = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
        state.counters["cpu_ms"] =
            (us(after.ru_utime) + us(after.ru_stime) - us(before.ru_utime) - us(before.ru_stime)) / 1000.0;
    }
}

}  // namespace

BENCHMARK(BM_KsBareSocketRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KsLinkRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KsRatioLinkToBareSocket)->Unit(benchmark::kMillisecond)->Iterations(zttest::BenchSize(3, 1));
BENCHMARK(BM_KsIdleLinkCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

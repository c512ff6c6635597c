// An uncontended LockFile + UnlockFile pair against a bare fcntl lock and
// unlock of the same lock file, as a ratio, and the cost of the locking switch
// (the global setting "DisableLocking") against reading it through the
// settings store at every call.
//   build/bin/bench_Zelto --benchmark_filter=Lock
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

struct Fixture {
    Fixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        Administratie::Object()->SetAdmin("C:\\zelto", 1);
        g_ProductName = "ZeltoFB";
        // An installed product: its settings definitions beside the program.
        sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, dir / "reg/machine");
        sys::SetRegistryFolder(HKEY_CURRENT_USER, dir / "reg/user");
        ZtRegistry reg;
        if (reg.OpenMachineKey("", KEY_ALL_ACCESS)) reg.WriteString("InstallPath", "C:\\prog");
        std::filesystem::create_directories(dir / "prog/Settings");
        std::ofstream(dir / "prog/Settings/ztwini.dat") << "";
        lockFile = dir / "zelto/Admin001/bench.lck";
    }
    // Writes the switch and lets the file's time settle: a file younger than
    // the file system's time step is read again at every call.
    void Switch(bool off) {
        std::ofstream(dir / "zelto/Admin001/roruzove.ini", std::ios::trunc)
            << "[Locking]\r\nDisableLocking=" << (off ? 1 : 0) << "\r\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    zttest::TempDir dir;
    std::string lockFile;
};

Fixture& F() {
    static Fixture f;
    return f;
}

void FcntlPair(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &fl);
    fl.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

void BM_BareFcntl(benchmark::State& state) {
    int fd = ::open(F().lockFile.c_str(), O_RDWR | O_CREAT, 0666);
    for (auto _ : state) FcntlPair(fd);
    ::close(fd);
}

void BM_LockFilePair(benchmark::State& state) {
    F().Switch(false);
    for (auto _ : state) {
        if (!LockFile("bench") || !UnlockFile("bench")) state.SkipWithError("lock failed");
    }
}

// Locking switched off: what is left is deciding that, at every call.
void BM_SwitchedOffPair(benchmark::State& state) {
    F().Switch(true);
    for (auto _ : state) {
        if (!LockFile("bench") || !UnlockFile("bench")) state.SkipWithError("lock failed");
    }
    F().Switch(false);
}

// The same decision read from the settings store twice, as at every lock and
// unlock without the kept value.
void BM_SettingsReadPair(benchmark::State& state) {
    F().Switch(true);
    for (auto _ : state) {
        GlobalSettings a("Locking");
        benchmark::DoNotOptimize(a.ReadBool("DisableLocking", false));
        GlobalSettings b("Locking");
        benchmark::DoNotOptimize(b.ReadBool("DisableLocking", false));
    }
    F().Switch(false);
}

// The ratio of each round of pairs against a round of bare pairs just before
// it; the median of the rounds, so a round that another busy process cut
// into does not decide the figure.
void BM_RatioLockFile(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    F().Switch(false);
    int fd = ::open(F().lockFile.c_str(), O_RDWR | O_CREAT, 0666);
    const int kPairs = zttest::BenchSize(50, 2), kRounds = zttest::BenchSize(10, 1);
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto t0 = Clock::now();
            for (int i = 0; i < kPairs; ++i) FcntlPair(fd);
            auto t1 = Clock::now();
            for (int i = 0; i < kPairs; ++i) {
                LockFile("bench");
                UnlockFile("bench");
            }
            auto t2 = Clock::now();
            ratios.push_back(std::chrono::duration<double>(t2 - t1) / std::chrono::duration<double>(t1 - t0));
        }
    }
    ::close(fd);
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

}  // namespace

BENCHMARK(BM_BareFcntl);
BENCHMARK(BM_LockFilePair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchedOffPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsReadPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RatioLockFile)->Unit(benchmark::kMillisecond)->Iterations(zttest::BenchSize(3, 1));

BENCHMARK_MAIN();

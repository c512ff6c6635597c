// The record-file engine against the same work done with bare pread/pwrite
// on one descriptor: random reads, a full scan, and stores with and without
// flushing to disk. Report the ratio of each pair (engine / bare).
// The journal: a 20-record update over 4 files inside one scope against the
// same stores without one, with auto-flush on and off; the syncs of a scope
// are reported as the counter "syncs".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "system/Paths.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

namespace {

const int32_t kRecords = zttest::BenchSize(100000, 1000);

struct Rec {
    int32_t nr;
    char data[96];
};
static_assert(sizeof(Rec) == 100);

struct Fixture {
    Fixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::vector<Rec> recs(kRecords);
        for (int32_t i = 0; i < kRecords; ++i) {
            recs[i].nr = i + 1;
            std::memset(recs[i].data, 'a' + i % 26, sizeof(recs[i].data));
        }
        ztlib::RecordCache<Rec> c("C:\\bench.dat", ztlib::NONE, false, false);
        c.Storen(1, kRecords, recs.data());
        native = dir / "bench.dat";
        std::mt19937 rng(7);
        for (int i = 0; i < 4096; ++i) order.push_back(static_cast<int32_t>(rng() % kRecords) + 1);
    }
    zttest::TempDir dir;
    std::string native;
    std::vector<int32_t> order;
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_Record_Random(benchmark::State& state) {
    ztlib::RecordCache<Rec> c("C:\\bench.dat", ztlib::NONE, true, false);
    size_t i = 0;
    const auto& order = F().order;
    for (auto _ : state) {
        const Rec& r = c.Record(order[i++ & 4095]);
        benchmark::DoNotOptimize(r.nr);
    }
}
BENCHMARK(BM_Record_Random);

void BM_Bare_PreadRandom(benchmark::State& state) {
    int fd = ::open(F().native.c_str(), O_RDONLY | O_CLOEXEC);
    Rec r;
    size_t i = 0;
    const auto& order = F().order;
    for (auto _ : state) {
        ssize_t n = ::pread(fd, &r, sizeof r, static_cast<off_t>(order[i++ & 4095] - 1) * sizeof r);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(r.nr);
    }
    ::close(fd);
}
BENCHMARK(BM_Bare_PreadRandom);

void BM_Scan_Whole(benchmark::State& state) {
    ztlib::RecordCache<Rec> c("C:\\bench.dat", ztlib::NONE, true, false);
    for (auto _ : state) {
        int64_t sum = 0;
        c.Scan(1, [&](int32_t, const Rec& r) {
            sum += r.nr;
            return true;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Scan_Whole)->Unit(benchmark::kMillisecond);

void BM_Bare_PreadScan(benchmark::State& state) {
    int fd = ::open(F().native.c_str(), O_RDONLY | O_CLOEXEC);
    const int32_t block = 65536 / sizeof(Rec);
    std::vector<Rec> buf(block);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t nr = 1; nr <= kRecords; nr += block) {
            const int32_t want = std::min(block, kRecords - nr + 1);
            ssize_t n = ::pread(fd, buf.data(), want * sizeof(Rec), static_cast<off_t>(nr - 1) * sizeof(Rec));
            for (int32_t j = 0; j < n / static_cast<ssize_t>(sizeof(Rec)); ++j) sum += buf[j].nr;
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
}
BENCHMARK(BM_Bare_PreadScan)->Unit(benchmark::kMillisecond);

void StoreEngine(benchmark::State& state, bool flush) {
    ztlib::RecordCache<Rec> c("C:\\bench.dat", ztlib::NONE, false, flush);
    Rec r{};
    size_t i = 0;
    const auto& order = F().order;
    for (auto _ : state) {
        r.nr = order[i++ & 4095];
        benchmark::DoNotOptimize(c.Store(r.nr, r));
    }
}

void StoreBare(benchmark::State& state, bool flush) {
    int fd = ::open(F().native.c_str(), O_RDWR | O_CLOEXEC);
    Rec r{};
    size_t i = 0;
    const auto& order = F().order;
    for (auto _ : state) {
        r.nr = order[i++ & 4095];
        benchmark::DoNotOptimize(::pwrite(fd, &r, sizeof r, static_cast<off_t>(r.nr - 1) * sizeof r));
        if (flush) ::fdatasync(fd);
    }
    ::close(fd);
}

void BM_Store_NoFlush(benchmark::State& state) {
    StoreEngine(state, false);
}
void BM_Bare_Pwrite(benchmark::State& state) {
    StoreBare(state, false);
}
void BM_Store_Flush(benchmark::State& state) {
    StoreEngine(state, true);
}
void BM_Bare_PwriteFdatasync(benchmark::State& state) {
    StoreBare(state, true);
}
BENCHMARK(BM_Store_NoFlush);
BENCHMARK(BM_Bare_Pwrite);
BENCHMARK(BM_Store_Flush);
BENCHMARK(BM_Bare_PwriteFdatasync);

// ---- a 20-record update in 4 files, with and without a journal

constexpr int kUpdateFiles = 4;
constexpr int kUpdateRecords = 20;

void Update(benchmark::State& state, bool journal, bool flush) {
    F();
    std::vector<std::unique_ptr<ztlib::RecordCache<Rec>>> files;
    for (int i = 0; i < kUpdateFiles; ++i) {
        const AnsiString name = "C:\\upd" + AnsiString(std::to_string(i)) + ".dat";
        files.push_back(std::make_unique<ztlib::RecordCache<Rec>>(name, ztlib::NONE, false, flush));
        std::vector<Rec> recs(1000);
        files.back()->Storen(1, 1000, recs.data());
    }
    std::mt19937 rng(11);
    Rec r{};
    ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 0, ztlib::StorageFault::Die);  // counts only
    for (auto _ : state) {
        auto stores = [&] {
            for (int i = 0; i < kUpdateRecords; ++i) {
                r.nr = static_cast<int32_t>(rng() % 1000) + 1;
                files[static_cast<size_t>(i % kUpdateFiles)]->Store(r.nr, r);
            }
        };
        if (journal) {
            ztlib::RecordJournal j("C:\\upd.jnl");
            for (auto& f : files) j.Attach(*f);
            stores();
            j.Commit();
        } else {
            stores();
        }
    }
    state.counters["syncs"] = benchmark::Counter(ztlib::StorageEventCount(ztlib::StorageEvent::Sync),
                                                 benchmark::Counter::kAvgIterations);
    ztlib::DisarmStorageFault();
}

void BM_Update20_Plain_Flush(benchmark::State& state) {
    Update(state, false, true);
}
void BM_Update20_Journal_Flush(benchmark::State& state) {
    Update(state, true, true);
}
void BM_Update20_Plain_NoFlush(benchmark::State& state) {
    Update(state, false, false);
}
void BM_Update20_Journal_NoFlush(benchmark::State& state) {
    Update(state, true, false);
}
BENCHMARK(BM_Update20_Plain_Flush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update20_Journal_Flush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update20_Plain_NoFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update20_Journal_NoFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

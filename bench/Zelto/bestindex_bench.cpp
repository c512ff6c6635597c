// Card-file indexes on a file of 100,000 cards: an exact search by card
// number and a 1,000-step walk along the memo-code chain (reading each card),
// each against the same number of bare record reads of the data file; and the
// latency of one card insert (free record, record, both standard indexes) with
// auto-flush on and off, with the syncs each insert makes. No named lock is
// taken: the card-file lock is held by the caller outside these loops.
//   build/bin/bench_Zelto --benchmark_filter=Kaart
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "system/Paths.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

namespace {

std::atomic<long> g_Syncs{0};

}  // namespace

// Counts the syncs the library makes; every record-file flush ends here.
extern "C" int fdatasync(int fd) {
    using Fn = int (*)(int);
    static Fn echt = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    ++g_Syncs;
    return echt(fd);
}

namespace {

using ztlib::TBestSource;

const long kKaarten = zttest::BenchSize(100000L, 1000L);
// Memo code 11, name 30, card number 6: records of 47 bytes.
constexpr int kRecord = 47;

struct Fixture {
    Fixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        std::ofstream(dir / "zelto/Admin001/bench.dbs")
            << "[0]Memocode:\r\n11/18/01/11\r\nNaam:\r\n30/03/01/11\r\n[42]Nummer:\r\n06/19/01/11\r\n";
        bron = std::make_unique<TBestSource>("bench");
        bron->SetFlushMode(false);
        std::mt19937 rng(1217);
        for (long nr = 1; nr <= kKaarten; ++nr) Voeg(*bron, rng, nr);
        bron->Flush();
        native = dir / "zelto/Admin001/bench";
        for (int i = 0; i < 4096; ++i) nummers.push_back(static_cast<long>(rng() % kKaarten) + 1);
    }

    static void Voeg(TBestSource& bron, std::mt19937& rng, long nr) {
        const long recnr = bron.GetFreeRecord();
        std::string memo;
        for (int i = 0; i < 11; ++i) memo += static_cast<char>('a' + rng() % 26);
        bron.Get(recnr);
        bron.SetFieldTekst(0, memo);
        bron.SetFieldTekst(1, "Kaart " + AnsiString(nr));
        bron.SetFieldTekst(42, AnsiString().sprintf("%06ld", nr));
        bron.Put(recnr);
        bron.InsertStdIndexen(recnr);
    }

    zttest::TempDir dir;
    std::unique_ptr<TBestSource> bron;
    std::string native;
    std::vector<long> nummers;
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_KaartZoekExact(benchmark::State& state) {
    Fixture& f = F();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.bron->ReadKaartNr(f.nummers[i++ % f.nummers.size()]));
}
BENCHMARK(BM_KaartZoekExact);

// The baseline: one pread of a card record per search.
void BM_KaartBareRead(benchmark::State& state) {
    Fixture& f = F();
    const int fd = ::open(f.native.c_str(), O_RDONLY | O_CLOEXEC);
    char record[kRecord];
    size_t i = 0;
    for (auto _ : state) {
        const off_t offset = static_cast<off_t>(f.nummers[i++ % f.nummers.size()]) * kRecord;
        benchmark::DoNotOptimize(::pread(fd, record, kRecord, offset));
    }
    ::close(fd);
}
BENCHMARK(BM_KaartBareRead);

void BM_KaartWandeling1000(benchmark::State& state) {
    Fixture& f = F();
    ztlib::BestIndex& memo = *f.bron->GetStdIndexen()[0];
    for (auto _ : state) {
        long r = memo.Zoek("m", false);
        for (int stap = 0; stap < 1000 && r != 0; ++stap) {
            f.bron->ReadRecord(nullptr, r);
            r = memo.Volgende(r);
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_KaartWandeling1000)->Unit(benchmark::kMicrosecond);

void BM_KaartBareRead1000(benchmark::State& state) {
    Fixture& f = F();
    const int fd = ::open(f.native.c_str(), O_RDONLY | O_CLOEXEC);
    char record[kRecord];
    for (auto _ : state) {
        for (int stap = 0; stap < 1000; ++stap) {
            const off_t offset = static_cast<off_t>(f.nummers[static_cast<size_t>(stap)]) * kRecord;
            benchmark::DoNotOptimize(::pread(fd, record, kRecord, offset));
        }
    }
    ::close(fd);
}
BENCHMARK(BM_KaartBareRead1000)->Unit(benchmark::kMicrosecond);

void BM_KaartInvoegen(benchmark::State& state) {
    Fixture& f = F();
    const bool autoFlush = state.range(0) != 0;
    f.bron->SetFlushMode(autoFlush);
    std::mt19937 rng(static_cast<unsigned>(state.range(0)) + 7);
    static long nummer = kKaarten;
    const long syncs = g_Syncs;
    for (auto _ : state) Fixture::Voeg(*f.bron, rng, ++nummer);
    state.counters["syncs/insert"] =
        benchmark::Counter(static_cast<double>(g_Syncs - syncs) / static_cast<double>(state.iterations()));
    f.bron->SetFlushMode(false);
}
BENCHMARK(BM_KaartInvoegen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(zttest::BenchSize(300, 2));

}  // namespace

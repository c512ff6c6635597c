// The till's extra-barcode lookup over 50,000 extra barcodes: a new
// BarcodeExtra per scanned code (as the till's article source makes one),
// against a plain binary search of the same sorted, lower-cased list in
// memory. The counter "ratio" is the lookup's time over the baseline's,
// both measured in this run.
//   build/bin/bench_Zelto --benchmark_filter=ExtraBarcode
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/articles/ExtraBarcodes.h"
#include "rtl/SysUtils.h"
#include "system/Paths.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

struct Fixture {
    Fixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        Administratie::Object()->SetAdmin("C:\\zelto", 1);
        const int n = zttest::BenchSize(50000, 2000);
        // Record 1 heads an empty free list; one barcode per record from 2 on.
        std::string bytes(114, '\0');
        for (int i = 0; i < n; ++i) {
            ExBarcode b;
            b.nr = i + 1;
            b.pnt = i + 2;
            b.barcode = ("87" + std::to_string(1000000000 + (i * 7919) % 1000000000) + "X").c_str();
            WIN_barcode_extra_rgl rec;
            b.AssignTo(rec);
            bytes.append(reinterpret_cast<const char*>(&rec), sizeof rec);
            codes.push_back(AnsiLowerCase(b.barcode).str());
        }
        const std::string pad = dir / "zelto/Admin001/barcodeextra.rgl";
        std::ofstream(pad, std::ios::binary) << bytes;
        // A file last written a while ago, as at a till during the day.
        struct timespec t[2];
        ::clock_gettime(CLOCK_REALTIME, &t[0]);
        t[0].tv_sec -= 60;
        t[1] = t[0];
        ::utimensat(AT_FDCWD, pad.c_str(), t, 0);
        sorted = codes;
        std::sort(sorted.begin(), sorted.end());
        baselineNs = Baseline();
    }
    // Nanoseconds per lookup of the plain binary search.
    double Baseline() {
        const int rounds = zttest::BenchSize(2000000, 2000);
        size_t hits = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            const std::string& code = codes[static_cast<size_t>(i) % codes.size()];
            auto it = std::lower_bound(sorted.begin(), sorted.end(), code);
            hits += (it != sorted.end() && *it == code);
            benchmark::DoNotOptimize(hits);
        }
        const auto ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        return ns / rounds;
    }
    zttest::TempDir dir;
    std::vector<std::string> codes;
    std::vector<std::string> sorted;
    double baselineNs = 0;
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_ExtraBarcodeZoek(benchmark::State& state) {
    Fixture& f = F();
    size_t i = 0;
    for (auto _ : state) {
        double aantal = 0, prijs = 0;
        const long pnt = BarcodeExtra().ZoekBarcode(f.codes[i++ % f.codes.size()].c_str(), aantal, prijs);
        if (pnt == 0) state.SkipWithError("barcode not found");
        benchmark::DoNotOptimize(pnt);
    }
    // Time of the lookups over the time the baseline needs for as many.
    state.counters["baseline_ns"] = f.baselineNs;
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * f.baselineNs / 1e9,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExtraBarcodeZoek);

void BM_ExtraBarcodeBinarySearch(benchmark::State& state) {
    Fixture& f = F();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const std::string& code = f.codes[i++ % f.codes.size()];
        auto it = std::lower_bound(f.sorted.begin(), f.sorted.end(), code);
        hits += (it != f.sorted.end() && *it == code);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ExtraBarcodeBinarySearch);

}  // namespace

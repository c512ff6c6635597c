// One card insert with auto-flush on, as the card file makes it (one journal
// scope over the data file, the header, the indexes and the groups), against
// the same steps made directly through the raw members without a journal
// (every index flushed after its change, every record write synced), on a
// file of 10,000 cards; with the syncs each insert makes and the ratio.
//   build/bin/bench_Zelto --benchmark_filter=KaartInsert
//
// ScanRecords over 100,000 cards against a bare sequential read of the data
// file in 64 KiB blocks; Reorg (memo codes, numbers, standard indexes) and
// Test of those cards, with the time per card.
//   build/bin/bench_Zelto --benchmark_filter='KaartScan|KaartReorg|KaartTest'
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "rtl/Classes.h"
#include "system/Paths.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

namespace {

using ztlib::TBestSource;

const long kKaarten = zttest::BenchSize(10000L, 50L);

struct InsertFixture {
    InsertFixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        std::ofstream(dir / "zelto/Admin001/invoeg.dbs")
            << "[0]Memocode:\r\n11/18/01/11\r\nNaam:\r\n30/03/01/11\r\n[42]Nummer:\r\n06/19/01/11\r\n";
        bron = std::make_unique<TBestSource>("invoeg");
        bron->SetFlushMode(false);
        for (long nr = 1; nr <= kKaarten; ++nr) Raw(nr);
        bron->Flush();
        bron->SetFlushMode(true);
    }

    // The steps of an insert through the raw members, no journal.
    void Raw(long nr) {
        const long nummer = bron->BepaalGeldigKaartNummer(nr);
        const long recnr = bron->GetFreeRecord();
        bron->Get(recnr);
        bron->SetFieldTekst(1, "Kaart " + AnsiString(nr));
        bron->SetFieldTekst(42, bron->KaartNr2Str(nummer));
        bron->GenereerMemoCode();
        bron->Put(recnr);
        bron->Get(1);
        bron->SetFieldTekst(42, bron->KaartNr2Str(nummer));
        bron->Put(1);
        bron->InsertStdIndexen(recnr);
    }

    void Journaal(long nr) {
        TStringList velden;
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, "Kaart " + AnsiString(nr));
        velden.Put(42, AnsiString(nr));
        bron->InsertRecordBasis(&velden, true, nullptr);
    }

    zttest::TempDir dir;
    std::unique_ptr<TBestSource> bron;
    long nummer = kKaarten;
};

InsertFixture& F() {
    static InsertFixture f;
    return f;
}

void BM_KaartInsertJournaalTegenRaw(benchmark::State& state) {
    InsertFixture& f = F();
    using Klok = std::chrono::steady_clock;
    Klok::duration journaal{}, raw{};
    int syncsJournaal = 0, syncsRaw = 0;
    for (auto _ : state) {
        ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 0, ztlib::StorageFault::Die);
        auto begin = Klok::now();
        f.Journaal(++f.nummer);
        journaal += Klok::now() - begin;
        syncsJournaal += ztlib::StorageEventCount(ztlib::StorageEvent::Sync);

        ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 0, ztlib::StorageFault::Die);
        begin = Klok::now();
        f.Raw(++f.nummer);
        raw += Klok::now() - begin;
        syncsRaw += ztlib::StorageEventCount(ztlib::StorageEvent::Sync);
    }
    ztlib::DisarmStorageFault();
    const double n = static_cast<double>(state.iterations());
    const auto us = [&](Klok::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    state.counters["us/insert journal"] = us(journaal);
    state.counters["us/insert raw"] = us(raw);
    state.counters["journal/raw"] = raw.count() > 0 ? us(journaal) / us(raw) : 0;
    state.counters["syncs/insert journal"] = syncsJournaal / n;
    state.counters["syncs/insert raw"] = syncsRaw / n;
}
BENCHMARK(BM_KaartInsertJournaalTegenRaw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zttest::BenchSize(200, 2));

}  // namespace

namespace {

const long kScanKaarten = zttest::BenchSize(100000L, 500L);

// Cards written raw, without indexes: the state Reorg starts from.
struct ScanFixture {
    ScanFixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        std::ofstream(dir / "zelto/Admin001/scan.dbs")
            << "[0]Memocode:\r\n11/18/01/11\r\nNaam:\r\n30/03/01/11\r\nAdres:\r\n30/04/01/11\r\n"
               "Plaats:\r\n20/05/01/11\r\n[42]Nummer:\r\n06/19/01/11\r\n";
        bron = std::make_unique<TBestSource>("scan");
        bron->SetFlushMode(false);
        std::mt19937 rng(4711);
        const char* plaatsen[] = {"Utrecht", "Amersfoort", "Zwolle", "Ede", "Assen"};
        for (long nr = 1; nr <= kScanKaarten; ++nr) {
            std::string naam;
            for (int i = 0; i < 12; ++i) naam += static_cast<char>('a' + rng() % 26);
            bron->Get(nr + 1);
            bron->SetFieldTekst(1, naam.c_str());
            bron->SetFieldTekst(2, ("Dorpsstraat " + std::to_string(rng() % 200)).c_str());
            bron->SetFieldTekst(3, plaatsen[rng() % 5]);
            bron->SetFieldTekst(42, bron->KaartNr2Str(nr));
            bron->Put(nr + 1);
        }
        bron->Get(1);
        bron->SetFieldTekst(0, AnsiString(kScanKaarten + 1));
        bron->SetFieldTekst(1, "0");
        bron->Put(1);
        bron->Flush();
        native = dir / "zelto/Admin001/scan";
    }
    zttest::TempDir dir;
    std::unique_ptr<TBestSource> bron;
    std::string native;
};

ScanFixture& S() {
    static ScanFixture f;
    return f;
}

void BM_KaartScanRecords(benchmark::State& state) {
    ScanFixture& f = S();
    size_t gevonden = 0;
    for (auto _ : state) {
        std::vector<long> recnrs;
        f.bron->ScanRecords("straat 12 ede", recnrs, {});
        gevonden = recnrs.size();
    }
    state.counters["found"] = static_cast<double>(gevonden);
}
BENCHMARK(BM_KaartScanRecords)->Unit(benchmark::kMillisecond);

// The baseline: the same file read from start to end in 64 KiB blocks.
void BM_KaartScanBareRead(benchmark::State& state) {
    ScanFixture& f = S();
    std::vector<char> blok(65536);
    for (auto _ : state) {
        const int fd = ::open(f.native.c_str(), O_RDONLY | O_CLOEXEC);
        size_t totaal = 0;
        for (ssize_t n; (n = ::read(fd, blok.data(), blok.size())) > 0;) totaal += static_cast<size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(totaal);
    }
}
BENCHMARK(BM_KaartScanBareRead)->Unit(benchmark::kMillisecond);

void BM_KaartReorgEnTest(benchmark::State& state) {
    ScanFixture& f = S();
    ztlib::g_ProductName = "ZeltoFB";
    using Klok = std::chrono::steady_clock;
    Klok::duration reorg{}, test{};
    for (auto _ : state) {
        auto begin = Klok::now();
        f.bron->Reorg({}, {}, TBestSource::REORG_STD);
        reorg += Klok::now() - begin;
        begin = Klok::now();
        benchmark::DoNotOptimize(f.bron->Test({}, {}));
        test += Klok::now() - begin;
    }
    const double kaarten = static_cast<double>(state.iterations()) * static_cast<double>(kScanKaarten);
    state.counters["us/card reorg"] = std::chrono::duration<double, std::micro>(reorg).count() / kaarten;
    state.counters["us/card test"] = std::chrono::duration<double, std::micro>(test).count() / kaarten;
}
BENCHMARK(BM_KaartReorgEnTest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

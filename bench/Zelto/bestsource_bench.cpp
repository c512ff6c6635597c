// One card insert with auto-flush on, as the card file makes it (one journal
// scope over the data file, the header, the indexes and the groups), against
// the same steps made directly through the raw members without a journal
// (every index flushed after its change, every record write synced), on a
// file of 10,000 cards; with the syncs each insert makes and the ratio.
//   build/bin/bench_Zelto --benchmark_filter=KaartInsert
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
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

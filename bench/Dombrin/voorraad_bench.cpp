// A stock-change batch of 1, 10 and 1,000 changes, executed as one stock
// query plus one multi-row INSERT, against the same changes sent as one
// parameterised statement each (the stock call and the history INSERT per
// change). Both run inside a transaction that is rolled back, so every round
// starts from the same tables. The "ratio" counter is (one-by-one time) /
// (batch time): how many times faster the batch is. Needs the private
// cluster (bash scripts/test starts one; or source scripts/pgcluster.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Dombrin/Voorraad.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgTestDb.h"

using namespace Dombrin;
using namespace ZeltoPostgres;

namespace {

struct Fixture {
    Fixture() {
        db.ApplyBranchSchema();
        conn.Connect(db.ConnInfo().c_str());
        conn.Query("SET client_encoding = 'UTF-8'");
    }
    zttest::PgTestDb db;
    PgConnection conn;
};

Fixture& F() {
    static Fixture f;
    return f;
}

long g_filiaal = 3;

void Vul(VoorraadWijzigingen& batch, int count) {
    batch.Reset();
    for (int i = 0; i < count; ++i)
        batch.Add(&g_filiaal, e_VrdHistSoort(7), 1000 + i % 200, -1, 0, -1, 1, 0, 0, 0);
}

void Controleer(PgConnection& conn, int count) {
    const AnsiString n = conn.QueryScalar("SELECT count(*) FROM vrdhist");
    if (n != AnsiString(std::to_string(count))) {
        std::fprintf(stderr, "expected %d history rows, found %s\n", count, n.c_str());
        std::abort();
    }
}

void AlsBatch(PgConnection& conn, VoorraadWijzigingen& batch, int count) {
    PgTransaction tx(conn);
    const boost::shared_ptr<PgResult> ids = batch.Execute(conn);
    if (!ids || ids->GetRowCount() != count) std::abort();
    Controleer(conn, count);
    tx.Rollback();
}

// The same changes, each as its own stock call and its own history INSERT.
void PerStuk(PgConnection& conn, const VoorraadWijzigingen& batch, int count) {
    PgTransaction tx(conn);
    for (const PgParams& row : batch.GetRows()) {
        PgParams voorraad;
        voorraad.Add(std::stol(row.GetText(0)), PgParams::OidInt4);
        voorraad.Add(std::stoll(row.GetText(2)), PgParams::OidInt8);
        for (int i = 3; i < 10; ++i) voorraad.Add(std::stod(row.GetText(i)), PgParams::OidNumeric);
        conn.QueryParam("SELECT update_voorraad($1, $2, $3, $4, $5, $6, $7, $8, $9);", voorraad);
        PgParams hist;
        for (int i = 0; i < 10; ++i) hist.AddUTF8(row.GetText(i), row.GetOid(i));
        conn.QueryParam(
            "INSERT INTO vrdhist (filiaal_id,soort,artikel_nr,aantal,inbestel,inorder,tefactureren,inwsorder,"
            "inifopdracht,teontvangen,datum) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,CURRENT_TIMESTAMP) "
            "RETURNING id;",
            hist);
    }
    Controleer(conn, count);
    tx.Rollback();
}

void BM_Batch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VoorraadWijzigingen batch;
    Vul(batch, count);
    for (auto _ : state) AlsBatch(F().conn, batch, count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PerStatement(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VoorraadWijzigingen batch;
    Vul(batch, count);
    for (auto _ : state) PerStuk(F().conn, batch, count);
    state.SetItemsProcessed(state.iterations() * count);
}

// Baseline and batch in alternation within one benchmark.
void BM_Ratio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    VoorraadWijzigingen batch;
    Vul(batch, count);
    Clock::duration perStuk{}, alsBatch{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PerStuk(F().conn, batch, count);
        const auto t1 = Clock::now();
        AlsBatch(F().conn, batch, count);
        const auto t2 = Clock::now();
        perStuk += t1 - t0;
        alsBatch += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(perStuk.count()) / static_cast<double>(alsBatch.count());
}

}  // namespace

BENCHMARK(BM_Batch)->Arg(1)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerStatement)->Arg(1)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Arg(1)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Writing 100,000 rows: multi-row PerformInsert (1,000 rows per statement)
// and COPY, each against one prepared INSERT per row, all in one transaction.
// The ratio counters are (prepared time) / (method time): how many times
// faster the method is. Needs the private cluster, as result_bench.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;

namespace {

const int kRows = zttest::BenchSize(100000, 1000);
const int kBatch = 1000;

struct InsertFixture {
    InsertFixture() {
        conn.Connect(db.ConnInfo().c_str());
        conn.Query("SET client_encoding = 'UTF-8'");
        conn.Query("CREATE TABLE ins (id int4, naam varchar, bedrag numeric, datum date)");
        conn.Prepare("ins_rij", "INSERT INTO ins VALUES ($1, $2, $3, $4)", {23, 1043, 1700, 1082});
    }
    zttest::PgTestDb db;
    PgConnection conn;
};

InsertFixture& F() {
    static InsertFixture f;
    return f;
}

const TDateTime kDatum = EncodeDate(2024, 3, 5);

PgParams Row(int i) {
    PgParams p;
    p.Add(i, 23);
    p.Add(AnsiString("artikel ") + AnsiString(std::to_string(i)), 1043);
    p.Add(i / 7.0, 1700);
    p.AddDate(kDatum + i % 1000, 1082);
    return p;
}

void Check(PgConnection& conn) {
    const AnsiString n = conn.QueryScalar("SELECT count(*) FROM ins");
    if (n != AnsiString(std::to_string(kRows))) {
        std::fprintf(stderr, "expected %d rows, found %s\n", kRows, n.c_str());
        std::abort();
    }
    conn.Query("TRUNCATE ins");
}

void InsertPrepared(PgConnection& conn) {
    PgTransaction tx(conn);
    for (int i = 0; i < kRows; i++) conn.ExecPrepared("ins_rij", Row(i));
    tx.Commit();
}

void InsertMultiRow(PgConnection& conn) {
    PgTransaction tx(conn);
    const t_StdStringLst columns = {"id", "naam", "bedrag", "datum"};
    t_PgParamsLst rows;
    rows.reserve(kBatch);
    for (int i = 0; i < kRows; i++) {
        rows.push_back(Row(i));
        if (static_cast<int>(rows.size()) == kBatch) {
            PerformInsert(conn, "ins", columns, PgParams(), rows, {});
            rows.clear();
        }
    }
    PerformInsert(conn, "ins", columns, PgParams(), rows, {});
    tx.Commit();
}

void InsertCopy(PgConnection& conn) {
    PgTransaction tx(conn);
    conn.Query("COPY ins FROM STDIN");
    for (int i = 0; i < kRows; i++) {
        const PgParams p = Row(i);
        std::string line =
            p.GetText(0) + '\t' + p.GetText(1) + '\t' + p.GetText(2) + '\t' + p.GetText(3) + '\n';
        conn.PutCopyData(AnsiString(line));
    }
    conn.PutCopyEnd("");
    conn.GetResult();
    tx.Commit();
}

void BM_PreparedPerRow(benchmark::State& state) {
    for (auto _ : state) {
        InsertPrepared(F().conn);
        state.PauseTiming();
        Check(F().conn);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PerformInsert(benchmark::State& state) {
    for (auto _ : state) {
        InsertMultiRow(F().conn);
        state.PauseTiming();
        Check(F().conn);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Copy(benchmark::State& state) {
    for (auto _ : state) {
        InsertCopy(F().conn);
        state.PauseTiming();
        Check(F().conn);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Baseline and method in alternation within one benchmark.
template <void (*Method)(PgConnection&)>
void BM_Ratio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration prepared{}, method{};
    PgConnection& conn = F().conn;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        InsertPrepared(conn);
        const auto t1 = Clock::now();
        Check(conn);
        const auto t2 = Clock::now();
        Method(conn);
        const auto t3 = Clock::now();
        Check(conn);
        prepared += t1 - t0;
        method += t3 - t2;
    }
    state.counters["ratio"] = static_cast<double>(prepared.count()) / static_cast<double>(method.count());
}

}  // namespace

BENCHMARK(BM_PreparedPerRow)->Unit(benchmark::kMillisecond)->Iterations(zttest::BenchSize(2, 1));
BENCHMARK(BM_PerformInsert)->Unit(benchmark::kMillisecond)->Iterations(zttest::BenchSize(3, 1));
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->Iterations(zttest::BenchSize(3, 1));
BENCHMARK(BM_Ratio<InsertMultiRow>)
    ->Name("BM_RatioPerformInsertOverPrepared")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zttest::BenchSize(2, 1));
BENCHMARK(BM_Ratio<InsertCopy>)
    ->Name("BM_RatioCopyOverPrepared")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zttest::BenchSize(2, 1));

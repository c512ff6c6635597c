// Reading 100,000 rows of five typed columns through PgResult's getters
// against the same loop over bare libpq calls. Needs the private cluster:
//   . scripts/pgcluster.sh && zt_pg_start /tmp/x test && build/bin/bench_ZeltoPostgres
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ZeltoPostgres/PgConnection.h"
#include "rtl/DateTime.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;

namespace {

const int kRows = zttest::BenchSize(100000, 1000);
const char kSelect[] = "SELECT id, teller, bedrag, naam, datum FROM bench ORDER BY id";

struct Fixture {
    Fixture() {
        conn.Connect(db.ConnInfo().c_str());
        conn.Query("SET client_encoding = 'UTF-8'");
        conn.Query(
            "CREATE TABLE bench (id int4, teller int8, bedrag float8, naam text, datum date);"
            "INSERT INTO bench SELECT g, g::int8 * 1000003, g / 7.0, 'artikel ' || g,"
            " DATE '2020-01-01' + (g % 2000) FROM generate_series(1, 100000) g");
        raw = PQconnectdb(db.ConnInfo().c_str());
        PQclear(PQexec(raw, "SET client_encoding = 'UTF-8'"));
    }
    ~Fixture() { PQfinish(raw); }
    zttest::PgTestDb db;
    PgConnection conn;
    PGconn* raw = nullptr;
};

Fixture& F() {
    static Fixture f;
    return f;
}

// The bare loop: the same five conversions with the C library and the date
// arithmetic, no checks beyond what the conversions do themselves.
double ReadRaw(PGresult* r) {
    double sum = 0;
    const int n = PQntuples(r);
    for (int i = 0; i < n; i++) {
        const int id = std::atoi(PQgetvalue(r, i, 0));
        const long long teller = std::strtoll(PQgetvalue(r, i, 1), nullptr, 10);
        const double bedrag = std::strtod(PQgetvalue(r, i, 2), nullptr);
        const std::string naam(PQgetvalue(r, i, 3), static_cast<size_t>(PQgetlength(r, i, 3)));
        const char* d = PQgetvalue(r, i, 4);
        const Word y =
            static_cast<Word>((d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0'));
        const Word m = static_cast<Word>((d[5] - '0') * 10 + (d[6] - '0'));
        const Word day = static_cast<Word>((d[8] - '0') * 10 + (d[9] - '0'));
        const double datum = EncodeDate(y, m, day);
        sum += id + static_cast<double>(teller) + bedrag + static_cast<double>(naam.size()) + datum;
    }
    return sum;
}

double ReadPgResult(const PgResult& r) {
    double sum = 0;
    const int n = r.GetRowCount();
    for (int i = 0; i < n; i++) {
        const int id = r.GetAsInt(i, 0);
        const int64_t teller = r.GetAsInt64(i, 1);
        const double bedrag = r.GetAsDouble(i, 2);
        const AnsiString naam = r.GetAsAnsiString(i, 3);
        const double datum = r.GetAsDate(i, 4);
        sum += id + static_cast<double>(teller) + bedrag + naam.Length() + datum;
    }
    return sum;
}

void BM_FetchRawLibpq(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        const PgResultHandle r(PQexec(f.raw, kSelect));
        benchmark::DoNotOptimize(ReadRaw(r.get()));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FetchPgResult(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        auto r = f.conn.Query(kSelect);
        benchmark::DoNotOptimize(ReadPgResult(*r));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The conversion loops alone, over one result fetched beforehand.
void BM_ReadRawLibpq(benchmark::State& state) {
    Fixture& f = F();
    const PgResultHandle r(PQexec(f.raw, kSelect));
    for (auto _ : state) benchmark::DoNotOptimize(ReadRaw(r.get()));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadPgResult(benchmark::State& state) {
    Fixture& f = F();
    auto r = f.conn.Query(kSelect);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPgResult(*r));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Both ways in alternation within one benchmark, reported as PgResult / raw.
template <bool WithFetch>
void BM_Ratio(benchmark::State& state) {
    Fixture& f = F();
    using Clock = std::chrono::steady_clock;
    Clock::duration raw{}, wrapped{};
    const PgResultHandle fetchedRaw(PQexec(f.raw, kSelect));
    auto fetched = f.conn.Query(kSelect);
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (WithFetch) {
            const PgResultHandle r(PQexec(f.raw, kSelect));
            benchmark::DoNotOptimize(ReadRaw(r.get()));
        } else {
            benchmark::DoNotOptimize(ReadRaw(fetchedRaw.get()));
        }
        auto t1 = Clock::now();
        if (WithFetch)
            benchmark::DoNotOptimize(ReadPgResult(*f.conn.Query(kSelect)));
        else
            benchmark::DoNotOptimize(ReadPgResult(*fetched));
        auto t2 = Clock::now();
        raw += t1 - t0;
        wrapped += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(wrapped.count()) / static_cast<double>(raw.count());
}

}  // namespace

BENCHMARK(BM_FetchRawLibpq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchPgResult)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawLibpq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPgResult)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio<true>)->Name("BM_RatioFetchAndRead")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio<false>)->Name("BM_RatioReadOnly")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

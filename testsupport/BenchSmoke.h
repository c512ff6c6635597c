#pragma once
// A benchmark program also runs once per test run as a smoke test (ctest
// label "bench", ZT_BENCH_SMOKE=1): it must still build, start and finish,
// not measure. Sizes and fixed iteration counts shrink then.
#include <cstdlib>

namespace zttest {

inline bool BenchSmoke() {
    const char* v = std::getenv("ZT_BENCH_SMOKE");
    return v && *v && *v != '0';
}

// `full` in a measuring run, `smoke` in a smoke run.
template <class T>
T BenchSize(T full, T smoke) {
    return BenchSmoke() ? smoke : full;
}

}  // namespace zttest

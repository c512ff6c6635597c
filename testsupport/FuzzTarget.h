#pragma once
// One fuzz target: an entry that takes any bytes and must neither crash nor
// hang, and must keep the invariants it checks with ztfuzz::Require.
//
//   ZT_FUZZ_TARGET(nestedfile) { ... data, size ... }
//
// in <package>/tests/fuzz/<name>_fuzz.cpp. The clang build makes it the
// libFuzzer entry of <package>_<name>_fuzzer, run for a few seconds under the
// label fuzz; every test build replays it as the test FuzzReplay.<name> over
// tests/fuzz/corpus/<name> and tests/fuzz/repro/<name> (the inputs that once
// broke it), so the reproducers stay checked without clang.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ztfuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

// Registers the replay test; the corpus folder must hold at least one input.
bool RegisterReplay(const char* name, const char* fuzzDir, Entry entry);

// Stops the process at once when ok is false: the fuzzer reports it as a finding.
void Require(bool ok, const char* what);

// A folder that lives until the process ends (in memory when /dev/shm is there).
const std::string& ScratchDir();

}  // namespace ztfuzz

#ifdef ZT_LIBFUZZER
#define ZT_FUZZ_TARGET(name)                                                  \
    static void ZtFuzzEntry(const uint8_t* data, size_t size);                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        ZtFuzzEntry(data, size);                                              \
        return 0;                                                             \
    }                                                                         \
    static void ZtFuzzEntry(const uint8_t* data, size_t size)
#else
#define ZT_FUZZ_TARGET(name)                                            \
    static void ZtFuzzEntry_##name(const uint8_t* data, size_t size);   \
    [[maybe_unused]] static const bool ztFuzzRegistered_##name =        \
        ztfuzz::RegisterReplay(#name, ZT_FUZZ_DIR, ZtFuzzEntry_##name); \
    static void ZtFuzzEntry_##name(const uint8_t* data, size_t size)
#endif

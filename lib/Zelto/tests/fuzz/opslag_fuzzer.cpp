// libFuzzer entry over the stored-file readers (blob files, text lists,
// record chains and the day index). Built with clang by lib/Zelto's
// CMakeLists when clang is installed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "opslag_fuzz.h"

namespace {

std::string g_folder;

void Opruimen() {
    std::error_code ec;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory when possible: every write ends with a flush to disk.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/opslagfuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = pattern;
    std::atexit(Opruimen);
    opslagfuzz::Opzet(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    opslagfuzz::Invoer(data, size);
    return 0;
}

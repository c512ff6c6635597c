#include "testsupport/FuzzTarget.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ztfuzz {

namespace {

std::vector<std::filesystem::path> Files(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public ::testing::Test {
public:
    Replay(std::string name, std::string fuzzDir, Entry entry)
        : name_(std::move(name)), fuzzDir_(std::move(fuzzDir)), entry_(entry) {}

    void TestBody() override {
        const std::filesystem::path corpus = std::filesystem::path(fuzzDir_) / "corpus" / name_;
        const std::filesystem::path repro = std::filesystem::path(fuzzDir_) / "repro" / name_;
        ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
        std::vector<std::filesystem::path> inputs = Files(corpus);
        ASSERT_FALSE(inputs.empty()) << "empty corpus " << corpus;
        if (std::filesystem::is_directory(repro))
            for (auto& f : Files(repro)) inputs.push_back(f);
        for (const auto& f : inputs) {
            SCOPED_TRACE(f.string());
            std::ifstream in(f, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_TRUE(in.good() || in.eof()) << "unreadable";
            entry_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }

private:
    std::string name_;
    std::string fuzzDir_;
    Entry entry_;
};

std::string g_scratch;

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

}  // namespace

bool RegisterReplay(const char* name, const char* fuzzDir, Entry entry) {
    const std::string n = name, d = fuzzDir;
    ::testing::RegisterTest("FuzzReplay", name, nullptr, nullptr, __FILE__, __LINE__,
                            [n, d, entry]() -> ::testing::Test* { return new Replay(n, d, entry); });
    return true;
}

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

const std::string& ScratchDir() {
    if (g_scratch.empty()) {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/ztfuzz.XXXXXX";
        Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        g_scratch = pattern;
        std::atexit(RemoveScratch);
    }
    return g_scratch;
}

}  // namespace ztfuzz

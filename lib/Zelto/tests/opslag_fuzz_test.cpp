// Damaged stored files through the readers: sound files written by the
// writers, then bytes flipped, links bent into loops and files cut short.
// The same entry serves the libFuzzer target; this replay keeps it in every
// test run. A crash or a hang fails the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/TekstLijst.h"
#include "admin_fixture.h"
#include "opslag_fuzz.h"
#include "system/Paths.h"

namespace {

class OpslagFuzz : public zadmintest::AdminTest {
protected:
    // Every write ends with a flush to disk; in memory that costs nothing.
    void SetUp() override {
        AdminTest::SetUp();
        if (std::filesystem::is_directory("/dev/shm")) {
            shm_ = "/dev/shm/opslagfuzz." + std::to_string(::getpid());
            opslagfuzz::Opzet(shm_);
        }
    }
    void TearDown() override {
        AdminTest::TearDown();
        if (!shm_.empty()) std::filesystem::remove_all(shm_);
    }
    std::string Seed(const char* name) {
        return zadmintest::ReadFile(sys::NativePath(ztlib::Administratie::Object()->Pad() + "\\" + name));
    }
    std::string shm_;

    void Run(uint8_t mode, uint8_t p, const std::string& file) {
        std::string input;
        input += static_cast<char>(mode);
        input += static_cast<char>(p);
        input += file;
        opslagfuzz::Invoer(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
};

// A small link value or a random byte at a random place, or a cut.
// Cuts and growth keep whole records, so most files get past the size check.
std::string Mutate(std::string s, size_t record, std::mt19937& rng) {
    if (s.empty()) return s;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0:
                s[at] = static_cast<char>(rng());
                break;
            case 1: {
                const int32_t v = static_cast<int32_t>(rng() % 8) - 1;
                for (size_t i = 0; i < 4 && at + i < s.size(); ++i)
                    s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
                break;
            }
            case 2:
                s.resize(at / record * record);
                break;
            default:
                s += s.substr(at / record * record, record * (1 + rng() % 3));
                break;
        }
    }
    return s;
}

TEST_F(OpslagFuzz, DamagedFilesNeitherCrashNorHang) {
    // Sound files of each kind.
    std::string blob, tekst;
    {
        ztlib::BlobFile f("seed.blb", 40);
        const std::string data(150, 'b');
        f.Verwijder(f.Nieuw(data.data(), 60));
        f.Nieuw(data.data(), 150);
        f.Nieuw(data.data(), 0);
    }
    blob = Seed("seed.blb");
    ztlib::SchrijfTekstLijst("seed.tkt", 0, std::vector<AnsiString>{std::string(170, 't'), "\x1b\x0avet"}, 3);
    ztlib::LeegTekstLijst("seed.tkt",
                          ztlib::SchrijfTekstLijst("seed.tkt", 0, std::vector<AnsiString>{"x"}, 1));
    ztlib::SchrijfTekstLijst("seed.tkt", 0, std::vector<AnsiString>{std::string(90, 'u')}, 4);
    tekst = Seed("seed.tkt");
    std::string keten;
    for (int32_t w : {0, 0, 0, 0, 3, 5, 2, 4, 7, 3, 0, 9})
        keten += std::string(reinterpret_cast<const char*>(&w), 4);

    std::mt19937 rng(20241217);
    const std::string seeds[3] = {blob, tekst, keten};
    const size_t sizes[3] = {40, sizeof(ztlib::DOS_tkst_dsk_strukt), 12};
    for (int i = 0; i < 1500; ++i) {
        const uint8_t mode = static_cast<uint8_t>(i % 3);
        const uint8_t p = static_cast<uint8_t>(rng());
        Run(mode, p, Mutate(seeds[mode], sizes[mode], rng));
    }
    // Plain random bytes too.
    for (int i = 0; i < 300; ++i) {
        std::string r(rng() % 400, '\0');
        for (char& c : r) c = static_cast<char>(rng() % 6);
        Run(static_cast<uint8_t>(i % 3), static_cast<uint8_t>(rng()), r);
    }
}

}  // namespace

#include "Zelto/storage/RecordCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "admin_fixture.h"
#include "forms/StdCtrls.h"

namespace {

using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::RecordCache;
using ztlib::RecordCacheImpl;

class RecordCacheTest : public zadmintest::AdminTest {};

std::string What(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        std::string m = e.Message.c_str();
        return m.substr(0, m.find('\n'));
    }
    return "no exception";
}

TEST_F(RecordCacheTest, PerYearNamesPutTheYearBeforeTheExtension) {
    struct Case {
        const char* name;
        ztlib::t_Format format;
        int year;
        const char* file;
    } cases[] = {
        {"actie.dat", ztlib::YEAR2, 2024, "actie24.dat"},
        {"actie.dat", ztlib::YEAR2, 1999, "actie99.dat"},
        {"actie.dat", ztlib::YEAR4, 2024, "actie2024.dat"},
        {"omzet", ztlib::YEAR4, 2010, "omzet2010"},
        {"kasboek\\ordhfd.dat", ztlib::YEAR2, 2003, "kasboek/ordhfd03.dat"},
        {"v1.2\\lijst", ztlib::YEAR2, 2001, "v1.2/lijst01"},
    };
    for (const Case& c : cases) {
        RecordCacheImpl cache(2, c.name, c.format, false, true);
        cache.Store(c.year, 1, "ab");
        EXPECT_EQ(ReadFile(Data(c.file)), "ab") << c.file;
    }
}

TEST_F(RecordCacheTest, AdministrationNumberReachesTheFolderBeside) {
    std::filesystem::create_directories(Basis("Admin005"));
    RecordCacheImpl cache(5, 3, "kas\\kasboek.dat", ztlib::NONE, false, true);
    EXPECT_EQ(cache.GetFileName(), "..\\admin005\\kas\\kasboek.dat");
    cache.Store(1, "xyz");
    EXPECT_EQ(ReadFile(Basis("Admin005/kas/kasboek.dat")), "xyz");
    EXPECT_EQ(What([] { RecordCacheImpl(1000, 3, "x", ztlib::NONE, false, true); }),
              "Voorwaarde niet voldaan: adminnr > 0 && adminnr <1000");
}

TEST_F(RecordCacheTest, PreconditionsGuardFormAndYear) {
    RecordCacheImpl perYear(4, "actie.dat", ztlib::YEAR2, false, true);
    RecordCacheImpl plain(4, "plain.dat", ztlib::NONE, false, true);
    const std::string range = "Voorwaarde niet voldaan: (year > 1979) && (year < 2080)";
    EXPECT_EQ(What([&] { perYear.Record(1979, 1); }), range);
    EXPECT_EQ(What([&] { perYear.Store(2080, 1, "abcd"); }), range);
    EXPECT_EQ(What([&] { perYear.Record(1); }), "Voorwaarde niet voldaan: m_Format == NONE");
    EXPECT_EQ(What([&] { plain.Record(2024, 1); }), "Voorwaarde niet voldaan: m_Format != NONE");
    EXPECT_EQ(What([&] { plain.RecordCount(2024); }),
              "Voorwaarde niet voldaan: m_Format != NONE msg: plain.dat");
    EXPECT_EQ(What([&] { perYear.Record(2024, 0); }), "Voorwaarde niet voldaan: nr > 0");
    EXPECT_EQ(What([] { RecordCacheImpl(0, "x", ztlib::NONE, false, true); }),
              "Voorwaarde niet voldaan: rsize > 0");
    // Counting takes any year, and opens the file of that name.
    EXPECT_EQ(perYear.RecordCount(1979), 0);
    perYear.Clear(1979);
    EXPECT_TRUE(Exists(Data("actie79.dat")));
}

TEST_F(RecordCacheTest, OneBufferServesEveryRead) {
    RecordCacheImpl cache(4, "buf.dat", ztlib::NONE, false, true);
    cache.Store(1, "1111");
    cache.Store(2, "2222");
    void* first = cache.Record(1);
    EXPECT_EQ(std::string(static_cast<char*>(first), 4), "1111");
    void* second = cache.Record(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(static_cast<char*>(first), 4), "2222");
    EXPECT_EQ(std::string(static_cast<char*>(cache.Record(9)), 4), std::string(4, '\0'));

    char many[12];
    EXPECT_EQ(cache.Storen(2, 3, "abcdefghijkl"), 3);
    EXPECT_EQ(cache.RecordCount(), 4);
    EXPECT_EQ(cache.Records(3, 3, many), 2);
    EXPECT_EQ(std::string(many, 12), std::string("efghijkl") + std::string(4, '\0'));
    cache.Truncate(2);
    EXPECT_EQ(ReadFile(Data("buf.dat")), "1111");
}

TEST_F(RecordCacheTest, SettingTheSameNameAgainKeepsTheFilesOpen) {
    TListBox open(nullptr);
    WriteFile(Data("z.dat"), "");
    RecordCacheImpl cache(2, "z.dat", ztlib::NONE, false, true);
    ztlib::ZetBestandsLijst(&open, nullptr);
    cache.RecordCount();
    EXPECT_EQ(open.Items()->GetCount(), 1);
    cache.SetFileNameOpt(2, "z.dat", ztlib::NONE, false, true);
    EXPECT_EQ(open.Items()->GetCount(), 1);
    cache.SetFileNameOpt(2, "z.dat", ztlib::NONE, false, false);
    EXPECT_EQ(open.Items()->GetCount(), 0);
    cache.RecordCount();
    RecordCacheImpl copy(cache);
    EXPECT_EQ(open.Items()->GetCount(), 1);  // a copy opens nothing yet
    EXPECT_EQ(copy.RecordCount(), 0);
    EXPECT_EQ(open.Items()->GetCount(), 2);
    copy.CloseAll();
    cache = copy;
    EXPECT_EQ(open.Items()->GetCount(), 0);
    ztlib::ZetBestandsLijst(nullptr, nullptr);
}

TEST_F(RecordCacheTest, YearsPresentComeInOrder) {
    for (const char* n : {"lijst24.dat", "lijst98.dat", "lijst03.dat", "lijst2020.dat"})
        WriteFile(Data(n), "");
    RecordCacheImpl cache(1, "lijst.dat", ztlib::YEAR2, true, true);
    std::vector<int> years;
    cache.BepaalJaren(years);
    EXPECT_EQ(years, (std::vector<int>{1998, 2003, 2024}));
    std::vector<int> none;
    RecordCacheImpl(1, "lijst.dat", ztlib::NONE, true, true).BepaalJaren(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(RecordCacheTest, TypedCacheOverIntegersAndSingleBytes) {
    RecordCache<int32_t> ints("ints.dat", ztlib::NONE, false, true);
    ints.Store(3, 0x01020304);
    EXPECT_EQ(ReadFile(Data("ints.dat")), std::string(8, '\0') + "\x04\x03\x02\x01");
    EXPECT_EQ(ints.Record(3), 0x01020304);
    EXPECT_EQ(ints.RecordCount(), 3);
    RecordCache<char> flags("vlag.dat", ztlib::YEAR4, false, true);
    flags.Store(2025, 2, 'J');
    flags.Store(ztlib::JaarNr(2025, 1), 'N');
    EXPECT_EQ(ReadFile(Data("vlag2025.dat")), "NJ");
    EXPECT_EQ(flags.Record(ztlib::JaarNr(2025, 2)), 'J');
}

}  // namespace

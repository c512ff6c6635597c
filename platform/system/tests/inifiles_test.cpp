#include "system/IniFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "rtl/SysUtils.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempDir.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

std::vector<std::string> Items(const TStringList& l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.Count; ++i) v.push_back(l[i].str());
    return v;
}

TEST(IniFile, ReadsWindowsFileWithCaseInsensitiveNamesAndFirstDuplicateWinning) {
    zttest::TempDir d;
    WriteBytes(d / "kassa.ini",
               "; instellingen\r\n"
               "[Kassa]\r\n"
               "Nummer = 7\r\n"
               "Naam=Caf\xe9 de Hoek\r\n"
               "nummer=8\r\n"
               "Hex=$1F\r\n"
               "Hex2=0x20\r\n"
               "Fout=12a\r\n"
               "Leeg=\r\n"
               "Quoted=\"  met spaties  \"\r\n"
               "\r\n"
               "[kassa]\r\n"
               "Extra=1\n"  // LF alone is read too
               "[Printer]\n"
               "Poort=COM1\n");
    TIniFile ini((d / "kassa.ini").c_str());
    EXPECT_EQ(ini.ReadInteger("KASSA", "NUMMER", 0), 7);
    EXPECT_EQ(ini.ReadString("kassa", "naam", ""), "Caf\xe9 de Hoek");
    EXPECT_EQ(ini.ReadInteger("Kassa", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Kassa", "Hex2", 0), 32);
    EXPECT_EQ(ini.ReadInteger("Kassa", "Fout", -5), -5);
    EXPECT_EQ(ini.ReadString("Kassa", "Leeg", "dflt"), "");
    EXPECT_EQ(ini.ReadString("Kassa", "Mist", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Kassa", "Quoted", ""), "  met spaties  ");
    EXPECT_EQ(ini.ReadString("Kassa", "Extra", "none"), "none");  // the second [kassa] is shadowed
    EXPECT_TRUE(ini.SectionExists("PRINTER"));
    EXPECT_FALSE(ini.SectionExists("Scanner"));
    EXPECT_TRUE(ini.ValueExists("printer", "poort"));
    EXPECT_FALSE(ini.ValueExists("printer", "baud"));

    TStringList l;
    ini.ReadSections(&l);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Kassa", "Printer"}));
    ini.ReadSection("Kassa", &l);
    EXPECT_EQ(Items(l),
              (std::vector<std::string>{"Nummer", "Naam", "Hex", "Hex2", "Fout", "Leeg", "Quoted"}));
    ini.ReadSectionValues("Printer", &l);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Poort=COM1"}));
}

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    zttest::TempDir d;
    TIniFile ini((d / "nieuw.ini").c_str());
    EXPECT_EQ(ini.ReadInteger("A", "b", 42), 42);
    EXPECT_TRUE(ini.ReadBool("A", "c", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("A", "d", 1.5), 1.5);
    TStringList l;
    l.Add("oud");
    ini.ReadSections(&l);
    EXPECT_EQ(l.Count, 0);
    ini.WriteString("A", "b", "x");
    EXPECT_EQ(ReadBytes(d / "nieuw.ini"), "[A]\r\nb=x\r\n");
}

TEST(IniFile, EveryWriteGoesToDiskAndKeepsTheRestOfTheFile) {
    zttest::TempDir d;
    WriteBytes(d / "w.ini", "; kop\r\n[Een]\r\nA=1\r\n\r\n[Twee]\r\nB=2\r\n");
    TIniFile ini((d / "w.ini").c_str());
    TIniFile other((d / "W.INI").c_str());
    ini.WriteInteger("een", "C", -3);
    EXPECT_EQ(other.ReadInteger("Een", "c", 0), -3);  // seen by another object at once
    ini.WriteBool("Twee", "B", false);
    ini.WriteString("Drie", "D", "d");
    EXPECT_EQ(ReadBytes(d / "w.ini"),
              "; kop\r\n[Een]\r\nA=1\r\nC=-3\r\n\r\n[Twee]\r\nB=0\r\n[Drie]\r\nD=d\r\n");
    ini.DeleteKey("EEN", "a");
    ini.EraseSection("twee");
    EXPECT_EQ(ReadBytes(d / "w.ini"), "; kop\r\n[Een]\r\nC=-3\r\n\r\n[Drie]\r\nD=d\r\n");
}

TEST(IniFile, TypedValuesFollowFormatSettings) {
    zttest::TempDir d;
    TIniFile ini((d / "t.ini").c_str());
    ini.WriteFloat("S", "f", 12.5);
    EXPECT_EQ(ini.ReadString("S", "f", ""), "12,5");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 12.5);
    ini.WriteString("S", "g", "12.5x");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "g", -1), -1);
    TDateTime day = EncodeDate(2006, 1, 1);
    ini.WriteDate("S", "d", day);
    EXPECT_EQ(ini.ReadString("S", "d", ""), "01-01-2006");
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "d", 0).Val, 38718.0);
    ini.WriteTime("S", "t", EncodeTime(18, 0, 0, 0));
    EXPECT_NEAR(ini.ReadTime("S", "t", 0).Val, 0.75, 1e-9);
    TDateTime both = EncodeDateTime(2017, 7, 28, 13, 18, 9, 0);
    ini.WriteDateTime("S", "dt", both);
    EXPECT_NEAR(ini.ReadDateTime("S", "dt", 0).Val, both.Val, 1e-8);
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "f", 5).Val, 5.0);  // not a date: the default
    ini.WriteInteger("S", "b", 2);
    EXPECT_TRUE(ini.ReadBool("S", "b", false));  // any integer but 0 is true
}

TEST(IniFile, RefusedWriteRaisesAndLeavesFileAlone) {
    zttest::TempDir d;
    TIniFile missingFolder((d / "geen/map.ini").c_str());
    EXPECT_THROW(missingFolder.WriteString("a", "b", "c"), EIniFileException);
    if (geteuid() != 0) {
        WriteBytes(d / "ro.ini", "[a]\r\nb=1\r\n");
        chmod((d / "ro.ini").c_str(), 0444);
        TIniFile ro((d / "ro.ini").c_str());
        EXPECT_THROW(ro.WriteString("a", "b", "2"), EIniFileException);
        EXPECT_EQ(ReadBytes(d / "ro.ini"), "[a]\r\nb=1\r\n");
    }
}

// An entry that would read back as another line, key or section is refused
// by every writer, and nothing of it reaches the file.
TEST(IniFile, EntriesThatWouldNotReadBackAsWrittenAreRefusedByEveryWriter) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"Kassa", "Naam", "Piet\r\n[Beveiliging]\r\nBeheerder=1", "a value line break injects a section"},
        {"Kassa", "Naam", "Piet\nBeheerder=1",                      "a bare LF also starts a line"},
        {"Kassa", "Naam", "Piet\r",                                  "a CR alone ends the line on reading"},
        {"Kassa", "Beheerder=1\r\nNaam", "x",                       "a key line break"},
        {"Kassa", "Naam=Beheerder", "1",                              "\"=\" in a key splits it elsewhere"},
        {"Kassa", "[Beveiliging]Beheerder", "1",                      "a key reading as a section header"},
        {"Kassa", ";Naam", "1",                                       "a key reading as a comment"},
        {"Kassa]\r\n[Beveiliging", "Beheerder", "1",                "a section name line break"},
        {"Kassa]x", "Naam", "1",                                      "\"]\" ends the section name early"},
    };
    // clang-format on
    zttest::TempDir d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TIniFile ini((d / "t.ini").c_str());
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileException);
        EXPECT_FALSE(std::filesystem::exists(d / "t.ini"));
        TMemIniFile mem((d / "m.ini").c_str());
        EXPECT_THROW(mem.WriteString(c.section, c.key, c.value), EIniFileException);
        mem.UpdateFile();
        EXPECT_EQ(ReadBytes(d / "m.ini"), "");
        EXPECT_EQ(mem.ReadString("Beveiliging", "Beheerder", "geen"), "geen");
    }
    // What stays allowed: "=" and "]" in values, "[" inside a key.
    TIniFile ini((d / "t.ini").c_str());
    ini.WriteString("Kassa", "Naam", "a=b]c");
    ini.WriteString("Kassa", "x[1]", "y");
    EXPECT_EQ(ReadBytes(d / "t.ini"), "[Kassa]\r\nNaam=a=b]c\r\nx[1]=y\r\n");
}

TEST(IniFile, IntegersAtTheEdgesOfThirtyTwoBits) {
    struct Case {
        const char* text;
        int expected;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"-$80000000", INT32_MIN, "negating the lowest int in hex"},
        {"-0x80000000", INT32_MIN, "the same with 0x"},
        {"$FFFFFFFF", -1, "hex fills all 32 bits"},
        {"-$FFFFFFFF", 7, "negated full-width hex lies below the lowest int"},
        {"-2147483648", INT32_MIN, "lowest decimal"},
        {"2147483648", 7, "one past the highest decimal: the default"},
        {"$100000000", 7, "33 bits: the default"},
    };
    // clang-format on
    zttest::TempDir d;
    TMemIniFile ini((d / "t.ini").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ini.WriteString("S", "i", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "i", 7), c.expected);
    }
}

TEST(IniFile, AFullDiskRaisesAndLeavesTheFileAndFolderAsTheyWere) {
    zttest::TempDir d;
    const std::string before = "[a]\r\nb=1\r\n";
    WriteBytes(d / "vol.ini", before);
    const std::string big(10000, 'x');
    {
        zttest::FileSizeLimit full(4096);
        TIniFile ini((d / "vol.ini").c_str());
        EXPECT_THROW(ini.WriteString("a", "c", big), EIniFileException);
        TMemIniFile mem((d / "vol.ini").c_str());
        mem.WriteString("a", "c", big);
        EXPECT_THROW(mem.UpdateFile(), EIniFileException);
    }
    EXPECT_EQ(ReadBytes(d / "vol.ini"), before);
    EXPECT_EQ(Entries(d.Path()), std::vector<std::string>{"vol.ini"});
}

TEST(IniFile, ConcurrentWritersFromTwoProcessesLoseNothing) {
    zttest::TempDir d;
    std::string path = d / "gedeeld.ini";
    std::vector<pid_t> kids;
    for (int p = 0; p < 2; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TIniFile ini(path.c_str());
            for (int i = 0; i < 30; ++i) ini.WriteInteger("P" + IntToStr(p), "k" + IntToStr(i), i);
            _exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) waitpid(pid, nullptr, 0);
    TIniFile ini(path.c_str());
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 30; ++i) EXPECT_EQ(ini.ReadInteger("P" + IntToStr(p), "k" + IntToStr(i), -1), i);
}

// A read keeps the text it read while the file keeps its stamp; every writer
// below changes the file between two reads of one object, and the second
// read must see it. Each runs once on a file that settled before the first
// read (the kept text is trusted) and once on a file just written (it is not).
TEST(IniFile, EveryChangeBetweenTwoReadsIsSeenByTheSecond) {
    struct Case {
        const char* what;
        void (*write)(const std::string& path);
    } cases[] = {
        {"another process writes through TIniFile",
         [](const std::string& path) {
             const pid_t pid = fork();
             ASSERT_GE(pid, 0);
             if (pid == 0) {
                 TIniFile(path.c_str()).WriteInteger("Kassa", "Nummer", 8);
                 _exit(0);
             }
             int status = 0;
             ASSERT_EQ(waitpid(pid, &status, 0), pid);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }},
        {"another process rewrites the file in place, same size",
         [](const std::string& path) {
             const pid_t pid = fork();
             ASSERT_GE(pid, 0);
             if (pid == 0) {
                 std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Kassa]\r\nNummer=8\r\n";
                 _exit(0);
             }
             ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
         }},
        {"another object of this process writes",
         [](const std::string& path) { TIniFile(path.c_str()).WriteInteger("Kassa", "Nummer", 8); }},
        {"a memory ini file of this process saves",
         [](const std::string& path) {
             TMemIniFile m(path.c_str());
             m.WriteInteger("Kassa", "Nummer", 8);
             m.UpdateFile();
         }},
        {"the file is deleted", [](const std::string& path) { std::filesystem::remove(path); }},
    };
    for (bool settled : {true, false}) {
        for (const Case& c : cases) {
            zttest::TempDir d;
            const std::string path = d / "kassa.ini";
            WriteBytes(path, "[Kassa]\r\nNummer=7\r\n");
            if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(150));
            TIniFile ini(path.c_str());
            ASSERT_EQ(ini.ReadInteger("Kassa", "Nummer", 0), 7) << c.what;
            ASSERT_EQ(ini.ReadInteger("Kassa", "Nummer", 0), 7) << c.what;
            c.write(path);
            const int expected = std::filesystem::exists(path) ? 8 : 0;
            EXPECT_EQ(ini.ReadInteger("Kassa", "Nummer", 0), expected)
                << c.what << (settled ? "" : ", young");
        }
    }
}

TEST(MemIniFile, ChangesStayInMemoryUntilUpdateFile) {
    zttest::TempDir d;
    WriteBytes(d / "m.ini", "[Grid]\r\nKolom1=80\r\nkolom1=90\r\n");
    TMemIniFile ini((d / "m.ini").c_str());
    EXPECT_EQ(ini.ReadInteger("grid", "KOLOM1", 0), 80);
    ini.WriteInteger("Grid", "Kolom2", 120);
    ini.WriteString("Nieuw", "X", "\"q\"");
    EXPECT_EQ(ReadBytes(d / "m.ini"), "[Grid]\r\nKolom1=80\r\nkolom1=90\r\n");
    EXPECT_EQ(ini.ReadString("Nieuw", "x", ""), "\"q\"");  // no quote stripping in memory files
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(d / "m.ini"),
              "[Grid]\r\nKolom1=80\r\nkolom1=90\r\nKolom2=120\r\n[Nieuw]\r\nX=\"q\"\r\n");
    ini.EraseSection("GRID");
    ini.UpdateFile();
    TMemIniFile again((d / "m.ini").c_str());
    EXPECT_FALSE(again.SectionExists("Grid"));
    EXPECT_EQ(again.ReadString("Nieuw", "X", ""), "\"q\"");
}

TEST(MemIniFile, LookupsFollowWritesDeletesErasesAndReloadsWithTheBytesInPlace) {
    zttest::TempDir d;
    const std::string pad = d / "layout.ini";
    WriteBytes(pad,
               "; kop\r\n"
               "lead=1\r\n"  // before any section: no section holds it
               "\r\n"
               "[Layout]\r\n"
               "; kolommen\r\n"
               "Breedte=10\r\n"
               "breedte=11\r\n"
               "\r\n"
               "[Kassa]\r\n"
               "Nr=3\r\n"
               "\r\n"
               "\r\n"
               "[LAYOUT]\r\n"
               "Extra=1\r\n");
    TMemIniFile ini(pad.c_str());
    EXPECT_EQ(ini.ReadInteger("layout", "BREEDTE", 0), 10);
    EXPECT_EQ(ini.ReadString("", "lead", "geen"), "geen");
    EXPECT_EQ(ini.ReadString("Layout", "Extra", "geen"), "geen");  // the second [LAYOUT] is shadowed

    ini.WriteString("kassa", "Naam", "X");       // after the last key, before the blank lines
    ini.WriteString("LAYOUT", "breedte", "12");  // replaces the first of the two lines
    EXPECT_EQ(ini.ReadString("Layout", "Breedte", ""), "12");
    EXPECT_EQ(ini.ReadString("Kassa", "naam", ""), "X");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(pad),
              "; kop\r\nlead=1\r\n\r\n[Layout]\r\n; kolommen\r\nbreedte=12\r\nbreedte=11\r\n\r\n"
              "[Kassa]\r\nNr=3\r\nNaam=X\r\n\r\n\r\n[LAYOUT]\r\nExtra=1\r\n");

    // Deleting takes every line of the key in the first section only.
    ini.DeleteKey("Layout", "BREEDTE");
    EXPECT_EQ(ini.ReadString("Layout", "Breedte", "weg"), "weg");
    EXPECT_FALSE(ini.ValueExists("Layout", "breedte"));
    ini.WriteInteger("Layout", "Hoogte", 5);
    EXPECT_EQ(ini.ReadInteger("layout", "hoogte", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Kassa", "Nr", 0), 3);
    TStringList l;
    ini.ReadSectionValues("KASSA", &l);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Nr=3", "Naam=X"}));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(pad),
              "; kop\r\nlead=1\r\n\r\n[Layout]\r\n; kolommen\r\nHoogte=5\r\n\r\n"
              "[Kassa]\r\nNr=3\r\nNaam=X\r\n\r\n\r\n[LAYOUT]\r\nExtra=1\r\n");

    // Erasing takes every section of the name; writing it again starts a new one at the end.
    ini.EraseSection("layout");
    EXPECT_FALSE(ini.SectionExists("Layout"));
    EXPECT_EQ(ini.ReadString("Layout", "Extra", "weg"), "weg");
    ini.WriteString("Layout", "Breedte", "20");
    ini.ReadSections(&l);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Kassa", "Layout"}));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(pad),
              "; kop\r\nlead=1\r\n\r\n[Kassa]\r\nNr=3\r\nNaam=X\r\n\r\n\r\n[Layout]\r\nBreedte=20\r\n");

    // Reloading and replacing the lines index the new text, not the old.
    WriteBytes(pad, "[Kassa]\nNr=4\n");
    ini.Rename(pad.c_str(), true);
    EXPECT_EQ(ini.ReadInteger("kassa", "nr", 0), 4);
    EXPECT_FALSE(ini.SectionExists("Layout"));
    TStringList regels;
    regels.Add("[Grid]");
    regels.Add("Kolom=7");
    ini.SetStrings(&regels);
    EXPECT_EQ(ini.ReadInteger("grid", "kolom", 0), 7);
    EXPECT_EQ(ini.ReadInteger("Kassa", "Nr", 0), 0);
    ini.Clear();
    EXPECT_EQ(ini.ReadInteger("grid", "kolom", 0), 0);
    ini.WriteInteger("Grid", "Kolom", 8);
    ini.GetStrings(&regels);
    EXPECT_EQ(Items(regels), (std::vector<std::string>{"[Grid]", "Kolom=8"}));
}

TEST(MemIniFile, ALargeFileIsReadAndChangedWithoutScanningItPerKey) {
    // 10,000 sections of two keys: scanning the lines for every read would
    // take 20,000 x 20,000 line looks, tens of seconds; by lookup it takes
    // milliseconds, so the bound below is generous.
    constexpr int kSecties = 10000;
    zttest::TempDir d;
    std::string bytes;
    for (int i = 0; i < kSecties; ++i)
        bytes +=
            "[Kolom" + std::to_string(i) + "]\r\nBreedte=" + std::to_string(i) + "\r\nZichtbaar=1\r\n\r\n";
    WriteBytes(d / "groot.ini", bytes);

    const auto begin = std::chrono::steady_clock::now();
    TMemIniFile ini((d / "groot.ini").c_str());
    long som = 0;
    for (int i = 0; i < kSecties; ++i) {
        const AnsiString sectie = "KOLOM" + IntToStr(i);
        som += ini.ReadInteger(sectie, "breedte", -1) + ini.ReadInteger(sectie, "zichtbaar", -1);
        ini.WriteInteger(sectie, "Breedte", i + 1);
        ini.WriteInteger(sectie, "Volgorde", kSecties - i);
        if (i % 2) ini.EraseSection("Kolom" + IntToStr(i - 1));
    }
    for (int i = 1; i < kSecties; i += 2) som += ini.ReadInteger("Kolom" + IntToStr(i), "Breedte", -1);
    ini.UpdateFile();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
            .count();

    const long n = kSecties;
    EXPECT_EQ(som, n * (n - 1) / 2 + n + (n / 2) * (n / 2) + n / 2);
    EXPECT_LT(ms, 3000);
    const std::string uit = ReadBytes(d / "groot.ini");
    const std::string begin2 = "[Kolom1]\r\nBreedte=2\r\nZichtbaar=1\r\nVolgorde=9999\r\n\r\n[Kolom3]\r\n";
    EXPECT_EQ(uit.substr(0, begin2.size()), begin2);
}

TEST(MemIniFile, MissingFileIsEmptyAndUpdateCreatesIt) {
    zttest::TempDir d;
    TMemIniFile ini((d / "leeg.ini").c_str());
    EXPECT_EQ(ini.ReadString("a", "b", "dflt"), "dflt");
    ini.WriteBool("a", "b", true);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(d / "leeg.ini"), "[a]\r\nb=1\r\n");
    TMemIniFile bad((d / "geen/map.ini").c_str());
    bad.WriteString("a", "b", "c");
    EXPECT_THROW(bad.UpdateFile(), EIniFileException);
}

}  // namespace

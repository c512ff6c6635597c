#include "Zelto/settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "admin_fixture.h"
#include "rtl/Exception.h"
#include "system/Registry.h"
#include "testsupport/ScopedRegistry.h"

using namespace ztlib;
using zadmintest::WriteFile;

namespace {

const char* kGroep1 =
    "ztwini {\n"
    "    sectie {\n"
    "        Naam = \"Algemeen\";\n"
    "        value { Naam = \"Vlag\"; Default = Ja; }\n"
    "        value { Naam = \"Uit\"; Default = nee; }\n"
    "        value { Naam = \"Raar\"; Default = misschien; }\n"
    "        value { Naam = \"Niveau\"; Type = ENUM; Waardes = ( laag, midden, hoog ); Default = midden; }\n"
    "        value { Naam = \"Onbekend\"; Type = ENUM; Waardes = ( laag, midden, hoog ); Default = extra; }\n"
    "        value { Naam = \"Vijf\"; Default = 5; }\n"
    "        value { Naam = \"Half\"; Default = 2.5; }\n"
    "        value { Naam = \"Tekst\"; Default = \"abc\"; }\n"
    "        value { Naam = \"Lijst\"; Default = ( a, b ); }\n"
    "        value { Naam = \"ZonderDefault\"; Type = ENUM; }\n"
    "        value { Naam = \"Vijf\"; Default = 6; }\n"
    "    }\n"
    "    anders { Naam = \"Algemeen\"; value { Naam = \"Anders\"; Default = 1; } }\n"
    "    sectie { Naam = \"Algemeen\"; value { Naam = \"Tweede\"; Default = 7; } }\n"
    "}\n";

const char* kGroep2 =
    "defs {\n"
    "    sectie {\n"
    "        Naam = \"Algemeen\";\n"
    "        value { Naam = \"Groep2\"; Default = 42; }\n"
    "        value { Naam = \"ZonderDefault\"; Default = 9; }\n"
    "        value { Naam = \"Tweede\"; Default = 8; }\n"
    "    }\n"
    "}\n";

class GlobalSettingsTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("InstallPath", "C:\\inst"));
        WriteFile(dir_ / "inst/Settings/ztwini.dat", kGroep1);
        WriteFile(dir_ / "inst/Settings/ZTWINI2.DAT", kGroep2);
    }
    void TearDown() override { AdminTest::TearDown(); }
    zttest::ScopedRegistry registry_{dir_ / "reg"};
};

}  // namespace

TEST_F(GlobalSettingsTest, DefinitionDefaultsComeBeforeTheCallersDefault) {
    GlobalSettings s("Algemeen");
    EXPECT_TRUE(s.ReadBool("Vlag", false));
    EXPECT_FALSE(s.ReadBool("Uit", true));
    EXPECT_TRUE(s.ReadBool("Raar", true));  // neither ja nor nee
    EXPECT_FALSE(s.ReadBool("Raar", false));

    EXPECT_EQ(s.ReadInteger("Niveau", 0), 1);
    EXPECT_EQ(s.ReadString("Niveau", ""), "1");
    EXPECT_EQ(s.ReadInteger("Onbekend", 0), 3);

    EXPECT_EQ(s.ReadDouble("Vijf", 2.5), 2.5);  // an integer is no double default
    EXPECT_EQ(s.ReadInteger("Vijf", 0), 5);     // the first value group of the name
    EXPECT_EQ(s.ReadString("Vijf", ""), "5");
    EXPECT_EQ(s.ReadDouble("Half", 0), 2.5);
    EXPECT_EQ(s.ReadInteger("Half", 3), 3);
    EXPECT_EQ(s.ReadString("Half", ""), "2,5");
    EXPECT_EQ(s.ReadString("Tekst", "x"), "abc");
    EXPECT_EQ(s.ReadString("Lijst", "x"), "(a, b)");
    EXPECT_EQ(s.ReadInteger("Nergens", 11), 11);
    EXPECT_EQ(s.ReadString("Anders", "x"), "x");  // only "sectie" groups count
}

TEST_F(GlobalSettingsTest, TheSearchGoesThroughTheGroupFilesAndStopsAtTheFirstThatHasTheKey) {
    GlobalSettings s("Algemeen");
    EXPECT_EQ(s.ReadInteger("Groep2", 0), 42);
    EXPECT_EQ(s.ReadInteger("ZonderDefault", 4), 4);
    std::unique_ptr<NestedFile::Value> none(s.GetDefaultValue("ZonderDefault"));
    EXPECT_EQ(none, nullptr);
    // A second section of the same name in one file is not searched, so the
    // key is found in the next file.
    EXPECT_EQ(s.ReadInteger("Tweede", 1), 8);

    std::unique_ptr<NestedFile::Value> def(s.GetDefaultValue("Niveau"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetName(), "Default");
    EXPECT_EQ(def->AsString(), "1");

    // Names of the definitions count case; the ini file does not.
    WriteFile(Data("roruzove.ini"), "[Algemeen]\r\nVijf=6\r\n");
    GlobalSettings lower("algemeen");
    EXPECT_EQ(lower.ReadInteger("Groep2", 0), 0);
    EXPECT_EQ(lower.ReadInteger("vijf", 0), 6);
}

TEST_F(GlobalSettingsTest, AValueInTheIniFileAlwaysWins) {
    WriteFile(Data("roruzove.ini"), "[Algemeen]\r\nVlag=0\r\nVijf=5\r\nNiveau=2\r\nTekst=\r\nHalf=zes\r\n");
    GlobalSettings s("Algemeen");
    EXPECT_FALSE(s.ReadBool("Vlag", true));
    EXPECT_EQ(s.ReadInteger("Vijf", 0), 5);
    EXPECT_EQ(s.ReadInteger("Niveau", 0), 2);
    EXPECT_EQ(s.ReadString("Tekst", "x"), "");
    EXPECT_EQ(s.ReadDouble("Half", 0), 2.5);  // malformed: the definition default

    s.WriteInteger("Groep2", 1);
    EXPECT_EQ(s.ReadInteger("Groep2", 0), 1);
    EXPECT_EQ(zadmintest::ReadFile(Data("roruzove.ini")),
              "[Algemeen]\r\nVlag=0\r\nVijf=5\r\nNiveau=2\r\nTekst=\r\nHalf=zes\r\nGroep2=1\r\n");
}

TEST_F(GlobalSettingsTest, AnotherAdministrationIsTheSiblingFolder) {
    WriteFile(Basis("Admin003/roruzove.ini"), "[Algemeen]\r\nNr=3\r\n");
    WriteFile(Data("roruzove.ini"), "[Algemeen]\r\nNr=1\r\n");
    EXPECT_EQ(GlobalSettings(3, "Algemeen").ReadInteger("Nr", 0), 3);
    EXPECT_EQ(GlobalSettings(0, "Algemeen").ReadInteger("Nr", 0), 1);
    EXPECT_EQ(GlobalSettings(-2, "Algemeen").ReadInteger("Nr", 0), 1);
}

TEST_F(GlobalSettingsTest, ErrorsOfDefinitionsAndKeys) {
    GlobalSettings s("Algemeen");
    EXPECT_THROW(s.ReadInteger("", 0), EMLogic);

    WriteFile(dir_ / "inst/Settings/ztwini.dat", "ztwini { sectie { Naam = ; } }");
    EXPECT_THROW(s.ReadInteger("Vijf", 0), Exception);
    EXPECT_THROW(s.ReadBool("Vlag", false), Exception);
    // Reads that take no definition default are not affected.
    EXPECT_EQ(s.ReadDate("Datum", TDateTime(2.0)).Val, 2.0);
}

TEST_F(GlobalSettingsTest, MissingDefinitionFilesAreNoError) {
    std::filesystem::remove(dir_ / "inst/Settings/ztwini.dat");
    GlobalSettings s("Algemeen");
    EXPECT_EQ(s.ReadInteger("Vlag", 3), 3);
    EXPECT_EQ(s.ReadInteger("Groep2", 0), 42);
}

// The definitions and the ini file are kept between reads while their files
// keep their stamps; each change below, made by another process between two
// reads of one object, must show in the second. Files settle before the
// first read, so what was kept is trusted.
TEST_F(GlobalSettingsTest, AChangeByAnotherProcessBetweenTwoReadsIsSeenByTheSecond) {
    const std::string settings = dir_ / "inst/Settings";
    auto definitie = [](int vijf) {
        return "ztwini { sectie { Naam = \"Algemeen\"; value { Naam = \"Vijf\"; Default = " +
               std::to_string(vijf) + "; } } }\n";
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int vijf;
    } steps[] = {
        {"first read", [] {}, 5},
        {"definition rewritten in place, same size",
         [&] { WriteFile(settings + "/ztwini.dat", definitie(6)); }, 6},
        {"definition removed, the next group's file holds the key",
         [&] {
             std::filesystem::remove(settings + "/ztwini.dat");
             WriteFile(settings + "/ZTWINI2.DAT", definitie(7));
         },
         7},
        {"a group file with the key made in front of it",
         [&] { WriteFile(settings + "/ztwini.dat", definitie(8)); }, 8},
        {"the ini file written", [&] { WriteFile(Data("roruzove.ini"), "[Algemeen]\r\nVijf=1\r\n"); }, 1},
        {"the ini file written through another object",
         [&] { GlobalSettings("Algemeen").WriteInteger("Vijf", 2); }, 2},
        {"the ini file renamed to another case",
         [&] {
             std::filesystem::rename(Data("roruzove.ini"), Data("ROruzove.INI"));
             WriteFile(Data("ROruzove.INI"), "[Algemeen]\r\nVijf=3\r\n");
         },
         3},
        {"the ini file deleted, the folder renamed to another case",
         [&] {
             std::filesystem::remove(Data("ROruzove.INI"));
             std::filesystem::rename(settings, dir_ / "inst/SETTINGS");
         },
         8},
    };
    WriteFile(settings + "/ztwini.dat", definitie(5));
    GlobalSettings s("Algemeen");
    int voor = 5;
    for (const Step& step : steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_EQ(s.ReadInteger("Vijf", 0), voor) << step.what;
        ASSERT_EQ(s.ReadInteger("Vijf", 0), voor) << step.what;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            step.change();
            _exit(0);
        }
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
        EXPECT_EQ(s.ReadInteger("Vijf", 0), step.vijf) << step.what;
        voor = step.vijf;
    }
    // A write of this process is seen by the next read at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(s.ReadInteger("Vijf", 0), voor);
    GlobalSettings("Algemeen").WriteInteger("Vijf", 4);
    EXPECT_EQ(s.ReadInteger("Vijf", 0), 4);
}

TEST(GlobalSettingsNoAdmin, ConstructionRaisesWithoutAnAdministration) {
    Administratie::Destroy();
    EXPECT_THROW(GlobalSettings("Algemeen"), EMLogic);
    EXPECT_THROW(GlobalSettings(2, "Algemeen"), EMLogic);
}

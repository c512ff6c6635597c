#include "Devudo/Autorisatie.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "devudo_fixture.h"
#include "rtl/Exception.h"

using namespace Devudo;

namespace {

const char* const kLade = "{50789D4F-9CAA-430a-A7FE-477CC06A36AF}";
const char* const kAanmelden = "{E2253C51-348D-44e3-9D0C-FD54F107B2CD}";
const char* const kLadeOpenen = "{DC7CD844-6AEE-48dd-B865-CF28168B1F24}";

struct GuidCase {
    const char* text;
    bool ok;
    uint32_t d1;
    uint16_t d2, d3;
    uint8_t d4[8];
    const char* why;
};

}  // namespace

TEST(AutorisatieGuid, ParseQuirks) {
    const GuidCase cases[] = {
        {kLade,
         true,
         0x50789D4F,
         0x9CAA,
         0x430A,
         {0xA7, 0xFE, 0xFC, 0x77, 0xCC, 0x06, 0xA3, 0x6A},
         "the hyphen at 25 makes \"-4\" read as minus four; position 37 is unused"},
        {"{00000001-0002-0003-0405-060708090A0B}",
         true,
         1,
         2,
         3,
         {0x04, 0x05, 0x00, 0x60, 0x70, 0x80, 0x90, 0xA0},
         "\"-0\" gives 00; the pairs are shifted by one, so the byte after it reads \"60\""},
        {"{0000000G-0000-0000-0000-000000000000}",
         true,
         0,
         0,
         0,
         {0, 0, 0, 0, 0, 0, 0, 0},
         "a letter beyond f passes the check and stops its field"},
        {"{12zz5678-0000-0000-0000-000000000000}",
         true,
         0x12,
         0,
         0,
         {0, 0, 0, 0, 0, 0, 0, 0},
         "conversion stops at the first non-hex character"},
        {"{FFFFFFFF-FFFF-0000-0000-000000000000}",
         true,
         0x7FFFFFFF,
         0xFFFF,
         0,
         {0, 0, 0, 0, 0, 0, 0, 0},
         "a first field above 7FFFFFFF is held at 7FFFFFFF"},
        {"{00000001x0002x0003x0405x060708090A0B}",
         true,
         1,
         2,
         3,
         {0x04, 0x05, 0x00, 0x60, 0x70, 0x80, 0x90, 0xA0},
         "positions 10, 15, 20 and 25 are not checked"},
        {"{00000001-0002-0003-0405-060708090A0}", false, 0, 0, 0, {0}, "37 characters"},
        {"{00000001-0002-0003-0405-060708090A0BC}", false, 0, 0, 0, {0}, "39 characters"},
        {"(00000001-0002-0003-0405-060708090A0B}", false, 0, 0, 0, {0}, "no opening brace"},
        {"{00000001-0002-0003-0405-060708090A0B)", false, 0, 0, 0, {0}, "no closing brace"},
        {"{0000 001-0002-0003-0405-060708090A0B}", false, 0, 0, 0, {0}, "a space in a checked position"},
    };
    for (const GuidCase& c : cases) {
        SCOPED_TRACE(c.why);
        GUID g;
        std::memset(&g, 0xEE, sizeof g);
        ASSERT_EQ(Autorisatie::GuidStrToBin(c.text, g), c.ok);
        EXPECT_EQ(g.Data1, c.d1);
        EXPECT_EQ(g.Data2, c.d2);
        EXPECT_EQ(g.Data3, c.d3);
        for (int j = 0; j < 8; ++j) EXPECT_EQ(g.Data4[j], c.d4[j]) << j;
    }
}

TEST(AutorisatieMaakValue, HandComputedVectors) {
    // The chaining words start from the GUID bytes as little-endian words
    // 50789D4F 430A9CAA 77FCFEA7 6AA306CC; the message is the decimal number.
    struct {
        int32_t nr;
        const char* value;
    } const cases[] = {
        {7, "d4531de03654f3d62a59e6b3c2eb6958"},    {8, "3da1c22424a8cb92733791386bdefaaa"},
        {0, "d4ae5a52f5697ef2e77be9adde1f3b78"},    {-1, "72915bfbfd146009cd256d6fe91f42c9"},
        {1234, "c91e28e7be83001dbe8683b8521d081c"},
    };
    for (const auto& c : cases) EXPECT_EQ(Autorisatie::MaakValue(kLade, c.nr), c.value) << c.nr;
    EXPECT_EQ(Autorisatie::MaakValue("{FFFFFFFF-0000-0000-0000-000000000000}", 7),
              "996e7324150495c9c892d66a143f3917");
    EXPECT_EQ(Autorisatie::MaakValue("Retourpinnen", 7), "");
}

TEST(AutorisatieDefaults, OnlyTheAutomaticDrawerIsAllowed) {
    EXPECT_TRUE(Autorisatie::GetDefault(kLade));
    EXPECT_FALSE(Autorisatie::GetDefault("{50789d4f-9caa-430a-a7fe-477cc06a36af}"));
    EXPECT_FALSE(Autorisatie::GetDefault(kAanmelden));
    Autorisatie a;
    EXPECT_TRUE(a.Get(kLade));
    EXPECT_FALSE(a.Get(kAanmelden));
    a.Set(kLade, false);
    EXPECT_FALSE(a.Get(kLade));
}

class AutorisatieFile : public devudotest::AdminTest {};

TEST_F(AutorisatieFile, NamesInTheFirstTillsFolder) {
    EXPECT_EQ(Autorisatie::FileNaam(7), "C:\\zelto\\Admin001\\tolva001\\autor007");
    EXPECT_EQ(Autorisatie::FileNaam(0), "C:\\zelto\\Admin001\\tolva001\\autor000");
    EXPECT_EQ(Autorisatie::FileNaam(1234), "C:\\zelto\\Admin001\\tolva001\\autor1234");
}

TEST_F(AutorisatieFile, StoresInKeyOrderAndReadsBack) {
    std::filesystem::create_directories(Data("tolva001"));
    Autorisatie a;
    a.Set(kLadeOpenen, true);
    a.Set(kAanmelden, false);
    a.Set(kLade, true);
    a.Opslaan(7);
    EXPECT_EQ(devudotest::ReadFile(Data("tolva001/autor007")),
              std::string(kLade) + "=d4531de03654f3d62a59e6b3c2eb6958\r\n" + kLadeOpenen + "=" +
                  Autorisatie::MaakValue(kLadeOpenen, 7).str() + "\r\n" + kAanmelden + "=\r\n");
    Autorisatie b;
    b.Inlezen(7);
    EXPECT_EQ(b.Items(), a.Items());
}

TEST_F(AutorisatieFile, ForgedEntriesReadAsRefused) {
    const std::string lade = std::string(kLade);
    devudotest::WriteFile(
        Data("tolva001/autor008"),
        // Copied from number 7's file.
        lade + "=d4531de03654f3d62a59e6b3c2eb6958\r\n" +
            // Right for 8 but upper case.
            kLadeOpenen + "=" + Autorisatie::MaakValue(kLadeOpenen, 8).UpperCase().str() + "\n" +
            // Right for 8, LF only, trailing blanks.
            kAanmelden + "=" + Autorisatie::MaakValue(kAanmelden, 8).str() + "  \n" + "no equals sign\r\n");
    Autorisatie a;
    a.Inlezen(8);
    EXPECT_FALSE(a.Get(kLade));
    EXPECT_FALSE(a.Get(kLadeOpenen));
    EXPECT_TRUE(a.Get(kAanmelden));
    EXPECT_EQ(a.Items().size(), 3u);
}

TEST_F(AutorisatieFile, ReadingKeepsOtherEntriesAndMissingFileChangesNothing) {
    Autorisatie a;
    a.Set(kLadeOpenen, true);
    a.Inlezen(5);  // no file
    EXPECT_TRUE(a.Get(kLadeOpenen));
    devudotest::WriteFile(Data("tolva001/autor005"), std::string(kAanmelden) + "=\r\n");
    a.Inlezen(5);
    EXPECT_TRUE(a.Get(kLadeOpenen));
    EXPECT_EQ(a.Items().size(), 2u);
}

TEST_F(AutorisatieFile, OverlongLineRaisesAfterKeepingEarlierEntries) {
    devudotest::WriteFile(
        Data("tolva001/autor005"),
        std::string(kAanmelden) + "=\r\n" + std::string(128, 'x') + "=\r\n" + kLadeOpenen + "=\r\n");
    Autorisatie a;
    EXPECT_THROW(
        {
            try {
                a.Inlezen(5);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "[int scanf_s(FILE *, char *, int)] buffer te klein");
                throw;
            }
        },
        Exception);
    EXPECT_EQ(a.Items().size(), 1u);
}

TEST_F(AutorisatieFile, FailedStoreIsReportedAndKeepsTheOldFile) {
    // A folder where the file's folder should be: nothing can be written.
    devudotest::WriteFile(Data("tolva001"), "not a folder");
    Autorisatie a;
    a.Set(kLade, true);
    EXPECT_THROW(a.Opslaan(3), EWriteError);
    std::filesystem::remove(Data("tolva001"));
    std::filesystem::create_directories(Data("tolva001"));
    devudotest::WriteFile(Data("tolva001/autor003"), "old\r\n");
    std::filesystem::permissions(Data("tolva001"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_THROW(a.Opslaan(3), EWriteError);
        EXPECT_EQ(devudotest::ReadFile(Data("tolva001/autor003")), "old\r\n");
    }
    std::filesystem::permissions(Data("tolva001"), std::filesystem::perms::owner_all);
}

TEST_F(AutorisatieFile, VerwijderDeletesAndToleratesAMissingFile) {
    devudotest::WriteFile(Data("tolva001/autor004"), "x=\r\n");
    Autorisatie::Verwijder(4);
    EXPECT_FALSE(devudotest::Exists(Data("tolva001/autor004")));
    EXPECT_NO_THROW(Autorisatie::Verwijder(4));
}

TEST(AutorisatieNoAdmin, FileNameNeedsAnAdministration) {
    EXPECT_ANY_THROW(Autorisatie::FileNaam(1));
}

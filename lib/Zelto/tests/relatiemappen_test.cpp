// Document folders of relations: the proposed name and the questions of a new
// folder, finding a folder by pattern and recording a relation's folder.
#include "Zelto/relations/RelatieMappen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/TekstLijst.h"
#include "bestsource_test_helper.h"
#include "forms/Dialogs.h"
#include "testsupport/ProductNameGuard.h"

namespace {

// Answers the input boxes from a list (nullopt: Cancel) and records every
// box with the value it proposed.
class Antwoorden : public TDialogService {
public:
    Antwoorden() : vorige_(SetDialogService(this)) {}
    ~Antwoorden() override { SetDialogService(vorige_); }

    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT) override {
        boxen.push_back(Caption.str() + "|" + Text.str());
        return IDOK;
    }
    bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) override {
        vragen.push_back(Caption.str() + "|" + Prompt.str() + "|" + Value.str());
        if (antwoorden.empty()) {
            ADD_FAILURE() << "unexpected input box";
            return false;
        }
        const std::optional<std::string> a = antwoorden.front();
        antwoorden.pop_front();
        if (!a) return false;
        Value = AnsiString(*a);
        return true;
    }
    bool Execute(TCommonDialog*) override { return false; }

    std::deque<std::optional<std::string>> antwoorden;
    std::vector<std::string> vragen;
    std::vector<std::string> boxen;

private:
    TDialogService* vorige_;
};

// Memo 4, name 20, card number 3.
const std::string kBest =
    zcardtest::Crlf({"[0]Memo:", "04/18/01/11", "Naam:", "20/03/01/11", "[42]Nr:", "03/19/01/11"});

std::string Kaart(const std::string& naam, const std::string& nr) {
    std::string n = naam;
    n.resize(20, ' ');
    return "memo" + n + nr;
}

class MappenTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        Layout("best", kBest);
        // Header: highest record 4, no free record.
        zadmintest::WriteFile(Data("best"), "4   " + std::string("0").append(19, ' ') + "   " +
                                                Kaart("Jansen, P.", "123") + Kaart(",Bakker", "007") +
                                                Kaart("De/Vries: A", "045"));
        std::filesystem::create_directories(Data("docs"));
        product_.Set("ZeltoFB");  // workstation 995, for the named locks
    }
    void TearDown() override { CardTest::TearDown(); }
    AnsiString Docs() const { return "C:\\zelto\\Admin001\\docs"; }
    void Ini(const std::string& tekst) { zadmintest::WriteFile(Data("DirAlgemeen.ini"), tekst); }

    Antwoorden dlg_;
};

TEST_F(MappenTest, ProposesTheRelationsNameAndCancelCreatesNothing) {
    const struct {
        long recnr;
        const char* ini;
        const char* voorstel;
    } cases[] = {
        {2, "", "123_Jansen"},
        {3, "", "7_Bakker"},  // a leading comma goes on its own
        {4, "[Algemeen]\r\nPadMetRelNr=0\r\n", "DeVries A"},
        {2, "[Algemeen]\r\nPadMetRelNr=5\r\n", "123_Jansen"},
    };
    for (const auto& c : cases) {
        Ini(c.ini);
        dlg_.vragen.clear();
        dlg_.antwoorden = {std::nullopt};
        EXPECT_EQ(ztlib::MakeDirectory(Docs(), c.recnr), "");
        ASSERT_EQ(dlg_.vragen.size(), 1u);
        EXPECT_EQ(dlg_.vragen[0], std::string("Nieuwe map toevoegen|Naam van de nieuwe map:|") + c.voorstel);
    }
    EXPECT_TRUE(std::filesystem::is_empty(Data("docs")));
    EXPECT_TRUE(dlg_.boxen.empty());
}

TEST_F(MappenTest, RefusedAnswersAreAskedAgainThenTheFolderIsMadeWithItsSubFolders) {
    Ini("[Algemeen]\r\naantal=2\r\ndir_1=*Offertes\r\ndir_2=Facturen*\r\n");
    std::filesystem::create_directories(Data("docs/Bestaat"));
    dlg_.antwoorden = {"a/b", "bestaat", "", "Nieuw"};
    EXPECT_EQ(ztlib::MakeDirectory(Docs(), 2), "Nieuw");
    ASSERT_EQ(dlg_.vragen.size(), 4u);
    // The refused answer comes back as the proposal.
    EXPECT_EQ(dlg_.vragen[1], "Nieuwe map toevoegen|Naam van de nieuwe map:|a/b");
    const std::vector<std::string> boxen = {
        "Directory maken|De volgende tekens mogen niet in een directorynaam voorkomen:\n"
        "                 \\ / : * ? \" < > |",
        "Directory maken|De opgegeven directorynaam bestaat al!",
        "Directory maken|De opgegeven directorynaam bestaat al!",  // the empty name is the base folder
    };
    EXPECT_EQ(dlg_.boxen, boxen);
    EXPECT_TRUE(std::filesystem::is_directory(Data("docs/Nieuw/Offertes")));
    EXPECT_TRUE(std::filesystem::is_directory(Data("docs/Nieuw/Facturen")));
}

TEST_F(MappenTest, AFolderThatCannotBeMadeIsReportedAsAFailure) {
    dlg_.antwoorden = {"Nieuw"};
    EXPECT_EQ(ztlib::MakeDirectory("C:\\zelto\\Admin001\\geen\\docs", 2), "");
    ASSERT_EQ(dlg_.boxen.size(), 1u);
    EXPECT_EQ(dlg_.boxen[0],
              "Directory maken|De directory C:\\zelto\\Admin001\\geen\\docs\\Nieuw kan niet worden gemaakt.");
}

TEST_F(MappenTest, FindsAFolderByPattern) {
    for (const char* map : {"Klanten", "123_Jansen", "oud_456"})
        std::filesystem::create_directories(Data("docs/") + map);
    zadmintest::WriteFile(Data("docs/bestand_456"), "geen map");
    const struct {
        const char* patroon;
        const char* gevonden;
        const char* daarna;
    } cases[] = {
        {"KLANTEN", "klanten", "KLANTEN"},
        {"*456", "oud_456", "456"},
        {"123*", "123_jansen", "123"},
        {"*jan*", "123_jansen", "jan"},
        {"*JAN*", "", "JAN"},  // compared with case against the lower-cased name
        {"klant", "", "klant"},
        {"*", "", ""},
    };
    for (const auto& c : cases) {
        AnsiString patroon = c.patroon;
        const AnsiString gevonden = ztlib::ZoekDirectory(Docs(), patroon);
        EXPECT_EQ(gevonden, *c.gevonden ? Docs() + "\\" + c.gevonden : AnsiString()) << c.patroon;
        EXPECT_EQ(patroon, c.daarna) << c.patroon;
    }
    AnsiString patroon = "x";
    EXPECT_EQ(ztlib::ZoekDirectory("C:\\zelto\\nergens", patroon), "");
}

TEST_F(MappenTest, ARecordedFolderReplacesTheFormerOne) {
    ASSERT_TRUE(ztlib::OpslaanRelDir("C:\\docs\\eerste", 3));
    ASSERT_TRUE(ztlib::OpslaanRelDir("C:\\docs\\tweede", 3));
    const std::string pnt = zadmintest::ReadFile(Data("rel_dir.pnt"));
    ASSERT_EQ(pnt.size(), 12u);
    int32_t start = 0;
    std::memcpy(&start, pnt.data() + 8, 4);
    std::vector<AnsiString> regels;
    EXPECT_EQ(ztlib::LeesTekstLijst("rel_dir", start, regels), 3);
    EXPECT_EQ(regels, std::vector<AnsiString>{"C:\\docs\\tweede"});
    // The first list went to the free list: one list is left.
    const std::string tekst = zadmintest::ReadFile(Data("rel_dir"));
    ASSERT_EQ(tekst.size(), 3u * 89);
    int32_t vrij = 0;
    std::memcpy(&vrij, tekst.data() + 85, 4);
    EXPECT_EQ(vrij, start == 2 ? 3 : 2);
}

TEST_F(MappenTest, ARefusedLockRecordsNothing) {
    const ztlib::t_ZtLockFileFunc echt = ztlib::ZtLockFile;
    ztlib::ZtLockFile = [](const AnsiString&, int32_t, int32_t&) -> int32_t { return -6; };
    const bool ok = ztlib::OpslaanRelDir("C:\\docs\\x", 2);
    ztlib::ZtLockFile = echt;
    EXPECT_FALSE(ok);
    EXPECT_EQ(dlg_.boxen.size(), 1u);
    EXPECT_FALSE(zadmintest::Exists(Data("rel_dir.pnt")));
}

}  // namespace

// Card groups: the group layout file, group records and the group index sets.
#include <gtest/gtest.h>

#include <string>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "testsupport/Catch.h"

using ztlib::TBestSource;
using zttest::Catch;

namespace {

const std::string kLayout =
    zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Naam:", "06/03/01/11", "[42]Nr:", "03/19/01/11"});

class GroepenTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("rel", kLayout);
    }
    void Grl(const std::string& inhoud) { zadmintest::WriteFile(Data("rel.grl"), inhoud); }
    long Voeg(TBestSource& bron, const char* naam, const bool* groepen) {
        TStringList velden;
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, naam);
        return bron.InsertRecordBasis(&velden, true, groepen);
    }
};

TEST_F(GroepenTest, LayoutFileIsReadWithStandardGroupsFoundByWord) {
    Grl(zcardtest::Crlf({"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L"}));
    TBestSource bron("rel");
    TBestSource::t_GroepenLayout layout;
    bron.GetGroepenLayout(layout);
    EXPECT_TRUE(layout.m_Actief);
    EXPECT_EQ(layout.m_LayoutNaam, "Relaties");
    EXPECT_EQ(layout.GroepNr(ztlib::gnKlant), 0);
    EXPECT_EQ(layout.GroepNr(ztlib::gnCrediteur), 1);  // falls back to "leverancier"
    EXPECT_EQ(layout.GroepNr(ztlib::gnDebiteur), -1);
    EXPECT_EQ(layout.GroepNr(ztlib::gnGeen), -1);
    EXPECT_EQ(layout.GroepNr('L'), 1);
    EXPECT_EQ(layout.GroepNr("KLANT"), 0);
    EXPECT_EQ(layout.GroepNaam(1), ztlib::gnLeverancier);
    EXPECT_EQ(layout.GroepNaam(5), ztlib::gnGeen);
    EXPECT_EQ(layout.GetAantalIngebruik(), 2);
    EXPECT_EQ(bron.GetRelGroepInkoop(), ztlib::gnCrediteur);
    EXPECT_EQ(bron.GetRelGroepVerkoop(), ztlib::gnKlant);
    bool vlaggen[16] = {false, true};
    EXPECT_TRUE(layout.Contains(vlaggen, ztlib::gnLeverancier));
    EXPECT_FALSE(layout.Contains(vlaggen, ztlib::gnKlant));
    EXPECT_FALSE(layout.Contains(vlaggen, ztlib::gnProspect));
}

TEST_F(GroepenTest, MalformedLayoutsLeaveTheCardFileWithoutGroups) {
    const struct {
        std::string inhoud;
        const char* reden;
    } gevallen[] = {
        {zcardtest::Crlf({"Relaties", "Klanten", "01/K"}), "no @ line"},
        {zcardtest::Crlf({"@Relaties", "Klanten", "1/K"}), "one digit"},
        {zcardtest::Crlf({"@Relaties", "Klanten", "17/K"}), "beyond 16"},
        {zcardtest::Crlf({"@Relaties", "Klanten", "00/K"}), "below 1"},
        {zcardtest::Crlf({"@Relaties", "Klanten"}), "a name without its code"},
        {"@Relaties\r\nKlanten\r\n01/K", "the last code line has no line break"},
    };
    for (const auto& g : gevallen) {
        Grl(g.inhoud);
        TBestSource bron("rel");
        EXPECT_EQ(bron.ReadGroepenLayout(), -1) << g.reden;
        TBestSource::t_GroepenLayout layout;
        bron.GetGroepenLayout(layout);
        EXPECT_FALSE(layout.m_Actief) << g.reden;
    }
    Grl("@" + std::string(300, 'x') + "\r\n");
    EXPECT_EQ(Catch<Exception>([] { TBestSource bron("rel"); }).Message.str(),
              "[int scanf_s(FILE *, char *, int)] buffer te klein");
    std::remove(Data("rel.grl").c_str());
    TBestSource zonder("rel");
    EXPECT_EQ(zonder.ReadGroepenLayout(), 0);
}

TEST_F(GroepenTest, SavedLayoutHasTheseBytesAndReadsBack) {
    TBestSource::t_GroepenLayout layout;
    layout.m_LayoutNaam = "Artikelen";
    layout.Groep(0) = {"Actief", 'A'};
    layout.Groep(11) = {"Niet actief", 'N'};
    layout.Opslaan("rel");
    EXPECT_EQ(zadmintest::ReadFile(Data("rel.grl")),
              "@Artikelen\r\nActief\r\n01/A\r\nNiet actief\r\n12/N\r\n");
    TBestSource bron("rel");
    TBestSource::t_GroepenLayout terug;
    bron.GetGroepenLayout(terug);
    EXPECT_TRUE(terug.m_Actief);
    EXPECT_EQ(terug.GroepNr(ztlib::gnNietActief), 11);
    // "actief" is contained in "Niet actief" too: the first group wins.
    EXPECT_EQ(terug.GroepNr(ztlib::gnActief), 0);
}

TEST_F(GroepenTest, GroupRecordsHoldTheLettersOfTheGroupsInUse) {
    Grl(zcardtest::Crlf({"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L"}));
    TBestSource bron("rel");
    bool alleenDrie[16] = {};
    alleenDrie[3] = true;
    bron.PutGroepen(2, alleenDrie);
    EXPECT_EQ(zadmintest::ReadFile(Data("rel.grp")), std::string(32, '\0'));
    bool beide[16] = {true, true};
    bron.PutGroepen(3, beide);
    EXPECT_EQ(zadmintest::ReadFile(Data("rel.grp")).substr(32), "KL" + std::string(14, '\0'));

    // A byte that is not the group's letter is no membership.
    zadmintest::WriteFile(Data("rel.grp"), std::string(16, '\0') + "XL" + std::string(14, '\0'));
    bool vlaggen[16];
    bron.GetGroepenData(2, vlaggen);
    EXPECT_FALSE(vlaggen[0]);
    EXPECT_TRUE(vlaggen[1]);
    EXPECT_EQ(bron.GetGroepIndexValue(2), 1);
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { bron.GetGroepen(0); }).Message.str().substr(0, 38),
              "Voorwaarde niet voldaan: record_nr > 0");
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { bron.GetGroepenData(0, vlaggen); }).Message.str().substr(0, 38),
              "Voorwaarde niet voldaan: recnr_pnt > 0");
}

TEST_F(GroepenTest, WithoutGroupsFlagsAreFalseOrLeftAlone) {
    TBestSource bron("rel");
    bool vlaggen[16];
    for (bool& v : vlaggen) v = true;
    bron.GetGroepenData(vlaggen);
    EXPECT_TRUE(vlaggen[0] && vlaggen[15]);
    bron.GetGroepenData(2, vlaggen);
    EXPECT_FALSE(vlaggen[0] || vlaggen[15]);
    EXPECT_EQ(bron.GetGroepIndexValue(), -1);
    bron.SetGroepIndex(2);
    EXPECT_EQ(bron.GetGroepIndex(), -1);
}

TEST_F(GroepenTest, GroupIndexSetsHoldOnlyTheirMembersAndCloseByPosition) {
    Grl(zcardtest::Crlf(
        {"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L", "Prospects", "03/P", "Dealers", "04/D"}));
    TBestSource bron("rel");
    bool klant[16] = {true};
    bool leverancier[16] = {false, true};
    bool beide[16] = {true, true};
    Voeg(bron, "Dirk", klant);
    Voeg(bron, "Bea", leverancier);
    Voeg(bron, "Ali", beide);
    Voeg(bron, "Cor", nullptr);
    bron.OpenGroepIndex(0);
    bron.OpenGroepIndex(1);
    auto keten = [&](int groep) {
        std::vector<long> k;
        auto& index = *bron.GetGrpIndexen(groep)[0];
        for (long r = index.Zoek("", false); r != 0 && k.size() < 10; r = index.Volgende(r)) k.push_back(r);
        return k;
    };
    EXPECT_EQ(keten(0), (std::vector<long>{4, 2}));
    EXPECT_EQ(keten(1), (std::vector<long>{4, 3}));
    // A group set has no card-number index.
    EXPECT_EQ(bron.GetGrpIndexen(0)[1], nullptr);
    EXPECT_EQ(zcardtest::Gebreken(bron), "");

    bron.OpenGroepIndex(2);
    bron.OpenGroepIndex(3);
    bron.CloseGroepIndex(3);
    EXPECT_TRUE(bron.GetGrpIndexen(3).empty());
    EXPECT_FALSE(bron.GetGrpIndexen(2).empty());
    bron.CloseGroepIndex(0);
    for (int g = 0; g < 16; ++g) EXPECT_TRUE(bron.GetGrpIndexen(g).empty());
    bron.SetGroepIndex(2);
    EXPECT_EQ(bron.GetGroepIndex(), 2);
    bron.SetGroepIndex(16);
    EXPECT_EQ(bron.GetGroepIndex(), -1);
}

}  // namespace

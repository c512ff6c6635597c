// Card filters, full-text scans, ranged searches and positioning by key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "testsupport/Catch.h"

using ztlib::TBestSource;
using zttest::Catch;

namespace {

// Memo 6 (the name), name 10, address 12, date 10, card number 3; search keys
// 44 (the address, 4) and 46 (the date, 4): slot 45 is left out.
const std::string kLayout = zcardtest::Crlf(
    {"[0]Memo:", "06/18/01/11*0106", "Naam:", "10/03/01/11", "Adres:", "12/04/01/11", "Datum:", "10/05/01/11",
     "[42]Nr:", "03/19/01/11", "[44]Straat:", "04/20/01/20*0204", "[46]Dag:", "04/21/01/20*0304"});

class ZoekTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("rel", kLayout);
        bron = std::make_unique<TBestSource>("rel");
    }
    long Voeg(const char* naam, long nummer, const char* adres = "", const char* datum = "",
              const bool* groepen = nullptr) {
        TStringList velden;
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, naam);
        velden.Put(2, adres);
        velden.Put(3, datum);
        velden.Put(42, AnsiString(nummer));
        // Memo codes stop at the first undefined extra slot (43): 44 is filled here.
        velden.Put(44, adres);
        return bron->InsertRecordBasis(&velden, true, groepen);
    }
    static std::unique_ptr<TStringList> Kaart(const char* naam, const char* adres = "") {
        auto k = std::make_unique<TStringList>();
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) k->Add("");
        k->Put(1, naam);
        k->Put(2, adres);
        return k;
    }
    // Names of every card a ranged search finds.
    std::vector<std::string> Reeks(const char* van, const char* tot, int veld,
                                   TBestSource::AbstractFilter* filter = nullptr) {
        std::vector<std::string> namen;
        for (long r = bron->FindFirst(van, tot, veld, filter, nullptr, 0); r != 0;
             r = bron->FindNext(nullptr))
            namen.push_back(bron->GetFieldDOS(1).str());
        return namen;
    }
    std::unique_ptr<TBestSource> bron;
};

TEST_F(ZoekTest, FiltersTestOneFieldOfACard) {
    using F = TBestSource;
    const struct {
        std::shared_ptr<F::AbstractFilter> filter;
        const char* waarde;
        bool past;
        const char* reden;
    } gevallen[] = {
        {std::make_shared<F::RangeFilter>(1, "b", "d"), "Bakker", true, "inside"},
        {std::make_shared<F::RangeFilter>(1, "b", "d"), "De Vries", true, "prefix equals the upper bound"},
        {std::make_shared<F::RangeFilter>(1, "b", "d"), "Dijkstra", true, "prefix equals the upper bound"},
        {std::make_shared<F::RangeFilter>(1, "b", "d"), "Alberts", false, "below"},
        {std::make_shared<F::RangeFilter>(1, "b", "d"), "Eerens", false, "above"},
        {std::make_shared<F::RangeFilter>(1, "", "m"), "Mulder", true, "no lower bound"},
        {std::make_shared<F::RangeFilter>(1, "", "m"), "Nijhof", false, "beyond m"},
        {std::make_shared<F::PartFilter>(1, "straat"), "Dorpsstraat 1", true, "contains"},
        {std::make_shared<F::PartFilter>(1, ""), "Dorpsstraat 1", false, "an empty part passes nothing"},
        {std::make_shared<F::DblRangeFilter>(1, 0, 10), "", true, "empty counts 0"},
        {std::make_shared<F::DblRangeFilter>(1, 0, 10), "10,5", false, "above"},
        {std::make_shared<F::DblEqualFilter>(1, 2.5), "2,5", true, "equal"},
        {std::make_shared<F::EmptyFilter>(1), "", true, "empty"},
        {std::make_shared<F::EmptyFilter>(1), "x", false, "not empty"},
        {std::make_shared<F::DateRangeFilter>(1, EncodeDate(2024, 1, 1).Val, EncodeDate(2024, 12, 31).Val),
         "15-06-2024", true, "in the year"},
        {std::make_shared<F::DateRangeFilter>(1, EncodeDate(2024, 1, 1).Val, EncodeDate(2024, 12, 31).Val),
         "geen", false, "no date"},
        {std::make_shared<F::DateEqualFilter>(1, EncodeDate(2024, 6, 15).Val + 0.5), "15-06-2024", false,
         "the filter has a time of day"},
        {std::make_shared<F::DateEqualFilter>(1, EncodeDate(2024, 6, 15).Val), "15-06-2024", true,
         "same day"},
        {std::make_shared<F::NegateFilter>(new F::EmptyFilter(1)), "x", true, "negated"},
        {std::make_shared<F::AndFilter>(), "x", true, "an empty and passes"},
        {std::make_shared<F::OrFilter>(), "x", false, "an empty or fails"},
    };
    for (const auto& g : gevallen) EXPECT_EQ(g.filter->TestCard(Kaart(g.waarde).get()), g.past) << g.reden;

    F::OrFilter of;
    of.AddFilter(new F::PartFilter(1, "zz"));
    of.AddFilter(new F::PartFilter(2, "weg"));
    EXPECT_TRUE(of.TestCard(Kaart("Jan", "Dorpsweg 1").get()));
    EXPECT_FALSE(of.TestCard(Kaart("Jan", "Kerkstraat").get()));
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { of.AddFilter(nullptr); }).Message.str().substr(0, 37),
              "Voorwaarde niet voldaan: filter != 0\n");
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { of.TestCard(nullptr); }).Message.str().substr(0, 35),
              "Voorwaarde niet voldaan: card != 0\n");
}

TEST_F(ZoekTest, ScanFindsCardsHoldingEveryWord) {
    Voeg("JANSEN", 1, "Dorpsweg 12");
    Voeg("Jansen", 2, "Kerkstraat");
    Voeg("Pietersen", 3, "Jan St 12");
    const long vrij = Voeg("Jan vrij 12", 4);
    bron->RemoveRecordEx(vrij);
    std::vector<TBestSource::t_ScanResult> gevonden;
    EXPECT_TRUE(bron->ScanRecords("jan 12", gevonden, {}, nullptr));
    ASSERT_EQ(gevonden.size(), 2u);
    EXPECT_EQ(gevonden[0].RecNr, 2);
    // "jan" in the memo code and the name, "12" in the address.
    EXPECT_EQ(gevonden[0].VeldNrs, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(gevonden[1].RecNr, 4);
    EXPECT_EQ(gevonden[1].VeldNrs, (std::vector<int32_t>{2, 2}));

    std::vector<long> recnrs;
    EXPECT_FALSE(bron->ScanRecords("Jan", recnrs, {}));
    int aanroepen = 0;
    EXPECT_FALSE(bron->ScanRecords("jan", recnrs, [&](int, int) { return ++aanroepen > 1; }));
    EXPECT_EQ(aanroepen, 1);
    EXPECT_TRUE(recnrs.empty());
    bool groepen[16] = {true};
    EXPECT_TRUE(bron->ScanRecords("jansen", recnrs, {}, groepen));  // no groups: no effect
    EXPECT_EQ(recnrs, (std::vector<long>{2, 3}));
}

TEST_F(ZoekTest, RangedSearchesOverTextAndNumbers) {
    Voeg("Abel", 100, "Laan 1");
    Voeg("ABBA", 150, "Weg 2");
    Voeg("Anna", 199, "Laan 3");
    Voeg("Bert", 200, "Pad 4");
    Voeg("Abt", 99, "Laan 5");
    EXPECT_EQ(Reeks("ab", "ab", 0), (std::vector<std::string>{"ABBA", "Abel", "Abt"}));
    EXPECT_EQ(Reeks("an", "", 0), (std::vector<std::string>{"Anna", "Bert"}));
    EXPECT_EQ(Reeks("100", "199", 42), (std::vector<std::string>{"Abel", "ABBA", "Anna"}));
    EXPECT_EQ(Reeks("100", "x", 42), (std::vector<std::string>{}));
    // The filter never lets a card beyond the bound through.
    TBestSource::PartFilter laan(2, "laan");
    EXPECT_EQ(Reeks("a", "ab", 0, &laan), (std::vector<std::string>{"Abel", "Abt"}));
    EXPECT_EQ(Reeks("150", "199", 42, &laan), (std::vector<std::string>{"Anna"}));
    TBestSource::PartFilter pad(2, "pad");
    EXPECT_EQ(Reeks("a", "ab", 0, &pad), (std::vector<std::string>{}));
    // A search on an extra slot after a gap in the run uses that slot's index
    // (equal keys: the card inserted last first).
    EXPECT_EQ(Reeks("laan", "laan", 44), (std::vector<std::string>{"Abt", "Anna", "Abel"}));
    EXPECT_THROW(bron->FindFirst("a", "", 45, nullptr, nullptr, 0), ztlib::EMLOutOfRange);
    EXPECT_THROW(bron->FindFirst("a", "", 1, nullptr, nullptr, 0), ztlib::EMLOutOfRange);
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { bron->FindNext(nullptr); }).Message.str().substr(0, 37),
              "Voorwaarde niet voldaan: m_RecNr > 0\n");
    TStringList lijst;
    EXPECT_EQ(bron->FindFirst("bert", "", 0, nullptr, &lijst, 0), 5);
    ASSERT_EQ(lijst.Count, 7);
    EXPECT_EQ(lijst.Get(1), "Bert");
}

TEST_F(ZoekTest, PositioningByKeyAndNeighbours) {
    Voeg("Kees", 7);
    Voeg("Anna", 8);
    Voeg("kees", 9);
    Voeg("Piet", 10);
    TStringList lijst;
    EXPECT_EQ(bron->FirstRecord(&lijst, "zzz", 0, 0), 5);  // every key below: the last card
    EXPECT_EQ(bron->FirstRecordExact(&lijst, "piet", 0, 0), 5);
    // Equal keys: the one inserted last comes first.
    EXPECT_EQ(bron->FirstRecordExact(&lijst, "KEES", 0, 0), -4);
    EXPECT_EQ(lijst.Get(1), "kees");
    EXPECT_EQ(bron->FirstRecordExact(&lijst, "Jan", 0, 0), 0);
    EXPECT_EQ(lijst.Count, 0);
    EXPECT_EQ(bron->FirstRecordExact(&lijst, "007", 42, 0), 2);
    EXPECT_EQ(bron->FirstRecordExact(nullptr, "7", 42, 0), 2);

    EXPECT_EQ(bron->FirstRecord(nullptr, "", 0, 0), 3);
    EXPECT_EQ(bron->NextRecord(&lijst, 3), 4);
    EXPECT_EQ(lijst.Get(1), "Anna");  // the card given, not its neighbour
    EXPECT_EQ(bron->GetRecordNummer(), 3);
    EXPECT_EQ(bron->NextRecord(nullptr, 5), 0);
    EXPECT_EQ(bron->PrevRecord(nullptr, 4), 3);
    EXPECT_EQ(bron->PrevRecord(nullptr, 3), 0);
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { bron->NextRecord(nullptr, 0); }).Message.str().substr(0, 35),
              "Voorwaarde niet voldaan: recnr > 0\n");
}

TEST_F(ZoekTest, AGroupIndexLimitsSearchesButNotCardNumbers) {
    zadmintest::WriteFile(
        Data("rel.grl"), zcardtest::Crlf({"@R", "Klanten", "01/K", "Leveranciers", "02/L", "Extra", "03/X"}));
    bron = std::make_unique<TBestSource>("rel");
    bool klant[16] = {true};
    bool extra[16] = {false, false, true};
    Voeg("Anna", 1, "", "", klant);
    Voeg("Bert", 2, "", "", extra);
    Voeg("Carl", 3, "", "", extra);
    bron->SetGroepIndex(2);
    EXPECT_EQ(Reeks("", "", 0), (std::vector<std::string>{"Bert", "Carl"}));
    EXPECT_EQ(Reeks("1", "3", 42), (std::vector<std::string>{"Anna", "Bert", "Carl"}));
    bron->SetGroepIndex(-1);
    EXPECT_EQ(Reeks("", "", 0), (std::vector<std::string>{"Anna", "Bert", "Carl"}));
}

}  // namespace

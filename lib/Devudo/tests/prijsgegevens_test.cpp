// The day's price agreements applied to receipt lines, against a fake
// agreement reader: which agreement wins, the customer's own discount, the
// article's own price first, and the loads per day.
#include "Devudo/PrijsGegevens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Devudo/OrvSettings.h"
#include "Devudo/RelatieSource.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace {

using Devudo::PrijsGegevens;
using Devudo::t_BonRegel;

// Agreements held in memory, with the calls the till made.
struct Afspraken {
    std::map<long, finan::DOS_prs_afspr_II> perArtikel;  // by article number, from quantity 1
    std::map<int, double> perCode;                       // group or revenue code
    int ladingen = 0;
    bool aktieInclBtw = false;
    std::vector<long> staffels;
};
Afspraken g_Afspraken;

class FakeBron : public finan::PrijsAfspraak::Bron {
public:
    void Reset() override {}
    bool LeesAktiePrsLijst(int, TDateTime, bool inclBtw, finan::t_AktiePrijsRegels&) override {
        g_Afspraken.aktieInclBtw = inclBtw;
        return false;
    }
    void LeesPrijsAfspraken(long relatie, long artikel) override {
        EXPECT_EQ(relatie, 0);
        EXPECT_EQ(artikel, 0);
        ++g_Afspraken.ladingen;
    }
    void ToevoegenAktiePrijzen(const finan::t_AktiePrijsRegels&) override {}
    void LeesStaffel(long artikelRecord, bool) override { g_Afspraken.staffels.push_back(artikelRecord); }
    bool GetKortingAantal(long artikelNr, double aantal, finan::DOS_prs_afspr_II& rec) override {
        auto it = g_Afspraken.perArtikel.find(artikelNr);
        if (it == g_Afspraken.perArtikel.end() || aantal < it->second.aantal) return false;
        rec = it->second;
        return true;
    }
    bool GetKorting(int code, double& percentage) override {
        auto it = g_Afspraken.perCode.find(code);
        if (it == g_Afspraken.perCode.end()) return false;
        percentage = it->second;
        return true;
    }
};

finan::DOS_prs_afspr_II Staffel(char soort, int vanaf, double waarde) {
    finan::DOS_prs_afspr_II r;
    r.soort = soort;
    r.aantal = vanaf;
    r.waarde = waarde;
    return r;
}

class PrijsGegevensTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        g_Afspraken = Afspraken();
        finan::PrijsAfspraak::SetMaker([] { return std::make_unique<FakeBron>(); });
        Layout("voor.dbs", {{"Omschrijving", 20},
                            {"Bruto", 10},
                            {"Verkoopprijs", 10},
                            {"Omzetgroep", 4},
                            {"Btw.code", 2},
                            {"Omzet.code", 6}});
        Layout("best.dbs", {{"Naam", 20}, {"Korting", 6}});
        klant10_ = Klant(1, "Jansen", "10");
        klantZonder_ = Klant(2, "Pietersen", "");
        // The object is process-wide: every test starts from a forced load.
        PrijsGegevens::GetObjectA(dag_, true);
        g_Afspraken.ladingen = 0;
    }
    void TearDown() override {
        finan::PrijsAfspraak::SetMaker(nullptr);
        Devudo::OrvSettings::Object()->ExclusiefBtw = false;
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }

    void Layout(const char* bestand, const std::vector<std::pair<const char*, int>>& velden) {
        std::string dbs;
        int regel = 1;
        for (const auto& [label, lengte] : velden) {
            char data[32];
            std::snprintf(data, sizeof data, "%02d/%02d/01/20", lengte, regel++);
            dbs += std::string(label) + ":\r\n" + data + "\r\n";
        }
        dbs += "[42]Nummer:\r\n06/60/01/20\r\n";
        devudotest::WriteFile(Data(bestand), dbs);
    }
    long Klant(long nr, const char* naam, const char* korting) {
        Devudo::RelatieSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, naam);
        velden.Put(2, korting);
        velden.Put(42, IntToStr(static_cast<int>(nr)));
        return bron.InsertRecordS(&velden);
    }
    // A line of article nr (record pnt, group 4, revenue code 700) with its card.
    static t_BonRegel Regel(long nr, long pnt, double orig, double aantal, const char* bruto = "2,50") {
        std::vector<AnsiString> v(48);
        v[1] = "Artikel";
        v[2] = bruto;
        v[3] = *bruto ? "2,00" : "";
        v[4] = "4";
        v[5] = "2";
        v[6] = "700";
        v[42] = AnsiString(static_cast<int>(nr));
        t_BonRegel r(new ztlib::BestArticleCard(pnt, v));
        r.aantal = aantal;
        r.SetOrigPrijs(orig);
        r.setPrijs(orig, Devudo::ptNormaal);
        r.setKorting(0, Devudo::kstNormaal);
        return r;
    }
    static std::string Uitkomst(const t_BonRegel& r) {
        char b[64];
        std::snprintf(b, sizeof b, "%.2f/%d -%g/%d", r.getBasisPrijs(), static_cast<int>(r.getPrijsType()),
                      r.getKorting(), static_cast<int>(r.getKortingsType()));
        return b;
    }

    const TDateTime dag_ = EncodeDate(2024, 3, 1);
    long klant10_ = 0, klantZonder_ = 0;
};

TEST_F(PrijsGegevensTest, WhichAgreementApplies) {
    struct Geval {
        const char* reden;
        std::function<void()> afspraken;
        bool metKlant;
        double aantal;
        const char* uitkomst;
    };
    const Geval gevallen[] = {
        {"no agreements, no customer: the article's own price", [] {}, false, 1, "3.00/1 -0/1"},
        {"the customer's card discount", [] {}, true, 1, "3.00/1 -10/3"},
        {"a quantity agreement giving a price drops the customer's discount",
         [] { g_Afspraken.perArtikel[17] = Staffel('p', 2, 4.50); }, true, 2, "4.50/4 -0/1"},
        {"a quantity agreement that does not apply to the quantity",
         [] { g_Afspraken.perArtikel[17] = Staffel('p', 5, 4.50); }, true, 2, "3.00/1 -10/3"},
        {"a quantity agreement giving a discount", [] { g_Afspraken.perArtikel[17] = Staffel('k', 1, 7.5); },
         true, 1, "3.00/1 -7.5/3"},
        {"the article group's discount replaces the customer's", [] { g_Afspraken.perCode[4] = 15; }, true, 1,
         "3.00/1 -15/3"},
        {"the revenue code when the group has none", [] { g_Afspraken.perCode[700] = 3; }, true, 1,
         "3.00/1 -3/3"},
        {"the group before the revenue code",
         [] {
             g_Afspraken.perCode[4] = 15;
             g_Afspraken.perCode[700] = 3;
         },
         false, 1, "3.00/1 -15/3"},
        {"a quantity agreement before the group",
         [] {
             g_Afspraken.perArtikel[17] = Staffel('k', 1, 20);
             g_Afspraken.perCode[4] = 15;
         },
         false, 1, "3.00/1 -20/3"},
        {"an agreement of another article", [] { g_Afspraken.perArtikel[18] = Staffel('p', 1, 1); }, false, 1,
         "3.00/1 -0/1"},
    };
    for (const Geval& g : gevallen) {
        g_Afspraken.perArtikel.clear();
        g_Afspraken.perCode.clear();
        g.afspraken();
        PrijsGegevens* pg = PrijsGegevens::GetObjectA(dag_, false);
        t_BonRegel r = Regel(17, 5, 3.00, g.aantal);
        r.setPrijs(9.99, Devudo::ptKortingsGroep);  // an earlier automatic price is reset
        r.setKorting(50, Devudo::kstAutomatisch);
        EXPECT_TRUE(pg->BepaalPrijs(r, g.metKlant ? klant10_ : 0)) << g.reden;
        EXPECT_EQ(Uitkomst(r), g.uitkomst) << g.reden;
    }
    EXPECT_EQ(g_Afspraken.staffels.back(), 5) << "the tiers of the article record are read per line";
}

TEST_F(PrijsGegevensTest, TheCustomerAndLinesWithoutCard) {
    PrijsGegevens* pg = PrijsGegevens::GetObjectA(dag_, false);
    Devudo::RelatieSource relaties;

    t_BonRegel zonderKorting = Regel(17, 5, 3.00, 1);
    EXPECT_TRUE(pg->BepaalPrijs(zonderKorting, klantZonder_, &relaties));
    EXPECT_EQ(Uitkomst(zonderKorting), "3.00/1 -0/1") << "a customer without discount";

    // A deposit line: no article record, no card.
    t_BonRegel statiegeld;
    statiegeld.SetSpeciaalArtikel(Devudo::saStatiegeld);
    statiegeld.setPrijs(0.25, Devudo::ptNormaal);
    statiegeld.setKorting(0, Devudo::kstNormaal);
    EXPECT_TRUE(pg->BepaalPrijs(statiegeld, klant10_, &relaties));
    EXPECT_EQ(Uitkomst(statiegeld), "0.25/1 -10/3");
    t_BonRegel zonderKlant = statiegeld;
    zonderKlant.setKorting(0, Devudo::kstNormaal);
    EXPECT_TRUE(pg->BepaalPrijs(zonderKlant, 0, &relaties));
    EXPECT_EQ(Uitkomst(zonderKlant), "0.25/1 -0/1") << "left as it was";

    // A line with an article record but no card, as a line read back from
    // a stored receipt: priced as a line without article, never dereferenced.
    g_Afspraken.perCode[4] = 15;
    t_BonRegel opgeslagen;
    opgeslagen.artNr = 17;
    opgeslagen.artNrPnt = 5;
    opgeslagen.aantal = 1;
    opgeslagen.setPrijs(3.00, Devudo::ptNormaal);
    opgeslagen.setKorting(0, Devudo::kstNormaal);
    EXPECT_TRUE(pg->BepaalPrijs(opgeslagen, klant10_));
    EXPECT_EQ(Uitkomst(opgeslagen), "3.00/1 -10/3");

    t_BonRegel geenKorting = Regel(17, 5, 3.00, 1);
    geenKorting.geenKorting = true;
    geenKorting.setPrijs(1.00, Devudo::ptHandmatig);
    EXPECT_FALSE(pg->BepaalPrijs(geenKorting, klant10_));
    EXPECT_EQ(Uitkomst(geenKorting), "1.00/2 -0/1") << "nothing changed";
}

TEST_F(PrijsGegevensTest, TheArticlesOwnPriceWhenTheLineHasNone) {
    PrijsGegevens* pg = PrijsGegevens::GetObjectA(dag_, false);
    t_BonRegel bruto = Regel(17, 5, 0, 1);
    pg->BepaalPrijs(bruto, 0);
    EXPECT_EQ(Uitkomst(bruto), "2.50/1 -0/1") << "the card's gross price";

    t_BonRegel gratis = Regel(17, 5, 0, 1, "");  // neither a gross nor a net price
    gratis.setPrijs(1.75, Devudo::ptKortingsGroep);
    pg->BepaalPrijs(gratis, 0);
    EXPECT_EQ(Uitkomst(gratis), "1.75/4 -0/1") << "a card price of 0 leaves the price";

    Devudo::OrvSettings::Object()->ExclusiefBtw = true;
    PrijsGegevens::GetObjectA(dag_, true);
    EXPECT_FALSE(g_Afspraken.aktieInclBtw);
    t_BonRegel netto = Regel(17, 5, 0, 1);
    pg->BepaalPrijs(netto, 0);
    EXPECT_EQ(Uitkomst(netto), "2.00/1 -0/1") << "the net price when the till works without VAT";
}

TEST_F(PrijsGegevensTest, ADayIsLoadedOnce) {
    PrijsGegevens::GetObjectA(dag_ + 0.25, false);
    PrijsGegevens::GetObjectA(dag_ + 0.9, false);
    EXPECT_EQ(g_Afspraken.ladingen, 0) << "the day was loaded already";
    EXPECT_TRUE(g_Afspraken.aktieInclBtw);
    PrijsGegevens::GetObjectA(dag_ + 1, false);
    EXPECT_EQ(g_Afspraken.ladingen, 1);
    PrijsGegevens::GetObjectA(dag_ + 1, true);
    EXPECT_EQ(g_Afspraken.ladingen, 2) << "a forced reload";
}

}  // namespace

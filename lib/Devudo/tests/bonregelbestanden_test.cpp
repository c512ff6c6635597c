// Receipt lines stored as chains in both layouts: every kept member back,
// set components behind their line, the default split of the older layout,
// the deposit in cents, deleting with what hangs under the lines and the
// freed records taken again first, and a component without its line.
#include "Devudo/BonRegelBestanden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Devudo/BonRegel.h"
#include "Devudo/KasBestanden.h"
#include "bonregel_fixture.h"
#include "rtl/Exception.h"

namespace {

using namespace Devudo;

class BonRegelBestandenTest : public devudotest::BonRegelTest {
protected:
    BonRegelBestanden drie{ztlib::YEAR2,
                           SKAddDir(c_NaamKasArtRgls, 1),
                           SKAddDir(c_NaamKasArtRglsEx, 1),
                           SKAddDir(c_NaamKasArtRglsEx2, 1),
                           SKAddDir(c_NaamKasRglsOmzet, 1),
                           SKAddDir(c_NaamKasArtRglsBw, 1),
                           SKAddDir(c_NaamKasArtRglsTekst, 1)};
    t_FileArtRgls2 regels2{"orgl", ztlib::NONE, false, false};
    t_FileRglsOmzet omzet2{"orglomz", ztlib::NONE, false, false};
    t_FileBereidingswijzen bw2{"orglber", ztlib::NONE, false, false};
    ztlib::t_TekstCache tekst2{"orgltkt", ztlib::NONE, false, false};

    t_BonRegel VolleRegel() {
        t_BonRegel r = Regel(1001, 7, 2.5, 3, 12, 1);
        r.omzetten.AddOmzetGroep(13, 4, 0, 2);
        r.omschrijving = "Koffie";
        r.bontekst = {"zonder suiker", "extra heet"};
        r.bereidingswijzen = {Bereidingswijze("Sterk", WideString(u"Stark"), 0.25),
                              Bereidingswijze("Groot", WideString(u""), 0)};
        r.statiegeld = 0.125;
        r.gang = 3;
        r.punten = 5;
        r.SetStuksRec(ztlib::JaarNr(2017, 345));
        r.SetMedewerker(12);
        r.SetFashionChequeKaartNr("0012345");
        t_SetRegel s;
        s.aantal = 2;
        s.artNr = 2001;
        s.artNrPnt = 8;
        s.omschrijving = "Koekje";
        s.prijs = 0.333;
        s.bedrag = 0.67;
        for (int i = 0; i < 3; ++i) r.setRegels.push_back(s);
        return r;
    }

    static void ZelfdeRegel(const t_BonRegel& t) {
        EXPECT_EQ(t.GetArtNr(), 1001);
        EXPECT_EQ(t.GetArtNrPnt(), 7);
        EXPECT_EQ(t.omschrijving, "Koffie");
        EXPECT_EQ(t.aantal, 3);
        EXPECT_EQ(t.getBasisPrijs(), 2.5);
        EXPECT_EQ(t.bontekst, (std::vector<AnsiString>{"zonder suiker", "extra heet"}));
        ASSERT_EQ(t.bereidingswijzen.size(), 2u);
        EXPECT_EQ(t.bereidingswijzen[0], Bereidingswijze("Sterk", WideString(u"Stark"), 0.25));
        EXPECT_EQ(t.statiegeld, 0.13) << "stored as 13 cents";
        EXPECT_EQ(t.gang, 3);
        EXPECT_EQ(t.punten, 5);
        EXPECT_EQ(t.GetStuksRec(), ztlib::JaarNr(2017, 345));
        EXPECT_EQ(t.GetMedewerker(), 12);
        EXPECT_EQ(t.GetFashionChequeKaartNr(), "12345");
        EXPECT_EQ(t.GetCadeaukaartNr(), ztlib::JaarNr());
        EXPECT_TRUE(t.prijsExclBtw);
        ASSERT_EQ(t.omzetten.GetAantalRegels(), 2);
        EXPECT_EQ(t.omzetten.GetOmzetRegel(1).omzetgroep, 13);
        EXPECT_EQ(t.omzetten.GetOmzetRegel(1).subgroep, 4);
        ASSERT_EQ(t.setRegels.size(), 3u);
        EXPECT_EQ(t.setRegels[2].artNr, 2001);
        EXPECT_EQ(t.setRegels[2].bedrag, 0.67) << "stored, or rondaf(2 x 0.333, 2) in the newer layout";
    }
};

TEST_F(BonRegelBestandenTest, OlderLayoutRoundTrip) {
    long kop = 0, staart = -1;
    OpslaanBonRegels({}, 2018, kop, staart, drie);
    EXPECT_EQ(kop, 0) << "an empty vector writes nothing";
    EXPECT_EQ(drie.Regels.RecordCount(2018), 0);

    t_BonRegel zonderSplit = Regel(1002, 9, 1, 1);
    zonderSplit.omzetten = ztlib::ArtikelOmzetLijst();
    OpslaanBonRegels({VolleRegel(), zonderSplit}, 2018, 77, kop, staart, drie);
    EXPECT_EQ(kop, 2) << "record 1 heads the free list";
    EXPECT_EQ(staart, -1) << "a tail not kept stays -1";
    EXPECT_EQ(drie.Regels.RecordCount(2018), 6) << "two lines and three components after record 1";
    EXPECT_EQ(drie.Regels.Record(2018, 3).vlaggen, kVlagSetRegel);
    int32_t eigenaar;
    std::memcpy(&eigenaar, drie.Regels.Record(2018, 2).reserve1, 4);
    EXPECT_EQ(eigenaar, 77);

    std::vector<t_BonRegel> terug;
    InlezenBonRegels(terug, 2018, kop, drie, true);
    ASSERT_EQ(terug.size(), 2u);
    ZelfdeRegel(terug[0]);
    ASSERT_EQ(terug[1].omzetten.GetAantalRegels(), 1) << "an empty split reads back as one split line";
    EXPECT_EQ(terug[1].omzetten.GetOmzetRegel(0).omzetgroep, 0);
    EXPECT_EQ(terug[1].omzetten.GetOmzetRegel(0).percentage, 100);
    EXPECT_EQ(terug[1].omzetten.GetOmzetRegel(0).btw, 0);

    std::vector<t_BonRegel> niets;
    InlezenBonRegels(niets, 2018, 0, drie, false);
    EXPECT_TRUE(niets.empty());
}

TEST_F(BonRegelBestandenTest, NewerLayoutRoundTrip) {
    long kop = 0, staart = 0;
    OpslaanBonRegels({VolleRegel()}, 0, kop, staart, regels2, omzet2, bw2, tekst2);
    EXPECT_EQ(kop, 2);
    EXPECT_EQ(staart, 5);
    std::vector<t_BonRegel> terug;
    InlezenBonRegels(terug, 0, kop, regels2, omzet2, bw2, tekst2, true);
    ASSERT_EQ(terug.size(), 1u);
    ZelfdeRegel(terug[0]);
}

TEST_F(BonRegelBestandenTest, DeletingFreesEverythingAndTheNextStoreReusesIt) {
    long kop = 0, staart = 0;
    OpslaanBonRegels({VolleRegel()}, 2018, kop, staart, drie);
    const int32_t bwKop = drie.RegelsEx2.Record(2018, 2).bwKop;
    ASSERT_GT(bwKop, 0);
    VerwijderBonRegels(2018, kop, staart, drie);
    EXPECT_EQ(kop, 0);
    EXPECT_EQ(staart, 0);
    EXPECT_EQ(drie.Regels.Record(2018, 1).volgende, 2) << "the deleted chain heads the free list";
    EXPECT_EQ(drie.RegelsEx2.Record(2018, 2).bwKop, 0);
    EXPECT_EQ(drie.Bereidingswijzen.Record(2018, 1).volgende, bwKop);
    EXPECT_EQ(drie.Omzet.Record(2018, 1).volgende, 2) << "the split records are freed too";

    OpslaanBonRegels({Regel(5, 6, 1, 1)}, 2018, kop, staart, drie);
    EXPECT_EQ(kop, 2) << "the first record of the deleted chain is taken first";
    EXPECT_EQ(drie.Regels.RecordCount(2018), 5);

    long kop2 = 0, staart2 = 0;
    OpslaanBonRegels({VolleRegel()}, 0, kop2, staart2, regels2, omzet2, bw2, tekst2);
    VerwijderBonRegels(0, kop2, staart2, regels2, omzet2, bw2, tekst2);
    EXPECT_EQ(kop2, 0);
    EXPECT_EQ(regels2.Record(1).volgende, 2);
}

TEST_F(BonRegelBestandenTest, AComponentBeforeAnyLineIsRefused) {
    long kop = 0, staart = 0;
    t_SetRegel s;
    s.artNr = 3;
    tv_kas_art_rgls rec;
    rec = s;
    const int32_t n = drie.Regels.GetFreeRecord(2018);
    drie.Regels.Store(2018, n, rec);
    int32_t k = 0, l = 0;
    drie.Regels.VoegAchterKetting(2018, n, 0, k, l);
    kop = k;
    staart = l;
    OpslaanBonRegels({Regel(5, 6, 1, 1)}, 2018, kop, staart, drie);
    std::vector<t_BonRegel> terug;
    try {
        InlezenBonRegels(terug, 2018, kop, drie, false);
        FAIL() << "read a component without its line";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Bonregels corrupt: subregel van set zonder hoofdregel.");
    }
    EXPECT_TRUE(terug.empty());
}

}  // namespace

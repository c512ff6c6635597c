// Deferred payments and the customer index of a till, and goods-on-approval
// lines: chains per customer, sums rounded per step over one or all tills,
// unlinking, and the on-approval chain replaced with its records reused.
#include "Devudo/Uitgesteld.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Devudo/BonRegel.h"
#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Devudo/OpzichtRegels.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"

namespace {

using namespace Devudo;

class UitgesteldTest : public devudotest::AdminTest {};

TEST_F(UitgesteldTest, DeferredAmountsPerTillAndOverTheAdministration) {
    KoppelUitgesteldRecord(1, 2018, 3, 5, 40, 10.00, EncodeDate(2018, 2, 9));
    KoppelUitgesteldRecord(1, 2018, 4, 6, 40, 99.00, EncodeDate(2018, 2, 9));  // another customer
    KoppelUitgesteldRecord(1, 2018, 7, 5, 41, 25.50, EncodeDate(2018, 2, 10));
    KoppelUitgesteldRecord(1, 2018, 9, 5, 42, -5.50, EncodeDate(2018, 2, 11));
    KoppelUitgesteldRecord(2, 2018, 1, 5, 43, 4.00, EncodeDate(2018, 2, 12));

    std::vector<Uitstel> lijst(1);
    LeesUitgesteldeBetalingen(1, 2018, 5, lijst);
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[0].mutatie, ztlib::JaarNr(2018, 3));
    EXPECT_EQ(lijst[2].mutatie, ztlib::JaarNr(2018, 9));
    EXPECT_EQ(static_cast<double>(lijst[1].datum), static_cast<double>(EncodeDate(2018, 2, 10)));
    EXPECT_EQ(BepaalUitgesteldBedrag(1, 2018, 5), 30.00);
    EXPECT_EQ(BepaalUitgesteldBedrag(2018, 5), 34.00);
    EXPECT_EQ(BepaalUitgesteldBedrag(1, 2018, 77), 0) << "a customer without records";

    std::vector<long> kassas;
    TStringList namen;
    EXPECT_TRUE(GetAdminZadirNrs(kassas, &namen));
    EXPECT_EQ(kassas, (std::vector<long>{1, 2}));
    ASSERT_EQ(namen.GetCount(), 3);
    EXPECT_EQ(namen.Get(0), "(ALLE)");
    EXPECT_EQ(namen.Get(2), "Zadir 2");

    // The record at 3 taken out: the chain runs 7, 9 and 7 is its first.
    EXPECT_TRUE(OntkoppelUitgesteldRecord(1, 2018, 3));
    EXPECT_FALSE(OntkoppelUitgesteldRecord(1, 2018, 3)) << "gone already";
    LeesUitgesteldeBetalingen(1, 2018, 5, lijst);
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].mutatie.nr, 7);
    t_FileUitgesteldPnt koppen(SKAddDir(c_NaamUitgesteldPnt, 1), ztlib::YEAR2, true, false);
    EXPECT_EQ(koppen.Record(2018, 5).eerste, 7);
    EXPECT_EQ(koppen.Record(2018, 5).laatste, 9);
}

TEST_F(UitgesteldTest, ImpossibleStoredDateReadsAsFirstOfJanuary) {
    KoppelUitgesteldRecord(1, 2018, 2, 5, 1, 12.00, EncodeDate(2018, 1, 1));
    t_FileUitgesteld uitg(SKAddDir(c_NaamUitgesteld, 1), ztlib::YEAR2, false, true);
    tv_kas_uitgesteld rec = uitg.Record(2018, 2);
    rec.jaar = 0;
    rec.maand = 0;
    rec.dag = 0;
    uitg.Store(2018, 2, rec);
    std::vector<Uitstel> lijst;
    LeesUitgesteldeBetalingen(1, 2018, 5, lijst);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(static_cast<double>(lijst[0].datum), static_cast<double>(EncodeDate(2018, 1, 1)));
}

TEST_F(UitgesteldTest, OpenAmountsLeaveOutSettledCustomersAndRecordsWithoutOne) {
    KoppelUitgesteldRecord(1, 2018, 2, 5, 1, 10.10, EncodeDate(2018, 3, 1));
    KoppelUitgesteldRecord(1, 2018, 3, 5, 1, -10.10, EncodeDate(2018, 3, 1));  // settled
    KoppelUitgesteldRecord(1, 2018, 4, 6, 1, 0.1, EncodeDate(2018, 3, 1));
    KoppelUitgesteldRecord(2, 2018, 2, 6, 1, 0.2, EncodeDate(2018, 3, 1));
    t_FileUitgesteld uitg(SKAddDir(c_NaamUitgesteld, 1), ztlib::YEAR2, false, true);
    auto zonder = ztlib::LeegRecord<tv_kas_uitgesteld>();
    zonder.bedrag = 50;
    uitg.Store(2018, 6, zonder);  // no customer
    std::map<long, double> open{{99, 1.0}};
    GetOpenstaandeBedragen(2018, open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_DOUBLE_EQ(open.at(6), 0.3);
}

TEST_F(UitgesteldTest, CustomerIndexChainsAndUnlinks) {
    KoppelRelatieIndex(1, 2018, 5, 1001, 3);
    KoppelRelatieIndex(1, 2018, 5, 1001, 8);
    KoppelRelatieIndex(1, 2018, 6, 1002, 9);
    KoppelRelatieIndex(1, 2018, 5, 1001, 12);
    t_FileRelIndexHfd koppen(SKAddDir(c_NaamRelIndexHfd, 1), ztlib::YEAR2, true, false);
    t_FileRelIndexLst lijst(SKAddDir(c_NaamRelIndexLst, 1), ztlib::YEAR2, true, false);
    EXPECT_EQ(koppen.Record(2018, 5).eerste, 1) << "no reserved record";
    EXPECT_EQ(koppen.Record(2018, 5).laatste, 4);
    EXPECT_EQ(lijst.Record(2018, 2).vorige, 1);
    EXPECT_EQ(lijst.Record(2018, 2).volgende, 4);
    EXPECT_EQ(lijst.Record(2018, 4).relatieNr, 1001);
    EXPECT_EQ(lijst.Record(2018, 4).mutNr, 12);

    EXPECT_TRUE(OntkoppelRelatieIndex(1, 2018, 5, 8));
    EXPECT_FALSE(OntkoppelRelatieIndex(1, 2018, 5, 9)) << "transaction 9 is another customer's";
    EXPECT_EQ(lijst.Record(2018, 1).volgende, 4);
    EXPECT_EQ(lijst.Record(2018, 4).vorige, 1);
    EXPECT_EQ(lijst.Record(2018, 2).mutNr, 0) << "zeroed";
    EXPECT_TRUE(OntkoppelRelatieIndex(1, 2018, 5, 12));
    EXPECT_EQ(koppen.Record(2018, 5).laatste, 1);
    EXPECT_EQ(lijst.Record(2018, 1).volgende, 0);
}

class OpzichtRegelsTest : public devudotest::AdminTest {
protected:
    t_FileOpzichtRegel bestand{SKAddDir(c_NaamOpzichtRegel, 1), ztlib::YEAR2, false, false};
    ztlib::t_TekstCache teksten{SKAddDir(c_NaamOpzichtRegelTekst, 1), ztlib::YEAR2, false, false};

    static OpzichtRegel Regel(long artNr, double aantal, std::vector<AnsiString> tekst = {},
                              ztlib::JaarNr stuks = {}) {
        OpzichtRegel r;
        r.artNrPnt = artNr + 1;
        r.artNr = artNr;
        r.aantal = aantal;
        r.korting = 10;
        r.prijs = 2.5;
        r.stuksRec = stuks;
        r.teksten = std::move(tekst);
        return r;
    }
};

TEST_F(OpzichtRegelsTest, ReceiptLinesAreAppended) {
    std::vector<t_BonRegel> bon(3);
    for (int i = 0; i < 3; ++i) {
        bon[i].SetSpeciaalArtikel(saVrijeTekst);
        bon[i].aantal = i + 1;
        bon[i].setPrijs(1.234, ptHandmatig);
        bon[i].bontekst = {"regel " + IntToStr(i)};
        bon[i].SetStuksRec(ztlib::JaarNr(2017, i));
    }
    std::vector<OpzichtRegel> opzicht{Regel(5, 1)};
    BonToOpzichtRegels(opzicht, bon);
    ASSERT_EQ(opzicht.size(), 4u);
    EXPECT_EQ(opzicht[3].aantal, 3);
    EXPECT_EQ(opzicht[3].artNr, saVrijeTekst);
    EXPECT_EQ(opzicht[3].artNrPnt, 0);
    EXPECT_EQ(opzicht[3].prijs, 1.23);
    EXPECT_EQ(opzicht[3].teksten, std::vector<AnsiString>{"regel 2"});
    EXPECT_EQ(opzicht[3].stuksRec, ztlib::JaarNr(2017, 2));
}

TEST_F(OpzichtRegelsTest, StoringReplacesTheChainAndReusesItsRecords) {
    long eerste = 0;
    OpslaanOpzichtRegels(bestand, teksten, {Regel(10, 1, {"a", "b"}), Regel(11, 2, {}, {2017, 345})}, 2018,
                         12, eerste);
    EXPECT_EQ(eerste, 2) << "record 1 heads the free list";
    EXPECT_EQ(bestand.Record(2018, 2).volgende, 3);
    EXPECT_EQ(bestand.Record(2018, 3).vorige, 2);
    EXPECT_EQ(bestand.Record(2018, 3).mutNr, 12);
    std::vector<OpzichtRegel> terug;
    InlezenOpzichtRegels(bestand, teksten, terug, 2018, eerste);
    ASSERT_EQ(terug.size(), 2u);
    EXPECT_EQ(terug[0].teksten, (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(terug[0].stuksRec, ztlib::JaarNr()) << "no piece-stock item";
    EXPECT_EQ(terug[1].stuksRec, ztlib::JaarNr(2017, 345));
    EXPECT_EQ(terug[1].aantal, 2);
    EXPECT_EQ(terug[1].korting, 10);
    EXPECT_EQ(terug[1].prijs, 2.5);

    OpslaanOpzichtRegels(bestand, teksten, {Regel(20, 1)}, 2018, 12, eerste);
    EXPECT_EQ(eerste, 3) << "the freed records are reused, the last freed first";
    EXPECT_EQ(bestand.Record(2018, 1).volgende, 2) << "record 2 stays free";
    EXPECT_EQ(bestand.RecordCount(2018), 3);
    terug.clear();
    InlezenOpzichtRegels(bestand, teksten, terug, 2018, eerste);
    ASSERT_EQ(terug.size(), 1u);
    EXPECT_EQ(terug[0].artNr, 20);
    EXPECT_TRUE(terug[0].teksten.empty());

    OpslaanOpzichtRegels(bestand, teksten, {}, 2018, 12, eerste);
    EXPECT_EQ(eerste, 0);
    EXPECT_EQ(bestand.Record(2018, 1).volgende, 3);
}

}  // namespace

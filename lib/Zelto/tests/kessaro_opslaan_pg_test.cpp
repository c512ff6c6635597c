// Writing inter-branch documents against the branch-management schema: new
// orders with their reservations, the automatic move of one piece, and
// cancelling what an order still has open.
#include <gtest/gtest.h>

#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/branchdb/KessaroDocumenten.h"
#include "Zelto/branchdb/KessaroOpslaan.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "admin_fixture.h"
#include "dombrin_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

namespace {

using ztlib::IFOpdracht;
using ztlib::IFOpdrachtBestemming;
using ztlib::IFRegel;
using ztlib::JaarNr;
using zttest::Rows;

IFRegel Regel(int32_t artikel, double aantal, JaarNr stuks = JaarNr()) {
    IFRegel r;
    r.ArtikelNr = artikel;
    r.Aantal = aantal;
    r.Stuks = stuks;
    return r;
}

class KessaroOpslaanPgTest : public zadmintest::DombrinPgTest {
protected:
    std::string Sql(const std::string& sql) { return Rows(*conn_, sql); }
    // Stock per branch (-1: on the way) and article: aantal, inifopdracht, teontvangen.
    std::string Voorraad() {
        return Sql(
            "SELECT COALESCE(filiaal_id, -1), artikel_nr, aantal::float8, inifopdracht::float8, "
            "teontvangen::float8 FROM voorraad ORDER BY 1, 2");
    }
    // An order from branch 1: destination branch 2 gets 3 + 2 of article 200
    // and 1 of 100; destination branch 3 gets 4 of 100.
    IFOpdracht Opdracht(int jaar = 2024) {
        IFOpdracht o;
        o.Jaar = jaar;
        o.Tijdstip = TDateTime(2024, 5, 1);
        o.Filiaal = 1;
        o.Betreft = "Aanvulling";
        IFOpdrachtBestemming a;
        a.Jaar = jaar;
        a.Filiaal = 2;
        a.Status = "OPEN";
        a.Regels = {Regel(200, 3), Regel(100, 1), Regel(200, 2)};
        IFOpdrachtBestemming b = a;
        b.Filiaal = 3;
        b.Regels = {Regel(100, 4)};
        o.Bestemmingen = {a, b};
        return o;
    }
};

TEST_F(KessaroOpslaanPgTest, ANewOrderReservesItsLinesPerArticle) {
    Sql("INSERT INTO ifopdracht VALUES (2024, 4, now(), 9, NULL, '');"
        "INSERT INTO ifopdracht_bestemming VALUES (2024, 10, 4, 8, 'OPEN')");
    IFOpdracht o = Opdracht();
    {
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFOpslaanNieuweOpdracht(conn_, o);
        tx.Commit();
    }
    EXPECT_EQ(o.Nr, 5);
    EXPECT_EQ(o.Bestemmingen[0].Nr, 11) << "destinations are numbered on their own";
    EXPECT_EQ(o.Bestemmingen[1].Nr, 12);
    EXPECT_EQ(Sql("SELECT filiaal, medewerker_nr, betreft FROM ifopdracht WHERE nr=5"),
              "1,<NULL>,Aanvulling");
    EXPECT_EQ(Sql("SELECT ifob_nr, volgnr, artikel_nr, aantal::float8 FROM ifopdracht_bestemming_regel "
                  "ORDER BY ifob_nr, volgnr"),
              "11,1,100,1;11,2,200,5;12,1,100,4")
        << "one line per article, ascending";
    EXPECT_EQ(Voorraad(), "1,100,0,5,0;1,200,0,5,0;2,100,0,0,1;2,200,0,0,5;3,100,0,0,4");
    EXPECT_EQ(Sql("SELECT ifob_nr, count(*) FROM ifopdracht_bestemming_vrdhist GROUP BY 1 ORDER BY 1"),
              "11,4;12,2");
    EXPECT_EQ(Sql("SELECT DISTINCT soort, datum FROM vrdhist"), "17,2024-05-01 00:00:00");

    KessaroOpdrachtCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, 5, {ifoAlles}));
    EXPECT_EQ(cursor->bestemmingen.size(), 2u);
    EXPECT_EQ(cursor->GetOpdrachtStatus(), ifoOPEN);

    IFOpdracht zonderJaar = Opdracht(0);
    try {
        ztlib::IFOpslaanNieuweOpdracht(conn_, zonderJaar);
        ADD_FAILURE() << "no exception";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(e.Message.str().substr(0, e.Message.str().find('\n')),
                  "Voorwaarde niet voldaan: opdracht.Jaar > 0");
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM ifopdracht"), "2");
}

TEST_F(KessaroOpslaanPgTest, OnePieceMovesThroughOrderShipmentAndReceipt) {
    Sql("INSERT INTO stuks (jaar, nr, artikel_nr, huidig_filiaal_nr) VALUES (2023, 17, 300, 1), (2023, 18, "
        "300, 2)");
    {
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFEnkelArtikelVerplaatsen(conn_, 300, JaarNr(2023, 17), 12, 1, 2);
        tx.Commit();
    }
    EXPECT_EQ(Sql("SELECT huidig_filiaal_nr FROM stuks WHERE nr=17"), "2");
    EXPECT_EQ(Sql("SELECT b.status, v.status, v.betreft, v.medewerker_nr FROM ifopdracht_bestemming b "
                  "JOIN ifverzending v ON v.ifob_jaar=b.jaar AND v.ifob_nr=b.nr"),
              "VVRZ,VONT,Automatische verplaatsing,12");
    EXPECT_EQ(Sql("SELECT ontvangstnr, volgnr, artikel_nr, aantal::float8 FROM ifontvangst_regel"),
              "1,1,300,1");
    // The reservation is made and used up; the way holds nothing at the end.
    EXPECT_EQ(Voorraad(), "-1,300,0,0,0;1,300,-1,0,0;2,300,1,0,0");
    EXPECT_EQ(Sql("SELECT soort, count(*) FROM vrdhist GROUP BY 1 ORDER BY 1"), "17,2;19,2;21,2");
    EXPECT_EQ(Sql("SELECT count(*) FROM ifverzending_vrdhist"), "2");
    EXPECT_EQ(Sql("SELECT count(*) FROM ifontvangst_vrdhist"), "2");
    EXPECT_EQ(Sql("SELECT COALESCE(filiaal_nr, -1), ifverzaantal::float8, ifontvaantal::float8, "
                  "ifverzending_nr IS NOT NULL, ifontvangst_ontvangstnr FROM stukshist ORDER BY id"),
              "1,-1,<NULL>,t,<NULL>;-1,<NULL>,1,t,<NULL>;-1,-1,<NULL>,f,1;2,<NULL>,1,f,1");

    // A piece that is not in the sending branch fails after the order was
    // written; the caller's rollback takes that away.
    try {
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFEnkelArtikelVerplaatsen(conn_, 300, JaarNr(2023, 18), 12, 1, 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Stuks artikel niet voorradig in het juiste filiaal.");
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM ifopdracht"), "1");
    EXPECT_EQ(Sql("SELECT huidig_filiaal_nr FROM stuks WHERE nr=18"), "2");

    // Receiving a piece that is not on the way.
    // The move dates its documents now.
    Word jaar, maand, dag;
    DecodeDate(Now(), jaar, maand, dag);
    EXPECT_EQ(Sql("SELECT jaar, nr FROM ifverzending"), std::to_string(jaar) + ",1");
    ztlib::IFOntvangst ontv;
    ontv.VerzJaar = jaar;
    ontv.VerzNr = 1;
    ontv.Regels = {Regel(300, 1, JaarNr(2023, 18))};
    try {
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFOpslaanNieuweOntvangst(conn_, 2, ontv);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Stuks artikel niet onderweg.");
    }
    ontv.VerzNr = 0;
    EXPECT_THROW(ztlib::IFOpslaanNieuweOntvangst(conn_, 2, ontv), ztlib::EMLogic);
}

TEST_F(KessaroOpslaanPgTest, ANewShipmentSumsItsLinesPerArticle) {
    IFOpdracht o = Opdracht();
    ztlib::IFVerzending verz;
    {
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFOpslaanNieuweOpdracht(conn_, o);
        verz.Jaar = 2024;
        verz.IfobJaar = 2024;
        verz.IfobNr = o.Bestemmingen[0].Nr;
        verz.Tijdstip = TDateTime(2024, 5, 2);
        verz.Status = "OPEN";
        verz.Regels = {Regel(200, 1.25), Regel(100, 1), Regel(200, 1.5)};
        ztlib::IFOpslaanNieuweVerzending(conn_, 1, verz);
        tx.Commit();
    }
    EXPECT_EQ(verz.Nr, 1);
    EXPECT_EQ(Sql("SELECT medewerker_nr, betreft, status FROM ifverzending"), "<NULL>,<NULL>,OPEN")
        << "no employee and no subject are NULL";
    EXPECT_EQ(Sql("SELECT volgnr, artikel_nr, aantal::float8 FROM ifverzending_regel ORDER BY volgnr"),
              "1,100,1;2,200,2.75");
    KessaroOpdrachtCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, o.Nr, {ifoAlles}));
    EXPECT_EQ(cursor->bestemmingen[0].regels[0].verzonden, 1.0);
    EXPECT_EQ(cursor->bestemmingen[0].regels[1].verzonden, 3.0) << "2.75 in whole units";
}

TEST_F(KessaroOpslaanPgTest, CancellingReleasesTheOpenRestOfOpenAndPartlyShippedDestinations) {
    // Destinations 1 (OPEN), 2 (DVRZ, 2.6 of 10 shipped) and 3 (VVRZ).
    Sql("INSERT INTO ifopdracht VALUES (2024, 7, now(), 1, NULL, '');"
        "INSERT INTO ifopdracht_bestemming VALUES (2024, 1, 7, 2, 'OPEN'), (2024, 2, 7, 3, 'DVRZ'),"
        " (2024, 3, 7, 4, 'VVRZ');"
        "INSERT INTO ifopdracht_bestemming_regel VALUES (2024, 1, 1, 100, 5), (2024, 1, 2, 200, 0.4),"
        " (2024, 2, 1, 100, 10), (2024, 3, 1, 100, 1);"
        "INSERT INTO ifverzending VALUES (2024, 1, 2024, 2, now(), NULL, 'OPEN', NULL),"
        " (2024, 2, 2024, 3, now(), NULL, 'OPEN', NULL);"
        "INSERT INTO ifverzending_regel VALUES (2024, 1, 1, 100, 2.6), (2024, 2, 1, 100, 1)");
    EXPECT_EQ(IfAnnuleerOpdracht(JaarNr(2024, 7)), 1);
    EXPECT_EQ(Sql("SELECT nr, status FROM ifopdracht_bestemming ORDER BY nr"), "1,VANN;2,DANN;3,VVRZ");
    // 5 and 10 - 3 (2.6 in whole units) are released; 0.4 rounds to nothing.
    EXPECT_EQ(Voorraad(), "1,100,0,-12,0;2,100,0,0,-5;3,100,0,0,-7");
    EXPECT_EQ(Sql("SELECT ifob_nr, count(*) FROM ifopdracht_bestemming_vrdhist GROUP BY 1 ORDER BY 1"),
              "1,2;2,2");

    // Now DANN: refused with the message, nothing changes.
    TestDriver td;
    td.expectMessage("De status van de opdracht is tussentijds", IDOK);
    EXPECT_EQ(IfAnnuleerOpdracht(JaarNr(2024, 7)), 0);
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(IfAnnuleerOpdracht(JaarNr(2024, 99)), 0) << "a missing order, without a message";
}

TEST_F(KessaroOpslaanPgTest, TheCancelDialogAsksOnlyWhenThereIsSomethingToCancel) {
    Sql("INSERT INTO ifopdracht VALUES (2024, 7, now(), 1, NULL, ''), (2024, 8, now(), 1, NULL, ''),"
        " (2024, 9, now(), 1, NULL, '');"
        "INSERT INTO ifopdracht_bestemming VALUES (2024, 1, 7, 2, 'OPEN'), (2024, 2, 8, 2, 'VVRZ'),"
        " (2024, 3, 9, 2, 'VANN')");
    TestDriver td;
    td.expectMessage("Kan opdracht niet annuleren, is al volledig verzonden.", IDOK);
    EXPECT_EQ(IfDlgAnnuleerOpdracht(JaarNr(2024, 8)), 0);
    td.expectMessage("Kan opdracht niet annuleren, is al geannuleerd.", IDOK);
    EXPECT_EQ(IfDlgAnnuleerOpdracht(JaarNr(2024, 9)), 0);
    td.expectMessage("Wilt u opdracht 24.00007 volledig annuleren?", IDNO);
    EXPECT_EQ(IfDlgAnnuleerOpdracht(JaarNr(2024, 7)), 0);
    EXPECT_EQ(Sql("SELECT status FROM ifopdracht_bestemming WHERE nr=1"), "OPEN");
    td.expectMessage("Wilt u opdracht 24.00007 volledig annuleren?", IDYES);
    EXPECT_EQ(IfDlgAnnuleerOpdracht(JaarNr(2024, 7)), 1);
    EXPECT_EQ(Sql("SELECT status FROM ifopdracht_bestemming WHERE nr=1"), "VANN");
    EXPECT_EQ(td.pendingExpectations(), 0);
}

}  // namespace

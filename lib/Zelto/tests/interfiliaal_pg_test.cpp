// Inter-branch lookups and documents against the branch-management schema:
// branch and employee lists, numbers under the table lock, and the transfer
// order, shipment and receipt as their cursors read them.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Zelto/branchdb/KessaroDocumenten.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "admin_fixture.h"
#include "dombrin_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

namespace {

using zttest::Rows;

class InterfiliaalPgTest : public zadmintest::DombrinPgTest {
protected:
    void Sql(const std::string& sql) { conn_->Query(sql); }

    // Order 2024.7 from branch 1 by employee 12: destination 3 (branch 2,
    // OPEN) orders 10 of article 100 and 5 of 200; destination 4 (branch 3,
    // DVRZ) 4 of article 100, shipped in 2024.1 and 2024.2 at 1.4 each.
    void Opdracht() {
        Sql("INSERT INTO medewerker VALUES (12, 'Kassier'), (14, 'Magazijn');"
            "INSERT INTO artikel VALUES (100, 'Stoel'), (200, 'Tafel');"
            "INSERT INTO ifopdracht VALUES (2024, 7, '2024-05-01 10:30', 1, 12, 'Aanvulling');"
            "INSERT INTO ifopdracht_bestemming VALUES (2024, 4, 7, 3, 'DVRZ'), (2024, 3, 7, 2, 'OPEN');"
            "INSERT INTO ifopdracht_bestemming_regel VALUES (2024, 3, 1, 100, 10), (2024, 3, 2, 200, 5),"
            "  (2024, 4, 1, 100, 4);"
            "INSERT INTO ifverzending VALUES (2024, 2, 2024, 4, '2024-05-03', NULL, 'OPEN', NULL),"
            "  (2024, 1, 2024, 4, '2024-05-02', 14, 'DONT', 'eerste');"
            "INSERT INTO ifverzending_regel VALUES (2024, 1, 1, 100, 1.4), (2024, 2, 1, 100, 1.4);");
    }
};

TEST_F(InterfiliaalPgTest, BranchAndEmployeeListsWithTheirErrors) {
    Sql("INSERT INTO relatie (filiaal, naam) VALUES (5, 'Noord'), (NULL, 'Klant'), (3, 'Centrum');"
        "INSERT INTO medewerker VALUES (14, 'Magazijn'), (12, 'Kassier')");
    lstFiliaalInfo filialen = {{9, "weg"}};
    EXPECT_TRUE(IfGetFiliaalInfo(filialen));
    ASSERT_EQ(filialen.size(), 2u);
    EXPECT_EQ(filialen[0].filiaal, 3);
    EXPECT_EQ(filialen[0].naam, "3. Centrum");
    lstMedewInfo medewerkers;
    EXPECT_TRUE(IfGetMedewInfo(medewerkers));
    ASSERT_EQ(medewerkers.size(), 2u);
    EXPECT_EQ(medewerkers[0].nr, 12);
    EXPECT_EQ(medewerkers[0].naam, "Kassier");

    ztlib::FiliaalLijst cache;
    EXPECT_EQ(cache.GetFiliaalNaam(5), "5. Noord");
    Sql("INSERT INTO relatie (filiaal, naam) VALUES (7, 'Later')");
    EXPECT_EQ(cache.GetFiliaalIdx(7), -1) << "read once";

    Sql("DROP TABLE relatie; DROP TABLE medewerker");
    TestDriver td;
    td.expectMessage("Kan filiaal-gegevens niet opvragen.\n", IDOK);
    EXPECT_FALSE(IfGetFiliaalInfo(filialen));
    EXPECT_TRUE(filialen.empty());
    td.expectMessage("Kan medewerker-gegevens niet opvragen.\n", IDOK);
    EXPECT_FALSE(IfGetMedewInfo(medewerkers));
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST_F(InterfiliaalPgTest, NumbersPerYearAndASecondWriterWaitsAtTheLock) {
    EXPECT_EQ(IfGetNieuwNr(conn_, "ifopdracht", 2024), 1);
    Sql("INSERT INTO ifopdracht VALUES (2024, 7, now(), 1, NULL, ''), (2024, 3, now(), 1, NULL, ''),"
        " (2025, 20, now(), 1, NULL, '')");
    EXPECT_EQ(IfGetNieuwNr(conn_, "ifopdracht", 2024), 8);
    EXPECT_EQ(IfGetNieuwNr(conn_, "ifopdracht", 2023), 1);

    EXPECT_THROW(IfLockTable(conn_, "ifopdracht"), ZeltoPostgres::PgException) << "only inside a transaction";

    ZeltoPostgres::PgTransaction eerste(conn_, "");
    EXPECT_EQ(IfLockTable(conn_, "ifopdracht"), 1);
    auto tweede = std::async(std::launch::async, [&] {
        PgConnShrdPtr ander = ztlib::OpenDombrinConnection();
        ZeltoPostgres::PgTransaction tx(ander, "");
        IfLockTable(ander, "ifopdracht");
        const int nr = IfGetNieuwNr(ander, "ifopdracht", 2024);
        tx.Commit();
        return nr;
    });
    EXPECT_EQ(tweede.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    Sql("INSERT INTO ifopdracht VALUES (2024, 8, now(), 1, NULL, '')");
    eerste.Commit();
    EXPECT_EQ(tweede.get(), 9) << "the second writer sees the first one's number";
}

TEST_F(InterfiliaalPgTest, AnOrderWithDestinationsLinesAndShippedQuantities) {
    Opdracht();
    KessaroOpdrachtCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, 7, {ifoAlles}));
    const KessaroOpdracht& o = *cursor;
    EXPECT_TRUE(o.nummer == ztlib::JaarNr(2024, 7));
    EXPECT_EQ(o.tijdstip, TDateTime(2024, 5, 1) + TDateTime(10, 30, 0, 0));
    EXPECT_EQ(o.medewerker_nr, 12);
    EXPECT_EQ(o.mwnaam, "Kassier");
    EXPECT_EQ(o.betreft, "Aanvulling");
    EXPECT_EQ(o.filiaal, 1);
    ASSERT_EQ(o.bestemmingen.size(), 2u);
    const auto& b3 = o.bestemmingen[0];
    const auto& b4 = o.bestemmingen[1];
    EXPECT_TRUE(b3.nummer == ztlib::JaarNr(2024, 3)) << "destinations by number";
    EXPECT_EQ(b3.filiaal, 2);
    EXPECT_EQ(b3.status, ifoOPEN);
    EXPECT_TRUE(b3.verzendingen.empty());
    EXPECT_EQ(b4.status, ifoDVRZ);
    ASSERT_EQ(b4.verzendingen.size(), 2u);
    EXPECT_TRUE(b4.verzendingen[0] == ztlib::JaarNr(2024, 1));
    ASSERT_EQ(b3.regels.size(), 2u);
    EXPECT_EQ(b3.regels[1].artikel_nr, 200);
    EXPECT_EQ(b3.regels[1].aantal, 5.0);
    ASSERT_EQ(b4.regels.size(), 1u);
    EXPECT_EQ(b4.regels[0].verzonden, 2.0) << "1.4 rounds to 1, then 2.4 to 2: whole units";
    EXPECT_EQ(o.GetOpdrachtStatus(), ifoDVRZ);

    ASSERT_EQ(o.artikelen.size(), 2u);
    EXPECT_EQ(o.artikelen[0].artikel_nr, 100);
    EXPECT_EQ(o.artikelen[0].omschrijving, "Stoel");
    ASSERT_EQ(o.artikelen[1].regels.size(), 2u) << "one cell per destination";
    EXPECT_EQ(o.artikelen[1].regels[0].aantal, 5.0);
    EXPECT_TRUE(o.artikelen[1].regels[1] == KessaroOpdracht::stRegel()) << "destination 4 does not order 200";
    EXPECT_EQ(o.artikelen[0].regels[1].verzonden, 2.0);

    // Equality: what a workflow must find unchanged.
    KessaroOpdracht gezien = o;
    EXPECT_TRUE(gezien == o);
    gezien.betreft = "anders";
    gezien.artikelen.clear();
    EXPECT_TRUE(gezien == o) << "subject and article table take no part";
    gezien.bestemmingen[1].regels[0].verzonden = 3;
    EXPECT_FALSE(gezien == o);
    gezien = o;
    gezien.bestemmingen[0].verzendingen.push_back(ztlib::JaarNr(2024, 9));
    EXPECT_FALSE(gezien == o);
    gezien = o;
    gezien.bestemmingen[0].status = ifoVANN;
    EXPECT_FALSE(gezien == o);

    EXPECT_EQ(cursor.GetRecordCount(2024), 1);
    EXPECT_EQ(cursor.GetRecordCount(2023), 0);
}

TEST_F(InterfiliaalPgTest, OrderReadOptionsMissingOrdersAndInconsistencies) {
    Opdracht();
    Sql("INSERT INTO ifopdracht VALUES (2024, 8, '2024-06-01', 4, NULL, 'leeg')");
    KessaroOpdrachtCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, 7, {ifoBestemmingen}));
    ASSERT_EQ(cursor->bestemmingen.size(), 2u);
    EXPECT_TRUE(cursor->bestemmingen[0].regels.empty());
    EXPECT_EQ(cursor->bestemmingen[1].verzendingen.size(), 2u);
    EXPECT_TRUE(cursor->artikelen.empty());

    ASSERT_TRUE(cursor.At(2024, 8, {ifoAlles}));
    EXPECT_EQ(cursor->medewerker_nr, 0) << "no employee, also after one that had";
    EXPECT_EQ(cursor->mwnaam, "");
    EXPECT_TRUE(cursor->bestemmingen.empty());
    EXPECT_EQ(cursor->GetOpdrachtStatus(), ifoOPEN);

    EXPECT_FALSE(cursor.At(2024, 99, {ifoAlles}));
    EXPECT_EQ(cursor->betreft, "leeg") << "a missing order leaves time, subject and branch";
    EXPECT_EQ(cursor->filiaal, 4);
    EXPECT_TRUE(cursor->nummer == ztlib::JaarNr());

    // A shipment holding an article none of the destination's lines holds.
    Sql("INSERT INTO ifverzending_regel VALUES (2024, 1, 2, 300, 1)");
    try {
        cursor.At(2024, 7, {ifoAlles});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Onverwachte fout (3) in KessaroOpdracht.");
    }

    Sql("DROP TABLE artikel");
    TestDriver td;
    td.expectMessage("Kan gegevens niet opvragen.\n", IDOK);
    EXPECT_FALSE(cursor.At(2024, 7, {ifoAlles}));
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST_F(InterfiliaalPgTest, AShipmentWithReceivedQuantitiesPerLine) {
    Opdracht();
    // Two lines of one article: each gets what was received of itself.
    Sql("INSERT INTO ifverzending_regel VALUES (2024, 1, 2, 100, 3), (2024, 1, 3, 200, 5);"
        "INSERT INTO ifontvangst VALUES (2024, 1, 1, '2024-05-04', 12, ''), (2024, 1, 2, '2024-05-05', NULL, "
        "'');"
        "INSERT INTO ifontvangst_regel VALUES (2024, 1, 1, 1, 100, 1.4), (2024, 1, 2, 2, 100, 2),"
        "  (2024, 1, 2, 3, 200, 6)");
    KessaroVerzendingCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, 1, {ifvAlles}));
    const KessaroVerzending& v = *cursor;
    EXPECT_TRUE(v.opdracht == ztlib::JaarNr(2024, 7));
    EXPECT_TRUE(v.bestemming == ztlib::JaarNr(2024, 4));
    EXPECT_EQ(v.van_filiaal, 1);
    EXPECT_EQ(v.naar_filiaal, 3);
    EXPECT_EQ(v.status, ifvDONT);
    EXPECT_EQ(v.statusomschrijving, "Deels ontvangen");
    EXPECT_EQ(v.medewerker_nr, 14);
    EXPECT_EQ(v.mwnaam, "Magazijn");
    EXPECT_EQ(v.betreft, "eerste");
    ASSERT_EQ(v.regels.size(), 3u);
    EXPECT_EQ(v.regels[0].ontvangen, 1.4);
    EXPECT_EQ(v.regels[1].ontvangen, 2.0);
    EXPECT_EQ(v.regels[1].omschrijving, "Stoel");
    EXPECT_EQ(v.regels[2].ontvangen, 6.0);
    EXPECT_EQ(v.TotaalAantalVerzending(), 9.4);
    EXPECT_EQ(v.TotaalAantalOntvangen(), 9.4);
    EXPECT_EQ(v.TotaalAantalNogTeOntvangen(), 1.0) << "receiving more on one line lowers nothing";
    EXPECT_EQ(v.ontvangstnrs, (std::vector<int32_t>{1, 2}));

    KessaroVerzending gezien = v;
    EXPECT_TRUE(gezien == v);
    gezien.ontvangstnrs.clear();
    gezien.betreft = "x";
    EXPECT_TRUE(gezien == v);
    gezien.regels[0].ontvangen = 0;
    EXPECT_FALSE(gezien == v);

    ASSERT_TRUE(cursor.At(2024, 2, {ifvRegels}));
    EXPECT_EQ(cursor->regels.size(), 1u);
    EXPECT_EQ(cursor->regels[0].ontvangen, 0.0);
    EXPECT_TRUE(cursor->ontvangstnrs.empty());
    EXPECT_EQ(cursor->medewerker_nr, 0);
    ASSERT_TRUE(cursor.At(2024, 1, {ifvOntvangstNrs}));
    EXPECT_TRUE(cursor->regels.empty());
    EXPECT_EQ(cursor->ontvangstnrs.size(), 2u);
    EXPECT_FALSE(cursor.At(2024, 3, {ifvAlles}));
    EXPECT_EQ(cursor.GetRecordCount(2024), 2);

    KessaroVerzending::stRegel r;
    r.aantal = 5;
    r.ontvangen = 6;
    EXPECT_EQ(r.NogTeOntvangen(), 0.0);
    r.ontvangen = 4.5;
    EXPECT_EQ(r.NogTeOntvangen(), 0.5);
}

TEST_F(InterfiliaalPgTest, AReceiptByShipmentAndNumber) {
    Opdracht();
    Sql("INSERT INTO ifontvangst VALUES (2024, 1, 1, '2024-05-04 09:00', 12, 'deel'),"
        " (2024, 1, 2, '2024-05-05', NULL, '');"
        "INSERT INTO ifontvangst_regel VALUES (2024, 1, 1, 2, 200, 1), (2024, 1, 1, 1, 100, 1.4)");
    KessaroOntvangstCursorRandom cursor(conn_);
    ASSERT_TRUE(cursor.At(2024, 1, 1, {ifonAlles}));
    const KessaroOntvangst& o = *cursor;
    EXPECT_TRUE(o.verzending == ztlib::JaarNr(2024, 1));
    EXPECT_EQ(o.ontvangstnr, 1);
    EXPECT_EQ(o.medewerker_nr, 12) << "the receiver, not the shipper";
    EXPECT_EQ(o.mwnaam, "Kassier");
    EXPECT_EQ(o.betreft, "deel");
    EXPECT_TRUE(o.opdracht == ztlib::JaarNr(2024, 7));
    EXPECT_TRUE(o.bestemming == ztlib::JaarNr(2024, 4));
    EXPECT_EQ(o.van_filiaal, 1);
    EXPECT_EQ(o.naar_filiaal, 3);
    ASSERT_EQ(o.regels.size(), 2u);
    EXPECT_EQ(o.regels[0].volgnr, 1);
    EXPECT_EQ(o.regels[0].omschrijving, "Stoel");
    EXPECT_EQ(o.regels[1].aantal, 1.0);

    ASSERT_TRUE(cursor.At(2024, 1, 2, {ifonExtra}));
    EXPECT_TRUE(cursor->regels.empty());
    EXPECT_EQ(cursor->medewerker_nr, 0);
    EXPECT_FALSE(cursor.At(2024, 1, 0, {ifonAlles}));
    EXPECT_FALSE(cursor.At(2024, 1, 3, {ifonAlles}));
    EXPECT_EQ(cursor.GetRecordCount(2024), 2);
    EXPECT_EQ(cursor.GetRecordCount(2025), 0);
}

}  // namespace

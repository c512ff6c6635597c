#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dombrin/Inkoop.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"

using namespace Dombrin;
using namespace ZeltoPostgres;

namespace {

class InkoopPgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Db.ApplyBranchSchema();
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("SET client_encoding = 'UTF-8'");
    }
    static FBestellingPtr Bestelling(int64_t relatie, int64_t medewerker) {
        FBestellingPtr b(new FBestelling);
        b->filiaal_id = 2;
        b->jaar = 2025;
        b->nummer = 17;
        b->datum = TDateTime(2025, 6, 30) + 0.75;
        b->relatie_nr = relatie;
        b->medewerker_nr = medewerker;
        b->status = 1;
        b->betreft = "Zomercollectie \xe9t\xe9";
        return b;
    }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

TEST_F(InkoopPgTest, PurchaseOrderNullsZeroReferencesAndReadsThemBackAsZero) {
    FBestellingMapper mapper(&m_Conn);
    const int64_t id = mapper.Insert(Bestelling(0, 0));
    EXPECT_EQ(
        zttest::Rows(m_Conn,
                     "SELECT filiaal_id, jaar, nummer, datum, relatie_nr, medewerker_nr, status, betreft, "
                     "char_length(betreft) FROM bestelling"),
        "2,2025,17,2025-06-30 18:00:00,<NULL>,<NULL>,1,Zomercollectie \xe9t\xe9,18");

    FBestellingMapper lezer(&m_Conn);
    FBestellingPtr b = lezer.Find(id);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetId(), id);
    EXPECT_EQ(b->relatie_nr, 0);
    EXPECT_EQ(b->medewerker_nr, 0);
    EXPECT_EQ(b->nummer, 17);
    EXPECT_EQ(b->betreft, "Zomercollectie \xe9t\xe9");
    // The timestamp column comes back whole, not refused by a date-only reader.
    EXPECT_DOUBLE_EQ(static_cast<double>(b->datum), static_cast<double>(TDateTime(2025, 6, 30)) + 0.75);

    // Numbers of their own are stored as given.
    b->relatie_nr = 5000000000LL;
    b->medewerker_nr = 8;
    lezer.Update(b);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT relatie_nr, medewerker_nr FROM bestelling"), "5000000000,8");
}

TEST_F(InkoopPgTest, PurchaseOrderByBranchYearAndNumber) {
    FBestellingMapper mapper(&m_Conn);
    const int64_t id = mapper.Insert(Bestelling(3, 4));
    FBestellingMapper lezer(&m_Conn);
    EXPECT_FALSE(lezer.Find(2, 2025, 18));
    EXPECT_FALSE(lezer.Find(1, 2025, 17));

    FBestellingPtr opId = lezer.Find(id);
    zttest::StatementLog log;
    FBestellingPtr opNummer = lezer.Find(2, 2025, 17);
    // It always asks the database, but answers with the object it holds.
    ASSERT_EQ(log.Statements().size(), 1u);
    EXPECT_EQ(log.Statements()[0],
              "SELECT id,filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft \n  FROM "
              "bestelling \n  "
              "WHERE filiaal_id=$1 AND jaar=$2 AND nummer=$3;\n$1: 2 (20)\n$2: 2025 (23)\n$3: 17 (23)");
    EXPECT_EQ(opNummer, opId);
    EXPECT_EQ(opNummer->relatie_nr, 3);
    EXPECT_EQ(opNummer->medewerker_nr, 4);

    EXPECT_THROW(lezer.Find(id + 1), PgConvertError);
}

TEST_F(InkoopPgTest, DeliveryAndLinesInOneTransaction) {
    FBestellingMapper bestellingen(&m_Conn);
    FLeveringMapper leveringen(&m_Conn);
    FLeveringRegelMapper regels(&m_Conn);
    FBestellingRegelMapper bestelregels(&m_Conn);
    int64_t leveringId = 0, regelId = 0, bestelregelId = 0;
    {
        PgTransaction tx(m_Conn, "");
        const int64_t bestellingId = bestellingen.Insert(Bestelling(3, 0));
        FLeveringPtr l(new FLevering);
        l->filiaal_id = 2;
        l->jaar = 2025;
        l->nummer = 9;
        l->datum = TDateTime(2025, 7, 1);
        l->relatie_nr = 3;
        l->bestelling_id = bestellingId;
        leveringId = leveringen.Insert(l);

        FLeveringRegelPtr r(new FLeveringRegel);
        r->levering_id = leveringId;
        r->regelnr = 1;
        r->artikel_nr = 123456789012LL;
        r->aantal = 2.5;
        regelId = regels.Insert(r);

        FBestellingRegelPtr br(new FBestellingRegel);
        br->bestelling_id = bestellingId;
        br->regelnr = 1;
        br->artikel_nr = 5;
        br->aantal = -1;
        br->vrdhist_id = 0;
        bestelregelId = bestelregels.Insert(br);
        tx.Commit();
    }
    EXPECT_EQ(
        zttest::Rows(
            m_Conn,
            "SELECT medewerker_nr, relatie_nr, bestelling_id IS NOT NULL, betreft, datum FROM levering"),
        "<NULL>,3,t,,2025-07-01 00:00:00");
    EXPECT_EQ(
        zttest::Rows(m_Conn, "SELECT regelnr, artikel_nr, aantal::float8, vrdhist_id FROM levering_regel"),
        "1,123456789012,2.5,0");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT vrdhist_id FROM bestelling_regel"), "0");

    FLeveringMapper lezer(&m_Conn);
    FLeveringPtr l = lezer.Find(leveringId);
    EXPECT_EQ(l->medewerker_nr, 0);
    EXPECT_EQ(l->relatie_nr, 3);
    EXPECT_GT(l->bestelling_id, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(l->datum), static_cast<double>(TDateTime(2025, 7, 1)));
    // A date column (not a timestamp) reads as well.
    const FDomainClassPtr alsDatum = FLeveringMapper(&m_Conn).Load(PgRow(
        0, m_Conn.Query(
               "SELECT id,filiaal_id,jaar,nummer,datum::date,medewerker_nr,relatie_nr,bestelling_id,betreft "
               "FROM levering")));
    EXPECT_DOUBLE_EQ(static_cast<double>(dynamic_cast<FLevering&>(*alsDatum).datum),
                     static_cast<double>(TDateTime(2025, 7, 1)));

    FLeveringRegelMapper regelLezer(&m_Conn);
    FLeveringRegelPtr r = regelLezer.Find(regelId);
    EXPECT_EQ(r->artikel_nr, 123456789012LL);
    EXPECT_DOUBLE_EQ(r->aantal, 2.5);
    r->vrdhist_id = 77;
    regelLezer.Update(r);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT vrdhist_id FROM levering_regel"), "77");

    FBestellingRegelPtr br = FBestellingRegelMapper(&m_Conn).Find(bestelregelId);
    EXPECT_DOUBLE_EQ(br->aantal, -1);
    EXPECT_EQ(br->vrdhist_id, 0);
}

TEST_F(InkoopPgTest, ArticleSupplierWithoutSupplierIsStoredAsNull) {
    const struct {
        long relatie;
        const char* stored;
        long loaded;
    } cases[] = {{-1, "<NULL>", 0}, {0, "<NULL>", 0}, {42, "42", 42}};
    for (const auto& c : cases) {
        FArtikelLeverancierPtr a(new FArtikelLeverancier);
        a->SetArtikelNr(1001);
        a->SetRelatieNr(c.relatie);
        a->SetArtNrLev("LEV-\xe9");
        a->SetInkoopPrijs(12.5);
        std::unique_ptr<FDataMapper> mapper(new FArtikelLeverancierMapper(&m_Conn));
        const int64_t id = mapper->Insert(a);
        EXPECT_EQ(zttest::Rows(m_Conn,
                               "SELECT relatie_nr FROM artikel_leverancier WHERE id = " + std::to_string(id)),
                  c.stored);
        FArtikelLeverancierPtr terug = FArtikelLeverancierMapper(&m_Conn).Find(id);
        EXPECT_EQ(terug->relatie_nr, c.loaded);
        EXPECT_EQ(terug->artikel_nr, 1001);
        EXPECT_EQ(terug->artnr_lev, "LEV-\xe9");
        EXPECT_DOUBLE_EQ(terug->inkoopprijs, 12.5);
    }
}

}  // namespace

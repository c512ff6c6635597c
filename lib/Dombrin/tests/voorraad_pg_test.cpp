#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dombrin/Voorraad.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"

using namespace Dombrin;
using namespace ZeltoPostgres;

namespace {

class VoorraadPgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Db.ApplyBranchSchema();
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("SET client_encoding = 'UTF-8'");
    }
    FVoorraadHistoriePtr NieuweHistorie(int64_t artikel, double aantal) {
        FVoorraadHistoriePtr h(new FVoorraadHistorie);
        h->filiaal_id = 3;
        h->artikel_nr = artikel;
        h->aantal = aantal;
        h->inbestel = 1.5;
        h->datum = TDateTime(2025, 3, 14) + 0.5;
        h->soort = e_VrdHistSoort(9);
        return h;
    }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

TEST_F(VoorraadPgTest, FindByIdUsesTheIdentityMap) {
    FVoorraadHistorieMapper mapper(&m_Conn);
    FVoorraadHistoriePtr nieuw = NieuweHistorie(77, -2);
    const int64_t id = mapper.Insert(nieuw);
    EXPECT_GT(id, 0);
    // The object's own id is not set by Insert; the returned id is the key.
    EXPECT_EQ(nieuw->GetId(), 0);

    zttest::StatementLog log;
    EXPECT_EQ(mapper.Find(id), nieuw);
    EXPECT_TRUE(log.Statements().empty());

    // A second mapper reads the row once, then serves it from its map.
    FVoorraadHistorieMapper tweede(&m_Conn);
    FVoorraadHistoriePtr a = tweede.Find(id);
    FVoorraadHistoriePtr b = tweede.Find(id);
    EXPECT_EQ(log.Statements().size(), 1u);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetId(), id);
    EXPECT_EQ(a->filiaal_id, 3);
    EXPECT_EQ(a->artikel_nr, 77);
    EXPECT_DOUBLE_EQ(a->aantal, -2);
    EXPECT_DOUBLE_EQ(a->inbestel, 1.5);
    // Written as a timestamp, read back with its time of day.
    EXPECT_DOUBLE_EQ(static_cast<double>(a->datum), static_cast<double>(TDateTime(2025, 3, 14)) + 0.5);
    EXPECT_EQ(a->soort, 9);
}

TEST_F(VoorraadPgTest, LoadKeepsTheObjectAsFirstLoaded) {
    FVoorraadHistorieMapper mapper(&m_Conn);
    const int64_t id = mapper.Insert(NieuweHistorie(5, 1));
    FVoorraadHistorieMapper lezer(&m_Conn);
    FVoorraadHistoriePtr eerst = lezer.Find(id);
    m_Conn.Query("UPDATE vrdhist SET aantal = 99, artikel_nr = 6 WHERE id = " + std::to_string(id));

    const boost::shared_ptr<PgResult> r = m_Conn.Query(
        "SELECT id,filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren,datum,soort FROM vrdhist");
    const FDomainClassPtr geladen = lezer.Load(PgRow(0, r));
    EXPECT_EQ(geladen, eerst);
    EXPECT_DOUBLE_EQ(eerst->aantal, 1);
    EXPECT_EQ(eerst->artikel_nr, 5);

    // A fresh mapper sees the new values; the same id twice gives one object.
    const boost::shared_ptr<PgResult> twee = m_Conn.Query(
        "SELECT id,filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren,datum,soort FROM vrdhist "
        "UNION ALL SELECT id,filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren,datum,soort FROM "
        "vrdhist");
    FVoorraadHistorieMapper vers(&m_Conn);
    const std::vector<FDomainClassPtr> alle = vers.LoadAll(twee);
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0], alle[1]);
    EXPECT_DOUBLE_EQ(dynamic_cast<FVoorraadHistorie&>(*alle[0]).aantal, 99);
    EXPECT_TRUE(vers.LoadAll(m_Conn.Query("SELECT id FROM vrdhist WHERE false")).empty());
}

namespace {

// A mapper of a caller's own, written against the base class: it reads its
// columns by stepping the row it is handed, which must not disturb LoadAll.
class ArtikelAantalMapper : public FDataMapper {
public:
    explicit ArtikelAantalMapper(PgConnection* conn) : FDataMapper(conn) {}
    std::string FindStatement() const override {
        return "SELECT id,artikel_nr,aantal FROM vrdhist WHERE id=$1;";
    }
    std::string InsertStatement() const override { return ""; }
    std::string UpdateStatement() const override { return ""; }
    void GetParams(FDomainClass*, PgParams&) override {}
    FDomainClassPtr DoLoad(int64_t id, PgRow& row) override {
        FVoorraadHistoriePtr h(new FVoorraadHistorie);
        h->artikel_nr = row.GetAsInt64(1);
        h->aantal = row.GetAsDouble(2);
        row.NextRow();
        (void)id;
        return h;
    }
};

}  // namespace

TEST_F(VoorraadPgTest, CallerMapperOverridesDoLoadOnAPlainRow) {
    FVoorraadHistorieMapper schrijver(&m_Conn);
    const int64_t een = schrijver.Insert(NieuweHistorie(41, 1));
    const int64_t twee = schrijver.Insert(NieuweHistorie(42, 2));

    ArtikelAantalMapper mapper(&m_Conn);
    const std::vector<FDomainClassPtr> alle =
        mapper.LoadAll(m_Conn.Query("SELECT id,artikel_nr,aantal FROM vrdhist ORDER BY id"));
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(dynamic_cast<FVoorraadHistorie&>(*alle[0]).artikel_nr, 41);
    EXPECT_EQ(dynamic_cast<FVoorraadHistorie&>(*alle[1]).artikel_nr, 42);
    EXPECT_EQ(mapper.AbstractFind(een), alle[0]);
    EXPECT_EQ(mapper.AbstractFind(twee), alle[1]);

    // A row the caller keeps stays where it was.
    const PgRow rij(1, m_Conn.Query("SELECT id,artikel_nr,aantal FROM vrdhist ORDER BY id"));
    ArtikelAantalMapper ander(&m_Conn);
    ander.Load(rij);
    EXPECT_EQ(rij.GetAsInt64(0), twee);
}

TEST_F(VoorraadPgTest, UpdateWritesFieldsAndMissingRowsFailOrPassSilently) {
    FVoorraadHistorieMapper mapper(&m_Conn);
    const int64_t id = mapper.Insert(NieuweHistorie(5, 1));
    FVoorraadHistoriePtr h = mapper.Find(id);
    // The inserted object has id 0, so Update of it touches nothing.
    mapper.Update(h);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT artikel_nr, aantal::float8 FROM vrdhist"), "5,1");

    FVoorraadHistorieMapper lezer(&m_Conn);
    FVoorraadHistoriePtr rij = lezer.Find(id);
    rij->aantal = -4;
    rij->soort = static_cast<e_VrdHistSoort>(250);
    lezer.Update(rij);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT artikel_nr, aantal::float8, soort FROM vrdhist"), "5,-4,-6");

    EXPECT_THROW(lezer.Find(id + 1000), PgConvertError);

    // The caller's handle outlives the mapper.
    FVoorraadHistoriePtr bewaard;
    {
        FVoorraadHistorieMapper kort(&m_Conn);
        bewaard = kort.Find(id);
    }
    EXPECT_DOUBLE_EQ(bewaard->aantal, -4);
}

TEST_F(VoorraadPgTest, BatchIsOneStockQueryAndOneInsertInAddOrder) {
    VoorraadWijzigingen batch;
    zttest::StatementLog log;
    EXPECT_FALSE(batch.Execute(m_Conn));
    batch.Execute(m_Conn, "vrdhist_verkfactuur", "factjaar", "factnr", "vrdhist_id", 2025, 7);
    EXPECT_TRUE(log.Statements().empty());

    long filiaal = 12;
    batch.Add(&filiaal, e_VrdHistSoort(5), 5000, -1, 0, 0, 0, 0, 0, 0);
    batch.Add(nullptr, static_cast<e_VrdHistSoort>(130), 5001, 2, 1, 0, 0, 0, 0, 3,
              TDateTime(2024, 2, 29) + 0.25);
    batch.Add(&filiaal, e_VrdHistSoort(5), 5000, -1.5, 0, 0.25, 0, 1, 2, 0);
    const boost::shared_ptr<PgResult> ids = batch.Execute(m_Conn);
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->GetRowCount(), 3);

    // Stock and history stand or fall together: the batch brings its own
    // transaction when the caller has none.
    const std::vector<std::string> sent = log.Statements();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], "BEGIN;");
    EXPECT_EQ(sent[1], batch.GetUpdateText());
    EXPECT_EQ(sent[3], "COMMIT;");
    EXPECT_EQ(sent[2].rfind("INSERT INTO vrdhist(filiaal_id,soort,artikel_nr,aantal,inbestel,inorder,"
                            "tefactureren,inwsorder,inifopdracht,teontvangen,datum)\nVALUES (12,5,5000,",
                            0),
              0u)
        << sent[2];
    EXPECT_NE(sent[2].find(",CURRENT_TIMESTAMP)"), std::string::npos) << sent[2];
    EXPECT_EQ(sent[2].find("'CURRENT_TIMESTAMP'"), std::string::npos) << sent[2];

    // One row per Add, in Add order.
    const char* const expected[] = {"5000,5,12", "5001,-126,-1", "5000,5,12"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zttest::Rows(m_Conn,
                               "SELECT artikel_nr, soort, COALESCE(filiaal_id, -1) FROM vrdhist WHERE id = " +
                                   std::to_string(ids->GetAsInt64(i, 0))),
                  expected[i]);
    }
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT datum FROM vrdhist WHERE artikel_nr = 5001"),
              "2024-02-29 06:00:00");
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT count(*) FROM vrdhist "
                           "WHERE datum BETWEEN now()::timestamp - interval '1 minute' AND now()::timestamp"),
              "2");
    EXPECT_EQ(
        zttest::Rows(
            m_Conn,
            "SELECT COALESCE(filiaal_id, -1), artikel_nr, aantal::float8, inbestel::float8, inorder::float8, "
            "inwsorder::float8, inifopdracht::float8, teontvangen::float8 FROM voorraad ORDER BY 1, 2"),
        "-1,5001,2,1,0,0,0,3;12,5000,-2.5,0,0.25,1,2,0");
}

TEST_F(VoorraadPgTest, LinkedExecuteWritesOneLinkRowPerHistoryRow) {
    VoorraadWijzigingen batch;
    long filiaal = 2;
    for (int i = 0; i < 3; ++i) batch.Add(&filiaal, e_VrdHistSoort(17), 100 + i, 1, 0, 0, 0, 0, 0, 0);
    batch.Execute(m_Conn, "vrdhist_verkfactuur", "factjaar", "factnr", "vrdhist_id", 2025, 4711);
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT l.factjaar, l.factnr, h.artikel_nr FROM vrdhist_verkfactuur l "
                           "JOIN vrdhist h ON h.id = l.vrdhist_id ORDER BY h.id"),
              "2025,4711,100;2025,4711,101;2025,4711,102");

    // Executing again without Reset applies everything again.
    m_Conn.Query("CREATE TABLE uuid_link (doc uuid NOT NULL, vrdhist_id bigint NOT NULL)");
    const ZeltoUtility::Uuid doc = ZeltoUtility::Uuid::Create();
    batch.Execute(m_Conn, "uuid_link", "doc", "vrdhist_id", doc);
    EXPECT_EQ(
        zttest::Rows(m_Conn, "SELECT count(*), count(DISTINCT vrdhist_id) FROM uuid_link WHERE doc = '" +
                                 doc.ToString().str() + "'"),
        "3,3");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT aantal::float8 FROM voorraad WHERE artikel_nr = 100"), "2");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM vrdhist"), "6");
}

TEST_F(VoorraadPgTest, StockOnlyAndDirectUpdatesWriteNoHistory) {
    VoorraadWijzigingen batch;
    long filiaal = 4;
    batch.Add(&filiaal, e_VrdHistSoort(1), 10, 3, 0, 0, 0, 0, 0, 1);
    batch.ExecuteVoorraad(m_Conn);
    UpdateVoorraad(&m_Conn, 4, 10, -1, 2, 3, 4);
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT aantal::float8, inbestel::float8, inorder::float8, tefactureren::float8, "
                           "teontvangen::float8 FROM voorraad"),
              "2,2,3,4,1");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM vrdhist"), "0");
}

TEST_F(VoorraadPgTest, CallerTransactionRollsTheWholeBatchBack) {
    VoorraadWijzigingen batch;
    long filiaal = 1;
    batch.Add(&filiaal, e_VrdHistSoort(1), 10, 3, 0, 0, 0, 0, 0, 0);
    try {
        PgTransaction tx(m_Conn, "");
        batch.Execute(m_Conn, "geen_tabel", "a", "b", "c", 1, 2);
        tx.Commit();
        FAIL() << "the link insert should fail";
    } catch (const PgException&) {
    }
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT (SELECT count(*) FROM vrdhist), (SELECT count(*) FROM voorraad)"),
              "0,0");
}

TEST_F(VoorraadPgTest, FailedHistoryInsertLeavesStockUnchanged) {
    // Without a transaction of the caller's: the stock update must not stay
    // behind when its history rows cannot be written.
    m_Conn.Query("ALTER TABLE vrdhist ADD CONSTRAINT geen_soort_99 CHECK (soort <> 99)");
    VoorraadWijzigingen batch;
    long filiaal = 1;
    batch.Add(&filiaal, e_VrdHistSoort(1), 10, 3, 0, 0, 0, 0, 0, 0);
    batch.Add(&filiaal, e_VrdHistSoort(99), 11, 5, 0, 0, 0, 0, 0, 0);
    EXPECT_THROW(batch.Execute(m_Conn), PgConstraintError);
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT (SELECT count(*) FROM vrdhist), (SELECT count(*) FROM voorraad)"),
              "0,0");

    // The linking form as well: a failing link leaves neither stock nor history.
    VoorraadWijzigingen goed;
    goed.Add(&filiaal, e_VrdHistSoort(1), 10, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_THROW(goed.Execute(m_Conn, "geen_tabel", "a", "b", "c", 1, 2), PgResultError);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT (SELECT count(*) FROM vrdhist), (SELECT count(*) FROM voorraad)"),
              "0,0");
}

TEST_F(VoorraadPgTest, BatchJoinsTheCallersTransaction) {
    VoorraadWijzigingen batch;
    long filiaal = 1;
    batch.Add(&filiaal, e_VrdHistSoort(1), 10, 3, 0, 0, 0, 0, 0, 0);
    {
        PgTransaction tx(m_Conn, "");
        zttest::StatementLog log;
        batch.Execute(m_Conn);
        // No block of its own inside the caller's, and no commit of it.
        for (const std::string& s : log.Statements()) {
            EXPECT_NE(s, "BEGIN;");
            EXPECT_NE(s, "COMMIT;");
        }
        EXPECT_TRUE(m_Conn.GetInTransactie());
        EXPECT_EQ(
            zttest::Rows(m_Conn, "SELECT (SELECT count(*) FROM vrdhist), (SELECT count(*) FROM voorraad)"),
            "1,1");
        tx.Rollback();
    }
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT (SELECT count(*) FROM vrdhist), (SELECT count(*) FROM voorraad)"),
              "0,0");
}

TEST_F(VoorraadPgTest, LocalTimeInTheSpringForwardGapIsStoredAsGiven) {
    // 31-3-2024 02:00 does not exist in Amsterdam; the stored local time is
    // still the time the writer gave, not one an hour later.
    m_Conn.Query("SET TIME ZONE 'Europe/Amsterdam'");
    VoorraadWijzigingen batch;
    long filiaal = 1;
    batch.Add(&filiaal, e_VrdHistSoort(1), 10, 1, 0, 0, 0, 0, 0, 0, TDateTime(2024, 3, 31) + 2.5 / 24);
    batch.Add(&filiaal, e_VrdHistSoort(1), 11, 1, 0, 0, 0, 0, 0, 0, TDateTime(2024, 10, 27) + 2.5 / 24);
    batch.Execute(m_Conn);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT datum FROM vrdhist ORDER BY artikel_nr"),
              "2024-03-31 02:30:00;2024-10-27 02:30:00");
}

TEST_F(VoorraadPgTest, FindReadsAHistoryRowWithoutBranchAsBranchZero) {
    VoorraadWijzigingen batch;
    batch.Add(nullptr, e_VrdHistSoort(3), 10, 2, 0, 0, 0, 0, 0, 0);
    const boost::shared_ptr<PgResult> ids = batch.Execute(m_Conn);
    FVoorraadHistorieMapper mapper(&m_Conn);
    const FVoorraadHistoriePtr h = mapper.Find(ids->GetAsInt64(0, 0));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->filiaal_id, 0);
    EXPECT_EQ(h->artikel_nr, 10);
    EXPECT_DOUBLE_EQ(h->aantal, 2);
}

}  // namespace

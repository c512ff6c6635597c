#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgPartitions.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;

namespace {

class PgInsertTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn->Connect(m_Db.ConnInfo().c_str());
        m_Conn->Query("SET client_encoding = 'UTF-8'");
        m_Conn->Query("CREATE TABLE t (id serial, a int, b varchar, c boolean)");
    }
    static PgParams Row(int a, const char* b) {
        PgParams p;
        p << a << b;
        return p;
    }

    zttest::PgTestDb m_Db;
    boost::shared_ptr<PgConnection> m_Conn{new PgConnection};
};

TEST_F(PgInsertTest, InsertWithReturningHasTheExactLayout) {
    zttest::StatementLog log;
    const boost::shared_ptr<PgResult> r = PerformInsert(m_Conn, "t", {"a", "b"}, PgParams(),
                                                        {Row(1, "x"), Row(2, "O'Brien")}, {"id", "a * 10"});
    EXPECT_EQ(
        log.Statements(),
        std::vector<std::string>{"INSERT INTO t(a,b)\nVALUES (1,'x')\n    ,(2,'O''Brien')\n      RETURNING "
                                 "id,a * 10;"});
    ASSERT_EQ(r->GetRowCount(), 2);
    EXPECT_EQ(r->GetValue(1, 0), "2");
    EXPECT_EQ(r->GetValue(1, 1), "20");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT a, b FROM t ORDER BY id"), "1,x;2,O'Brien");

    log.Clear();
    EXPECT_FALSE(PerformInsert(*m_Conn, "t", {"a"}, PgParams(), {}, {}));
    EXPECT_TRUE(log.Statements().empty());
}

TEST_F(PgInsertTest, ConstantValuesGoInFrontOfEveryRow) {
    PgParams constants;
    constants << 7 << true;
    PgParams r1, r2;
    r1 << "een";
    r2.AddNull(1043);
    EXPECT_EQ(BuildValuesList(m_Conn, constants, {r1, r2}),
              "VALUES (7,TRUE,'een')\n    ,(7,TRUE,NULL::varchar)\n    ");
    zttest::StatementLog log;
    const boost::shared_ptr<PgResult> r =
        PerformInsert(m_Conn.get(), "t", {"a", "c", "b"}, constants, {r1, r2}, {});
    EXPECT_EQ(log.Statements().at(0),
              "INSERT INTO t(a,c,b)\nVALUES (7,TRUE,'een')\n    ,(7,TRUE,NULL::varchar)\n    ;");
    EXPECT_EQ(r->GetTuplesAffected(), 2);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT a, b, c FROM t ORDER BY id"), "7,een,t;7,<NULL>,t");

    try {
        BuildValuesList(m_Conn, constants, {});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Kan geen VALUES lijst maken voor een lege lijst.");
    }
}

TEST_F(PgInsertTest, UpsertInsertsUpdatesAndOptionallyDeletes) {
    m_Conn->Query("CREATE TABLE u (k1 int, k2 varchar, v int, w varchar, PRIMARY KEY (k1, k2))");
    auto row = [](int k1, const char* k2, int v, const char* w) {
        PgParams p;
        p << k1 << k2 << v << w;
        return p;
    };
    const t_StdStringLst cols = {"k1", "k2", "v", "w"};

    // Empty table: every row is inserted.
    zttest::StatementLog log;
    PerformUpsert(m_Conn, "u", cols, 2, {row(1, "a", 10, "x"), row(2, "b", 20, "y")});
    EXPECT_EQ(log.Statements().at(0),
              "WITH data__ (kol__0,kol__1,kol__2,kol__3) AS (\n"
              "VALUES (1,'a',10,'x')\n    ,(2,'b',20,'y')\n      ), \n"
              "  updated__ AS ( \n    UPDATE u \n      SET v=kol__2,w=kol__3    FROM data__ \n"
              "      WHERE (kol__0,kol__1) = (k1,k2)\n    RETURNING k1,k2\n  ) \n"
              "INSERT INTO u(k1,k2,v,w)\n  SELECT kol__0,kol__1,kol__2,kol__3\n"
              "    FROM data__ LEFT JOIN updated__ ON ((kol__0,kol__1) = (k1,k2)) \n  WHERE k1 IS NULL;");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT * FROM u ORDER BY k1"), "1,a,10,x;2,b,20,y");

    // Every key present: every row is updated, none inserted.
    const boost::shared_ptr<PgResult> r =
        PerformUpsert(m_Conn, "u", cols, 2, {row(1, "a", 11, "x1"), row(2, "b", 21, "y1")});
    EXPECT_EQ(r->GetTuplesAffected(), 0);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT * FROM u ORDER BY k1"), "1,a,11,x1;2,b,21,y1");

    // Mixed, and the delete-missing flag removes the row whose key is absent.
    PgParams none;
    const std::string values = BuildValuesList(m_Conn, none, {row(2, "b", 22, "y2"), row(3, "c", 30, "z")});
    log.Clear();
    PerformUpsert(m_Conn, "u", cols, 2, values, true);
    EXPECT_NE(
        log.Statements().at(0).find("  ), deleted__ AS ( \n    DELETE FROM u \n      WHERE (k1,k2) NOT IN "
                                    "(SELECT kol__0,kol__1 FROM data__) \n  ) \nINSERT INTO u"),
        std::string::npos);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT * FROM u ORDER BY k1"), "2,b,22,y2;3,c,30,z");

    EXPECT_FALSE(PerformUpsert(m_Conn, "u", cols, 2, t_PgParamsLst()));
}

TEST_F(PgInsertTest, UpsertConsistencyErrors) {
    PgParams three;
    three << 1 << 2 << 3;
    const std::string values = "VALUES (1,2)\n    ";
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] {
             PerformUpsert(m_Conn, "t", {"a", "b"}, 1, {three});
         },
         "[ZeltoPostgres::PerformUpsert] Logische fout aantal kolommen moet gelijkt zijn aan aantal "
         "waardes."},
        {[&] {
             PerformUpsert(m_Conn, "t", {"a", "b"}, 0, values, false);
         },
         "[ZeltoPostgres::PerformUpsert] Logische fout comp_kols > 0"},
        {[&] {
             PerformUpsert(m_Conn, "t", {"a", "b"}, 1, "", false);
         },
         "[ZeltoPostgres::PerformUpsert] Logische fout data_list is leeg"},
        {[&] {
             PerformUpsert(m_Conn, "t", {"a", "b"}, 2, values, false);
         },
         "[ZeltoPostgres::PerformUpsert] Logische fout kol_count > comp_kols"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const PgException&) {
            ADD_FAILURE() << "not a plain Exception: " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

TEST_F(PgInsertTest, DeleteByKeyWithReturning) {
    PerformInsert(m_Conn, "t", {"a", "b"}, PgParams(), {Row(1, "x"), Row(2, "y"), Row(3, "z")}, {});
    PgParams k1, k3;
    k1 << "x";
    k3 << "z";
    PgParams constants;
    constants << 1;
    zttest::StatementLog log;
    boost::shared_ptr<PgResult> r = PerformDelete(m_Conn, "t", {"a", "b"}, constants, {k1, k3}, {"b"});
    EXPECT_EQ(log.Statements().at(0),
              "DELETE FROM t \nWHERE (a,b) IN (\nVALUES (1,'x')\n    ,(1,'z')\n    )\n  RETURNING b;");
    ASSERT_EQ(r->GetRowCount(), 1);
    EXPECT_EQ(r->GetValue(0, 0), "x");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT a FROM t ORDER BY a"), "2;3");
    EXPECT_FALSE(PerformDelete(m_Conn, "t", {"a"}, PgParams(), {}, {}));
}

TEST_F(PgInsertTest, SchemaHelpers) {
    EXPECT_TRUE(IsKolomAanwezig(m_Conn, "t", "b"));
    EXPECT_FALSE(IsKolomAanwezig(m_Conn, "t", "bb"));
    m_Conn->Query("CREATE SCHEMA s; CREATE TABLE s.o (x int PRIMARY KEY)");
    EXPECT_FALSE(IsKolomAanwezig(m_Conn, "o", "x"));

    EXPECT_THROW(DropPrimaryKeyOfTable(m_Conn, "s", "t_zonder"), PgResultError);  // unknown table
    m_Conn->Query("CREATE TABLE s.zonder (x int)");
    DropPrimaryKeyOfTable(m_Conn, "s", "zonder");  // nothing to drop
    DropPrimaryKeyOfTable(m_Conn, "s", "o");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM pg_index WHERE indrelid = 's.o'::regclass"), "0");

    PgConnection closed;
    EXPECT_FALSE(IsKolomAanwezig(closed, "t", "b"));
}

TEST_F(PgInsertTest, RowsFromAResult) {
    PerformInsert(m_Conn, "t", {"a", "b", "c"}, PgParams(), {}, {});
    m_Conn->Query("INSERT INTO t (a, b, c) VALUES (1, 'caf\xE9', true), (NULL, 'y', false)");
    const boost::shared_ptr<PgResult> r = m_Conn->Query("SELECT a, b, c FROM t ORDER BY id");
    t_PgParamsLst rows(5);
    VulPgParamLstMetResult(rows, r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ToString(), "$1: 1 (23)\n$2: caf\xC3\xA9 (1043)\n$3: TRUE (16)");
    EXPECT_EQ(rows[1].ToString(), "$1: <NULL>\n$2: y (1043)\n$3: FALSE (16)");
    EXPECT_EQ(rows[1].GetOid(0), 23u);

    VulPgParamLstMetResult(rows, r, std::vector<std::string>{"c", "a"});
    EXPECT_EQ(rows[0].ToString(), "$1: TRUE (16)\n$2: 1 (23)");
    VulPgParamLstMetResult(rows, r, std::vector<int>{1});
    EXPECT_EQ(rows[1].ToString(), "$1: y (1043)");
    EXPECT_THROW(VulPgParamLstMetResult(rows, r, std::vector<std::string>{"zz"}), PgColumnNotFoundError);

    // Copied rows insert again unchanged.
    VulPgParamLstMetResult(rows, r);
    PerformInsert(m_Conn, "t", {"a", "b", "c"}, PgParams(), rows, {});
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*), count(DISTINCT (a, b, c)) FROM t"), "4,2");
}

TEST_F(PgInsertTest, YearlyPartitions) {
    EXPECT_EQ(ReplaceJaar("stuks_j%jaar%(nr)", 2024), "stuks_j2024(nr)");
    EXPECT_EQ(ReplaceJaar("%jaar%-%jaar%", 7), "7-7");
    EXPECT_EQ(ReplaceJaar("geen", 2024), "geen");
    EXPECT_EQ(ReplaceJaar("%jaar%jaar%", 1), "1jaar%");

    m_Conn->Query("CREATE TABLE stuks (nr int, jaar int, tekst varchar)");
    m_Conn->Query("CREATE TABLE regel (nr int, jaar int, stuk int)");
    zttest::StatementLog log;
    {
        PgTransaction tx(m_Conn);
        for (int y = 2010; y <= 2012; y++) {
            MaakJaarPartitieTabel(m_Conn, "stuks", "jaar", y, "nr", "");
            MaakJaarPartitieTabel(m_Conn, "regel", "jaar", y, "",
                                  "FOREIGN KEY (stuk) REFERENCES stuks_j%jaar%(nr)");
        }
        MaakJaarPartitieTriggerFunc(m_Conn, "stuks", "jaar", 2010, 2012);
        MaakPartitieConstraint(m_Conn, 2011, "CREATE INDEX stuks_j%jaar%_tekst ON stuks_j%jaar% (tekst)");
        tx.Commit();
    }
    const std::vector<std::string> sent = log.Statements();
    EXPECT_EQ(sent.at(1),
              "CREATE TABLE stuks_j2010 ( \n  PRIMARY KEY (nr),\tCHECK (jaar = 2010) \n) INHERITS (stuks);");
    EXPECT_EQ(sent.at(2),
              "CREATE TABLE regel_j2010 ( \nFOREIGN KEY (stuk) REFERENCES stuks_j2010(nr), \n\tCHECK (jaar = "
              "2010) \n) "
              "INHERITS (regel);");
    EXPECT_EQ(sent.at(7),
              "CREATE OR REPLACE FUNCTION stuks_insert_partition_trigger() \nRETURNS TRIGGER AS $$ \nBEGIN \n"
              "\tCASE NEW.jaar\n"
              "    WHEN 2010 THEN INSERT INTO stuks_j2010 VALUES (NEW.*); \n"
              "    WHEN 2011 THEN INSERT INTO stuks_j2011 VALUES (NEW.*); \n"
              "    WHEN 2012 THEN INSERT INTO stuks_j2012 VALUES (NEW.*); \n"
              "    ELSE RAISE EXCEPTION 'stuks tabel heeft geen partitie voor %', NEW.jaar; \n"
              "\tEND CASE; \n\tRETURN NULL; \nEND; \n$$ \nLANGUAGE plpgsql;");
    EXPECT_EQ(sent.at(8), "CREATE INDEX stuks_j2011_tekst ON stuks_j2011 (tekst)");

    m_Conn->Query(
        "CREATE TRIGGER stuks_insert BEFORE INSERT ON stuks FOR EACH ROW "
        "EXECUTE FUNCTION stuks_insert_partition_trigger()");
    m_Conn->Query("INSERT INTO stuks VALUES (1, 2011, 'a'), (2, 2012, 'b')");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM ONLY stuks"), "0");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT nr FROM stuks_j2011"), "1");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT nr FROM stuks ORDER BY nr"), "1;2");
    EXPECT_THROW(
        m_Conn->Query(
            "INSERT INTO stuks VALUES (3, 2011, 'dubbel'); INSERT INTO stuks_j2011 VALUES (1, 2011, 'x')"),
        PgConstraintError);
    try {
        m_Conn->Query("INSERT INTO stuks VALUES (9, 2013, 'c')");
        FAIL();
    } catch (const PgResultError& e) {
        EXPECT_EQ(e.GetCode(), "P0001");
        EXPECT_NE(e.Message.str().find("stuks tabel heeft geen partitie voor 2013"), std::string::npos);
    }
    // The CHECK refuses a row of another year in a child table.
    EXPECT_THROW(m_Conn->Query("INSERT INTO stuks_j2010 VALUES (5, 2011, 'x')"), PgConstraintError);

    // A second creation of the same year fails and leaves the first intact.
    EXPECT_THROW(MaakJaarPartitieTabel(m_Conn, "stuks", "jaar", 2011, "nr", ""), PgResultError);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT nr FROM stuks_j2011"), "1");
    // No WHEN branch is a syntax error in the server.
    EXPECT_THROW(MaakJaarPartitieTriggerFunc(m_Conn, "stuks", "jaar", 2013, 2012), PgResultError);
}

}  // namespace

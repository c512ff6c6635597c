#include <gtest/gtest.h>

#include <string>

#include "Dombrin/Partities.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

using namespace Dombrin;
using namespace ZeltoPostgres;

namespace {

// The base tables of the piece stock with their routing triggers, and the
// tables that the child tables refer to, as the local database has them.
const char* const kBasis = R"SQL(
CREATE OR REPLACE FUNCTION update_ts() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN NEW.ts := current_timestamp; RETURN NEW; END; $$;
CREATE TABLE artikel (nr integer PRIMARY KEY);
CREATE TABLE relatie (nr integer PRIMARY KEY, filiaal integer UNIQUE);
CREATE TABLE medewerker (nr integer PRIMARY KEY);
CREATE TABLE opzicht (id bigint PRIMARY KEY);
CREATE TABLE ifverzending (jaar integer, nr integer, PRIMARY KEY (jaar, nr));
CREATE TABLE ifontvangst (ifv_jaar integer, ifv_nr integer, ontvangstnr integer,
                          PRIMARY KEY (ifv_jaar, ifv_nr, ontvangstnr));
CREATE TABLE stuks (jaar integer NOT NULL, nr integer NOT NULL, artikel_nr integer,
  inslag_filiaal_nr integer, huidig_filiaal_nr integer, verkoop_stukshist_id bigint,
  ts timestamp DEFAULT current_timestamp);
CREATE TABLE stukshist (id bigserial, stuks_jaar integer NOT NULL, stuks_nr integer,
  ifverzending_jaar integer, ifverzending_nr integer, ifontvangst_ifv_jaar integer,
  ifontvangst_ifv_nr integer, ifontvangst_ontvangstnr integer, filiaal_nr integer, opzicht_id bigint,
  ts timestamp DEFAULT current_timestamp);
CREATE TABLE stuksafschr (id bigserial, stuks_jaar integer NOT NULL, stuks_nr integer, tijdstip timestamp);
CREATE TABLE stukswzg (id bigserial, stuks_jaar integer NOT NULL, stuks_nr integer, tijdstip timestamp,
  medewerker_nr integer);
CREATE FUNCTION stuks_insert_partition_trigger() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'stuks tabel heeft geen partitie voor %', NEW.jaar; RETURN NULL; END; $$;
CREATE TRIGGER insert_stuks_trigger BEFORE INSERT ON stuks
  FOR EACH ROW EXECUTE PROCEDURE stuks_insert_partition_trigger();
CREATE FUNCTION stukshist_insert_partition_trigger() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'stukshist tabel heeft geen partitie voor %', NEW.stuks_jaar; RETURN NULL; END; $$;
CREATE TRIGGER insert_stukshist_trigger BEFORE INSERT ON stukshist
  FOR EACH ROW EXECUTE PROCEDURE stukshist_insert_partition_trigger();
CREATE FUNCTION stuksafschr_insert_partition_trigger() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RETURN NULL; END; $$;
CREATE TRIGGER insert_stuksafschr_trigger BEFORE INSERT ON stuksafschr
  FOR EACH ROW EXECUTE PROCEDURE stuksafschr_insert_partition_trigger();
CREATE FUNCTION stukswzg_insert_partition_trigger() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RETURN NULL; END; $$;
CREATE TRIGGER insert_stukswzg_trigger BEFORE INSERT ON stukswzg
  FOR EACH ROW EXECUTE PROCEDURE stukswzg_insert_partition_trigger();
INSERT INTO artikel VALUES (1);
INSERT INTO relatie VALUES (1, 1);
)SQL";

class PartitiesPgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("SET client_encoding = 'UTF-8'");
        m_Conn.Query(kBasis);
    }
    std::string Tabellen(const std::string& base) {
        return zttest::Rows(
            m_Conn,
            "SELECT string_agg(table_name, ' ' ORDER BY table_name) FROM information_schema.tables "
            "WHERE table_schema = 'public' AND table_name LIKE '" +
                base + "\\_j%'");
    }
    // Whether a row of the year reaches its child table through the base.
    bool Routeert(int jaar) {
        try {
            PgTransaction tx(m_Conn, "");
            m_Conn.Query("INSERT INTO stuks (jaar, nr, artikel_nr) VALUES (" + std::to_string(jaar) + ", " +
                         std::to_string(jaar) + ", 1)");
            const bool ok = zttest::Rows(m_Conn, "SELECT count(*) FROM stuks_j" + std::to_string(jaar) +
                                                     " WHERE nr = " + std::to_string(jaar)) == "1";
            tx.Rollback();
            return ok;
        } catch (const PgException& e) {
            m_Last = e.Message.str();
            return false;
        }
    }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
    std::string m_Last;
};

TEST_F(PartitiesPgTest, FirstYearOnAnEmptyDatabaseRoutesOnlyThatYear) {
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn), std::make_pair(0, 0));
    MaakJaar(m_Conn, 2025);
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn), std::make_pair(2025, 2025));
    EXPECT_EQ(Tabellen("stuks"), "stuks_j2025");
    EXPECT_TRUE(Routeert(2025));
    EXPECT_FALSE(Routeert(2024));
    // The routing function lists the one year, not every year from 0 on.
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT (length(prosrc) - length(replace(prosrc, 'WHEN', ''))) / 4 FROM pg_proc "
                           "WHERE proname = 'stuks_insert_partition_trigger'"),
              "1");
    EXPECT_EQ(
        zttest::Rows(
            m_Conn,
            "SELECT count(*) FROM pg_indexes WHERE indexname IN ('stukhist_j2025_jaar_nr_idx', "
            "'stukafschr_j2025_jaar_nr_idx', 'stukafschr_j2025_tijdstip_idx', 'stukwzg_j2025_jaar_nr_idx', "
            "'stukwzg_j2025_tijdstip_idx')"),
        "5");
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT string_agg(conname, ' ' ORDER BY conname) FROM pg_constraint "
                           "WHERE conrelid = 'stuks_j2025'::regclass AND contype = 'f'"),
              "stuks_j2025_artikel_nr_fkey stuks_j2025_verkoop_stukshist_id_fkey "
              "stukshist_j2025_huidig_filiaal_fkey stukshist_j2025_inslag_filiaal_fkey");
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT count(*) FROM pg_trigger WHERE tgname IN ('update_stuks_j2025_ts', "
                           "'update_stukshist_j2025_ts')"),
              "2");
}

TEST_F(PartitiesPgTest, MaakJaarAddsOnlyAdjoiningYears) {
    CheckPartities(m_Conn, 2015, 2024);
    MaakJaar(m_Conn, 2025);
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn, "stukswzg"), std::make_pair(2015, 2025));
    EXPECT_TRUE(Routeert(2015));
    EXPECT_TRUE(Routeert(2025));
    MaakJaar(m_Conn, 2014);
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn), std::make_pair(2014, 2025));
    EXPECT_TRUE(Routeert(2014));
    // An existing year and one that leaves a gap change nothing.
    MaakJaar(m_Conn, 2020);
    MaakJaar(m_Conn, 2027);
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn), std::make_pair(2014, 2025));
    EXPECT_FALSE(Routeert(2027));
}

TEST_F(PartitiesPgTest, CheckPartitiesFillsARangeAndCanRunTwice) {
    MaakJaar(m_Conn, 2024);
    m_Conn.Query("INSERT INTO stuks (jaar, nr, artikel_nr) VALUES (2024, 1, 1)");
    CheckPartities(m_Conn, 2023, 2024);
    EXPECT_EQ(Tabellen("stuks"), "stuks_j2023 stuks_j2024");
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM stuks_j2024"), "1");
    EXPECT_TRUE(Routeert(2023)) << m_Last;
    EXPECT_TRUE(Routeert(2024)) << m_Last;
    // Again over the same years, inside the caller's transaction.
    {
        PgTransaction tx(m_Conn, "");
        CheckPartities(m_Conn, 2023, 2024);
        tx.Commit();
    }
    EXPECT_EQ(
        zttest::Rows(m_Conn, "SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'update\\_stuks%\\_ts'"),
        "4");
    // The routing covers exactly the range given, also with other years present.
    CheckPartities(m_Conn, 2024, 2024);
    EXPECT_FALSE(Routeert(2023));
    EXPECT_EQ(Tabellen("stuks"), "stuks_j2023 stuks_j2024");
}

TEST_F(PartitiesPgTest, YearsIgnoreOtherTablesWithTheSameStart) {
    CheckPartities(m_Conn, 2022, 2024);
    m_Conn.Query("CREATE TABLE stuks_j20xx_oud (a int)");
    m_Conn.Query("CREATE TABLE stuksxj1999 (a int)");
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn), std::make_pair(2022, 2024));
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn, "stukshist"), std::make_pair(2022, 2024));
    EXPECT_EQ(GetEersteEnLaatsteJaar(m_Conn, "bestaatniet"), std::make_pair(0, 0));
}

TEST_F(PartitiesPgTest, UpdateSchemaRunsTableStatementsOncePerYear) {
    CheckPartities(m_Conn, 2022, 2024);
    m_Conn.Query("CREATE TABLE log (tekst varchar)");
    const t_SchemaStatement updates[] = {
        {nullptr, "INSERT INTO log VALUES ('eenmaal');"},
        {"stuks", "INSERT INTO log VALUES ('stuks_j%jaar%');"},
        {"stukswzg", "ALTER TABLE stukswzg_j%jaar% ADD COLUMN opmerking varchar;"},
        {"bestaatniet", "INSERT INTO log VALUES ('nooit %jaar%');"},
        {nullptr, nullptr},
        {nullptr, "INSERT INTO log VALUES ('na het einde');"},
    };
    const t_SchemaRelease release = {{1, 2, 3}, updates};
    UpdateSchema(m_Conn, release);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT string_agg(tekst, ' ' ORDER BY tekst) FROM log"),
              "eenmaal stuks_j2022 stuks_j2023 stuks_j2024");
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT count(*) FROM information_schema.columns WHERE column_name = 'opmerking'"),
              "3");

    const t_SchemaStatement leeg[] = {{nullptr, nullptr}};
    UpdateSchema(m_Conn, t_SchemaRelease{{1, 2, 4}, leeg});
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM log"), "4");
}

TEST(SchemaRevision, OrdersByMajorMinorRelease) {
    const t_SchemaRevision a{1, 2, 3}, b{1, 10, 0}, c{2, 0, 0}, d{1, 99, 99}, e{1, 2, 3}, f{-1, 0, 0};
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(c > d);
    EXPECT_TRUE(a == e);
    EXPECT_FALSE(a != e);
    EXPECT_TRUE(a <= e && a >= e && a <= b && !(a >= b));
    EXPECT_TRUE(f < a);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE((t_SchemaRevision{1, 2, 4} > a));
}

}  // namespace

#include <gtest/gtest.h>
#include <poll.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgTrace.h"
#include "testsupport/Catch.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"

using zttest::Catch;

using namespace ZeltoPostgres;

namespace {

class PgConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("SET client_encoding = 'UTF-8'");
    }
    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

}  // namespace

TEST_F(PgConnectionTest, ConnectsWithKeepAliveTermsAppended) {
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(m_Conn.GetStatus(), CONNECTION_OK);
    std::map<std::string, std::string> options;
    PQconninfoOption* info = PQconninfo(m_Conn.Handle());
    for (PQconninfoOption* o = info; o->keyword; ++o)
        if (o->val) options[o->keyword] = o->val;
    PQconninfoFree(info);
    EXPECT_EQ(options["keepalives"], "1");
    EXPECT_EQ(options["keepalives_idle"], "15");
    EXPECT_EQ(options["keepalives_interval"], "2");
    EXPECT_EQ(options["keepalives_count"], "3");
    EXPECT_EQ(std::to_string(m_Conn.GetPID()), m_Conn.QueryScalar("SELECT pg_backend_pid()").str());
}

TEST_F(PgConnectionTest, PlainAndScalarQueries) {
    m_Conn.Query("CREATE TABLE t (id int, naam text)");
    auto r = m_Conn.Query(std::string("INSERT INTO t VALUES (1, 'een'), (2, NULL), (3, 'drie')"));
    EXPECT_EQ(r->GetTuplesAffected(), 3);
    r = m_Conn.Query(AnsiString("SELECT id, naam FROM t ORDER BY id"));
    ASSERT_EQ(r->GetRowCount(), 3);
    EXPECT_EQ(r->GetAsInt(2, "id"), 3);
    EXPECT_EQ(m_Conn.QueryScalar("SELECT count(*) FROM t"), "3");
    EXPECT_EQ(Catch<PgNoScalarError>([&] { m_Conn.QueryScalar("SELECT naam FROM t WHERE id = 9"); }).Message,
              "Query retourneerde geen resultaat");
    EXPECT_EQ(Catch<PgNoScalarError>([&] { m_Conn.QueryScalar("SELECT naam FROM t WHERE id = 2"); }).Message,
              "Query retourneerde NULL resultaat");
    // Several statements in one text; the last result is returned.
    EXPECT_EQ(m_Conn.Query("UPDATE t SET naam = 'x' WHERE id < 3; SELECT 7")->GetAsInt(0, 0), 7);
    EXPECT_EQ(m_Conn.Query("BEGIN")->GetTuplesAffected(), 0);
    m_Conn.Query("ROLLBACK");
}

TEST_F(PgConnectionTest, ClientTextIsWindows1252AndServerTextUtf8) {
    m_Conn.Query("CREATE TABLE t (naam text)");
    m_Conn.Query(AnsiString("INSERT INTO t VALUES ('caf\xE9 \x80 5')"));
    // The server holds UTF-8: é and € are two and three bytes.
    EXPECT_EQ(m_Conn.QueryScalar("SELECT octet_length(naam) FROM t"), "11");
    EXPECT_EQ(m_Conn.QueryScalar("SELECT naam = U&'caf\\00E9 \\20AC 5' FROM t"), "t");
    EXPECT_EQ(m_Conn.QueryScalar("SELECT naam FROM t"), "caf\xE9 \x80 5");
    EXPECT_EQ(m_Conn.Query("SELECT naam FROM t")->GetAsUTF8String(0, 0), "caf\xC3\xA9 \xE2\x82\xAC 5");

    // The UTF8 operations pass their bytes unchanged.
    EXPECT_EQ(m_Conn.QueryUTF8("SELECT '\xC3\xA9\xE2\x82\xAC'")->GetValue(0, 0), "\xE9\x80");
    EXPECT_EQ(m_Conn.QueryUTF8(std::string("SELECT octet_length('\xE2\x82\xAC')"))->GetAsInt(0, 0), 3);
    // The same bytes through Query are read as Windows-1252 and widened again.
    EXPECT_EQ(m_Conn.Query("SELECT '\xC3\xA9'")->GetAsUTF8String(0, 0), "\xC3\x83\xC2\xA9");
    const PgResultHandle raw(m_Conn.QueryUTF8_nt("SELECT 'x'"));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(PQresultStatus(raw.get()), PGRES_TUPLES_OK);
}

TEST_F(PgConnectionTest, ErrorsKeepTheConnectionOpenExceptClasses08And57) {
    try {
        m_Conn.Query("SELEC 1");
    } catch (const PgResultError& e) {
        EXPECT_STREQ(e.ClassName(), "PgResultError");
    }
    auto syntax = Catch<PgResultError>([&] { m_Conn.Query("SELEC 1"); });
    EXPECT_EQ(syntax.GetCode(), "42601");
    EXPECT_EQ(syntax.GetStatus(), PGRES_FATAL_ERROR);
    EXPECT_TRUE(std::regex_match(
        syntax.Message.str(),
        std::regex("ERROR:  syntax error at or near \"SELEC\"\nLINE 1: SELEC 1\n.*\n\nQuery: "
                   "SELEC 1\n\nStatus: 7\nCode: 42601")))
        << syntax.Message;
    EXPECT_TRUE(m_Conn.IsConnected());

    auto empty = Catch<PgResultError>([&] { m_Conn.Query(""); });
    EXPECT_EQ(empty.GetStatus(), PGRES_EMPTY_QUERY);
    EXPECT_EQ(empty.Message, "\nQuery: \n\nStatus: 0\nCode: ");
    EXPECT_EQ(empty.GetCode(), "");
    EXPECT_TRUE(m_Conn.IsConnected());

    auto comm = Catch<PgCommunicationError>(
        [&] { m_Conn.Query("DO $$ BEGIN RAISE EXCEPTION 'weg' USING ERRCODE = '08006'; END $$"); });
    EXPECT_EQ(comm.GetCode(), "08006");
    EXPECT_FALSE(m_Conn.IsConnected());
    EXPECT_EQ(Catch<PgConnectionError>([&] { m_Conn.Query("SELECT 1"); }).Message, "Geen connectie");
    EXPECT_EQ(Catch<PgConnectionError>([&] { m_Conn.Query("SELECT 1"); }).GetStatus(), CONNECTION_BAD);

    m_Conn.Connect(m_Db.ConnInfo().c_str());
    m_Conn.Query("SET statement_timeout = 50");
    auto timeout = Catch<PgResultError>([&] { m_Conn.Query("SELECT pg_sleep(2)"); });
    EXPECT_EQ(timeout.GetCode(), "57014");
    EXPECT_EQ(timeout.GetClass(), "57");
    EXPECT_FALSE(m_Conn.IsConnected());
    EXPECT_THROW(m_Conn.Query("SELECT 1"), PgConnectionError);

    // Other classes raised the same way leave it open.
    m_Conn.Connect(m_Db.ConnInfo().c_str());
    auto other = Catch<PgResultError>(
        [&] { m_Conn.Query("DO $$ BEGIN RAISE EXCEPTION 'x' USING ERRCODE = '40001'; END $$"); });
    EXPECT_EQ(other.GetCode(), "40001");
    EXPECT_TRUE(m_Conn.IsConnected());
    try {
        m_Conn.Query("DO $$ BEGIN RAISE EXCEPTION 'x' USING ERRCODE = '57P01'; END $$");
        ADD_FAILURE();
    } catch (const PgResultError& e) {
        EXPECT_STREQ(e.ClassName(), "PgResultError");
        EXPECT_EQ(e.GetCode(), "57P01");
    }
    EXPECT_FALSE(m_Conn.IsConnected());
}

TEST_F(PgConnectionTest, ConstraintViolations) {
    m_Conn.Query(
        "CREATE TABLE medewerker (nr int PRIMARY KEY, rfid text CONSTRAINT medewerker_rfid_unique UNIQUE);"
        "CREATE TABLE relatie (nr int PRIMARY KEY, pasnummer text);"
        "CREATE UNIQUE INDEX idx_relatie_pasnummer ON relatie (pasnummer);"
        "CREATE TABLE bon (relatie_nr int REFERENCES relatie (nr));"
        "INSERT INTO medewerker VALUES (1, 'A1'); INSERT INTO relatie VALUES (1, 'P1')");
    auto rfid = Catch<PgConstraintError>([&] { m_Conn.Query("INSERT INTO medewerker VALUES (2, 'A1')"); });
    EXPECT_EQ(
        rfid.Message.str().rfind("De ingevoerde RFID bestaat reeds.\nDetails:\nERROR:  duplicate key", 0), 0u)
        << rfid.Message;
    EXPECT_EQ(rfid.GetCode(), "23505");
    auto pas = Catch<PgConstraintError>([&] { m_Conn.Query("INSERT INTO relatie VALUES (2, 'P1')"); });
    EXPECT_EQ(pas.Message.str().rfind("Het opgegeven pasnummer bestaat reeds.\nDetails:\nERROR:  ", 0), 0u);
    auto key = Catch<PgConstraintError>([&] { m_Conn.Query("INSERT INTO medewerker VALUES (1, 'B')"); });
    EXPECT_EQ(key.Message.str().rfind(
                  "ERROR:  duplicate key value violates unique constraint \"medewerker_pkey\"", 0),
              0u);
    auto fk = Catch<PgConstraintError>([&] { m_Conn.Query("INSERT INTO bon VALUES (9)"); });
    EXPECT_EQ(fk.GetCode(), "23503");
    EXPECT_EQ(fk.Message.str().rfind("ERROR:  insert or update on table \"bon\"", 0), 0u);
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(Catch<PgConstraintError>([&] {
                  m_Conn.Query("INSERT INTO medewerker VALUES (NULL, 'C')");
              }).GetCode(),
              "23502");
}

TEST_F(PgConnectionTest, TransactionState) {
    EXPECT_FALSE(m_Conn.GetInTransactie());
    m_Conn.Query("BEGIN");
    EXPECT_TRUE(m_Conn.GetInTransactie());
    EXPECT_FALSE(m_Conn.GetTransactieAborted());
    EXPECT_THROW(m_Conn.Query("SELECT 1/0"), PgResultError);
    EXPECT_TRUE(m_Conn.GetInTransactie());
    EXPECT_TRUE(m_Conn.GetTransactieAborted());
    m_Conn.Query("ROLLBACK");
    EXPECT_FALSE(m_Conn.GetInTransactie());
    m_Conn.Close();
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_THROW(m_Conn.GetTransactieAborted(), PgConnectionError);
}

TEST_F(PgConnectionTest, EscapesLiterals) {
    EXPECT_EQ(m_Conn.EscapeString(AnsiString("O'Brien")), "O''Brien");
    EXPECT_EQ(m_Conn.EscapeString(AnsiString("")), "");
    EXPECT_EQ(m_Conn.EscapeString(std::string("a\\b'c")), "a\\b''c");
    const AnsiString text("caf\xE9 'x' \x80");
    EXPECT_EQ(m_Conn.EscapeString(text), "caf\xE9 ''x'' \x80");
    EXPECT_EQ(m_Conn.QueryScalar(("SELECT '" + m_Conn.EscapeString(text) + "'").c_str()), text);
}

TEST_F(PgConnectionTest, FailedConnectKeepsTheFailedHandle) {
    PgConnection c;
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(Catch<PgConnectionError>([&] { c.Query("SELECT 1"); }).Message, "Geen connectie");
    auto e = Catch<PgConnectionError>([&] { c.Connect("dbname=bestaat_niet_zt"); });
    EXPECT_EQ(e.GetStatus(), CONNECTION_BAD);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(c.GetStatus(), CONNECTION_BAD);
    EXPECT_EQ(c.GetErrorMessage(), e.Message);
    EXPECT_NE(e.Message.Pos("bestaat_niet_zt"), 0);
    // With the failed handle still held, a query reports libpq's text, not "Geen connectie".
    EXPECT_EQ(Catch<PgConnectionError>([&] { c.Query("SELECT 1"); }).Message, e.Message);
    c.Close();
    c.Close();
    EXPECT_EQ(Catch<PgConnectionError>([&] { c.CheckStatusAndThrow(); }).Message, "Geen connectie");
}

TEST_F(PgConnectionTest, ResetReconnects) {
    const int before = m_Conn.GetPID();
    m_Conn.Reset();
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_NE(m_Conn.GetPID(), before);
    PgConnection closed;
    EXPECT_EQ(Catch<Exception>([&] { closed.Reset(); }).Message,
              "PgConnection::Reset() mislukt, er was geen bestaande verbinding om te herstellen.");
}

TEST_F(PgConnectionTest, NonBlockingConnect) {
    PgConnection c;
    ASSERT_TRUE(c.ConnectStart(m_Db.ConnInfo().c_str()));
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    for (int i = 0; i < 200 && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED; i++) {
        pollfd p{PQsocket(c.Handle()), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        poll(&p, 1, 100);
        st = c.ConnectPoll();
    }
    ASSERT_EQ(st, PGRES_POLLING_OK);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_EQ(c.QueryScalar("SELECT 41 + 1"), "42");
}

TEST_F(PgConnectionTest, CopyInStatusIsAccepted) {
    m_Conn.Query("CREATE TABLE t (n int)");
    auto r = m_Conn.Query("COPY t FROM STDIN");
    EXPECT_EQ(PQresultStatus(r->Handle()), PGRES_COPY_IN);
    ASSERT_EQ(PQputCopyData(m_Conn.Handle(), "5\n", 2), 1);
    ASSERT_EQ(PQputCopyEnd(m_Conn.Handle(), nullptr), 1);
    PQclear(PQgetResult(m_Conn.Handle()));
    PQclear(PQgetResult(m_Conn.Handle()));
    EXPECT_EQ(m_Conn.QueryScalar("SELECT n FROM t"), "5");
}

TEST_F(PgConnectionTest, TraceLinesAndStatistics) {
    PgConnection::GetNumberOfQueries();
    PgConnection::GetTotalQueryDuration();
    zttest::StatementLog trace;
    m_Conn.Query("SELECT pg_sleep(0.02)");
    m_Conn.QueryUTF8("SELECT '\xE2\x82\xAC'");
    m_Conn.Close();
    m_Conn.Close();
    const auto lines = trace.Lines();
    ASSERT_EQ(lines.size(), 6u);
    char handle[16];
    const std::string statement =
        "^\n\\[([0-9a-f]{8})\\]\\d\\d:\\d\\d:\\d\\d\\.\\d{3} .*/" + m_Db.Name() + "> ";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lines[0], m, std::regex(statement + "SELECT pg_sleep\\(0\\.02\\)$")))
        << lines[0];
    const std::string id = m[1];
    std::snprintf(handle, sizeof handle, "%08x", 0u);
    EXPECT_NE(id, handle);
    ASSERT_TRUE(std::regex_match(lines[1], m, std::regex("\\[" + id + "\\] verstreken: (\\d+)"))) << lines[1];
    EXPECT_GE(std::stol(m[1]), 20000);
    EXPECT_TRUE(std::regex_search(lines[2], std::regex(statement + "SELECT '\xE2\x82\xAC'$"))) << lines[2];
    EXPECT_EQ(lines[4].substr(0, 11), "\n[" + id + "]");
    EXPECT_NE(lines[4].find("> CLOSE connecties was nog open"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5].substr(0, 11), "\n[00000000]");
    EXPECT_NE(lines[5].find("> CLOSE connecties was NIET open"), std::string::npos) << lines[5];

    EXPECT_EQ(PgConnection::GetNumberOfQueries(), 2);
    EXPECT_EQ(PgConnection::GetNumberOfQueries(), 0);
    const int total = PgConnection::GetTotalQueryDuration();
    EXPECT_GE(total, 20000);
    EXPECT_LT(total, 5000000);
    EXPECT_EQ(PgConnection::GetTotalQueryDuration(), 0);
}

TEST(PgConnectionStatistics, CountsAtomicallyFromManyThreads) {
    PgConnection::GetNumberOfQueries();
    PgConnection::GetTotalQueryDuration();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
        threads.emplace_back([] {
            for (int i = 0; i < 10000; i++)
                PgConnection::AddQueryDuration(LARGE_INTEGER{0}, LARGE_INTEGER{3000});
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(PgConnection::GetNumberOfQueries(), 80000);
    EXPECT_EQ(PgConnection::GetTotalQueryDuration(), 80000 * 3);  // 3000 ns each
}

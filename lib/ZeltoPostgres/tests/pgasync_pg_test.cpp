#include <gtest/gtest.h>
#include <poll.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;
using Clock = std::chrono::steady_clock;

namespace {

void Silent(void*, const char*) {}

class PgAsyncTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m_Conn); }
    void Open(PgConnection& conn) {
        conn.Connect(m_Db.ConnInfo().c_str());
        conn.Query("SET client_encoding = 'UTF-8'");
        PQsetNoticeProcessor(conn.Handle(), &Silent, nullptr);
    }
    static bool Readable(PgConnection& conn, int timeoutMs) {
        pollfd p{conn.Socket(), POLLIN, 0};
        return poll(&p, 1, timeoutMs) == 1;
    }
    static double CpuSeconds() {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    // Waits until the connection's statement runs on the server: a cancel
    // that arrives before it starts is ignored, and the test would wait for
    // the statement instead.
    void WaitUntilRunning(PgConnection& conn) {
        PgConnection watcher;
        Open(watcher);
        const std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND pid = " +
                                std::to_string(conn.GetPID());
        const Clock::time_point start = Clock::now();
        while (watcher.QueryScalar(sql.c_str()) != "1") ASSERT_LT(Since(start), 5.0) << "statement never ran";
    }
    static double Since(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

TEST_F(PgAsyncTest, CallbackThatNeverAbortsBehavesLikeTheSynchronousQuery) {
    PgParams p;
    p << 41;
    int asked = 0;
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    const boost::shared_ptr<PgResult> r = m_Conn.QueryParam("SELECT $1::int + 1 FROM pg_sleep(0.6)", p, [&] {
        ++asked;
        return false;
    });
    const double elapsed = Since(start);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetValue(0, 0), "42");
    // Asked about every 50 ms while the server is silent, without spinning.
    EXPECT_GE(asked, 7);
    EXPECT_LE(asked, static_cast<int>(elapsed / 0.05) + 2);
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.2);

    // Errors name the asynchronous query; the connection stays open.
    try {
        m_Conn.QueryParam("SELECT 1/0", PgParams(), t_AbortCallback());
        FAIL();
    } catch (const PgResultError& e) {
        EXPECT_EQ(e.GetCode(), "22012");
        EXPECT_NE(e.Message.str().find("Query: {async query}"), std::string::npos);
    }
    EXPECT_TRUE(m_Conn.IsConnected());

    // COPY statuses are results here; the COPY is then the caller's.
    m_Conn.Query("CREATE TABLE c (a int)");
    const boost::shared_ptr<PgResult> copy =
        m_Conn.QueryParam(AnsiString("COPY c FROM STDIN"), PgParams(), nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(PQresultStatus(copy->Handle()), PGRES_COPY_IN);
    m_Conn.PutCopyData("5\n");
    m_Conn.PutCopyEnd("");
    EXPECT_FALSE(m_Conn.GetResult());
    EXPECT_EQ(m_Conn.Query("SELECT a FROM c")->GetValue(0, 0), "5");
}

TEST_F(PgAsyncTest, CancellingALongStatementReturnsEmptyQuicklyAndKeepsTheConnection) {
    int asked = 0;
    const int pid = m_Conn.GetPID();
    const Clock::time_point start = Clock::now();
    const boost::shared_ptr<PgResult> r = m_Conn.QueryParam("SELECT pg_sleep(5)", PgParams(), [&] {
        ++asked;
        return true;
    });
    EXPECT_FALSE(r);
    EXPECT_LT(Since(start), 0.4);
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(m_Conn.GetPID(), pid);
    EXPECT_EQ(m_Conn.Query("SELECT 'nog bruikbaar'")->GetValue(0, 0), "nog bruikbaar");
}

TEST_F(PgAsyncTest, TheCallbackIsAskedAlsoWhileNoticesKeepArriving) {
    // A notice every 20 ms keeps the socket busy; the callback must still be
    // asked and the cancel must still stop the statement.
    const char* sql =
        "DO $$ BEGIN FOR i IN 1..250 LOOP RAISE NOTICE 'bezig %', i; PERFORM pg_sleep(0.02); END LOOP; END "
        "$$";
    int asked = 0;
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    const boost::shared_ptr<PgResult> r = m_Conn.QueryParam(sql, PgParams(), [&] { return ++asked >= 4; });
    const double elapsed = Since(start);
    EXPECT_FALSE(r);
    EXPECT_GE(asked, 4);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.25);
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(m_Conn.Query("SELECT 1")->GetValue(0, 0), "1");
}

TEST_F(PgAsyncTest, SendWithoutWaiting) {
    m_Conn.SendQuery("SELECT 1; SELECT 'twee'");
    while (m_Conn.IsBusy()) {
        ASSERT_TRUE(Readable(m_Conn, 2000));
        m_Conn.ConsumeInput();
    }
    boost::shared_ptr<PgResult> r = m_Conn.GetResult();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetValue(0, 0), "1");
    r = m_Conn.GetResult();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetValue(0, 0), "twee");
    EXPECT_FALSE(m_Conn.GetResult());
    EXPECT_FALSE(m_Conn.GetResult());

    PgParams p;
    p << "caf\xE9";
    m_Conn.SendQueryParam("SELECT upper($1)", p);
    r = m_Conn.GetResult();
    EXPECT_EQ(r->GetValue(0, 0), "CAF\xC9");
    EXPECT_FALSE(m_Conn.GetResult());

    // A cancelled statement's result is an empty pointer, the connection stays.
    m_Conn.SendQuery("SELECT pg_sleep(5)");
    WaitUntilRunning(m_Conn);
    EXPECT_TRUE(m_Conn.Cancel());
    EXPECT_FALSE(m_Conn.GetResult());
    EXPECT_FALSE(m_Conn.GetResult());
    EXPECT_TRUE(m_Conn.IsConnected());

    // A failing statement throws with the asynchronous query text.
    m_Conn.SendQuery("SELECT * FROM bestaat_niet");
    EXPECT_THROW(m_Conn.GetResult(), PgResultError);
    EXPECT_FALSE(m_Conn.GetResult());

    m_Conn.Close();
    EXPECT_FALSE(m_Conn.Cancel());
    EXPECT_THROW(m_Conn.SendQuery("SELECT 1"), PgSendError);
    EXPECT_THROW(m_Conn.ConsumeInput(), PgConsumeError);
}

TEST_F(PgAsyncTest, CopyRowsInAndOut) {
    m_Conn.Query("CREATE TABLE k (nr int, naam varchar)");
    {
        PgTransaction tx(m_Conn);
        const boost::shared_ptr<PgResult> r = m_Conn.Query("COPY k FROM STDIN");
        EXPECT_EQ(PQresultStatus(r->Handle()), PGRES_COPY_IN);
        for (int i = 1; i <= 3; i++)
            m_Conn.PutCopyData(AnsiString(std::to_string(i) + "\tcaf\xE9 " + std::to_string(i) + "\n"));
        m_Conn.PutCopyEnd("");
        EXPECT_FALSE(m_Conn.GetResult());
        tx.Commit();
    }
    EXPECT_EQ(m_Conn.Query("SELECT count(*), max(naam) FROM k")->GetValue(0, 1), "caf\xE9 3");

    const boost::shared_ptr<PgResult> out = m_Conn.Query("COPY (SELECT * FROM k ORDER BY nr) TO STDOUT");
    EXPECT_EQ(PQresultStatus(out->Handle()), PGRES_COPY_OUT);
    std::vector<std::string> rows;
    AnsiString row;
    while (m_Conn.GetCopyData(row)) rows.push_back(row.str());
    EXPECT_EQ(rows, (std::vector<std::string>{"1\tcaf\xE9 1\n", "2\tcaf\xE9 2\n", "3\tcaf\xE9 3\n"}));
    EXPECT_FALSE(m_Conn.GetResult());
    EXPECT_EQ(m_Conn.Query("SELECT 1")->GetValue(0, 0), "1");

    // Bad data: the server's error comes with the final result.
    m_Conn.Query("COPY k FROM STDIN");
    m_Conn.PutCopyData("geen getal\tx\n");
    EXPECT_THROW(m_Conn.PutCopyEnd(""), PgResultError);
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(m_Conn.Query("SELECT count(*) FROM k")->GetValue(0, 0), "3");

    // Abandoning a COPY with a text: the server's error, and the connection closes.
    m_Conn.Query("COPY k FROM STDIN");
    m_Conn.PutCopyData("4\tx\n");
    try {
        m_Conn.PutCopyEnd("afgebroken");
        FAIL();
    } catch (const PgResultError& e) {
        EXPECT_EQ(e.GetCode(), "57014");
        EXPECT_NE(e.Message.str().find("afgebroken"), std::string::npos);
        EXPECT_NE(e.Message.str().find("Query: PutCopyEnd"), std::string::npos);
    }
    EXPECT_FALSE(m_Conn.IsConnected());
    EXPECT_THROW(m_Conn.PutCopyData("x"), PgPutCopyError);
}

TEST_F(PgAsyncTest, Notifications) {
    PgConnection sender;
    Open(sender);
    m_Conn.Query("LISTEN kanaal");
    EXPECT_FALSE(m_Conn.GetNotifies());
    sender.Query("NOTIFY kanaal, 'eerste'");
    sender.Query("NOTIFY kanaal");
    ASSERT_TRUE(Readable(m_Conn, 2000));
    boost::shared_ptr<PgNotify> n = m_Conn.GetNotifies();
    for (int i = 0; !n && i < 20; i++) {
        Readable(m_Conn, 100);
        n = m_Conn.GetNotifies();
    }
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetName(), "kanaal");
    EXPECT_EQ(n->GetPayload(), "eerste");
    EXPECT_EQ(n->GetPID(), sender.GetPID());
    n = m_Conn.GetNotifies();
    for (int i = 0; !n && i < 20; i++) {
        Readable(m_Conn, 100);
        n = m_Conn.GetNotifies();
    }
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetPayload(), "");
    EXPECT_FALSE(m_Conn.GetNotifies());

    m_Conn.Close();
    EXPECT_THROW(m_Conn.GetNotifies(), PgConsumeError);
}

}  // namespace

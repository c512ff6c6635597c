#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgTransaction.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;
using Statements = std::vector<std::string>;

namespace {

class PgTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("CREATE TABLE t (a int PRIMARY KEY)");
    }
    std::string Count() { return m_Conn.Query("SELECT count(*) FROM t")->GetValue(0, 0).str(); }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

TEST_F(PgTransactionTest, CommitStoresAndSendsExactlyBeginAndCommit) {
    zttest::StatementLog log;
    {
        PgTransaction tx(m_Conn, "");
        EXPECT_TRUE(m_Conn.GetInTransactie());
        m_Conn.Query("INSERT INTO t VALUES (1)");
        tx.Commit();
    }
    EXPECT_EQ(log.Statements(), (Statements{"BEGIN;", "INSERT INTO t VALUES (1)", "COMMIT;"}));
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_EQ(Count(), "1");

    log.Clear();
    {
        PgTransaction tx(&m_Conn, " ISOLATION LEVEL SERIALIZABLE");
        EXPECT_EQ(m_Conn.Query("SHOW transaction_isolation")->GetValue(0, 0), "serializable");
        tx.Rollback();
        tx.Rollback();  // no block open any more: sends nothing
    }
    EXPECT_EQ(log.Statements(),
              (Statements{"BEGIN ISOLATION LEVEL SERIALIZABLE;", "SHOW transaction_isolation", "ROLLBACK;"}));
}

TEST_F(PgTransactionTest, AnExceptionLeavingTheScopeRollsBackOnce) {
    zttest::StatementLog log;
    try {
        PgTransaction tx(m_Conn);
        m_Conn.Query("INSERT INTO t VALUES (1)");
        throw std::runtime_error("weg");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "weg");
    }
    EXPECT_EQ(log.Statements(), (Statements{"BEGIN;", "INSERT INTO t VALUES (1)", "ROLLBACK;"}));
    EXPECT_EQ(Count(), "0");
}

TEST_F(PgTransactionTest, BeginInsideAnOpenBlockRollsBackResetsAndThrows) {
    m_Conn.Query("INSERT INTO t VALUES (1)");
    PgTransaction outer(m_Conn);
    m_Conn.Query("INSERT INTO t VALUES (2)");
    const int pid = m_Conn.GetPID();
    try {
        PgTransaction inner(m_Conn);
        FAIL() << "no exception";
    } catch (const PgException& e) {
        EXPECT_EQ(e.Message,
                  "Er kan geen nieuwe transactie gestart worden als er reeds een transactie loopt!");
    }
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_NE(m_Conn.GetPID(), pid);  // a new server session
    EXPECT_EQ(Count(), "1");
}

TEST_F(PgTransactionTest, RestartRollsBackAndBeginsAgain) {
    PgTransaction tx(m_Conn, " READ WRITE");
    m_Conn.Query("INSERT INTO t VALUES (1)");
    zttest::StatementLog log;
    tx.Restart();
    EXPECT_TRUE(m_Conn.GetInTransactie());
    m_Conn.Query("INSERT INTO t VALUES (2)");
    tx.Commit();
    EXPECT_EQ(log.Statements(), (Statements{"ROLLBACK;", "BEGIN;", "INSERT INTO t VALUES (2)", "COMMIT;"}));
    EXPECT_EQ(m_Conn.Query("SELECT string_agg(a::text, ',') FROM t")->GetValue(0, 0), "2");
}

TEST_F(PgTransactionTest, CommitInAFailedBlockThrowsAndStoresNothing) {
    try {
        PgTransaction tx(m_Conn);
        m_Conn.Query("INSERT INTO t VALUES (1)");
        EXPECT_THROW(m_Conn.Query("INSERT INTO t VALUES (1)"), PgConstraintError);
        EXPECT_THROW(tx.Commit(), PgException);
        EXPECT_TRUE(m_Conn.GetInTransactie());  // still to be rolled back by the scope
    } catch (...) {
        FAIL() << "the destructor must not throw";
    }
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_EQ(Count(), "0");

    // The same for an optional transaction that began the block itself.
    {
        PgTxOptional tx(m_Conn);
        m_Conn.Query("INSERT INTO t VALUES (5)");
        EXPECT_THROW(m_Conn.Query("SELECT 1/0"), PgResultError);
        EXPECT_THROW(tx.Commit(), PgException);
    }
    EXPECT_FALSE(m_Conn.GetInTransactie());
    EXPECT_EQ(Count(), "0");
}

TEST_F(PgTransactionTest, FailedCommitThrowsAndTheDestructorSendsNothing) {
    m_Conn.Query("CREATE TABLE d (a int UNIQUE DEFERRABLE INITIALLY DEFERRED)");
    zttest::StatementLog log;
    {
        PgTransaction tx(m_Conn);
        m_Conn.Query("INSERT INTO d VALUES (1), (1)");
        EXPECT_THROW(tx.Commit(), PgConstraintError);
    }
    EXPECT_EQ(log.Statements().back(), "COMMIT;");
    EXPECT_FALSE(m_Conn.GetInTransactie());
}

TEST_F(PgTransactionTest, OptionalJoinsAnOpenBlock) {
    zttest::StatementLog log;
    {
        PgTransaction outer(m_Conn);
        {
            PgTxOptional inner(&m_Conn);
            m_Conn.Query("INSERT INTO t VALUES (1)");
            inner.Commit();
        }
        m_Conn.Query("INSERT INTO t VALUES (2)");
        outer.Commit();
    }
    EXPECT_EQ(log.Statements(),
              (Statements{"BEGIN;", "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2)", "COMMIT;"}));
    EXPECT_EQ(Count(), "2");

    // On an idle connection it begins and commits a block of its own.
    log.Clear();
    {
        PgTxOptional tx(m_Conn, " READ WRITE");
        m_Conn.Query("INSERT INTO t VALUES (3)");
        tx.Commit();
    }
    EXPECT_EQ(log.Statements(), (Statements{"BEGIN READ WRITE;", "INSERT INTO t VALUES (3)", "COMMIT;"}));
    EXPECT_EQ(Count(), "3");
}

TEST_F(PgTransactionTest, AnInnerFailureAbortsTheWholeUnitAndTheOuterCommitSaysSo) {
    zttest::StatementLog log;
    {
        PgTransaction outer(m_Conn);
        m_Conn.Query("INSERT INTO t VALUES (1)");
        try {
            PgTxOptional inner(m_Conn);
            m_Conn.Query("INSERT INTO t VALUES (2)");
            throw std::runtime_error("binnen");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(m_Conn.GetInTransactie());
        try {
            outer.Commit();
            FAIL() << "a commit of lost work must not pass as success";
        } catch (const PgException& e) {
            EXPECT_NE(e.Message.str().find("teruggedraaid"), std::string::npos);
        }
    }
    // Nothing after the inner roll-back: no COMMIT outside a block, no second ROLLBACK.
    EXPECT_EQ(log.Statements(),
              (Statements{"BEGIN;", "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2)", "ROLLBACK;"}));
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(m_Conn.IsConnected());
}

TEST_F(PgTransactionTest, DestructorsIgnoreALostConnection) {
    {
        PgTransaction tx(m_Conn);
        m_Conn.Close();
        EXPECT_THROW(tx.Commit(), PgConnectionError);
    }
    EXPECT_FALSE(m_Conn.IsConnected());
}

}  // namespace

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>

#include "ZeltoPostgres/PgResult.h"
#include "testsupport/PgTestDb.h"

// The private cluster of scripts/test is reachable and each test gets a database of its own.
TEST(PrivateCluster, CreatesTableAndReadsRowBack) {
    zttest::PgTestDb db;
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(db.ConnInfo().c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    auto exec = [&](const char* sql) {
        ZeltoPostgres::PgResultHandle r(PQexec(c.get(), sql));
        EXPECT_TRUE(PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            << PQerrorMessage(c.get());
        return r;
    };
    exec("CREATE TABLE t (id int primary key, naam text)");
    exec("INSERT INTO t VALUES (1, 'één €')");
    auto r = exec(
        "SELECT naam, current_setting('TimeZone'), pg_encoding_to_char(encoding) FROM t, pg_database WHERE "
        "datname = current_database()");
    ASSERT_EQ(PQntuples(r.get()), 1);
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "één €");
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 1), "Europe/Amsterdam");
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 2), "UTF8");
}

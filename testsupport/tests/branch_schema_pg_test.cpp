#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testsupport/PgTestDb.h"

namespace {

struct Conn {
    explicit Conn(const std::string& info) : c(PQconnectdb(info.c_str()), &PQfinish) {}
    std::string Value(const char* sql) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql), &PQclear);
        EXPECT_TRUE(PQresultStatus(r.get()) == PGRES_TUPLES_OK || PQresultStatus(r.get()) == PGRES_COMMAND_OK)
            << sql << ": " << PQerrorMessage(c.get());
        return PQntuples(r.get()) ? PQgetvalue(r.get(), 0, 0) : "";
    }
    std::unique_ptr<PGconn, decltype(&PQfinish)> c;
};

}  // namespace

TEST(BranchSchema, UpdateVoorraadAddsDeltasInBothForms) {
    zttest::PgTestDb db;
    db.ApplyBranchSchema();
    Conn c(db.ConnInfo());
    c.Value(
        "SELECT update_voorraad(12,5000,-1.000000,2.000000,0.000000,0.000000,0.000000,0.000000,0.500000);");
    c.Value(
        "SELECT update_voorraad(12,5000,-1.000000,2.000000,0.000000,0.000000,0.000000,0.000000,0.500000);");
    c.Value("SELECT update_voorraad(12::int4, 5000::int4, 3::numeric, 0::numeric, 1::numeric, 0::numeric);");
    c.Value("SELECT update_voorraad(NULL,5000,7,0,0,0,0,0,0);");
    EXPECT_EQ(c.Value("SELECT aantal || '/' || inbestel || '/' || inorder || '/' || teontvangen "
                      "FROM voorraad WHERE filiaal_id=12 AND artikel_nr=5000"),
              "1.000000/4.000000/1.000000/1.000000");
    EXPECT_EQ(c.Value("SELECT aantal FROM voorraad WHERE filiaal_id IS NULL AND artikel_nr=5000"), "7");
    EXPECT_EQ(c.Value("SELECT count(*) FROM voorraad"), "2");
}

TEST(BranchSchema, UpdateTsStampsChangedRows) {
    zttest::PgTestDb db;
    db.ApplyBranchSchema();
    Conn c(db.ConnInfo());
    c.Value("INSERT INTO bestelling (filiaal_id, jaar, nummer, ts) VALUES (1, 2024, 1, '2000-01-01')");
    c.Value("UPDATE bestelling SET status = 2");
    EXPECT_EQ(c.Value("SELECT ts > '2020-01-01' FROM bestelling"), "t");
}

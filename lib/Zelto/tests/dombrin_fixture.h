#pragma once
// Points the till ("Orvane") of administration 1 at a test database: branch
// management switched on in its "\Tolvar.ini" with the private cluster's
// connection settings. Needs the administration of zadmintest::AdminTest.
#include <cstdlib>
#include <string>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "admin_fixture.h"
#include "testsupport/BackOfficeDb.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

namespace zadmintest {

inline void KassaOpDatabase(const zttest::PgTestDb& db) {
    ztlib::g_ProductName = "Orvane";
    ztlib::IniSettings kassa("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini");
    zttest::ZetOpCluster(kassa, db);
}

// Administration 1 on a test database with the branch schema, a connection
// to it, and the master data of other packages that the inter-branch
// readers join (tables of their own packages; only the columns read here).
class DombrinPgTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        db_.ApplyBranchSchema();
        KassaOpDatabase(db_);
        conn_ = ztlib::OpenDombrinConnection();
        conn_->Query(
            "CREATE TABLE IF NOT EXISTS relatie (nr serial PRIMARY KEY, filiaal integer, naam varchar);"
            "CREATE TABLE IF NOT EXISTS medewerker (nr integer PRIMARY KEY, naam varchar);"
            "CREATE TABLE IF NOT EXISTS artikel (nr integer PRIMARY KEY, omschrijving varchar);");
    }
    zttest::ProductNameGuard product_;
    void TearDown() override {
        conn_.reset();
        AdminTest::TearDown();
    }

    zttest::PgTestDb db_;
    PgConnShrdPtr conn_;
};

}  // namespace zadmintest

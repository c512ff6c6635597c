#pragma once
// The back office ("Zelto") of the selected administration on a test
// database: branch management on in "ZeltoFB.ini" with the private cluster's
// connection settings, and this machine registered as a workstation, so the
// named locks of the back office work. Header only, for the tests of packages
// that link Zelto; a selected administration (and a registry store) must
// exist before, and outlive, the object.
#include <cstdlib>
#include <string>

#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/settings/Werkplek.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

namespace zttest {

// Branch management on in store, with the connection settings of db on the
// private cluster.
inline void ZetOpCluster(ztlib::AbstractIniSettings& store, const PgTestDb& db) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    store.WriteBool("Activeer", true);
    ZeltoPostgres::PgSettings settings(store);
    settings.HostAdres = env("PGHOST").c_str();
    settings.Poort = std::stoi(env("PGPORT"));
    settings.User = env("PGUSER").c_str();
    settings.DbNaam = db.Name().c_str();
    settings.Put();
}

class BackOfficeDb {
public:
    explicit BackOfficeDb(const PgTestDb& db) {
        setenv("ORVANE_MAC_ADDRESSES", "02:00:00:00:00:01", 1);
        ztlib::TtyToevoegen("Test");
        ztlib::ZeltoFBSettings store("Instellingen");
        ZetOpCluster(store, db);
    }
    ~BackOfficeDb() { unsetenv("ORVANE_MAC_ADDRESSES"); }
    BackOfficeDb(const BackOfficeDb&) = delete;
    BackOfficeDb& operator=(const BackOfficeDb&) = delete;

    // Branch management on or off, the connection settings kept.
    static void Activeer(bool aan) { ztlib::ZeltoFBSettings("Instellingen").WriteBool("Activeer", aan); }

private:
    ProductNameGuard m_Product{"Zelto"};
};

}  // namespace zttest

#pragma once
// Points the till ("Orvane") of administration 1 at a test database: branch
// management switched on in its "\Tolvar.ini" with the private cluster's
// connection settings. Needs the administration of zadmintest::AdminTest.
#include <cstdlib>
#include <string>

#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "testsupport/PgTestDb.h"

namespace zadmintest {

inline void KassaOpDatabase(const zttest::PgTestDb& db) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    ztlib::g_ProductName = "Orvane";
    ztlib::IniSettings kassa("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini");
    kassa.WriteBool("Activeer", true);
    ZeltoPostgres::PgSettings settings(kassa);
    settings.HostAdres = env("PGHOST").c_str();
    settings.Poort = std::stoi(env("PGPORT"));
    settings.User = env("PGUSER").c_str();
    settings.DbNaam = db.Name().c_str();
    settings.Put();
}

}  // namespace zadmintest

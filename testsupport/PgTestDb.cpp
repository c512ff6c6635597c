#include "testsupport/PgTestDb.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zttest {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void AdminExec(const std::string& sql) {
    PGconn* c = PQconnectdb("dbname=postgres");
    if (PQstatus(c) != CONNECTION_OK) {
        std::string err = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("no PostgreSQL cluster (run the tests through scripts/test): " + err);
    }
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    std::string err = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(sql + ": " + err);
}

}  // namespace

PgTestDb::PgTestDb() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    name_ = "zt_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(stamp % 1000000);
    AdminExec("CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
}

PgTestDb::~PgTestDb() {
    try {
        AdminExec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
    }
}

void PgTestDb::ApplyBranchSchema() const {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(ZT_SOURCE_DIR) / "schema" / "branch"))
        if (e.path().extension() == ".sql") files.push_back(e.path());
    std::sort(files.begin(), files.end());

    PGconn* c = PQconnectdb(ConnInfo().c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string err = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect to " + name_ + ": " + err);
    }
    PQclear(PQexec(c, "SET client_min_messages = warning"));
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream sql;
        sql << "BEGIN;\n" << in.rdbuf() << "\nCOMMIT;";
        PGresult* r = PQexec(c, sql.str().c_str());
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        std::string err = PQerrorMessage(c);
        PQclear(r);
        if (!ok) {
            PQfinish(c);
            throw std::runtime_error(f.filename().string() + ": " + err);
        }
    }
    PQfinish(c);
}

std::string PgTestDb::ConnInfo() const {
    std::string s = "dbname=" + name_;
    if (!Env("PGHOST").empty()) s += " host=" + Env("PGHOST");
    if (!Env("PGPORT").empty()) s += " port=" + Env("PGPORT");
    if (!Env("PGUSER").empty()) s += " user=" + Env("PGUSER");
    return s;
}

}  // namespace zttest

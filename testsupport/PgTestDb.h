#pragma once
#include <string>

namespace zttest {

// A database of its own for one test, created on the private cluster that
// scripts/test starts (libpq environment: PGHOST, PGPORT, PGUSER) and dropped
// again when the object goes. There is no skipping: without a server the
// constructor fails the test, because CI must never pass on a missing cluster.
class PgTestDb {
public:
    PgTestDb();
    ~PgTestDb();
    PgTestDb(const PgTestDb&) = delete;
    PgTestDb& operator=(const PgTestDb&) = delete;

    const std::string& Name() const { return name_; }
    // A libpq connection string for this database ("dbname=... host=... port=...").
    std::string ConnInfo() const;
    // Creates the branch-management schema of schema/branch/ in this database:
    // every *.sql file in name order, each in one transaction.
    void ApplyBranchSchema() const;

private:
    std::string name_;
};

}  // namespace zttest

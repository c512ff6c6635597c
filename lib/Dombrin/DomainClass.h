#pragma once
// Domain objects of the branch-management database and the table mappers
// that build them. A mapper keeps an identity map: one id gives one object
// for the mapper's whole life, as first loaded.
#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgRow.h"
#include "rtl/DateTime.h"

namespace Dombrin {

class FDataMapper;

// A row of one table, kept alive by a count inside the object. The count is
// plain: an object belongs to one thread at a time.
class FDomainClass {
public:
    FDomainClass() = default;
    // A copy is a new object: it shares no handles with the original.
    FDomainClass(const FDomainClass& other) : m_Id(other.m_Id) {}
    FDomainClass& operator=(const FDomainClass& other) {
        m_Id = other.m_Id;
        return *this;
    }
    virtual ~FDomainClass() = default;

    int64_t GetId() const { return m_Id; }

private:
    // Only the mappers set it, when they build an object from a row.
    friend class FDataMapper;
    int64_t m_Id = 0;
    friend void intrusive_ptr_add_ref(FDomainClass* p) { ++p->m_RefCount; }
    friend void intrusive_ptr_release(FDomainClass* p) {
        if (--p->m_RefCount == 0) delete p;
    }
    int32_t m_RefCount = 0;
};

typedef boost::intrusive_ptr<FDomainClass> FDomainClassPtr;

class FDataMapper {
public:
    explicit FDataMapper(ZeltoPostgres::PgConnection* conn) : m_Conn(conn) {}
    FDataMapper(const FDataMapper&) = delete;
    FDataMapper& operator=(const FDataMapper&) = delete;
    // Virtual so that a mapper held through this class goes as its own class.
    virtual ~FDataMapper() = default;

    // The SELECT of one row by id ($1); column 0 is the id.
    virtual std::string FindStatement() const = 0;
    // Values $2..$n, ending "RETURNING id".
    virtual std::string InsertStatement() const = 0;
    // Sets every column from $2..$n, "WHERE id=$1".
    virtual std::string UpdateStatement() const = 0;
    // $1 the id (int8), then one value per mapped column.
    virtual void GetParams(FDomainClass* object, ZeltoPostgres::PgParams& params) = 0;
    // A new object with the id and the row's columns 1..n. The row is the
    // mapper's own copy, so a subclass may move it.
    virtual FDomainClassPtr DoLoad(int64_t id, ZeltoPostgres::PgRow& row) = 0;

    // Writes a new row and returns its id; the object's own id stays as it
    // was, the caller uses the returned one.
    int64_t Insert(const FDomainClassPtr& object);
    // Last writer wins; an id without a row passes silently.
    void Update(const FDomainClassPtr& object);
    // From the identity map, else from the database. A missing row is the
    // result reader's conversion error, never an empty handle.
    FDomainClassPtr AbstractFind(int64_t id);
    // The held object when the id is known (the row's other columns unread).
    FDomainClassPtr Load(const ZeltoPostgres::PgRow& row);
    std::vector<FDomainClassPtr> LoadAll(const boost::shared_ptr<ZeltoPostgres::PgResult>& result);

protected:
    ZeltoPostgres::PgConnection* Connection() const { return m_Conn; }
    static void SetId(FDomainClass* object, int64_t id) { object->m_Id = id; }

private:
    ZeltoPostgres::PgConnection* m_Conn;
    std::map<int64_t, FDomainClassPtr> m_IdentityMap;
};

// A date column as a TDateTime: a date ("yyyy-mm-dd") or a timestamp, whose
// time of day is kept. Dates are written as timestamps, so both come back.
TDateTime LeesDatum(const ZeltoPostgres::PgRow& row, int column);

}  // namespace Dombrin

#pragma once
// Stock changes of the branch-management database: the batch that every
// writer of stock uses, one direct stock update, and the stock-history row
// with its mapper. A batch's Execute joins the caller's transaction, or runs
// in one of its own, so its stock changes never stay without their history;
// callers that need their document to stand or fall with it run the batch
// inside their own transaction.
#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "Dombrin/DomainClass.h"
#include "Dombrin/KolomMapper.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoUtility/Uuid.h"
#include "rtl/DateTime.h"

namespace Dombrin {

// Kind of a stock-history row; the writers choose the values. Stored as an
// int (sign-extended) and read back into one byte.
enum e_VrdHistSoort : int8_t {};

class VoorraadWijzigingen {
public:
    VoorraadWijzigingen();

    // Quantities are deltas. A null branch is NULL in the stock call and in
    // the history row; a date of 0 is the database's transaction time.
    void Add(const long* filiaal, e_VrdHistSoort soort, int64_t artikelNr, double aantal, double inbestel,
             double inorder, double tefactureren, double inwsorder, double inifopdracht, double teontvangen);
    void Add(const long* filiaal, e_VrdHistSoort soort, int64_t artikelNr, double aantal, double inbestel,
             double inorder, double tefactureren, double inwsorder, double inifopdracht, double teontvangen,
             TDateTime datum);

    bool IsEmpty() const { return m_Rows.empty(); }
    void Reset();

    // Applies the stock changes, writes the history rows and returns their
    // ids in Add order; an empty batch sends nothing and returns an empty
    // handle. The batch is kept: executing it again applies it again.
    boost::shared_ptr<ZeltoPostgres::PgResult> Execute(ZeltoPostgres::PgConnection& conn);
    // The same, then one link row (short, long, history id) per history row.
    void Execute(ZeltoPostgres::PgConnection& conn, const std::string& table, const std::string& kolom1,
                 const std::string& kolom2, const std::string& kolom3, short waarde1, long waarde2);
    // The same, then one link row (uuid, history id) per history row.
    void Execute(ZeltoPostgres::PgConnection& conn, const std::string& table, const std::string& kolom1,
                 const std::string& kolom2, const ZeltoUtility::Uuid& waarde);
    // The stock changes only, without history rows.
    void ExecuteVoorraad(ZeltoPostgres::PgConnection& conn);

    // Table and column names come from the program, never from outside input.
    void Link(ZeltoPostgres::PgConnection& conn, const std::string& table, const std::string& kolom1,
              const std::string& kolom2, const std::string& kolom3, short waarde1, long waarde2,
              const boost::shared_ptr<ZeltoPostgres::PgResult>& ids);
    void Link(ZeltoPostgres::PgConnection& conn, const std::string& table, const std::string& kolom1,
              const std::string& kolom2, const ZeltoUtility::Uuid& waarde,
              const boost::shared_ptr<ZeltoPostgres::PgResult>& ids);

    // What the batch holds, for those that log or check it.
    const std::string& GetUpdateText() const { return m_UpdateText; }
    const ZeltoPostgres::t_StdStringLst& GetColumns() const { return m_Columns; }
    const ZeltoPostgres::t_PgParamsLst& GetRows() const { return m_Rows; }

private:
    std::string m_UpdateText;
    ZeltoPostgres::t_StdStringLst m_Columns;
    ZeltoPostgres::t_PgParamsLst m_Rows;
    ZeltoPostgres::t_StdStringLst m_Returning;
};

// One direct stock update without a history row.
void UpdateVoorraad(ZeltoPostgres::PgConnection* conn, int filiaal, long artikelNr, double aantal,
                    double inbestel, double inorder, double tefactureren);

// One row of vrdhist; callers fill the fields directly.
class FVoorraadHistorie : public FDomainClass {
public:
    int64_t filiaal_id = 0;
    int64_t artikel_nr = 0;
    double aantal = 0;
    double inbestel = 0;
    double inorder = 0;
    double tefactureren = 0;
    TDateTime datum = 0.0;
    e_VrdHistSoort soort = e_VrdHistSoort(0);
};

typedef boost::intrusive_ptr<FVoorraadHistorie> FVoorraadHistoriePtr;

// Find, GetParams and DoLoad come from its column table (KolomMapper.h).
class FVoorraadHistorieMapper : public FKolomMapper<FVoorraadHistorie> {
public:
    explicit FVoorraadHistorieMapper(ZeltoPostgres::PgConnection* conn);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

}  // namespace Dombrin

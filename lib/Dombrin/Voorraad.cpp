#include "Dombrin/Voorraad.h"

#include <cstdio>

#include "ZeltoPostgres/PgTransaction.h"

using namespace ZeltoPostgres;

namespace Dombrin {

VoorraadWijzigingen::VoorraadWijzigingen()
    : m_Columns{"filiaal_id",   "soort",     "artikel_nr",   "aantal",      "inbestel", "inorder",
                "tefactureren", "inwsorder", "inifopdracht", "teontvangen", "datum"},
      m_Returning{"id"} {}

void VoorraadWijzigingen::Add(const long* filiaal, e_VrdHistSoort soort, int64_t artikelNr, double aantal,
                              double inbestel, double inorder, double tefactureren, double inwsorder,
                              double inifopdracht, double teontvangen) {
    Add(filiaal, soort, artikelNr, aantal, inbestel, inorder, tefactureren, inwsorder, inifopdracht,
        teontvangen, TDateTime(0.0));
}

void VoorraadWijzigingen::Add(const long* filiaal, e_VrdHistSoort soort, int64_t artikelNr, double aantal,
                              double inbestel, double inorder, double tefactureren, double inwsorder,
                              double inifopdracht, double teontvangen, TDateTime datum) {
    char buffer[512];
    m_UpdateText += "SELECT update_voorraad(";
    if (filiaal) {
        std::snprintf(buffer, sizeof buffer, "%ld", *filiaal);
        m_UpdateText += buffer;
    } else {
        m_UpdateText += "NULL";
    }
    std::snprintf(buffer, sizeof buffer, ",%lld,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f);\n",
                  static_cast<long long>(artikelNr), aantal, inbestel, inorder, tefactureren, inwsorder,
                  inifopdracht, teontvangen);
    m_UpdateText += buffer;

    PgParams row;
    if (filiaal)
        row.Add(*filiaal, PgParams::OidInt4);
    else
        row.AddNull(PgParams::OidInt4);
    row.Add(static_cast<int>(soort), PgParams::OidInt4);
    row.Add(static_cast<long long>(artikelNr), PgParams::OidInt8);
    for (double delta : {aantal, inbestel, inorder, tefactureren, inwsorder, inifopdracht, teontvangen})
        row.Add(delta, PgParams::OidNumeric);
    if (static_cast<double>(datum) == 0)
        row.Add("CURRENT_TIMESTAMP", PgParams::OidTimestamp);
    else
        row.Add(datum, PgParams::OidTimestamp);
    m_Rows.push_back(row);
}

void VoorraadWijzigingen::Reset() {
    m_UpdateText.clear();
    m_Rows.clear();
}

// Stock, history and links stand or fall together: each Execute joins the
// caller's transaction, or brings its own when the caller has none.
boost::shared_ptr<PgResult> VoorraadWijzigingen::Execute(PgConnection& conn) {
    if (m_Rows.empty()) return boost::shared_ptr<PgResult>();
    PgTxOptional tx(conn);
    conn.Query(m_UpdateText);
    boost::shared_ptr<PgResult> ids =
        PerformInsert(conn, "vrdhist", m_Columns, PgParams(), m_Rows, m_Returning);
    tx.Commit();
    return ids;
}

void VoorraadWijzigingen::Execute(PgConnection& conn, const std::string& table, const std::string& kolom1,
                                  const std::string& kolom2, const std::string& kolom3, short waarde1,
                                  long waarde2) {
    if (m_Rows.empty()) return;
    PgTxOptional tx(conn);
    Link(conn, table, kolom1, kolom2, kolom3, waarde1, waarde2, Execute(conn));
    tx.Commit();
}

void VoorraadWijzigingen::Execute(PgConnection& conn, const std::string& table, const std::string& kolom1,
                                  const std::string& kolom2, const ZeltoUtility::Uuid& waarde) {
    if (m_Rows.empty()) return;
    PgTxOptional tx(conn);
    Link(conn, table, kolom1, kolom2, waarde, Execute(conn));
    tx.Commit();
}

void VoorraadWijzigingen::ExecuteVoorraad(PgConnection& conn) {
    if (m_UpdateText.empty()) return;
    conn.Query(m_UpdateText);
}

namespace {

t_PgParamsLst IdRows(const boost::shared_ptr<PgResult>& ids) {
    t_PgParamsLst rows;
    if (!ids) return rows;
    const int count = ids->GetRowCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        PgParams row;
        row << static_cast<long long>(ids->GetAsInt64(i, 0));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

void VoorraadWijzigingen::Link(PgConnection& conn, const std::string& table, const std::string& kolom1,
                               const std::string& kolom2, const std::string& kolom3, short waarde1,
                               long waarde2, const boost::shared_ptr<PgResult>& ids) {
    PgParams constants;
    constants.Add(waarde1, PgParams::OidInt2);
    constants.Add(waarde2, PgParams::OidInt4);
    PerformInsert(conn, table, {kolom1, kolom2, kolom3}, constants, IdRows(ids), {});
}

void VoorraadWijzigingen::Link(PgConnection& conn, const std::string& table, const std::string& kolom1,
                               const std::string& kolom2, const ZeltoUtility::Uuid& waarde,
                               const boost::shared_ptr<PgResult>& ids) {
    PgParams constants;
    constants.Add(waarde, PgParams::OidUuid);
    PerformInsert(conn, table, {kolom1, kolom2}, constants, IdRows(ids), {});
}

void UpdateVoorraad(PgConnection* conn, int filiaal, long artikelNr, double aantal, double inbestel,
                    double inorder, double tefactureren) {
    PgParams params;
    params.Add(filiaal, PgParams::OidInt4);
    params.Add(artikelNr, PgParams::OidInt4);
    params.Add(aantal, PgParams::OidNumeric);
    params.Add(inbestel, PgParams::OidNumeric);
    params.Add(inorder, PgParams::OidNumeric);
    params.Add(tefactureren, PgParams::OidNumeric);
    conn->QueryParam("SELECT update_voorraad($1, $2, $3, $4, $5, $6);", params);
}

// ---- vrdhist mapper

namespace {

// The batch writes NULL for a change without branch; it reads as branch 0.
// clang-format off
const KolomTabel<FVoorraadHistorie> kVoorraadHistorie{
    {"filiaal_id",   &FVoorraadHistorie::filiaal_id,   PgParams::OidInt8, Nul::LeesAlsNul},
    {"artikel_nr",   &FVoorraadHistorie::artikel_nr,   PgParams::OidInt8},
    {"aantal",       &FVoorraadHistorie::aantal,       PgParams::OidNumeric},
    {"inbestel",     &FVoorraadHistorie::inbestel,     PgParams::OidNumeric},
    {"inorder",      &FVoorraadHistorie::inorder,      PgParams::OidNumeric},
    {"tefactureren", &FVoorraadHistorie::tefactureren, PgParams::OidNumeric},
    {"datum",        &FVoorraadHistorie::datum,        PgParams::OidTimestamp},
    {"soort",        &FVoorraadHistorie::soort,        PgParams::OidInt4},
};
// clang-format on

}  // namespace

FVoorraadHistorieMapper::FVoorraadHistorieMapper(PgConnection* conn)
    : FKolomMapper(conn, kVoorraadHistorie) {}

std::string FVoorraadHistorieMapper::FindStatement() const {
    return "SELECT " + SelectLijst({.na = 6, .anders = ", \n   "}) + " \n  FROM vrdhist \n  WHERE id=$1;";
}

std::string FVoorraadHistorieMapper::InsertStatement() const {
    return "INSERT INTO vrdhist \n  (" + Namen({.na = 5, .anders = ", \n    "}) + ") \n  VALUES (" +
           Parameters({.scheiding = ", "}) + ") \n  RETURNING id;";
}

std::string FVoorraadHistorieMapper::UpdateStatement() const {
    return "UPDATE vrdhist \n  SET " + Toewijzingen({.na = 4, .anders = ", \n    "}) + " \n  WHERE id=$1;";
}

}  // namespace Dombrin

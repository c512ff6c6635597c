#include "Dombrin/Voorraad.h"

#include <cstdio>

#include "ZeltoPostgres/PgTransaction.h"

using namespace ZeltoPostgres;

namespace Dombrin {

VoorraadWijzigingen::VoorraadWijzigingen()
    : m_columns{"filiaal_id",   "soort",     "artikel_nr",   "aantal",      "inbestel", "inorder",
                "tefactureren", "inwsorder", "inifopdracht", "teontvangen", "datum"},
      m_returning{"id"} {}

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
    m_updateText += "SELECT update_voorraad(";
    if (filiaal) {
        std::snprintf(buffer, sizeof buffer, "%ld", *filiaal);
        m_updateText += buffer;
    } else {
        m_updateText += "NULL";
    }
    std::snprintf(buffer, sizeof buffer, ",%lld,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f);\n",
                  static_cast<long long>(artikelNr), aantal, inbestel, inorder, tefactureren, inwsorder,
                  inifopdracht, teontvangen);
    m_updateText += buffer;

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
    m_rows.push_back(row);
}

void VoorraadWijzigingen::Reset() {
    m_updateText.clear();
    m_rows.clear();
}

// Stock, history and links stand or fall together: each Execute joins the
// caller's transaction, or brings its own when the caller has none.
boost::shared_ptr<PgResult> VoorraadWijzigingen::Execute(PgConnection& conn) {
    if (m_rows.empty()) return boost::shared_ptr<PgResult>();
    PgTxOptional tx(conn);
    conn.Query(m_updateText);
    boost::shared_ptr<PgResult> ids =
        PerformInsert(conn, "vrdhist", m_columns, PgParams(), m_rows, m_returning);
    tx.Commit();
    return ids;
}

void VoorraadWijzigingen::Execute(PgConnection& conn, const std::string& table, const std::string& kolom1,
                                  const std::string& kolom2, const std::string& kolom3, short waarde1,
                                  long waarde2) {
    if (m_rows.empty()) return;
    PgTxOptional tx(conn);
    Link(conn, table, kolom1, kolom2, kolom3, waarde1, waarde2, Execute(conn));
    tx.Commit();
}

void VoorraadWijzigingen::Execute(PgConnection& conn, const std::string& table, const std::string& kolom1,
                                  const std::string& kolom2, const ZeltoUtility::Uuid& waarde) {
    if (m_rows.empty()) return;
    PgTxOptional tx(conn);
    Link(conn, table, kolom1, kolom2, waarde, Execute(conn));
    tx.Commit();
}

void VoorraadWijzigingen::ExecuteVoorraad(PgConnection& conn) {
    if (m_updateText.empty()) return;
    conn.Query(m_updateText);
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

FVoorraadHistoriePtr FVoorraadHistorieMapper::Find(int64_t id) {
    return FVoorraadHistoriePtr(dynamic_cast<FVoorraadHistorie*>(AbstractFind(id).get()));
}

std::string FVoorraadHistorieMapper::FindStatement() const {
    return "SELECT id,filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren, \n"
           "   datum,soort \n"
           "  FROM vrdhist \n"
           "  WHERE id=$1;";
}

std::string FVoorraadHistorieMapper::InsertStatement() const {
    return "INSERT INTO vrdhist \n"
           "  (filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren, \n"
           "    datum,soort) \n"
           "  VALUES ($2, $3, $4, $5, $6, $7, $8, $9) \n"
           "  RETURNING id;";
}

std::string FVoorraadHistorieMapper::UpdateStatement() const {
    return "UPDATE vrdhist \n"
           "  SET filiaal_id=$2,artikel_nr=$3,aantal=$4,inbestel=$5,inorder=$6, \n"
           "    tefactureren=$7,datum=$8,soort=$9 \n"
           "  WHERE id=$1;";
}

void FVoorraadHistorieMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FVoorraadHistorie& h = dynamic_cast<const FVoorraadHistorie&>(*object);
    params.Add(static_cast<long long>(h.GetId()), PgParams::OidInt8);
    params.Add(static_cast<long long>(h.filiaal_id), PgParams::OidInt8);
    params.Add(static_cast<long long>(h.artikel_nr), PgParams::OidInt8);
    params.Add(h.aantal, PgParams::OidNumeric);
    params.Add(h.inbestel, PgParams::OidNumeric);
    params.Add(h.inorder, PgParams::OidNumeric);
    params.Add(h.tefactureren, PgParams::OidNumeric);
    params.Add(h.datum, PgParams::OidTimestamp);
    params.Add(static_cast<int>(h.soort), PgParams::OidInt4);
}

FDomainClassPtr FVoorraadHistorieMapper::DoLoad(int64_t id, PgRow& row) {
    boost::intrusive_ptr<FVoorraadHistorie> h(new FVoorraadHistorie);
    SetId(h.get(), id);
    // The batch writes NULL for a change without branch.
    h->filiaal_id = row.GetIsNull(1) ? 0 : row.GetAsInt64(1);
    h->artikel_nr = row.GetAsInt64(2);
    h->aantal = row.GetAsDouble(3);
    h->inbestel = row.GetAsDouble(4);
    h->inorder = row.GetAsDouble(5);
    h->tefactureren = row.GetAsDouble(6);
    h->datum = LeesDatum(row, 7);
    h->soort = static_cast<e_VrdHistSoort>(static_cast<int8_t>(row.GetAsInt(8)));
    return h;
}

}  // namespace Dombrin

#include <string>

#include "Prelvin/DiscountAccess.h"
#include "Prelvin/SqlInsertParams.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/settings/Config.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgTransaction.h"

namespace Discount {

using ZeltoPostgres::PgParams;

void SqlInsertParamsRelFiltVisitor::Visit(const RelationFilterNull*) {
    m_Params->AddNull();
    m_Params->AddNull();
}
void SqlInsertParamsRelFiltVisitor::Visit(const RelationFilterNumber* filter) {
    m_Params->Add(filter->GetNr(), PgParams::OidInt4);
    m_Params->AddNull();
}
void SqlInsertParamsRelFiltVisitor::Visit(const RelationFilterGroup* filter) {
    m_Params->AddNull();
    m_Params->Add(filter->GetGroup(), PgParams::OidInt4);
}

void SqlInsertParamsArtFiltVisitor::Visit(const ArticleFilterNull*) {
    for (int i = 0; i < 3; ++i) m_Params->AddNull();
}
void SqlInsertParamsArtFiltVisitor::Visit(const ArticleFilterGroup* filter) {
    m_Params->AddNull();
    m_Params->Add(filter->GetGroup(), PgParams::OidInt4);
    m_Params->AddNull();
}
void SqlInsertParamsArtFiltVisitor::Visit(const ArticleFilterNumber* filter) {
    m_Params->Add(filter->GetNr(), PgParams::OidInt4);
    m_Params->AddNull();
    m_Params->Add(filter->GetCount(), PgParams::OidNumeric);
}

void SqlInsertParamsSpecVisitor::Waarde(int kolom, double waarde) {
    for (int i = 0; i < 5; ++i) {
        if (i == kolom)
            m_Params->Add(waarde, PgParams::OidNumeric);
        else
            m_Params->AddNull();
    }
}
void SqlInsertParamsSpecVisitor::Visit(const PercentageSpec* spec) {
    Waarde(0, spec->GetPercentage());
}
void SqlInsertParamsSpecVisitor::Visit(const MarginExclSpec* spec) {
    Waarde(1, spec->GetMargin());
}
void SqlInsertParamsSpecVisitor::Visit(const MarginInclSpec* spec) {
    Waarde(2, spec->GetMargin());
}
void SqlInsertParamsSpecVisitor::Visit(const SalesPriceExclSpec* spec) {
    Waarde(3, spec->GetPrice());
}
void SqlInsertParamsSpecVisitor::Visit(const SalesPriceInclSpec* spec) {
    Waarde(4, spec->GetPrice());
}

namespace {

const char* const kDeleteGroepArtikel =
    "DELETE FROM discount \n  WHERE relatiegroep=$1 \n    AND artikel_nr=$2 \n    AND aantal=$3;";
const char* const kTelGroep = "UPDATE wijziging SET waarde=waarde+1 WHERE sleutel='DISCOUNT_RELGROUP';";

// Only the back office with branch management on writes the table.
bool Spiegelen() {
    return ztlib::g_ProductName == "Zelto" && ztlib::DombrinActief();
}

PgParams RijParams(const DiscountRule& rule) {
    PgParams params;
    SqlInsertParamsRelFiltVisitor rel(&params);
    rule.GetRelFilter()->Visit(&rel);
    SqlInsertParamsArtFiltVisitor art(&params);
    rule.GetArtFilter()->Visit(&art);
    params.AddNull();
    params.AddNull();
    SqlInsertParamsSpecVisitor spec(&params);
    rule.GetSpecification()->Visit(&spec);
    return params;
}

// One transaction on a connection of its own; a database failure rolls it
// back and is shown, and the rule files keep what was written.
template <class F>
void InTransactie(const char* caption, F&& werk) {
    try {
        ztlib::PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        ZeltoPostgres::PgTransaction transactie(conn);
        werk(conn.get());
        transactie.Commit();
    } catch (const ZeltoPostgres::PgException& e) {
        ztlib::CustomScrollError(e.Message, caption);
    }
}

PgParams GroepArtikel(long group, long artikelNr, double aantal) {
    PgParams params;
    params.Add(group, PgParams::OidInt4);
    params.Add(artikelNr, PgParams::OidInt4);
    params.Add(aantal, PgParams::OidNumeric);
    return params;
}

}  // namespace

void DiscountAccess::InsertDbRules(ZeltoPostgres::PgConnection* conn,
                                   const std::vector<DiscountRule>& rules) {
    if (rules.empty()) return;
    ZeltoPostgres::t_PgParamsLst rows;
    rows.reserve(rules.size());
    for (const DiscountRule& rule : rules) rows.push_back(RijParams(rule));
    ZeltoPostgres::PerformInsert(
        conn, "discount",
        {"relatie_nr", "relatiegroep", "artikel_nr", "artikelgroep", "aantal", "begints", "eindts",
         "percentage", "opslagexcl", "opslagincl", "prijsexcl", "prijsincl"},
        PgParams(), rows, {});
}

void DiscountAccess::InsertDbRule(ZeltoPostgres::PgConnection* conn, const DiscountRule& rule) {
    conn->QueryParam(
        "INSERT INTO discount \n    (relatie_nr, relatiegroep, artikel_nr, artikelgroep, aantal, begints, "
        "eindts, \n"
        "     percentage, opslagexcl, opslagincl, prijsexcl, prijsincl) \n"
        "  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12);",
        RijParams(rule));
}

void DiscountAccess::UpdateDbGlobal(const std::vector<DiscountRule>& rules) {
    if (!Spiegelen()) return;
    InTransactie("DiscountAccess::UpdateDbGlobal", [&](ZeltoPostgres::PgConnection* conn) {
        conn->Query(
            "DELETE FROM discount \n  WHERE relatie_nr IS NULL \n    AND relatiegroep IS NULL \n    AND "
            "begints IS "
            "NULL \n    AND eindts IS NULL;");
        InsertDbRules(conn, rules);
        conn->Query("UPDATE wijziging SET waarde=waarde+1 WHERE sleutel='DISCOUNT_GLOBAL';");
    });
}

void DiscountAccess::UpdateDbRelation(long relatieNr, long, const std::vector<DiscountRule>& rules) {
    if (!Spiegelen()) return;
    InTransactie("DiscountAccess::UpdateDbRelation", [&](ZeltoPostgres::PgConnection* conn) {
        PgParams params;
        params.Add(relatieNr, PgParams::OidInt4);
        conn->QueryParam("DELETE FROM discount \n  WHERE relatie_nr = $1 \n    AND relatiegroep IS NULL;",
                         params);
        InsertDbRules(conn, rules);
        conn->Query("UPDATE wijziging SET waarde=waarde+1 WHERE sleutel='DISCOUNT_RELATION';");
    });
}

void DiscountAccess::UpdateDbRelGroup(long group, const std::vector<DiscountRule>& rules) {
    if (!Spiegelen()) return;
    InTransactie("DiscountAccess::UpdateDbRelGroup", [&](ZeltoPostgres::PgConnection* conn) {
        PgParams params;
        params.Add(group, PgParams::OidInt4);
        conn->QueryParam("DELETE FROM discount \n  WHERE relatie_nr IS NULL \n    AND relatiegroep = $1;",
                         params);
        InsertDbRules(conn, rules);
        conn->Query(kTelGroep);
    });
}

void DiscountAccess::UpdateDbRelGroupRule(long group, const DiscountRule& rule) {
    const ArticleFilterNumber* f = dynamic_cast<const ArticleFilterNumber*>(rule.GetArtFilter());
    if (!f || !Spiegelen()) return;
    InTransactie("DiscountAccess::UpdateDbRelGroupRule", [&](ZeltoPostgres::PgConnection* conn) {
        conn->QueryParam(kDeleteGroepArtikel, GroepArtikel(group, f->GetNr(), f->GetCount()));
        InsertDbRule(conn, rule);
        conn->Query(kTelGroep);
    });
}

void DiscountAccess::DeleteDbRelGroupRule(long group, long artikelNr, double aantal) {
    if (!Spiegelen()) return;
    InTransactie("DiscountAccess::UpdateDbRelGroupRule", [&](ZeltoPostgres::PgConnection* conn) {
        conn->QueryParam(kDeleteGroepArtikel, GroepArtikel(group, artikelNr, aantal));
        conn->Query(kTelGroep);
    });
}

}  // namespace Discount

#include "Zelto/articles/SpecDb.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

constexpr unsigned kInt4 = 23;
constexpr unsigned kInt8 = 20;
constexpr unsigned kBool = 16;
constexpr unsigned kVarchar = 1043;
constexpr unsigned kNumeric = 1700;
constexpr unsigned kTimestamp = 1114;

struct SoortTekst {
    SpecItemDb::e_Soort soort;
    const char* tekst;
};
// Ends with the terminator (255, no text).
const SoortTekst kSoorten[] = {{SpecItemDb::soBool, "BOOL"},
                               {SpecItemDb::soText, "TEXT"},
                               {SpecItemDb::soDeci, "DECI"},
                               {SpecItemDb::soDate, "DATE"},
                               {static_cast<SpecItemDb::e_Soort>(255), nullptr}};

// Keeps the groups that have characteristics, or children that stay after
// pruning; true when at least one group of the list stayed.
bool Snoei(SpecGroepDbLst& lijst) {
    bool gebleven = false;
    for (auto it = lijst.begin(); it != lijst.end();) {
        SpecGroepDb* g = *it;
        if (g->HeeftItems() || (g->HeeftChildren() && Snoei(g->GetChildren()))) {
            gebleven = true;
            ++it;
        } else {
            it = lijst.erase(it);
            delete g;
        }
    }
    return gebleven;
}

const char* const kGroepBoom =
    "WITH RECURSIVE g(id, ouder) AS (SELECT id, ouder FROM specgroep WHERE id=$1 UNION ALL "
    "SELECT sg.id, sg.ouder FROM specgroep sg, g WHERE sg.ouder=g.id) ";

}  // namespace

// ---- SpecItemDb

SpecItemDb::SpecItemDb(int id, const AnsiString& naam, e_Soort soort, bool andersKeuze, int specGroepId,
                       std::vector<AnsiString> keuzes)
    : id(id),
      naam(naam),
      soort(soort),
      andersKeuze(andersKeuze),
      specGroepId(specGroepId),
      keuzes(std::move(keuzes)) {}

AnsiString SpecItemDb::SoortToString(e_Soort soort) {
    return kSoorten[soort].tekst;
}

SpecItemDb::e_Soort SpecItemDb::StringToSoort(const char* tekst) {
    for (const SoortTekst* s = kSoorten; s->tekst; ++s)
        if (std::strcmp(s->tekst, tekst) == 0) return s->soort;
    return soText;
}

// ---- SpecGroepDb

SpecGroepDb::SpecGroepDb(int id, const AnsiString& naam) : id(id), naam(naam) {}

SpecGroepDb::~SpecGroepDb() {
    for (SpecGroepDb* c : children) delete c;
    for (SpecItemDb* i : items) delete i;
}

void SpecGroepDb::SetParent(SpecGroepDb* p) {
    if (p == parent) return;
    if (parent) parent->RemoveChild(this);
    parent = p;
    if (p) p->children.push_back(this);
}

void SpecGroepDb::RemoveChild(SpecGroepDb* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) children.erase(it);
}

void SpecGroepDb::AddItem(SpecItemDb* spec, int pos) {
    if (pos >= 0 && pos < AantalItems()) {
        items.insert(items.begin() + pos, spec);
        for (int i = pos; i < AantalItems(); ++i) items[i]->SetVolgNr(i);
    } else {
        spec->SetVolgNr(AantalItems());
        items.push_back(spec);
    }
}

void SpecGroepDb::RemoveItem(SpecItemDb* spec) {
    auto it = std::find(items.begin(), items.end(), spec);
    if (it == items.end()) return;
    const int pos = static_cast<int>(it - items.begin());
    items.erase(it);
    for (int i = pos; i < AantalItems(); ++i) items[i]->SetVolgNr(i);
}

bool SpecGroepDb::IsFlagGroep() const {
    return children.empty() && !items.empty() && items.front()->GetSoort() == SpecItemDb::soBool;
}

// ---- loading and storing

void LoadSpecGroepenDB(ZeltoPostgres::PgConnection& conn, SpecGroepDbLst& lijst, long artikelNr) {
    std::map<int, SpecGroepDb*> groepen;
    // Groups attached to nothing (their parent came later or is gone) do not
    // reach the caller; they are released here.
    std::vector<std::unique_ptr<SpecGroepDb>> los;
    auto res = conn.Query("SELECT id, naam, ouder FROM specgroep ORDER BY ouder NULLS FIRST, volgnr");
    for (int r = 0; r < res->GetRowCount(); ++r) {
        auto groep = std::make_unique<SpecGroepDb>(res->GetAsInt(r, 0), res->GetAsAnsiString(r, 1));
        SpecGroepDb* g = groep.get();
        groepen[g->GetId()] = g;
        const int ouder = res->GetAsIntN(r, 2).value_or(0);
        if (ouder == 0) {
            lijst.push_back(groep.release());
            continue;
        }
        auto p = groepen.find(ouder);
        if (p != groepen.end() && p->second != g)
            g->SetParent(p->second), groep.release();
        else
            los.push_back(std::move(groep));
    }
    boost::shared_ptr<ZeltoPostgres::PgResult> specs;
    const char* const kolommen =
        "SELECT spec.id, spec.naam, spec.soort, spec.anderskeuze, spec.specgroep_id, spec.volgnr, "
        "spec.keuzes "
        "FROM spec ";
    if (artikelNr > 0) {
        ZeltoPostgres::PgParams params;
        params.Add(static_cast<int>(artikelNr), kInt4);
        specs =
            conn.QueryParam(AnsiString(kolommen) +
                                "WHERE EXISTS (SELECT 1 FROM artikelspec WHERE artikelspec.spec_id = spec.id "
                                "AND artikelspec.artikel_nr = $1) ORDER BY spec.specgroep_id, spec.volgnr",
                            params);
    } else {
        specs = conn.Query(AnsiString(kolommen) + "ORDER BY spec.specgroep_id, spec.volgnr");
    }
    for (int r = 0; r < specs->GetRowCount(); ++r) {
        auto spec = std::make_unique<SpecItemDb>(
            specs->GetAsInt(r, 0), specs->GetAsAnsiString(r, 1),
            SpecItemDb::StringToSoort(specs->GetAsAnsiString(r, 2).c_str()), specs->GetAsBool(r, 3),
            specs->GetAsInt(r, 4),
            specs->GetIsNull(r, 6) ? std::vector<AnsiString>() : specs->GetAsStringLst(r, 6));
        // A characteristic of a group that is not in the table has nowhere
        // to go and is skipped.
        auto g = groepen.find(spec->GetSpecGroepId());
        if (g != groepen.end()) g->second->AddItem(spec.release(), -1);
    }
    if (artikelNr > 0) Snoei(lijst);
}

void SaveSpecGroepenDB(ZeltoPostgres::PgConnection& conn, SpecGroepDbLst& groepen) {
    int volgNr = 1;
    for (SpecGroepDb* g : groepen) {
        SaveSpecGroepDB(conn, *g, volgNr++);
        SaveSpecGroepenDB(conn, g->GetChildren());
    }
}

void SaveSpecGroepDB(ZeltoPostgres::PgConnection& conn, SpecGroepDb& groep, int volgNr) {
    ZeltoPostgres::PgParams params;
    params.Add(groep.GetNaam(), kVarchar);
    params.Add(volgNr, kInt4);
    if (groep.GetParent())
        params.Add(groep.GetParent()->GetId(), kInt4);
    else
        params.AddNull(kInt4);
    if (groep.GetId() != 0) {
        params.Add(groep.GetId(), kInt4);
        conn.QueryParam("UPDATE specgroep SET naam=$1, volgnr=$2, ouder=$3 WHERE id=$4", params);
        return;
    }
    auto res = conn.QueryParam("INSERT INTO specgroep (naam, volgnr, ouder) VALUES ($1, $2, $3) RETURNING id",
                               params);
    groep.SetId(res->GetAsInt(0, 0));
}

void DeleteSpecGroepDB(ZeltoPostgres::PgConnection& conn, int groepId, e_VerwijderLevel level) {
    ZeltoPostgres::PgParams params;
    params.Add(groepId, kInt4);
    if (level <= vlAlleenRij) {
        conn.QueryParam("DELETE FROM specgroep WHERE id=$1", params);
        return;
    }
    // A table left by an earlier call that failed before its drop would make
    // the SELECT INTO fail; the drop on the way out keeps the connection
    // clean for its next user.
    conn.Query("DROP TABLE IF EXISTS pg_temp.tmp_teverwijderen_groepen");
    conn.QueryParam(AnsiString(kGroepBoom) + "SELECT id INTO TEMP TABLE tmp_teverwijderen_groepen FROM g",
                    params);
    sys::ScopeExit opruimen([&] {
        // In a failed transaction block the caller's rollback takes the table
        // with it; any other failure of the drop is left to the next call's
        // drop above.
        if (PQtransactionStatus(conn.Handle()) == PQTRANS_INERROR) return;
        try {
            conn.Query("DROP TABLE IF EXISTS pg_temp.tmp_teverwijderen_groepen");
        } catch (const ZeltoPostgres::PgException&) {
        }
    });
    const char* const inBoom = "IN (SELECT id FROM tmp_teverwijderen_groepen)";
    if (level >= vlWaarden)
        conn.Query(
            AnsiString(
                "DELETE FROM artikelspec AS a USING spec AS s WHERE a.spec_id=s.id AND s.specgroep_id ") +
            inBoom);
    if (level >= vlSpecs) conn.Query(AnsiString("DELETE FROM spec WHERE specgroep_id ") + inBoom);
    conn.Query(AnsiString("DELETE FROM specgroep WHERE id ") + inBoom);
    opruimen.Dismiss();
    conn.Query("DROP TABLE tmp_teverwijderen_groepen");
}

void SaveSpecItemDB(ZeltoPostgres::PgConnection& conn, SpecItemDb& spec) {
    ZeltoPostgres::PgParams params;
    params.Add(spec.GetNaam(), kVarchar);
    params.Add(SpecItemDb::SoortToString(spec.GetSoort()), kVarchar);
    params.Add(spec.GetAndersKeuze(), kBool);
    params.Add(spec.GetSpecGroepId(), kInt4);
    params.Add(spec.GetVolgNr(), kInt4);
    params.Add(conn, spec.GetKeuzes());
    if (spec.GetId() != 0) {
        params.Add(spec.GetId(), kInt4);
        conn.QueryParam(
            "UPDATE spec SET naam=$1, soort=$2, anderskeuze=$3, specgroep_id=$4, volgnr=$5, keuzes=$6 WHERE "
            "id=$7",
            params);
        return;
    }
    auto res = conn.QueryParam(
        "INSERT INTO spec (naam, soort, anderskeuze, specgroep_id, volgnr, keuzes) "
        "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
        params);
    spec.SetId(res->GetAsInt(0, 0));
}

void DeleteSpecItemDB(ZeltoPostgres::PgConnection& conn, int specId, e_VerwijderLevel level) {
    ZeltoPostgres::PgParams params;
    params.Add(specId, kInt4);
    if (level >= vlWaarden) conn.QueryParam("DELETE FROM artikelspec WHERE spec_id=$1", params);
    conn.QueryParam("DELETE FROM spec WHERE id=$1", params);
}

bool GroepHasValues(ZeltoPostgres::PgConnection& conn, int groepId) {
    ZeltoPostgres::PgParams params;
    params.Add(groepId, kInt4);
    auto res = conn.QueryParam(AnsiString(kGroepBoom) +
                                   "SELECT count(*) FROM artikelspec a JOIN spec s ON s.id = a.spec_id "
                                   "WHERE s.specgroep_id IN (SELECT id FROM g)",
                               params);
    return res->GetAsInt(0, 0) > 0;
}

// ---- values of an article

SpecItemArtikel::SpecItemArtikel(int64_t artikelNr, int specId, bool waarde)
    : artikelNr(artikelNr), specId(specId), boolWaarde(waarde), soort(SpecItemDb::soBool) {}
SpecItemArtikel::SpecItemArtikel(int64_t artikelNr, int specId, const AnsiString& waarde)
    : artikelNr(artikelNr), specId(specId), tekstWaarde(waarde), soort(SpecItemDb::soText) {}
SpecItemArtikel::SpecItemArtikel(int64_t artikelNr, int specId, double waarde)
    : artikelNr(artikelNr), specId(specId), numeriekeWaarde(waarde), soort(SpecItemDb::soDeci) {}
SpecItemArtikel::SpecItemArtikel(int64_t artikelNr, int specId, TDateTime waarde)
    : artikelNr(artikelNr), specId(specId), datumWaarde(waarde), soort(SpecItemDb::soDate) {}

void LoadSpecsArtikel(ZeltoPostgres::PgConnection& conn, int64_t artikelNr,
                      std::vector<SpecItemArtikel>& lijst) {
    lijst.clear();
    ZeltoPostgres::PgParams params;
    params.Add(static_cast<long long>(artikelNr), kInt8);
    auto res = conn.QueryParam(
        "SELECT spec_id, boolwaarde, tekstwaarde, numericwaarde, datumwaarde FROM artikelspec WHERE "
        "artikel_nr = $1",
        params);
    for (int r = 0; r < res->GetRowCount(); ++r) {
        const int specId = res->GetAsInt(r, 0);
        const auto b = res->GetAsBoolN(r, 1);
        const auto t = res->GetAsAnsiStringN(r, 2);
        const auto n = res->GetAsDoubleN(r, 3);
        const auto d = res->GetAsDateN(r, 4);
        if (b)
            lijst.emplace_back(artikelNr, specId, *b);
        else if (t)
            lijst.emplace_back(artikelNr, specId, *t);
        else if (n)
            lijst.emplace_back(artikelNr, specId, *n);
        else if (d)
            lijst.emplace_back(artikelNr, specId, *d);
    }
}

void SaveSpecsArtikel(ZeltoPostgres::PgConnection& conn, int64_t artikelNr,
                      const std::vector<SpecItemArtikel>& lijst, bool eigenTransactie) {
    std::unique_ptr<ZeltoPostgres::PgTransaction> transactie;
    if (eigenTransactie) transactie = std::make_unique<ZeltoPostgres::PgTransaction>(conn, AnsiString());
    try {
        ZeltoPostgres::PgParams nr;
        nr.Add(static_cast<long long>(artikelNr), kInt8);
        conn.QueryParam("DELETE FROM artikelspec WHERE artikel_nr=$1", nr);
        ZeltoPostgres::t_PgParamsLst rijen;
        for (const SpecItemArtikel& w : lijst) {
            ZeltoPostgres::PgParams rij;
            rij.Add(w.GetSpecId(), kInt4);
            const auto s = w.GetSoort();
            if (s == SpecItemDb::soBool)
                rij.Add(w.GetBoolWaarde(), kBool);
            else
                rij.AddNull(kBool);
            if (s == SpecItemDb::soText)
                rij.Add(w.GetTekstWaarde(), kVarchar);
            else
                rij.AddNull(kVarchar);
            if (s == SpecItemDb::soDeci)
                rij.Add(w.GetNumeriekeWaarde(), kNumeric);
            else
                rij.AddNull(kNumeric);
            if (s == SpecItemDb::soDate)
                rij.Add(w.GetDatumWaarde(), kTimestamp);
            else
                rij.AddNull(kTimestamp);
            rijen.push_back(rij);
        }
        ZeltoPostgres::PerformInsert(
            conn, "artikelspec",
            {"artikel_nr", "spec_id", "boolwaarde", "tekstwaarde", "numericwaarde", "datumwaarde"}, nr, rijen,
            {});
        if (transactie) transactie->Commit();
    } catch (const ZeltoPostgres::PgException&) {
        if (transactie) {
            try {
                transactie->Rollback();
            } catch (const ZeltoPostgres::PgException&) {
                // The first failure is the one the caller needs to see.
            }
        }
        throw;
    }
}

}  // namespace ztlib

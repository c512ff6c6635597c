#include "Zelto/branchdb/InstellingWaarde.h"

#include "Zelto/branchdb/DBPool.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

constexpr unsigned kInt4 = 23;
constexpr unsigned kVarchar = 1043;

int VergelijkZonderCase(const AnsiString& a, const AnsiString& b) {
    const AnsiString la = AnsiLowerCase(a);
    const AnsiString lb = AnsiLowerCase(b);
    // std::string compares as unsigned bytes; a proper prefix sorts first.
    return la.str().compare(lb.str());
}

}  // namespace

int IniSectieVeld::Vergelijk(const IniSectieVeld& o) const {
    if (int c = VergelijkZonderCase(ini, o.ini)) return c;
    if (int c = VergelijkZonderCase(sectie, o.sectie)) return c;
    return VergelijkZonderCase(veld, o.veld);
}

// ---- Waarde ----

InstellingVeld::Waarde& InstellingVeld::Waarde::operator=(const Waarde& o) {
    if (isNull != o.isNull || waarde != o.waarde) {
        isNull = o.isNull;
        waarde = o.waarde;
        isDirty = true;
    }
    return *this;
}

void InstellingVeld::Waarde::SetWaarde(const AnsiString& tekst) {
    isNull = false;
    waarde = tekst;
    isDirty = true;
}

void InstellingVeld::Waarde::SetNull() {
    isNull = true;
    waarde = AnsiString();
    isDirty = true;
}

// ---- InstellingVeld ----

void InstellingVeld::SetWaarde(const FiliaalZadir& fz, const AnsiString& tekst) {
    auto it = waardes.find(fz);
    if (it != waardes.end())
        it->second.SetWaarde(tekst);
    else
        waardes.emplace(fz, Waarde(tekst));
}

AnsiString InstellingVeld::GetWaarde(const FiliaalZadir& fz) const {
    auto it = waardes.find(fz);
    return it != waardes.end() ? it->second.GetWaarde() : AnsiString();
}

bool InstellingVeld::ZijnOnderliggendeKassaasGelijk(int32_t filiaalNr, AnsiString& tekst) const {
    auto it = waardes.lower_bound(FiliaalZadir(filiaalNr, 1));
    auto hoort = [&](const FiliaalZadir& fz) { return filiaalNr == 0 || fz.filiaalNr == filiaalNr; };
    if (it == waardes.end() || !hoort(it->first)) {
        tekst = _TAAL("(geen van alle ingesteld)");
        return false;
    }
    const AnsiString eerste = it->second.GetWaarde();
    for (++it; it != waardes.end() && hoort(it->first); ++it) {
        if (it->second.GetWaarde() != eerste) {
            tekst = _TAAL("(meerdere waardes)");
            return false;
        }
    }
    tekst = eerste;
    return true;
}

void InstellingVeld::SetNull(const FiliaalZadir& fz) {
    auto it = waardes.find(fz);
    if (it != waardes.end()) it->second.SetNull();
}

bool InstellingVeld::IsNull(const FiliaalZadir& fz) const {
    auto it = waardes.find(fz);
    return it == waardes.end() || it->second.IsNull();
}

void InstellingVeld::ClearDirty() {
    for (auto& [fz, w] : waardes) w.SetDirty(false);
}

bool InstellingVeld::IsDirty() const {
    for (const auto& [fz, w] : waardes)
        if (w.IsDirty()) return true;
    return false;
}

void InstellingVeld::Opslaan(const AnsiString& tabel) const {
    const AnsiString upsert = "SELECT update_" + tabel + "($1, $2, $3, $4, $5, $6);";
    const AnsiString wis = "DELETE FROM " + tabel +
                           "\n  WHERE filiaal_nr=$1 AND werkplek_nr=$2 AND LOWER(groep)=LOWER($3) \n"
                           "    AND LOWER(subgroep)=LOWER($4) AND LOWER(sleutel)=LOWER($5);";
    PgConnShrdPtr conn = DBPool::Conn();
    for (const auto& [fz, w] : waardes) {
        if (!w.IsDirty()) continue;
        ZeltoPostgres::PgParams params;
        params.Add(static_cast<int>(fz.filiaalNr), kInt4);
        params.Add(static_cast<int>(fz.zadirNr), kInt4);
        params.Add(isv.ini, kVarchar);
        params.Add(isv.sectie, kVarchar);
        params.Add(isv.veld, kVarchar);
        if (w.IsNull()) {
            conn->QueryParam(wis, params);
        } else {
            params.Add(w.GetWaarde(), kVarchar);
            conn->QueryParam(upsert, params);
        }
    }
}

// ---- InstellingWaardeLijst ----

void InstellingWaardeLijst::Inlezen(const AnsiString& tabel) {
    velden.clear();
    PgConnShrdPtr conn = DBPool::Conn();
    auto r = conn->Query("SELECT filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde \n FROM " + tabel +
                         ";");
    for (int row = 0; row < r->GetRowCount(); row++) {
        const FiliaalZadir fz(r->GetAsInt(row, 0), r->GetAsInt(row, 1));
        const IniSectieVeld isv(r->GetAsAnsiString(row, 2), r->GetAsAnsiString(row, 3),
                                r->GetAsAnsiString(row, 4));
        GetCreateVeld(isv)->SetWaarde(fz, r->GetAsAnsiString(row, 5));
    }
    for (auto& [isv, veld] : velden) veld.ClearDirty();
}

void InstellingWaardeLijst::Opslaan(const AnsiString& tabel) const {
    PgConnShrdPtr conn = DBPool::Conn();
    ZeltoPostgres::PgTransaction tx(conn, "");
    for (const auto& [isv, veld] : velden) veld.Opslaan(tabel);
    tx.Commit();
}

InstellingVeld* InstellingWaardeLijst::GetCreateVeld(const IniSectieVeld& isv) {
    return &velden.try_emplace(isv, isv).first->second;
}

InstellingVeld* InstellingWaardeLijst::GetVeld(const IniSectieVeld& isv) {
    auto it = velden.find(isv);
    return it != velden.end() ? &it->second : nullptr;
}

}  // namespace ztlib

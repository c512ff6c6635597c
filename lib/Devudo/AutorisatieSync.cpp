#include "Devudo/AutorisatieSync.h"

#include <map>
#include <set>
#include <string>

#include "Devudo/Autorisatie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/Classes.h"

namespace Devudo {

namespace {

using ZeltoPostgres::PgParams;
using ZeltoPostgres::PgResult;
using Rechten = std::map<AnsiString, bool>;

const char* const kTitel = "Synchronisatie medewerker autorisatie";

const char* const kQ1 =
    "SELECT grp.nr,optie,waarde \n FROM kasauth_groep AS grp, kasauth_groep_rechten AS aut \n"
    " WHERE grp.nr=aut.groep_nr;";
const char* const kQ2 =
    "SELECT mw.medew_nr,mw.groep_nr,optie,waarde \n FROM kasauth_medew AS mw LEFT JOIN kasauth_medew_rechten "
    "AS aut \n"
    "    ON (mw.medew_nr = aut.medew_nr AND mw.filiaal_nr = aut.filiaal_nr) \n"
    "\t LEFT JOIN kasauth_groep AS grp ON mw.groep_nr=grp.nr \n"
    " WHERE ( (mw.ts > $2) OR (grp.ts > $2)) \n\t AND mw.filiaal_nr = $1 \n ORDER BY mw.medew_nr;";
const char* const kQ3 = "SELECT a.medew_nr \n  FROM kasauth_medew AS a \n  WHERE filiaal_nr=$1;";
const char* const kQ4 =
    "SELECT grp.nr,optie,waarde \n FROM kasauth_medew AS km, kasauth_groep AS grp, kasauth_groep_rechten AS "
    "aut \n"
    " WHERE grp.nr=aut.groep_nr AND km.groep_nr=grp.nr \n    AND km.medew_nr=$1 AND km.filiaal_nr=$2;";
const char* const kQ5 =
    "SELECT mw.medew_nr,mw.groep_nr,optie,waarde \n FROM kasauth_medew AS mw LEFT JOIN kasauth_medew_rechten "
    "AS aut \n"
    "    ON (mw.medew_nr = aut.medew_nr AND mw.filiaal_nr = aut.filiaal_nr) \n"
    " WHERE mw.medew_nr=$1 AND mw.filiaal_nr=$2;";

int32_t FiliaalNr() {
    int32_t relatie = 0, filiaal = 0;
    ztlib::GetFiliaalNr(&relatie, &filiaal);
    return filiaal;
}

void LeesGroepen(const PgResult& r, std::map<int32_t, Rechten>& groepen) {
    for (int i = 0; i < r.GetRowCount(); ++i)
        groepen[r.GetAsInt(i, "nr")][r.GetAsAnsiString(i, "optie")] = r.GetAsBool(i, "waarde");
}

void Afronden(int32_t nr, int32_t groep, const Rechten& eigen, const std::map<int32_t, Rechten>& groepen) {
    if (nr <= 0) return;
    if (groep <= 0) {
        Autorisatie::Verwijder(nr);
        return;
    }
    Autorisatie a;
    auto g = groepen.find(groep);
    if (g != groepen.end())
        for (const auto& [key, waarde] : g->second) {
            auto e = eigen.find(key);
            a.Set(key, e != eigen.end() ? e->second : waarde);
        }
    try {
        a.Opslaan(nr);
    } catch (const EWriteError&) {
        // One unwritable file does not stop the others; its old rights stay.
    }
}

void SchrijfMedewerkers(const PgResult& r, const std::map<int32_t, Rechten>& groepen) {
    int32_t nr = 0, groep = 0;
    Rechten eigen;
    for (int i = 0; i < r.GetRowCount(); ++i) {
        const int32_t mw = r.GetAsInt(i, "medew_nr");
        if (i == 0 || mw != nr) {
            if (i > 0) Afronden(nr, groep, eigen, groepen);
            nr = mw;
            eigen.clear();
            groep = r.GetIsNull(i, "groep_nr") ? 0 : r.GetAsInt(i, "groep_nr");
        }
        if (!r.GetIsNull(i, "optie")) eigen[r.GetAsAnsiString(i, "optie")] = r.GetAsBool(i, "waarde");
    }
    if (r.GetRowCount() > 0) Afronden(nr, groep, eigen, groepen);
}

}  // namespace

void UpdateAutorisatie(const PgConnShrdPtr& conn, const AnsiString& moment,
                       const AutorisatieVoortgang& voortgang) {
    auto meld = [&](const AnsiString& titel, const AnsiString& tekst, int pct) {
        if (voortgang) voortgang(titel, tekst, pct);
    };
    const AnsiString vanaf = moment.IsEmpty() ? AnsiString("1900-1-1 00:00") : moment;
    const int32_t filiaal = FiliaalNr();

    meld(kTitel, "Autorisatie groepen opvragen", 0);
    auto q1 = conn->Query(kQ1);
    meld(kTitel, "Autorisatie groepen verwerken", 16);
    std::map<int32_t, Rechten> groepen;
    LeesGroepen(*q1, groepen);
    meld(kTitel, "Medewerker autorisaties opvragen", 33);
    PgParams p2;
    p2.Add(static_cast<int>(filiaal), PgParams::OidInt4);
    p2.Add(vanaf, PgParams::OidTimestamp);
    auto q2 = conn->QueryParam(kQ2, p2);
    meld(kTitel, "Medewerker autorisaties opslaan", 50);
    SchrijfMedewerkers(*q2, groepen);

    meld(kTitel, "Actieve medewerkers bepalen", 66);
    ztlib::TBestSource bron("medew");
    if (bron.ReadGroepenLayout() != 0) return;
    ztlib::TBestSource::t_GroepenLayout layout;
    bron.GetGroepenLayout(layout);
    if (!layout.m_Actief) return;
    const int actief = layout.GroepNr(ztlib::gnActief);
    if (actief < 0) return;

    PgParams p3;
    p3.Add(static_cast<int>(filiaal), PgParams::OidInt4);
    auto q3 = conn->QueryParam(kQ3, p3);
    std::set<int32_t> geregistreerd;
    for (int i = 0; i < q3->GetRowCount(); ++i) geregistreerd.insert(q3->GetAsInt(i, 0));

    meld(kTitel, "Medewerker actief status bijwerken", 83);
    ztlib::ProgressTimer timer;
    const long aantal = bron.AantalRecords();
    for (long r = 2; r <= aantal; ++r) {
        long kaartnr = 0;
        TStringList velden;
        bron.ReadRecordS(&velden, r, &kaartnr);
        if (kaartnr > 0) {
            bool vlaggen[ztlib::TBestSource::t_GroepenLayout::MAX_AANTAL_GROEPEN] = {};
            bron.GetGroepenData(r, vlaggen);
            const bool moet = geregistreerd.count(static_cast<int32_t>(kaartnr)) > 0;
            if (vlaggen[actief] != moet) {
                vlaggen[actief] = moet;
                // The card write takes the card file's lock and keeps the
                // group indexes in step; a failure it shows itself, and the
                // card keeps its flag.
                bron.WriteRecordS(&velden, r, vlaggen);
            }
        }
        if (timer.Tick()) {
            long pct = 0;
            AnsiString rest;
            timer.GetProgress(r, aantal, pct, rest);
            meld("Medewerker actief status bijwerken", "Tijd resterend: " + rest,
                 static_cast<int>(r * 100 / aantal));
        }
    }
    meld(kTitel, "Gereed", 100);
}

void UpdateAutorisatieEnkele(const PgConnShrdPtr& conn, long medewNr) {
    const int32_t filiaal = FiliaalNr();
    PgParams p;
    p.Add(static_cast<int>(medewNr), PgParams::OidInt4);
    p.Add(static_cast<int>(filiaal), PgParams::OidInt4);
    std::map<int32_t, Rechten> groepen;
    LeesGroepen(*conn->QueryParam(kQ4, p), groepen);
    SchrijfMedewerkers(*conn->QueryParam(kQ5, p), groepen);
}

}  // namespace Devudo

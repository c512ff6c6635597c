// The status steps of a repair order: when a step counts as done, which step
// may be filled in next, the main status and the Dutch texts of each step.
// The step texts are fixed Dutch texts, not translated.
#include <algorithm>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/relations/Reparatie.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"

namespace ztlib {

namespace {

bool Geldig(int stap) {
    return stap >= 0 && stap < 20;
}

// A date that is not set shows empty, never as the zero day 30-12-1899.
AnsiString TekstDatum(TDateTime d) {
    return d == 0 ? AnsiString() : FormatDateTime("dd-mm-yyyy", d);
}

AnsiString TekstDatumTijd(TDateTime d) {
    return d == 0 ? AnsiString() : FormatDateTime("dd-mm-yyyy (hh:nn)", d);
}

}  // namespace

clReparatie::stStatusKeuze clReparatie::GetKeuze(e_RepStatus stap) const {
    return Geldig(stap) ? Keuzes[stap] : stStatusKeuze();
}

void clReparatie::SetKeuze(const stStatusKeuze& keuze, e_RepStatus stap) {
    if (Geldig(stap)) Keuzes[stap] = keuze;
}

namespace {
int SubIndex(e_RepStatus stap) {
    switch (stap) {
        case rsGereed:
            return 0;
        case rsRetour:
            return 1;
        case rsGestart:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

clReparatie::stStatusKeuze clReparatie::GetSubKeuze(e_RepStatus stap) const {
    const int i = SubIndex(stap);
    return i < 0 ? stStatusKeuze() : SubKeuzes[i];
}

void clReparatie::SetSubKeuze(const stStatusKeuze& keuze, e_RepStatus stap) {
    const int i = SubIndex(stap);
    if (i >= 0) SubKeuzes[i] = keuze;
}

clReparatie::stStatusKeuze clReparatie::GetSubKeuzeIdx(int index) const {
    return index >= 0 && index < 10 ? SubKeuzes[index] : stStatusKeuze();
}

// Sub-step 1: the item has gone back to the customer.
bool clReparatie::Teruggebracht() const {
    const stStatusKeuze& s = SubKeuzes[1];
    return s.Keuze == 1 && s.Medewerker > 0 && s.Datum != 0;
}

bool clReparatie::StatusOk(e_RepStatus stap) const {
    if (!Geldig(stap)) return false;
    if (stap == rsFactuur) return !StatusOk(rsIntake);
    if (stap == rsAfgehandeld) return StatusOk(rsGereed) && StatusOk(rsRetour);
    const stStatusKeuze& e = Keuzes[stap];
    const int k = e.Keuze;
    if (k == 0) return false;
    const bool dated = e.Datum != 0;
    const bool signed_ = e.Medewerker > 0;
    switch (stap) {
        case rsIntake:
            return (k == 1 && dated && signed_) || k == 2;
        case rsBinnen:
            return k == 2 && dated && signed_;
        case rsRoute:
            return (k == 1 || k == 2) && dated && signed_;
        case rsGestart:
            return dated && signed_ && (k == 2 || k == 3);
        case rsBesteld:
            return k == 1 || (k == 2 && dated && signed_);
        case rsGereed:
            return k == 2 && dated && signed_;
        case rsRetour:
            if (k == 1) return Teruggebracht();
            if (k == 2 || k == 3) return dated && signed_ && Teruggebracht();
            return k == 4;
        case rsGeannuleerd:
            return k == 1;
        default:
            return false;
    }
}

bool clReparatie::CanEnableStatus(e_RepStatus stap) const {
    const bool open = !StatusOk(rsGeannuleerd);
    switch (stap) {
        case rsFactuur:
        case rsIntake:
        case rsRoute:
        case rsRetour:
            return open;
        case rsBinnen:
            return open && StatusOk(rsIntake);
        case rsGestart:
            return open && StatusOk(rsBinnen) && StatusOk(rsRoute);
        case rsBesteld:
            return open && StatusOk(rsGestart);
        case rsGereed:
            return open && StatusOk(rsGestart) && StatusOk(rsBesteld);
        case rsAfgehandeld:
            return open && StatusOk(rsGereed) && StatusOk(rsRetour);
        case rsGeannuleerd:
            return StatusOk(rsIntake);
        default:
            return false;
    }
}

bool clReparatie::CanEnableSubStatus(e_RepStatus stap) const {
    if (stap == rsGestart || stap == rsGereed) return true;
    if (stap == rsRetour) return StatusOk(rsGereed);
    return false;
}

e_RepHfdStatus clReparatie::GetHoofdStatus() const {
    if (StatusOk(rsGeannuleerd)) return rhGeannuleerd;
    if (StatusOk(rsFactuur)) return rhNieuw;
    if (StatusOk(rsAfgehandeld)) return rhAfgehandeld;
    if (StatusOk(rsGereed)) return rhGereed;
    if (StatusOk(rsGestart)) return rhInBehandeling;
    if (StatusOk(rsRoute) && StatusOk(rsBinnen)) return rhWachtBehandeling;
    if (StatusOk(rsBinnen)) return rhGoederenBinnen;
    if (StatusOk(rsIntake)) return rhWachtBinnenkomst;
    return rhOnbekend;
}

AnsiString Rep_GetStatusOmschr(e_RepHfdStatus status) {
    switch (status) {
        case rhOnbekend:
            return "<onbekend>";
        case rhNieuw:
            return "Nieuw";
        case rhWachtBinnenkomst:
            return "Wacht op binnenkomst goederen";
        case rhGoederenBinnen:
            return "Goederen binnen";
        case rhWachtBehandeling:
            return "Wacht op in behandeling";
        case rhInBehandeling:
            return "In behandeling, wacht op gereed";
        case rhGereed:
            return "Gereed, wacht op afhandeling";
        case rhAfgehandeld:
            return "Volledig afgehandeld";
        case rhGeannuleerd:
            return "Geannuleerd";
    }
    return "";
}

AnsiString clReparatie::GetSubStatusOmschr(e_RepHfdStatus status) {
    switch (status) {
        case rhWachtBinnenkomst:
            return GetStatusTekst(rsIntake, false, false);
        case rhGoederenBinnen:
            return GetStatusTekst(rsBinnen, false, false);
        case rhWachtBehandeling:
            return GetStatusTekst(rsRoute, false, false);
        case rhInBehandeling:
            return GetStatusTekst(rsGestart, false, false);
        case rhGereed: {
            const AnsiString retour = GetStatusTekst(rsRetour, false, false);
            return retour.IsEmpty() ? GetStatusTekst(rsGereed, false, false) : retour;
        }
        case rhAfgehandeld:
            return GetStatusTekst(rsRetour, false, false);
        case rhGeannuleerd:
            return GetStatusTekst(rsGeannuleerd, false, false);
        default:
            return "";
    }
}

AnsiString clReparatie::GetStatusDatumStr(e_RepStatus stap) const {
    if (!Geldig(stap)) return "";
    const stStatusKeuze& e = Keuzes[stap];
    if (stap != rsFactuur && e.Keuze == 0) return "";
    return TekstDatum(e.Datum);
}

AnsiString clReparatie::GetStatusFlag(e_RepStatus stap) const {
    return stap != rsFactuur && StatusOk(stap) ? "OK" : "";
}

AnsiString clReparatie::MedewerkerNaam(int32_t nummer) {
    if (Medewerkers.empty()) Rep_GetMedewerkers(Medewerkers);
    for (const stMedew& m : Medewerkers)
        if (m.Nummer == nummer) return m.Naam;
    return "medewnr." + IntToStr(nummer);
}

AnsiString clReparatie::GetStatusTekst(e_RepStatus stap, bool meerRegels, bool metMedewerker) {
    if (!Geldig(stap)) return "";
    const stStatusKeuze& e = Keuzes[stap];
    const int k = e.Keuze;
    if (stap != rsFactuur && k == 0) return "";

    const AnsiString NL = meerRegels ? "\n" : "";
    const AnsiString D = TekstDatum(e.Datum);
    const AnsiString DT = TekstDatumTijd(e.Datum);
    const AnsiString P = meerRegels ? "\nPlanning " + D : ", gepland op " + D;
    const AnsiString M = metMedewerker && e.Medewerker > 0 ? " door " + MedewerkerNaam(e.Medewerker) : "";
    // The one-line or the multi-line form of a text.
    auto regel = [&](const AnsiString& een, const AnsiString& meer) { return meerRegels ? meer : een; };

    switch (stap) {
        case rsFactuur: {
            AnsiString t;
            if (!KostenRegels.empty())
                t = AnsiString("Totaal: \x80 ") + Trim(Dbl2Str(Totaal, 12, 2, true)) + "\n";
            if (k == 1) return t + "Niet gefactureerd";
            if (k == 2) return t + "Order: " + OrderTekst;
            return t;
        }
        case rsIntake:
            if (k == 1) return "Ophalen" + P + M;
            if (k == 2) return "Wordt bezorgd/" + NL + "toegestuurd";
            return "";
        case rsBinnen:
            if (k == 1) return "Nee";
            if (k == 2) return regel("Binnengekomen op " + D + M, "Ja" + NL + DT);
            return "";
        case rsRoute:
            if (k == 1) return "Zelf repareren" + P + M;
            if (k == 2) return "Opsturen" + P + M;
            return "";
        case rsGestart: {
            if (k == 1) return "Nee";
            if (k == 2) return regel("Gestart op " + D + M, "Ja" + NL + DT + M);
            if (k != 3) return "";
            const stStatusKeuze& terug = SubKeuzes[2];
            if (terug.Keuze == 1 && terug.Medewerker > 0)
                return regel("Retour (TD Lev.) op " + TekstDatum(terug.Datum),
                             "Retour (TD Lev.)" + NL + TekstDatumTijd(terug.Datum));
            return regel("Verzonden (TD Lev.) op " + D + M, "Verzonden (TD Lev.)" + NL + DT + M);
        }
        case rsBesteld:
            if (k == 1) return "Nee";
            if (k == 2) return regel("Besteld op " + D + M, "Ja" + NL + DT + M);
            return "";
        case rsGereed:
            if (k == 1) return "Nee";
            if (k == 2) return regel("Gereed op " + D + M, "Ja" + NL + DT + M);
            return "";
        case rsRetour: {
            const stStatusKeuze& terug = SubKeuzes[1];
            const AnsiString RD = regel(" op " + TekstDatum(terug.Datum), NL + TekstDatumTijd(terug.Datum));
            const AnsiString RM =
                metMedewerker && terug.Medewerker > 0 ? " door " + MedewerkerNaam(terug.Medewerker) : "";
            const bool terugGebracht = Teruggebracht();
            switch (k) {
                case 1:
                    return terugGebracht ? "Is opgehaald" + RD + RM : AnsiString("Wordt opgehaald");
                case 2:
                    if (terugGebracht) return "Is verstuurd" + RD + RM;
                    if (PlanningOnbekend)
                        return regel("Versturen, planning onbekend", "Versturen\nPlanning onbekend");
                    return "Versturen" + P + M;
                case 3:
                    return terugGebracht ? "Is bezorgd" + RD + RM : "Bezorgen" + P + M;
                case 4: {
                    AnsiString a = AndersTekst.empty() ? AnsiString() : TrimRight(AndersTekst.front());
                    if (a.IsEmpty()) a = "(anders)";
                    return regel(a, a + NL + D);
                }
                default:
                    return "";
            }
        }
        case rsGeannuleerd:
            return k == 1 ? "Op " + D : AnsiString();
        default:
            return "";
    }
}

bool Rep_GetMedewerkers(std::vector<stMedew>& lijst) {
    lijst.clear();
    if (!FileExists(Administratie::Object()->Pad() + "\\medew.dbs")) return false;
    TBestSource bron("medew");
    const long aantal = bron.AantalRecords();
    for (long recnr = 2; recnr <= aantal; ++recnr) {
        long kaartnr = 0;
        bron.ReadRecord(nullptr, recnr, &kaartnr);
        if (kaartnr <= 0) continue;
        lijst.push_back(stMedew{static_cast<int32_t>(kaartnr), static_cast<int32_t>(recnr),
                                Trim(bron.GetField("medew", TBestSource::zmBegintMet))});
    }
    std::sort(lijst.begin(), lijst.end(), [](const stMedew& a, const stMedew& b) {
        const int c = AnsiCompareText(a.Naam, b.Naam);
        return c != 0 ? c < 0 : a.Nummer < b.Nummer;
    });
    return !lijst.empty();
}

}  // namespace ztlib

#include "Zelto/branchdb/Interfiliaal.h"

#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "forms/StdCtrls.h"
#include "rtl/SysUtils.h"

namespace {

struct Code {
    const char* code;
    const char* tekst;
};

const Code kOpdrachtCodes[] = {
    {"OPEN", "Openstaand"},        {"DVRZ", "Deels verzonden"},      {"VVRZ", "Volledig verzonden"},
    {"DANN", "Deels geannuleerd"}, {"VANN", "Volledig geannuleerd"},
};
const Code kVerzendingCodes[] = {
    {"OPEN", "Openstaand"},        {"DONT", "Deels ontvangen"},      {"VONT", "Volledig ontvangen"},
    {"DANN", "Deels geannuleerd"}, {"VANN", "Volledig geannuleerd"},
};
constexpr int kAantalCodes = 5;

int ZoekCode(const Code (&codes)[kAantalCodes], const AnsiString& code) {
    for (int i = 0; i < kAantalCodes; i++)
        if (code == codes[i].code) return i;
    return kAantalCodes;
}

AnsiString Veld(const Code (&codes)[kAantalCodes], int status, bool tekst) {
    if (status < 0 || status >= kAantalCodes) return AnsiString();
    return tekst ? codes[status].tekst : codes[status].code;
}

}  // namespace

// ---- overall status ----

ifOpdrachtStatus IfBepaalHoofdStatus(const std::vector<ifOpdrachtStatus>& statussen) {
    int aantal[kAantalCodes] = {};
    for (ifOpdrachtStatus s : statussen)
        if (s < kAantalCodes) aantal[s]++;
    const int n = static_cast<int>(statussen.size());
    if (aantal[ifoOPEN] == n) return ifoOPEN;
    if (aantal[ifoVVRZ] == n) return ifoVVRZ;
    if (aantal[ifoVANN] == n) return ifoVANN;
    if (aantal[ifoDANN] > 0 || aantal[ifoVANN] > 0) return ifoDANN;
    return ifoDVRZ;
}

ifOpdrachtStatus stOpdracht::GetHoofdStatus() const {
    std::vector<ifOpdrachtStatus> statussen;
    for (const stOpdrachtFiliaal& f : filialen) statussen.push_back(f.status);
    return IfBepaalHoofdStatus(statussen);
}

// ---- lists ----

bool IfGetFiliaalInfo(lstFiliaalInfo& lijst) {
    lijst.clear();
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        auto r = conn->Query("SELECT filiaal, naam FROM relatie WHERE filiaal IS NOT NULL ORDER BY filiaal;");
        for (int row = 0; row < r->GetRowCount(); row++) {
            stFiliaalInfo f;
            f.filiaal = r->GetAsInt(row, "filiaal");
            f.naam = IntToStr(f.filiaal) + ". " + r->GetAsAnsiString(row, "naam");
            lijst.push_back(f);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ztlib::ErrorMsg("Kan filiaal-gegevens niet opvragen.\n" + e.Message, "");
        return false;
    }
    return !lijst.empty();
}

bool IfGetMedewInfo(lstMedewInfo& lijst) {
    lijst.clear();
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        auto r = conn->Query("SELECT nr, naam FROM medewerker ORDER BY nr;");
        for (int row = 0; row < r->GetRowCount(); row++) {
            stMedewInfo m;
            m.nr = r->GetAsInt(row, "nr");
            m.naam = r->GetAsAnsiString(row, "naam");
            lijst.push_back(m);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ztlib::ErrorMsg("Kan medewerker-gegevens niet opvragen.\n" + e.Message, "");
        return false;
    }
    return !lijst.empty();
}

void IfVulMedewComboBox(TComboBox* combo, const lstMedewInfo& lijst, int32_t nr) {
    combo->Items()->Clear();
    for (const stMedewInfo& m : lijst) combo->Items()->Add(IntToStr(m.nr) + ". " + m.naam);
    combo->SetItemIndex(IfGetMedewIdx(lijst, nr));
}

void IfVulFiliaalComboBox(TComboBox* combo, const lstFiliaalInfo& lijst, int32_t filiaal) {
    combo->Items()->Clear();
    int keuze = 0;
    for (size_t i = 0; i < lijst.size(); i++) {
        combo->Items()->Add(lijst[i].naam);
        if (lijst[i].filiaal == filiaal) keuze = static_cast<int>(i);
    }
    if (combo->Items()->Count > 0) combo->SetItemIndex(keuze);
}

int IfGetFiliaalIdx(const lstFiliaalInfo& lijst, int32_t filiaal) {
    for (size_t i = 0; i < lijst.size(); i++)
        if (lijst[i].filiaal == filiaal) return static_cast<int>(i);
    return -1;
}

AnsiString IfGetFiliaalNaam(const lstFiliaalInfo& lijst, int32_t filiaal) {
    const int i = IfGetFiliaalIdx(lijst, filiaal);
    return i >= 0 ? lijst[static_cast<size_t>(i)].naam : AnsiString();
}

int IfGetMedewIdx(const lstMedewInfo& lijst, int32_t nr) {
    for (size_t i = 0; i < lijst.size(); i++)
        if (lijst[i].nr == nr) return static_cast<int>(i);
    return -1;
}

AnsiString IfGetMedewNaam(const lstMedewInfo& lijst, int32_t nr) {
    const int i = IfGetMedewIdx(lijst, nr);
    return i >= 0 ? lijst[static_cast<size_t>(i)].naam : AnsiString();
}

// ---- codes ----

ifOpdrachtStatus IfGetOpdrachtStatus(const AnsiString& code) {
    return static_cast<ifOpdrachtStatus>(ZoekCode(kOpdrachtCodes, code));
}
AnsiString IfGetOpdrachtStatusCode(ifOpdrachtStatus status) {
    return Veld(kOpdrachtCodes, status, false);
}
AnsiString IfGetOpdrachtStatusOmschr(ifOpdrachtStatus status) {
    return Veld(kOpdrachtCodes, status, true);
}
ifVerzendingStatus IfGetVerzendingStatus(const AnsiString& code) {
    return static_cast<ifVerzendingStatus>(ZoekCode(kVerzendingCodes, code));
}
AnsiString IfGetVerzendingStatusCode(ifVerzendingStatus status) {
    return Veld(kVerzendingCodes, status, false);
}
AnsiString IfGetVerzendingStatusOmschr(ifVerzendingStatus status) {
    return Veld(kVerzendingCodes, status, true);
}

// ---- numbers and locks ----

int IfGetNieuwNr(PgConnShrdPtr conn, const AnsiString& tabel, int jaar) {
    ZeltoPostgres::PgParams params;
    params.Add(jaar, 23);
    auto r = conn->QueryParam("SELECT MAX(nr) AS hoogste FROM " + tabel + " WHERE jaar=$1", params);
    int hoogste = 0;
    if (r->GetRowCount() == 1 && !r->GetIsNull(0, "hoogste")) hoogste = r->GetAsInt(0, "hoogste");
    return hoogste + 1;
}

int IfLockTable(PgConnShrdPtr conn, const AnsiString& tabel) {
    conn->Query("LOCK TABLE " + tabel + " IN SHARE ROW EXCLUSIVE MODE;");
    return 1;
}

// ---- texts ----

AnsiString IfGetVerdeelSleutelFileNaam() {
    return ztlib::Administratie::Object()->Pad() + "\\ifverdeling.ini";
}

AnsiString IfGetMultiLine(const AnsiString& tekst) {
    AnsiString s = tekst.Trim();
    if (tekst.Length() > 10) {
        for (int i = s.Length(); i >= 2; i--) {
            if (s[i] == ' ') {
                s[i] = '#';
                break;
            }
        }
    }
    return s;
}

AnsiString IfGetRegelStr(const std::vector<ztlib::JaarNr>& nummers) {
    AnsiString s;
    for (size_t i = 0; i < nummers.size(); i++) s += (i ? ", " : "") + nummers[i].String(2, 5);
    return s;
}

// ---- drill-down ----

namespace {

const char* const kKessaroPakket = "Kessaro.bpl";

}  // namespace

AnsiString GvzIfVerzending::MenuNaam() {
    return _TAAL("Verzending raadplegen");
}

void GvzIfVerzending::Zoom() {
    PostZoomIn(kKessaroPakket, "_RplEnkeleVerzending", jaar, nr);
}

AnsiString GvzIfOntvangst::MenuNaam() {
    return _TAAL("Ontvangst raadplegen");
}

void GvzIfOntvangst::Zoom() {
    auto sleutel = std::make_unique<ztlib::JaarNr>(jaar, nr);
    // Once posted, the receiving entry owns the key.
    if (PostZoomIn(kKessaroPakket, "_RplEnkeleOntvangst", reinterpret_cast<intptr_t>(sleutel.get()),
                   ontvangstnr))
        sleutel.release();
}

// ---- FiliaalLijst ----

namespace ztlib {

void FiliaalLijst::DoLoad() {
    if (geladen) return;
    if (DombrinActief()) IfGetFiliaalInfo(lijst);
    geladen = true;
}

void FiliaalLijst::VulFiliaalComboBox(TComboBox* combo, int32_t filiaal) {
    DoLoad();
    IfVulFiliaalComboBox(combo, lijst, filiaal);
}

AnsiString FiliaalLijst::GetFiliaalNaam(int32_t filiaal) {
    DoLoad();
    return IfGetFiliaalNaam(lijst, filiaal);
}

int FiliaalLijst::GetFiliaalIdx(int32_t filiaal) {
    DoLoad();
    return IfGetFiliaalIdx(lijst, filiaal);
}

}  // namespace ztlib

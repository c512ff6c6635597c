#include "Zelto/branchdb/HnActiviteit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

const char* const kHuidigBestand = "hncuractiviteit.zltd";
const char* const kLocatieBestand = "hnactiviteit.zltd";

stHnActiviteit VanRecord(int32_t nr, const WIN_hn_activiteit_locatie& rec) {
    stHnActiviteit a;
    a.nr = nr;
    a.locatienaam =
        AnsiString(std::string(rec.locatienaam, strnlen(rec.locatienaam, sizeof rec.locatienaam)));
    a.isOrv = rec.isOrv != 0;
    a.isPvk = rec.isPvk != 0;
    a.beginDatum = DatumToDate(rec.beginDatum);
    a.eindDatum = DatumToDate(rec.eindDatum);
    a.knoppenlayoutFiliaalNr = rec.knoppenlayoutFiliaalNr;
    a.knoppenlayoutZadirNr = rec.knoppenlayoutZadirNr;
    a.opnieuwVragen = rec.opnieuwVragen != 0;
    // Only spaces count as blank here; the name itself is kept untrimmed.
    const std::string& naam = a.locatienaam.str();
    if (naam.find_first_not_of(' ') == std::string::npos)
        a.locatienaam = "(geen omschrijving " + IntToStr(nr) + ")";
    return a;
}

// Whether a location with these days (0: open end) is valid on datum. The
// last day counts whole: a time of day on it is still inside.
bool Geldig(double datum, double begin, double eind) {
    const bool naBegin = begin == 0 || datum >= begin;
    const bool voorEind = eind == 0 || std::trunc(datum) <= eind;
    return naBegin && voorEind;
}

// Natural order of two texts, case folded: digit runs compare as numbers
// (runs with a leading zero digit by digit, as fractions), white space is
// skipped, other characters compare upper-cased as signed bytes.
bool IsCijfer(char c) {
    return c >= '0' && c <= '9';
}

bool IsWit(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char Op(std::string_view s, size_t i) {
    return i < s.size() ? s[i] : '\0';
}

int VergelijkRechts(std::string_view a, size_t ai, std::string_view b, size_t bi) {
    int bias = 0;
    for (;; ai++, bi++) {
        const char ca = Op(a, ai);
        const char cb = Op(b, bi);
        if (!IsCijfer(ca) && !IsCijfer(cb)) return bias;
        if (!IsCijfer(ca)) return -1;
        if (!IsCijfer(cb)) return +1;
        if (ca < cb && !bias) bias = -1;
        if (ca > cb && !bias) bias = +1;
    }
}

int VergelijkLinks(std::string_view a, size_t ai, std::string_view b, size_t bi) {
    for (;; ai++, bi++) {
        const char ca = Op(a, ai);
        const char cb = Op(b, bi);
        if (!IsCijfer(ca) && !IsCijfer(cb)) return 0;
        if (!IsCijfer(ca)) return -1;
        if (!IsCijfer(cb)) return +1;
        if (ca < cb) return -1;
        if (ca > cb) return +1;
    }
}

int NatuurlijkVergelijk(std::string_view a, std::string_view b) {
    size_t ai = 0;
    size_t bi = 0;
    for (;;) {
        char ca = Op(a, ai);
        char cb = Op(b, bi);
        while (IsWit(ca)) ca = Op(a, ++ai);
        while (IsWit(cb)) cb = Op(b, ++bi);
        if (IsCijfer(ca) && IsCijfer(cb)) {
            const int r =
                (ca == '0' || cb == '0') ? VergelijkLinks(a, ai, b, bi) : VergelijkRechts(a, ai, b, bi);
            if (r != 0) return r;
        }
        if (ca == '\0' && cb == '\0') return 0;
        if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
        const signed char sa = static_cast<signed char>(ca);
        const signed char sb = static_cast<signed char>(cb);
        if (sa < sb) return -1;
        if (sa > sb) return +1;
        ai++;
        bi++;
    }
}

}  // namespace

int32_t GetHNActiviteitNr() {
    RecordCache<WIN_hn_current_activiteit> bestand(kHuidigBestand, NONE, true, true);
    return bestand.Record(1).nr;
}

void SetHNActiviteitNr(int32_t nr) {
    RecordCache<WIN_hn_current_activiteit> bestand(kHuidigBestand, NONE, false, false);
    WIN_hn_current_activiteit rec = bestand.Record(1);
    rec.nr = nr;
    bestand.Store(1, rec);
}

stHnActiviteit GetHNActiviteit(int32_t nr) {
    if (nr <= 0) return stHnActiviteit();
    RecordCache<WIN_hn_activiteit_locatie> bestand(kLocatieBestand, NONE, true, true);
    return VanRecord(nr, bestand.Record(nr));
}

void HNActiviteitInlezen(TDateTime datum, std::vector<stHnActiviteit>& lijst) {
    lijst.clear();
    RecordCache<WIN_hn_activiteit_locatie> bestand(kLocatieBestand, NONE, true, true);
    const int32_t aantal = bestand.RecordCount();
    for (int32_t nr = 1; nr <= aantal; nr++) {
        const WIN_hn_activiteit_locatie& rec = bestand.Record(nr);
        if (rec.isOrv == 0 && rec.isPvk == 0) continue;
        if (!Geldig(datum, DatumToDate(rec.beginDatum), DatumToDate(rec.eindDatum))) continue;
        lijst.push_back(VanRecord(nr, rec));
    }
    HNActiviteitSort(lijst);
}

void HNActiviteitSort(std::vector<stHnActiviteit>& lijst) {
    // The natural order is not a strict weak order for every pair of texts
    // (leading zeros), which std::sort may run past the ends on; the merge
    // sort only misplaces such names.
    std::stable_sort(lijst.begin(), lijst.end(), [](const stHnActiviteit& a, const stHnActiviteit& b) {
        return NatuurlijkVergelijk(a.locatienaam.str(), b.locatienaam.str()) < 0;
    });
}

void HNActiviteitInlezenDB(std::vector<stHnActiviteit>& lijst, PgConnShrdPtr conn) {
    lijst.clear();
    try {
        auto r = conn->Query(
            "SELECT * FROM hnactiviteitlocatie \nWHERE is_orv=TRUE OR is_pvk=TRUE \nORDER BY nr ");
        for (int row = 0; row < r->GetRowCount(); row++) {
            stHnActiviteit a;
            a.nr = r->GetAsInt(row, "nr");
            a.locatienaam = r->GetAsAnsiString(row, "locatienaam");
            a.isOrv = r->GetAsBool(row, "is_orv", false);
            a.isPvk = r->GetAsBool(row, "is_pvk", false);
            a.beginDatum = r->GetAsDate(row, "begin_datum", TDateTime(0));
            a.eindDatum = r->GetAsDate(row, "eind_datum", TDateTime(0));
            a.knoppenlayoutFiliaalNr = r->GetAsInt(row, "knoppenlayout_filiaalnr", 0);
            a.knoppenlayoutZadirNr = r->GetAsInt(row, "knoppenlayout_kassanr", 0);
            a.opnieuwVragen = r->GetAsBool(row, "opnieuw_vragen");
            lijst.push_back(a);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        CustomScrollError(e.Message, _TAAL("Inlezen activiteiten"));
    }
}

bool HNActiviteitHeeftMutaties(int32_t nr, PgConnShrdPtr conn) {
    ZeltoPostgres::PgParams params;
    params.Add(static_cast<int>(nr), 23);
    return conn->QueryParam("SELECT id FROM kassabon WHERE activiteit=$1 LIMIT 1", params)->GetRowCount() ==
           1;
}

void HNActiviteitVerwijder(int32_t nr, PgConnShrdPtr conn) {
    try {
        ZeltoPostgres::PgParams params;
        params.Add(static_cast<int>(nr), 23);
        conn->QueryParam("UPDATE hnactiviteitlocatie \n   SET is_orv=FALSE, is_pvk=FALSE \n WHERE nr=$1",
                         params);
    } catch (const ZeltoPostgres::PgException& e) {
        CustomScrollError(e.Message, _TAAL("Verwijder activiteit"));
    }
}

}  // namespace ztlib

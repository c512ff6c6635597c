#include <algorithm>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/relations/Postcode.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"

const char* const c_NaamCendrisHfd = "..\\orig\\PC_CENDR.HFD";
const char* const c_NaamCendrisStraat = "..\\orig\\PC_CENDR.STR";
const char* const c_NaamCendrisLog = "..\\orig\\PC_CENDR.LOG";
const char* const c_NaamCendrisFoutLog = "..\\orig\\PC_CENDR.ERR";

namespace ztlib {

const char* const c_NaamCendrisHfd = "..\\orig\\PC_CENDR.HFD";
const char* const c_NaamCendrisStraat = "..\\orig\\PC_CENDR.STR";
const char* const c_NaamCendrisLog = "..\\orig\\PC_CENDR.LOG";
const char* const c_NaamCendrisFoutLog = "..\\orig\\PC_CENDR.ERR";

namespace {

bool Buiten(int pcnr) {
    return pcnr < 1 || pcnr > 9999;
}

}  // namespace

// Calls f with every record of chain keten from head `head` of main record
// pcnr until f returns false. A chain that visits more records than the file
// holds runs in a circle: EMRCorrupt instead of an endless walk.
template <class F>
void PostCodeCendris::Loop(int32_t pcnr, int head, int keten, F&& f) {
    WIN_cendris_straat_strukt rec;
    const int32_t limiet = m_StraatCache.RecordCount();
    int32_t stappen = 0;
    for (int32_t nr = m_StraatCache.EersteRecord(rec, m_HfdCache, pcnr, head); nr > 0;
         nr = m_StraatCache.NextRecord(keten, rec)) {
        if (++stappen > limiet)
            throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << c_NaamCendrisStraat,
                             ZT_OPERATION_LOCATION("PostCodeCendris::Loop"));
        if (!f(nr, rec)) return;
    }
}

// ---- record accessors ----

int32_t WIN_cendris_hfd_strukt::GetEerste(int head) const {
    return head >= 100 ? eerste_straat[head - 100] : eerste_pc[head];
}

void WIN_cendris_hfd_strukt::SetEerste(int head, int32_t nr) {
    if (head >= 100)
        eerste_straat[head - 100] = nr;
    else
        eerste_pc[head] = nr;
}

int32_t WIN_cendris_straat_strukt::GetAn(int keten) const {
    return keten == 0 ? volgende_pc : keten == 1 ? volgende_straat : volgende_naam;
}

void WIN_cendris_straat_strukt::SetAn(int keten, int32_t v) {
    (keten == 0 ? volgende_pc : keten == 1 ? volgende_straat : volgende_naam) = v;
}

int32_t WIN_cendris_straat_strukt::GetVn(int keten) const {
    return keten == 0 ? vorige_pc : keten == 1 ? vorige_straat : vorige_naam;
}

void WIN_cendris_straat_strukt::SetVn(int keten, int32_t v) {
    (keten == 0 ? vorige_pc : keten == 1 ? vorige_straat : vorige_naam) = v;
}

bool WIN_cendris_straat_strukt::KleinerDan(int, const WIN_cendris_straat_strukt& other, int32_t,
                                           int32_t) const {
    return AnsiCompareText(rel::VeldTekst(straat), rel::VeldTekst(other.straat)) < 0;
}

bool PostCodeCendris::stOutput::operator<(const stOutput& other) const {
    const int c = AnsiCompareText(straat, other.straat);
    if (c != 0) return c < 0;
    if (huisnr_van != other.huisnr_van) return huisnr_van < other.huisnr_van;
    if (soort != other.soort) return static_cast<signed char>(soort) < static_cast<signed char>(other.soort);
    return postcode.str() < other.postcode.str();
}

// ---- the object ----

PostCodeCendris::PostCodeCendris()
    : m_HfdCache(c_NaamCendrisHfd, NONE, true, false),
      m_StraatCache(c_NaamCendrisStraat, NONE, true, false) {}

PostCodeCendris::~PostCodeCendris() {
    CloseAll();
}

void PostCodeCendris::CloseAll() {
    m_HfdCache.CloseAll();
    m_StraatCache.CloseAll();
}

void PostCodeCendris::VulOutput(const WIN_cendris_straat_strukt& rec, stOutput& uit) const {
    uit.postcode = rel::VeldTekst(rec.postcode);
    uit.straat = rel::VeldTekst(rec.straat);
    uit.soort = rec.soort;
    uit.huisnr_van = rec.huisnr_van;
    uit.huisnr_tot = rec.huisnr_tot;
}

int PostCodeCendris::GetHuisNummer(const AnsiString& huisnr) {
    const std::string t = Trim(huisnr).str();
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    if (n == 0) return 0;
    return StrToIntDef(AnsiString(t.substr(0, n)), 0);
}

int PostCodeCendris::GetStraatLetterIndex(const AnsiString& straat) {
    const AnsiString naam = AnsiLowerCase(Trim(straat));
    if (naam.IsEmpty()) return 0;
    const signed char c = static_cast<signed char>(naam.str()[0]);
    if (c < '0') return 0;
    if (c <= '9') return c - 47;
    if (c < 'a') return 0;
    if (c <= 'z') return c - 86;
    return 37;
}

AnsiString PostCodeCendris::GetStraatTypeOmschr(e_StraatType soort) {
    switch (soort) {
        case stOneven:
            return "oneven";
        case stEven:
            return "even";
        case stWoonschepen:
            return "woonschepen";
        case stWoonwagens:
            return "woonwagens";
    }
    return "";
}

bool PostCodeCendris::GetStraatPlaats(const AnsiString& postcode, const AnsiString& huisnr,
                                      AnsiString& straat, AnsiString& plaats) {
    straat = "";
    plaats = "";
    const AnsiString pc = AnsiUpperCase(Trim(postcode));
    if (pc.Length() != 7) return false;
    const int pcnr = StrToIntDef(pc.SubString(1, 4), 0);
    if (Buiten(pcnr)) return false;
    const AnsiString letters = Trim(pc.SubString(6, 2));
    if (letters.Length() != 2) return false;
    const int nummer = GetHuisNummer(huisnr);
    const bool even = nummer % 2 == 0;
    const char eerste = letters.str()[0];
    if (eerste < 'A' || eerste > 'Z') return false;

    const WIN_cendris_hfd_strukt hoofd = m_HfdCache.Record(pcnr);
    bool gevonden = false;
    Loop(pcnr, eerste - 'A', 0, [&](int32_t, const WIN_cendris_straat_strukt& rec) {
        if (rel::VeldTekst(rec.postcode) != pc) return true;
        bool past = false;
        const bool binnen = rec.huisnr_van <= nummer && nummer <= rec.huisnr_tot;
        switch (rec.soort) {
            case stOneven:
                past = !even && binnen;
                break;
            case stEven:
                past = even && binnen;
                break;
            case stWoonschepen:
            case stWoonwagens:
                past = nummer == 0;
                break;
            default:
                break;
        }
        if (!past) return true;
        straat = rel::VeldTekst(rec.straat);
        plaats = rel::VeldTekst(hoofd.plaatsnaam);
        gevonden = true;
        return false;
    });
    return gevonden;
}

bool PostCodeCendris::GetPlaats(int pcnr, AnsiString& plaats) {
    if (Buiten(pcnr)) return false;
    const WIN_cendris_hfd_strukt& hoofd = m_HfdCache.Record(pcnr);
    plaats = rel::VeldTekst(hoofd.plaatsnaam);
    return !plaats.IsEmpty();
}

bool PostCodeCendris::GetAlleStraten(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats) {
    if (Buiten(pcnr)) return false;
    const WIN_cendris_hfd_strukt hoofd = m_HfdCache.Record(pcnr);
    plaats = rel::VeldTekst(hoofd.plaatsnaam);
    for (int k = 0; k < 26; ++k)
        Loop(pcnr, k, 0, [&](int32_t, const WIN_cendris_straat_strukt& rec) {
            VulOutput(rec, lijst.emplace_back());
            return true;
        });
    return true;
}

bool PostCodeCendris::GetStratenPlaats(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats) {
    lijst.clear();
    const bool ok = GetAlleStraten(pcnr, lijst, plaats);
    std::sort(lijst.begin(), lijst.end());
    return ok;
}

bool PostCodeCendris::GetStratenPlaatsNoClrSort(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats) {
    plaats = "";
    return GetAlleStraten(pcnr, lijst, plaats);
}

bool PostCodeCendris::GetRangeStraten(int van, int tot, std::vector<stOutput>& lijst) {
    lijst.clear();
    bool ok = false;
    AnsiString plaats;
    // Only the numbers that can hold data: a range far outside would
    // otherwise be walked number by number for nothing.
    for (int pcnr = std::max(van, 1); pcnr <= std::min(tot, 9999); ++pcnr)
        if (GetAlleStraten(pcnr, lijst, plaats)) ok = true;
    std::sort(lijst.begin(), lijst.end());
    return ok;
}

bool PostCodeCendris::GetStratenLetter(int pcnr, const AnsiString& letter, std::vector<stOutput>& lijst) {
    if (Buiten(pcnr)) return false;
    const int index = GetStraatLetterIndex(letter);
    Loop(pcnr, 100 + index, 2, [&](int32_t, const WIN_cendris_straat_strukt& rec) {
        VulOutput(rec, lijst.emplace_back());
        return true;
    });
    return true;
}

bool PostCodeCendris::GetReeksen(int pcnr, const AnsiString& straat, std::vector<stOutput>& lijst) {
    if (Buiten(pcnr)) return false;
    const AnsiString naam = AnsiLowerCase(Trim(straat));
    const int index = GetStraatLetterIndex(naam);
    Loop(pcnr, 100 + index, 1, [&](int32_t, const WIN_cendris_straat_strukt& rec) {
        const int c = AnsiCompareText(naam, rel::VeldTekst(rec.straat));
        if (c < 0) return false;  // the chain is sorted
        if (c == 0) VulOutput(rec, lijst.emplace_back());
        return true;
    });
    return true;
}

}  // namespace ztlib

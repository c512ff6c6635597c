#include "Zelto/relations/Acties.h"

#include <cstring>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

const char* const kLock = "actie";
const char* const kJournaal = "actie.jnl";
const char* const kActies = "actie";
const char* const kPnt = "actie.pnt";
const char* const kTeksten = "actie.txt";
const char* const kOpen = "actopen.lst";
const char* const kSoorten = "actiesrt";
// Record 2 of the open list heads it.
constexpr int32_t kOpenKop = 2;

// A stored date; no date is stored as 30-12-1899, the day of the value 0.
void ZetDatum(uint16_t& dag, uint16_t& maand, uint16_t& jaar, const TDateTime& datum) {
    int j, m, d;
    DecodeDate(datum, j, m, d);
    dag = static_cast<uint16_t>(d);
    maand = static_cast<uint16_t>(m);
    jaar = static_cast<uint16_t>(j);
}

TDateTime LeesDatum(uint16_t dag, uint16_t maand, uint16_t jaar) {
    TDateTime d(0.0);
    if (!TryEncodeDate(jaar, maand, dag, d)) return TDateTime(0.0);
    return d;
}

}  // namespace

int GetActieCount(int jaar) {
    RecordCache<WIN_actie_strukt> acties(kActies, YEAR2, true, true);
    return acties.RecordCount(jaar);
}

bool ActieLock() {
    return LockFile(kLock);
}

bool ActieUnlock() {
    return UnlockFile(kLock);
}

// ---- the action

ActieClass::ActieClass() {
    ClearAll();
}

void ActieClass::ClearAll() {
    Jaar = Nr = WijzigTeller = 0;
    RelatieKaartNr = RelatieRecNr = 0;
    Contact = Regist = Omschr = ActieSoort = Doc = ExtraRegel = AnsiString();
    Datum = Tijd = DatumGereed = TDateTime(0.0);
    Medew1KaartNr = Medew2KaartNr = Medew1RecNr = Medew2RecNr = 0;
    Gereed = false;
    Tekst.clear();
    AflAdres.clear();
}

bool ActieClass::OpslaanActie(int jaar, long nr) {
    if (!ActieLock()) return false;
    // Given back on every path, a record-file error included.
    sys::ScopeExit vrij([] { ActieUnlock(); });

    RecordCache<WIN_actie_strukt> acties(kActies, YEAR2, false, true);
    const bool nieuw = nr == 0;
    int openLijst = 0;  // +1 add to the open list, -1 take off it
    WIN_actie_strukt rec;
    if (!nieuw) {
        rec = acties.Record(jaar, static_cast<int32_t>(nr));
        if (rec.WijzigTeller != WijzigTeller) {
            vrij.Dismiss();
            ActieUnlock();
            ErrorMsg(
                _TAAL("Kan actie niet opslaan omdat deze tussentijds (op een andere werkplek) is gewijzigd!"),
                _TAAL("Opslaan actie"));
            return false;
        }
        if (!Gereed && rec.Gereed == 1) openLijst = 1;
        if (Gereed && rec.Gereed == 0) openLijst = -1;
    } else {
        rec = rel::LeegRecord<WIN_actie_strukt>();
        nr = acties.RecordCount(jaar) + 1;
        if (!Gereed) openLijst = 1;
    }
    const int32_t nummer = static_cast<int32_t>(nr);
    const int32_t teller = WijzigTeller + 1;

    // The record, its texts, the relation's chain and the open list change
    // as one whole.
    RecordJournal journaal(kJournaal);
    t_TekstCache teksten(kTeksten, YEAR2, false, true);
    journaal.Attach(acties);
    journaal.Attach(teksten);

    rec.Nr = nummer;
    rec.WijzigTeller = teller;
    rec.RelatieKaartNr = RelatieKaartNr;
    rec.RelatieRecNr = RelatieRecNr;
    rel::ZetVeldTekst(rec.Contact, Contact, 40);
    rel::ZetVeldTekst(rec.Regist, Regist, 40);
    rel::ZetVeldTekst(rec.Omschr, Omschr, 40);
    rel::ZetVeldTekst(rec.ActieSoort, ActieSoort);
    ZetDatum(rec.DatumDag, rec.DatumMaand, rec.DatumJaar, Datum);
    int uur, minuut, seconde, milli;
    DecodeTime(Tijd, uur, minuut, seconde, milli);
    rec.TijdUur = static_cast<uint16_t>(uur);
    rec.TijdMinuut = static_cast<uint16_t>(minuut);
    rec.Medew1KaartNr = Medew1KaartNr;
    rec.Medew1RecNr = Medew1RecNr;
    rec.Medew2KaartNr = Medew2KaartNr;
    rec.Medew2RecNr = Medew2RecNr;
    rec.Gereed = Gereed ? 1 : 0;
    ZetDatum(rec.GereedDag, rec.GereedMaand, rec.GereedJaar, DatumGereed);
    rel::ZetVeldTekst(rec.Doc, Doc);

    // An empty list is no list (0); one that was there is freed.
    auto lijst = [&](int32_t start, const std::vector<AnsiString>& regels) -> int32_t {
        if (regels.empty() && start == 0) return 0;
        return static_cast<int32_t>(SchrijfTekstLijstFile(teksten, JaarNr(jaar, start), regels, nummer));
    };
    rec.ExtraRegelLijst =
        lijst(rec.ExtraRegelLijst,
              ExtraRegel.IsEmpty() ? std::vector<AnsiString>() : std::vector<AnsiString>{ExtraRegel});
    rec.TekstLijst = lijst(rec.TekstLijst, Tekst);
    rec.AflAdresLijst = lijst(rec.AflAdresLijst, AflAdres);
    acties.Store(jaar, nummer, rec);

    if (nieuw) {
        // The chain is built once, when the action is made.
        RecordCache<WIN_actie_pnt_strukt> pnt(kPnt, YEAR2, false, true);
        journaal.Attach(pnt);
        acties.VoegAchterKetting(jaar, nummer, 0, pnt, RelatieRecNr, 0);
    }

    if (openLijst != 0) {
        RecordCache<WIN_actie_open_strukt> open(kOpen, NONE, false, true);
        journaal.Attach(open);
        if (openLijst > 0) {
            const int32_t entry = open.GetFreeRecord();
            WIN_actie_open_strukt e = rel::LeegRecord<WIN_actie_open_strukt>();
            e.jaar = static_cast<int16_t>(jaar);
            e.nr = nummer;
            open.Store(entry, e);
            open.VoegAchterKetting(entry, 0, open, kOpenKop, 0);
        } else {
            const int32_t eerste = open.RecordCount() >= kOpenKop ? open.Record(kOpenKop).GetEerste(0) : 0;
            const int32_t entry = open.Zoek(0, eerste, JaarNr(jaar, nummer));
            if (entry > 0) {
                open.NeemUitKetting(entry, 0, open, kOpenKop, 0);
                open.FreeRecord(entry);
            }
        }
    }
    journaal.Commit();

    Nr = nummer;
    WijzigTeller = teller;
    return true;
}

// ---- cursors

ActieCursor::ActieCursor() : m_Acties(kActies, YEAR2, true, true), m_Teksten(kTeksten, YEAR2, true, true) {
    m_Rec = rel::LeegRecord<WIN_actie_strukt>();
}

ActieCursor::~ActieCursor() {
    m_Teksten.CloseAll();
    m_Acties.CloseAll();
}

void ActieCursor::VulGeg(int jaar, int32_t nr, e_actieReadOptions opties) {
    ActieClass a;
    const WIN_actie_strukt rec = m_Acties.Record(jaar, nr);
    a.Jaar = jaar;
    a.Nr = rec.Nr;
    a.WijzigTeller = rec.WijzigTeller;
    a.RelatieKaartNr = rec.RelatieKaartNr;
    a.RelatieRecNr = rec.RelatieRecNr;
    a.Contact = rel::VeldTekst(rec.Contact);
    a.Regist = rel::VeldTekst(rec.Regist);
    a.Omschr = rel::VeldTekst(rec.Omschr);
    a.ActieSoort = rel::VeldTekst(rec.ActieSoort);
    a.Datum = LeesDatum(rec.DatumDag, rec.DatumMaand, rec.DatumJaar);
    TDateTime tijd(0.0);
    if (TryEncodeTime(rec.TijdUur, rec.TijdMinuut, 0, 0, tijd)) a.Tijd = tijd;
    a.Medew1KaartNr = rec.Medew1KaartNr;
    a.Medew1RecNr = rec.Medew1RecNr;
    a.Medew2KaartNr = rec.Medew2KaartNr;
    a.Medew2RecNr = rec.Medew2RecNr;
    a.Gereed = rec.Gereed == 1;
    a.DatumGereed = LeesDatum(rec.GereedDag, rec.GereedMaand, rec.GereedJaar);
    a.Doc = rel::VeldTekst(rec.Doc);
    const bool alles = opties.Contains(LeesAlles);
    if ((alles || opties.Contains(LeesExtraRegel)) && rec.ExtraRegelLijst > 0) {
        std::vector<AnsiString> regels;
        LeesTekstLijstFile(m_Teksten, JaarNr(jaar, rec.ExtraRegelLijst), regels);
        if (!regels.empty()) a.ExtraRegel = regels[0];
    }
    if (alles || opties.Contains(LeesTekst))
        LeesTekstLijstFile(m_Teksten, JaarNr(jaar, rec.TekstLijst), a.Tekst);
    if (alles || opties.Contains(LeesAflAdres))
        LeesTekstLijstFile(m_Teksten, JaarNr(jaar, rec.AflAdresLijst), a.AflAdres);

    m_Actie = std::move(a);
    m_Rec = rec;
    m_Jaar = jaar;
    m_Nr = nr;
    m_Opties = opties;
}

bool ActieCursorRandom::At(int jaar, long nr, e_actieReadOptions opties) {
    if (nr < 1 || nr > m_Acties.RecordCount(jaar)) return false;
    VulGeg(jaar, static_cast<int32_t>(nr), opties);
    return true;
}

ActieCursorRelatie::ActieCursorRelatie() : m_Pnt(kPnt, YEAR2, true, true) {}

ActieCursorRelatie::~ActieCursorRelatie() {
    m_Pnt.CloseAll();
}

bool ActieCursorRelatie::First(int jaar, long relatieRecNr, e_actieReadOptions opties) {
    const int32_t eerste = m_Pnt.Record(jaar, static_cast<int32_t>(relatieRecNr)).GetEerste(0);
    if (eerste <= 0) return false;
    VulGeg(jaar, eerste, opties);
    return true;
}

bool ActieCursorRelatie::Last(int jaar, long relatieRecNr, e_actieReadOptions opties) {
    const int32_t laatste = m_Pnt.Record(jaar, static_cast<int32_t>(relatieRecNr)).GetLaatste(0);
    if (laatste <= 0) return false;
    VulGeg(jaar, laatste, opties);
    return true;
}

bool ActieCursorRelatie::Volg(int32_t nr) {
    if (nr <= 0) {
        m_Nr = 0;
        return false;
    }
    VulGeg(m_Jaar, nr, m_Opties);
    return true;
}

bool ActieCursorRelatie::Next() {
    if (m_Nr == 0) return false;
    return Volg(m_Rec.an);
}

bool ActieCursorRelatie::Prev() {
    if (m_Nr == 0) return false;
    return Volg(m_Rec.vn);
}

// ---- action kinds

bool InlezenActieSoorten(std::vector<stActieSoort>& soorten) {
    soorten.clear();
    RecordCache<WIN_actiesoort_strukt> cache(kSoorten, NONE, true, true);
    cache.Scan(1, [&](int32_t, const WIN_actiesoort_strukt& rec) {
        stActieSoort s;
        s.Code = rel::VeldTekst(rec.Code);
        s.Omschr = rel::VeldTekst(rec.Omschr);
        s.LangeTekst = rel::VeldTekst(rec.LangeTekst);
        s.Koppeling = static_cast<e_ActieKoppeling>(static_cast<int8_t>(rec.Koppeling & 0xFF));
        soorten.push_back(std::move(s));
        return true;
    });
    return !soorten.empty();
}

bool OpslaanActieSoorten(const std::vector<stActieSoort>& soorten) {
    if (!ActieLock()) return false;
    sys::ScopeExit vrij([] { ActieUnlock(); });
    // The list is replaced as a whole: a stop halfway leaves the old one.
    RecordJournal journaal(kJournaal);
    RecordCache<WIN_actiesoort_strukt> cache(kSoorten, NONE, false, true);
    journaal.Attach(cache);
    cache.Clear();
    int32_t nr = 0;
    for (const stActieSoort& s : soorten) {
        auto rec = rel::LeegRecord<WIN_actiesoort_strukt>();
        rel::ZetVeldTekst(rec.Code, s.Code);
        rel::ZetVeldTekst(rec.Omschr, s.Omschr, 40);
        rel::ZetVeldTekst(rec.LangeTekst, s.LangeTekst);
        rec.Koppeling = static_cast<int8_t>(s.Koppeling);
        cache.Store(++nr, rec);
    }
    journaal.Commit();
    return true;
}

bool GetActieSoort(const std::vector<stActieSoort>& soorten, const AnsiString& code, stActieSoort& soort) {
    for (const stActieSoort& s : soorten) {
        if (AnsiSameText(s.Code, code)) {
            soort = s;
            return true;
        }
    }
    return false;
}

AnsiString GetActieKoppelingOmschr(e_ActieKoppeling koppeling) {
    switch (koppeling) {
        case akGeen:
            return _TAAL("(geen)");
        case akWord:
            return _TAAL("Word-document");
        case akBestand:
            return _TAAL("Bestand");
    }
    return AnsiString();
}

}  // namespace ztlib

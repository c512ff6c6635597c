#include "Devudo/Journaal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Devudo/KasBestanden.h"
#include "Devudo/KasBoekingen.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/IniFiles.h"
#include "system/Paths.h"

namespace Devudo {

namespace {

constexpr char kScheiding = ',';
constexpr char kQuote = '"';
const char* const kRegelEinde = "\r\n";

AnsiString DagMap(int zadir, TDateTime boekdag) {
    char jaar[8];
    std::snprintf(jaar, sizeof jaar, "%04d", ztlib::Jaar(boekdag));
    return SKAddDir(AnsiString("journaal\\") + jaar, zadir);
}

AnsiString DagNaam(int zadir, TDateTime boekdag, const char* ext) {
    char naam[16];
    std::snprintf(naam, sizeof naam, "%03d%s", ztlib::DagNr(boekdag), ext);
    return DagMap(zadir, boekdag) + "\\" + naam;
}

}  // namespace

bool IsJournaalEnabled() {
    return OpenZadirIni(true)->ReadBool("Journaal", "Activeer", false);
}

JournaalAccess::JournaalAccess(int zadirNr, bool schrijven)
    : m_ZadirNr(zadirNr), m_Schrijven(schrijven), m_Boekdag(0) {}

JournaalAccess::~JournaalAccess() = default;

void JournaalAccess::Open(TDateTime boekdag) {
    m_Boekdag = boekdag;
    ztlib::CheckCreateDir(DagMap(m_ZadirNr, boekdag));
    m_IndexNaam = DagNaam(m_ZadirNr, boekdag, ".zlt");
    m_IndexHersteld = false;
    m_Index.SetFileName(m_IndexNaam, ztlib::NONE, false, true);
    m_Regels.Reset();
    m_RegelNaam = DagNaam(m_ZadirNr, boekdag, ".csv");
    OpenRegelBestand();
}

bool JournaalAccess::OpenRegelBestand() {
    // Both the writers and the printer open for reading and appending: a
    // reader that created an empty file would otherwise cut off the lines
    // a writer appended after it looked.
    std::string native;
    if (m_RegelNaam.IsEmpty() ||
        !sys::MapPath(ztlib::Administratie::Object()->Pad() + "\\" + m_RegelNaam, native))
        return false;
    m_Regels.Reset(::open(native.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    return m_Regels.Valid();
}

std::string JournaalAccess::Format(long waarde) {
    return std::to_string(waarde);
}

std::string JournaalAccess::Format(double waarde) {
    double v = rondaf(waarde, 2);
    if (v == 0) v = 0;  // -0.0 would print as "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string JournaalAccess::Format(const AnsiString& tekst) {
    std::string uit(1, kQuote);
    for (char c : std::string(tekst.c_str(), tekst.Length())) {
        if (c == kQuote) uit += kQuote;
        uit += c;
    }
    uit += kQuote;
    return uit;
}

std::string JournaalAccess::FormatTijd(TDateTime tijd) {
    int uur = 0, minuut = 0, seconde = 0, ms = 0;
    DecodeTime(tijd, uur, minuut, seconde, ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", uur, minuut);
    return Format(AnsiString(buf));
}

void JournaalAccess::HerstelIndex() {
    // A stop in the middle of appending an index record leaves part of one;
    // the engine would refuse the file for its size. The line it belonged
    // to stays unindexed, and whoever finishes the booking writes it again.
    if (m_IndexHersteld || m_RegelNaam.IsEmpty()) return;
    m_IndexHersteld = true;
    std::string native;
    if (!sys::MapPath(ztlib::Administratie::Object()->Pad() + "\\" + m_IndexNaam, native)) return;
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return;
    const off_t rest = st.st_size % static_cast<off_t>(sizeof(orv_journaal_pnt));
    if (rest == 0) return;
    m_Index.CloseAll();
    if (::truncate(native.c_str(), st.st_size - rest) != 0)
        throw ztlib::EMRuntime(AnsiString(ZltFormat(_TAAL("Kan journaal {1} niet schrijven")) << m_IndexNaam),
                               "");
}

void JournaalAccess::SchrijfRegel(const std::string& regel) {
    HerstelIndex();
    if (!m_Regels.Valid())
        throw ztlib::EMRuntime(AnsiString(ZltFormat(_TAAL("Kan journaal {1} niet openen")) << m_RegelNaam),
                               "");
    struct stat st {};
    if (::fstat(m_Regels.Get(), &st) != 0 || st.st_size > INT32_MAX)
        throw ztlib::EMRuntime(AnsiString(ZltFormat(_TAAL("Kan journaal {1} niet schrijven")) << m_RegelNaam),
                               "");
    const std::string heel = regel + kRegelEinde;
    // One write on a file opened for appending: the line lands whole at
    // the end, so its start is the length before the write.
    const ssize_t n = ::write(m_Regels.Get(), heel.data(), heel.size());
    if (n != static_cast<ssize_t>(heel.size())) {
        // A short write leaves a piece without index record; the next line
        // starts after it and the reader never looks at it.
        throw ztlib::EMRuntime(AnsiString(ZltFormat(_TAAL("Kan journaal {1} niet schrijven")) << m_RegelNaam),
                               "");
    }
    // After an append the descriptor stands at the end of this line, whatever
    // another writer appended since.
    const off_t eind = ::lseek(m_Regels.Get(), 0, SEEK_CUR);
    AddRecord(static_cast<int32_t>(eind - static_cast<off_t>(heel.size())));
}

void JournaalAccess::AddRecord(int32_t offset) {
    orv_journaal_pnt rec{};
    rec.offset = offset;
    rec.geprint = 0;
    m_Index.Store(m_Index.RecordCount() + 1, rec);
}

namespace {

std::string Regel(const char* soort, const std::string& f2, const std::string& f3, const std::string& f4,
                  const std::string& f5, const std::string& f6, const std::string& f7) {
    const std::string s(1, kScheiding);
    return JournaalAccess::Format(AnsiString(soort)) + s + f2 + s + f3 + s + f4 + s + f5 + s + f6 + s + f7 +
           s;
}

}  // namespace

void JournaalAccess::AddMutatie(long dag, long mutNr, long medewerker, const AnsiString& tekst,
                                double bedrag) {
    SchrijfRegel(Regel("MUT", Format(dag), Format(mutNr), Format(medewerker), FormatTijd(Now()),
                       Format(tekst), bedrag == 0 ? std::string() : Format(bedrag)));
}

void JournaalAccess::AddCorrectie(long dag, long mutNr, long medewerker, const AnsiString& tekst,
                                  double bedrag1, double bedrag2) {
    const std::string tijd = FormatTijd(Now());
    SchrijfRegel(Regel("CR1", Format(dag), Format(mutNr), Format(medewerker), tijd, std::string(),
                       bedrag1 == 0 ? std::string() : Format(-bedrag1)));
    SchrijfRegel(Regel("CR2", Format(dag), Format(mutNr), Format(medewerker), tijd, Format(tekst),
                       bedrag2 == 0 ? std::string() : Format(bedrag2)));
}

void JournaalAccess::AddBeginSaldo(long dag, long medewerker, double oudSaldo, double nieuwSaldo) {
    const std::string tijd = FormatTijd(Now());
    SchrijfRegel(Regel("BS1", Format(dag), std::string(), Format(medewerker), tijd,
                       Format(AnsiString("Afboeking oude beginsaldo")), Format(-oudSaldo)));
    SchrijfRegel(Regel("BS2", Format(dag), std::string(), Format(medewerker), tijd,
                       Format(AnsiString("Opboeking nieuwe beginsaldo")), Format(nieuwSaldo)));
}

void JournaalAccess::AddLade(TDateTime boekdag, long medewerker) {
    double eind = 0;
    GetEindSaldo(m_ZadirNr, boekdag, 1, eind);
    const std::string s(1, kScheiding);
    SchrijfRegel(Format(AnsiString("LAD")) + s + Format(static_cast<long>(ztlib::DagNr(boekdag))) + s + s +
                 Format(medewerker) + s + FormatTijd(Now()) + s + Format(AnsiString("Lade geopend")) + s + s +
                 Format(eind));
}

void JournaalAccess::AddInUitgave(long dag, long mutNr, long medewerker, const AnsiString& tekst,
                                  double bedrag) {
    SchrijfRegel(Regel(bedrag > 0 ? "IN" : "UIT", Format(dag), Format(mutNr), Format(medewerker),
                       FormatTijd(Now()), Format(tekst), Format(bedrag)));
}

void JournaalAccess::AddBoeking(long dag, long mutNr, long medewerker, const AnsiString& tekst,
                                double bedrag) {
    SchrijfRegel(Regel("BK", Format(dag), Format(mutNr), Format(medewerker), FormatTijd(Now()), Format(tekst),
                       Format(bedrag)));
}

bool JournaalAccess::HeeftMutatieRegel(long mutNr) {
    if (!m_Regels.Valid()) return false;
    HerstelIndex();
    const std::string nr = std::to_string(mutNr);
    const long aantal = m_Index.RecordCount();
    for (long i = 1; i <= aantal; ++i) {
        const orv_journaal_pnt rec = m_Index.Record(static_cast<int32_t>(i));
        ztlib::StringList velden;
        if (rec.offset < 0 || !LeesVelden(rec.offset, velden) || velden.size() < 3) continue;
        const std::string& soort = velden[0];
        if ((soort == "MUT" || soort == "IN" || soort == "UIT" || soort == "BK") && velden[2] == nr)
            return true;
    }
    return false;
}

long JournaalAccess::AantalRegels() {
    return m_RegelNaam.IsEmpty() ? 0 : m_Index.RecordCount();
}

long JournaalAccess::GetEersteTePrintenRegel(long na, ztlib::StringList& velden) {
    if (!m_Regels.Valid()) {
        if (m_RegelNaam.IsEmpty()) return 0;
        Open(m_Boekdag);
        if (!m_Regels.Valid()) return 0;
    }
    const long aantal = m_Index.RecordCount();
    for (long nr = na + 1; nr <= aantal; ++nr) {
        const orv_journaal_pnt rec = m_Index.Record(static_cast<int32_t>(nr));
        if (rec.geprint != 0) continue;
        velden.clear();
        // An index record that points nowhere (written by another program
        // when its text file could not be opened) has no line to print.
        if (rec.offset < 0) continue;
        LeesVelden(rec.offset, velden);
        return nr;
    }
    return 0;
}

void JournaalAccess::SetGeprint(long record) {
    orv_journaal_pnt rec = m_Index.Record(static_cast<int32_t>(record));
    rec.geprint = 1;
    m_Index.Store(static_cast<int32_t>(record), rec);
}

bool JournaalAccess::LeesVelden(int32_t offset, ztlib::StringList& velden) {
    // Reads the line from its start up to its line end (or the end of the
    // file) in blocks, then splits it with the field rules.
    std::string tekst;
    char blok[512];
    off_t pos = offset;
    for (;;) {
        const ssize_t n = ::pread(m_Regels.Get(), blok, sizeof blok, pos);
        if (n <= 0) break;
        const char* eind = static_cast<const char*>(std::memchr(blok, '\n', static_cast<size_t>(n)));
        if (eind) {
            tekst.append(blok, static_cast<size_t>(eind - blok + 1));
            break;
        }
        tekst.append(blok, static_cast<size_t>(n));
        pos += n;
    }

    size_t i = 0;
    const size_t len = tekst.size();
    auto regelEinde = [&](size_t p) {
        return tekst[p] == '\n' || (tekst[p] == '\r' && p + 1 < len && tekst[p + 1] == '\n');
    };
    while (i < len) {
        // 1: end of the line ends the fields
        if (regelEinde(i)) break;
        std::string veld;
        if (tekst[i] == kQuote) {
            // 2: quoted; a doubled quote is one quote
            ++i;
            bool gesloten = false;
            while (i < len && !regelEinde(i)) {
                if (tekst[i] == kQuote) {
                    if (i + 1 < len && tekst[i + 1] == kQuote) {
                        veld += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    gesloten = true;
                    break;
                }
                veld += tekst[i++];
            }
            if (!gesloten && i >= len) {
                // End of file inside the quotes: the line is incomplete.
                velden.push_back(veld);
                return false;
            }
            if (i < len && tekst[i] == kScheiding) ++i;
        } else {
            // 3: plain, up to the separator (consumed) or the line end
            while (i < len && tekst[i] != kScheiding && !regelEinde(i)) veld += tekst[i++];
            if (i < len && tekst[i] == kScheiding) ++i;
        }
        velden.push_back(veld);
    }
    return true;
}

}  // namespace Devudo

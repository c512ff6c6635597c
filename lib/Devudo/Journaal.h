#pragma once
// The electronic journal of a till: every event that moves money or opens
// the drawer as one comma-separated line in a text file per booking day
// ("<till folder>\journaal\yyyy\ddd.csv"), and per line an index record in
// "ddd.zlt" that tells where the line starts and whether the journal printer
// has printed it.
//
// Writers (window thread) make an object per entry; the journal printer
// thread keeps its own. There is no lock between them: a writer appends the
// whole line to the text file in one write before it appends the line's
// index record, and a reader counts the index records afresh on every call,
// so a reader that sees an index record always finds its complete line.
//
// Line: the kind and seven fields, texts between quotes with inner quotes
// doubled, whole numbers in decimal, amounts with 2 decimals and ".", the
// time of writing as "hh:nn"; every line ends in "," and CR LF, except the
// drawer line, whose eighth field is the till's end balance.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "system/FileIo.h"

namespace Devudo {

#pragma pack(push, 1)
struct orv_journaal_pnt {
    int32_t offset;   // where the line starts in the text file
    uint8_t geprint;  // 0 not yet printed, 1 printed
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 37;
};
#pragma pack(pop)
static_assert(sizeof(orv_journaal_pnt) == 37 && offsetof(orv_journaal_pnt, geprint) == 4 &&
              offsetof(orv_journaal_pnt, reserve) == 5);

// "Activeer" in section "Journaal" of the till ini, read on every call.
bool IsJournaalEnabled();

class JournaalAccess {
public:
    // Nothing is opened yet.
    JournaalAccess(int zadirNr, bool schrijven);
    JournaalAccess(const JournaalAccess&) = delete;
    JournaalAccess& operator=(const JournaalAccess&) = delete;
    ~JournaalAccess();

    // Takes the day, creates its folder and opens its text file (created
    // when missing). Raises EMRuntime when the folder cannot be made; a text
    // file that cannot be opened is reported by the first Add, and makes
    // GetEersteTePrintenRegel answer 0.
    void Open(TDateTime boekdag);

    // Each writes its line(s) and their index records. Raises EMRuntime,
    // appending no index record, when the text file is not open or the line
    // cannot be written.
    void AddMutatie(long dag, long mutNr, long medewerker, const AnsiString& tekst, double bedrag);
    void AddCorrectie(long dag, long mutNr, long medewerker, const AnsiString& tekst, double bedrag1,
                      double bedrag2);
    void AddBeginSaldo(long dag, long medewerker, double oudSaldo, double nieuwSaldo);
    // The drawer line: the end balance of the booking day's sequence 1.
    void AddLade(TDateTime boekdag, long medewerker);
    void AddInUitgave(long dag, long mutNr, long medewerker, const AnsiString& tekst, double bedrag);
    void AddBoeking(long dag, long mutNr, long medewerker, const AnsiString& tekst, double bedrag);

    // The first index record after `na` that is not printed yet, with the
    // fields of its line in `velden`; 0 when there is none or the text file
    // cannot be opened.
    long GetEersteTePrintenRegel(long na, ztlib::StringList& velden);
    void SetGeprint(long record);

    // Whether a "MUT", "IN", "UIT" or "BK" line of transaction mutNr is
    // in the day's journal.
    bool HeeftMutatieRegel(long mutNr);

    // The number of index records: the lines written.
    long AantalRegels();

    static std::string Format(long waarde);
    // Two decimals, rounded half away from zero; never "-0.00".
    static std::string Format(double waarde);
    static std::string Format(const AnsiString& tekst);
    static std::string FormatTijd(TDateTime tijd);

private:
    // Writes `regel` (without line end) and its index record.
    void SchrijfRegel(const std::string& regel);
    void AddRecord(int32_t offset);
    bool OpenRegelBestand();
    // Cuts a partly written last index record off (writers only).
    void HerstelIndex();
    // The fields of the line at `offset`.
    bool LeesVelden(int32_t offset, ztlib::StringList& velden);

    ztlib::RecordCache<orv_journaal_pnt> m_Index;
    sys::UniqueFd m_Regels;
    int m_ZadirNr;
    bool m_Schrijven;
    TDateTime m_Boekdag;
    AnsiString m_RegelNaam;  // Windows form, relative to the administration
    AnsiString m_IndexNaam;
    bool m_IndexHersteld = false;
};

}  // namespace Devudo

#pragma once
// Free texts of any length (remarks, memo texts, extra invoice texts) kept as
// chains of 89-byte records in a text-list file. The owner of a text keeps the
// number of its first record (in per-year files a JaarNr of year and first
// record). Record 1 heads the free list, so texts start at record 2.
//
// The stored text is one byte string: CR ends a line, ESC and one code byte
// switch bold, italic, underline and blue for what follows (rich-edit texts),
// trailing bytes of 32 or less are never stored. It is cut into pieces of 80
// bytes without regard to lines or ESC pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

class TStrings;
class TCustomRichEdit;

namespace ztlib {

// Packed: bind no references or pointers to the fields, copy them.
#pragma pack(push, 1)
struct DOS_tkst_dsk_strukt {
    char tekst[80];   // a piece of the text, zero-filled
    int32_t lijst;    // the owner value of the text, in every record
    uint8_t volgnr;   // place in the text from 1, 255 for the 255th and on
    int32_t volgend;  // next record (0: last); free list; record 1: first free

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgend; }
    void SetVrijeLijst(int32_t v) { volgend = v; }
    int32_t GetAn(int) const { return volgend; }
    void SetAn(int, int32_t v) { volgend = v; }
    int32_t GetVn(int) const { return -1; }
    void SetVn(int, int32_t) {}
};
#pragma pack(pop)
static_assert(sizeof(DOS_tkst_dsk_strukt) == 89);
static_assert(offsetof(DOS_tkst_dsk_strukt, lijst) == 80);
static_assert(offsetof(DOS_tkst_dsk_strukt, volgnr) == 84);
static_assert(offsetof(DOS_tkst_dsk_strukt, volgend) == 85);

using t_TekstCache = RecordCache<DOS_tkst_dsk_strukt>;

// ---- reading: the owner value when all records agree, else 0; a start
// below 2 or beyond the file reads nothing and gives 0. A chain that runs
// in a circle raises EMRCorrupt.
int32_t LeesTekstLijst(const AnsiString& fileName, long start, TStrings* regels);
int32_t LeesTekstLijst(const AnsiString& fileName, long start, TCustomRichEdit* edit);
int32_t LeesTekstLijst(int adminnr, const AnsiString& fileName, long start, TCustomRichEdit* edit);
// Empties regels first.
int32_t LeesTekstLijst(const AnsiString& fileName, long start, std::vector<AnsiString>& regels);
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, TStrings* regels);
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, TCustomRichEdit* edit);
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, std::vector<AnsiString>& regels);
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TStrings* regels);
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TCustomRichEdit* edit);
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, std::vector<AnsiString>& regels);
// Appends the lines with the codes as span elements (characters unescaped).
int32_t LeesTekstLijstHtml(const std::string& fileName, long start, std::vector<AnsiString>& regels);

// ---- writing: rewrites the text at start in place (0: a new text) and
// returns its start; an empty text with a start frees it and gives 0.
long SchrijfTekstLijst(const AnsiString& fileName, long start, TStrings* regels, long eigenaar);
long SchrijfTekstLijst(const AnsiString& fileName, long start, TCustomRichEdit* edit, long eigenaar);
long SchrijfTekstLijst(int adminnr, const AnsiString& fileName, long start, TCustomRichEdit* edit,
                       long eigenaar);
long SchrijfTekstLijst(const AnsiString& fileName, long start, const std::vector<AnsiString>& regels,
                       long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, TStrings* regels, long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, TCustomRichEdit* edit, long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, const std::vector<AnsiString>& regels,
                           long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TStrings* regels, long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TCustomRichEdit* edit, long eigenaar);
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, const std::vector<AnsiString>& regels,
                           long eigenaar);

// ---- emptying: frees every record of the text (a start below 2: nothing).
void LeegTekstLijst(const AnsiString& fileName, long start);
void LeegTekstLijst(int adminnr, const AnsiString& fileName, long start);
void LeegTekstLijstFile(t_TekstCache& cache, long start);
void LeegTekstLijstFile(t_TekstCache& cache, const JaarNr& key);

}  // namespace ztlib

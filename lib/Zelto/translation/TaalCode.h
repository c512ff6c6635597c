#pragma once
// The document languages of the administration ("aanmtext\taalcode", Dutch
// built in), the language of a country ("taalland.dat") and per language a
// table of translated currency texts ("aanmtext\val_" + code).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

#pragma pack(push, 1)
struct DOS_taalcode_strukt {
    char code[4];   // at most 3 characters, zero-terminated
    char naam[22];  // at most 20 characters, zero-terminated
};
struct DOS_val_taal_strukt {
    char tekst[20];     // the currency text, the key
    char vertaald[20];  // its translation
};
struct WIN_taallandcode_strukt {
    int16_t land;  // counts only when it equals the record number
    char code[4];
};
#pragma pack(pop)
static_assert(sizeof(DOS_taalcode_strukt) == 26 && offsetof(DOS_taalcode_strukt, naam) == 4);
static_assert(sizeof(DOS_val_taal_strukt) == 40 && offsetof(DOS_val_taal_strukt, vertaald) == 20);
static_assert(sizeof(WIN_taallandcode_strukt) == 6 && offsetof(WIN_taallandcode_strukt, code) == 2);

class TaalCode {
public:
    AnsiString Code;
    AnsiString Naam;
};

class ValTaal {
public:
    ValTaal(const AnsiString& tekst, const AnsiString& vertaald) : Tekst(tekst), Vertaald(vertaald) {}
    // Tekst equals tekst in lower case.
    bool operator==(const AnsiString& tekst) const;

    AnsiString Tekst;
    AnsiString Vertaald;
};

// Dutch ("NED", "Nederlands") first when asked, then the stored languages.
void LeesTaalCodes(std::vector<TaalCode>& codes, bool nederlands);
// Rewrites the stored languages; an entry with the code "NED" is left out.
void SchrijfTaalCodes(const std::vector<TaalCode>& codes);
void LeesValVertalingen(const AnsiString& taal, std::vector<ValTaal>& lijst);
void SchrijfValVertalingen(const AnsiString& taal, const std::vector<ValTaal>& lijst);
// The translation from the file, or tekst itself when it has none.
AnsiString ValVertaling(const AnsiString& taal, const AnsiString& tekst);
// The language code of country nr (1 to 999), else empty.
AnsiString GetTaalLandCode(int nr);

// One language's currency table in memory, for many lookups.
class ValTaalAccess {
public:
    void SetTaal(const AnsiString& taal);
    // Replaces tekst by a non-empty translation and answers true.
    bool Vertaling(AnsiString& tekst) const;

private:
    std::vector<ValTaal> m_Lijst;
};

}  // namespace ztlib

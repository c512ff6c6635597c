#pragma once
// Extra data columns of document lines: values kept per line beside the
// article data, shown as extra grid columns, printed, and added to (or taken
// from) fields of the article card when a document is stored. The columns
// are defined in "<data folder>\ExtraDataKolommen.ini", sections "kol1",
// "kol2", ... up to the first missing one:
//
//   actief (1)  titel  type ("integer", "float", "tekst")  lengte (10)
//   deci (2)  decinulweg (0)  artikelveld (label of an article field)
//
// The rows themselves belong to the document code; this class defines and
// interprets them. A grid class derives from it and reads Kolommen.
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

class TBestSource;

// The extra column texts of one document line, one per definition, in the
// order of the definitions.
struct stExtraDataKolStr {
    stExtraDataKolStr() = default;
    explicit stExtraDataKolStr(const std::vector<AnsiString>& waarden) : Waarden(waarden) {}
    std::vector<AnsiString> Waarden;
};

class ExtraDataKol {
public:
    enum : int8_t { TypeTekst = 2, TypeInteger = 4, TypeFloat = 5, TypeOnbekend = 99 };

    struct stEdkInfo {
        int32_t Nr = 0;  // n of section "kol" n
        bool Actief = false;
        AnsiString Titel;
        int8_t Type = TypeOnbekend;
        int32_t Lengte = 0;
        int32_t Deci = 0;
        bool DeciNulWeg = false;  // trailing zero decimals dropped
        AnsiString KolNaam;       // the grid column, filled by the grid
        AnsiString ArtikelVeld;   // trimmed, lower case; empty for none
    };

    // Reads the definitions (Init).
    ExtraDataKol();

    // (Re)reads the definitions; true when at least one is defined.
    bool Init();
    // "integer" 4, "float" 5, "tekst" 2 (trimmed, any case), else 99.
    static int8_t GetType(const AnsiString& woord);
    bool IsEnabled() const { return Enabled; }

    // The text of column nr in row rij; empty when disabled, out of range,
    // unknown column or a row without that text.
    AnsiString GetDataStr(int rij, int nr, const std::vector<stExtraDataKolStr>& rijen) const;
    // The same as a number, for float columns only; 0.0 otherwise.
    double GetDataDouble(int rij, int nr, const std::vector<stExtraDataKolStr>& rijen) const;
    // Adds (or with aftrekken takes) each value to the article field its
    // column names, in the card file's current card; the card is not
    // written: the caller writes it when the result is true.
    bool UpdateArtikelKaart(TBestSource& bron, const std::vector<AnsiString>& waarden, bool aftrekken) const;

    bool Enabled = false;
    std::vector<stEdkInfo> Kolommen;

private:
    // Position of the definition of column nr, -1 when none.
    int Positie(int nr) const;
};

}  // namespace ztlib

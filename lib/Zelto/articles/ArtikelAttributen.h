#pragma once
// The numbered article attributes that the branch-management database
// defines, and the short line of abbreviations and values of one article.
#include <cstdint>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "rtl/AnsiString.h"

namespace ztlib {

struct Attribuut {
    Attribuut(int32_t nr, const AnsiString& naam, const AnsiString& afkorting)
        : nr(nr), naam(naam), afkorting(afkorting) {}
    int32_t nr;
    AnsiString naam;
    AnsiString afkorting;
};

// All attributes in ascending number; an article's attribute values are
// given by position in this list.
class Attributen : public std::vector<Attribuut> {
public:
    // Reads table artikelattribuut; database errors reach the caller.
    explicit Attributen(ZeltoPostgres::PgConnection& conn);
    int GetAantal() const { return static_cast<int>(size()); }
    // Position 0 .. GetAantal() - 1.
    AnsiString GetNaam(int pos) const { return (*this)[pos].naam; }
    AnsiString GetAfkorting(int pos) const { return (*this)[pos].afkorting; }
};

// "KL: rood MT: 42": abbreviation, ": " and value of each non-empty value,
// right-trimmed. More values than attributes raise EMLogic.
AnsiString AttributenString(const Attributen& attrlijst, const std::vector<AnsiString>& artattr);

}  // namespace ztlib

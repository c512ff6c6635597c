#include "Dombrin/FBException.h"

e_SpecialePrijs SpecialePrijsStrToEnum(const AnsiString& text) {
    const std::string& s = text.str();
    if (s == "GRATIS") return spGratis;
    if (s == "VRAAGOM") return spVraagOm;
    if (s == "NEGVRAAGOM") return spNegVraagOm;
    return spGeen;
}

#include "Devudo/ItemNummer.h"

#include "Zelto/translation/Taal.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {
const char* const kWoorden[] = {"Tafel", "Kamer", "Order", "Klant", "Groep", "Registratie"};
constexpr int kAantal = 6;
}  // namespace

bool ItemNummer::operator<(const ItemNummer& o) const {
    if (type_ != o.type_) return type_ < o.type_;
    if (jaar_ != o.jaar_) return jaar_ < o.jaar_;
    return nummer_ < o.nummer_;
}

bool ItemNummer::operator>(const ItemNummer& o) const {
    if (jaar_ != o.jaar_) return jaar_ > o.jaar_;
    return nummer_ > o.nummer_;
}

ItemNummer::operator AnsiString() const {
    if (type_ == itRegistratie) return TAAL("Reg ") + getJaarNummer().String(2, 6);
    AnsiString woord = type_ < kAantal ? TAAL(kWoorden[type_]) : AnsiString();
    return woord + " " + IntToStr(nummer_);
}

AnsiString ItemNummerType2String(ItemNummerType type) {
    if (static_cast<int>(type) >= kAantal) throw Exception(TAAL("Onbekend item type"));
    return kWoorden[type];
}

ItemNummerType String2ItemNummerType(const AnsiString& text) {
    // The order of the comparisons is the documented one.
    static const ItemNummerType kVolgorde[] = {itTafel, itOrder, itKamer, itKlant, itGroep, itRegistratie};
    for (ItemNummerType t : kVolgorde)
        if (text == kWoorden[t]) return t;
    return itTafel;
}

}  // namespace Devudo

#pragma once
// What a receipt belongs to: a table, room, order, customer, group of tables
// or a registration.
#include <cstdint>

#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"

namespace Devudo {

enum ItemNummerType : uint8_t {
    itTafel = 0,
    itKamer = 1,
    itOrder = 2,
    itKlant = 3,
    itGroep = 4,
    itRegistratie = 5,
};

class ItemNummer {
public:
    ItemNummer() = default;
    ItemNummer(ItemNummerType type, int32_t nummer) : type_(type), nummer_(nummer) {}
    ItemNummer(ItemNummerType type, const ztlib::JaarNr& jaarNr)
        : type_(type), jaar_(jaarNr.jaar), nummer_(jaarNr.nr) {}

    ItemNummerType getType() const { return type_; }
    int32_t getNummer() const { return nummer_; }
    int32_t getJaar() const { return jaar_; }
    ztlib::JaarNr getJaarNummer() const { return ztlib::JaarNr(jaar_, nummer_); }

    bool operator==(const ItemNummer& o) const {
        return type_ == o.type_ && nummer_ == o.nummer_ && jaar_ == o.jaar_;
    }
    bool operator!=(const ItemNummer& o) const { return !(*this == o); }
    // Against a type alone: the type only.
    bool operator==(ItemNummerType type) const { return type_ == type; }
    bool operator!=(ItemNummerType type) const { return type_ != type; }
    // By type, then year, then number.
    bool operator<(const ItemNummer& o) const;
    // By year, then number; the type is not looked at.
    bool operator>(const ItemNummer& o) const;

    // "Reg yy.nnnnnn" for a registration, else the word of the type, a blank
    // and the number (translated words).
    operator AnsiString() const;
    AnsiString String() const { return AnsiString(*this); }

private:
    ItemNummerType type_ = itTafel;
    int32_t jaar_ = 0;
    int32_t nummer_ = 0;
};

// The untranslated word of a type; an unknown type throws.
AnsiString ItemNummerType2String(ItemNummerType type);
// The type whose word equals the text exactly; anything else is a table.
ItemNummerType String2ItemNummerType(const AnsiString& text);

}  // namespace Devudo

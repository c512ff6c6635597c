#pragma once
// A customer as the till sees it: the key of its card (relation number and
// record pointer in the relation card file) and the card file "best" with the
// fields a receipt needs. The fields are located once per object; a field the
// card file lacks reads as empty text or 0.
#include <cstdint>

#include "Zelto/cards/BestSource.h"
#include "rtl/AnsiString.h"

class TStrings;

namespace Devudo {

class RelatieId {
public:
    RelatieId() = default;
    RelatieId(int32_t relNr, int32_t relNrPnt) : m_RelNr(relNr), m_RelNrPnt(relNrPnt) {}
    int32_t getRelNr() const { return m_RelNr; }
    int32_t getRelNrPnt() const { return m_RelNrPnt; }
    bool operator==(const RelatieId& o) const { return m_RelNr == o.m_RelNr && m_RelNrPnt == o.m_RelNrPnt; }
    bool operator!=(const RelatieId& o) const { return !(*this == o); }
    // By relation number alone.
    bool operator<(const RelatieId& o) const { return m_RelNr < o.m_RelNr; }
    bool operator>(const RelatieId& o) const { return m_RelNr > o.m_RelNr; }

    // No customer.
    static const RelatieId NUL;

private:
    int32_t m_RelNr = 0;
    int32_t m_RelNrPnt = 0;
};

class RelatieSource : public ztlib::TBestSource {
public:
    RelatieSource();

    // The card at the id's record pointer (the relation number is not
    // compared); its values into `velden` when given. What ReadRecord answers.
    int Read(const RelatieId& relatie, TStrings* velden);

    AnsiString GetNaam() const;
    AnsiString GetAdres() const;
    AnsiString GetPostcode() const;
    AnsiString GetPlaats() const;
    AnsiString GetTelefoon() const;
    // Converted with StrToDbl; 0 when the card file has no discount field.
    double GetKorting() const;

private:
    AnsiString Veld(int veldnr) const;

    int m_VeldNaam = 0;
    int m_VeldAdres = 0;
    int m_VeldPostcode = 0;
    int m_VeldPlaats = 0;
    int m_VeldTelefoon = 0;
    int m_VeldKorting = 0;
};

}  // namespace Devudo

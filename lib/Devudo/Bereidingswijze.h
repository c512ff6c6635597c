#pragma once
// A preparation method: a short instruction the guest adds to an ordered
// article (a way of cooking), with an optional surcharge and the same
// instruction in a second language for the kitchen. A plain value.
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

class Bereidingswijze {
public:
    Bereidingswijze() = default;
    Bereidingswijze(const AnsiString& tekst, const WideString& taal, double toeslag)
        : m_Tekst(tekst), m_Taal(taal), m_Toeslag(toeslag) {}

    const AnsiString& GetTekst() const { return m_Tekst; }
    const WideString& GetTaal() const { return m_Taal; }
    double GetToeslag() const { return m_Toeslag; }
    void SetToeslag(double toeslag) { m_Toeslag = toeslag; }

    // Both texts (case-sensitive) and exactly the same surcharge.
    bool operator==(const Bereidingswijze& o) const {
        return m_Tekst == o.m_Tekst && m_Taal == o.m_Taal && m_Toeslag == o.m_Toeslag;
    }
    bool operator!=(const Bereidingswijze& o) const { return !(*this == o); }
    // Against a text: the text alone.
    bool operator==(const AnsiString& tekst) const { return m_Tekst == tekst; }
    bool operator!=(const AnsiString& tekst) const { return !(*this == tekst); }

private:
    AnsiString m_Tekst;
    WideString m_Taal;
    double m_Toeslag = 0;
};

// The running total t = rondaf(t + surcharge, 2) over the methods in order.
double GetTotaleBereidingsToeslag(const std::vector<Bereidingswijze>& bereidingswijzen);

}  // namespace Devudo

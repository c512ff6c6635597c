#pragma once
// The process-wide country list, read from "orig\landen.lst" under the base
// folder of the administrations: ISO code, name and EU membership.
#include <mutex>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

// One country; countries compare by ISO code alone, byte by byte.
class Land {
public:
    Land(const AnsiString& iso2, const AnsiString& naam, bool euLid)
        : m_Iso2(iso2), m_Naam(naam), m_EUlid(euLid) {}
    AnsiString getIso2() const { return m_Iso2; }
    AnsiString getNaam() const { return m_Naam; }
    bool getEUlid() const { return m_EUlid; }

    bool operator<(const Land& o) const { return m_Iso2.str() < o.m_Iso2.str(); }
    bool operator>(const Land& o) const { return m_Iso2.str() > o.m_Iso2.str(); }
    bool operator<=(const Land& o) const { return m_Iso2.str() <= o.m_Iso2.str(); }
    bool operator>=(const Land& o) const { return m_Iso2.str() >= o.m_Iso2.str(); }
    bool operator==(const Land& o) const { return m_Iso2.str() == o.m_Iso2.str(); }
    bool operator!=(const Land& o) const { return m_Iso2.str() != o.m_Iso2.str(); }

private:
    AnsiString m_Iso2;
    AnsiString m_Naam;
    bool m_EUlid;
};

class LandenLijst {
public:
    // The list, created at the first call and loaded whenever it has not
    // been loaded successfully yet, so a failed load is tried again by the
    // next call (its exception reaches the caller).
    static LandenLijst* Object();
    LandenLijst() = default;

    // Reads the file again. The new list replaces the old one only when the
    // whole file was read; a load error ("De landenlijst is niet aanwezig.",
    // "De landenlijst is leeg.", "Onvolledige regel in landenlijst.") leaves
    // the list as it was.
    void Reload();
    // The country of a code in either letter case, or null; valid until the
    // next Reload.
    const Land* FindByISO2(const AnsiString& iso2) const;
    static bool Iso2_LT_land(const Land& land, const AnsiString& iso2);

    static LandenLijst* s_Object;

private:
    std::vector<Land> m_Landen;
    bool m_Geladen = false;
    static std::mutex s_Lock;
};

}  // namespace ztlib

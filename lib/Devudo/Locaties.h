#pragma once
// The print locations that receive order tickets (kitchen, bar, ...): their
// names belong to the administration ("\loc.lst" in its data folder, the
// first line a header that is kept), their settings to the machine
// ("\locprn.ini" in the common application-data folder, a section per name).
// Read once, on the first Object(); names need not be unique and every lookup
// by name takes the first.
#include <cstdint>
#include <set>
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

class Locatie {
public:
    bool operator==(const AnsiString& naam) const { return Naam == naam; }
    bool operator!=(const AnsiString& naam) const { return !(*this == naam); }

    AnsiString Naam;
    std::vector<int32_t> Printers;
    int32_t EndFeed = 0;
    int8_t Taal = 0;  // 0 Dutch, 1 the second language, 2 both
    bool AfdrukPrompt = false;
    bool Cafetaria = false;
    bool SplitsVHN = false;  // tickets split per course
    bool DefOntvangTekst = false;
    bool ExtraOrderGeg = false;
    int16_t WitRegelsBoven = 0;
    int16_t WitRegelsOnder = 0;
    int16_t Kopieen = 1;
};
using LocatieLst = std::vector<Locatie>;

class Locaties {
public:
    static Locaties* Object();
    // The next Object() makes and reads a new list.
    static void DestroyObject();

    void Initialize();
    int getAantal() const { return static_cast<int>(Lijst.size()); }
    // Raises ERangeError outside the list.
    const Locatie& getLocatie(int index) const;
    bool getLocatie(const AnsiString& naam, Locatie& uit) const;
    // That name when a location has it exactly, else the first location's
    // name; empty without locations.
    AnsiString BepaalLocatie(const AnsiString& naam) const;
    bool GetVerdeelGangen(const AnsiString& naam) const;
    // In memory only; appends a new location for an unknown name.
    void SetVerdeelGangen(const AnsiString& naam, bool splits);
    // The first printer of that location (else of the first location); 0
    // when it has none, 1 without locations.
    int getPrinter(const AnsiString& naam) const;
    void getLocatieLst(LocatieLst& uit) const { uit = Lijst; }
    // Takes the list and stores both files.
    void setLocatieLst(const LocatieLst& lijst);
    void getDefTekstLocaties(std::set<AnsiString>& uit) const;

    LocatieLst Lijst;
    static Locaties* s_Object;

private:
    Locaties() = default;
    const Locatie* Zoek(const AnsiString& naam) const;
};

}  // namespace Devudo

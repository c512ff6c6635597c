#pragma once
// Rights of the current user per program part. A part is named by an
// authorisation group (a module such as "Artikelbeheer") and an operation
// code within it ("Wijzigen"). The rights file of a user is the ini file
// "<data folder>\win_usr\<user>\autor.dat": a section per group, a key per
// part with "1" or "0", and in "_Extra" the switch "Admin" (refused refuses
// everything) and the integrity code "Code" over all flags and the name.
//
// Used on the window thread only.
#include <map>
#include <string>

#include "rtl/AnsiString.h"

namespace ztlib {

class Autor {
public:
    // Texts ordered byte by byte, case counting, no locale.
    struct ByteLess {
        bool operator()(const AnsiString& a, const AnsiString& b) const { return a.str() < b.str(); }
    };
    using t_Onderdelen = std::map<AnsiString, bool, ByteLess>;
    using t_Rechten = std::map<AnsiString, t_Onderdelen, ByteLess>;

    // The object of the current user; null before the first SetUserObject.
    static Autor* s_UserObject;

    // Replaces the current object by one for naam and reads its rights.
    static void SetUserObject(const AnsiString& naam);
    static void Destroy();
    // Whether the current user may use the part; a refusal is shown in an
    // error box with titel as its caption. Without a current object the
    // decision is that of an empty rights table.
    static bool Toegestaan(const AnsiString& groep, const AnsiString& onderdeel, const AnsiString& titel);
    // The same decision, never shown.
    static bool ToegestaanZM(const AnsiString& groep, const AnsiString& onderdeel);

    explicit Autor(const AnsiString& naam) : m_Naam(naam) {}

    // Replaces the table by the rights file; true when its code matched.
    bool Lees();
    bool Toegang(const AnsiString& groep, const AnsiString& onderdeel) const;
    // Changes the table only; Opslaan writes it.
    void Instellen(const AnsiString& groep, const AnsiString& onderdeel, bool toegestaan);
    void Opslaan();
    void SetNaam(const AnsiString& naam) { m_Naam = naam; }

    AnsiString GetNaam() const { return m_Naam; }
    bool IsGeldig() const { return m_Geldig; }
    const t_Rechten& GetRechten() const { return m_Rechten; }

    // The integrity code of rechten for naam, as Lees checks and Opslaan writes it.
    static AnsiString Code(const t_Rechten& rechten, const AnsiString& naam);
    // The three lines of the refusal message.
    static AnsiString WeigeringsTekst(const AnsiString& groep, const AnsiString& onderdeel);

private:
    AnsiString Bestand() const;

    AnsiString m_Naam;
    t_Rechten m_Rechten;
    bool m_Geldig = false;
};

}  // namespace ztlib

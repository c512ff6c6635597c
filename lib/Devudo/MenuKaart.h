#pragma once
// A menu card turns one article, the menu article, into a set menu: an
// ordered list of courses, each with the articles a guest may choose for it.
// This is the card in memory, as the editors build it and a receipt line
// carries it. Stored cards are read through the installed MenuKaartBron;
// with none installed the till has no menu cards.
#include <vector>

#include "Devudo/ArtikelSource.h"
#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace Devudo {

class MenuKaart;

class EMenuKaart : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EMenuKaart"; }
};

// One course of a card. The occupied mark lives only in memory: the caller
// sets it when a receipt line has been matched to the course.
class MenuKaartGang {
public:
    MenuKaartGang(MenuKaart* menuKaart, int gang) : m_MenuKaart(menuKaart), m_Gang(gang) {}

    MenuKaart* getMenuKaart() const { return m_MenuKaart; }
    int GetGang() const { return m_Gang; }
    const std::vector<ArtikelId>& GetArtikelen() const { return m_Artikelen; }
    void SetBezet(bool bezet) { m_Bezet = bezet; }
    bool GetBezet() const { return m_Bezet; }
    bool operator==(int gang) const { return m_Gang == gang; }

private:
    friend class MenuKaart;
    MenuKaart* m_MenuKaart;  // not owned
    int m_Gang;
    std::vector<ArtikelId> m_Artikelen;  // in the order they were added
    bool m_Bezet = false;
};

class MenuKaart {
public:
    MenuKaart() = default;
    explicit MenuKaart(const ArtikelId& menuArtikel) : m_Artikel(menuArtikel) {}
    // A copy owns its own courses, each pointing back at the copy.
    MenuKaart(const MenuKaart& other);
    MenuKaart& operator=(const MenuKaart& other);

    ArtikelId GetMenuKaartArtikelId() const { return m_Artikel; }
    int GetAantalGangen() const { return static_cast<int>(m_Gangen.size()); }
    // Positions run from 0; one outside the courses is a broken precondition.
    int GetGang(int index) const;
    std::vector<ArtikelId> GetGangArtikelen(int index) const;
    // Appends a course and returns its position; a course number already on
    // the card raises EMenuKaart and leaves the card as it was.
    int GangToevoegen(int gang);
    // The same article may be added twice.
    void ArtikelToevoegen(int index, const ArtikelId& artikel);
    void GangVerwijderen(int index);
    void ArtikelVerwijderen(int g_index, int a_index);
    MenuKaartGang* GetGangOpGangNr(int gang);

    // Whether a receipt line of `artikel` in course `gang` can be linked to
    // this card: 0 when the card has no such course or it is occupied (gang
    // becomes null), 2 when the course is free but does not list the
    // article, 1 when it lists it (gang points at the course in both).
    char KanKoppelen(int gang, const ArtikelId& artikel, MenuKaartGang*& gangOut);

    // Replaces the card by the stored card of `menuArtikel`; false, with no
    // courses, when the article has none.
    bool Inlezen(const ArtikelId& menuArtikel);

    // The same menu article; the courses are not compared.
    bool operator==(const MenuKaart& other) const { return m_Artikel == other.m_Artikel; }
    bool operator!=(const MenuKaart& other) const { return !(*this == other); }

private:
    ArtikelId m_Artikel;
    std::vector<MenuKaartGang> m_Gangen;
};

// Where stored menu cards come from (the menu-card record files).
class MenuKaartBron {
public:
    virtual ~MenuKaartBron() = default;
    // The article has a stored card; only asked for a number and a record.
    virtual bool IsMenuKaart(const ArtikelId& artikel) = 0;
    // Adds the stored courses of the card of `menuArtikel` to `kaart`, which
    // arrives empty for that article; false when it has none.
    virtual bool Inlezen(const ArtikelId& menuArtikel, MenuKaart& kaart) = 0;
};

// Installs the source of stored cards (not owned); nullptr removes it.
void SetMenuKaartBron(MenuKaartBron* bron);
MenuKaartBron* GetMenuKaartBron();

// The article has a number, a record number and a stored menu card.
bool IsMenuKaart(const ArtikelId& artikel);

}  // namespace Devudo

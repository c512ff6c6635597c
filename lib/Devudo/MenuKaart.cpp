#include "Devudo/MenuKaart.h"

#include <algorithm>

#include "Zelto/EZelto.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

namespace {
MenuKaartBron* g_Bron = nullptr;
}

MenuKaart::MenuKaart(const MenuKaart& other) : m_Artikel(other.m_Artikel), m_Gangen(other.m_Gangen) {
    for (auto& gang : m_Gangen) gang.m_MenuKaart = this;
}

MenuKaart& MenuKaart::operator=(const MenuKaart& other) {
    if (this != &other) {
        m_Artikel = other.m_Artikel;
        m_Gangen = other.m_Gangen;
        for (auto& gang : m_Gangen) gang.m_MenuKaart = this;
    }
    return *this;
}

int MenuKaart::GetGang(int index) const {
    ZT_PRECONDITION(index >= 0);
    ZT_PRECONDITION(index < (int)m_Gangen.size());
    return m_Gangen[index].m_Gang;
}

std::vector<ArtikelId> MenuKaart::GetGangArtikelen(int index) const {
    ZT_PRECONDITION(index >= 0);
    ZT_PRECONDITION(index < (int)m_Gangen.size());
    return m_Gangen[index].m_Artikelen;
}

int MenuKaart::GangToevoegen(int gang) {
    if (std::find(m_Gangen.begin(), m_Gangen.end(), gang) != m_Gangen.end())
        throw EMenuKaart(_TAAL("De opgegeven gang is reeds aanweizig op de menukaart."));
    m_Gangen.emplace_back(this, gang);
    return static_cast<int>(m_Gangen.size()) - 1;
}

void MenuKaart::ArtikelToevoegen(int index, const ArtikelId& artikel) {
    ZT_PRECONDITION(index >= 0);
    ZT_PRECONDITION(index < (int)m_Gangen.size());
    m_Gangen[index].m_Artikelen.push_back(artikel);
}

void MenuKaart::GangVerwijderen(int index) {
    ZT_PRECONDITION(index >= 0);
    ZT_PRECONDITION(index < (int)m_Gangen.size());
    m_Gangen.erase(m_Gangen.begin() + index);
}

void MenuKaart::ArtikelVerwijderen(int g_index, int a_index) {
    ZT_PRECONDITION(g_index >= 0);
    ZT_PRECONDITION(g_index < (int)m_Gangen.size());
    auto& gang = m_Gangen[g_index];
    ZT_PRECONDITION(a_index >= 0);
    ZT_PRECONDITION(a_index < (int)gang.m_Artikelen.size());
    gang.m_Artikelen.erase(gang.m_Artikelen.begin() + a_index);
}

MenuKaartGang* MenuKaart::GetGangOpGangNr(int gang) {
    auto it = std::find(m_Gangen.begin(), m_Gangen.end(), gang);
    return it == m_Gangen.end() ? nullptr : &*it;
}

char MenuKaart::KanKoppelen(int gang, const ArtikelId& artikel, MenuKaartGang*& gangOut) {
    gangOut = nullptr;
    MenuKaartGang* g = GetGangOpGangNr(gang);
    if (g == nullptr || g->m_Bezet) return 0;
    gangOut = g;
    return std::find(g->m_Artikelen.begin(), g->m_Artikelen.end(), artikel) != g->m_Artikelen.end() ? 1 : 2;
}

bool MenuKaart::Inlezen(const ArtikelId& menuArtikel) {
    m_Gangen.clear();
    m_Artikel = menuArtikel;
    return g_Bron != nullptr && g_Bron->Inlezen(menuArtikel, *this);
}

void SetMenuKaartBron(MenuKaartBron* bron) {
    g_Bron = bron;
}

MenuKaartBron* GetMenuKaartBron() {
    return g_Bron;
}

bool IsMenuKaart(const ArtikelId& artikel) {
    if (artikel.getArtNr() == 0 || artikel.getArtNrPnt() == 0) return false;
    return g_Bron != nullptr && g_Bron->IsMenuKaart(artikel);
}

}  // namespace Devudo

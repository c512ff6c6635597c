#include "Devudo/MatchMenus.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "Devudo/ArtikelSource.h"
#include "Devudo/BonRegels.h"
#include "Devudo/MenuKaart.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

// One menu sold on the receipt.
struct t_MenuKaart {
    MenuKaart kaart;
    double prijs;   // of its first menu line
    double aantal;  // summed; +1 or -1 per instance after expansion
    bool operator<(const t_MenuKaart& o) const { return prijs < o.prijs; }
};
using t_MenuKaarten = std::vector<t_MenuKaart>;

// Article number to the saving of taking it in a menu on the day.
using t_ArtikelBesparingMap = std::map<long, double>;

t_MenuKaarten VerzamelMenus(std::vector<t_BonRegel>& regels) {
    t_MenuKaarten lijst;
    for (auto& regel : regels) {
        if (IsMenuKaart(regel.getArtikelId())) regel.LeesMenuKaart();
        const MenuKaart* kaart = regel.getMenuKaart();
        if (kaart == nullptr) continue;
        auto it =
            std::find_if(lijst.begin(), lijst.end(), [&](const t_MenuKaart& m) { return m.kaart == *kaart; });
        if (it == lijst.end())
            lijst.push_back({*kaart, rondaf(regel.getPrijs(), 2), regel.aantal});
        else
            it->aantal = rondaf(it->aantal + regel.aantal, 2);
    }
    return lijst;
}

t_MenuKaarten Uitvouwen(const t_MenuKaarten& lijst) {
    t_MenuKaarten m;
    for (const auto& menu : lijst) {
        const double stuk = menu.aantal > 0 ? 1 : -1;
        const long n = static_cast<long>(menu.aantal > 0 ? menu.aantal : -menu.aantal);
        for (long i = 0; i < n; ++i) m.push_back({menu.kaart, menu.prijs, stuk});
    }
    std::sort(m.begin(), m.end());
    return m;
}

void Koppel(std::vector<t_BonRegel>& regels, size_t i, double stuk, ArtikelSource& bron) {
    const double oud = regels[i].aantal;
    bron.Read(regels[i].getArtikelId());
    const double supplement = bron.GetSupplementPrijs();
    const bool splitsen = stuk > 0 ? oud > 1 : oud < -1;
    if (splitsen) {
        t_BonRegel rest = regels[i];
        rest.aantal = rondaf(stuk > 0 ? oud - 1 : oud + 1, 2);
        regels[i].aantal = stuk;
        regels[i].setPrijs(supplement, ptMenuSupplement);
        regels[i].SetMenu(1);
        regels.insert(regels.begin() + static_cast<long>(i) + 1, std::move(rest));
    } else {
        regels[i].setPrijs(supplement, ptMenuSupplement);
        regels[i].SetMenu(1);
    }
}

}  // namespace

void MatchMenus(std::vector<t_BonRegel>& regels, TDateTime dag) {
    // The ini holds the compaction mode minus 1: only full compaction (1)
    // condenses here.
    const bool verdichten = OpenZadirIni(true)->ReadInteger("ZadirBon", "Verdichten", 0) > 0;

    const t_MenuKaarten menus = Uitvouwen(VerzamelMenus(regels));
    if (menus.empty()) return;

    ArtikelSource bron;
    t_ArtikelBesparingMap besparing;
    for (const auto& regel : regels) {
        if (regel.GetArtNrPnt() == 0 || IsMenuKaart(regel.getArtikelId()) ||
            besparing.count(regel.GetArtNr()))
            continue;
        bron.Read(regel.getArtikelId());
        besparing[regel.GetArtNr()] =
            rondaf(bron.GetBrutoPrijs(false, nullptr, dag) - bron.GetSupplementPrijs(), 2);
    }

    // Equal input lines become one, whatever the compaction setting; a
    // merged line of quantity 0 stays.
    for (size_t p = 0; p < regels.size();) {
        size_t q = 0;
        while (q < p && !KanVerdichtenInvoer(regels[p], regels[q])) ++q;
        if (q < p) {
            regels[q].aantal = rondaf(regels[p].aantal + regels[q].aantal, 3);
            regels.erase(regels.begin() + static_cast<long>(p));
        } else {
            ++p;
        }
    }

    for (auto menu : menus) {
        for (int g = 0; g < menu.kaart.GetAantalGangen(); ++g) {
            const int gang = menu.kaart.GetGang(g);
            size_t beste = regels.size();
            double besteBesparing = 0.0;
            for (size_t i = 0; i < regels.size(); ++i) {
                const t_BonRegel& r = regels[i];
                MenuKaartGang* gevonden = nullptr;
                if (r.gang != gang || r.GetArtNrPnt() == 0 ||
                    menu.kaart.KanKoppelen(gang, r.getArtikelId(), gevonden) != 1 || r.GetMenu() != 0)
                    continue;
                if (menu.aantal == -1 ? !(r.aantal <= -1) : !(r.aantal >= 1)) continue;
                auto it = besparing.find(r.GetArtNr());
                const double b = it == besparing.end() ? 0.0 : it->second;
                if (b > besteBesparing) {
                    beste = i;
                    besteBesparing = b;
                }
            }
            if (beste < regels.size()) Koppel(regels, beste, menu.aantal, bron);
        }
    }

    if (verdichten) {
        for (auto& r : regels)
            if (r.getMenuKaart() != nullptr) r.SetNietVerdichten(false);
        for (size_t p = 0; p < regels.size();) {
            size_t q = 0;
            if (regels[p].MagVerdichten())
                while (q < p && !KanVerdichtenInvoer(regels[q], regels[p])) ++q;
            if (regels[p].MagVerdichten() && q < p) {
                regels[q].aantal = rondaf(regels[p].aantal + regels[q].aantal, 3);
                regels.erase(regels.begin() + static_cast<long>(p));
                if (regels[q].aantal == 0) {
                    regels.erase(regels.begin() + static_cast<long>(q));
                    p = q;
                }
            } else {
                ++p;
            }
        }
    }

    std::stable_partition(regels.begin(), regels.end(),
                          [](const t_BonRegel& r) { return r.getMenuKaart() != nullptr; });
}

bool TestAllesGewogen(const std::vector<t_BonRegel>& regels) {
    for (const auto& r : regels)
        if (r.HeeftEenheidsPrijs() && r.aantal == 0) return false;
    return true;
}

int BepaalMinimumLeeftijd(const std::vector<t_BonRegel>& regels) {
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetMinLeeftijdVeld();
    if (veld <= 0) return 0;
    int leeftijd = 0;
    for (const auto& r : regels)
        if (r.GetArticleCard() != nullptr)
            leeftijd = std::max(leeftijd, StrToIntDef(r.GetArticleCard()->GetValue(veld).Trim(), 0));
    return leeftijd;
}

std::set<long> BepaalMedewerkers(const std::vector<t_BonRegel>& regels) {
    std::set<long> medewerkers;
    for (const auto& r : regels)
        if (r.GetMedewerker() > 0) medewerkers.insert(r.GetMedewerker());
    return medewerkers;
}

bool IsKaartInBonRegels(const std::vector<t_BonRegel>& regels, const std::vector<AnsiString>& kaart) {
    if (kaart.empty()) return false;
    for (const auto& r : regels)
        if (!r.kaarten.empty() && r.kaarten.front() == kaart.front()) return true;
    return false;
}

int PvGetWalletArtikel(const AnsiString& omschrijving) {
    ztlib::TBestSource artikelen("voor");
    const long rec = artikelen.FirstRecordExact(nullptr, omschrijving.Trim().LowerCase(), 0, 0);
    // Negative when several cards have the key: the first of them counts.
    return static_cast<int>(std::labs(rec));
}

}  // namespace Devudo

#include "Zelto/cardlayouts/BestCard.h"

#include <memory>

#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace ztlib {

// ---- BestCard

BestCard::BestCard(BestLayout* layout, long recnr, const std::vector<AnsiString>& waarden)
    : m_Layout(layout), m_RecNr(recnr), m_Waarden(waarden) {}

AnsiString BestCard::GetValue(int veldnr) const {
    ZT_PRECONDITION(veldnr >= 0 && veldnr < BestLayout::AANTAL_VELDEN);
    return Waarde(veldnr);
}

long BestCard::GetNr() const {
    return Geheel(TBestSource::VELD_KAARTNR, 0);
}

AnsiString BestCard::Waarde(int veldnr) const {
    if (veldnr < 0 || static_cast<size_t>(veldnr) >= m_Waarden.size()) return AnsiString();
    return m_Waarden[static_cast<size_t>(veldnr)];
}

int BestCard::Geheel(int veldnr, int standaard) const {
    return StrToIntDef(Waarde(veldnr), standaard);
}

double BestCard::Bedrag(int veldnr) const {
    return StrToDbl(Waarde(veldnr));
}

// ---- BestArticleCard

BestArticleCard::BestArticleCard(long recnr, const std::vector<AnsiString>& waarden)
    : BestCard(BestLayoutRegistry::GetLayout("voor"), recnr, waarden) {}

ArticleLayout* BestArticleCard::GetLayout() const {
    // The registry always makes the "voor" layout an ArticleLayout.
    return static_cast<ArticleLayout*>(BestCard::GetLayout());
}

int BestArticleCard::GetGroep() const {
    const auto& omzetten = GetLayout()->GetOmzetEnBtwVelden();
    if (omzetten.empty() || omzetten[0].omzetgroep <= 0) return 0;
    return Geheel(omzetten[0].omzetgroep, 0);
}

int BestArticleCard::GetEersteBtwGroep() const {
    const auto& omzetten = GetLayout()->GetOmzetEnBtwVelden();
    if (omzetten.empty()) return 0;
    return Geheel(omzetten[0].btw, 0);
}

int BestArticleCard::GetOmzetcode() const {
    const int veld = GetLayout()->GetOmzetcodeVeld();
    return veld < 0 ? 0 : Geheel(veld, 0);
}

int BestArticleCard::GetSpaarpunten() const {
    const int veld = GetLayout()->GetSpaarpuntenVeld();
    return veld < 0 ? 0 : Geheel(veld, 0);
}

double BestArticleCard::GetBrutoPrijs(bool* gratis, TDateTime datum) const {
    if (gratis) *gratis = false;
    const ArticleLayout* layout = GetLayout();
    double bruto = 0.0;
    if (layout->GetBrutoPrijsVeld() > 0) {
        if (Waarde(layout->GetBrutoPrijsVeld()) == "gratis") {
            if (gratis) *gratis = true;
            return 0.0;
        }
        bruto = Bedrag(layout->GetBrutoPrijsVeld());
    }
    if (bruto == 0.0 && layout->GetVerkoopPrijsVeld() > 0) {
        const double netto = Bedrag(layout->GetVerkoopPrijsVeld());
        ArtikelOmzetLijst split;
        GetOmzetten(split);
        bruto = split.NettoNaarBruto(netto, datum);
    }
    return rondaf(bruto, 2);
}

double BestArticleCard::GetNettoPrijs(TDateTime datum) const {
    const ArticleLayout* layout = GetLayout();
    double netto = 0.0;
    if (layout->GetVerkoopPrijsVeld() >= 0) netto = Bedrag(layout->GetVerkoopPrijsVeld());
    if (netto == 0.0) {
        const double bruto = layout->GetBrutoPrijsVeld() >= 1 ? Bedrag(layout->GetBrutoPrijsVeld()) : 0.0;
        if (bruto != 0.0) {
            ArtikelOmzetLijst split;
            GetOmzetten(split);
            netto = split.BrutoNaarNetto(bruto, datum);
        }
    }
    return rondaf(netto, 2);
}

double BestArticleCard::GetInkoopPrijs() const {
    const int veld = GetLayout()->GetInkoopPrijsVeld();
    return veld < 0 ? 0.0 : rondaf(Bedrag(veld), 2);
}

double BestArticleCard::GetKorting() const {
    const int veld = GetLayout()->GetKortingVeld();
    return veld < 0 ? 0.0 : Bedrag(veld);
}

void BestArticleCard::GetOmzetten(ArtikelOmzetLijst& split) const {
    split = ArtikelOmzetLijst();
    const auto& omzetten = GetLayout()->GetOmzetEnBtwVelden();
    const short standaardBtw = static_cast<short>(omzetten.empty() ? 0 : Geheel(omzetten[0].btw, 0));
    for (const ArticleLayout::t_VnrsOmzet& regel : omzetten) {
        int groep = Geheel(regel.omzetgroep, 0);
        if (groep < 0 || groep > 99) groep = 0;
        const double percentage = rondaf(regel.percentage < 1 ? 100.0 : Bedrag(regel.percentage), 2);
        if (!(percentage > 0.0)) continue;
        short btw = standaardBtw;
        if (regel.btw > 0) {
            const short code = static_cast<short>(Geheel(regel.btw, -1));
            if (code >= 0 && code <= 4) btw = code;
        }
        const short subgroep = static_cast<short>(regel.subgroep >= 1 ? Geheel(regel.subgroep, 0) : 0);
        split.AddOmzetGroep(static_cast<short>(groep), subgroep, percentage, btw);
    }
}

AnsiString BestArticleCard::GetKleur() const {
    const int veld = GetLayout()->GetKleurVeld();
    return veld > 0 ? Waarde(veld) : AnsiString();
}

AnsiString BestArticleCard::GetMaat() const {
    const int veld = GetLayout()->GetMaatVeld();
    return veld > 0 ? Waarde(veld) : AnsiString();
}

AnsiString BestArticleCard::GetKleurMaatString() const {
    return KleurMaatString(GetKleur(), GetMaat());
}

AnsiString BestArticleCard::KleurMaatString(const AnsiString& kleurTekst, const AnsiString& maatTekst) {
    const AnsiString kleur = kleurTekst.Trim();
    const AnsiString maat = maatTekst.Trim();
    if (!kleur.IsEmpty() && !maat.IsEmpty()) return "K: " + kleur + " / M: " + maat;
    if (!kleur.IsEmpty()) return "K: " + kleur;
    if (!maat.IsEmpty()) return "M: " + maat;
    return AnsiString();
}

int BestArticleCard::GetBtwB() {
    const int veld = BestLayoutRegistry::GetArticleLayout()->GetBtwBVeld();
    const int eerste = GetEersteBtwGroep();
    if (veld > 0) {
        const int code = Geheel(veld, -1);
        if (code > 0) return code;
    }
    return eerste;
}

double BestArticleCard::GetBrutoPrijsB(TDateTime datum) {
    double resultaat = GetBrutoPrijs(nullptr, datum);
    const int veld = BestLayoutRegistry::GetArticleLayout()->GetBrutoPrijsBVeld();
    if (veld > 0) {
        const AnsiString tekst = Waarde(veld).Trim();
        double prijs = 0.0;
        if (!tekst.IsEmpty() && StrToDbl(tekst, prijs) && prijs != 0.0) resultaat = prijs;
    }
    return resultaat;
}

BestArticleCard::t_RegistratieActie BestArticleCard::GetRegistratieActie() const {
    const int veld = GetLayout()->GetRegActieVeld();
    if (veld < 1) return raGeen;
    const AnsiString actie = Waarde(veld).Trim();
    if (actie == "p") return raP;
    if (actie == "d") return raD;
    if (actie == "dp") return raDP;
    if (actie == "k") return raK;
    if (actie == "s") return raS;
    if (actie == "e") return raE;
    return raGeen;
}

void BestArticleCard::GetBestelTeksten(std::vector<AnsiString>& teksten) const {
    teksten.clear();
    const ArticleLayout* layout = GetLayout();
    const int eerste = layout->GetEersteBestelTekstVeld();
    if (eerste == 0) return;
    for (int veld = eerste; veld < eerste + layout->GetAantalBestelTekstVelden(); ++veld) {
        const AnsiString tekst = Waarde(veld).TrimRight();
        if (!tekst.IsEmpty()) teksten.push_back(tekst);
    }
}

// ---- BestRelationCard

BestRelationCard::BestRelationCard(long recnr, const std::vector<AnsiString>& waarden)
    : BestCard(BestLayoutRegistry::GetLayout("best"), recnr, waarden) {}

RelationLayout* BestRelationCard::GetLayout() const {
    auto* layout = dynamic_cast<RelationLayout*>(BestCard::GetLayout());
    if (!layout) throw Exception("Onverwachte fout in [BestRelationCard::GetLayout()]");
    return layout;
}

int BestRelationCard::GetKlantKortingsGroep() const {
    const int veld = GetLayout()->GetKlantKortingsGroepVeld();
    return veld < 0 ? 0 : Geheel(veld, 0);
}

double BestRelationCard::GetKorting() const {
    const int veld = GetLayout()->GetKortingVeld();
    return veld < 0 ? 0.0 : Bedrag(veld);
}

// ---- the card file's current card

BestCard* TBestSource::GetAsBestCard() const {
    TStringList velden;
    GetStringListS(&velden);
    std::vector<AnsiString> waarden;
    for (int i = 0; i < velden.Count; ++i) waarden.push_back(velden.Get(i));
    if (m_Naam == "best") return new BestRelationCard(m_CurrentRecord, waarden);
    if (m_Naam == "voor") return new BestArticleCard(m_CurrentRecord, waarden);
    return new BestCard(BestLayoutRegistry::GetLayout(m_Naam), m_CurrentRecord, waarden);
}

}  // namespace ztlib

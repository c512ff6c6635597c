#include "Devudo/ArtikelSource.h"

#include <memory>

#include "Devudo/Gangen.h"
#include "Devudo/Locaties.h"
#include "Devudo/VoorraadLocaties.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/articles/ExtraBarcodes.h"
#include "Zelto/cardlayouts/ArticleLayout.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace Devudo {

using ztlib::TBestSource;

ArtikelSource::ArtikelSource() : TBestSource("voor") {
    m_VnrOmschrijving = GetFieldNr(veldArtikel);
    m_VnrBrutoPrijs = GetFieldNr(veldBruto);
    m_VnrNettoPrijs = GetFieldNr(veldVerkoopprijs);
    m_VnrAfhaalPrijs = VeldZoekU("afhaal", "prijs");
    m_VnrRestPrijs = VeldZoekU("rest", "prijs");
    m_VnrSupplementPrijs = VeldZoekU("supp", "prijs");
    m_VnrGang = VeldZoek("gang", zmBevat);
    if (m_VnrGang <= 0) m_VnrGang = VeldZoek("gerecht", zmBevat);
    m_VnrLocatie = VeldZoek("locatie", zmBevat);
    m_VnrBonTekst = VeldZoekU("bon", "tekst");
    m_VnrVervolgTekst = VeldZoekU("verv", "tekst");
    m_VnrBestelTekst = VeldZoek("besteltekst", zmGelijk);
    m_VnrInkoopPrijs = GetFieldNr(veldInkoopprijs);
    m_VnrPuntPrijs = VeldZoekU("punt", "prijs");
    m_VnrKleur = VeldZoek("kleur", zmGelijk);
    m_VnrMaat = VeldZoek("maat", zmGelijk);

    // Revenue-group set 1 has no share field: it takes what the others leave.
    t_VnrsOmzet eerste;
    eerste.omzetgroep = VeldZoek("omzetgroep", zmBevat);
    if (eerste.omzetgroep <= 0) eerste.omzetgroep = GetFieldNr(veldGroep);
    if (eerste.omzetgroep <= 0) eerste.omzetgroep = VeldZoekU("omzetgroep", "1");
    eerste.subgroep = VeldZoek("subgroep", zmBevat);
    eerste.btw = GetFieldNr(veldBtwcode);
    if (eerste.btw <= 0) eerste.btw = VeldZoekU("btw", "1");
    if (eerste.omzetgroep > 0) {
        m_VnrsOmzetten.push_back(eerste);
        for (int n = 2;; ++n) {
            const AnsiString nr = IntToStr(n);
            t_VnrsOmzet set;
            set.omzetgroep = VeldZoekU("omzetgroep", nr);
            if (set.omzetgroep <= 0) break;
            set.subgroep = VeldZoekU("subgroep", nr);
            set.percentage = VeldZoekU("percentage", nr);
            set.btw = VeldZoekU("btw", nr);
            m_VnrsOmzetten.push_back(set);
        }
    }

    m_VnrVoorraad = VeldZoek("in voor", zmBegintMet);
    if (m_VnrVoorraad <= 0) m_VnrVoorraad = VeldZoek("op voor", zmBegintMet);
    m_VnrVrijeVoorraad = VeldZoekU("vrij", "voor");
    m_VnrInOrder = VeldZoekU("in", "order");
    m_VnrInBestel = VeldZoekU("in", "bestel");
    m_VnrActiviteit = VeldZoek("activiteit", zmBevat);
    m_VnrEenheid = VeldZoek("eenheid", zmBevat);
    m_VnrPrijsPer = VeldZoekU("prijs", "per");
    m_VnrOpBon = VeldZoek("op bon", zmBegintMet);

    // The order-text run: consecutive used fields whose label holds "bestel"
    // and "tekst" but is not the single order text itself.
    const t_Layout layout = GetLayout();
    for (int veld = 1; veld <= 41; ++veld) {
        if (layout[veld].LenGeg == 0) continue;
        const AnsiString label = layout[veld].Label.LowerCase();
        const bool inRun = label.Pos("bestel") > 0 && label.Pos("tekst") > 0 && label != "besteltekst";
        if (inRun) {
            if (m_EersteBestelTekst == 0) m_EersteBestelTekst = veld;
            ++m_AantalBestelTekst;
        } else if (m_EersteBestelTekst > 0) {
            break;
        }
    }

    m_VnrMinVoorraad = VeldZoekU("min", "voor");
    m_VnrMaxVoorraad = VeldZoekU("max", "voor");
    m_VnrRelatieNr = VeldZoek("relat.nr", zmBegintMet);
    const int locatie = VrdLoc_GetVeldNr();
    m_VnrLocatieVoorraad = locatie > 0 ? locatie : 0;
    m_VnrBestelEenheid = VeldZoek("bestel eenheid", zmGelijk);

    for (int n = 1;; ++n) {
        const AnsiString achter = n == 1 ? AnsiString() : IntToStr(n);
        t_VnrsPluGroep paar;
        paar.plugroep = VeldZoek("plu-groep" + achter, zmGelijk);
        paar.pluaantal = VeldZoek("plu-aantal" + achter, zmGelijk);
        if (paar.plugroep <= 0 || paar.pluaantal <= 0) break;
        m_VnrsPluGroepen.push_back(paar);
    }

    m_VnrDbId = VeldZoek("db-id", zmGelijk);
    m_VnrKorting = VeldZoek("korting", zmGelijk);
}

int ArtikelSource::Read(const ArtikelId& id, TStrings* velden) {
    return ReadRecord(velden, id.getArtNrPnt());
}

AnsiString ArtikelSource::Tekst(int veldnr) const {
    return veldnr > 0 ? GetFieldDOS(veldnr) : AnsiString();
}

double ArtikelSource::Getal(int veldnr) const {
    return veldnr > 0 ? ztlib::StrToDbl(GetFieldDOS(veldnr)) : 0.0;
}

// ---- prices

int ArtikelSource::PrijsVeld(bool afhaal) const {
    if (m_VnrBrutoPrijs > 0) return m_VnrBrutoPrijs;
    return afhaal ? m_VnrAfhaalPrijs : m_VnrRestPrijs;
}

double ArtikelSource::BrutoPrijs(bool afhaal, e_SepcialePrijs* soort, bool* gratis, TDateTime datum) const {
    if (gratis) *gratis = false;
    if (soort) *soort = spGeen;
    auto gratisPrijs = [&] {
        if (gratis) *gratis = true;
        if (soort) *soort = spGratis;
        return 0.0;
    };
    if (!GetOpBon()) return gratisPrijs();
    double prijs = 0;
    const int veld = PrijsVeld(afhaal);
    if (veld > 0) {
        const AnsiString tekst = GetFieldDOS(veld);
        if (tekst == "gratis") return gratisPrijs();
        // Only the variant that reports the kind knows "-": the other reads it as 0.
        if (soort && tekst == "-") {
            *soort = spGeenPrijs;
            return 0.0;
        }
        prijs = ztlib::StrToDbl(tekst);
    }
    if (prijs == 0 && m_VnrNettoPrijs > 0) {
        const double netto = Getal(m_VnrNettoPrijs);
        ztlib::ArtikelOmzetLijst omzetten;
        GetOmzetten(omzetten);
        prijs = omzetten.NettoNaarBruto(netto, datum);
    }
    const double uit = rondaf(prijs, 2);
    if (soort && uit == 0) *soort = spNulPrijs;
    return uit;
}

double ArtikelSource::GetBrutoPrijs(bool afhaal, bool* gratis, TDateTime datum) const {
    return BrutoPrijs(afhaal, nullptr, gratis, datum);
}

double ArtikelSource::GetBrutoPrijs(bool afhaal, e_SepcialePrijs& soort, TDateTime datum) const {
    return BrutoPrijs(afhaal, &soort, nullptr, datum);
}

double ArtikelSource::GetNettoPrijs(bool afhaal, TDateTime datum) const {
    double netto = Getal(m_VnrNettoPrijs);
    if (netto == 0) {
        const double bruto = Getal(PrijsVeld(afhaal));
        if (bruto != 0) {
            ztlib::ArtikelOmzetLijst omzetten;
            GetOmzetten(omzetten);
            netto = omzetten.BrutoNaarNetto(bruto, datum);
        }
    }
    return rondaf(netto, 2);
}

std::optional<double> ArtikelSource::GetSalesPrijs(TDateTime datum) const {
    const ztlib::ArticleLayout* layout = ztlib::BestLayoutRegistry::GetArticleLayout();
    TDateTime begin = datum;
    TDateTime eind = datum;
    const int beginVeld = layout->GetSalesBeginDatumVeld();
    const int eindVeld = layout->GetSalesEindDatumVeld();
    if (beginVeld > 0 && eindVeld > 0) {
        // An unreadable bound leaves that side of the period open.
        auto lees = [&](int veld, TDateTime& grens) {
            const AnsiString tekst = GetFieldDOS(veld);
            if (tekst.IsEmpty()) return;
            try {
                grens = ztlib::StringToDate(tekst);
            } catch (const EConvertError&) {
            }
        };
        lees(beginVeld, begin);
        lees(eindVeld, eind);
    }
    if (begin.Val <= datum.Val && datum.Val <= eind.Val) return GetSalesPrijs();
    return std::nullopt;
}

std::optional<double> ArtikelSource::GetSalesPrijs() const {
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetSalesPrijsVeld();
    if (veld <= 0) return std::nullopt;
    const AnsiString tekst = GetFieldDOS(veld);
    double prijs = 0;
    if (tekst.IsEmpty() || !ztlib::StrToDbl(tekst, prijs)) return std::nullopt;
    return prijs;
}

double ArtikelSource::GetInkoopPrijs() const {
    return rondaf(Getal(m_VnrInkoopPrijs), 2);
}

double ArtikelSource::GetSupplementPrijs() const {
    return rondaf(Getal(m_VnrSupplementPrijs), 2);
}

long ArtikelSource::GetPuntPrijs() const {
    return m_VnrPuntPrijs > 0 ? StrToIntDef(GetFieldDOS(m_VnrPuntPrijs), 0) : 0;
}

double ArtikelSource::GetKorting() const {
    return Getal(m_VnrKorting);
}

// ---- texts

AnsiString ArtikelSource::GetOmschrijving() const {
    return Tekst(m_VnrOmschrijving).Trim();
}

std::vector<AnsiString> ArtikelSource::GetBonTekst() const {
    std::vector<AnsiString> regels;
    const AnsiString bonTekst = Tekst(m_VnrBonTekst).Trim();
    if (!bonTekst.IsEmpty()) {
        regels.push_back(bonTekst);
        const AnsiString vervolg = Tekst(m_VnrVervolgTekst).Trim();
        if (!vervolg.IsEmpty()) regels.push_back(vervolg);
    }
    if (regels.empty()) regels.push_back(GetOmschrijving());
    return regels;
}

std::vector<AnsiString> ArtikelSource::GetBestelBonTekst() const {
    const AnsiString tekst = Tekst(m_VnrBestelTekst).Trim();
    if (!tekst.IsEmpty()) return {tekst};
    return GetBonTekst();
}

void ArtikelSource::GetBestelTeksten(std::vector<AnsiString>& teksten) const {
    teksten.clear();
    if (m_EersteBestelTekst <= 0) return;
    const t_Layout layout = GetLayout();
    int over = m_AantalBestelTekst;
    for (int veld = m_EersteBestelTekst; veld <= 41 && over > 0; ++veld) {
        if (layout[veld].LenGeg == 0) continue;
        --over;
        const AnsiString tekst = GetFieldDOS(veld).TrimRight();
        if (!tekst.IsEmpty()) teksten.push_back(tekst);
    }
}

AnsiString ArtikelSource::GetLocatie() const {
    return Tekst(m_VnrLocatie);
}

int ArtikelSource::GetGang() const {
    const AnsiString locatie = GetLocatie().Trim();
    if (locatie.IsEmpty() || !Locaties::Object()->GetVerdeelGangen(locatie)) return 0;
    const GangenLijst* gangen = GangenLijst::GetObjectA();
    if (m_VnrGang <= 0) return gangen->GetDefaultGang();
    const AnsiString tekst = GetFieldDOS(m_VnrGang).LowerCase();
    int gang = 0;
    if (!tekst.IsEmpty()) {
        gang = StrToIntDef(tekst, -1);
        if (gang == -1) gang = gangen->GetGangByName(tekst);
    }
    return gang == 0 ? gangen->GetDefaultGang() : gang;
}

int ArtikelSource::GetActiviteit() const {
    return m_VnrActiviteit > 0 ? StrToIntDef(GetFieldDOS(m_VnrActiviteit), 0) : 0;
}

void ArtikelSource::GetEenheid(AnsiString& eenheid, long& aantal) const {
    eenheid = AnsiString();
    aantal = 0;
    if (m_VnrEenheid <= 0 || m_VnrPrijsPer <= 0) return;
    eenheid = GetFieldDOS(m_VnrEenheid);
    aantal = StrToIntDef(GetFieldDOS(m_VnrPrijsPer), 0);
    if (eenheid.Trim().IsEmpty() || aantal == 0) {
        eenheid = AnsiString();
        aantal = 0;
    }
}

// ---- revenue groups

void ArtikelSource::GetOmzetten(ztlib::ArtikelOmzetLijst& lijst) const {
    lijst = ztlib::ArtikelOmzetLijst();
    if (m_VnrsOmzetten.empty()) return;
    auto btwCode = [](int code) { return code < 0 || code > 4 ? 0 : code; };
    const t_VnrsOmzet& eerste = m_VnrsOmzetten.front();
    const int standaardBtw = eerste.btw > 0 ? btwCode(StrToIntDef(GetFieldDOS(eerste.btw), 0)) : 0;
    for (const t_VnrsOmzet& set : m_VnrsOmzetten) {
        int groep = StrToIntDef(GetFieldDOS(set.omzetgroep), 0);
        if (groep < 0 || groep > 99) groep = 0;
        const double aandeel = rondaf(set.percentage > 0 ? Getal(set.percentage) : 100.0, 2);
        if (aandeel <= 0) continue;
        int btw = standaardBtw;
        if (set.btw > 0) {
            const int eigen = StrToIntDef(GetFieldDOS(set.btw), -1);
            if (eigen >= 0 && eigen <= 4) btw = eigen;
        }
        const int subgroep = set.subgroep > 0 ? StrToIntDef(GetFieldDOS(set.subgroep), 0) : 0;
        lijst.AddOmzetGroep(static_cast<short>(groep), static_cast<short>(subgroep), aandeel,
                            static_cast<short>(btw));
    }
}

int ArtikelSource::GetArtikelGroep() const {
    if (m_VnrsOmzetten.empty()) return 0;
    const int groep = StrToIntDef(GetFieldDOS(m_VnrsOmzetten.front().omzetgroep), 0);
    return groep < 0 || groep > 99 ? 0 : groep;
}

// ---- stock

bool ArtikelSource::GetIsDienst() const {
    return m_VnrVoorraad > 0 && GetFieldDOS(m_VnrVoorraad).LowerCase() == "dienst";
}

double ArtikelSource::GetOpVoorraad() const {
    return Getal(m_VnrVoorraad);
}

double ArtikelSource::GetInOrder() const {
    return Getal(m_VnrInOrder);
}

double ArtikelSource::GetInBestel() const {
    return Getal(m_VnrInBestel);
}

double ArtikelSource::GetMinVoorraad() const {
    return Getal(m_VnrMinVoorraad);
}

double ArtikelSource::GetMaxVoorraad() const {
    return Getal(m_VnrMaxVoorraad);
}

double ArtikelSource::GetBestelEenh() const {
    return Getal(m_VnrBestelEenheid);
}

double ArtikelSource::GetVrijeVoorraad() const {
    if (m_VnrVoorraad > 0 && m_VnrInOrder > 0) return rondaf(GetOpVoorraad() - GetInOrder(), 3);
    if (m_VnrVrijeVoorraad > 0) return Getal(m_VnrVrijeVoorraad);
    return GetOpVoorraad();
}

double ArtikelSource::GetBestelVoorraad() const {
    return rondaf(GetVrijeVoorraad() + GetInBestel(), 3);
}

void ArtikelSource::Tel(int veldnr, double delta, int decimalen) {
    if (veldnr > 0) UpdateFieldDbl(veldnr, delta, true, decimalen);
}

void ArtikelSource::Zet(int veldnr, double waarde, int decimalen) {
    if (veldnr > 0) SetFieldDbl(veldnr, waarde, true, decimalen);
}

void ArtikelSource::BijwerkenVoorraad(double aantal) {
    if (m_VnrVoorraad <= 0 || GetFieldDOS(m_VnrVoorraad).LowerCase() == "dienst") return;
    Tel(m_VnrVoorraad, aantal, 2);
    Tel(m_VnrVrijeVoorraad, aantal, 3);
    Tel(m_VnrLocatieVoorraad, aantal, 3);
    UpdateRecord();
}

void ArtikelSource::UpdateOrder(double aantal) {
    Tel(m_VnrInOrder, aantal, 3);
    Tel(m_VnrVrijeVoorraad, -aantal, 3);
}

void ArtikelSource::UpdateBestelling(double aantal) {
    Tel(m_VnrInBestel, aantal, 3);
}

void ArtikelSource::UpdateLevering(double aantal) {
    Tel(m_VnrVoorraad, aantal, 3);
    Tel(m_VnrVrijeVoorraad, aantal, 3);
    Tel(m_VnrInBestel, -aantal, 3);
}

void ArtikelSource::SetVoorraad(double voorraad) {
    Zet(m_VnrVoorraad, voorraad, 3);
    Zet(m_VnrVrijeVoorraad, voorraad - GetInOrder(), 3);
    Zet(m_VnrLocatieVoorraad, voorraad, 3);
}

void ArtikelSource::SetInorder(double inorder) {
    Zet(m_VnrInOrder, inorder, 3);
    Zet(m_VnrVrijeVoorraad, GetOpVoorraad() - inorder, 3);
}

void ArtikelSource::SetInbestel(double inbestel) {
    Zet(m_VnrInBestel, inbestel, 3);
}

// ---- other readings

bool ArtikelSource::GetOpBon() const {
    return m_VnrOpBon <= 0 || GetFieldDOS(m_VnrOpBon).LowerCase() != "n";
}

t_ArtPluGroepLijst ArtikelSource::GetPluGroepen() const {
    t_ArtPluGroepLijst lijst;
    for (const t_VnrsPluGroep& paar : m_VnrsPluGroepen) {
        const int groep = StrToIntDef(GetFieldDOS(paar.plugroep), 0);
        if (groep > 0) lijst.emplace_back(groep, StrToIntDef(GetFieldDOS(paar.pluaantal), 1));
    }
    return lijst;
}

AnsiString ArtikelSource::GetKleur() const {
    return Tekst(m_VnrKleur);
}

AnsiString ArtikelSource::GetMaat() const {
    return Tekst(m_VnrMaat);
}

bool ArtikelSource::IsKMB() const {
    return !GetKleur().IsEmpty() || !GetMaat().IsEmpty();
}

AnsiString ArtikelSource::GetKleurMaatString() const {
    return ztlib::BestArticleCard::KleurMaatString(GetKleur(), GetMaat());
}

AnsiString ArtikelSource::GetVraagOm() const {
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetVraagOmVeld();
    return veld >= 0 ? GetFieldDOS(veld) : AnsiString();
}

ztlib::BestArticleCard::t_RegistratieActie ArtikelSource::GetRegistratieActie() const {
    std::unique_ptr<ztlib::BestCard> kaart(GetAsBestCard());
    return static_cast<const ztlib::BestArticleCard&>(*kaart).GetRegistratieActie();
}

int ArtikelSource::GetMinLeeftijd() const {
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetMinLeeftijdVeld();
    return veld > 0 ? StrToIntDef(GetFieldDOS(veld), 0) : 0;
}

double ArtikelSource::GetInhoud() const {
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetInhoudVeld();
    return veld > 0 ? ztlib::StrToDbl(GetFieldDOS(veld)) : 0.0;
}

long ArtikelSource::ZoekBarcode(const AnsiString& barcode, double& aantal, double& brutoPrijs) {
    const int veld = VeldZoek("bar?ode", zmBevat, true);
    // Without a barcode field of its own the file has only extra barcodes.
    if (veld >= 0) {
        const long recnr = FindFirst(barcode, barcode, veld, nullptr, nullptr, 0);
        if (recnr > 0 && GetFieldDOS(veld).LowerCase() == barcode.LowerCase()) {
            aantal = 0;
            brutoPrijs = 0;
            return recnr;
        }
    }
    ztlib::BarcodeExtra extra;
    const long recnr = extra.ZoekBarcode(barcode, aantal, brutoPrijs);
    if (recnr > 0) ReadRecord(nullptr, recnr);
    return recnr;
}

}  // namespace Devudo

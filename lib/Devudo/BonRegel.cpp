#include "Devudo/BonRegel.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "Devudo/ArtikelSource.h"
#include "Devudo/MenuKaart.h"
#include "Devudo/ProxyComm.h"
#include "Devudo/SpaarPunten.h"
#include "Zelto/EZelto.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"

namespace Devudo {

t_BonRegel::t_BonRegel(ztlib::BestArticleCard* card) : articleCard(card) {
    if (card != nullptr) {
        artNr = card->GetNr();
        artNrPnt = card->GetNrPnt();
    }
}

t_BonRegel::t_BonRegel(const t_BonRegel& other)
    : aantal(other.aantal),
      omschrijving(other.omschrijving),
      bontekst(other.bontekst),
      inkoopprijs(other.inkoopprijs),
      prijsExclBtw(other.prijsExclBtw),
      geenKorting(other.geenKorting),
      statiegeld(other.statiegeld),
      kenmerk1(other.kenmerk1),
      kenmerk2(other.kenmerk2),
      omzetten(other.omzetten),
      prijsPer(other.prijsPer),
      eenheid(other.eenheid),
      gang(other.gang),
      tekstLocaties(other.tekstLocaties),
      activiteit(other.activiteit),
      achterafWegen(other.achterafWegen),
      betMetPunten(other.betMetPunten),
      punten(other.punten),
      bereidingswijzen(other.bereidingswijzen),
      setRegels(other.setRegels),
      basisPrijs(other.basisPrijs),
      prijsType(other.prijsType),
      korting(other.korting),
      kortingsType(other.kortingsType),
      readonly(other.readonly),
      tweedeHands(other.tweedeHands ? std::make_unique<OrvTweedeHands::stArt>(*other.tweedeHands) : nullptr),
      menuKaart(other.menuKaart ? std::make_unique<MenuKaart>(*other.menuKaart) : nullptr),
      menu(other.menu),
      puntPrijs(other.puntPrijs),
      kaarten(other.kaarten),
      opBon(other.opBon),
      inleveringPunten(other.inleveringPunten),
      nietVerdichten(other.nietVerdichten),
      origPrijs(other.origPrijs),
      artNr(other.artNr),
      artNrPnt(other.artNrPnt),
      articleCard(other.articleCard ? std::make_unique<ztlib::BestArticleCard>(*other.articleCard) : nullptr),
      stuksRec(other.stuksRec),
      medewerker(other.medewerker),
      inhoud(other.inhoud),
      cadeaukaartNr(other.cadeaukaartNr),
      fashionChequeKaartNr(other.fashionChequeKaartNr),
      samengesteld(other.samengesteld),
      component(other.component) {}

t_BonRegel& t_BonRegel::operator=(const t_BonRegel& other) {
    if (this != &other) {
        // Copy first and swap in, so a failing copy leaves this line whole.
        t_BonRegel kopie(other);
        *this = std::move(kopie);
    }
    return *this;
}

t_BonRegel& t_BonRegel::operator=(t_BonRegel&& other) noexcept = default;
t_BonRegel::t_BonRegel(t_BonRegel&& other) noexcept = default;
t_BonRegel::~t_BonRegel() = default;

void t_BonRegel::SetSpeciaalArtikel(e_SpeciaalArtikel code) {
    articleCard.reset();
    artNrPnt = 0;
    artNr = code;
}

void t_BonRegel::SetArticleCard(ztlib::BestArticleCard* card) {
    articleCard.reset(card);
}

ArtikelId t_BonRegel::getArtikelId() const {
    return ArtikelId(artNr, artNrPnt);
}

AnsiString t_BonRegel::BepaalLocatie(ArtikelSource& source) const {
    // A number that is not on file must not give the location of the card
    // the search stopped at.
    if (artNr <= 0 || source.ReadKaartNr(artNr) <= 0) return AnsiString();
    return source.GetLocatie();
}

bool t_BonRegel::LeesMenuKaart() {
    if (!menuKaart) menuKaart = std::make_unique<MenuKaart>();
    return menuKaart->Inlezen(getArtikelId());
}

void t_BonRegel::setTweedeHands(const OrvTweedeHands::stArt& art) {
    tweedeHands = std::make_unique<OrvTweedeHands::stArt>(art);
}

void t_BonRegel::clearTweedeHands() {
    tweedeHands.reset();
}

bool t_BonRegel::getTweedeHands(OrvTweedeHands::stArt& art) const {
    if (!tweedeHands) return false;
    art = *tweedeHands;
    return true;
}

namespace {

// Decimal digits with an optional minus sign, within the range of int64_t.
bool IsInt64Tekst(const AnsiString& tekst) {
    const std::string& s = tekst.str();
    const size_t begin = !s.empty() && s[0] == '-' ? 1 : 0;
    if (begin == s.size()) return false;
    for (size_t i = begin; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    errno = 0;
    char* eind = nullptr;
    (void)std::strtoll(s.c_str(), &eind, 10);
    return errno != ERANGE && eind == s.c_str() + s.size();
}

}  // namespace

void t_BonRegel::SetFashionChequeKaartNr(const AnsiString& kaartnr) {
    if (cadeaukaartNr != ztlib::JaarNr())
        throw ztlib::EMLogic("Voorwaarde niet voldaan: CadeaukaartNr == JaarNr()", ZT_SOURCE_LOCATION);
    if (kaartnr.Length() > 19)
        throw ztlib::EMLogic("Voorwaarde niet voldaan: kaartnr.Length() <= 19", ZT_SOURCE_LOCATION);
    // The number is stored as a signed 64-bit integer: anything else would
    // come back as another card.
    if (!kaartnr.IsEmpty() && !IsInt64Tekst(kaartnr))
        throw ztlib::EMLogic("Voorwaarde niet voldaan: IsInt64Tekst(kaartnr)", ZT_SOURCE_LOCATION);
    fashionChequeKaartNr = kaartnr;
}

// ---- amounts

double t_BonRegel::getPrijs() const {
    if (betMetPunten) return 0;
    return rondaf(GetTotaleBereidingsToeslag(bereidingswijzen) + basisPrijs, 2);
}

double t_BonRegel::Basis() const {
    if (HeeftEenheidsPrijs()) return rondaf(getPrijs() * aantal / prijsPer, 2);
    return getPrijs() * aantal;
}

double t_BonRegel::GetBedrag() const {
    if (betMetPunten) return 0;
    return rondaf((100 - korting) * 0.01 * Basis(), 2);
}

double t_BonRegel::getBedragZKT() const {
    if (betMetPunten) return 0;
    return rondaf(Basis(), 2);
}

double t_BonRegel::getKortingsBedrag() const {
    const double z = getBedragZKT();
    return rondaf(z - rondaf((100 - korting) * z * 0.01, 2), 2);
}

double t_BonRegel::getPrijsExcl(TDateTime datum) const {
    return prijsExclBtw ? getPrijs() : omzetten.BrutoNaarNetto(getPrijs(), datum);
}

double t_BonRegel::getPrijsIncl(TDateTime datum) const {
    return prijsExclBtw ? omzetten.NettoNaarBruto(getPrijs(), datum) : getPrijs();
}

double t_BonRegel::getBedragExcl(TDateTime datum) const {
    return prijsExclBtw ? GetBedrag() : omzetten.BrutoNaarNetto(GetBedrag(), datum);
}

double t_BonRegel::getBedragIncl(TDateTime datum) const {
    return prijsExclBtw ? omzetten.NettoNaarBruto(GetBedrag(), datum) : GetBedrag();
}

double t_BonRegel::BepaalInkoopBedrag() const {
    if (HeeftEenheidsPrijs()) return rondaf(inkoopprijs * aantal / prijsPer, 2);
    return rondaf(inkoopprijs * aantal, 2);
}

double t_BonRegel::BepaalMargeBedrag(TDateTime datum) const {
    // Netted down whatever prijsExclBtw says.
    return omzetten.BrutoNaarNetto(GetBedrag(), datum) - BepaalInkoopBedrag();
}

double t_BonRegel::BepaalMargePerc(TDateTime datum) const {
    const double n = omzetten.BrutoNaarNetto(GetBedrag(), datum);
    const double i = BepaalInkoopBedrag();
    if (n < -0.00001 || n > 0.00001) return (n - i) * 100 / n;
    return 0;
}

bool t_BonRegel::IsOnderInkoop(TDateTime datum) const {
    if (inkoopprijs == 0) return false;
    return rondaf((100 - korting) * getPrijsExcl(datum) * 0.01, 2) < inkoopprijs;
}

bool t_BonRegel::HeeftEenheidsPrijs() const {
    return !eenheid.Trim().IsEmpty() && prijsPer > 0;
}

AnsiString t_BonRegel::PrijsPerString() const {
    AnsiString s = ztlib::Dbl2Str(getPrijs(), 14, 2, true).Trim() + "/";
    if (prijsPer >= 2) s += IntToStr(prijsPer);
    return s + eenheid;
}

bool t_BonRegel::HeeftKorting() const {
    const AnsiString kortingsBedrag = _TAAL("Kortingsbedrag");
    for (const auto& bw : bereidingswijzen)
        if (bw.GetTekst().SubString(1, kortingsBedrag.Length()) == kortingsBedrag) return true;
    return korting > 0 || origPrijs > basisPrijs;
}

bool t_BonRegel::MagVerdichten() const {
    return !nietVerdichten && !readonly && stuksRec == ztlib::JaarNr() && !samengesteld && !component &&
           GetMenu() == 0;
}

t_BonRegel::operator WalletOrderRegel() const {
    const double bedrag = GetBedrag();
    return WalletOrderRegel(static_cast<int32_t>(aantal), IntToStr(artNr), omschrijving,
                            omschrijving.LowerCase() == "refund_balance" ? -bedrag : bedrag,
                            omzetten.BerekenSamengesteldBtwPerc(Now()));
}

void t_BonRegel::VulVanArtKaart(ArtikelSource& source, TDateTime datum) {
    std::unique_ptr<ztlib::BestCard> kaart(source.GetAsBestCard());
    auto* artikel = dynamic_cast<ztlib::BestArticleCard*>(kaart.get());
    if (artikel == nullptr) throw ztlib::EMLogic("Voorwaarde niet voldaan: ArticleCard", ZT_SOURCE_LOCATION);
    kaart.release();
    artNr = StrToIntDef(source.GetFieldDOS(42).Trim(), 0);
    artNrPnt = source.GetRecordNummer();
    articleCard.reset(artikel);

    omschrijving = source.GetOmschrijving();
    bontekst = source.GetBonTekst();
    inkoopprijs = source.GetInkoopPrijs();
    gang = source.GetGang();
    activiteit = source.GetActiviteit();
    opBon = source.GetOpBon();
    setKorting(0, kstNormaal);
    origPrijs = source.GetBrutoPrijs(false, nullptr, datum);
    const std::optional<double> sales = source.GetSalesPrijs(datum);
    if (sales && *sales != 0)
        setPrijs(*sales, ptSalesPrijs);
    else
        setPrijs(source.GetBrutoPrijs(false, nullptr, datum), ptNormaal);
    source.GetEenheid(eenheid, prijsPer);
    source.GetOmzetten(omzetten);
    // Unit-price lines are never merged.
    if (!eenheid.IsEmpty()) nietVerdichten = true;
    punten = SpaarPunten::Object()->GetPuntenOpAantal(omzetten.GetEersteGroep()) + artikel->GetSpaarpunten();
    inhoud = source.GetInhoud();
}

std::ostream& operator<<(std::ostream& os, const t_BonRegel& regel) {
    os << "Devudo::t_BonRegel " << static_cast<const void*>(&regel) << " ["
       << "artnr: " << regel.artNr << ", aantal: " << regel.aantal << ", prijs: " << regel.basisPrijs
       << ", pt: " << static_cast<int>(regel.prijsType) << ", korting: " << regel.korting;
    if (!regel.bontekst.empty())
        os << ", bontekst: " << regel.bontekst.front();
    else
        os << ", oms: " << regel.omschrijving;
    return os << "]";
}

std::ostream& operator<<(std::ostream& os, const std::vector<t_BonRegel>& regels) {
    os << "Devudo::t_BonRegels " << static_cast<const void*>(&regels) << " [\n";
    for (size_t i = 0; i < regels.size(); ++i) os << "  (" << i << ") => " << regels[i] << "\n";
    return os << "]\n";
}

}  // namespace Devudo

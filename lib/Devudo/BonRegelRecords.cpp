#include "Devudo/BonRegelRecords.h"

#include <cstring>

#include "Devudo/BonRegel.h"
#include "Zelto/EZelto.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"

namespace Devudo {

using ztlib::LeegRecord;
using ztlib::LeesNaamVeld;
using ztlib::SchrijfNaamVeld;

uint16_t StatiegeldCenten(double statiegeld) {
    const double centen = rondaf(statiegeld * 100, 0);
    if (!(centen >= 0 && centen <= 65535))
        throw ztlib::EMRuntime(_TAAL("Statiegeld per stuk moet tussen 0,00 en 655,35 liggen: ") +
                                   ztlib::FormatDouble(statiegeld, 2, 2, false),
                               ZT_OPERATION_LOCATION("StatiegeldCenten"));
    return static_cast<uint16_t>(centen);
}

namespace {

double UitCenten(uint16_t centen) {
    return rondaf(centen * 0.01, 2);
}

// The flags both records share in their low byte.
uint8_t BasisVlaggen(const t_BonRegel& regel) {
    uint8_t v = 0;
    if (regel.GetNietVerdichten()) v |= kVlagNietVerdichten;
    if (regel.geenKorting) v |= kVlagGeenKorting;
    v |= static_cast<uint8_t>((regel.GetMenu() & 3) << 5);
    if (regel.achterafWegen) v |= kVlagAchterafWegen;
    return v;
}

void LeesBasisVlaggen(t_BonRegel& regel, unsigned vlaggen) {
    regel.nietVerdichten = (vlaggen & kVlagNietVerdichten) != 0;
    regel.geenKorting = (vlaggen & kVlagGeenKorting) != 0;
    regel.menu = (vlaggen >> 5) & 3;
    regel.achterafWegen = (vlaggen & kVlagAchterafWegen) != 0;
}

// Writes the gift card, or the FashionCheque number when the line has one;
// true for the latter.
bool SchrijfKaart(uint8_t (&kaart)[8], const t_BonRegel& regel) {
    std::memset(kaart, 0, sizeof kaart);
    if (regel.fashionChequeKaartNr.IsEmpty()) {
        const int16_t jaar = static_cast<int16_t>(regel.cadeaukaartNr.jaar);
        const int32_t nr = regel.cadeaukaartNr.nr;
        std::memcpy(kaart, &jaar, 2);
        std::memcpy(kaart + 2, &nr, 4);
        return false;
    }
    const int64_t nummer = StrToInt64Def(regel.fashionChequeKaartNr, 0);
    std::memcpy(kaart, &nummer, 8);
    return true;
}

ztlib::JaarNr LeesCadeaukaart(const uint8_t (&kaart)[8]) {
    int16_t jaar;
    int32_t nr;
    std::memcpy(&jaar, kaart, 2);
    std::memcpy(&nr, kaart + 2, 4);
    return ztlib::JaarNr(jaar, nr);
}

AnsiString LeesFashionCheque(const uint8_t (&kaart)[8]) {
    int64_t nummer;
    std::memcpy(&nummer, kaart, 8);
    return IntToStr(nummer);
}

}  // namespace

// ---- records from a line

namespace {

// The head both line records share. The deposit is checked before a byte
// of the record changes.
template <class R>
void VulKop(R& rec, long artNr, long artNrPnt, const AnsiString& omschrijving, double aantal, double prijs,
            double statiegeld) {
    const uint16_t centen = StatiegeldCenten(statiegeld);
    rec = LeegRecord<R>();
    rec.artNr = static_cast<int32_t>(artNr);
    rec.artNrPnt = static_cast<int32_t>(artNrPnt);
    SchrijfNaamVeld(rec.omschrijving, 31, omschrijving);
    rec.aantal = aantal;
    rec.basisPrijs = prijs;
    rec.statiegeld = centen;
}

template <class R>
void VulKop(R& rec, const t_BonRegel& r) {
    VulKop(rec, r.GetArtNr(), r.GetArtNrPnt(), r.omschrijving, r.aantal, r.getBasisPrijs(), r.statiegeld);
}

template <class R>
void VulKop(R& rec, const t_SetRegel& s) {
    VulKop(rec, s.artNr, s.artNrPnt, s.omschrijving, s.aantal, s.prijs, s.statiegeld);
    rec.vlaggen = kVlagSetRegel;
}

// Unit, purchase price, markers and activity: the first extension, and the
// same fields of the newer record.
template <class R>
void VulEenheid(R& rec, const t_BonRegel& r) {
    rec.prijsPer = static_cast<int32_t>(r.prijsPer);
    SchrijfNaamVeld(rec.eenheid, 7, r.eenheid);
    rec.inkoopprijs = r.inkoopprijs;
    rec.kenmerk1 = r.kenmerk1;
    rec.kenmerk2 = r.kenmerk2;
    rec.activiteit = static_cast<int32_t>(r.activiteit);
}

// The fields the storing code completes in both layouts; the flags are the
// caller's, as their bits differ.
template <class R>
void VulAanvullingVelden(R& rec, const t_BonRegel& r) {
    rec.punten = static_cast<uint16_t>(r.punten);
    rec.origPrijs = r.GetOrigPrijs();
    rec.stuksJaar = static_cast<int16_t>(r.GetStuksRec().jaar);
    rec.stuksNr = r.GetStuksRec().nr;
    rec.medewerker = static_cast<int32_t>(r.GetMedewerker());
    rec.inhoud = r.GetInhoud();
}

template <class R>
void LeesKop(t_SetRegel& s, const R& rec) {
    s.aantal = rec.aantal;
    s.artNr = rec.artNr;
    s.artNrPnt = rec.artNrPnt;
    s.omschrijving = LeesNaamVeld(rec.omschrijving, sizeof rec.omschrijving);
    s.prijs = rec.basisPrijs;
    s.statiegeld = UitCenten(rec.statiegeld);
}

}  // namespace

tv_kas_art_rgls& tv_kas_art_rgls::operator=(const t_BonRegel& regel) {
    VulKop(*this, regel);
    korting = regel.getKorting();
    bedrag = regel.GetBedrag();
    omzetGroep = regel.omzetten.GetEersteGroep();
    btwCode = regel.omzetten.GetEersteBtw();
    vlaggen = BasisVlaggen(regel);
    return *this;
}

tv_kas_art_rgls& tv_kas_art_rgls::operator=(const t_SetRegel& set) {
    VulKop(*this, set);
    bedrag = set.bedrag;
    return *this;
}

tv_kas_art_rgls_ex& tv_kas_art_rgls_ex::operator=(const t_BonRegel& regel) {
    *this = LeegRecord<tv_kas_art_rgls_ex>();
    VulEenheid(*this, regel);
    prijsType = regel.getPrijsType();
    kortingsType = regel.getKortingsType();
    return *this;
}

tv_kas_art_rgls2& tv_kas_art_rgls2::operator=(const t_BonRegel& regel) {
    VulKop(*this, regel);
    prijsType = regel.getPrijsType();
    korting = regel.getKorting();
    kortingsType = regel.getKortingsType();
    vlaggen = BasisVlaggen(regel);
    if (regel.betMetPunten) vlaggen |= kBetMetPunten;
    if (!regel.GetOpBon()) vlaggen |= kNietOpBon;
    if (regel.GetInleveringPunten()) vlaggen |= kInleveringPunten;
    gang = static_cast<uint8_t>(regel.gang);
    VulEenheid(*this, regel);
    puntPrijs = static_cast<int32_t>(regel.GetPuntPrijs());
    return *this;
}

tv_kas_art_rgls2& tv_kas_art_rgls2::operator=(const t_SetRegel& set) {
    VulKop(*this, set);
    return *this;
}

void VulAanvulling(tv_kas_art_rgls_ex2& rec, const t_BonRegel& regel) {
    rec = LeegRecord<tv_kas_art_rgls_ex2>();
    VulAanvullingVelden(rec, regel);
    rec.puntPrijs = static_cast<int32_t>(regel.GetPuntPrijs());
    if (regel.betMetPunten) rec.vlaggen |= tv_kas_art_rgls_ex2::kBetMetPunten;
    if (!regel.GetOpBon()) rec.vlaggen |= tv_kas_art_rgls_ex2::kNietOpBon;
    if (regel.GetInleveringPunten()) rec.vlaggen |= tv_kas_art_rgls_ex2::kInleveringPunten;
    if (regel.IsSamengesteld()) rec.vlaggen |= tv_kas_art_rgls_ex2::kSamengesteld;
    if (regel.IsComponent()) rec.vlaggen |= tv_kas_art_rgls_ex2::kComponent;
    if (SchrijfKaart(rec.kaart, regel)) rec.vlaggen |= tv_kas_art_rgls_ex2::kFashionCheque;
    rec.gang = static_cast<uint8_t>(regel.gang);
}

void VulAanvulling(tv_kas_art_rgls2& rec, const t_BonRegel& regel) {
    VulAanvullingVelden(rec, regel);
    rec.vlaggen &=
        ~(tv_kas_art_rgls2::kFashionCheque | tv_kas_art_rgls2::kSamengesteld | tv_kas_art_rgls2::kComponent);
    if (SchrijfKaart(rec.kaart, regel)) rec.vlaggen |= tv_kas_art_rgls2::kFashionCheque;
    if (regel.IsSamengesteld()) rec.vlaggen |= tv_kas_art_rgls2::kSamengesteld;
    if (regel.IsComponent()) rec.vlaggen |= tv_kas_art_rgls2::kComponent;
}

void LeesAanvulling(t_BonRegel& regel, const tv_kas_art_rgls_ex2& rec) {
    regel.SetPuntPrijs(rec.puntPrijs);
    regel.betMetPunten = (rec.vlaggen & tv_kas_art_rgls_ex2::kBetMetPunten) != 0;
    regel.gang = rec.gang;
    regel.SetOpBon((rec.vlaggen & tv_kas_art_rgls_ex2::kNietOpBon) == 0);
    regel.SetInleveringPunten((rec.vlaggen & tv_kas_art_rgls_ex2::kInleveringPunten) != 0, rec.puntPrijs);
    regel.punten = rec.punten;
    regel.SetOrigPrijs(rec.origPrijs);
    regel.SetStuksRec(ztlib::JaarNr(rec.stuksJaar, rec.stuksNr));
    regel.SetMedewerker(rec.medewerker);
    regel.SetInhoud(rec.inhoud);
    if (rec.vlaggen & tv_kas_art_rgls_ex2::kFashionCheque) {
        regel.SetCadeaukaartNr(ztlib::JaarNr());
        regel.SetFashionChequeKaartNr(LeesFashionCheque(rec.kaart));
    } else {
        regel.SetCadeaukaartNr(LeesCadeaukaart(rec.kaart));
    }
    regel.SetSamengesteld((rec.vlaggen & tv_kas_art_rgls_ex2::kSamengesteld) != 0);
    regel.SetComponent((rec.vlaggen & tv_kas_art_rgls_ex2::kComponent) != 0);
}

// ---- lines from records

t_BonRegel& t_BonRegel::operator=(const tv_kas_art_rgls& rec) {
    artNr = rec.artNr;
    artNrPnt = rec.artNrPnt;
    omschrijving = LeesNaamVeld(rec.omschrijving, sizeof rec.omschrijving);
    aantal = rec.aantal;
    basisPrijs = rec.basisPrijs;
    korting = rec.korting;
    LeesBasisVlaggen(*this, rec.vlaggen);
    statiegeld = UitCenten(rec.statiegeld);
    return *this;
}

t_BonRegel& t_BonRegel::operator=(const tv_kas_art_rgls_ex& rec) {
    prijsPer = rec.prijsPer;
    eenheid = LeesNaamVeld(rec.eenheid, sizeof rec.eenheid);
    inkoopprijs = rec.inkoopprijs;
    kenmerk1 = rec.kenmerk1;
    kenmerk2 = rec.kenmerk2;
    prijsType = static_cast<t_PrijsType>(rec.prijsType);
    kortingsType = static_cast<t_KortingsType>(rec.kortingsType);
    activiteit = rec.activiteit;
    return *this;
}

t_BonRegel& t_BonRegel::operator=(const tv_kas_art_rgls2& rec) {
    artNr = rec.artNr;
    artNrPnt = rec.artNrPnt;
    omschrijving = LeesNaamVeld(rec.omschrijving, sizeof rec.omschrijving);
    aantal = rec.aantal;
    basisPrijs = rec.basisPrijs;
    prijsType = static_cast<t_PrijsType>(rec.prijsType);
    korting = rec.korting;
    kortingsType = static_cast<t_KortingsType>(rec.kortingsType);
    LeesBasisVlaggen(*this, rec.vlaggen);
    betMetPunten = (rec.vlaggen & tv_kas_art_rgls2::kBetMetPunten) != 0;
    SetOpBon((rec.vlaggen & tv_kas_art_rgls2::kNietOpBon) == 0);
    // The course lives in byte 81; records that kept it in flag bits 3 and
    // 4 instead are read from there.
    gang = rec.gang != 0 ? rec.gang : (rec.vlaggen >> 3) & 3;
    statiegeld = UitCenten(rec.statiegeld);
    prijsPer = rec.prijsPer;
    eenheid = LeesNaamVeld(rec.eenheid, sizeof rec.eenheid);
    inkoopprijs = rec.inkoopprijs;
    kenmerk1 = rec.kenmerk1;
    kenmerk2 = rec.kenmerk2;
    activiteit = rec.activiteit;
    SetPuntPrijs(rec.puntPrijs);
    inleveringPunten = (rec.vlaggen & tv_kas_art_rgls2::kInleveringPunten) != 0;
    punten = rec.punten;
    origPrijs = rec.origPrijs;
    stuksRec = ztlib::JaarNr(rec.stuksJaar, rec.stuksNr);
    medewerker = rec.medewerker;
    inhoud = rec.inhoud;
    if (rec.vlaggen & tv_kas_art_rgls2::kFashionCheque) {
        cadeaukaartNr = ztlib::JaarNr();
        fashionChequeKaartNr = LeesFashionCheque(rec.kaart);
    } else {
        cadeaukaartNr = LeesCadeaukaart(rec.kaart);
        fashionChequeKaartNr = AnsiString();
    }
    samengesteld = (rec.vlaggen & tv_kas_art_rgls2::kSamengesteld) != 0;
    component = (rec.vlaggen & tv_kas_art_rgls2::kComponent) != 0;
    return *this;
}

t_SetRegel& t_SetRegel::operator=(const tv_kas_art_rgls& rec) {
    LeesKop(*this, rec);
    bedrag = rec.bedrag;
    return *this;
}

t_SetRegel& t_SetRegel::operator=(const tv_kas_art_rgls2& rec) {
    LeesKop(*this, rec);
    bedrag = rondaf(aantal * prijs, 2);
    return *this;
}

}  // namespace Devudo

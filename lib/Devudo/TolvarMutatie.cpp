#include "Devudo/TolvarMutatie.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "Devudo/ArtikelSource.h"
#include "Devudo/BetaalWijzen.h"
#include "Devudo/OrvSettings.h"
#include "Devudo/SpaarPunten.h"
#include "Zelto/text/Controle.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/Exception.h"
#include "system/IniFiles.h"

namespace Devudo {

namespace {

double r2(double v) {
    return rondaf(v, 2);
}

// The first and the last account of the payment methods.
constexpr int kEersteBetaalRek = 20;
constexpr int kLaatsteBetaalRek = 39;

}  // namespace

// ---------------------------------------------------------------- t_RekRegel

AnsiString t_RekRegel::toString() const {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%03d", static_cast<int>(RekNr));
    return AnsiString("t_RekRegel[RekNr:") + nr + ", Bedrag:" + ztlib::BedragToStr(Bedrag) + "]";
}

// -------------------------------------------------------------- AanbetNummer

bool AanbetNummer::operator==(const AanbetNummer& o) const {
    return m_Soort == o.m_Soort && m_Nummer.jaar == o.m_Nummer.jaar && m_Nummer.nr == o.m_Nummer.nr;
}

bool AanbetNummer::operator<(const AanbetNummer& o) const {
    if (m_Soort != o.m_Soort) return m_Soort < o.m_Soort;
    if (m_Nummer.jaar != o.m_Nummer.jaar) return m_Nummer.jaar < o.m_Nummer.jaar;
    return m_Nummer.nr < o.m_Nummer.nr;
}

AnsiString AanbetNummer::String() const {
    if (m_Soort == atGeen) return "(geen)";
    const char* soort = m_Soort == atOrder ? "Order" : m_Soort == atFactuur ? "Factuur" : "";
    return AnsiString(soort) + " " + m_Nummer.String(2, 6);
}

// ----------------------------------------------------------------------- Naw

Naw::Naw(const std::vector<AnsiString>& lijst) {
    AnsiString* velden[kAantal] = {&Naam, &Adres,          &Postcode,     &Plaats,
                                   &Land, &ContactPersoon, &KostenPlaats, &OpgehaaldDoor};
    for (size_t i = 0; i < lijst.size() && i < static_cast<size_t>(kAantal); ++i) *velden[i] = lijst[i];
}

std::vector<AnsiString> Naw::getAsLijst() const {
    return {Naam, Adres, Postcode, Plaats, Land, ContactPersoon, KostenPlaats, OpgehaaldDoor};
}

void Naw::VulVanKaart(const RelatieSource& kaart) {
    Naam = kaart.GetNaam();
    Adres = kaart.GetAdres();
    Postcode = kaart.GetPostcode();
    Plaats = kaart.GetPlaats();
    Land = kaart.GetField(ztlib::TBestSource::veldLand);
    ContactPersoon = kaart.GetField(ztlib::TBestSource::veldContactpersoon);
}

// -------------------------------------------------------------- TolvarMutatie

TolvarMutatie::TolvarMutatie() = default;

double TolvarMutatie::BerekenTotaal(const std::map<int, t_OmzetGrp>& groepen, double statiegeldInRegels,
                                    double statiegeldRegels, double inkoop2deHands, double verkoop2deHands,
                                    double leengeld, double totaalBtw, double totaalExcl, bool exclBtw) {
    double totaal = 0;
    if (exclBtw) {
        totaal = r2(totaalBtw + totaalExcl);
    } else {
        for (const auto& [nr, groep] : groepen) totaal = r2(totaal + groep.brutoTotaal);
        totaal = r2(totaal + statiegeldInRegels);
        totaal = r2(totaal + statiegeldRegels);
        totaal = r2(totaal + verkoop2deHands);
    }
    totaal = r2(totaal + inkoop2deHands);
    return r2(totaal + leengeld);
}

TolvarMutatie::TolvarMutatie(int boekJaar, long dagNr, long dagVolgNr, TDateTime datumTijd, long medewerker,
                             const std::vector<t_BonRegel>& bonRegels,
                             const std::vector<t_BetaalRegel>& betaalRegels, RelatieId relatie,
                             const ztlib::JaarNr& orderNr, int bestelNr, long zadirNr, double uitgesteld,
                             bool exclusiefBtw, const AanbetNummer& aanbetaling)
    : m_BoekJaar(boekJaar),
      m_DagNr(static_cast<int32_t>(dagNr)),
      m_DagVolgNr(static_cast<int32_t>(dagVolgNr)),
      m_DatumTijd(datumTijd),
      m_Medewerker(static_cast<int32_t>(medewerker)),
      m_Relatie(relatie),
      m_OrderNr(orderNr),
      m_BonRegels(bonRegels),
      m_ExclusiefBtw(exclusiefBtw),
      m_BestelNr(bestelNr),
      m_ZadirNr(static_cast<int32_t>(zadirNr)),
      m_AanbetalingsNr(aanbetaling) {
    const TDateTime boekDatum = getBoekDatum();

    // 2-3: name and address, and whether the customer earns points.
    bool puntenToegestaan = false;
    if (m_Relatie != RelatieId::NUL) {
        RelatieSource kaart;
        kaart.Read(m_Relatie, nullptr);
        m_Naw.VulVanKaart(kaart);

        const auto ini = OpenAdminIni();
        const long artPunten = ini->ReadInteger("Betaalwijze", "ArtnrPuntenAanArt", 0);
        const long artKorting = ini->ReadInteger("Betaalwijze", "ArtnrKortingAanArt", 0);
        bool metPunten = false, metKorting = false;
        for (const auto& regel : m_BonRegels) {
            if (artPunten >= 1 && regel.GetArtNr() == artPunten) metPunten = true;
            if (artKorting >= 1 && regel.GetArtNr() == artKorting) metKorting = true;
        }
        SpaarPunten* punten = SpaarPunten::Object();
        puntenToegestaan = punten->GetPuntenToegestaan(betaalRegels, metPunten, metKorting);
        m_OmzetPunten = puntenToegestaan ? punten->BepaalPuntenOpOmzet(m_BonRegels) : 0;
    }
    if (!puntenToegestaan) {
        for (auto& regel : m_BonRegels) {
            if (regel.GetInleveringPunten()) continue;
            regel.punten = 0;
            regel.SetPuntPrijs(0);
        }
    }

    // 4: second-hand lines and down payments.
    bool inkoop2deHandsRegel = false, verkoop2deHandsRegel = false;
    double aanbetaald = 0;
    for (const auto& regel : m_BonRegels) {
        if (regel.IsSpeciaalArtikel(saInkoop2deHands)) inkoop2deHandsRegel = true;
        if (regel.IsSpeciaalArtikel(saVerkoop2deHands)) verkoop2deHandsRegel = true;
        if (regel.IsSpeciaalArtikel(saAanbetaling)) aanbetaald += regel.GetBedrag();
    }
    aanbetaald = r2(aanbetaald);

    // 5: revenue and VAT.
    std::map<int, t_OmzetGrp> groepen;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0;
    VerzamelBedragen(boekDatum, m_BonRegels, groepen, d1, d2, d3, d4, d5, m_ExclusiefBtw, d6);
    t_BtwRegel btw[5];
    double totaalBtw = 0, totaalExcl = 0;
    MaakBtwRegels(boekDatum, groepen, d1, d2, d4, d5, btw, totaalBtw, totaalExcl);

    // 6: total.
    const double totaal = BerekenTotaal(groepen, d1, d2, d3, d4, d6, totaalBtw, totaalExcl, m_ExclusiefBtw);
    const bool geenAanbetaling = aanbetaling == AanbetNummer();
    m_TotaalBedrag = geenAanbetaling ? totaal : aanbetaald;

    // 7: the rounding difference between prices and VAT lands on the first
    // revenue group and on the largest VAT line.
    const double verschil = r2(m_TotaalBedrag - (totaalBtw + totaalExcl) - d3 - d6);
    if (verschil != 0) {
        if (!groepen.empty()) {
            auto& eerste = groepen.begin()->second;
            eerste.nettoTotaal = r2(eerste.nettoTotaal + verschil);
        }
        int grootste = 0;
        for (int k = 1; k <= 4; ++k)
            if (btw[k].Omzet > 0 && (grootste == 0 || btw[k].Omzet > btw[grootste].Omzet)) grootste = k;
        btw[grootste].Omzet = r2(btw[grootste].Omzet + verschil);
    }

    // 8: VAT lines of the codes the lines' revenue splits name.
    std::set<int> codes;
    for (const auto& regel : m_BonRegels)
        for (int i = 0; i < regel.omzetten.GetAantalRegels(); ++i)
            codes.insert(regel.omzetten.GetOmzetRegel(i).btw);
    for (int k = 0; k <= 4; ++k)
        if (codes.count(k)) m_BtwRegels.push_back(btw[k]);

    // 9: payments.
    double betaald = 0;
    bool uitgesteldRegel = false;
    for (const auto& b : betaalRegels) {
        betaald = r2(betaald + b.Bedrag);
        if (b.BetWijze == bwUitgesteld) uitgesteldRegel = true;
    }
    const double teBetalen = r2(m_TotaalBedrag + uitgesteld);
    double afronding = 0;
    if (OrvSettings::Object()->ContantAfronden) {
        const double c = r2(betaald - teBetalen);
        const double w = ztlib::RondafVeelvoud(c, 0.05);
        if (w >= 0) {
            afronding = r2(c - w);
            betaald = r2(betaald - w);
        }
    } else if (betaald > teBetalen) {
        betaald = teBetalen;
    }
    betaald = r2(betaald);

    // 10: account lines.
    m_RekRegels.emplace_back(1, betaald);
    if (geenAanbetaling) {
        const double a = r2(uitgesteld + m_TotaalBedrag - betaald + afronding);
        if (uitgesteld != 0 || a != 0 || uitgesteldRegel) m_RekRegels.emplace_back(30, 0.0 - uitgesteld);
        if ((a != 0 || uitgesteld != 0) && !uitgesteldRegel) m_RekRegels.emplace_back(30, a);
    }
    for (const auto& b : betaalRegels) {
        if (b.BetWijze < 1) continue;
        m_RekRegels.emplace_back(1, -b.Bedrag);
        m_RekRegels.emplace_back(GetBetaalRek(b.BetWijze), b.Bedrag);
    }
    if (afronding != 0) m_RekRegels.emplace_back(50, -afronding);
    if (geenAanbetaling) {
        if (inkoop2deHandsRegel) m_RekRegels.emplace_back(220, -d3);
        if (verkoop2deHandsRegel) {
            m_RekRegels.emplace_back(220, -d5);
            double marge = r2(d4 - d5);
            // The margin's VAT at the rate the VAT lines used for it.
            if (marge > 0) marge = r2(marge - MargeBtw(marge, btw[HoogBtwCode(btw)].BtwPerc));
            m_RekRegels.emplace_back(230, -marge);
        }
        for (int k = 1; k <= 4; ++k)
            if (btw[k].BtwBedrag != 0) m_RekRegels.emplace_back(9 + k, -btw[k].BtwBedrag);
        for (const auto& [nr, groep] : groepen) m_RekRegels.emplace_back(100 + nr, -groep.nettoTotaal);
        if (d1 != 0) m_RekRegels.emplace_back(210, -d1);
        if (d2 != 0) m_RekRegels.emplace_back(211, -d2);
        if (d6 != 0) {
            m_RekRegels.emplace_back(51, -d6);
            m_RekRegels.emplace_back(1, -d6);
            m_RekRegels.emplace_back(51, d6);
        }
    } else {
        m_RekRegels.emplace_back(aanbetaling.getSoort() == atOrder ? 6 : 7, -aanbetaald);
    }

    // 11: balance.
    CheckBalans(betaalRegels);
}

TolvarMutatie::TolvarMutatie(int boekJaar, long dagNr, long dagVolgNr, TDateTime datumTijd, long medewerker,
                             const std::vector<OpzichtRegel>& opzichtRegels, RelatieId relatie, int zadirNr,
                             uint64_t retourId)
    : m_BoekJaar(boekJaar),
      m_DagNr(static_cast<int32_t>(dagNr)),
      m_DagVolgNr(static_cast<int32_t>(dagVolgNr)),
      m_DatumTijd(datumTijd),
      m_Medewerker(static_cast<int32_t>(medewerker)),
      m_Relatie(relatie),
      m_OpzichtRegels(opzichtRegels),
      m_ZadirNr(zadirNr),
      m_OpzichtRetourId(retourId) {
    if (m_OpzichtRegels.empty()) throw Exception("Lege opzicht bon niet toegestaan.");
    if (m_Relatie != RelatieId::NUL) {
        RelatieSource kaart;
        kaart.Read(m_Relatie, nullptr);
        m_Naw.VulVanKaart(kaart);
    }
    for (const auto& r : m_OpzichtRegels) {
        if (retourId != 0 && r.aantal > 0)
            throw Exception("Er mogen geen positieve aantallen voorkomen in een opzicht retourboeking.");
        if (retourId == 0 && r.aantal < 0)
            throw Exception("Er mogen geen negatieve aantallen voorkomen in een opzichtboeking.");
    }
}

void TolvarMutatie::CheckBalans(const std::vector<t_BetaalRegel>& betaalRegels) const {
    double som = 0;
    for (const auto& r : m_RekRegels) som += r.Bedrag;
    if (r2(som) == 0) return;
    AnsiString log = AnsiString("Boeking niet in balans!\n") + "Jaar: " + IntToStr(m_BoekJaar) + "\n" +
                     "Mut: " + IntToStr(m_MuNr) + "\n";
    for (const auto& r : m_RekRegels) log += r.toString() + "\n";
    log += "Betaalregels:\n";
    for (const auto& b : betaalRegels) log += b.toString() + "\n";
    Log(LogError, log);
    throw Exception("Boeking niet in balans!\n(Details in log)");
}

TDateTime TolvarMutatie::getBoekDatum() const {
    return ztlib::JaarDagNrNaarDatum(m_BoekJaar, m_DagNr);
}

void TolvarMutatie::SetPostcode(const AnsiString& postcode) {
    const AnsiString tekst = postcode.Trim().UpperCase();
    if (tekst.IsEmpty()) {
        m_Postcode = AnsiString();
        return;
    }
    std::string zonder;
    for (char c : std::string(tekst.c_str(), tekst.Length()))
        if (c != ' ') zonder += c;
    const auto cijfer = [](char c) { return c >= '0' && c <= '9'; };
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (zonder.size() == 6 && cijfer(zonder[0]) && cijfer(zonder[1]) && cijfer(zonder[2]) &&
        cijfer(zonder[3]) && letter(zonder[4]) && letter(zonder[5])) {
        m_Postcode = AnsiString((zonder.substr(0, 4) + " " + zonder.substr(4)).c_str());
        return;
    }
    m_Postcode = tekst;
}

double TolvarMutatie::SomRek(int rek) const {
    double som = 0;
    for (const auto& r : m_RekRegels)
        if (r.RekNr == rek) som = r2(som + r.Bedrag);
    return som;
}

bool TolvarMutatie::HeeftRek(int rek) const {
    for (const auto& r : m_RekRegels)
        if (r.RekNr == rek) return true;
    return false;
}

bool TolvarMutatie::getIsContant() const {
    return SomRek(1) != 0;
}

bool TolvarMutatie::getIsBetaalwijze(t_TvBetaalWijze w) const {
    if (w == bwContant) return getIsContant();
    return HeeftRek(BetaalWijzen::GetObjectA()->GetBetWijze(w).Rek);
}

double TolvarMutatie::getBetaalwijze(t_TvBetaalWijze w) const {
    return SomRek(BetaalWijzen::GetObjectA()->GetBetWijze(w).Rek);
}

void TolvarMutatie::GetBetaalRegels(std::vector<t_BetaalRegel>& uit) const {
    const int hoogste = (m_BonRegels.empty() && m_Relatie != RelatieId::NUL) ? 38 : kLaatsteBetaalRek;
    const double contant = SomRek(1);
    const double afronding = SomRek(50);
    if (afronding != 0) uit.emplace_back(static_cast<t_TvBetaalWijze>(99), afronding);
    const double cash = r2(contant + m_Wisselgeld);
    if (cash != 0) uit.emplace_back(bwContant, cash);
    const BetaalWijzen* wijzen = BetaalWijzen::GetObjectA();
    for (const auto& r : m_RekRegels) {
        if (r.RekNr < kEersteBetaalRek || r.RekNr > hoogste) continue;
        const int wijze = wijzen->FindRek(r.RekNr);
        if (wijze >= 0) uit.emplace_back(static_cast<t_TvBetaalWijze>(wijze), r.Bedrag);
    }
}

int TolvarMutatie::GetBetaalPunten() const {
    const double waarde = SpaarPunten::Object()->Betaalwaarde;
    if (waarde <= 0) return 0;
    // A quotient meant to be n + 0.5 may come out a hair below it.
    return static_cast<int>(std::floor(SomRek(26) / waarde + 0.5 + 1e-9));
}

int TolvarMutatie::TotaalPuntenSaldo() const {
    const bool geenBijKorting = SpaarPunten::Object()->GeenPuntenBijKorting;
    long saldo = m_OmzetPunten;
    for (const auto& regel : m_BonRegels) {
        if (regel.GetInleveringPunten() || regel.betMetPunten)
            saldo -= regel.GetPuntBedrag();
        else if (!geenBijKorting || !regel.HeeftKorting())
            saldo += static_cast<long>(static_cast<double>(regel.punten) * regel.aantal);
    }
    return static_cast<int>(saldo);
}

bool TolvarMutatie::IsAanbetaling() const {
    return m_AanbetalingsNr.getSoort() != atGeen &&
           !(m_AanbetalingsNr.getNummer().jaar == 0 && m_AanbetalingsNr.getNummer().nr == 0);
}

bool TolvarMutatie::IsBeginBalansBoeking() const {
    if (m_Tekst != "Beginbalans") return false;
    int dag = 0, maand = 0, jaar = 0, uur = 0, minuut = 0, seconde = 0, ms = 0;
    ztlib::GetDMJ(m_DatumTijd, dag, maand, jaar);
    DecodeTime(m_DatumTijd, uur, minuut, seconde, ms);
    return dag == 1 && maand == 1 && uur == 0 && minuut == 0 && seconde == 0;
}

bool TolvarMutatie::getIsBPE(t_BPEType& soort) const {
    if (m_RekRegels.size() != 2) return false;
    switch (m_RekRegels[0].RekNr) {
        case 200:
            soort = bpeBreuk;
            return true;
        case 202:
            soort = bpePromotie;
            return true;
        case 204:
            soort = bpeEigenGebruik;
            return true;
        default:
            return false;
    }
}

bool TolvarMutatie::getIsVerkoop() const {
    t_BPEType soort;
    return !IsAanbetaling() && !getIsBPE(soort) && m_EersteBonRec > 0;
}

bool TolvarMutatie::getIsGecorrigeerd() const {
    const AnsiString tekst = AnsiString(" --- ") + _TAAL("Correctie") + " ---";
    for (const auto& regel : m_BonRegels)
        if (regel.getArtikelId() == ArtikelId() && regel.omschrijving == tekst) return true;
    return false;
}

double TolvarMutatie::getTotaalExclusief() const {
    double som = 0;
    for (const auto& b : m_BtwRegels) som = r2(som + b.Omzet);
    return som;
}

double TolvarMutatie::getTotaalStatiegeld() const {
    double som = 0;
    for (const auto& regel : m_BonRegels)
        som = r2(som + (regel.IsSpeciaalArtikel(saStatiegeld) ? regel.GetBedrag()
                                                              : regel.statiegeld * regel.aantal));
    return som;
}

uint8_t TolvarMutatie::getMutatieSoort() const {
    if (!m_OpzichtRegels.empty()) return 6;
    if (IsAanbetaling()) return 4;
    if (IsBeginBalansBoeking()) return 5;
    if (m_EersteBonRec > 0) return 0;
    if (m_RekRegels.size() != 2 || (m_RekRegels[1].RekNr != 2 && m_RekRegels[1].RekNr != 5)) return 3;
    return m_RekRegels[0].Bedrag > 0 ? 1 : 2;
}

}  // namespace Devudo

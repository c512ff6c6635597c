#pragma once
// A booked till transaction ("mutatie"): a settled receipt, a cash booking,
// a down payment, goods on approval or a credit, with its receipt lines, VAT
// lines, the till ledger account lines that make it balance, the customer
// and its links. Built in memory (number 0) from a receipt and its payments,
// or filled by a cursor from the till's record files.
//
// Account lines are signed: money received positive, revenue and
// liabilities negative; a transaction is in balance when they add up to 0
// after rounding to cents. Every sum is rounded with rondaf to 2 decimals.
#include <cstdint>
#include <map>
#include <vector>

#include "Devudo/BetaalRegel.h"
#include "Devudo/BonRegel.h"
#include "Devudo/BtwRegel.h"
#include "Devudo/BtwRegels.h"
#include "Devudo/ItemNummer.h"
#include "Devudo/OpzichtRegels.h"
#include "Devudo/RelatieSource.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

struct t_RekRegel {
    int32_t RekNr = 0;
    double Bedrag = 0;

    t_RekRegel() = default;
    t_RekRegel(int32_t rekNr, double bedrag) : RekNr(rekNr), Bedrag(bedrag) {}
    bool operator==(int32_t rek) const { return RekNr == rek; }
    bool operator!=(int32_t rek) const { return RekNr != rek; }
    // "t_RekRegel[RekNr:001, Bedrag:<amount>]".
    AnsiString toString() const;
};

enum e_AanbetType : uint8_t { atGeen = 0, atOrder = 1, atFactuur = 2 };

// The order or invoice that a down payment is for.
class AanbetNummer {
public:
    AanbetNummer() = default;
    AanbetNummer(e_AanbetType soort, const ztlib::JaarNr& nummer) : m_Soort(soort), m_Nummer(nummer) {}
    e_AanbetType getSoort() const { return m_Soort; }
    const ztlib::JaarNr& getNummer() const { return m_Nummer; }

    bool operator==(const AanbetNummer& o) const;
    bool operator!=(const AanbetNummer& o) const { return !(*this == o); }
    // By kind, then year, then number.
    bool operator<(const AanbetNummer& o) const;
    bool operator>(const AanbetNummer& o) const { return o < *this; }
    bool operator<=(const AanbetNummer& o) const { return !(o < *this); }
    bool operator>=(const AanbetNummer& o) const { return !(*this < o); }
    // "(geen)", or "Order 24.000012" / "Factuur 24.000012".
    AnsiString String() const;

private:
    e_AanbetType m_Soort = atGeen;
    ztlib::JaarNr m_Nummer;
};

// Name and address: name, address, postcode, city, country, contact person,
// cost centre, collected by.
class Naw {
public:
    static constexpr int kAantal = 8;
    Naw() = default;
    // Up to eight texts; missing ones stay empty.
    explicit Naw(const std::vector<AnsiString>& lijst);
    std::vector<AnsiString> getAsLijst() const;
    // The first six texts from the card; the last two are left alone.
    void VulVanKaart(const RelatieSource& kaart);

    AnsiString Naam, Adres, Postcode, Plaats, Land, ContactPersoon, KostenPlaats, OpgehaaldDoor;
};

// Kinds of a booking of broken goods, promotion or own use (accounts 200,
// 202 and 204).
enum t_BPEType : uint8_t { bpeBreuk = 0, bpePromotie = 1, bpeEigenGebruik = 2 };

class TolvarMutatie {
public:
    // An empty transaction.
    TolvarMutatie();
    // A sale from receipt lines and payments. Raises Exception "Boeking niet
    // in balans!\n(Details in log)" when the account lines do not balance.
    TolvarMutatie(int boekJaar, long dagNr, long dagVolgNr, TDateTime datumTijd, long medewerker,
                  const std::vector<t_BonRegel>& bonRegels, const std::vector<t_BetaalRegel>& betaalRegels,
                  RelatieId relatie, const ztlib::JaarNr& orderNr, int bestelNr, long zadirNr,
                  double uitgesteld, bool exclusiefBtw, const AanbetNummer& aanbetaling);

    // Goods taken on approval (return id 0) or brought back (return id of
    // that booking): no account or VAT lines, total 0. Raises Exception for
    // no lines, or a quantity of the wrong sign.
    TolvarMutatie(int boekJaar, long dagNr, long dagVolgNr, TDateTime datumTijd, long medewerker,
                  const std::vector<OpzichtRegel>& opzichtRegels, RelatieId relatie, int zadirNr,
                  uint64_t retourId);

    // ---- plain members
    int32_t getMuNr() const { return m_MuNr; }
    int32_t getBoekJaar() const { return m_BoekJaar; }
    int32_t getDagNr() const { return m_DagNr; }
    int32_t getDagVolgNr() const { return m_DagVolgNr; }
    TDateTime getBoekDatum() const;
    TDateTime getDatumTijd() const { return m_DatumTijd; }
    int32_t getMedewerker() const { return m_Medewerker; }
    double getTotaalBedrag() const { return m_TotaalBedrag; }
    RelatieId getRelatieId() const { return m_Relatie; }
    Naw getNaw() const { return m_Naw; }
    void setNaw(const Naw& naw) { m_Naw = naw; }
    void SetKostenPlaats(const AnsiString& t) { m_Naw.KostenPlaats = t; }
    void SetOpgehaaldDoor(const AnsiString& t) { m_Naw.OpgehaaldDoor = t; }
    const ztlib::JaarNr& getFinMutJnr() const { return m_FinMutJnr; }
    const ztlib::JaarNr& getOrderNr() const { return m_OrderNr; }
    ztlib::JaarNr getRegistratie() const { return m_Registratie; }
    void setRegistratie(const ztlib::JaarNr& r) { m_Registratie = r; }
    const std::vector<t_BtwRegel>& getBtwRegels() const { return m_BtwRegels; }
    const std::vector<t_BonRegel>& getBonRegels() const { return m_BonRegels; }
    std::vector<t_BonRegel>& getBonRegels() { return m_BonRegels; }
    const std::vector<t_RekRegel>& getRekRegels() const { return m_RekRegels; }
    std::vector<OpzichtRegel> GetOpzichtRegels() const { return m_OpzichtRegels; }
    AnsiString getTekst() const { return m_Tekst; }
    void setTekst(const AnsiString& t) { m_Tekst = t; }
    bool getIsCreditering() const { return m_IsCreditering; }
    bool getIsGecrediteerd() const { return m_IsGecrediteerd; }
    bool getIsExclusiefBtw() const { return m_ExclusiefBtw; }
    int32_t getBestelNr() const { return m_BestelNr; }
    int32_t getZadirNr() const { return m_ZadirNr; }
    ItemNummer getItemNummer() const { return m_ItemNummer; }
    void setItemNummer(const ItemNummer& i) { m_ItemNummer = i; }
    const std::vector<AnsiString>& getExtraTekst() const { return m_ExtraTekst; }
    void setExtraTekst(const std::vector<AnsiString>& t) { m_ExtraTekst = t; }
    int32_t getActiviteit() const { return m_Activiteit; }
    void setActiviteit(int32_t a) { m_Activiteit = a; }
    void setValuta(double bedrag, double koers, const AnsiString& symbool) {
        m_ValutaBedrag = bedrag;
        m_ValutaKoers = koers;
        m_ValutaSymbool = symbool;
    }
    double getValutaBedrag() const { return m_ValutaBedrag; }
    double getValutaKoers() const { return m_ValutaKoers; }
    AnsiString getValutaSymbool() const { return m_ValutaSymbool; }
    double getWisselgeld() const { return m_Wisselgeld; }
    void setWisselgeld(double w) { m_Wisselgeld = w; }
    int32_t getOmzetPunten() const { return m_OmzetPunten; }
    int32_t GetEersteEftTrans() const { return m_EersteEftTrans; }
    void SetEersteEftTrans(int32_t r) { m_EersteEftTrans = r; }
    AanbetNummer GetAanbetalingsNr() const { return m_AanbetalingsNr; }
    uint64_t GetOpzichtRetourId() const { return m_OpzichtRetourId; }
    void SetOpzichtRetourId(uint64_t id) { m_OpzichtRetourId = id; }
    double GetMunten() const { return m_Munten; }
    void SetMunten(double m) { m_Munten = m; }
    AnsiString GetPostcode() const { return m_Postcode; }
    // Trimmed and upper-cased; "1234AB" and "1234 ab" become "1234 AB".
    void SetPostcode(const AnsiString& postcode);
    std::map<t_TvBetaalWijze, std::vector<AnsiString>> GetBetaalwijzeDetailRegels() const {
        return m_BetaalwijzeDetailRegels;
    }
    void SetBetaalwijzeDetailRegels(const std::map<t_TvBetaalWijze, std::vector<AnsiString>>& r) {
        m_BetaalwijzeDetailRegels = r;
    }
    std::vector<AnsiString> GetExtraVoetTekst() const { return m_ExtraVoetTekst; }
    void SetExtraVoetTekst(const std::vector<AnsiString>& t) { m_ExtraVoetTekst = t; }

    // ---- queries
    bool getIsContant() const;
    bool getIsPinBetaling() const { return HeeftRek(20); }
    bool getIsChipperBetaling() const { return HeeftRek(21); }
    bool getIsCreditBetaling() const { return HeeftRek(22); }
    bool getIsChequeBetaling() const { return HeeftRek(23); }
    bool getIsOpRekening() const { return HeeftRek(24); }
    bool getIsOpKamerGroep() const { return HeeftRek(28); }
    bool getIsUitgesteld() const { return HeeftRek(30); }
    bool getIsBetaalwijze(t_TvBetaalWijze w) const;
    double getBetaalwijze(t_TvBetaalWijze w) const;
    // Appends the payments the account lines hold; method 99 is the rounding.
    void GetBetaalRegels(std::vector<t_BetaalRegel>& uit) const;
    // Account 26 divided by the money per point, rounded half up.
    int GetBetaalPunten() const;
    int TotaalPuntenSaldo() const;
    bool IsAanbetaling() const;
    bool IsBeginBalansBoeking() const;
    bool getIsBPE(t_BPEType& soort) const;
    bool getIsVerkoop() const;
    bool getIsGecorrigeerd() const;
    double getTotaalExclusief() const;
    double getTotaalStatiegeld() const;
    uint8_t getMutatieSoort() const;

    // The sum of the account lines on `rek`, rounded at each step.
    double SomRek(int rek) const;

    // ---- the computation steps of the sale constructor
    // The total to pay: with prices including VAT the groups' totals and the
    // deposits, second-hand and loan-money amounts; excluding VAT the VAT and
    // the total excluding VAT, second-hand purchases and loan money.
    static double BerekenTotaal(const std::map<int, t_OmzetGrp>& groepen, double statiegeldInRegels,
                                double statiegeldRegels, double inkoop2deHands, double verkoop2deHands,
                                double leengeld, double totaalBtw, double totaalExcl, bool exclBtw);

    // For the cursors, which fill a transaction from its records.
    friend class MutatieCursor;

private:
    bool HeeftRek(int rek) const;
    void CheckBalans(const std::vector<t_BetaalRegel>& betaalRegels) const;

    int32_t m_MuNr = 0;
    int32_t m_BoekJaar = 0;
    int32_t m_DagNr = 0;
    int32_t m_DagVolgNr = 0;
    TDateTime m_DatumTijd = 0;
    int32_t m_Medewerker = 0;
    double m_TotaalBedrag = 0;
    RelatieId m_Relatie;
    Naw m_Naw;
    ztlib::JaarNr m_FinMutJnr;
    ztlib::JaarNr m_OrderNr;
    ztlib::JaarNr m_Registratie;
    std::vector<t_BtwRegel> m_BtwRegels;
    std::vector<t_BonRegel> m_BonRegels;
    std::vector<t_RekRegel> m_RekRegels;
    std::vector<OpzichtRegel> m_OpzichtRegels;
    AnsiString m_Tekst;
    bool m_IsCreditering = false;
    bool m_IsGecrediteerd = false;
    bool m_ExclusiefBtw = false;
    int32_t m_EersteBtwRec = 0;
    int32_t m_EersteBonRec = 0;
    int32_t m_EersteRekRec = 0;
    int32_t m_BestelNr = 0;
    int32_t m_ZadirNr = 0;
    ItemNummer m_ItemNummer;
    std::vector<AnsiString> m_ExtraTekst;
    int32_t m_Activiteit = 0;
    double m_ValutaBedrag = 0;
    double m_ValutaKoers = 0;
    AnsiString m_ValutaSymbool;
    double m_Wisselgeld = 0;
    int32_t m_OmzetPunten = 0;
    int32_t m_EersteEftTrans = 0;
    AanbetNummer m_AanbetalingsNr;
    uint64_t m_OpzichtRetourId = 0;
    double m_Munten = 0;
    AnsiString m_Postcode;
    std::map<t_TvBetaalWijze, std::vector<AnsiString>> m_BetaalwijzeDetailRegels;
    std::vector<AnsiString> m_ExtraVoetTekst;
};

}  // namespace Devudo

#pragma once
// The mirrors of the card files "voor", "best" and "medew" in the
// branch-management database: each inserted or changed card becomes a row of
// the kind's table with its category rows (and, for articles, the rows of
// the related tables), and a card can be sent as a request for a new number.
//
// Through the card-file hook a write is sent first and committed only in
// Opgeslagen(true), after the card file stored the card; Opgeslagen(false)
// rolls it back. When that COMMIT fails the card number is kept in
// "<card file>.fbw" of the administration and the card is written again (row
// replaced by number) on the next CheckConnected, so the branch database
// catches up; the failure is still raised to the caller.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/cardmirror/FbVariabeleVelden.h"
#include "Zelto/cards/BestSourceKoppeling.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TStrings;

namespace ztlib {

class TBestSource;
struct DOS_dbsgrp_strukt;

class BestSourceFiliaal : public BestSourceKoppeling {
public:
    enum e_Modus { modDirect = 0, modAanvraag = 1 };
    // Current record number and number of records.
    typedef std::function<void(int, int)> t_Voortgang;

    // The mirror of the card file's kind; Exception for other names.
    static BestSourceFiliaal* CreateObject(TBestSource& bron);
    ~BestSourceFiliaal() override;

    virtual void EmptyTables() = 0;
    virtual void Init() = 0;
    virtual std::string UpdateQuery() = 0;
    virtual std::string GetTableNaam(e_Modus modus) = 0;
    virtual void AfterInsert(const TStrings* kaart);
    virtual void AfterUpdate(const TStrings* nieuw, const TStrings* oud);
    virtual int AddCustomInsertFields(std::ostream& sql);
    virtual void AddCustomInsertParams(ZeltoPostgres::PgParams& params, const TStrings* kaart);

    void Initialiseer();
    void CheckConnected() override;
    void TestOpen();
    bool CheckNummerVrij(long kaartnr) override;
    // Sent, not committed: Opgeslagen decides.
    int64_t Insert(const TStrings* kaart, const bool* groepen) override;
    // Committed before it returns.
    int64_t Aanvraag(const TStrings* kaart, const bool* groepen, int filiaalNr, int zadirNr,
                     int medewerkerNr);
    int64_t InsertGeneric(const TStrings* kaart, const bool* groepen, e_Modus modus, int filiaalNr,
                          int zadirNr, int medewerkerNr);
    std::pair<long, AnsiString> CheckAanvraagVerwerkt(int64_t id);
    // Sent, not committed: Opgeslagen decides. A card without a row raises.
    void Update(const TStrings* nieuw, const TStrings* oud, const bool* groepen,
                const DOS_dbsgrp_strukt& oudeGroepen) override;
    void Opgeslagen(bool gelukt) override;
    void Export(const t_Voortgang& voortgang = {});

    std::string GenInsertGroepen(e_Modus modus, long nr, const bool* groepen);
    std::string InsertQuery(e_Modus modus);
    ZeltoPostgres::PgParams GetInsertParams(e_Modus modus, const TStrings* kaart, int filiaalNr, int zadirNr,
                                            int medewerkerNr);
    ZeltoPostgres::PgParams GetUpdateParams(const TStrings* kaart);
    bool TestUpdate(const TStrings* oud, const TStrings* nieuw) const;

    static void OutputString(ZeltoPostgres::PgParams& params, int veld, const TStrings* kaart,
                             const AnsiString& standaard, bool nullGeenVeld, bool nullLeeg);
    static void OutputInteger(ZeltoPostgres::PgParams& params, int veld, const TStrings* kaart, int standaard,
                              bool nullGeenVeld);
    static void OutputDouble(ZeltoPostgres::PgParams& params, int veld, const TStrings* kaart,
                             double standaard, bool nullGeenVeld);
    static void OutputDate(ZeltoPostgres::PgParams& params, int veld, const TStrings* kaart,
                           const TDateTime& standaard, bool nullGeenVeld);

    FbBestSourceVariabeleVelden& GetMapping() const { return *m_Mapping; }
    ZeltoPostgres::PgConnection& Connectie() const { return *m_Conn; }
    // Card numbers whose COMMIT failed after the card file stored them.
    std::vector<long> GetNietVerzonden() const;

protected:
    BestSourceFiliaal(TBestSource& bron, FbBestSourceVariabeleVelden* bsvv);
    // Removes the rows the kind keeps beside its own row for a card number.
    virtual void VerwijderGerelateerd(long nr);

    TBestSource& m_Bron;
    PgConnShrdPtr m_Conn;
    std::unique_ptr<FbBestSourceVariabeleVelden> m_Mapping;
    std::bitset<42> m_Vergelijk;  // bit i-1: slot i counts as a change

    void Verstuur(const std::string& sql, const ZeltoPostgres::PgParams& params);
    void Verstuur(const std::string& sql);

private:
    void Verbind();
    void TestKolommen();
    void SchrijfGroepen(e_Modus modus, long nr, const bool* groepen);
    AnsiString NietVerzondenBestand() const;
    void BewaarNietVerzonden(const std::vector<long>& nummers) const;
    void HaalIn();

    std::unique_ptr<ZeltoPostgres::PgTransaction> m_Open;  // waiting for Opgeslagen
    long m_OpenNr = 0;
    bool m_KolommenGetest = false;
};

struct RelatieVelden {
    int KaartNr = 0, Naam = 0, Adres = 0, Postcode = 0, Plaats = 0, Land = 0, Contactpersoon = 0,
        Telefoon = 0, Fax = 0, Email = 0, PrijsGroep = 0, PasNr = 0, Krediet = 0, Korting = 0;
    void Init(TBestSource& bron);
};

class RelatieSourceFiliaal : public BestSourceFiliaal {
public:
    explicit RelatieSourceFiliaal(TBestSource& bron);
    void EmptyTables() override;
    void Init() override;
    std::string UpdateQuery() override;
    std::string GetTableNaam(e_Modus modus) override;
    RelatieVelden Velden;
};

class MedewerkerSourceFiliaal : public BestSourceFiliaal {
public:
    explicit MedewerkerSourceFiliaal(TBestSource& bron);
    void EmptyTables() override;
    void Init() override {}
    std::string UpdateQuery() override;
    std::string GetTableNaam(e_Modus modus) override;
};

struct ArtikelVelden {
    int Omschrijving = 1, Barcode = 0, Kleur = 0, Maat = 0, InkoopPrijs = 0, VerkoopPrijs = 0, BrutoPrijs = 0,
        AfhaalPrijs = 0, RestPrijs = 0, SuppPrijs = 0, Gang = 0, Locatie = 0, BonTekst = 0, VervTekst = 0,
        DisplayTekst = 0, BestelTekst = 0, EersteBestelRegel = 0, AantalBestelRegels = 0, OmzetGroep = 0,
        SubGroep = 0, BtwCode = 0, Voorraad = 0, VrijeVoorraad = 0, InOrder = 0, InBestelling = 0,
        MinVoorraad = 0, MaxVoorraad = 0, BestelEenheid = 0, Activiteit = 0, Eenheid = 0, PrijsPer = 0,
        PuntenPrijs = 0, ActieRegistratie = 0, Leverancier = 0, RelatieNr = 0, ArtNrLev = 0, OpBon = 0,
        Opmerking = 0, OmzetCode = 0, CombinatieNr = 0;
    std::vector<std::pair<int, int>> PluParen;  // group slot, quantity slot
    void Init(TBestSource& bron);
};

class ArtikelSourceFiliaal : public BestSourceFiliaal {
public:
    explicit ArtikelSourceFiliaal(TBestSource& bron);
    void EmptyTables() override;
    void Init() override;
    std::string UpdateQuery() override;
    std::string GetTableNaam(e_Modus modus) override;
    void AfterInsert(const TStrings* kaart) override;
    void AfterUpdate(const TStrings* nieuw, const TStrings* oud) override;
    int AddCustomInsertFields(std::ostream& sql) override;
    void AddCustomInsertParams(ZeltoPostgres::PgParams& params, const TStrings* kaart) override;

    ArtikelVelden Velden;
    std::set<int> FactuurTekst;

protected:
    void VerwijderGerelateerd(long nr) override;
};

// Registers CreateObject as the card files' mirror factory.
void RegistreerFiliaalSpiegels();

}  // namespace ztlib

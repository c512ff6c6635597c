#include "Zelto/cardmirror/BestSourceFiliaal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "Dombrin/Inkoop.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/TextUtil.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

using ZeltoPostgres::PgParams;
using ZeltoPostgres::PgTransaction;

namespace {

constexpr unsigned kVarchar = 1043, kInt4 = 23, kNumeric = 1700, kDate = 1082, kTimestamp = 1114;
constexpr int kGroepen = TBestSource::t_GroepenLayout::MAX_AANTAL_GROEPEN;

AnsiString Tekst(const TStrings* kaart, int veld) {
    return veld >= 0 && veld < kaart->Count ? kaart->Get(veld) : AnsiString();
}

// Entry 42 converted strictly (the conversion error when it is no number).
long KaartNr(const TStrings* kaart) {
    return StrToInt(Tekst(kaart, TBestSource::VELD_KAARTNR));
}

int Soepel(const AnsiString& tekst) {
    return StrToIntDef(tekst.Trim(), 0);
}

}  // namespace

// ---- creation

BestSourceFiliaal* BestSourceFiliaal::CreateObject(TBestSource& bron) {
    const AnsiString naam = bron.GetBestNaam();
    if (naam == "best") return new RelatieSourceFiliaal(bron);
    if (naam == "medew") return new MedewerkerSourceFiliaal(bron);
    if (naam == "voor") return new ArtikelSourceFiliaal(bron);
    throw Exception("Onbekend type best bestand in [BestSourceFiliaal::CreateObject]");
}

void RegistreerFiliaalSpiegels() {
    SetFiliaalFabriek([](TBestSource& bron) {
        std::unique_ptr<BestSourceFiliaal> spiegel(BestSourceFiliaal::CreateObject(bron));
        spiegel->Initialiseer();
        return std::unique_ptr<BestSourceKoppeling>(std::move(spiegel));
    });
}

BestSourceFiliaal::BestSourceFiliaal(TBestSource& bron, FbBestSourceVariabeleVelden* bsvv)
    : m_Bron(bron), m_Mapping(bsvv) {
    ZT_PRECONDITION(bsvv != NULL);
}

BestSourceFiliaal::~BestSourceFiliaal() = default;

void BestSourceFiliaal::AfterInsert(const TStrings*) {}
void BestSourceFiliaal::AfterUpdate(const TStrings*, const TStrings*) {}
int BestSourceFiliaal::AddCustomInsertFields(std::ostream&) {
    return 0;
}
void BestSourceFiliaal::AddCustomInsertParams(PgParams&, const TStrings*) {}
void BestSourceFiliaal::VerwijderGerelateerd(long) {}

// ---- connecting and initialising

void BestSourceFiliaal::TestOpen() {
    Verbind();
    TestKolommen();
}

void BestSourceFiliaal::Verbind() {
    if (m_Conn && m_Conn->IsConnected()) return;
    if (g_ProductName == "Orvane") {
        m_Conn = OpenDombrinConnection();
    } else if (g_ProductName == "Zelto" || g_ProductName == "ZeltoFB") {
        ZeltoFBSettings store("Instellingen");
        ZeltoPostgres::PgSettings settings(store);
        settings.Get();
        m_Conn = OpenDombrinConnection(settings.GetConnectionStr(), -1);
    } else {
        throw Exception("Geen filiaaldatabase voor programma " + g_ProductName);
    }
}

void BestSourceFiliaal::CheckConnected() {
    TestOpen();
    HaalIn();
}

void BestSourceFiliaal::Initialiseer() {
    const TBestSource::t_Layout layout = m_Bron.GetLayout();
    m_Mapping->LeesMappings(m_Bron.GetBestNaam(), m_Bron);
    m_KolommenGetest = false;
    m_Vergelijk.reset();
    for (int i = 1; i <= 42; ++i)
        if (layout[i].LenGeg > 0) m_Vergelijk.set(static_cast<size_t>(i - 1));
    Init();
}

// Keys of the ini file become column names only when the table has them;
// tested on the first connection, so a card file opens without the database.
void BestSourceFiliaal::TestKolommen() {
    if (m_KolommenGetest) return;
    PgParams p;
    p.Add(GetTableNaam(modDirect), kVarchar);
    auto r = m_Conn->QueryParam(
        "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
        "table_name = $1;",
        p);
    std::vector<AnsiString> kolommen;
    for (int i = 0; i < r->GetRowCount(); ++i) kolommen.push_back(r->GetValue(i, 0));
    const auto onbekend = m_Mapping->HoudBestaandeKolommen(kolommen);
    if (!onbekend.empty())
        throw Exception("Onbekende kolom in fbkaartvelden.ini voor tabel " +
                        AnsiString(GetTableNaam(modDirect)) + ": " + onbekend.front());
    m_KolommenGetest = true;
}

// ---- statements

void BestSourceFiliaal::Verstuur(const std::string& sql, const PgParams& params) {
    m_Conn->QueryParam(sql, params);
}

void BestSourceFiliaal::Verstuur(const std::string& sql) {
    m_Conn->Query(sql);
}

std::string BestSourceFiliaal::InsertQuery(e_Modus modus) {
    std::ostringstream sql;
    sql << "INSERT INTO " << GetTableNaam(modus) << " (";
    int n = 0;
    if (modus == modAanvraag) {
        sql << "filiaal_nr,zadir_nr,medewerker_nr,kaart_nr,";
        n += 4;
    }
    n += AddCustomInsertFields(sql);
    int teller = 0;
    m_Mapping->AddVariabeleDbVelden(sql, teller);
    n += m_Mapping->GetAantal();
    if (modus == modDirect) {
        sql << ",nr";
        ++n;
    }
    sql << ") VALUES (";
    for (int i = 1; i <= n; ++i) sql << (i > 1 ? "," : "") << "$" << i;
    sql << (modus == modDirect ? ");" : ") RETURNING id;");
    return sql.str();
}

PgParams BestSourceFiliaal::GetInsertParams(e_Modus modus, const TStrings* kaart, int filiaalNr, int zadirNr,
                                            int medewerkerNr) {
    PgParams p;
    if (modus == modAanvraag) {
        p.Add(filiaalNr, kInt4);
        p.Add(zadirNr, kInt4);
        if (medewerkerNr > 0)
            p.Add(medewerkerNr, kInt4);
        else
            p.AddNull(kInt4);
        const AnsiString nr = Tekst(kaart, TBestSource::VELD_KAARTNR);
        const int kaartNr = nr.Length() > 0 ? StrToInt(nr) : 0;
        if (kaartNr > 0)
            p.Add(kaartNr, kInt4);
        else
            p.AddNull(kInt4);
    }
    AddCustomInsertParams(p, kaart);
    m_Mapping->AddVariabeleDbData(p, *kaart);
    if (modus == modDirect) p.Add(static_cast<int>(KaartNr(kaart)), kInt4);
    return p;
}

PgParams BestSourceFiliaal::GetUpdateParams(const TStrings* kaart) {
    return GetInsertParams(modDirect, kaart, 0, 0, 0);
}

std::string BestSourceFiliaal::GenInsertGroepen(e_Modus modus, long nr, const bool* groepen) {
    TBestSource::t_GroepenLayout layout;
    m_Bron.GetGroepenLayout(layout);
    if (layout.GetAantalIngebruik() == 0 || groepen == nullptr) return "";
    std::vector<int> nummers;
    for (int i = 0; i < kGroepen; ++i)
        if (groepen[i]) nummers.push_back(i + 1);
    if (nummers.empty()) return "";
    const std::string eigen = GetTableNaam(modDirect);
    std::ostringstream sql;
    sql << "INSERT INTO \"" << GetTableNaam(modus) << "_categorie\" (";
    if (modus == modAanvraag)
        sql << GetTableNaam(modAanvraag) << "_id, " << eigen << "cat_id";
    else
        sql << eigen << "_nr, " << eigen << "cat_id";
    sql << ") VALUES ";
    for (size_t i = 0; i < nummers.size(); ++i)
        sql << (i ? ", " : "") << "(" << nr << ", " << nummers[i] << ")";
    sql << ";";
    return sql.str();
}

void BestSourceFiliaal::SchrijfGroepen(e_Modus modus, long nr, const bool* groepen) {
    const std::string sql = GenInsertGroepen(modus, nr, groepen);
    if (!sql.empty()) Verstuur(sql);
}

bool BestSourceFiliaal::TestUpdate(const TStrings* oud, const TStrings* nieuw) const {
    for (int i = 1; i <= 41; ++i)
        if (m_Vergelijk.test(static_cast<size_t>(i - 1)) && Tekst(oud, i) != Tekst(nieuw, i)) return true;
    return false;
}

// ---- writing

bool BestSourceFiliaal::CheckNummerVrij(long kaartnr) {
    TestOpen();
    PgParams p;
    p.Add(static_cast<int>(kaartnr), kInt4);
    return m_Conn->QueryParam("SELECT nr FROM " + GetTableNaam(modDirect) + " WHERE nr=$1;", p)
               ->GetRowCount() == 0;
}

int64_t BestSourceFiliaal::InsertGeneric(const TStrings* kaart, const bool* groepen, e_Modus modus,
                                         int filiaalNr, int zadirNr, int medewerkerNr) {
    TestOpen();
    PgTransaction tr(m_Conn, "");
    const PgParams params = GetInsertParams(modus, kaart, filiaalNr, zadirNr, medewerkerNr);
    auto r = m_Conn->QueryParam(InsertQuery(modus), params);
    int64_t id = 0;
    long nr = 0;
    if (modus == modAanvraag) {
        id = r->GetAsInt64(0, 0);
        nr = static_cast<long>(static_cast<int32_t>(id));
    } else {
        nr = Soepel(Tekst(kaart, TBestSource::VELD_KAARTNR));
    }
    SchrijfGroepen(modus, nr, groepen);
    AfterInsert(kaart);
    tr.Commit();
    return id;
}

int64_t BestSourceFiliaal::Insert(const TStrings* kaart, const bool* groepen) {
    m_Open.reset();
    TestOpen();
    auto tr = std::make_unique<PgTransaction>(m_Conn, "");
    m_Conn->QueryParam(InsertQuery(modDirect), GetInsertParams(modDirect, kaart, 0, 0, 0));
    const long nr = KaartNr(kaart);
    SchrijfGroepen(modDirect, nr, groepen);
    AfterInsert(kaart);
    m_Open = std::move(tr);
    m_OpenNr = nr;
    return 0;
}

int64_t BestSourceFiliaal::Aanvraag(const TStrings* kaart, const bool* groepen, int filiaalNr, int zadirNr,
                                    int medewerkerNr) {
    return InsertGeneric(kaart, groepen, modAanvraag, filiaalNr, zadirNr, medewerkerNr);
}

void BestSourceFiliaal::Update(const TStrings* nieuw, const TStrings* oud, const bool* groepen,
                               const DOS_dbsgrp_strukt& oudeGroepen) {
    m_Open.reset();
    if (oud && !TestUpdate(oud, nieuw)) {
        bool anders = false;
        for (int i = 0; i < kGroepen; ++i)
            anders = anders || (oudeGroepen.Groep[i] != 0) != (groepen != nullptr && groepen[i]);
        if (!anders) return;
    }
    TestOpen();
    auto tr = std::make_unique<PgTransaction>(m_Conn, "");
    const PgParams params = GetUpdateParams(nieuw);
    auto r = m_Conn->QueryParam(UpdateQuery(), params);
    const long nr = Soepel(Tekst(nieuw, TBestSource::VELD_KAARTNR));
    // A card the branch database does not have would silently stay missing.
    if (r->GetTuplesAffected() == 0)
        throw Exception(AnsiString("Kaart ") + AnsiString(nr) + " ontbreekt in tabel " +
                        AnsiString(GetTableNaam(modDirect)) +
                        " van de filiaaldatabase; de kaart is niet opgeslagen.");
    const std::string eigen = GetTableNaam(modDirect);
    Verstuur("DELETE FROM \"" + eigen + "_categorie\" WHERE " + eigen + "_nr=" + std::to_string(nr) + ";");
    SchrijfGroepen(modDirect, nr, groepen);
    AfterUpdate(nieuw, oud);
    m_Open = std::move(tr);
    m_OpenNr = nr;
}

void BestSourceFiliaal::Opgeslagen(bool gelukt) {
    std::unique_ptr<PgTransaction> tr = std::move(m_Open);
    if (!tr || !gelukt) return;  // the transaction rolls back as it goes
    try {
        tr->Commit();
    } catch (const std::exception& e) {
        auto nummers = GetNietVerzonden();
        if (std::find(nummers.begin(), nummers.end(), m_OpenNr) == nummers.end()) nummers.push_back(m_OpenNr);
        BewaarNietVerzonden(nummers);
        throw Exception(AnsiString("De kaart is lokaal opgeslagen, maar nog niet in de filiaaldatabase; dat "
                                   "gebeurt bij de volgende wijziging.\n") +
                        e.what());
    }
}

// ---- cards whose COMMIT failed

AnsiString BestSourceFiliaal::NietVerzondenBestand() const {
    return Administratie::Object()->Pad() + "\\" + m_Bron.GetBestNaam() + ".fbw";
}

std::vector<long> BestSourceFiliaal::GetNietVerzonden() const {
    std::string pad, inhoud;
    std::vector<long> nummers;
    if (!sys::MapPath(NietVerzondenBestand(), pad) || !sys::ReadFile(pad, inhoud)) return nummers;
    std::istringstream in(inhoud);
    long nr;
    while (in >> nr) nummers.push_back(nr);
    return nummers;
}

void BestSourceFiliaal::BewaarNietVerzonden(const std::vector<long>& nummers) const {
    std::string pad, inhoud;
    for (long nr : nummers) inhoud += std::to_string(nr) + "\n";
    if (!sys::MapPath(NietVerzondenBestand(), pad))
        throw EInOutError("Kan " + NietVerzondenBestand() + " niet schrijven");
    if (nummers.empty()) {
        if (std::remove(pad.c_str()) != 0 && errno != ENOENT)
            throw EInOutError("Kan " + NietVerzondenBestand() + " niet verwijderen: " + std::strerror(errno));
        return;
    }
    if (!sys::ReplaceFileAtomically(pad, inhoud))
        throw EInOutError("Kan " + NietVerzondenBestand() + " niet schrijven: " + std::strerror(errno));
}

// Writes each waiting card again, its row replaced by number, so a replay
// that ran before (or half) leaves the same rows.
void BestSourceFiliaal::HaalIn() {
    const auto nummers = GetNietVerzonden();
    if (nummers.empty()) return;
    const std::string eigen = GetTableNaam(modDirect);
    PgTransaction tr(m_Conn, "");
    for (long nr : nummers) {
        PgParams p;
        p.Add(static_cast<int>(nr), kInt4);
        Verstuur("DELETE FROM \"" + eigen + "_categorie\" WHERE " + eigen + "_nr=" + std::to_string(nr) +
                 ";");
        VerwijderGerelateerd(nr);
        Verstuur("DELETE FROM " + eigen + " WHERE nr=$1;", p);
        TStringList kaart;
        const long recnr = m_Bron.ReadKaartNrBasis(nr, &kaart, true);
        if (recnr <= 0) continue;  // removed locally meanwhile
        Verstuur(InsertQuery(modDirect), GetInsertParams(modDirect, &kaart, 0, 0, 0));
        bool groepen[kGroepen];
        m_Bron.GetGroepenData(recnr, groepen);
        SchrijfGroepen(modDirect, nr, groepen);
        AfterInsert(&kaart);
    }
    tr.Commit();
    BewaarNietVerzonden({});
}

// ---- requests and export

std::pair<long, AnsiString> BestSourceFiliaal::CheckAanvraagVerwerkt(int64_t id) {
    TestOpen();
    const std::string r = GetTableNaam(modAanvraag);
    auto res =
        m_Conn->Query("SELECT toegekend_nr,status,bericht \n  FROM " + r + " AS t LEFT JOIN " + r +
                      "_fout AS f ON (t.id=f." + r + "_id) \n  WHERE t.id=" + std::to_string(id) + ";");
    if (res->GetRowCount() != 1) throw Exception("BestSourceFiliaal::CheckAanvraagVerwerkt ongeldig id");
    const AnsiString status = res->GetIsNull(0, "status") ? AnsiString() : res->GetValue(0, "status");
    if (status == "OK") return {static_cast<long>(res->GetAsInt64(0, "toegekend_nr")), AnsiString()};
    if (status == "FOUT")
        return {-1, res->GetIsNull(0, "bericht") ? AnsiString() : res->GetValue(0, "bericht")};
    return {0, AnsiString()};
}

void BestSourceFiliaal::Export(const t_Voortgang& voortgang) {
    TestOpen();
    const AnsiString lock = m_Bron.GetBestNaam();
    if (!LockFile(lock)) throw Exception("Lock");
    try {
        PgTransaction tr(m_Conn, "");
        const long aantal = m_Bron.AantalRecords();
        for (long recnr = 2; recnr <= aantal; ++recnr) {
            TStringList kaart;
            long nr = 0;
            m_Bron.ReadRecordBasis(&kaart, recnr, true, &nr);
            if (nr > 0) {
                Verstuur(InsertQuery(modDirect), GetInsertParams(modDirect, &kaart, 0, 0, 0));
                AfterInsert(&kaart);
                bool groepen[kGroepen];
                m_Bron.GetGroepenData(recnr, groepen);
                SchrijfGroepen(modDirect, nr, groepen);
            }
            if (voortgang) voortgang(static_cast<int>(recnr), static_cast<int>(aantal));
        }
        tr.Commit();
    } catch (...) {
        UnlockFile(lock);
        throw;
    }
    UnlockFile(lock);
}

// ---- conversions

void BestSourceFiliaal::OutputString(PgParams& params, int veld, const TStrings* kaart,
                                     const AnsiString& standaard, bool nullGeenVeld, bool nullLeeg) {
    if (veld < 1) {
        if (nullGeenVeld)
            params.AddNull(kVarchar);
        else
            params.Add(standaard, kVarchar);
        return;
    }
    const AnsiString tekst = Tekst(kaart, veld).TrimRight();
    if (tekst.Length() == 0 && nullLeeg)
        params.AddNull(kVarchar);
    else
        params.Add(tekst, kVarchar);
}

void BestSourceFiliaal::OutputInteger(PgParams& params, int veld, const TStrings* kaart, int standaard,
                                      bool nullGeenVeld) {
    int waarde = 0;
    if (veld >= 1 && TryStrToInt(Tekst(kaart, veld), waarde)) {
        params.Add(waarde, kInt4);
        return;
    }
    if (nullGeenVeld)
        params.AddNull(kInt4);
    else
        params.Add(standaard, kInt4);
}

void BestSourceFiliaal::OutputDouble(PgParams& params, int veld, const TStrings* kaart, double standaard,
                                     bool nullGeenVeld) {
    double waarde = 0;
    if (veld >= 1 && StrToDbl(Tekst(kaart, veld), waarde)) {
        params.Add(waarde, kNumeric);
        return;
    }
    if (nullGeenVeld)
        params.AddNull(kNumeric);
    else
        params.Add(standaard, kNumeric);
}

void BestSourceFiliaal::OutputDate(PgParams& params, int veld, const TStrings* kaart,
                                   const TDateTime& standaard, bool nullGeenVeld) {
    TDateTime waarde;
    if (veld >= 1 && TryStrToDateTime(Tekst(kaart, veld), waarde)) {
        params.AddDate(waarde, kDate);
        return;
    }
    if (nullGeenVeld)
        params.AddNull(kTimestamp);
    else
        params.Add(standaard, kTimestamp);
}

// ---- relations and employees

void RelatieVelden::Init(TBestSource& bron) {
    KaartNr = 42;
    Naam = bron.GetFieldNr(TBestSource::veldNaam);
    Adres = bron.GetFieldNr(TBestSource::veldAdres);
    Postcode = bron.GetFieldNr(TBestSource::veldPostcode);
    Plaats = bron.GetFieldNr(TBestSource::veldPlaats);
    Land = bron.GetFieldNr(TBestSource::veldLand);
    Contactpersoon = bron.GetFieldNr(TBestSource::veldContactpersoon);
    Telefoon = bron.GetFieldNr(TBestSource::veldTelefoon);
    Fax = bron.GetFieldNr(TBestSource::veldFax);
    Email = bron.GetFieldNr(TBestSource::veldEmail);
    PrijsGroep = bron.VeldZoek("prijsgroep", TBestSource::zmBegintMet);
    PasNr = bron.VeldZoek("pasnr", TBestSource::zmBegintMet);
    Krediet = bron.VeldZoek("krediet", TBestSource::zmBegintMet);
    Korting = bron.VeldZoek("korting", TBestSource::zmBegintMet);
}

namespace {

std::string UpdateTekst(const char* tabel, FbBestSourceVariabeleVelden& mapping, int teller) {
    std::ostringstream sql;
    sql << "UPDATE " << tabel << " SET ";
    mapping.AddVariabeleDbVelden(sql, teller);
    sql << " WHERE nr=$" << teller << ";";
    return sql.str();
}

std::string Tabel(int modus, const char* eigen, const char* aanvraag, const char* fout) {
    if (modus == BestSourceFiliaal::modDirect) return eigen;
    if (modus == BestSourceFiliaal::modAanvraag) return aanvraag;
    throw Exception(fout);
}

}  // namespace

RelatieSourceFiliaal::RelatieSourceFiliaal(TBestSource& bron)
    : BestSourceFiliaal(bron, new FbRelatieSourceVariabeleVelden) {}

void RelatieSourceFiliaal::EmptyTables() {
    TestOpen();
    Connectie().Query("DELETE FROM relatie;");
}

void RelatieSourceFiliaal::Init() {
    Velden.Init(m_Bron);
}

std::string RelatieSourceFiliaal::UpdateQuery() {
    return UpdateTekst("relatie", *m_Mapping, 1);
}

std::string RelatieSourceFiliaal::GetTableNaam(e_Modus modus) {
    return Tabel(modus, "relatie", "nw_relatie", "Onbekende modus in RelatieSourceFiliaal::GetTableNaam");
}

MedewerkerSourceFiliaal::MedewerkerSourceFiliaal(TBestSource& bron)
    : BestSourceFiliaal(bron, new FbMedewerkerSourceVariabeleVelden) {}

void MedewerkerSourceFiliaal::EmptyTables() {
    TestOpen();
    Connectie().Query("DELETE FROM medewerker;");
}

std::string MedewerkerSourceFiliaal::UpdateQuery() {
    return UpdateTekst("medewerker", *m_Mapping, 1);
}

std::string MedewerkerSourceFiliaal::GetTableNaam(e_Modus modus) {
    return Tabel(modus, "medewerker", "nw_medewerker",
                 "Onbekende modus in MedewerkerSourceFiliaal::GetTableNaam");
}

// ---- articles

void ArtikelVelden::Init(TBestSource& bron) {
    auto rol = [&](TBestSource::t_Field f) { return bron.GetFieldNr(f); };
    auto gelijk = [&](const char* t) { return bron.VeldZoek(t, TBestSource::zmGelijk); };
    auto bevat = [&](const char* t) { return bron.VeldZoek(t, TBestSource::zmBevat); };
    auto begint = [&](const char* t) { return bron.VeldZoek(t, TBestSource::zmBegintMet); };
    auto beide = [&](const char* a, const char* b) { return bron.VeldZoekU(a, b); };

    Omschrijving = rol(TBestSource::veldArtikel);
    if (Omschrijving < 1) Omschrijving = 1;
    Barcode = rol(TBestSource::veldBarcode);
    Kleur = gelijk("kleur");
    Maat = gelijk("maat");
    InkoopPrijs = rol(TBestSource::veldInkoopprijs);
    VerkoopPrijs = rol(TBestSource::veldVerkoopprijs);
    BrutoPrijs = rol(TBestSource::veldBruto);
    AfhaalPrijs = beide("afhaal", "prijs");
    RestPrijs = beide("rest", "prijs");
    SuppPrijs = beide("supp", "prijs");
    Gang = bevat("gang");
    if (Gang < 1) Gang = bevat("gerecht");
    Locatie = bevat("locatie");
    BonTekst = beide("bon", "tekst");
    VervTekst = beide("verv", "tekst");
    DisplayTekst = beide("disp", "txt");
    BestelTekst = gelijk("besteltekst");
    OmzetGroep = bevat("omzetgroep");
    SubGroep = bevat("subgroep");
    BtwCode = rol(TBestSource::veldBtwcode);
    if (BtwCode < 1) throw Exception("BTW veld niet gevonden op artikelkaart");
    Voorraad = begint("in voor");
    if (Voorraad < 1) Voorraad = begint("op voor");
    VrijeVoorraad = beide("vrij", "voor");
    InOrder = beide("in", "order");
    InBestelling = beide("in", "bestel");
    MinVoorraad = beide("min", "voor");
    MaxVoorraad = beide("max", "voor");
    BestelEenheid = beide("best", "eenh");
    Activiteit = bevat("activiteit");
    Eenheid = bevat("eenheid");
    PrijsPer = beide("prijs", "per");
    PuntenPrijs = beide("punt", "prijs");
    ActieRegistratie = beide("reg", "actie");
    Leverancier = begint("leverancier");
    RelatieNr = begint("relat.nr");
    ArtNrLev = beide("artnr", "lev");
    OpBon = begint("op bon");
    Opmerking = begint("opmerking");
    OmzetCode = rol(TBestSource::veldOmzetcode);
    CombinatieNr = begint("combinatienr");

    // The order-text block: the defined slots after one another whose label
    // holds "bestel" and "tekst" (the order text itself excepted).
    EersteBestelRegel = 0;
    AantalBestelRegels = 0;
    for (int i = 1; i <= 41; ++i) {
        if (bron.GetVeldLengte(i) == 0) continue;
        const AnsiString label = bron.GetVeldLabel(i).LowerCase();
        const bool hoort = label.Pos("bestel") > 0 && label.Pos("tekst") > 0 && label != "besteltekst";
        if (EersteBestelRegel == 0) {
            if (hoort) {
                EersteBestelRegel = i;
                AantalBestelRegels = 1;
            }
        } else if (hoort) {
            ++AantalBestelRegels;
        } else {
            break;
        }
    }

    PluParen.clear();
    for (int n = 1;; ++n) {
        const AnsiString achter = n >= 2 ? AnsiString(n) : AnsiString();
        const int groep = bron.VeldZoek("plu-groep" + achter, TBestSource::zmGelijk);
        const int aantal = bron.VeldZoek("plu-aantal" + achter, TBestSource::zmGelijk);
        if (groep < 1 || aantal < 1) break;
        PluParen.emplace_back(groep, aantal);
    }
}

ArtikelSourceFiliaal::ArtikelSourceFiliaal(TBestSource& bron)
    : BestSourceFiliaal(bron, new FbArtikelSourceVariabeleVelden) {}

void ArtikelSourceFiliaal::EmptyTables() {
    TestOpen();
    Connectie().Query("DELETE FROM artikel;");
}

std::string ArtikelSourceFiliaal::GetTableNaam(e_Modus modus) {
    return Tabel(modus, "artikel", "nw_artikel", "Onbekende modus in ArtikelSourceFiliaal::GetTableNaam");
}

void ArtikelSourceFiliaal::Init() {
    Velden.Init(m_Bron);
    FactuurTekst.clear();
    bool klaar = false;
    for (int i = 1; i <= 41 && !klaar; ++i) {
        if (instr(m_Bron.GetVeldLabel(i).LowerCase().c_str(), "fa?tuurtekst") <= 0) continue;
        FactuurTekst.insert(i);
        for (int j = i + 1; j <= 40; ++j) {
            const AnsiString label = m_Bron.GetVeldLabel(j).LowerCase();
            if (label.Pos("verv") > 0 && label.Pos("fa") > 0 && instr(label.c_str(), "fa?t") > 0)
                FactuurTekst.insert(j);
            else
                break;
        }
        klaar = true;
    }
    // Stock quantities and stock locations alone are no change of the card.
    for (int veld : {Velden.Voorraad, Velden.VrijeVoorraad, Velden.InOrder, Velden.InBestelling})
        if (veld > 0) m_Vergelijk.reset(static_cast<size_t>(veld - 1));
    for (int k = 1; k <= 41; ++k) {
        const AnsiString label = m_Bron.GetVeldLabel(k);
        if (label.Length() == 13 && label.SubString(1, 12).LowerCase() == "vrd.locatie " &&
            std::isdigit(static_cast<unsigned char>(label.str()[12])))
            m_Vergelijk.reset(static_cast<size_t>(k - 1));
    }
}

std::string ArtikelSourceFiliaal::UpdateQuery() {
    std::ostringstream sql;
    sql << "UPDATE artikel SET ";
    int teller = 1;
    if (!FactuurTekst.empty()) {
        sql << "factuurtekst=$1,";
        teller = 2;
    }
    m_Mapping->AddVariabeleDbVelden(sql, teller);
    sql << " WHERE nr=$" << teller << ";";
    return sql.str();
}

int ArtikelSourceFiliaal::AddCustomInsertFields(std::ostream& sql) {
    if (FactuurTekst.empty()) return 0;
    sql << "factuurtekst,";
    return 1;
}

void ArtikelSourceFiliaal::AddCustomInsertParams(PgParams& params, const TStrings* kaart) {
    if (FactuurTekst.empty()) return;
    AnsiString tekst;
    for (int veld : FactuurTekst) tekst += Tekst(kaart, veld) + "\n";
    params.Add(tekst.Trim(), kVarchar);
}

void ArtikelSourceFiliaal::AfterInsert(const TStrings* kaart) {
    const int nr = static_cast<int>(KaartNr(kaart));
    {
        PgParams p;
        OutputString(p, Velden.Barcode, kaart, "", true, true);
        p.Add(nr, kInt4);
        p.Add(1, kInt4);
        OutputInteger(p, Velden.PrijsPer, kaart, 0, false);
        OutputString(p, Velden.Eenheid, kaart, "", false, false);
        OutputDouble(p, Velden.BrutoPrijs, kaart, 0.0, true);
        OutputDouble(p, Velden.VerkoopPrijs, kaart, 0.0, true);
        Verstuur(
            "INSERT INTO artikel_uitvoering (barcode, artikel_nr, aantal, prijsper,  eenheid, brutoprijs, "
            "verkoopprijs) \n VALUES ($1, $2, $3, $4, $5, $6, $7);",
            p);
    }
    {
        PgParams p;
        p.Add(nr, kInt4);
        OutputInteger(p, Velden.OmzetCode, kaart, 0, false);
        if (Velden.OmzetGroep > 0)
            OutputInteger(p, Velden.OmzetGroep, kaart, 0, false);
        else
            p.Add(Soepel(Tekst(kaart, Velden.OmzetCode)) % 100, kInt4);
        OutputInteger(p, Velden.BtwCode, kaart, 0, false);
        Verstuur(
            "INSERT INTO artikel_omzet (volgnr, artikel_nr, omzetcode, omzetgroep, \n   btw_code, deel) \n  "
            "VALUES (1, $1, $2, $3, $4, 100.0);",
            p);
    }
    {
        Dombrin::FArtikelLeverancierPtr lev(new Dombrin::FArtikelLeverancier);
        lev->SetArtikelNr(nr);
        lev->SetRelatieNr(Velden.RelatieNr > 0 ? Soepel(Tekst(kaart, Velden.RelatieNr)) : 0);
        if (Velden.ArtNrLev > 0) lev->SetArtNrLev(Tekst(kaart, Velden.ArtNrLev).str());
        if (Velden.InkoopPrijs > 0) lev->SetInkoopPrijs(StrToDbl(Tekst(kaart, Velden.InkoopPrijs)));
        Dombrin::FArtikelLeverancierMapper mapper(m_Conn.get());
        mapper.Insert(lev);
    }
    if (Velden.CombinatieNr > 0) {
        TStringList lijst;
        lijst.CommaText = Tekst(kaart, Velden.CombinatieNr);
        for (int i = 0; i < lijst.Count; ++i) {
            const int combi = Soepel(lijst.Get(i));
            if (combi <= 0) continue;
            PgParams p;
            p.Add(combi, kInt4);
            p.Add(nr, kInt4);
            Verstuur("INSERT INTO artikelcombinaties (nr, artikel_nr) \n  VALUES ($1, $2);", p);
        }
    }
}

void ArtikelSourceFiliaal::AfterUpdate(const TStrings* nieuw, const TStrings* oud) {
    PgParams p;
    p.Add(static_cast<int>(KaartNr(nieuw)), kInt4);
    if (Velden.Barcode > 0) {
        PgParams pb = p;
        pb.Add(oud ? Tekst(oud, Velden.Barcode) : AnsiString(), kVarchar);
        Verstuur("DELETE FROM artikel_uitvoering \n  WHERE artikel_nr=$1 AND COALESCE(barcode, '') = $2", pb);
    } else {
        Verstuur("DELETE FROM artikel_uitvoering WHERE artikel_nr=$1", p);
    }
    Verstuur("DELETE FROM artikel_omzet WHERE artikel_nr=$1", p);
    Verstuur("DELETE FROM artikel_leverancier WHERE artikel_nr=$1", p);
    if (Velden.CombinatieNr > 0) Verstuur("DELETE FROM artikelcombinaties WHERE artikel_nr=$1", p);
    AfterInsert(nieuw);
}

void ArtikelSourceFiliaal::VerwijderGerelateerd(long nr) {
    PgParams p;
    p.Add(static_cast<int>(nr), kInt4);
    for (const char* tabel :
         {"artikel_uitvoering", "artikel_omzet", "artikel_leverancier", "artikelcombinaties"})
        Verstuur(std::string("DELETE FROM ") + tabel + " WHERE artikel_nr=$1", p);
}

}  // namespace ztlib

#include "Zelto/cardmirror/FbVariabeleVelden.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/DBPool.h"
#include "Zelto/cardlayouts/ArticleLayout.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/settings/Config.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace ztlib {

using ZeltoPostgres::PgParams;
using ZeltoPostgres::PgRow;

std::map<AnsiString, std::unique_ptr<FbBestSourceVariabeleVelden::Elem>>
    FbBestSourceVariabeleVelden::CacheList;
ZeltoUtility::ZtCriticalSection FbBestSourceVariabeleVelden::CacheCS;

namespace {

constexpr unsigned kVarchar = 1043, kInt8 = 20, kInt4 = 23, kNumeric = 1700, kDate = 1082, kBool = 16;

bool PlainIdentifier(const AnsiString& naam) {
    const std::string& s = naam.str();
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
            return false;
    return true;
}

AnsiString Identifier(const AnsiString& naam) {
    if (PlainIdentifier(naam)) return naam;
    std::string q = "\"";
    for (char c : naam.str()) {
        if (c == '"') q += '"';
        q += c;
    }
    return AnsiString(q + "\"");
}

void Kopieer(const FbBestSourceVariabeleVelden::t_Velden& van, FbBestSourceVariabeleVelden::t_Velden& naar) {
    naar.reserve(van.size());
    for (const auto* v : van) naar.push_back(v->Clone());
}

}  // namespace

// ---- column mappings

void FbBestSourceVariabeleVelden::BestVeld::CacheDbResultKolNr(
    const boost::shared_ptr<ZeltoPostgres::PgResult>& result) {
    KolNr = result->GetFieldNumber(DbNaam);
    if (KolNr < 0) throw Exception("Ongeldige database kolomnaam in variabele velden: " + DbNaam);
}

void FbBestSourceVariabeleVelden::BestStringVeld::DbToKaart(TStringList& kaart, const PgRow& row) const {
    kaart.Put(VeldNr, row.GetIsNull(KolNr) ? AnsiString() : row.GetValue(KolNr));
}

void FbBestSourceVariabeleVelden::BestStringVeld::PgParamAdd(PgParams& params, const TStrings& kaart) const {
    const AnsiString tekst = kaart.Get(VeldNr);
    if (NullOnEmpty == EmptyIsNull && tekst.Length() == 0)
        params.AddNull(kVarchar);
    else
        params.Add(tekst, kVarchar);
}

void FbBestSourceVariabeleVelden::BestIntegerVeld::DbToKaart(TStringList& kaart, const PgRow& row) const {
    if (row.GetIsNull(KolNr)) {
        kaart.Put(VeldNr, "");
        return;
    }
    const AnsiString waarde = row.GetValue(KolNr);
    kaart.Put(VeldNr, Signed ? waarde : AnsiString(StrToInt64(waarde)));
}

void FbBestSourceVariabeleVelden::BestIntegerVeld::PgParamAdd(PgParams& params, const TStrings& kaart) const {
    const AnsiString tekst = kaart.Get(VeldNr);
    int64_t waarde = 0;
    if (Signed) {
        if (!TryStrToInt64(tekst, waarde)) {
            if (NullOnEmpty == EmptyIsValue)
                params.Add(0, kInt4);
            else
                params.AddNull(kInt8);
            return;
        }
    } else if (tekst.Trim().Length() > 0) {
        // Leading digits only; the column is a signed int8, so a number
        // beyond its range is refused instead of arriving negative.
        const std::string& s = tekst.str();
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        uint64_t u = 0;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            const unsigned cijfer = static_cast<unsigned>(s[i] - '0');
            if (u > (static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - cijfer) / 10)
                throw ERangeError("Waarde " + tekst.Trim() + " past niet in databaseveld " + DbNaam);
            u = u * 10 + cijfer;
        }
        waarde = static_cast<int64_t>(u);
    }
    if (waarde != 0 || Zero == ZeroIsZero)
        params.Add(static_cast<long long>(waarde), kInt8);
    else
        params.AddNull(kInt8);
}

void FbBestSourceVariabeleVelden::BestNumeriekVeld::DbToKaart(TStringList& kaart, const PgRow& row) const {
    if (row.GetIsNull(KolNr)) {
        kaart.Put(VeldNr, "");
        return;
    }
    kaart.Put(VeldNr, Dbl2Str(row.GetAsDouble(KolNr), FixedDecimals ? 20 : -20, Decimalen, false).Trim());
}

void FbBestSourceVariabeleVelden::BestNumeriekVeld::PgParamAdd(PgParams& params,
                                                               const TStrings& kaart) const {
    const AnsiString tekst = kaart.Get(VeldNr).Trim();
    double waarde = 0;
    if (tekst.Length() == 0 || !StrToDbl(tekst, waarde)) {
        if (NullOnEmpty == EmptyIsValue)
            params.Add(0.0, kNumeric);
        else
            params.AddNull(kNumeric);
        return;
    }
    params.Add(waarde, kNumeric);
}

void FbBestSourceVariabeleVelden::BestDatumVeld::DbToKaart(TStringList& kaart, const PgRow& row) const {
    kaart.Put(VeldNr,
              row.GetIsNull(KolNr) ? AnsiString() : FormatDateTime("dd-mm-yyyy", row.GetAsDate(KolNr)));
}

void FbBestSourceVariabeleVelden::BestDatumVeld::PgParamAdd(PgParams& params, const TStrings& kaart) const {
    TDateTime datum;
    try {
        datum = StringToDate(kaart.Get(VeldNr));
    } catch (const EConvertError&) {
        params.AddNull(kDate);
        return;
    }
    params.AddDate(datum, kDate);
}

void FbBestSourceVariabeleVelden::BestBooleanVeld::DbToKaart(TStringList& kaart, const PgRow& row) const {
    kaart.Put(VeldNr, row.GetIsNull(KolNr) ? AnsiString() : AnsiString(row.GetAsBool(KolNr) ? "J" : "N"));
}

void FbBestSourceVariabeleVelden::BestBooleanVeld::PgParamAdd(PgParams& params, const TStrings& kaart) const {
    const AnsiString tekst = kaart.Get(VeldNr);
    if (NullOnEmpty == EmptyIsNull && tekst.Length() == 0)
        params.AddNull(kBool);
    else
        params.Add(tekst.Trim().LowerCase() == "j", kBool);
}

// ---- the list

namespace {

bool Voeg(const AnsiString& dbNaam, int veldNr, bool verplicht) {
    if (veldNr < 1 && verplicht) throw Exception("Kaartveld niet gevonden behorend bij dbveld: " + dbNaam);
    return veldNr >= 1;
}

}  // namespace

void FbBestSourceVariabeleVelden::AddStringMapping(const AnsiString& dbNaam, int veldNr,
                                                   e_NullOnEmpty nullOnEmpty, bool verplicht) {
    if (Voeg(dbNaam, veldNr, verplicht)) Velden.push_back(new BestStringVeld(dbNaam, veldNr, nullOnEmpty));
}

void FbBestSourceVariabeleVelden::AddIntegerMapping(const AnsiString& dbNaam, int veldNr,
                                                    e_NullOnEmpty nullOnEmpty, e_Zero zero, bool verplicht,
                                                    bool isSigned) {
    if (Voeg(dbNaam, veldNr, verplicht))
        Velden.push_back(new BestIntegerVeld(dbNaam, veldNr, nullOnEmpty, zero, isSigned));
}

void FbBestSourceVariabeleVelden::AddNumeriekMapping(const AnsiString& dbNaam, int veldNr, int decimalen,
                                                     e_NullOnEmpty nullOnEmpty, bool verplicht,
                                                     bool fixedDecimals) {
    if (Voeg(dbNaam, veldNr, verplicht))
        Velden.push_back(new BestNumeriekVeld(dbNaam, veldNr, decimalen, nullOnEmpty, fixedDecimals));
}

void FbBestSourceVariabeleVelden::AddDatumMapping(const AnsiString& dbNaam, int veldNr, bool verplicht) {
    if (Voeg(dbNaam, veldNr, verplicht)) Velden.push_back(new BestDatumVeld(dbNaam, veldNr));
}

void FbBestSourceVariabeleVelden::AddBooleanMapping(const AnsiString& dbNaam, int veldNr,
                                                    e_NullOnEmpty nullOnEmpty, bool verplicht) {
    if (Voeg(dbNaam, veldNr, verplicht)) Velden.push_back(new BestBooleanVeld(dbNaam, veldNr, nullOnEmpty));
}

FbBestSourceVariabeleVelden::BestVeld* FbBestSourceVariabeleVelden::GetVeldOpVeldNr(int veldNr) const {
    for (auto* v : Velden)
        if (v->VeldNr == veldNr) return v;
    return nullptr;
}

void FbBestSourceVariabeleVelden::Clear(t_Velden& velden) {
    for (auto* v : velden) delete v;
    velden.clear();
}

void FbBestSourceVariabeleVelden::AddVariabeleDbVelden(std::ostream& sql, int& teller) const {
    bool eerste = true;
    for (const auto* v : Velden) {
        if (!eerste) sql << ",";
        eerste = false;
        sql << Identifier(v->DbNaam).str();
        if (teller > 0) sql << "=$" << teller++;
    }
}

void FbBestSourceVariabeleVelden::AddVariabeleDbData(PgParams& params, const TStrings& kaart) const {
    for (const auto* v : Velden) v->PgParamAdd(params, kaart);
}

void FbBestSourceVariabeleVelden::InitVariabeleQueryVelden(
    const boost::shared_ptr<ZeltoPostgres::PgResult>& result) {
    for (auto* v : Velden) v->CacheDbResultKolNr(result);
}

void FbBestSourceVariabeleVelden::UpdateVariabeleVelden(TStringList& kaart, const PgRow& row) {
    for (const auto* v : Velden) v->DbToKaart(kaart, row);
}

std::vector<AnsiString> FbBestSourceVariabeleVelden::HoudBestaandeKolommen(
    const std::vector<AnsiString>& kolommen) {
    std::vector<AnsiString> weg;
    for (size_t i = static_cast<size_t>(AantalVast); i < Velden.size();) {
        bool bestaat = false;
        for (const auto& k : kolommen) bestaat = bestaat || k == Velden[i]->DbNaam;
        if (bestaat) {
            ++i;
            continue;
        }
        weg.push_back(Velden[i]->DbNaam);
        delete Velden[i];
        Velden.erase(Velden.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return weg;
}

void FbBestSourceVariabeleVelden::LeesMappings(const AnsiString& bestNaam, TBestSource& bron) {
    Clear(Velden);
    AantalVast = 0;
    ZeltoUtility::AutoCriticalSection guard(CacheCS);
    auto it = CacheList.find(bestNaam);
    try {
        if (it == CacheList.end()) {
            LeesMappingsImpl(bestNaam, bron);
            auto elem = std::make_unique<Elem>();
            elem->Cache.VoegToe(bestNaam + ".dbs");
            elem->Cache.VoegToe("fbkaartvelden.ini");
            elem->Cache.IsGewijzigd();  // notes the present state
            Kopieer(Velden, elem->Velden);
            elem->AantalVast = AantalVast;
            CacheList[bestNaam] = std::move(elem);
        } else if (it->second->Cache.IsGewijzigd()) {
            Clear(it->second->Velden);
            LeesMappingsImpl(bestNaam, bron);
            Kopieer(Velden, it->second->Velden);
            it->second->AantalVast = AantalVast;
        } else {
            Kopieer(it->second->Velden, Velden);
            AantalVast = it->second->AantalVast;
        }
    } catch (...) {
        CacheList.erase(bestNaam);
        throw;
    }
}

void FbBestSourceVariabeleVelden::LeesMappingsImpl(const AnsiString& bestNaam, TBestSource& bron) {
    AddVasteVelden(bron);
    AantalVast = GetAantal();
    TMemIniFile ini(Administratie::Object()->Pad() + "\\fbkaartvelden.ini");
    TStringList sleutels;
    ini.ReadSection(bestNaam, &sleutels);
    for (int i = 0; i < sleutels.Count; ++i) {
        const AnsiString sleutel = sleutels.Get(i);
        const AnsiString label = ini.ReadString(bestNaam, sleutel, "");
        AddStringMapping(sleutel, bron.VeldZoek(label, TBestSource::zmGelijk), EmptyIsValue, true);
    }
}

// ---- the fixed mappings

void FbArtikelSourceVariabeleVelden::AddVasteVelden(TBestSource& bron) {
    const bool vized = GetIsVized();
    auto gelijk = [&](const char* label) { return bron.VeldZoek(label, TBestSource::zmGelijk); };
    auto begint = [&](const char* label) { return bron.VeldZoek(label, TBestSource::zmBegintMet); };
    auto beide = [&](const char* a, const char* b) { return bron.VeldZoekU(a, b); };
    auto dec = [&](int veld) { return veld > 0 ? bron.GetDecimalenVeld(veld) : 0; };

    AddStringMapping("omschrijving", bron.GetFieldNr(TBestSource::veldArtikel), EmptyIsValue, true);
    if (!vized) {
        AddStringMapping("bontekst", beide("bon", "tekst"), EmptyIsValue, false);
        AddStringMapping("vervtekst", beide("verv", "tekst"), EmptyIsValue, false);
    }
    AddStringMapping("displaytekst", beide("disp", "txt"), EmptyIsValue, false);
    AddStringMapping("opmerking", begint("opmerking"), EmptyIsValue, false);
    int v = beide("min", "voor");
    AddNumeriekMapping("minvoorraad", v, dec(v), EmptyIsValue, false, true);
    v = beide("max", "voor");
    AddNumeriekMapping("maxvoorraad", v, dec(v), EmptyIsValue, false, true);
    v = beide("best", "eenh");
    AddNumeriekMapping(vized ? "besteleenheid" : "besteleenh", v, dec(v), EmptyIsValue, false, true);
    if (!vized) {
        AddStringMapping("kleur", gelijk("kleur"), EmptyIsValue, true);
        AddStringMapping("maat", gelijk("maat"), EmptyIsValue, true);
    }
    v = gelijk("seizoencode");
    if (v < 1) v = gelijk("seizoenscode");
    AddIntegerMapping("seizoenscode", v, EmptyIsNull, ZeroIsNull, true, true);
    AddBooleanMapping("stuksvoorraad", gelijk("stuksvoorraad"), EmptyIsValue, true);
    AddBooleanMapping("webshop", gelijk("webshop"), EmptyIsValue, false);
    v = gelijk("marge");
    AddNumeriekMapping("marge", v, dec(v), EmptyIsNull, false, true);
    v = gelijk("statiegeld");
    AddNumeriekMapping("statiegeld", v, dec(v), EmptyIsNull, false, true);
    v = gelijk("salesprijs");
    AddNumeriekMapping("salesprijs", v, dec(v), EmptyIsNull, false, true);
    AddDatumMapping("salesbegin", gelijk("sales begin"), false);
    AddDatumMapping("saleseind", gelijk("sales eind"), false);
    AddIntegerMapping("spaarpunten", begint("spaarpunten"), EmptyIsValue, ZeroIsZero, false, true);
    AddStringMapping("doelgroep", gelijk("doelgroep"), EmptyIsValue, false);
    AddNumeriekMapping("munten", begint("munten"), 2, EmptyIsNull, false, true);
    AddStringMapping("plunummer", gelijk("plu-nummer"), EmptyIsNull, false);
    AddStringMapping("plucombi", gelijk("plu-combi"), EmptyIsNull, false);
    if (vized) {
        AddIntegerMapping("prijsper", begint("prijs per"), EmptyIsValue, ZeroIsZero, false, true);
        AddStringMapping("eenheid", begint("eenheid"), EmptyIsValue, false);
        AddNumeriekMapping("inhoud", gelijk("inhoud"), 2, EmptyIsNull, false, false);
    }
}

void FbRelatieSourceVariabeleVelden::AddVasteVelden(TBestSource& bron) {
    const bool vized = GetIsVized();
    AddStringMapping("naam", bron.GetFieldNr(TBestSource::veldNaam), EmptyIsValue, true);
    AddStringMapping("adres", bron.GetFieldNr(TBestSource::veldAdres), EmptyIsValue, true);
    AddStringMapping("postcode", bron.GetFieldNr(TBestSource::veldPostcode), EmptyIsValue, true);
    AddStringMapping("plaats", bron.GetFieldNr(TBestSource::veldPlaats), EmptyIsValue, true);
    AddStringMapping("land", bron.GetFieldNr(TBestSource::veldLand), EmptyIsValue, false);
    AddStringMapping("contactpersoon", bron.GetFieldNr(TBestSource::veldContactpersoon), EmptyIsValue, false);
    AddStringMapping("telefoon", bron.GetFieldNr(TBestSource::veldTelefoon), EmptyIsValue, true);
    AddStringMapping("fax", bron.GetFieldNr(TBestSource::veldFax), EmptyIsValue, false);
    AddStringMapping("email", bron.GetFieldNr(TBestSource::veldEmail), EmptyIsValue, false);
    AddIntegerMapping("prijsgroep", BestLayoutRegistry::GetRelationLayout()->GetKlantKortingsGroepVeld(),
                      EmptyIsValue, ZeroIsZero, false, true);
    if (g_ProductName == "Orvane")
        AddIntegerMapping("punten", bron.VeldZoek("punten", TBestSource::zmBegintMet), EmptyIsValue,
                          ZeroIsZero, false, true);
    AddStringMapping("pasnummer", bron.VeldZoek("pasnr", TBestSource::zmBegintMet), EmptyIsNull, false);
    int krediet = bron.VeldZoek("krediet", TBestSource::zmBegintMet);
    if (krediet <= 0) krediet = bron.VeldZoekU("kred", "lim");
    AddNumeriekMapping(vized ? "kredietlimiet" : "credietlimiet", krediet, 2, EmptyIsNull, false, true);
    AddNumeriekMapping("korting", bron.VeldZoek("korting", TBestSource::zmBegintMet), 2, EmptyIsValue, false,
                       true);
    if (!vized)
        AddIntegerMapping("filiaal", bron.VeldZoek("filiaal", TBestSource::zmGelijk), EmptyIsNull, ZeroIsNull,
                          true, true);
}

void FbMedewerkerSourceVariabeleVelden::AddVasteVelden(TBestSource& bron) {
    auto veld = [&](const char* label) { return bron.VeldZoek(label, TBestSource::zmGelijk); };
    static const std::pair<const char*, const char*> teksten[] = {{"loginnaam", "loginnaam"},
                                                                  {"naam", "medew.naam"}};
    for (const auto& [kolom, label] : teksten) AddStringMapping(kolom, veld(label), EmptyIsValue, true);
    AddDatumMapping("geboortedatum", veld("geboortedatum"), true);
    static const std::pair<const char*, const char*> meer[] = {{"telefoon_werk", "telefoon werk"},
                                                               {"telefoon_thuis", "telefoon thuis"},
                                                               {"mobiel", "mobiel"},
                                                               {"email", "email"},
                                                               {"rekening", "rekening"},
                                                               {"banknaam", "banknaam"},
                                                               {"wachtwoord", "wachtwoord"}};
    for (const auto& [kolom, label] : meer) AddStringMapping(kolom, veld(label), EmptyIsValue, true);
    AddIntegerMapping("rfid", veld("rfid"), EmptyIsNull, ZeroIsNull, true, false);
}

}  // namespace ztlib

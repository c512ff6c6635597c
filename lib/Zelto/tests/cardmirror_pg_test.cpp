// The mirrors of the card files in the branch-management database: card
// fields mapped to typed columns and back, the mapping cache, the statements
// of the relation, employee and article mirrors, and the order of database
// commit and local store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/cardmirror/BestSourceFiliaal.h"
#include "Zelto/cardmirror/FbVariabeleVelden.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "testsupport/BackOfficeDb.h"
#include "testsupport/Catch.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"

namespace {

using ztlib::BestSourceFiliaal;
using ztlib::FbBestSourceVariabeleVelden;
using ztlib::TBestSource;
using zttest::Catch;
using zttest::Rows;

// A layout with the given slots, each with its label and length.
std::string Lay(const std::vector<std::pair<int, const char*>>& velden, int lengte = 20) {
    std::string tekst;
    int regel = 1;
    for (const auto& [slot, label] : velden) {
        char pos[32];
        std::snprintf(pos, sizeof pos, "%02d/%02d/01/20", slot == 42 ? 6 : lengte, regel++);
        tekst += "[" + std::to_string(slot) + "]" + label + ":\r\n" + pos + "\r\n";
    }
    return tekst;
}

const std::string kGroepen = zcardtest::Crlf({"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L", "Derde",
                                              "03/D", "Vierde", "04/V", "Vijfde", "05/W"});

class Leeg : public FbBestSourceVariabeleVelden {
public:
    void AddVasteVelden(TBestSource&) override {}
};

class MirrorPgTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        db_.ApplyBranchSchema();
        product_.Set("Zelto");
        ztlib::ZeltoFBSettings store("Instellingen");
        zttest::ZetOpCluster(store, db_);
        Vized(false);
        ztlib::BestLayoutRegistry::Reset();
        ztlib::RegistreerFiliaalSpiegels();
        conn_ = ztlib::OpenDombrinConnection();
        Layout("best", Lay({{1, "Naam"},
                            {2, "Adres"},
                            {3, "Postcode"},
                            {4, "Plaats"},
                            {5, "Telefoon"},
                            {6, "Filiaal"},
                            {7, "Korting"},
                            {8, "Vrij veld"},
                            {42, "Nummer"}}));
        zadmintest::WriteFile(Data("best.grl"), kGroepen);
    }
    void TearDown() override {
        ztlib::SetFiliaalFabriek({});
        conn_.reset();
        ztlib::BestLayoutRegistry::Reset();
        CardTest::TearDown();
    }
    static void Vized(bool aan) { ztlib::GlobalSettings("Algemeen").WriteInteger("Vized", aan ? 1 : 0); }
    static std::unique_ptr<TStringList> Kaart(std::initializer_list<std::pair<int, const char*>> waarden) {
        auto k = std::make_unique<TStringList>();
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) k->Add("");
        for (const auto& [slot, tekst] : waarden) k->Put(slot, tekst);
        return k;
    }
    std::string Sql(const std::string& sql) { return Rows(conn_, sql); }
    // One parameter as "text:type", NULL as "<NULL>:type".
    std::string Param(const FbBestSourceVariabeleVelden::BestVeld& veld, const char* tekst) {
        auto kaart = Kaart({{veld.VeldNr, tekst}});
        ZeltoPostgres::PgParams p;
        veld.PgParamAdd(p, *kaart);
        auto r = conn_->QueryParam("SELECT COALESCE($1::text, '<NULL>'), pg_typeof($1)::text", p);
        std::string waarde = r->GetValue(0, 0).str();
        const std::string type = r->GetValue(0, 1).str();
        if (type == "numeric" && waarde.find('.') != std::string::npos) {
            waarde.erase(waarde.find_last_not_of('0') + 1);
            if (waarde.back() == '.') waarde.pop_back();
        }
        return waarde + ":" + type;
    }
    BestSourceFiliaal* Spiegel(TBestSource& bron) {
        return static_cast<BestSourceFiliaal*>(bron.GetFiliaalKoppeling());
    }

    zttest::ScopedRegistry registry_{dir_ / "reg"};
    zttest::PgTestDb db_;
    PgConnShrdPtr conn_;
};

// ---- the column mappings

TEST_F(MirrorPgTest, CardTextsBecomeTypedParameters) {
    using V = FbBestSourceVariabeleVelden;
    const V::BestIntegerVeld ongetekend("rfid", 1, ztlib::EmptyIsNull, ztlib::ZeroIsNull, false);
    const V::BestIntegerVeld getekend("punten", 1, ztlib::EmptyIsValue, ztlib::ZeroIsZero, true);
    const V::BestBooleanVeld ja("webshop", 1, ztlib::EmptyIsValue);
    const V::BestBooleanVeld jaNull("webshop", 1, ztlib::EmptyIsNull);
    const V::BestDatumVeld datum("salesbegin", 1);
    const V::BestNumeriekVeld getal("marge", 1, 2, ztlib::EmptyIsValue, true);
    const V::BestNumeriekVeld getalNull("marge", 1, 2, ztlib::EmptyIsNull, true);
    const V::BestStringVeld tekst("naam", 1, ztlib::EmptyIsNull);
    struct Geval {
        const V::BestVeld& veld;
        const char* tekst;
        const char* verwacht;
        const char* waarom;
    } gevallen[] = {
        {ongetekend, "", "<NULL>:bigint", "empty unsigned with ZeroIsNull"},
        {ongetekend, "   ", "<NULL>:bigint", "blanks read as 0"},
        {ongetekend, "abc", "<NULL>:bigint", "no digits read as 0"},
        {ongetekend, "0", "<NULL>:bigint", "zero is NULL"},
        {ongetekend, "12ab", "12:bigint", "leading digits only"},
        {ongetekend, "9223372036854775807", "9223372036854775807:bigint", "the largest int8 fits"},
        {getekend, "", "0:integer", "failed signed conversion with EmptyIsValue is int4 0"},
        {getekend, "0", "0:bigint", "ZeroIsZero sends 0"},
        {getekend, "-5", "-5:bigint", "signed"},
        {ja, "J", "true:boolean", ""},
        {ja, " j ", "true:boolean", "trimmed, any case"},
        {ja, "ja", "false:boolean", "only j is true"},
        {ja, "", "false:boolean", "EmptyIsValue"},
        {jaNull, "", "<NULL>:boolean", "EmptyIsNull"},
        {datum, "geen datum", "<NULL>:date", "no date"},
        {datum, "05-03-2024", "2024-03-05:date", ""},
        {getal, "", "0:numeric", "EmptyIsValue"},
        {getalNull, "abc", "<NULL>:numeric", "no number"},
        {getal, "12,5", "12.5:numeric", "the system decimal separator"},
        {tekst, "", "<NULL>:character varying", "EmptyIsNull"},
        {tekst, "  a ", "  a :character varying", "blanks kept"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(Param(g.veld, g.tekst), g.verwacht) << g.tekst << ": " << g.waarom;
}

TEST_F(MirrorPgTest, AnUnsignedValueBeyondInt8IsRefusedNotSentNegative) {
    const FbBestSourceVariabeleVelden::BestIntegerVeld rfid("rfid", 1, ztlib::EmptyIsNull, ztlib::ZeroIsNull,
                                                            false);
    for (const char* tekst : {"9223372036854775808", "18446744073709551615", "99999999999999999999999"}) {
        auto kaart = Kaart({{1, tekst}});
        ZeltoPostgres::PgParams p;
        EXPECT_EQ(Catch<ERangeError>([&] { rfid.PgParamAdd(p, *kaart); }).Message.str(),
                  std::string("Waarde ") + tekst + " past niet in databaseveld rfid");
    }
}

TEST_F(MirrorPgTest, ResultColumnsBecomeCardTexts) {
    Leeg lijst;
    lijst.AddNumeriekMapping("vast", 1, 2, ztlib::EmptyIsNull, false, true);
    lijst.AddNumeriekMapping("los", 2, 2, ztlib::EmptyIsNull, false, false);
    lijst.AddNumeriekMapping("rond", 3, 2, ztlib::EmptyIsNull, false, false);
    lijst.AddDatumMapping("datum", 4, false);
    lijst.AddBooleanMapping("jn", 5, ztlib::EmptyIsValue, false);
    lijst.AddIntegerMapping("groot", 6, ztlib::EmptyIsNull, ztlib::ZeroIsNull, false, false);
    lijst.AddStringMapping("leeg", 7, ztlib::EmptyIsNull, false);
    auto r = conn_->Query(
        "SELECT 12.5::numeric AS vast, 12.5::numeric AS los, 3.00::numeric AS rond, date '2024-03-05' AS "
        "datum, "
        "true AS jn, '0042'::text AS groot, NULL::text AS leeg");
    lijst.InitVariabeleQueryVelden(r);
    auto kaart = Kaart({{7, "oud"}});
    lijst.UpdateVariabeleVelden(*kaart, ZeltoPostgres::PgRow(0, r));
    std::vector<std::string> texts;
    for (int i = 1; i <= 7; ++i) texts.push_back(kaart->Get(i).str());
    EXPECT_EQ(texts, (std::vector<std::string>{"12,50", "12,5", "3", "05-03-2024", "J", "42", ""}));

    lijst.AddStringMapping("ontbreekt", 8, ztlib::EmptyIsNull, false);
    EXPECT_EQ(Catch<Exception>([&] { lijst.InitVariabeleQueryVelden(r); }).Message.str(),
              "Ongeldige database kolomnaam in variabele velden: ontbreekt");
}

TEST_F(MirrorPgTest, ColumnListsAndAssignments) {
    Leeg lijst;
    std::ostringstream leeg;
    int teller = 5;
    lijst.AddVariabeleDbVelden(leeg, teller);
    EXPECT_EQ(leeg.str(), "");
    EXPECT_EQ(teller, 5);
    lijst.AddStringMapping("a", 1, ztlib::EmptyIsValue, false);
    lijst.AddStringMapping("b", 0, ztlib::EmptyIsValue, false);  // an absent field is left out
    lijst.AddStringMapping("Extra \"kolom\"", 2, ztlib::EmptyIsValue, false);
    lijst.AddStringMapping("c", 3, ztlib::EmptyIsValue, false);
    EXPECT_EQ(
        Catch<Exception>([&] { lijst.AddStringMapping("d", 0, ztlib::EmptyIsValue, true); }).Message.str(),
        "Kaartveld niet gevonden behorend bij dbveld: d");
    std::ostringstream toekenning;
    lijst.AddVariabeleDbVelden(toekenning, teller);
    EXPECT_EQ(toekenning.str(), "a=$5,\"Extra \"\"kolom\"\"\"=$6,c=$7");
    EXPECT_EQ(teller, 8);
    std::ostringstream kolommen;
    int nul = 0;
    lijst.AddVariabeleDbVelden(kolommen, nul);
    EXPECT_EQ(kolommen.str(), "a,\"Extra \"\"kolom\"\"\",c");
    EXPECT_EQ(lijst.GetVeldOpVeldNr(3)->DbNaam, "c");
    EXPECT_EQ(lijst.GetVeldOpVeldNr(9), nullptr);
}

TEST_F(MirrorPgTest, MappingsAreCachedUntilTheIniFileChanges) {
    TBestSource bron("best");
    ztlib::FbRelatieSourceVariabeleVelden eerste, tweede, derde;
    eerste.LeesMappings("best", bron);
    std::vector<std::string> namen;
    for (int i = 0; i < eerste.GetAantal(); ++i) namen.push_back(eerste.GetVeldIdx(i)->DbNaam.str());
    EXPECT_EQ(namen, (std::vector<std::string>{"naam", "adres", "postcode", "plaats", "telefoon", "korting",
                                               "filiaal"}));
    zadmintest::WriteFile(Data("fbkaartvelden.ini"), "[best]\r\nextra=Vrij veld\r\n");
    std::filesystem::last_write_time(Data("fbkaartvelden.ini"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    tweede.LeesMappings("best", bron);
    ASSERT_EQ(tweede.GetAantal(), 8);
    EXPECT_EQ(tweede.GetVeldIdx(7)->DbNaam, "extra");
    EXPECT_EQ(tweede.GetVeldIdx(7)->VeldNr, 8);
    derde.LeesMappings("best", bron);  // unchanged: the cached list
    EXPECT_EQ(derde.GetAantal(), 8);

    // The variant without the branch column.
    Vized(true);
    zadmintest::WriteFile(Data("fbkaartvelden.ini"), "[best]\r\nextra=Geen label\r\n");
    std::filesystem::last_write_time(
        Data("fbkaartvelden.ini"), std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(Catch<Exception>([&] { derde.LeesMappings("best", bron); }).Message.str(),
              "Kaartveld niet gevonden behorend bij dbveld: extra");
    zadmintest::WriteFile(Data("fbkaartvelden.ini"), "");
    derde.LeesMappings("best", bron);
    EXPECT_EQ(derde.GetAantal(), 6);
    EXPECT_EQ(derde.GetVeldOpVeldNr(6), nullptr);
}

// ---- the relation mirror

TEST_F(MirrorPgTest, StatementsOfTheRelationMirror) {
    TBestSource bron("best");
    auto* s = Spiegel(bron);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->InsertQuery(BestSourceFiliaal::modDirect),
              "INSERT INTO relatie (naam,adres,postcode,plaats,telefoon,korting,filiaal,nr) VALUES "
              "($1,$2,$3,$4,$5,$6,$7,$8);");
    EXPECT_EQ(s->InsertQuery(BestSourceFiliaal::modAanvraag),
              "INSERT INTO nw_relatie (filiaal_nr,zadir_nr,medewerker_nr,kaart_nr,naam,adres,postcode,plaats,"
              "telefoon,korting,filiaal) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11) RETURNING id;");
    EXPECT_EQ(s->UpdateQuery(),
              "UPDATE relatie SET naam=$1,adres=$2,postcode=$3,plaats=$4,telefoon=$5,korting=$6,filiaal=$7 "
              "WHERE nr=$8;");
    const bool groepen[16] = {true, false, true, false, true};
    EXPECT_EQ(
        s->GenInsertGroepen(BestSourceFiliaal::modDirect, 120, groepen),
        "INSERT INTO \"relatie_categorie\" (relatie_nr, relatiecat_id) VALUES (120, 1), (120, 3), (120, 5);");
    EXPECT_EQ(
        s->GenInsertGroepen(BestSourceFiliaal::modAanvraag, 77, groepen),
        "INSERT INTO \"nw_relatie_categorie\" (nw_relatie_id, relatiecat_id) VALUES (77, 1), (77, 3), (77, "
        "5);");
    const bool geen[16] = {};
    EXPECT_EQ(s->GenInsertGroepen(BestSourceFiliaal::modDirect, 120, geen), "");
    EXPECT_EQ(
        Catch<Exception>([&] { s->GetTableNaam(static_cast<BestSourceFiliaal::e_Modus>(2)); }).Message.str(),
        "Onbekende modus in RelatieSourceFiliaal::GetTableNaam");
    Layout("kaart", Lay({{1, "Naam"}, {42, "Nummer"}}));
    TBestSource anders("kaart");
    EXPECT_EQ(Catch<Exception>([&] { delete BestSourceFiliaal::CreateObject(anders); }).Message.str(),
              "Onbekend type best bestand in [BestSourceFiliaal::CreateObject]");
}

TEST_F(MirrorPgTest, CardsAndGroupsAreWrittenThroughTheCardFile) {
    TBestSource bron("best");
    bool klant[16] = {true, false, true};
    auto kaart = Kaart({{1, "Jansen"}, {2, "Dorpsstraat 1"}, {5, "0612"}, {6, "3"}, {7, "2,5"}, {42, "120"}});
    const long recnr = bron.InsertRecordBasis(kaart.get(), true, klant);
    EXPECT_EQ(Sql("SELECT nr, naam, adres, postcode, telefoon, korting::float8, filiaal FROM relatie"),
              "120,Jansen,Dorpsstraat 1,,0612,2.5,3");
    EXPECT_EQ(Sql("SELECT relatie_nr, relatiecat_id FROM relatie_categorie ORDER BY 2"), "120,1;120,3");
    EXPECT_FALSE(Spiegel(bron)->CheckNummerVrij(120));
    EXPECT_TRUE(Spiegel(bron)->CheckNummerVrij(121));

    // A changed text and other groups: row updated, categories replaced.
    kaart->Put(1, "Jansen BV");
    bool leverancier[16] = {false, true};
    bron.WriteRecordBasis(kaart.get(), recnr, true, leverancier);
    EXPECT_EQ(Sql("SELECT naam FROM relatie"), "Jansen BV");
    EXPECT_EQ(Sql("SELECT relatie_nr, relatiecat_id FROM relatie_categorie"), "120,2");

    // Unchanged texts and groups send nothing: a removed row stays removed.
    Sql("DELETE FROM relatie");
    bron.WriteRecordBasis(kaart.get(), recnr, true, leverancier);
    EXPECT_EQ(Sql("SELECT count(*) FROM relatie"), "0");
    // A changed card whose row is gone is reported and not stored locally.
    kaart->Put(1, "Jansen NV");
    EXPECT_EQ(
        Catch<Exception>([&] { bron.WriteRecordBasis(kaart.get(), recnr, true, leverancier); }).Message.str(),
        "Kaart 120 ontbreekt in tabel relatie van de filiaaldatabase; de kaart is niet opgeslagen.");
    EXPECT_EQ(bron.GetDirect(recnr, 1), "Jansen BV");
    EXPECT_EQ(Sql("SELECT count(*) FROM relatie_categorie"), "1");  // rolled back
}

TEST_F(MirrorPgTest, NothingIsCommittedUntilTheCardFileStoredTheCard) {
    TBestSource bron("best");
    auto* s = Spiegel(bron);
    auto kaart = Kaart({{1, "Smit"}, {42, "7"}});
    s->Insert(kaart.get(), nullptr);
    EXPECT_EQ(Sql("SELECT count(*) FROM relatie"), "0");  // another session sees nothing yet
    s->Opgeslagen(false);
    EXPECT_EQ(Sql("SELECT count(*) FROM relatie"), "0");
    s->Insert(kaart.get(), nullptr);
    s->Opgeslagen(true);
    EXPECT_EQ(Sql("SELECT nr, naam FROM relatie"), "7,Smit");
}

TEST_F(MirrorPgTest, AFailedCommitAfterTheLocalStoreIsReportedAndCaughtUpLater) {
    // A deferred check fails only at COMMIT.
    Sql("CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'geweigerd'; "
        "END $$;"
        "CREATE CONSTRAINT TRIGGER weiger AFTER INSERT ON relatie DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION weiger();");
    TBestSource bron("best");
    bool klant[16] = {true};
    auto kaart = Kaart({{1, "Smit"}, {42, "7"}});
    const std::string fout =
        Catch<Exception>([&] { bron.InsertRecordBasis(kaart.get(), true, klant); }).Message.str();
    EXPECT_EQ(fout.rfind("De kaart is lokaal opgeslagen, maar nog niet in de filiaaldatabase", 0), 0u)
        << fout;
    EXPECT_NE(fout.find("geweigerd"), std::string::npos);
    EXPECT_GT(bron.ReadKaartNr(7), 0);  // stored locally
    EXPECT_EQ(Spiegel(bron)->GetNietVerzonden(), (std::vector<long>{7}));
    EXPECT_EQ(Sql("SELECT count(*) FROM relatie"), "0");

    // The next write sends the waiting card first, then its own.
    Sql("DROP TRIGGER weiger ON relatie");
    auto tweede = Kaart({{1, "Bakker"}, {42, "8"}});
    bron.InsertRecordBasis(tweede.get(), true, nullptr);
    EXPECT_EQ(Sql("SELECT nr, naam FROM relatie ORDER BY nr"), "7,Smit;8,Bakker");
    EXPECT_EQ(Sql("SELECT relatie_nr, relatiecat_id FROM relatie_categorie"), "7,1");
    EXPECT_TRUE(Spiegel(bron)->GetNietVerzonden().empty());
    EXPECT_FALSE(std::filesystem::exists(Data("best.fbw")));
}

TEST_F(MirrorPgTest, IniKeysMustNameARealColumn) {
    zadmintest::WriteFile(Data("fbkaartvelden.ini"), "[best]\r\nnaam; DROP TABLE relatie=Vrij veld\r\n");
    {
        // The card file opens; its first write is refused before anything is sent.
        TBestSource bron("best");
        auto kaart = Kaart({{1, "Smit"}, {8, "vrij"}, {42, "7"}});
        const std::string fout =
            Catch<Exception>([&] { bron.InsertRecordBasis(kaart.get(), true, nullptr); }).Message.str();
        EXPECT_EQ(fout, "Onbekende kolom in fbkaartvelden.ini voor tabel relatie: naam; DROP TABLE relatie");
        EXPECT_EQ(bron.ReadKaartNr(7), 0);
        EXPECT_EQ(Sql("SELECT count(*) FROM relatie"), "0");
    }

    Sql("ALTER TABLE relatie ADD COLUMN \"Extra Veld\" varchar");
    zadmintest::WriteFile(Data("fbkaartvelden.ini"), "[best]\r\nExtra Veld=Vrij veld\r\n");
    std::filesystem::last_write_time(Data("fbkaartvelden.ini"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    TBestSource bron("best");
    auto kaart = Kaart({{1, "Smit"}, {8, "vrij"}, {42, "7"}});
    bron.InsertRecordBasis(kaart.get(), true, nullptr);
    EXPECT_EQ(Sql("SELECT nr, \"Extra Veld\" FROM relatie"), "7,vrij");
}

TEST_F(MirrorPgTest, RequestsAndTheirOutcome) {
    TBestSource bron("best");
    auto* s = Spiegel(bron);
    auto kaart = Kaart({{1, "Nieuw"}});
    const bool groepen[16] = {false, true};
    const int64_t id = s->Aanvraag(kaart.get(), groepen, 4, 2, 0);
    EXPECT_EQ(Sql("SELECT id, filiaal_nr, zadir_nr, medewerker_nr, kaart_nr, naam FROM nw_relatie"),
              std::to_string(id) + ",4,2,<NULL>,<NULL>,Nieuw");
    EXPECT_EQ(Sql("SELECT nw_relatie_id, relatiecat_id FROM nw_relatie_categorie"),
              std::to_string(id) + ",2");
    EXPECT_EQ(s->CheckAanvraagVerwerkt(id), (std::pair<long, AnsiString>{0, ""}));
    Sql("UPDATE nw_relatie SET status='OK', toegekend_nr=5012");
    EXPECT_EQ(s->CheckAanvraagVerwerkt(id), (std::pair<long, AnsiString>{5012, ""}));
    Sql("UPDATE nw_relatie SET status='FOUT'; INSERT INTO nw_relatie_fout (nw_relatie_id, bericht) VALUES (" +
        std::to_string(id) + ", 'bestaat al')");
    EXPECT_EQ(s->CheckAanvraagVerwerkt(id), (std::pair<long, AnsiString>{-1, "bestaat al"}));
    EXPECT_EQ(Catch<Exception>([&] { s->CheckAanvraagVerwerkt(id + 100); }).Message.str(),
              "BestSourceFiliaal::CheckAanvraagVerwerkt ongeldig id");
}

TEST_F(MirrorPgTest, ExportWritesEveryCardAndReportsEveryRecord) {
    ztlib::g_ProductName = "ZeltoFB";  // a workstation number for the named lock
    {
        ztlib::SetFiliaalFabriek({});  // filled without the mirror
        TBestSource bron("best");
        for (int i = 1; i <= 9; ++i) {
            auto k = Kaart({{1, "R"}, {42, ""}});
            k->Put(42, AnsiString(100 + i));
            bron.InsertRecordBasis(k.get(), true, nullptr);
        }
        for (long r = 7; r <= 10; ++r) bron.RemoveRecordEx(r);
        ztlib::RegistreerFiliaalSpiegels();
    }
    TBestSource bron("best");
    std::vector<std::pair<int, int>> voortgang;
    Spiegel(bron)->Export([&](int r, int n) { voortgang.emplace_back(r, n); });
    EXPECT_EQ(Sql("SELECT string_agg(nr::text, ' ' ORDER BY nr) FROM relatie"), "101 102 103 104 105");
    ASSERT_EQ(voortgang.size(), 9u);
    EXPECT_EQ(voortgang.front(), (std::pair<int, int>{2, 10}));
    EXPECT_EQ(voortgang.back(), (std::pair<int, int>{10, 10}));
}

// ---- employees and articles

TEST_F(MirrorPgTest, EmployeeRfidBeyondInt8IsRefused) {
    Layout("medew", Lay({{1, "Loginnaam"},
                         {2, "Medew.naam"},
                         {3, "Geboortedatum"},
                         {4, "Telefoon werk"},
                         {5, "Telefoon thuis"},
                         {6, "Mobiel"},
                         {7, "Email"},
                         {8, "Rekening"},
                         {9, "Banknaam"},
                         {10, "Wachtwoord"},
                         {11, "Rfid"},
                         {42, "Nummer"}},
                        20));
    TBestSource bron("medew");
    auto kaart =
        Kaart({{1, "piet"}, {2, "Piet"}, {3, "01-02-1990"}, {11, "18446744073709551615"}, {42, "3"}});
    EXPECT_EQ(Catch<ERangeError>([&] { bron.InsertRecordBasis(kaart.get(), true, nullptr); }).Message.str(),
              "Waarde 18446744073709551615 past niet in databaseveld rfid");
    EXPECT_EQ(bron.ReadKaartNr(3), 0);
    kaart->Put(11, "9223372036854775807");
    bron.InsertRecordBasis(kaart.get(), true, nullptr);
    EXPECT_EQ(Sql("SELECT nr, loginnaam, geboortedatum, rfid FROM medewerker"),
              "3,piet,1990-02-01,9223372036854775807");
}

class ArtikelPgTest : public MirrorPgTest {
protected:
    void SetUp() override {
        MirrorPgTest::SetUp();
        Layout("voor", Lay({{1, "Artikel"},
                            {2, "Barcode"},
                            {3, "Kleur"},
                            {4, "Maat"},
                            {5, "Factuurtekst"},
                            {6, "Verv. factuurtekst"},
                            {7, "Verv. faktuurtekst"},
                            {8, "Prijs"},
                            {9, "Seizoencode"},
                            {10, "Stuksvoorraad"},
                            {11, "Omzet.code"},
                            {12, "Btw.code"},
                            {13, "Verkoopprijs"},
                            {14, "Combinatienr"},
                            {15, "In voorraad"},
                            {16, "Vrd.locatie 1"},
                            {17, "Vrd.locatie 12"},
                            {18, "Relat.nr"},
                            {19, "Artnr lev"},
                            {42, "Nummer"}}));
    }
};

TEST_F(ArtikelPgTest, AnArticleWithItsRelatedRows) {
    TBestSource bron("voor");
    auto* s = dynamic_cast<ztlib::ArtikelSourceFiliaal*>(Spiegel(bron));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FactuurTekst, (std::set<int>{5, 6, 7}));
    EXPECT_EQ(
        s->UpdateQuery(),
        "UPDATE artikel SET factuurtekst=$1,omschrijving=$2,vervtekst=$3,kleur=$4,maat=$5,seizoenscode=$6,"
        "stuksvoorraad=$7 WHERE nr=$8;");
    auto kaart = Kaart({{1, "Stoel"},
                        {2, "8712345678906"},
                        {5, "Regel een"},
                        {6, "Regel twee"},
                        {10, "J"},
                        {11, "1234"},
                        {12, "2"},
                        {13, "12,50"},
                        {14, "12,abc,0,7"},
                        {18, "55"},
                        {19, "L-9"},
                        {42, "300"}});
    const long recnr = bron.InsertRecordBasis(kaart.get(), true, nullptr);
    EXPECT_EQ(Sql("SELECT nr, omschrijving, factuurtekst, seizoenscode, stuksvoorraad FROM artikel"),
              "300,Stoel,Regel een\nRegel twee,<NULL>,t");
    EXPECT_EQ(Sql("SELECT barcode, artikel_nr, aantal, prijsper, eenheid, brutoprijs, verkoopprijs::float8 "
                  "FROM artikel_uitvoering"),
              "8712345678906,300,1,0,,<NULL>,12.5");
    EXPECT_EQ(Sql("SELECT volgnr, artikel_nr, omzetcode, omzetgroep, btw_code, deel FROM artikel_omzet"),
              "1,300,1234,34,2,100.0");
    EXPECT_EQ(Sql("SELECT artikel_nr, relatie_nr, artnr_lev FROM artikel_leverancier"), "300,55,L-9");
    EXPECT_EQ(Sql("SELECT nr FROM artikelcombinaties ORDER BY nr"), "7;12");

    // Stock and stock-location fields alone are no change.
    kaart->Put(15, "40");
    kaart->Put(16, "A1");
    Sql("DELETE FROM artikel");
    bron.WriteRecordBasis(kaart.get(), recnr, true, nullptr);
    EXPECT_EQ(Sql("SELECT count(*) FROM artikel"), "0");
    Sql("INSERT INTO artikel (nr) VALUES (300)");
    kaart->Put(17, "B2");  // "Vrd.locatie 12" is no stock location
    kaart->Put(2, "8700000000000");
    kaart->Put(14, "9");
    bron.WriteRecordBasis(kaart.get(), recnr, true, nullptr);
    EXPECT_EQ(Sql("SELECT omschrijving FROM artikel"), "Stoel");
    EXPECT_EQ(Sql("SELECT barcode FROM artikel_uitvoering"), "8700000000000");
    EXPECT_EQ(Sql("SELECT count(*) FROM artikel_omzet"), "1");
    EXPECT_EQ(Sql("SELECT nr FROM artikelcombinaties"), "9");
}

}  // namespace

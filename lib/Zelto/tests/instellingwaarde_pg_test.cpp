// Settings values against the branch-management schema: a values table read,
// changed and stored through the calling thread's pooled connection, all or
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/branchdb/DBPool.h"
#include "Zelto/branchdb/InstellingWaarde.h"
#include "Zelto/settings/Config.h"
#include "ZeltoPostgres/PgException.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgStatementLog.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using Statements = std::vector<std::string>;
using ztlib::DBPool;
using ztlib::FiliaalZadir;
using ztlib::IniSectieVeld;
using ztlib::InstellingVeld;
using ztlib::InstellingWaardeLijst;
using zttest::Rows;

const char* const kUpsert = "SELECT update_configq($1, $2, $3, $4, $5, $6);";
const char* const kDelete =
    "DELETE FROM configq\n  WHERE filiaal_nr=$1 AND werkplek_nr=$2 AND LOWER(groep)=LOWER($3) \n"
    "    AND LOWER(subgroep)=LOWER($4) AND LOWER(sleutel)=LOWER($5);";

// The statements sent, without the trace's parameter lines.
Statements Verzonden(const zttest::StatementLog& log) {
    Statements result;
    for (std::string s : log.Statements()) result.push_back(s.substr(0, s.find("\n$1: ")));
    return result;
}

class InstellingWaardePgTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        // The back office whose connections find the cfg schema's tables by
        // their bare names.
        product_.Set("ZeltoQ");
        db_.ApplyBranchSchema();
        admin_.Connect(db_.ConnInfo().c_str());
        DBPool::SetConnString(db_.ConnInfo().c_str());
        DBPool::Conn();
    }
    void TearDown() override { DBPool::FreeAllConnections(); }
    void Rij(int f, int z, const char* groep, const char* subgroep, const char* sleutel, const char* waarde) {
        admin_.Query(
            "INSERT INTO cfg.configq (filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde) VALUES (" +
            std::to_string(f) + ", " + std::to_string(z) + ", '" + groep + "', '" + subgroep + "', '" +
            sleutel + "', " + waarde + ")");
    }
    std::string Tabel() {
        return Rows(admin_,
                    "SELECT filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde FROM cfg.configq "
                    "ORDER BY filiaal_nr, werkplek_nr, lower(groep), lower(subgroep), lower(sleutel)");
    }

    zttest::PgTestDb db_;
    ZeltoPostgres::PgConnection admin_;
};

TEST_F(InstellingWaardePgTest, ReadingGathersRowsByKeyWithoutRegardToCase) {
    Rij(0, 0, "Tolvar", "Lade", "Poort", "'COM1'");
    Rij(5, 0, "TOLVAR", "lade", "poort", "'COM2'");
    Rij(5, 2, "tolvar", "LADE", "POORT", "NULL");
    Rij(5, 2, "Tolvar", "Bon", "Kop", "'Caf\xE9'");

    InstellingWaardeLijst lijst;
    lijst.GetCreateVeld(IniSectieVeld("weg", "na", "inlezen"));
    lijst.Inlezen("configq");
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("weg", "na", "inlezen")), nullptr);

    InstellingVeld* poort = lijst.GetVeld(IniSectieVeld("tolvar", "lade", "poort"));
    ASSERT_NE(poort, nullptr);
    EXPECT_EQ(poort->GetIsv().ini, "Tolvar") << "the first row's spelling";
    EXPECT_EQ(poort->GetWaarde(FiliaalZadir(0, 0)), "COM1");
    EXPECT_EQ(poort->GetWaarde(FiliaalZadir(5, 0)), "COM2");
    EXPECT_EQ(poort->GetWaarde(FiliaalZadir(5, 2)), "");
    EXPECT_FALSE(poort->IsNull(FiliaalZadir(5, 2))) << "a NULL value reads as an empty text, not as null";
    EXPECT_TRUE(poort->IsNull(FiliaalZadir(5, 1)));
    EXPECT_FALSE(poort->IsDirty());
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("Tolvar", "Bon", "Kop"))->GetWaarde(FiliaalZadir(5, 2)), "Caf\xE9");
}

TEST_F(InstellingWaardePgTest, OnlyChangedValuesAreWrittenInOneTransaction) {
    Rij(0, 0, "Tolvar", "Lade", "Poort", "'COM1'");
    Rij(5, 1, "TOLVAR", "LADE", "POORT", "'COM2'");
    Rij(5, 2, "Tolvar", "Lade", "Poort", "'COM3'");
    Rij(5, 0, "Tolvar", "Bon", "Kop", "'oud'");

    InstellingWaardeLijst lijst;
    lijst.Inlezen("configq");
    InstellingVeld* poort = lijst.GetVeld(IniSectieVeld("Tolvar", "Lade", "Poort"));
    poort->SetWaarde(FiliaalZadir(5, 2), "COM3");  // unchanged text, still sent
    poort->SetNull(FiliaalZadir(5, 1));            // deleted whatever the case in the table
    poort->SetNull(FiliaalZadir(7, 1));            // no entry: nothing
    lijst.GetCreateVeld(IniSectieVeld("Tolvar", "Bon", "Voet"))->SetWaarde(FiliaalZadir(5, 0), "Caf\xE9");
    lijst.GetVeld(IniSectieVeld("tolvar", "bon", "kop"))->SetWaarde(FiliaalZadir(5, 0), "nieuw");

    zttest::StatementLog log;
    lijst.Opslaan("configq");
    // Keys in key order, scopes in scope order.
    EXPECT_EQ(Verzonden(log), (Statements{"BEGIN;", kUpsert, kUpsert, kDelete, kUpsert, "COMMIT;"}));
    EXPECT_EQ(Tabel(),
              "0,0,Tolvar,Lade,Poort,COM1;"
              "5,0,Tolvar,Bon,Kop,nieuw;5,0,Tolvar,Bon,Voet,Caf\xE9;"
              "5,2,Tolvar,Lade,Poort,COM3");
    EXPECT_EQ(Rows(admin_, "SELECT octet_length(waarde) FROM cfg.configq WHERE sleutel = 'Voet'"), "5")
        << "stored as UTF-8";

    // Flags stay: storing again sends the same statements again.
    log.Clear();
    lijst.Opslaan("configq");
    EXPECT_EQ(Verzonden(log), (Statements{"BEGIN;", kUpsert, kUpsert, kDelete, kUpsert, "COMMIT;"}));
    EXPECT_TRUE(poort->IsNull(FiliaalZadir(5, 1)));

    poort->ClearDirty();
    lijst.GetVeld(IniSectieVeld("Tolvar", "Bon", "Voet"))->ClearDirty();
    lijst.GetVeld(IniSectieVeld("Tolvar", "Bon", "Kop"))->ClearDirty();
    log.Clear();
    lijst.Opslaan("configq");
    EXPECT_EQ(Verzonden(log), (Statements{"BEGIN;", "COMMIT;"}));
}

TEST_F(InstellingWaardePgTest, AnEmptyTableReadsEmptyAndStoresAnEmptyTransaction) {
    InstellingWaardeLijst lijst;
    lijst.Inlezen("configq");
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("a", "b", "c")), nullptr);
    zttest::StatementLog log;
    lijst.Opslaan("configq");
    EXPECT_EQ(Verzonden(log), (Statements{"BEGIN;", "COMMIT;"}));
}

TEST_F(InstellingWaardePgTest, AFailingValueStoresNothingOfTheList) {
    // Another program's rule on the table, refusing one value.
    admin_.Query(
        "CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.waarde = 'fout' THEN RAISE EXCEPTION 'geweigerd'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER weiger BEFORE INSERT OR UPDATE ON cfg.configq FOR EACH ROW EXECUTE FUNCTION "
        "weiger();");
    Rij(1, 0, "i", "s", "a", "'oud'");
    Rij(1, 0, "i", "s", "b", "'weg'");
    InstellingWaardeLijst lijst;
    lijst.Inlezen("configq");
    lijst.GetVeld(IniSectieVeld("i", "s", "a"))->SetWaarde(FiliaalZadir(1, 0), "nieuw");
    lijst.GetVeld(IniSectieVeld("i", "s", "b"))->SetNull(FiliaalZadir(1, 0));
    lijst.GetCreateVeld(IniSectieVeld("i", "s", "c"))->SetWaarde(FiliaalZadir(1, 0), "fout");

    EXPECT_THROW(lijst.Opslaan("configq"), ZeltoPostgres::PgException);
    EXPECT_EQ(Tabel(), "1,0,i,s,a,oud;1,0,i,s,b,weg");
    EXPECT_TRUE(lijst.GetVeld(IniSectieVeld("i", "s", "a"))->IsDirty()) << "the values keep their flags";
    EXPECT_TRUE(lijst.GetVeld(IniSectieVeld("i", "s", "b"))->IsNull(FiliaalZadir(1, 0)));
    EXPECT_FALSE(DBPool::Conn()->GetInTransactie());

    // One key on its own, outside a transaction: what ran before the failure stays.
    InstellingVeld los(IniSectieVeld("i", "s", "d"));
    los.SetWaarde(FiliaalZadir(1, 0), "goed");
    los.SetWaarde(FiliaalZadir(2, 0), "fout");
    EXPECT_THROW(los.Opslaan("configq"), ZeltoPostgres::PgException);
    EXPECT_EQ(Rows(admin_, "SELECT waarde FROM cfg.configq WHERE sleutel = 'd'"), "goed");
}

TEST_F(InstellingWaardePgTest, StoringInsideAnOpenTransactionRefusesBeforeWritingAnything) {
    InstellingWaardeLijst lijst;
    lijst.GetCreateVeld(IniSectieVeld("i", "s", "v"))->SetWaarde(FiliaalZadir(0, 0), "x");
    DBPool::Conn()->Query("BEGIN;");
    try {
        lijst.Opslaan("configq");
        ADD_FAILURE() << "no exception";
    } catch (const ZeltoPostgres::PgException& e) {
        EXPECT_EQ(e.Message,
                  "Er kan geen nieuwe transactie gestart worden als er reeds een transactie loopt!");
    }
    EXPECT_EQ(Tabel(), "");
}

TEST_F(InstellingWaardePgTest, ABadRowStopsReadingWithTheRowsBeforeItStillChanged) {
    admin_.Query(
        "CREATE VIEW kapot AS SELECT * FROM (VALUES (1, 0, 'i', 's', 'a', 'x'), (NULL::int, 0, 'i', 's', "
        "'b', 'y')) "
        "AS t(filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde)");
    InstellingWaardeLijst lijst;
    EXPECT_THROW(lijst.Inlezen("kapot"), ZeltoPostgres::PgConvertError);
    ASSERT_NE(lijst.GetVeld(IniSectieVeld("i", "s", "a")), nullptr);
    EXPECT_TRUE(lijst.GetVeld(IniSectieVeld("i", "s", "a"))->IsDirty());
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("i", "s", "b")), nullptr);

    EXPECT_THROW(lijst.Inlezen("bestaat_niet"), ZeltoPostgres::PgException);
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("i", "s", "a")), nullptr) << "a failed query leaves the list empty";
}

TEST_F(InstellingWaardePgTest, TheServerFunctionKeepsOneRowPerScopeAndKey) {
    admin_.Query("SELECT cfg.update_configq(3, 1, 'Ini', 'Sec', 'Veld', 'een')");
    admin_.Query("SELECT cfg.update_configq(3, 1, 'INI', 'sec', 'veld', 'twee')");
    admin_.Query("SELECT cfg.update_configq(3, 2, 'ini', 'sec', 'veld', 'drie')");
    EXPECT_EQ(Tabel(), "3,1,Ini,Sec,Veld,twee;3,2,ini,sec,veld,drie");
}

}  // namespace

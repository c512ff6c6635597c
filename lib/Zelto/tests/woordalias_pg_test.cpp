#include "Zelto/translation/WoordAlias.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "Zelto/text/ZltFormat.h"
#include "ZeltoPostgres/PgException.h"
#include "testsupport/PgTestDb.h"

namespace {

class WoordAliasDb : public ::testing::Test {
protected:
    void SetUp() override {
        db_.ApplyBranchSchema();
        conn_ = boost::make_shared<ZeltoPostgres::PgConnection>();
        conn_->Connect(db_.ConnInfo().c_str());
        _TAAL_ClearWoordAliassen();
    }
    void TearDown() override { _TAAL_ClearWoordAliassen(); }
    std::string Fill(const char* format) { return AnsiString(ZltFormat(format)).str(); }

    zttest::PgTestDb db_;
    boost::shared_ptr<ZeltoPostgres::PgConnection> conn_;
};

TEST_F(WoordAliasDb, BuiltInWordsWithoutRows) {
    _TAAL_SetWoordAlias("oud", "weg");
    _TAAL_InitWoordAliassen(conn_, "nl_NL");
    t_WoordAliassen all = _TAAL_GetWoordAliassen();
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(all.count("oud"), 0u);
    for (const char* w : {"aantal gasten", "klant(en)", "relatie(s)", "tafel(s)", "tafels"})
        EXPECT_EQ(all[w].str(), w);
    EXPECT_EQ(Fill("{Tafel} {tafel} {TAFEL} {stoel}"), "Tafel tafel Tafel {stoel}");
}

TEST_F(WoordAliasDb, RowsOfTheLocaleOverrideBuiltInWords) {
    conn_->Query(
        "INSERT INTO cfg.woord_alias (woord, locale, alias) VALUES "
        "('tafel', 'hotel', 'kamer'), ('gasten', 'hotel', ''), ('klant', 'hotel', NULL), "
        "('stoel', 'hotel', 'zetel'), ('tafel', 'andere', 'bureau')");
    _TAAL_InitWoordAliassen(conn_, "hotel");
    EXPECT_EQ(Fill("{Tafel}, {tafels}, {gasten}, {klant}, {Stoel}"), "Kamer, tafels, gasten, klant, Zetel");
    EXPECT_EQ(_TAAL_GetWoordAliassen().size(), 13u);
}

TEST_F(WoordAliasDb, DatabaseErrorsReachTheCallerWithBuiltInWordsInPlace) {
    conn_->Query("DROP TABLE cfg.woord_alias");
    EXPECT_THROW(_TAAL_InitWoordAliassen(conn_, "hotel"), Exception);
    EXPECT_EQ(_TAAL_GetWoordAliassen().size(), 12u);
}

TEST_F(WoordAliasDb, StoringUpdatesExistingRowsAndInsertsTheRest) {
    conn_->Query(
        "INSERT INTO cfg.woord_alias VALUES ('tafel', 'hotel', 'kamer'), ('tafel', 'andere', 'bureau')");
    _TAAL_SetWoordAlias("gast", "bezoeker");
    t_WoordAliassen map{{"tafel", "suite"}, {"tafels", "suites"}, {"quote's", "a'b\\c"}};
    EXPECT_TRUE(_TAAL_OpslaanWoordAliassen(conn_, "hotel", map));
    EXPECT_EQ(_TAAL_GetWoordAliassen().size(), 1u);  // the process-wide table is left alone
    auto rows = conn_->Query(
        "SELECT woord || '=' || alias FROM cfg.woord_alias WHERE locale = 'hotel' ORDER BY woord");
    ASSERT_EQ(rows->GetRowCount(), 3);
    EXPECT_EQ(rows->GetAsAnsiString(0, 0).str(), "quote's=a'b\\c");
    EXPECT_EQ(rows->GetAsAnsiString(1, 0).str(), "tafel=suite");
    EXPECT_EQ(rows->GetAsAnsiString(2, 0).str(), "tafels=suites");
    EXPECT_EQ(conn_->QueryScalar("SELECT alias FROM cfg.woord_alias WHERE locale = 'andere'").str(),
              "bureau");

    _TAAL_InitWoordAliassen(conn_, "hotel");
    EXPECT_EQ(AnsiString(ZltFormat("{Tafels}")).str(), "Suites");
}

TEST_F(WoordAliasDb, StoringAnEmptyMapSendsNothing) {
    conn_->Query("DROP TABLE cfg.woord_alias");  // any statement would fail now
    EXPECT_FALSE(_TAAL_OpslaanWoordAliassen(conn_, "hotel", {}));
}

}  // namespace

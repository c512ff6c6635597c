// The article data read from the branch-management database: piece returns
// and attributes.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "Zelto/EZelto.h"
#include "Zelto/articles/ArtikelAttributen.h"
#include "Zelto/articles/StuksCode.h"
#include "Zelto/branchdb/DBPool.h"
#include "Zelto/settings/Config.h"
#include "ZeltoPostgres/PgException.h"
#include "forms/TestDriver.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

namespace {

class ArticlesDbTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        product_.Set("Zelto");
        db_.ApplyBranchSchema();
        conn_.Connect(db_.ConnInfo().c_str());
        ztlib::DBPool::SetConnString(db_.ConnInfo().c_str());
    }
    void TearDown() override { ztlib::DBPool::FreeAllConnections(); }
    // The return columns belong to the piece-stock returns, which other
    // packages write.
    void MaakRetourTabellen() {
        conn_.Query(
            "ALTER TABLE stukshist ADD COLUMN retour_jaar integer, ADD COLUMN retour_nr integer, "
            "ADD COLUMN retourprijs numeric;"
            "CREATE TABLE stuks_retour (stuks_jaar integer, stuks_nr integer, toelichting text)");
    }

    zttest::PgTestDb db_;
    ZeltoPostgres::PgConnection conn_;
};

TEST_F(ArticlesDbTest, ReturnInfoListsThePiecesOfTheDocumentInKeyOrder) {
    MaakRetourTabellen();
    conn_.Query(
        "INSERT INTO stuks (jaar, nr, artikel_nr) VALUES (2024, 9, 100), (2024, 3, 100), (2023, 50, 200), "
        "(2024, 4, 300);"
        "INSERT INTO stukshist (tijdstip, stuks_jaar, stuks_nr, retour_jaar, retour_nr, retourprijs) VALUES "
        "(now(), 2024, 9, 2024, 77, 12.5), (now(), 2024, 3, 2024, 77, 12.5), (now(), 2023, 50, 2024, 77, 3),"
        "(now(), 2024, 4, 2024, 78, 1);"
        "INSERT INTO stuks_retour VALUES (2024, 9, 'Kras'), (2024, 3, NULL), (2023, 50, 'Deuk'), (2024, 4, "
        "'x')");
    std::vector<ztlib::stStuksRetourInfo> lijst = {{1, 1, 1, 1.0, "oud"}};
    ASSERT_TRUE(ztlib::StkVrdGetRetourInfo(2024, 77, lijst));
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[0].jaar, 2023);
    EXPECT_EQ(lijst[0].nr, 50);
    EXPECT_EQ(lijst[0].artikelnr, 200);
    EXPECT_EQ(lijst[0].retourprijs, 3.0);
    EXPECT_EQ(lijst[0].toelichting.str(), "Deuk");
    EXPECT_EQ(lijst[1].nr, 3);
    EXPECT_EQ(lijst[1].toelichting.str(), "");  // NULL remark
    EXPECT_EQ(lijst[2].nr, 9);
    EXPECT_EQ(lijst[2].retourprijs, 12.5);
    EXPECT_EQ(ztlib::StkVrdGetRetourToelichting(lijst, 100, 12.5).str(), "Kras");

    // A document without pieces: empty list, false, no message.
    EXPECT_FALSE(ztlib::StkVrdGetRetourInfo(2024, 99, lijst));
    EXPECT_TRUE(lijst.empty());
}

TEST_F(ArticlesDbTest, ADatabaseErrorIsShownAndGivesFalse) {
    MaakRetourTabellen();
    conn_.Query(
        "INSERT INTO stuks (jaar, nr, artikel_nr) VALUES (2024, 1, 5), (2024, 2, 5);"
        "INSERT INTO stukshist (tijdstip, stuks_jaar, stuks_nr, retour_jaar, retour_nr, retourprijs) VALUES "
        "(now(), 2024, 1, 2024, 7, 1), (now(), 2024, 2, 2024, 7, NULL);"
        "INSERT INTO stuks_retour VALUES (2024, 1, 'a'), (2024, 2, 'b')");
    TestDriver td;
    td.expectMessage("Kan stuksretour-info niet opvragen.", IDOK);
    std::vector<ztlib::stStuksRetourInfo> lijst;
    EXPECT_FALSE(ztlib::StkVrdGetRetourInfo(2024, 7, lijst));
    ASSERT_FALSE(td.messages().empty());
    EXPECT_EQ(td.messages().back().caption.str(), "");
    EXPECT_EQ(td.messages().back().text.str().rfind("Kan stuksretour-info niet opvragen.\n", 0), 0u);
    EXPECT_EQ(lijst.size(), 1u);  // the rows before the NULL price stay

    conn_.Query("DROP TABLE stuks_retour");
    td.expectMessage("Kan stuksretour-info niet opvragen.", IDOK);
    EXPECT_FALSE(ztlib::StkVrdGetRetourInfo(2024, 7, lijst));
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST_F(ArticlesDbTest, AttributesMakeTheTextOfAnArticle) {
    conn_.Query(
        "CREATE TABLE artikelattribuut (nr integer, naam text, afkorting text, extra text);"
        "INSERT INTO artikelattribuut VALUES (2, 'Maat', 'MT', 'x'), (1, 'Kleur', 'KL', NULL), (3, NULL, "
        "NULL, NULL)");
    ztlib::Attributen attr(conn_);
    ASSERT_EQ(attr.GetAantal(), 3);
    EXPECT_EQ(attr.GetNaam(0).str(), "Kleur");
    EXPECT_EQ(attr.GetAfkorting(1).str(), "MT");
    EXPECT_EQ(attr[1].nr, 2);
    EXPECT_EQ(attr.GetNaam(2).str(), "");
    struct Case {
        const char* why;
        std::vector<AnsiString> waarden;
        const char* tekst;
    } cases[] = {
        {"two values, no trailing blank", {"rood", "42"}, "KL: rood MT: 42"},
        {"empty first value", {"", "42"}, "MT: 42"},
        {"all empty", {"", "", ""}, ""},
        {"fewer values than attributes", {"rood"}, "KL: rood"},
        {"blanks are a value, trimmed at the end", {"rood", "  "}, "KL: rood MT:"},
        {"no values", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ztlib::AttributenString(attr, c.waarden).str(), c.tekst) << c.why;
    try {
        ztlib::AttributenString(attr, {"a", "b", "c", "d"});
        FAIL() << "more values than attributes";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(
            e.Message.str().rfind("Voorwaarde niet voldaan: attrlijst.GetAantal() >= (int)artattr.size()", 0),
            0u);
    }
}

TEST_F(ArticlesDbTest, AttributesOfAnEmptyOrBrokenTable) {
    conn_.Query("CREATE TABLE artikelattribuut (nr integer, naam text, afkorting text)");
    ztlib::Attributen leeg(conn_);
    EXPECT_EQ(leeg.GetAantal(), 0);
    EXPECT_EQ(ztlib::AttributenString(leeg, {}).str(), "");
    EXPECT_THROW(ztlib::AttributenString(leeg, {"x"}), ztlib::EMLogic);
    conn_.Query("ALTER TABLE artikelattribuut DROP COLUMN afkorting");
    EXPECT_THROW(ztlib::Attributen kapot(conn_), ZeltoPostgres::PgException);
}

}  // namespace

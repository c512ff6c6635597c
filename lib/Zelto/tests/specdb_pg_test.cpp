#include "Zelto/articles/SpecDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/DateTime.h"
#include "testsupport/PgTestDb.h"

namespace {

using ztlib::SpecGroepDb;
using ztlib::SpecGroepDbLst;
using ztlib::SpecItemDb;

struct Groepen {
    SpecGroepDbLst lijst;
    ~Groepen() {
        for (auto* g : lijst) delete g;
    }
};

class SpecDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.ApplyBranchSchema();
        conn_.Connect(db_.ConnInfo().c_str());
    }
    std::string Rows(const char* sql) {
        auto r = conn_.Query(sql);
        std::string s;
        for (int i = 0; i < r->GetRowCount(); ++i) {
            if (i) s += ";";
            for (int c = 0; c < r->GetFieldCount(); ++c) s += (c ? "," : "") + r->GetValue(i, c).str();
        }
        return s;
    }
    static SpecItemDb* Spec(const char* naam, SpecItemDb::e_Soort soort,
                            std::vector<AnsiString> keuzes = {}) {
        return new SpecItemDb(0, naam, soort, false, 0, std::move(keuzes));
    }
    // Top groups A (children A1, A2) and B, each with characteristics.
    void BouwBoom(Groepen& g) {
        auto* a = new SpecGroepDb(0, "A");
        auto* b = new SpecGroepDb(0, "B");
        auto* a1 = new SpecGroepDb(0, "A1");
        auto* a2 = new SpecGroepDb(0, "A2");
        a1->SetParent(a);
        a2->SetParent(a);
        g.lijst = {a, b};
        ztlib::SaveSpecGroepenDB(conn_, g.lijst);
        struct {
            SpecGroepDb* groep;
            const char* naam;
            SpecItemDb::e_Soort soort;
        } specs[] = {{a, "kleur", SpecItemDb::soText},
                     {a, "lengte", SpecItemDb::soDeci},
                     {a1, "bio", SpecItemDb::soBool},
                     {a2, "datum", SpecItemDb::soDate},
                     {b, "merk", SpecItemDb::soText}};
        for (auto& s : specs) {
            SpecItemDb* spec = Spec(s.naam, s.soort, {"x", "y, \"z\""});
            spec->SetSpecGroepId(s.groep->GetId());
            s.groep->AddItem(spec, -1);
            ztlib::SaveSpecItemDB(conn_, *spec);
        }
    }
    int SpecId(const char* naam) {
        return conn_.Query(std::string("SELECT id FROM spec WHERE naam = '") + naam + "'")->GetAsInt(0, 0);
    }

    zttest::PgTestDb db_;
    ZeltoPostgres::PgConnection conn_;
};

TEST(SpecGroepDb, ItemsAreNumberedByTheirPosition) {
    SpecGroepDb g(1, "g");
    for (const char* n : {"a", "b", "c"})
        g.AddItem(new SpecItemDb(0, n, SpecItemDb::soText, false, 1, {}), -1);
    SpecItemDb* nieuw = new SpecItemDb(0, "n", SpecItemDb::soBool, false, 1, {});
    g.AddItem(nieuw, 0);
    ASSERT_EQ(g.AantalItems(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.GetItem(i)->GetVolgNr(), i);
    EXPECT_EQ(g.GetItem(0), nieuw);
    g.AddItem(new SpecItemDb(0, "e", SpecItemDb::soText, false, 1, {}), 4);  // equal to the count: appended
    EXPECT_EQ(g.GetItem(4)->GetVolgNr(), 4);
    SpecItemDb* tweede = g.GetItem(1);
    g.RemoveItem(tweede);
    delete tweede;
    ASSERT_EQ(g.AantalItems(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.GetItem(i)->GetVolgNr(), i);
    EXPECT_TRUE(g.IsFlagGroep());
}

TEST(SpecGroepDb, FlagGroupsAndKinds) {
    SpecGroepDb tekst(1, "t");
    tekst.AddItem(new SpecItemDb(0, "a", SpecItemDb::soText, false, 1, {}), -1);
    tekst.AddItem(new SpecItemDb(0, "b", SpecItemDb::soBool, false, 1, {}), -1);
    EXPECT_FALSE(tekst.IsFlagGroep());
    SpecGroepDb leeg(2, "l");
    EXPECT_FALSE(leeg.IsFlagGroep());
    auto* vlag = new SpecGroepDb(3, "v");
    vlag->AddItem(new SpecItemDb(0, "a", SpecItemDb::soBool, false, 3, {}), -1);
    EXPECT_TRUE(vlag->IsFlagGroep());
    vlag->SetParent(&leeg);
    EXPECT_FALSE(leeg.IsFlagGroep());
    vlag->SetParent(&tekst);  // moves: leeg loses it
    EXPECT_FALSE(leeg.HeeftChildren());
    EXPECT_EQ(tekst.GetChildren().size(), 1u);

    EXPECT_EQ(SpecItemDb::StringToSoort("BOOL"), SpecItemDb::soBool);
    EXPECT_EQ(SpecItemDb::StringToSoort("DATE"), SpecItemDb::soDate);
    EXPECT_EQ(SpecItemDb::StringToSoort("bool"), SpecItemDb::soText);
    EXPECT_EQ(SpecItemDb::StringToSoort("?"), SpecItemDb::soText);
    EXPECT_EQ(SpecItemDb::SoortToString(SpecItemDb::soDeci).str(), "DECI");
}

TEST_F(SpecDbTest, GroupsAndSpecificationsRoundTrip) {
    Groepen g;
    BouwBoom(g);
    EXPECT_EQ(Rows("SELECT naam, volgnr, ouder IS NULL FROM specgroep ORDER BY id"),
              "A,1,t;A1,1,f;A2,2,f;B,2,t");
    // Gaps in the stored order disappear on loading.
    conn_.Query("UPDATE spec SET volgnr = volgnr * 10 + 5");
    Groepen l;
    ztlib::LoadSpecGroepenDB(conn_, l.lijst, 0);
    ASSERT_EQ(l.lijst.size(), 2u);
    SpecGroepDb* a = l.lijst[0];
    EXPECT_EQ(a->GetNaam().str(), "A");
    ASSERT_EQ(a->AantalItems(), 2);
    EXPECT_EQ(a->GetItem(0)->GetNaam().str(), "kleur");
    EXPECT_EQ(a->GetItem(1)->GetSoort(), SpecItemDb::soDeci);
    EXPECT_EQ(a->GetItem(1)->GetVolgNr(), 1);
    EXPECT_EQ(a->GetItem(1)->GetKeuzes(), (std::vector<AnsiString>{"x", "y, \"z\""}));
    ASSERT_EQ(a->GetChildren().size(), 2u);
    EXPECT_EQ(a->GetChildren()[1]->GetNaam().str(), "A2");
    EXPECT_EQ(a->GetChildren()[1]->GetParent(), a);
    EXPECT_EQ(a->GetChildren()[1]->GetItem(0)->GetSoort(), SpecItemDb::soDate);
    EXPECT_TRUE(a->GetChildren()[0]->IsFlagGroep());

    // Updates keep the ids; an update of a characteristic moves it.
    SpecItemDb* merk = l.lijst[1]->GetItem(0);
    merk->SetNaam("merknaam");
    merk->SetAndersKeuze(true);
    merk->SetKeuzes({});
    ztlib::SaveSpecItemDB(conn_, *merk);
    l.lijst[1]->SetNaam("B2");
    ztlib::SaveSpecGroepDB(conn_, *l.lijst[1], 7);
    EXPECT_EQ(Rows("SELECT naam, anderskeuze, keuzes FROM spec WHERE naam LIKE 'merk%'"), "merknaam,t,{}");
    EXPECT_EQ(Rows("SELECT naam, volgnr FROM specgroep WHERE naam LIKE 'B%'"), "B2,7");
    EXPECT_EQ(Rows("SELECT count(*) FROM specgroep"), "4");
}

TEST_F(SpecDbTest, LoadingForAnArticleKeepsOnlyGroupsWithItsValues) {
    Groepen g;
    BouwBoom(g);
    conn_.Query(("INSERT INTO artikelspec (artikel_nr, spec_id, tekstwaarde) VALUES (5, " +
                 std::to_string(SpecId("datum")) + ", 'x'), (5, " + std::to_string(SpecId("datum")) +
                 ", 'y')")
                    .c_str());
    Groepen l;
    l.lijst.push_back(new SpecGroepDb(99, "leeg vooraf"));  // pruned as well
    ztlib::LoadSpecGroepenDB(conn_, l.lijst, 5);
    ASSERT_EQ(l.lijst.size(), 1u);
    SpecGroepDb* a = l.lijst[0];
    EXPECT_EQ(a->GetNaam().str(), "A");
    EXPECT_EQ(a->AantalItems(), 0);
    ASSERT_EQ(a->GetChildren().size(), 1u);
    EXPECT_EQ(a->GetChildren()[0]->GetNaam().str(), "A2");
    EXPECT_EQ(a->GetChildren()[0]->AantalItems(), 1);  // two values, one characteristic

    Groepen geen;
    ztlib::LoadSpecGroepenDB(conn_, geen.lijst, 6);
    EXPECT_TRUE(geen.lijst.empty());
}

TEST_F(SpecDbTest, DeleteLevelsReachAsFarAsTheySay) {
    struct Case {
        const char* why;
        ztlib::e_VerwijderLevel level;
        const char* groepen;
        const char* specs;
        const char* waarden;
    } cases[] = {
        {"level 0: the row alone", ztlib::vlAlleenRij, "A1,A2,B", "bio,datum,kleur,lengte,merk", "2"},
        {"level 1: the subtree's groups", ztlib::vlGroepen, "B", "bio,datum,kleur,lengte,merk", "2"},
        {"level 2: and their characteristics", ztlib::vlSpecs, "B", "merk", "2"},
        {"level 3: values and characteristics", ztlib::vlWaarden, "B", "merk", "1"},
    };
    for (const auto& c : cases) {
        conn_.Query("TRUNCATE specgroep, spec, artikelspec");
        Groepen g;
        BouwBoom(g);
        conn_.Query(("INSERT INTO artikelspec (artikel_nr, spec_id, boolwaarde) VALUES (1, " +
                     std::to_string(SpecId("bio")) + ", true), (1, " + std::to_string(SpecId("merk")) +
                     ", false)")
                        .c_str());
        EXPECT_TRUE(ztlib::GroepHasValues(conn_, g.lijst[0]->GetId())) << c.why;
        ztlib::DeleteSpecGroepDB(conn_, g.lijst[0]->GetId(), c.level);
        EXPECT_EQ(Rows("SELECT string_agg(naam, ',' ORDER BY naam) FROM specgroep"), c.groepen) << c.why;
        EXPECT_EQ(Rows("SELECT string_agg(naam, ',' ORDER BY naam) FROM spec"), c.specs) << c.why;
        EXPECT_EQ(Rows("SELECT count(*) FROM artikelspec"), c.waarden) << c.why;
        EXPECT_EQ(Rows("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_teverwijderen_groepen'"), "0");
    }
    // After a level-0 delete the orphaned children do not load.
    conn_.Query("TRUNCATE specgroep, spec, artikelspec");
    Groepen g;
    BouwBoom(g);
    ztlib::DeleteSpecGroepDB(conn_, g.lijst[0]->GetId(), ztlib::vlAlleenRij);
    Groepen l;
    ztlib::LoadSpecGroepenDB(conn_, l.lijst, 0);
    ASSERT_EQ(l.lijst.size(), 1u);
    EXPECT_EQ(l.lijst[0]->GetNaam().str(), "B");
    EXPECT_FALSE(ztlib::GroepHasValues(conn_, l.lijst[0]->GetId()));
}

TEST_F(SpecDbTest, AFailedGroupDeleteLeavesNoTemporaryTableBehind) {
    Groepen g;
    BouwBoom(g);
    conn_.Query("ALTER TABLE artikelspec RENAME TO artikelspec_weg");
    EXPECT_THROW(ztlib::DeleteSpecGroepDB(conn_, g.lijst[0]->GetId(), ztlib::vlWaarden),
                 ZeltoPostgres::PgException);
    EXPECT_EQ(Rows("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_teverwijderen_groepen'"), "0");
    conn_.Query("ALTER TABLE artikelspec_weg RENAME TO artikelspec");
    // The next caller of the connection deletes normally.
    ztlib::DeleteSpecGroepDB(conn_, g.lijst[0]->GetId(), ztlib::vlWaarden);
    EXPECT_EQ(Rows("SELECT count(*) FROM specgroep"), "1");
    // A table left by some earlier failure does not block the delete either.
    conn_.Query("CREATE TEMP TABLE tmp_teverwijderen_groepen (id integer)");
    ztlib::DeleteSpecGroepDB(conn_, g.lijst[1]->GetId(), ztlib::vlGroepen);
    EXPECT_EQ(Rows("SELECT count(*) FROM specgroep"), "0");
}

TEST_F(SpecDbTest, DeletingASpecification) {
    Groepen g;
    BouwBoom(g);
    const int bio = SpecId("bio");
    conn_.Query(("INSERT INTO artikelspec (artikel_nr, spec_id, boolwaarde) VALUES (1, " +
                 std::to_string(bio) + ", true), (2, " + std::to_string(SpecId("merk")) + ", true)")
                    .c_str());
    ztlib::DeleteSpecItemDB(conn_, bio, ztlib::vlSpecs);
    EXPECT_EQ(Rows("SELECT count(*) FROM spec"), "4");
    EXPECT_EQ(Rows("SELECT count(*) FROM artikelspec"), "2");
    ztlib::DeleteSpecItemDB(conn_, SpecId("merk"), ztlib::vlWaarden);
    EXPECT_EQ(Rows("SELECT count(*) FROM spec"), "3");
    EXPECT_EQ(Rows("SELECT spec_id FROM artikelspec"), std::to_string(bio));
}

TEST_F(SpecDbTest, ArticleValuesAreReplacedAsAWhole) {
    using ztlib::SpecItemArtikel;
    const TDateTime dag = EncodeDateTime(2024, 3, 5, 14, 30, 0, 0);
    std::vector<SpecItemArtikel> waarden = {
        SpecItemArtikel(5, 1, true), SpecItemArtikel(5, 2, AnsiString("")), SpecItemArtikel(5, 3, 1.234567),
        SpecItemArtikel(5, 4, dag), SpecItemArtikel(5, 5, false)};
    ztlib::SaveSpecsArtikel(conn_, 7, waarden, true);
    EXPECT_EQ(Rows("SELECT artikel_nr, spec_id, boolwaarde, tekstwaarde, numericwaarde, datumwaarde FROM "
                   "artikelspec "
                   "ORDER BY spec_id"),
              "7,1,t,,,;7,2,,,,;7,3,,,1.23457,;7,4,,,,2024-03-05;7,5,f,,,");
    EXPECT_EQ(Rows("SELECT count(*) FROM artikelspec WHERE tekstwaarde = ''"), "1");

    std::vector<SpecItemArtikel> terug;
    ztlib::LoadSpecsArtikel(conn_, 7, terug);
    ASSERT_EQ(terug.size(), 5u);
    std::sort(terug.begin(), terug.end(), [](auto& x, auto& y) { return x.GetSpecId() < y.GetSpecId(); });
    EXPECT_EQ(terug[0].GetSoort(), SpecItemDb::soBool);
    EXPECT_TRUE(terug[0].GetBoolWaarde());
    EXPECT_EQ(terug[1].GetSoort(), SpecItemDb::soText);
    EXPECT_EQ(terug[2].GetNumeriekeWaarde(), 1.23457);
    EXPECT_EQ(terug[3].GetDatumWaarde(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(terug[4].GetArtikelNr(), 7);
    EXPECT_FALSE(terug[4].GetBoolWaarde());

    // Mixed rows: the first present column decides; all NULL loads nothing.
    conn_.Query(
        "INSERT INTO artikelspec (artikel_nr, spec_id, boolwaarde, tekstwaarde) VALUES (8, 1, false, 'x'), "
        "(8, 2, NULL, NULL)");
    ztlib::LoadSpecsArtikel(conn_, 8, terug);
    ASSERT_EQ(terug.size(), 1u);
    EXPECT_EQ(terug[0].GetSoort(), SpecItemDb::soBool);

    // An empty list deletes the article's values.
    ztlib::SaveSpecsArtikel(conn_, 7, {}, false);
    EXPECT_EQ(Rows("SELECT count(*) FROM artikelspec WHERE artikel_nr = 7"), "0");
}

TEST_F(SpecDbTest, AFailedReplaceInItsOwnTransactionKeepsTheOldValues) {
    using ztlib::SpecItemArtikel;
    ztlib::SaveSpecsArtikel(conn_, 7, {SpecItemArtikel(7, 1, AnsiString("oud"))}, true);
    conn_.Query("ALTER TABLE artikelspec ADD CONSTRAINT klein CHECK (spec_id < 100)");
    EXPECT_THROW(ztlib::SaveSpecsArtikel(conn_, 7, {SpecItemArtikel(7, 100, AnsiString("nieuw"))}, true),
                 ZeltoPostgres::PgException);
    EXPECT_EQ(Rows("SELECT tekstwaarde FROM artikelspec WHERE artikel_nr = 7"), "oud");
    // A transaction of its own cannot begin inside the caller's.
    ZeltoPostgres::PgTransaction t(conn_);
    EXPECT_THROW(ztlib::SaveSpecsArtikel(conn_, 7, {}, true), ZeltoPostgres::PgException);
}

}  // namespace

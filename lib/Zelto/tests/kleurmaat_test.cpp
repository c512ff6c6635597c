// Size and colour lists, colour names, article groups, order numbers per
// group and colour, and the natural order of sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/articles/KleurMaat.h"
#include "Zelto/settings/Config.h"
#include "admin_fixture.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::KleurLijst;
using ztlib::MaatLijst;

std::string Int(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Short(int16_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 2);
}
// List header: name in 24 bytes, volgende, vorige, eersteItem.
std::string Hfd(const std::string& naam, int32_t a, int32_t v, int32_t e) {
    std::string n = naam;
    n.resize(24, '\0');
    return n + Int(a) + Int(v) + Int(e);
}

class KleurMaatTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
    }
    void TearDown() override { AdminTest::TearDown(); }
    std::string File(const char* naam) { return zadmintest::ReadFile(Data(naam)); }
    template <class L>
    std::vector<std::string> Namen(bool (*inlezen)(std::vector<L>&)) {
        std::vector<L> lijsten;
        EXPECT_TRUE(inlezen(lijsten));
        std::vector<std::string> uit;
        for (const L& l : lijsten) uit.push_back(l.naam.str() + "@" + std::to_string(l.rec));
        return uit;
    }
};

TEST_F(KleurMaatTest, SizeListsWithTheirItems) {
    EXPECT_TRUE(Namen(&ztlib::MaatLijstenInlezen).empty());
    std::vector<ztlib::stAlleMaatLijsten> alle;
    EXPECT_FALSE(ztlib::GetAlleMaatLijsten(alle));

    MaatLijst confectie("Confectie en nog veel meer tekst", 0);
    ASSERT_TRUE(ztlib::MaatLijstToevoegen(confectie));
    EXPECT_EQ(confectie.rec, 3);
    EXPECT_EQ(File("maatlst.hfd"),
              std::string(36, '\0') + Hfd("", 3, 3, 0) + Hfd("Confectie en nog veel ", 0, 0, 0));
    MaatLijst letters("Letters", 0);
    ASSERT_TRUE(ztlib::MaatLijstToevoegen(letters));
    ASSERT_TRUE(ztlib::MaatLijstSchrijfItems(confectie, {"36", "38", "40"}));
    ASSERT_TRUE(ztlib::MaatLijstSchrijfItems(letters, {"S", "M", "L", "XL"}));
    EXPECT_EQ(Namen(&ztlib::MaatLijstenInlezen),
              (std::vector<std::string>{"Confectie en nog veel @3", "Letters@4"}));
    // The header holds the first record of its items in "maatlst.sub".
    EXPECT_EQ(File("maatlst.hfd").substr(2 * 36, 36), Hfd("Confectie en nog veel ", 4, 0, 2));

    std::vector<AnsiString> items;
    ASSERT_TRUE(ztlib::MaatLijstLeesItems(letters, items));
    EXPECT_EQ(items, (std::vector<AnsiString>{"S", "M", "L", "XL"}));
    ASSERT_TRUE(ztlib::GetAlleMaatLijsten(alle));
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0].maten, (std::vector<AnsiString>{"36", "38", "40"}));
    EXPECT_EQ(alle[1].GetMaatIdx("xl"), 3);
    EXPECT_EQ(alle[1].GetMaatIdx("XXL"), -1);

    confectie.naam = "Maten";
    ASSERT_TRUE(ztlib::MaatLijstWijzigen(confectie));
    ASSERT_TRUE(ztlib::MaatLijstVerwijderen(letters));
    EXPECT_EQ(Namen(&ztlib::MaatLijstenInlezen), std::vector<std::string>{"Maten@3"});
    // The name ends at its NUL; the old bytes behind it stay.
    EXPECT_EQ(File("maatlst.hfd").substr(2 * 36, 24), std::string("Maten\0tie en nog veel \0\0", 24));
    // The freed header comes back first.
    MaatLijst nieuw("Nieuw", 0);
    ASSERT_TRUE(ztlib::MaatLijstToevoegen(nieuw));
    EXPECT_EQ(nieuw.rec, 4);
    ASSERT_TRUE(ztlib::MaatLijstLeesItems(nieuw, items));
    EXPECT_TRUE(items.empty());
    ASSERT_TRUE(ztlib::MaatLijstSchrijfItems(confectie, {}));
    ASSERT_TRUE(ztlib::MaatLijstLeesItems(confectie, items));
    EXPECT_TRUE(items.empty());
}

TEST_F(KleurMaatTest, ColourListsLiveInTheirOwnFiles) {
    KleurLijst basis("Basis", 0);
    ASSERT_TRUE(ztlib::KleurLijstToevoegen(basis));
    ASSERT_TRUE(ztlib::KleurLijstSchrijfItems(basis, {"rood", "wit"}));
    EXPECT_EQ(Namen(&ztlib::KleurLijstenInlezen), std::vector<std::string>{"Basis@3"});
    EXPECT_TRUE(Namen(&ztlib::MaatLijstenInlezen).empty());
    std::vector<AnsiString> items;
    ASSERT_TRUE(ztlib::KleurLijstLeesItems(basis, items));
    EXPECT_EQ(items, (std::vector<AnsiString>{"rood", "wit"}));
    basis.naam = "Kleuren";
    ASSERT_TRUE(ztlib::KleurLijstWijzigen(basis));
    ASSERT_TRUE(ztlib::KleurLijstVerwijderen(basis));
    EXPECT_TRUE(Namen(&ztlib::KleurLijstenInlezen).empty());
    EXPECT_TRUE(zadmintest::Exists(Data("kleurlst.sub")));
    EXPECT_THROW(ztlib::KleurLijstWijzigen(KleurLijst("x", 0)), ztlib::EMLogic);
}

TEST_F(KleurMaatTest, ColourNumbers) {
    std::vector<AnsiString> namen;
    ASSERT_TRUE(ztlib::KleurNrsLezen(namen));
    ASSERT_EQ(namen.size(), 1000u);
    EXPECT_TRUE(std::all_of(namen.begin(), namen.end(), [](const AnsiString& n) { return n.IsEmpty(); }));

    ASSERT_TRUE(ztlib::KleurNrsSchrijven({"nul", "rood", "  wit ", "zwart", std::string(90, 'b')}));
    const std::string bytes = File("kleurnrs");
    ASSERT_EQ(bytes.size(), 999u * 80);
    EXPECT_EQ(bytes.substr(0, 80), "rood" + std::string(75, ' ') + '\0');
    EXPECT_EQ(bytes.substr(3 * 80, 80), std::string(79, 'b') + '\0');
    EXPECT_EQ(bytes.substr(998 * 80, 80), std::string(79, ' ') + '\0');
    ASSERT_TRUE(ztlib::KleurNrsLezen(namen));
    ASSERT_EQ(namen.size(), 1000u);
    EXPECT_EQ(namen[0], "");
    EXPECT_EQ(namen[1], "rood");
    EXPECT_EQ(namen[2], "wit");
    EXPECT_EQ(namen[5], "");
}

TEST_F(KleurMaatTest, ArticleGroupTable) {
    std::vector<ztlib::ArtGrpsNrsLijst> groepen;
    ASSERT_TRUE(ztlib::ArtGrpsNrsLezen(groepen));
    ASSERT_EQ(groepen.size(), 10000u);
    EXPECT_EQ(groepen[9999].groep, 9999);
    EXPECT_EQ(groepen[12].mitex_code, '\0');

    groepen[0].naam = "nul";
    groepen[12].naam = "Jurken";
    groepen[12].omzgroep = 3;
    groepen[12].omzcode = 800;
    groepen[12].btwcode = 2;
    groepen[12].mitex_code = 'K';
    groepen[40].naam = "   ";
    groepen[40].btwcode = 1;
    groepen[7].naam = std::string(45, 'x');
    groepen[7].mitex_code = 'k';
    ASSERT_TRUE(ztlib::ArtGrpsNrsSchrijven(groepen));
    const std::string bytes = File("artgrpsnrs.zltd");
    ASSERT_EQ(bytes.size(), 2u * 92);
    EXPECT_EQ(bytes.substr(0, 4), Int(7));
    EXPECT_EQ(bytes.substr(92, 92), Int(12) + "Jurken" + std::string(34, ' ') + std::string(2, '\0') +
                                        Short(3) + Short(800) + Short(2) + "K" + std::string(39, '\0'));

    ASSERT_TRUE(ztlib::ArtGrpsNrsLezen(groepen));
    EXPECT_EQ(groepen[0].naam, "");
    EXPECT_EQ(groepen[7].naam, std::string(40, 'x'));
    EXPECT_EQ(groepen[7].mitex_code, ' ');  // only capitals are kept
    EXPECT_EQ(groepen[12].naam, "Jurken");
    EXPECT_EQ(groepen[12].omzcode, 800);
    EXPECT_EQ(groepen[12].mitex_code, 'K');
    EXPECT_EQ(groepen[40].btwcode, 0);

    ASSERT_TRUE(ztlib::ArtGrpsNrsSchrijven(std::vector<ztlib::ArtGrpsNrsLijst>(10000)));
    EXPECT_EQ(File("artgrpsnrs.zltd"), "");

    // Records naming a group outside the table are passed over.
    std::string vreemd = bytes;
    vreemd.replace(0, 4, Int(10000));
    vreemd.replace(92, 4, Int(-1));
    zadmintest::WriteFile(Data("artgrpsnrs.zltd"), vreemd + bytes.substr(92));
    ASSERT_TRUE(ztlib::ArtGrpsNrsLezen(groepen));
    ASSERT_EQ(groepen.size(), 10000u);
    EXPECT_EQ(groepen[7].naam, "");
    EXPECT_EQ(groepen[12].naam, "Jurken");
}

TEST_F(KleurMaatTest, OrderNumbersPerGroupAndColour) {
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(3, 7), 1);
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(3, 7), 2);
    // Group 3 colour 7 is record 207.
    const std::string bytes = File("artgrpkleurvolgnr.zltd");
    ASSERT_EQ(bytes.size(), 207u * 28);
    EXPECT_EQ(bytes.substr(206 * 28), Int(3) + Int(7) + Int(2) + std::string(16, '\0'));
    ztlib::HerstelArtGroepKleurVolgNr(3, 7, 1);  // not the last: nothing
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(3, 7), 3);
    ztlib::HerstelArtGroepKleurVolgNr(3, 7, 3);
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(3, 7), 3);
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(4, 100), 1);
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(5, 1), 1);

    // Colour 101 of group 4 would count on colour 1 of group 5.
    const struct { int32_t groep, kleur; } fout[] = {{0, 1}, {1, 0}, {-3, 7}, {4, 101}, {2147483647, 100}};
    for (const auto& f : fout) {
        try {
            ztlib::GetArtGroepKleurVolgNr(f.groep, f.kleur);
            ADD_FAILURE() << f.groep << "/" << f.kleur;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Ongeldig groep- of kleurnr!");
        }
        ztlib::HerstelArtGroepKleurVolgNr(f.groep, f.kleur, 1);
    }
    EXPECT_EQ(ztlib::GetArtGroepKleurVolgNr(5, 1), 2);
}

TEST_F(KleurMaatTest, NaturalOrderOfSizes) {
    std::vector<ztlib::stAlleMaatLijsten> lijsten(3);
    lijsten[0].maten = {"S", "M"};
    lijsten[1].maten = {"36", "38", "40", "42"};
    lijsten[2].maten = {"44", "40"};
    const struct {
        const char* reden;
        std::vector<AnsiString> in, uit;
        bool metLijsten;
    } gevallen[] = {
        {"letter sizes by the table", {"L", "S", "XL", "M"}, {"S", "M", "L", "XL"}, false},
        {"exact hits before hits by beginning",
         {"XL/XXL", "XL", "S/M", "S"},
         {"S", "XL", "S/M", "XL/XXL"},
         false},
        {"plain sizes by the first list holding them", {"40", "38", "36"}, {"36", "38", "40"}, true},
        {"plain sizes by their digits", {"40", "38", "36"}, {"36", "38", "40"}, false},
        {"digits of a double size", {"36/38", "3700", "40"}, {"40", "36/38", "3700"}, false},
        {"a later list", {"40", "44"}, {"44", "40"}, true},
        {"plain, letter, then unlisted", {"ondermaat", "M", "38"}, {"38", "M", "ondermaat"}, false},
        {"unlisted in byte order", {"zz", "Ab", "a", "XXXL"}, {"Ab", "XXXL", "a", "zz"}, false},
        {"too many digits count 0", {"99999999999", "5"}, {"99999999999", "5"}, false},
    };
    for (const auto& g : gevallen) {
        std::vector<AnsiString> maten = g.in;
        ztlib::KmbSortMaten(maten, g.metLijsten ? lijsten : std::vector<ztlib::stAlleMaatLijsten>{});
        EXPECT_EQ(maten, g.uit) << g.reden;
    }
}

TEST_F(KleurMaatTest, BarEntriesCompareByNameIgnoringCase) {
    ztlib::stMaat m;
    m.naam = "xl";
    EXPECT_TRUE(m == AnsiString("XL"));
    EXPECT_FALSE(m == AnsiString("XXL"));
    ztlib::stMaat n;
    n.naam = "M";
    EXPECT_TRUE(n < m);
    EXPECT_FALSE(m < n);
    ztlib::stKleur rood{"Rood", {}}, blauw{"blauw", {}};
    EXPECT_TRUE(rood == AnsiString("ROOD"));
    EXPECT_TRUE(blauw < rood);
    EXPECT_EQ(n.kaartNr, 0);
    EXPECT_EQ(n.voorraad, 0);
}

}  // namespace

// The tree of article groups: record bytes, sibling order, entries, texts
// and freeing whole sub-trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/articles/ArtikelGroepen.h"
#include "admin_fixture.h"

namespace {

using ztlib::ArtGroep;
using ztlib::ArtikelGroepenMN;

std::string Int(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Group record: vorige, volgende, name (80), ouder, first/last group, first/last entry.
std::string Hfd(int32_t v, int32_t a, const std::string& naam, int32_t ouder, int32_t eg, int32_t lg,
                int32_t ea, int32_t la) {
    std::string n = naam;
    n.resize(80, '\0');
    return Int(v) + Int(a) + n + Int(ouder) + Int(eg) + Int(lg) + Int(ea) + Int(la);
}

class ArtikelGroepenTest : public zadmintest::AdminTest {
protected:
    std::string File(const char* naam) { return zadmintest::ReadFile(Data(naam)); }
    // Names of the groups under ouder, sub-groups in brackets.
    std::string Boom(ArtikelGroepenMN& mn, const ArtGroep* ouder = nullptr) {
        std::vector<ArtGroep> groepen;
        EXPECT_TRUE(mn.getGroepen(ouder, groepen, {ztlib::agSubGroepen}));
        return Tekst(groepen);
    }
    static std::string Tekst(const std::vector<ArtGroep>& groepen) {
        std::string s;
        for (const ArtGroep& g : groepen) {
            if (!s.empty()) s += " ";
            s += g.naam.str();
            if (!g.subGroepen.empty()) s += "(" + Tekst(g.subGroepen) + ")";
        }
        return s;
    }
};

TEST_F(ArtikelGroepenTest, GroupsUnderTheRootAndUnderEachOther) {
    ArtikelGroepenMN mn;
    std::vector<ArtGroep> groepen;
    EXPECT_TRUE(mn.getGroepen(nullptr, groepen, {}));
    EXPECT_TRUE(groepen.empty());

    const std::string lang(100, 'x');
    ArtGroep dames = mn.createGroep(nullptr, lang);
    EXPECT_EQ(dames.naam, lang);
    EXPECT_EQ(dames.GetRec(), 3);
    EXPECT_EQ(File("artlst.hfd"), std::string(108, '\0') + Hfd(0, 0, "", 0, 3, 3, 0, 0) +
                                      Hfd(0, 0, std::string(79, 'x'), 2, 0, 0, 0, 0));
    ArtGroep heren = mn.createGroep(nullptr, "Heren");
    ArtGroep jurken = mn.createGroep(&dames, "Jurken");
    EXPECT_EQ(File("artlst.hfd").substr(4 * 108), Hfd(0, 0, "Jurken", 3, 0, 0, 0, 0));
    mn.wijzigGroepNaam(&dames, "  Dames ");
    mn.wijzigGroepNaam(nullptr, "niets");
    ArtGroep rokken = mn.createGroepBefore(&jurken, "Rokken");
    ArtGroep kids = mn.createGroepBefore(&dames, "Kids");
    EXPECT_EQ(Boom(mn), "Kids Dames(Rokken Jurken) Heren");
    // The root's last group stays.
    EXPECT_EQ(File("artlst.hfd").substr(108, 108), Hfd(0, 0, "", 0, 7, 4, 0, 0));
    EXPECT_EQ(File("artlst.hfd").substr(2 * 108, 108), Hfd(7, 4, "  Dames ", 2, 6, 5, 0, 0));
    EXPECT_THROW(mn.createGroepBefore(nullptr, "x"), ztlib::EMLogic);

    ASSERT_TRUE(mn.getGroepen(&dames, groepen, {}));
    ASSERT_EQ(groepen.size(), 2u);
    EXPECT_EQ(groepen[0].GetRec(), rokken.GetRec());
    EXPECT_FALSE(groepen[0].heeftArtikelen);
}

TEST_F(ArtikelGroepenTest, SiblingsChangePlaces) {
    ArtikelGroepenMN mn;
    ArtGroep a = mn.createGroep(nullptr, "A");
    ArtGroep b = mn.createGroep(nullptr, "B");
    EXPECT_EQ(mn.GroepOmlaag(&b), 0);
    EXPECT_EQ(mn.GroepOmhoog(&a), 0);
    EXPECT_EQ(Boom(mn), "A B");
    EXPECT_NE(mn.GroepOmlaag(&a), 0);
    EXPECT_EQ(Boom(mn), "B A");
    EXPECT_EQ(File("artlst.hfd").substr(108, 108), Hfd(0, 0, "", 0, 4, 3, 0, 0));
    EXPECT_NE(mn.GroepOmhoog(&a), 0);
    EXPECT_EQ(Boom(mn), "A B");
    EXPECT_EQ(File("artlst.hfd").substr(108, 108), Hfd(0, 0, "", 0, 3, 4, 0, 0));

    ArtGroep c = mn.createGroep(nullptr, "C");
    ArtGroep d = mn.createGroep(nullptr, "D");
    EXPECT_NE(mn.GroepOmlaag(&b), 0);
    EXPECT_EQ(Boom(mn), "A C B D");
    EXPECT_NE(mn.GroepOmhoog(&b), 0);
    EXPECT_NE(mn.GroepOmhoog(&b), 0);
    EXPECT_EQ(Boom(mn), "B A C D");
    EXPECT_NE(mn.GroepOmlaag(&c), 0);
    EXPECT_EQ(Boom(mn), "B A D C");
    // The back links agree with the forward ones.
    const std::string hfd = File("artlst.hfd");
    EXPECT_EQ(hfd.substr(108, 108), Hfd(0, 0, "", 0, 4, 5, 0, 0));
    EXPECT_EQ(hfd.substr(2 * 108, 8), Int(4) + Int(6));  // A: after B, before D
    EXPECT_EQ(hfd.substr(4 * 108, 8), Int(6) + Int(0));  // C: last, after D
}

TEST_F(ArtikelGroepenTest, EntriesAreReplacedAndTheirRecordsReused) {
    ArtikelGroepenMN mn;
    ArtGroep g = mn.createGroep(nullptr, "G");
    std::vector<ztlib::Artikel> artikelen = {{1, 10}, {2, 20}, {3, 30}};
    EXPECT_FALSE(mn.getArtikelen(nullptr, artikelen));
    EXPECT_EQ(artikelen.size(), 3u);
    mn.setArtikelen(&g, artikelen);
    EXPECT_EQ(File("artlst.sub"), std::string(20, '\0') + Int(0) + Int(3) + Int(3) + Int(1) + Int(10) +
                                      Int(2) + Int(4) + Int(3) + Int(2) + Int(20) + Int(3) + Int(0) + Int(3) +
                                      Int(3) + Int(30));
    std::vector<ArtGroep> groepen;
    mn.getGroepen(nullptr, groepen, {ztlib::agArtikelen});
    ASSERT_EQ(groepen.size(), 1u);
    EXPECT_TRUE(groepen[0].heeftArtikelen);
    ASSERT_EQ(groepen[0].artikelen.size(), 3u);
    EXPECT_EQ(groepen[0].artikelen[2].nummer2, 30);

    mn.setArtikelen(&g, {});
    std::vector<ztlib::Artikel> gelezen = {{9, 9}};
    ASSERT_TRUE(mn.getArtikelen(&g, gelezen));
    EXPECT_TRUE(gelezen.empty());
    EXPECT_EQ(File("artlst.hfd").substr(2 * 108 + 100, 8), std::string(8, '\0'));
    mn.setArtikelen(&g, {{4, 40}, {5, 50}, {6, 60}});
    EXPECT_EQ(File("artlst.sub").size(), 4u * 20);
    EXPECT_THROW(mn.setArtikelen(nullptr, {}), ztlib::EMLogic);
}

TEST_F(ArtikelGroepenTest, TextsOfGroups) {
    ArtikelGroepenMN mn;
    ArtGroep g = mn.createGroep(nullptr, "G");
    TStringList lijst;
    AnsiString tekst = "onveranderd";
    EXPECT_TRUE(mn.getTekst(&g, tekst));
    EXPECT_EQ(tekst, "onveranderd");
    lijst.Add("weg");
    EXPECT_TRUE(mn.getTekst(&g, &lijst));
    EXPECT_EQ(lijst.Count, 0);

    lijst.Add("regel een");
    lijst.Add(std::string(300, 'r'));
    mn.setTekst(&g, &lijst);
    EXPECT_EQ(File("artlstex.hfd").size(), 3u * 32);
    EXPECT_EQ(File("artlstex.hfd").substr(64, 4), Int(2));
    ASSERT_TRUE(mn.getTekst(&g, tekst));
    EXPECT_EQ(tekst, "regel een\r\n" + std::string(300, 'r') + "\r\n");
    TStringList terug;
    ASSERT_TRUE(mn.getTekst(&g, &terug));
    ASSERT_EQ(terug.Count, 2);
    EXPECT_EQ(terug[1], std::string(300, 'r'));
    std::vector<ArtGroep> groepen;
    mn.getGroepen(nullptr, groepen, {ztlib::agTekst});
    EXPECT_TRUE(groepen.at(0).heeftTekst);
    EXPECT_EQ(groepen.at(0).tekst->Count, 2);
    ArtGroep kopie = groepen.at(0);
    EXPECT_EQ(kopie.tekst->Count, 2);
    EXPECT_NE(kopie.tekst, groepen.at(0).tekst);

    lijst.Clear();
    mn.setTekst(&g, &lijst);
    mn.getGroepen(nullptr, groepen, {});
    EXPECT_FALSE(groepen.at(0).heeftTekst);
    // An empty text of a group without a text is stored as its zero byte.
    mn.setTekst(&g, &lijst);
    mn.getGroepen(nullptr, groepen, {});
    EXPECT_TRUE(groepen.at(0).heeftTekst);

    try {
        mn.setTekst(nullptr, &lijst);
        ADD_FAILURE();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(e.Message.SubString(1, 39), "Voorwaarde niet voldaan: groep != NULL\n");
    }
    EXPECT_THROW(mn.getTekst(&g, static_cast<TStrings*>(nullptr)), ztlib::EMLogic);
    EXPECT_THROW(mn.getTekst(nullptr, tekst), ztlib::EMLogic);
}

TEST_F(ArtikelGroepenTest, DestroyingASubTreeFreesEveryRecordOnce) {
    ArtGroep blijft, weg;
    size_t hfd = 0;
    {
        ArtikelGroepenMN mn;
        blijft = mn.createGroep(nullptr, "Blijft");
        weg = mn.createGroep(nullptr, "Weg");
        ArtGroep a = mn.createGroep(&weg, "A");
        ArtGroep b = mn.createGroep(&weg, "B");
        ArtGroep a1 = mn.createGroep(&a, "A1");
        ArtGroep a2 = mn.createGroep(&a, "A2");
        ArtGroep a11 = mn.createGroep(&a1, "A11");
        mn.createGroep(&b, "B1");
        mn.setArtikelen(&a11, {{1, 1}, {2, 2}});
        mn.setArtikelen(&b, {{3, 3}});
        TStringList t;
        t.Add("tekst");
        mn.setTekst(&a2, &t);
        EXPECT_EQ(Boom(mn), "Blijft Weg(A(A1(A11) A2) B(B1))");
        hfd = File("artlst.hfd").size();
        mn.destroyGroep(&weg);
        EXPECT_EQ(Boom(mn), "Blijft");
    }
    // Every freed group record is on the free list exactly once.
    const std::string bytes = File("artlst.hfd");
    std::vector<int32_t> vrij;
    int32_t n;
    std::memcpy(&n, &bytes[4], 4);
    while (n != 0 && vrij.size() < 20) {
        vrij.push_back(n);
        std::memcpy(&n, &bytes[static_cast<size_t>(n - 1) * 108 + 4], 4);
    }
    std::sort(vrij.begin(), vrij.end());
    EXPECT_EQ(vrij, (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(File("artlstex.hfd").substr(7 * 32, 4), Int(0));

    ArtikelGroepenMN mn;
    for (int i = 0; i < 7; ++i) mn.createGroep(&blijft, "n" + std::to_string(i));
    EXPECT_EQ(File("artlst.hfd").size(), hfd);
    ArtGroep x = mn.createGroep(nullptr, "X");
    mn.setArtikelen(&x, {{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(File("artlst.sub").size(), 4u * 20);
}

TEST_F(ArtikelGroepenTest, DamagedLinksAreRefused) {
    {
        ArtikelGroepenMN mn;
        ArtGroep a = mn.createGroep(nullptr, "A");
        mn.createGroep(&a, "A1");
    }
    const std::string goed = File("artlst.hfd");
    // A1 names A as its first sub-group: the tree runs in a circle.
    std::string rond = goed;
    rond.replace(3 * 108 + 92, 4, Int(3));
    zadmintest::WriteFile(Data("artlst.hfd"), rond);
    ArtikelGroepenMN mn;
    std::vector<ArtGroep> groepen;
    EXPECT_THROW(mn.getGroepen(nullptr, groepen, {ztlib::agSubGroepen}), ztlib::EMRCorrupt);
    // A links past the end of the file.
    std::string ver = goed;
    ver.replace(2 * 108 + 4, 4, Int(40));
    zadmintest::WriteFile(Data("artlst.hfd"), ver);
    EXPECT_THROW(mn.getGroepen(nullptr, groepen, {}), ztlib::EMRCorrupt);
}

}  // namespace

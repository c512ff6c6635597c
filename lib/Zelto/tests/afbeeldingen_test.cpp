#include "Zelto/articles/Afbeeldingen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Zelto/EZelto.h"
#include "Zelto/settings/GlobalSettings.h"
#include "admin_fixture.h"

namespace {

using ztlib::Afbeeldingen;

class AfbeeldingenTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        zadmintest::WriteFile(dir_ / "bron/foto.JPG", "jpeg-bytes");
        zadmintest::WriteFile(dir_ / "bron/ander.png", "png-bytes");
    }
    std::vector<int> Nummers(Afbeeldingen& a, long recnr) {
        std::vector<int> n;
        for (const auto& x : a.GetArtikelAfbeeldingen(0, recnr)) n.push_back(x.volgnr);
        return n;
    }
    std::string Native(const AnsiString& pad) {
        std::string n;
        EXPECT_TRUE(sys::MapPath(pad, n));
        return n;
    }
    const char* kBron = "C:\\bron\\foto.JPG";
};

TEST_F(AfbeeldingenTest, CopiesLieInSubFoldersOfTheirDigest) {
    Afbeeldingen a;
    EXPECT_EQ(a.GetPad().str(), "C:\\zelto\\Admin001\\voor_dat");
    const AnsiString naam = a.KopieerNieuweAfbeelding(kBron);
    ASSERT_EQ(naam.Length(), 36);
    EXPECT_EQ(naam.SubString(33, 4).str(), ".JPG");
    const AnsiString pad = a.GetVolledigPad(naam);
    EXPECT_EQ(pad.str(), "C:\\zelto\\Admin001\\voor_dat\\" + naam.SubString(1, 2).str() + "\\" +
                             naam.SubString(3, 1).str() + "\\" + naam.str());
    EXPECT_EQ(zadmintest::ReadFile(Native(pad)), "jpeg-bytes");
    // Every copy has a name of its own, also from the same source.
    EXPECT_NE(a.KopieerNieuweAfbeelding(kBron), naam);

    try {
        a.KopieerNieuweAfbeelding("C:\\bron\\weg.jpg");
        FAIL() << "a missing source";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_EQ(
            e.Message.str().rfind("Kan afbeelding niet kopieren, bron: C:\\bron\\weg.jpg doel: C:\\zelto", 0),
            0u);
    }
}

TEST_F(AfbeeldingenTest, TheImageFolderSetting) {
    struct Case {
        const char* waarde;
        const char* pad;
    } cases[] = {
        {"plaatjes", "C:\\zelto\\Admin001\\plaatjes"},
        {"D:\\beelden", "D:\\beelden"},
        {"\\\\server\\beelden", "\\\\server\\beelden"},
    };
    for (const auto& c : cases) {
        ztlib::GlobalSettings("Artikelen").WriteString("DataMap", c.waarde);
        EXPECT_EQ(Afbeeldingen().GetPad().str(), c.pad) << c.waarde;
    }
}

TEST_F(AfbeeldingenTest, ImagesKeepTheirNumberOrder) {
    Afbeeldingen a;
    for (int nr : {3, 1, 2}) a.OpslaanArtikelAfb(1001, 5, nr, kBron);
    EXPECT_EQ(Nummers(a, 5), (std::vector<int>{1, 2, 3}));
    a.OpslaanArtikelAfb(1001, 5, 7, kBron);
    a.OpslaanArtikelAfb(1002, 6, 1, kBron);
    EXPECT_EQ(Nummers(a, 5), (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(Nummers(a, 6), (std::vector<int>{1}));
    EXPECT_TRUE(Nummers(a, 9).empty());

    const auto lijst = a.GetArtikelAfbeeldingen(0, 5);
    EXPECT_GT(lijst[0].datum.Val, 40000.0);
    EXPECT_EQ(zadmintest::ReadFile(Native(lijst[0].pad)), "jpeg-bytes");

    // Replacing number 2 reuses its record and deletes the old copy only.
    const size_t records = zadmintest::ReadFile(Data("afb_art_rgl.zltd")).size();
    const AnsiString oud = lijst[1].pad;
    a.OpslaanArtikelAfb(1001, 5, 2, "C:\\bron\\ander.png");
    EXPECT_EQ(zadmintest::ReadFile(Data("afb_art_rgl.zltd")).size(), records);
    EXPECT_FALSE(zadmintest::Exists(Native(oud)));
    const auto na = a.GetArtikelAfbeeldingen(0, 5);
    EXPECT_EQ(zadmintest::ReadFile(Native(na[1].pad)), "png-bytes");
    // Replaced from the same source: the new copy survives.
    a.OpslaanArtikelAfb(1001, 5, 2, "C:\\bron\\ander.png");
    EXPECT_EQ(zadmintest::ReadFile(Native(a.GetArtikelAfbeeldingen(0, 5)[1].pad)), "png-bytes");
    // Two articles never share a file: removing one leaves the other's.
    a.VerwijderArtikelAfb(0, 6, 1);
    EXPECT_EQ(zadmintest::ReadFile(Native(a.GetArtikelAfbeeldingen(0, 5)[0].pad)), "jpeg-bytes");
}

TEST_F(AfbeeldingenTest, RemovingTakesTheImageOutOfItsChain) {
    Afbeeldingen a;
    for (int nr : {1, 2, 7}) a.OpslaanArtikelAfb(1001, 5, nr, kBron);
    const auto voor = a.GetArtikelAfbeeldingen(0, 5);
    const std::string rgl = zadmintest::ReadFile(Data("afb_art_rgl.zltd"));
    a.VerwijderArtikelAfb(0, 5, 5);  // not there: nothing changes
    EXPECT_EQ(zadmintest::ReadFile(Data("afb_art_rgl.zltd")), rgl);
    a.VerwijderArtikelAfb(0, 5, 2);
    EXPECT_EQ(Nummers(a, 5), (std::vector<int>{1, 7}));
    EXPECT_FALSE(zadmintest::Exists(Native(voor[1].pad)));
    a.VerwijderArtikelAfb(0, 5, 1);
    EXPECT_EQ(Nummers(a, 5), (std::vector<int>{7}));
    // A file that is already gone does not block removing or replacing.
    std::filesystem::remove(Native(voor[2].pad));
    a.OpslaanArtikelAfbImpl(1001, 5, 7, "kort");  // a name under 20 characters: no path
    const auto kort = a.GetArtikelAfbeeldingen(0, 5);
    ASSERT_EQ(kort.size(), 1u);
    EXPECT_TRUE(kort[0].pad.IsEmpty());
    a.VerwijderArtikelAfb(0, 5, 7);
    EXPECT_TRUE(Nummers(a, 5).empty());
    EXPECT_EQ(zadmintest::ReadFile(Data("afb_art_hfd.zltd")).substr(4 * 24 + 4, 4), std::string(4, '\0'));
}

TEST_F(AfbeeldingenTest, AnOldFileThatCannotBeDeletedLeavesTheRecord) {
    Afbeeldingen a;
    a.OpslaanArtikelAfb(1001, 5, 1, kBron);
    const AnsiString pad = a.GetArtikelAfbeeldingen(0, 5)[0].pad;
    // Something that is not a file stands in its place and cannot be deleted.
    std::filesystem::remove(Native(pad));
    zadmintest::WriteFile(Native(pad) + "/inhoud", "x");
    const std::string rgl = zadmintest::ReadFile(Data("afb_art_rgl.zltd"));
    try {
        a.VerwijderArtikelAfb(0, 5, 1);
        ADD_FAILURE() << "a file that stays";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_EQ(e.Message.str().rfind("Kan oude afbeelding niet verwijderen: " + pad.str(), 0), 0u);
    }
    EXPECT_EQ(zadmintest::ReadFile(Data("afb_art_rgl.zltd")), rgl);
}

}  // namespace

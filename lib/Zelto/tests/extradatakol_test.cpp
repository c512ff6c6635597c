// Extra data columns of document lines: their definitions, the texts and
// numbers of a row, and adding values to article card fields.
#include "Zelto/cardlayouts/ExtraDataKol.h"

#include <gtest/gtest.h>

#include <vector>

#include "Zelto/cards/BestSource.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"

namespace {

using ztlib::ExtraDataKol;
using ztlib::stExtraDataKolStr;

class ExtraDataKolTest : public zcardtest::CardTest {
protected:
    void Ini(const std::string& tekst) { zadmintest::WriteFile(Data("ExtraDataKolommen.ini"), tekst); }
};

TEST_F(ExtraDataKolTest, DefinitionsEndAtTheFirstMissingSection) {
    EXPECT_FALSE(ExtraDataKol().IsEnabled()) << "no file";
    Ini("[kol2]\r\ntitel=Los\r\n");
    EXPECT_FALSE(ExtraDataKol().IsEnabled()) << "no kol1";

    Ini("[kol1]\r\ntitel=Lengte\r\ntype=Float \r\ndeci=3\r\ndecinulweg=1\r\nartikelveld=  Gewicht \r\n"
        "[kol2]\r\nactief=0\r\ntype=FLOAT\r\nlengte=4\r\n"
        "[kol3]\r\ntype=datum\r\n"
        "[kol5]\r\ntype=tekst\r\n");
    ExtraDataKol kol;
    ASSERT_TRUE(kol.IsEnabled());
    ASSERT_EQ(kol.Kolommen.size(), 3u);
    const ExtraDataKol::stEdkInfo& eerste = kol.Kolommen[0];
    EXPECT_EQ(eerste.Nr, 1);
    EXPECT_TRUE(eerste.Actief);
    EXPECT_EQ(eerste.Titel, "Lengte");
    EXPECT_EQ(eerste.Type, 5);
    EXPECT_EQ(eerste.Lengte, 10);
    EXPECT_EQ(eerste.Deci, 3);
    EXPECT_TRUE(eerste.DeciNulWeg);
    EXPECT_EQ(eerste.ArtikelVeld, "gewicht");
    EXPECT_FALSE(kol.Kolommen[1].Actief);
    EXPECT_EQ(kol.Kolommen[1].Type, 5);
    EXPECT_EQ(kol.Kolommen[1].Lengte, 4);
    EXPECT_EQ(kol.Kolommen[1].Deci, 2);
    EXPECT_EQ(kol.Kolommen[2].Type, 99);

    struct Woord {
        const char* tekst;
        int type;
    } woorden[] = {{"integer", 4}, {" Float ", 5}, {"TEKST", 2}, {"", 99}, {"getal", 99}};
    for (const Woord& w : woorden) EXPECT_EQ(ExtraDataKol::GetType(w.tekst), w.type) << w.tekst;
}

TEST_F(ExtraDataKolTest, TextsAndNumbersOfARow) {
    Ini("[kol1]\r\ntype=tekst\r\n[kol2]\r\ntype=float\r\n");
    ExtraDataKol kol;
    const std::vector<stExtraDataKolStr> rijen{stExtraDataKolStr({"3,5", " 2,25 "}),
                                               stExtraDataKolStr({"alleen"})};
    EXPECT_EQ(kol.GetDataStr(0, 2, rijen), " 2,25 ");
    EXPECT_EQ(kol.GetDataDouble(0, 2, rijen), 2.25);
    EXPECT_EQ(kol.GetDataDouble(0, 1, rijen), 0.0) << "a text column";
    EXPECT_EQ(kol.GetDataStr(1, 2, rijen), "") << "the row holds only one text";
    EXPECT_EQ(kol.GetDataStr(2, 1, rijen), "");
    EXPECT_EQ(kol.GetDataStr(-1, 1, rijen), "");
    EXPECT_EQ(kol.GetDataStr(0, 3, rijen), "") << "unknown column";
    EXPECT_EQ(kol.GetDataDouble(1, 2, {stExtraDataKolStr({"x", "geen"})}), 0.0);
}

TEST_F(ExtraDataKolTest, ValuesAreAddedToOrTakenFromArticleFields) {
    Layout("voor", zcardtest::Crlf({"Omschrijving", "20/01/01/20", "Aantal", "06/02/01/20", "Gewicht",
                                    "08/03/01/20d2", "[42]Nummer", "06/01/40/50"}));
    ztlib::TBestSource voor("voor");
    TStringList velden;
    for (int i = 0; i < 48; ++i) velden.Add("");
    velden.Put(2, "10");
    velden.Put(3, "1,00");
    velden.Put(42, "1");
    const long recnr = voor.InsertRecordBasis(&velden, true, nullptr);
    voor.ReadRecord(nullptr, recnr);

    Ini("[kol1]\r\ntype=integer\r\nartikelveld=Aantal\r\n"
        "[kol2]\r\ntype=float\r\ndeci=2\r\nartikelveld=gewicht\r\n"
        "[kol3]\r\ntype=tekst\r\nartikelveld=Omschrijving\r\n"
        "[kol4]\r\nactief=0\r\ntype=integer\r\nartikelveld=aantal\r\n");
    ExtraDataKol kol;
    EXPECT_TRUE(kol.UpdateArtikelKaart(voor, {"3", "1,005", "tekst"}, false));
    EXPECT_EQ(voor.GetFieldDOS(2).Trim(), "13");
    EXPECT_EQ(voor.GetFieldDOS(3).Trim(), "2,01");
    EXPECT_EQ(voor.GetFieldDOS(1), "") << "a text column changes nothing";

    EXPECT_TRUE(kol.UpdateArtikelKaart(voor, {"3", "", "", "4", "surplus"}, true));
    EXPECT_EQ(voor.GetFieldDOS(2).Trim(), "6") << "an inactive column still counts";
    EXPECT_EQ(voor.GetFieldDOS(3).Trim(), "2,01");
    EXPECT_FALSE(kol.UpdateArtikelKaart(voor, {"", " "}, false));

    // Only the card in memory changed: the caller writes it.
    ztlib::TBestSource ander("voor");
    ander.ReadRecord(nullptr, recnr);
    EXPECT_EQ(ander.GetFieldDOS(2).Trim(), "10");
}

}  // namespace

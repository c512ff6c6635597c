#include "Devudo/KasBestanden.h"

#include <gtest/gtest.h>

#include "Devudo/ItemNummer.h"
#include "devudo_fixture.h"
#include "rtl/Exception.h"

using namespace Devudo;

TEST(ItemNummer, EqualityAndOrdering) {
    EXPECT_EQ(ItemNummer(), ItemNummer(itTafel, 0));
    EXPECT_EQ(ItemNummer(), ItemNummer(itTafel, ztlib::JaarNr(0, 0)));
    EXPECT_NE(ItemNummer(itTafel, 5), ItemNummer(itKlant, 5));
    EXPECT_TRUE(ItemNummer(itKlant, 5) == itKlant);
    EXPECT_TRUE(ItemNummer(itKlant, 5) != itTafel);
    // > looks at year and number only; < orders by type first.
    EXPECT_FALSE(ItemNummer(itTafel, 5) > ItemNummer(itKlant, 5));
    EXPECT_FALSE(ItemNummer(itKlant, 5) > ItemNummer(itTafel, 5));
    EXPECT_TRUE(ItemNummer(itTafel, 5) < ItemNummer(itKlant, 5));
    EXPECT_TRUE(ItemNummer(itKlant, 1) < ItemNummer(itRegistratie, ztlib::JaarNr(2014, 0)));
    EXPECT_TRUE(ItemNummer(itRegistratie, ztlib::JaarNr(2013, 9)) <
                ItemNummer(itRegistratie, ztlib::JaarNr(2014, 1)));
    EXPECT_TRUE(ItemNummer(itTafel, 9) > ItemNummer(itKlant, 8));
    EXPECT_TRUE(ItemNummer(itTafel, ztlib::JaarNr(2015, 1)) > ItemNummer(itKlant, ztlib::JaarNr(2014, 99)));
    EXPECT_EQ(ItemNummer(itRegistratie, ztlib::JaarNr(2014, 123)).getJaarNummer(), ztlib::JaarNr(2014, 123));
}

TEST(ItemNummer, Texts) {
    EXPECT_EQ(AnsiString(ItemNummer(itRegistratie, ztlib::JaarNr(2014, 123))), "Reg 14.000123");
    EXPECT_EQ(AnsiString(ItemNummer(itTafel, 12)), "Tafel 12");
    EXPECT_EQ(AnsiString(ItemNummer(itGroep, 3)), "Groep 3");
    EXPECT_EQ(AnsiString(ItemNummer(static_cast<ItemNummerType>(9), 7)), " 7");
    EXPECT_EQ(ItemNummerType2String(itKamer), "Kamer");
    EXPECT_EQ(ItemNummerType2String(itRegistratie), "Registratie");
    EXPECT_THROW(ItemNummerType2String(static_cast<ItemNummerType>(6)), Exception);
    struct {
        const char* text;
        ItemNummerType type;
    } const cases[] = {
        {"Tafel", itTafel}, {"Kamer", itKamer}, {"Order", itOrder},
        {"Klant", itKlant}, {"Groep", itGroep}, {"Registratie", itRegistratie},
        {"tafel", itTafel},  // case-sensitive: nothing matches, a table
        {"GROEP", itTafel}, {"", itTafel},
    };
    for (const auto& c : cases) EXPECT_EQ(String2ItemNummerType(c.text), c.type) << c.text;
}

TEST(KasBestanden, FoldersAndConstants) {
    EXPECT_EQ(SKAddDir("sksvlg", 12), "tolva012\\sksvlg");
    EXPECT_EQ(SKAddDir("x", 0), "ZeltoKS\\x");
    EXPECT_EQ(SKAddDir("x", 1234), "tolva1234\\x");
    EXPECT_EQ(SKNaamVrdMutLog(1, 7), "tolva001\\vrdmut.007");
    EXPECT_EQ(c_NaamKasMedewRfid, "sksmedew.rfi");
    EXPECT_EQ(c_NaamHorecaOrderRglTekstAfg, "horordatkt.rgl");
    EXPECT_EQ(c_WachtRijDataNaam, "wrijdata");
    EXPECT_EQ(c_NaamBarcpuntHfd, "machh");
    EXPECT_EQ(c_NaamSpaarkaart, "spaarkrt");
}

class StandaardOpmerkingen : public devudotest::AdminTest {};

TEST_F(StandaardOpmerkingen, RoundTripSkipsEmptyAndKeepsSpecialCharacters) {
    std::vector<AnsiString> lijst;
    LeesStandaardOpmerkingen(lijst);
    EXPECT_TRUE(lijst.empty());
    const std::vector<AnsiString> in = {"zonder ui", "", "\"extra\" saus\\heet\ttab"};
    ASSERT_TRUE(SchrijfStandaardOpmerkingen(in));
    EXPECT_EQ(devudotest::ReadFile(Data("stdartopm.txt")),
              "\"zonder ui\"\r\n\"\\\"extra\\\" saus\\\\heet\\ttab\"\r\n");
    lijst.push_back("oud");
    LeesStandaardOpmerkingen(lijst);
    EXPECT_EQ(lijst, (std::vector<AnsiString>{"zonder ui", "\"extra\" saus\\heet\ttab"}));
}

class OrderTeksten : public devudotest::AdminTest {};

TEST_F(OrderTeksten, StoresFortyCharactersForItsArticle) {
    BestelTekst bt;
    WideString lang(u"0123456789012345678901234567890123456789ABCDE");
    ASSERT_TRUE(bt.SchrijfTekst(17, 3, lang));
    WideString uit;
    ASSERT_TRUE(bt.LeesTekst(17, 3, uit));
    EXPECT_EQ(uit, WideString(u"0123456789012345678901234567890123456789"));
    ASSERT_TRUE(bt.LeesTekst(18, 3, uit));
    EXPECT_TRUE(uit.IsEmpty());
    ASSERT_TRUE(bt.LeesTekst(0, 99, uit));  // beyond the end
    EXPECT_TRUE(uit.IsEmpty());

    // The stored record: article number, UTF-16LE, zero terminator.
    std::string bytes = devudotest::ReadFile(Data("arttxtuc"));
    ASSERT_EQ(bytes.size(), 3u * 88u);  // record numbers start at 1
    const std::string rec = bytes.substr(2 * 88, 88);
    EXPECT_EQ(rec.substr(0, 4), std::string("\x11\0\0\0", 4));
    EXPECT_EQ(rec.substr(4, 4), std::string("0\0"
                                            "1\0",
                                            4));
    EXPECT_EQ(rec.substr(4 + 80), std::string(4, '\0'));

    ASSERT_TRUE(bt.SchrijfTekst(17, 3, WideString(u"\u20ac kort")));
    ASSERT_TRUE(bt.LeesTekst(17, 3, uit));
    EXPECT_EQ(uit, WideString(u"\u20ac kort"));
    // An empty text clears the record.
    ASSERT_TRUE(bt.SchrijfTekst(17, 3, WideString()));
    EXPECT_EQ(devudotest::ReadFile(Data("arttxtuc")).substr(2 * 88, 88), std::string(88, '\0'));
}

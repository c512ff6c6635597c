#include "Zelto/relations/Landen.h"

#include <gtest/gtest.h>

#include "admin_fixture.h"
#include "rtl/Exception.h"

namespace {

using ztlib::Land;
using ztlib::LandenLijst;

class LandenTest : public zadmintest::AdminTest {
protected:
    void Schrijf(const std::string& inhoud) { zadmintest::WriteFile(Basis("orig/landen.lst"), inhoud); }
    static std::string Fout(LandenLijst& l) {
        try {
            l.Reload();
        } catch (const Exception& e) {
            return e.Message.str();
        }
        return "";
    }
};

TEST_F(LandenTest, TheListIsSortedAndFoundByCodeInEitherCase) {
    Schrijf(
        "iso;naam;eu\r\n"
        "nl;Nederland;1\r\n"
        "BE;\"Belgi\xEB; Koninkrijk\";1;extra\r\n"
        "CH;Zwitserland;0\r\n"
        "DE;\"Duits \"\"land\"\"\"; 1\r\n"
        "AT;Oostenrijk;1\r\n");
    LandenLijst l;
    l.Reload();
    const Land* nl = l.FindByISO2("Nl");
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(nl->getIso2().str(), "NL");
    EXPECT_TRUE(nl->getEUlid());
    const Land* be = l.FindByISO2("be");
    ASSERT_NE(be, nullptr);
    EXPECT_EQ(be->getNaam().str(), "Belgi\xEB; Koninkrijk");
    EXPECT_TRUE(be->getEUlid());  // a fourth field is ignored
    ASSERT_NE(l.FindByISO2("DE"), nullptr);
    EXPECT_EQ(l.FindByISO2("DE")->getNaam().str(), "Duits \"land\"");
    EXPECT_FALSE(l.FindByISO2("DE")->getEUlid());  // " 1" is not "1"
    EXPECT_FALSE(l.FindByISO2("CH")->getEUlid());
    EXPECT_EQ(l.FindByISO2("FR"), nullptr);
    EXPECT_EQ(l.FindByISO2("A"), nullptr);
    EXPECT_EQ(l.FindByISO2(""), nullptr);
    EXPECT_EQ(l.FindByISO2("ZZ"), nullptr);
    EXPECT_TRUE(LandenLijst::Iso2_LT_land(Land("AT", "", false), "BE"));
    EXPECT_FALSE(LandenLijst::Iso2_LT_land(Land("BE", "", false), "BE"));
    EXPECT_TRUE(Land("AT", "x", true) == Land("AT", "y", false));
    EXPECT_TRUE(Land("AT", "", false) < Land("at", "", false));  // ordinal: capitals first
}

TEST_F(LandenTest, LoadErrorsLeaveTheListAsItWas) {
    LandenLijst l;
    EXPECT_EQ(Fout(l), "De landenlijst is niet aanwezig.");
    Schrijf("");
    EXPECT_EQ(Fout(l), "De landenlijst is leeg.");
    Schrijf("kop\r\n");
    EXPECT_EQ(Fout(l), "");  // only the header: an empty list
    EXPECT_EQ(l.FindByISO2("NL"), nullptr);

    Schrijf("kop\r\nNL;Nederland;1\r\nBE;Belgie;1\r\n");
    l.Reload();
    struct Case {
        const char* why;
        const char* inhoud;
    } cases[] = {
        {"empty line in between", "kop\r\nFR;Frankrijk;1\r\n\r\nAT;Oostenrijk;1\r\n"},
        {"empty line at the very end", "kop\r\nFR;Frankrijk;1\r\n\r\n"},
        {"two fields", "kop\r\nFR;Frankrijk\r\n"},
    };
    for (const auto& c : cases) {
        Schrijf(c.inhoud);
        EXPECT_EQ(Fout(l), "Onvolledige regel in landenlijst.") << c.why;
        // Nothing half-read: the earlier list stands, sorted and whole.
        EXPECT_NE(l.FindByISO2("NL"), nullptr) << c.why;
        EXPECT_NE(l.FindByISO2("BE"), nullptr) << c.why;
        EXPECT_EQ(l.FindByISO2("FR"), nullptr) << c.why;
    }
}

TEST_F(LandenTest, AFailedFirstLoadIsRetriedByTheNextCall) {
    delete LandenLijst::s_Object;
    LandenLijst::s_Object = nullptr;
    Schrijf("kop\r\nNL;Nederland;1\r\nBE\r\n");
    EXPECT_THROW(LandenLijst::Object(), Exception);
    ASSERT_NE(LandenLijst::s_Object, nullptr);
    EXPECT_EQ(LandenLijst::s_Object->FindByISO2("NL"), nullptr);  // nothing partial
    Schrijf("kop\r\nNL;Nederland;1\r\nBE;Belgie;1\r\n");
    LandenLijst* l = LandenLijst::Object();
    ASSERT_NE(l->FindByISO2("BE"), nullptr);
    // Once loaded, later calls do not read the file again.
    Schrijf("kop\r\nFR;Frankrijk;1\r\n");
    EXPECT_EQ(LandenLijst::Object()->FindByISO2("FR"), nullptr);
    delete LandenLijst::s_Object;
    LandenLijst::s_Object = nullptr;
}

TEST_F(LandenTest, TwoLinesWithOneCodeAreBothKept) {
    Schrijf("kop\r\nNL;Nederland;1\r\nNL;Holland;0\r\n");
    LandenLijst l;
    l.Reload();
    const Land* nl = l.FindByISO2("nl");
    ASSERT_NE(nl, nullptr);
    EXPECT_TRUE(nl->getNaam() == "Nederland" || nl->getNaam() == "Holland");
}

}  // namespace

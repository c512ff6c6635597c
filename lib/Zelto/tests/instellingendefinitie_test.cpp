// Settings definitions: the XML format with its edge cases, and the tree of
// groups, settings and choice lists it becomes.
#include "Zelto/branchdb/InstellingenDefinitie.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "Zelto/EZelto.h"
#include "testsupport/SettingsGuard.h"
#include "testsupport/TempDir.h"

namespace {

using ztlib::EnumType;
using ztlib::Instelling;
using ztlib::InstellingEnum;
using ztlib::InstellingFloat;
using ztlib::InstellingGroep;
using ztlib::InstellingGroepLijst;
using ztlib::InstellingInteger;
using ztlib::InstellingTekst;

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "<no exception>";
}

class InstellingenDefinitieTest : public ::testing::Test {
protected:
    // Writes the document to a file and reads it into lijst_.
    void Lees(const std::string& xml) { lijst_.Inlezen(Bestand(xml).c_str()); }
    std::string Bestand(const std::string& xml) {
        const std::string pad = dir_ / ("def" + std::to_string(++teller_) + ".xml");
        std::ofstream(pad, std::ios::binary) << xml;
        return pad;
    }
    static std::string Doc(const std::string& inhoud) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<instellingen-definitie>\n" + inhoud +
               "\n</instellingen-definitie>\n";
    }
    // The setting at position i of the first top-level group.
    Instelling* In(int i) const { return lijst_.GetGroep(0)->GetInstellingen().GetInstelling(i); }
    template <class T>
    T* Als(int i) const {
        auto* t = dynamic_cast<T*>(In(i));
        EXPECT_NE(t, nullptr) << "setting " << i << " has another kind";
        return t;
    }
    static std::string Keuzes(const EnumType& e) {
        std::string s;
        for (const auto& k : e.GetKeuzes())
            s += (s.empty() ? "" : ";") + k.GetLabel().str() + "=" + k.GetWaarde().str();
        return s;
    }

    zttest::TempDir dir_;
    int teller_ = 0;
    InstellingGroepLijst lijst_;
};

TEST_F(InstellingenDefinitieTest, AMinimalDocumentGivesOneGroupWithOneTextSettingPerTill) {
    Lees(Doc(R"(<groepen><groep naam="Kassa" ini="Tolvar" sectie="Algemeen">
                  <instelling type="TEKST" naam="Kop" veld="koptekst"/></groep></groepen>)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);
    InstellingGroep* g = lijst_.GetGroep(0);
    EXPECT_EQ(g->GetNaam(), "Kassa");
    ASSERT_EQ(g->GetInstellingen().GetAantalInstellingen(), 1);
    auto* t = Als<InstellingTekst>(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNaam(), "Kop");
    EXPECT_EQ(t->GetPer(), Instelling::ZADIR);
    EXPECT_EQ(t->GetMaxLengte(), 0);
    EXPECT_EQ(t->GetOuder(), g);
    EXPECT_TRUE(t->GetIsv() == ztlib::IniSectieVeld("Tolvar", "Algemeen", "koptekst"));
    EXPECT_EQ(t->GetIsv().ini, "Tolvar");
    EXPECT_EQ(t->GetIsv().veld, "koptekst");
}

TEST_F(InstellingenDefinitieTest, PrettyPrintedDocumentsReadTheSameAsCompactOnes) {
    // libxml2 keeps the whitespace between elements as text nodes and the
    // comments as comment nodes; neither may become or break anything.
    Lees(Doc(R"(
  <!-- kassa -->
  <templates>
    <enum naam="jn">
      <keuze label="Ja" waarde="1"/>
      <!-- nee -->
      <keuze label="Nee" waarde="0"/>
    </enum>
  </templates>
  <groepen>
    <groep naam="A" ini="i" sectie="s">
      text between elements
      <instelling type="ENUM" naam="E" veld="e">
        <enum ref="jn"/>
      </instelling>
      <instelling>
        <type>INTEGER</type>
        <veld>n</veld>
      </instelling>
    </groep>
  </groepen>
)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);
    ASSERT_EQ(lijst_.GetGroep(0)->GetInstellingen().GetAantalInstellingen(), 2);
    EXPECT_EQ(Keuzes(Als<InstellingEnum>(0)->GetEnum()), "Ja=1;Nee=0");
    EXPECT_EQ(Als<InstellingInteger>(1)->GetVeld(), "n");
    EXPECT_EQ(lijst_.GetGroep(0)->GetAantalSubGroepen(), 0);
}

TEST_F(InstellingenDefinitieTest, MissingOrBrokenFilesRaiseWhileOtherRootsReadAsEmpty) {
    Lees(Doc(R"(<templates><enum naam="t"><keuze label="x"/></enum></templates>
                <groepen><groep naam="oud"/></groepen>)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);

    EXPECT_EQ(MessageOf([&] { lijst_.Inlezen((dir_ / "bestaat-niet.xml").c_str()); }), "Geen root element");
    EXPECT_EQ(lijst_.GetAantalGroepen(), 0) << "the groups go before the file is read";
    EXPECT_NE(lijst_.GetEnumType("t"), nullptr) << "templates read before stay";

    Lees(Doc(R"(<groepen><groep naam="weer"/></groepen>)"));
    EXPECT_EQ(MessageOf([&] { Lees("<instellingen-definitie><groepen>"); }), "Geen root element");
    EXPECT_EQ(lijst_.GetAantalGroepen(), 0);

    Lees(R"(<instellingen><groepen><groep naam="x"/></groepen></instellingen>)");
    EXPECT_EQ(lijst_.GetAantalGroepen(), 0);
    // Names are compared exactly, case included.
    Lees(R"(<Instellingen-Definitie><groepen><groep naam="x"/></groepen></Instellingen-Definitie>)");
    EXPECT_EQ(lijst_.GetAantalGroepen(), 0);
    Lees(Doc(R"(<groepen><Groep naam="x"/><groep naam="y"/></groepen>)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);
    EXPECT_EQ(lijst_.GetGroep(0)->GetNaam(), "y");
}

TEST_F(InstellingenDefinitieTest, ScopeTextsConvertExactlyAndOthersRaise) {
    struct Case {
        const char* per;
        int scope;
        const char* why;
    } cases[] = {
        {"", Instelling::ZADIR, "absent: one value per till"},
        {R"( per="")", Instelling::ZADIR, "empty counts as absent"},
        {R"( per="GLOBAAL")", Instelling::GLOBAAL, "one value for the business"},
        {R"( per="FILIAAL")", Instelling::FILIAAL, "one value per branch"},
        {R"( per="ZADIR")", Instelling::ZADIR, "one value per till"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Lees(Doc(std::string("<groepen><groep><instelling type=\"TEKST\"") + c.per + "/></groep></groepen>"));
        EXPECT_EQ(In(0)->GetPer(), c.scope);
    }
    Lees(Doc("<groepen><groep><instelling type=\"TEKST\"><per>FILIAAL</per></instelling></groep></groepen>"));
    EXPECT_EQ(In(0)->GetPer(), Instelling::FILIAAL) << "settings take properties from child elements too";

    EXPECT_EQ(Instelling::StringToPer("GLOBAAL"), 0);
    EXPECT_EQ(MessageOf([] { Instelling::StringToPer("Globaal"); }),
              "Ongeldige waarde voor Instelling::t_per Globaal");
}

TEST_F(InstellingenDefinitieTest, AScopeErrorLeavesThePartialTreeAndStopsReading) {
    const std::string doc = Doc(R"(<groepen>
        <groep naam="eerste"><instelling type="TEKST" veld="a"/></groep>
        <groep naam="tweede">
          <groep naam="binnen"/>
          <instelling type="INTEGER" veld="b"/>
          <instelling type="TEKST" veld="c" per="zadir"/>
          <instelling type="TEKST" veld="d"/>
        </groep>
        <groep naam="derde"/>
      </groepen>)");
    EXPECT_EQ(MessageOf([&] { Lees(doc); }), "Ongeldige waarde voor Instelling::t_per zadir");
    ASSERT_EQ(lijst_.GetAantalGroepen(), 2) << "the group being filled stays; the rest is not read";
    EXPECT_EQ(lijst_.GetGroep(1)->GetNaam(), "tweede");
    EXPECT_EQ(lijst_.GetGroep(1)->GetAantalSubGroepen(), 1);
    ASSERT_EQ(lijst_.GetGroep(1)->GetInstellingen().GetAantalInstellingen(), 1)
        << "the bad setting is dropped";
    EXPECT_EQ(lijst_.GetGroep(1)->GetInstellingen().GetInstelling(0)->GetVeld(), "b");
    EXPECT_EQ(lijst_.GetGroep(0)->GetInstellingen().GetAantalInstellingen(), 1);
}

TEST_F(InstellingenDefinitieTest, SettingsOutsideAnyGroupRaiseAndNestedGroupsOwnTheirSettings) {
    EXPECT_EQ(
        MessageOf([&] {
            Lees(Doc(R"(<groepen><groep naam="a"/><instelling type="TEKST"/><groep naam="b"/></groepen>)"));
        }),
        "Er kunnen geen instellingen op het bovenste niveau gedefinieerd worden.");
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);

    Lees(Doc(R"(<groepen><groep naam="buiten"><groep naam="binnen">
                  <instelling type="TEKST" veld="x"/></groep></groep></groepen>)"));
    InstellingGroep* buiten = lijst_.GetGroep(0);
    ASSERT_EQ(buiten->GetAantalSubGroepen(), 1);
    EXPECT_EQ(buiten->GetInstellingen().GetAantalInstellingen(), 0);
    InstellingGroep* binnen = buiten->GetSubGroep(0);
    ASSERT_EQ(binnen->GetInstellingen().GetAantalInstellingen(), 1);
    EXPECT_EQ(binnen->GetInstellingen().GetInstelling(0)->GetOuder(), binnen);
    EXPECT_EQ(&binnen->GetGroepLijst(), &lijst_);
}

TEST_F(InstellingenDefinitieTest, UnreadElementsAndTypesAreSkippedWithTheirContents) {
    Lees(Doc(R"(<groepen><groep naam="g">
          <groepen><groep naam="verborgen"><instelling type="TEKST"/></groep></groepen>
          <repeteer><groep naam="r"/></repeteer>
          <kies><instelling type="TEKST"/></kies>
          <instelling type="KAART" veld="k"/>
          <instelling type="BESTLAYOUT" veld="l"/>
          <instelling type="tekst" veld="klein"/>
          <instelling veld="zonder"/>
          <instelling type="TEKST" veld="wel"/>
        </groep>
        <repeteer/><kies/><iets/>
      </groepen>
      <onbekend><groepen><groep naam="nee"/></groepen></onbekend>)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);
    EXPECT_EQ(lijst_.GetGroep(0)->GetAantalSubGroepen(), 0);
    ASSERT_EQ(lijst_.GetGroep(0)->GetInstellingen().GetAantalInstellingen(), 1);
    EXPECT_EQ(In(0)->GetVeld(), "wel");
}

TEST_F(InstellingenDefinitieTest, IniAndSectionComeDownThroughGroupsWhichTakeThemFromAttributesOnly) {
    Lees(Doc(R"(<groepen>
        <groep naam="boven" ini="Tolvar" sectie="Algemeen">
          <groep naam="midden" sectie="Lade">
            <groep naam="onder">
              <instelling type="TEKST" veld="a"/>
              <instelling type="TEKST" veld="b" sectie="Eigen"/>
              <instelling type="TEKST" veld="c"><ini>Ander</ini></instelling>
            </groep>
          </groep>
        </groep>
        <groep><naam>kind</naam><ini>Kind</ini><sectie>K</sectie>
          <instelling type="TEKST" veld="d"/>
        </groep>
      </groepen>)"));
    InstellingGroep* onder = lijst_.GetGroep(0)->GetSubGroep(0)->GetSubGroep(0);
    EXPECT_EQ(onder->GetIni(), "Tolvar");
    EXPECT_EQ(onder->GetSectie(), "Lade");
    const auto& in = onder->GetInstellingen();
    struct Case {
        int i;
        const char *ini, *sectie, *why;
    } cases[] = {
        {0, "Tolvar", "Lade", "both from the nearest group that has one"},
        {1, "Tolvar", "Eigen", "a setting's own section wins"},
        {2, "Ander", "Lade", "a setting may give its ini name as a child element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(in.GetInstelling(c.i)->GetIni(), c.ini);
        EXPECT_EQ(in.GetInstelling(c.i)->GetSectie(), c.sectie);
        EXPECT_EQ(in.GetInstelling(c.i)->GetIsv().sectie, c.sectie);
    }
    InstellingGroep* kind = lijst_.GetGroep(1);
    EXPECT_EQ(kind->GetNaam(), "");
    EXPECT_EQ(kind->GetIni(), "");
    EXPECT_EQ(kind->GetSectie(), "");
    EXPECT_EQ(kind->GetInstellingen().GetInstelling(0)->GetIni(), "") << "nothing up to the top: empty";
}

TEST_F(InstellingenDefinitieTest, ExplanationsLoseTheirIndentationAndBlankEdgeLines) {
    // Line feeds inside an attribute reach the reader as blanks (XML's own
    // rule), so multi-line explanations are child elements.
    Lees(Doc(
        "<groepen><groep naam=\"g\"><toelichting>\n  Eerste regel\n  Tweede regel\n</toelichting>"
        "<instelling type=\"TEKST\"><toelichting>\n\n\t  Een\n\n   Twee  \n  \n</toelichting></instelling>"
        "<instelling type=\"TEKST\" toelichting=\"\"><toelichting>kind</toelichting></instelling>"
        "</groep></groepen>"));
    EXPECT_EQ(lijst_.GetGroep(0)->GetToelichting(), "Eerste regel\nTweede regel");
    EXPECT_EQ(In(0)->GetToelichting(), "Een\n\nTwee") << "inner blank lines stay";
    EXPECT_EQ(In(1)->GetToelichting(), "") << "an empty attribute still beats the child";
}

TEST_F(InstellingenDefinitieTest, NumbersOfEachTypeWithTheirDefaults) {
    zttest::SettingsGuard guard;
    FormatSettings.DecimalSeparator = ',';
    Lees(Doc(R"(<groepen><groep>
        <instelling type="TEKST" max-lengte="40"/>
        <instelling type="TEKST" max-lengte="veertig"/>
        <instelling type="INTEGER" minimum="-5" maximum="2147483647"/>
        <instelling type="INTEGER" minimum="2147483648" maximum=" 7 "/>
        <instelling type="FLOAT" minimum="-1,5" maximum="99,25"/>
        <instelling type="FLOAT" decimalen="3" minimum="1.5" maximum="x"/>
        <instelling type="FLOAT"><decimalen>0</decimalen><minimum>2,5</minimum></instelling>
      </groep></groepen>)"));
    EXPECT_EQ(Als<InstellingTekst>(0)->GetMaxLengte(), 40);
    EXPECT_EQ(Als<InstellingTekst>(1)->GetMaxLengte(), 0) << "not a number: the default";
    EXPECT_EQ(Als<InstellingInteger>(2)->GetMinimum(), -5);
    EXPECT_EQ(Als<InstellingInteger>(2)->GetMaximum(), 2147483647);
    EXPECT_EQ(Als<InstellingInteger>(3)->GetMinimum(), 0) << "beyond 32 bits: the default";
    EXPECT_EQ(Als<InstellingFloat>(4)->GetDecimalen(), 2) << "decimals absent: 2";
    EXPECT_EQ(Als<InstellingFloat>(4)->GetMinimum(), -1.5);
    EXPECT_EQ(Als<InstellingFloat>(4)->GetMaximum(), 99.25);
    EXPECT_EQ(Als<InstellingFloat>(5)->GetDecimalen(), 3);
    EXPECT_EQ(Als<InstellingFloat>(5)->GetMinimum(), 0.0) << "a point is no decimal separator here";
    EXPECT_EQ(Als<InstellingFloat>(5)->GetMaximum(), 0.0);
    EXPECT_EQ(Als<InstellingFloat>(6)->GetDecimalen(), 0);
    EXPECT_EQ(Als<InstellingFloat>(6)->GetMinimum(), 2.5);

    // The process's separator decides, while the C library's locale stays "C".
    FormatSettings.DecimalSeparator = '.';
    Lees(Doc(R"(<groepen><groep><instelling type="FLOAT" minimum="1.5" maximum="2,5"/></groep></groepen>)"));
    EXPECT_EQ(Als<InstellingFloat>(0)->GetMinimum(), 1.5);
    EXPECT_EQ(Als<InstellingFloat>(0)->GetMaximum(), 0.0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 1.5);
    EXPECT_STREQ(buf, "1.50");
}

TEST_F(InstellingenDefinitieTest, ChoicesTakeLabelAndValueFromAttributesOrText) {
    Lees(Doc(R"(<groepen><groep><instelling type="ENUM"><enum>
        <keuze waarde="1">Rood</keuze>
        <keuze label="Groen"/>
        <keuze label="Blauw" waarde=""/>
        <keuze label="Geel"><waarde>4</waarde></keuze>
        <keuze><waarde>5</waarde>Paars</keuze>
        <keuze/>
        <keuze label="Rood" waarde="1"/>
      </enum></instelling></groep></groepen>)"));
    const EnumType& e = Als<InstellingEnum>(0)->GetEnum();
    // The label without an attribute is the text of the first child node,
    // which is empty when that child is an element.
    EXPECT_EQ(Keuzes(e), "Rood=1;Groen=Groen;Blauw=;Geel=4;=5;=;Rood=1");
}

TEST_F(InstellingenDefinitieTest, TemplatesAreCopiedWhenReferredToAndOnlyWhenReadBefore) {
    const char* templates = R"(<templates>
        <enum naam="kleur"><keuze label="Rood" waarde="1"/><keuze label="Groen" waarde="2"/></enum>
        <enum><keuze label="naamloos"/></enum>
        <enum naam=""><keuze label="leeg"/></enum>
      </templates>)";
    const char* groepen = R"(<groepen><groep>
        <instelling type="ENUM" naam="ref"><enum ref="kleur"/></instelling>
        <instelling type="ENUM" naam="ander element"><lijst ref="kleur"/></instelling>
        <instelling type="ENUM" naam="ref als kind"><enum><ref>kleur</ref></enum></instelling>
        <instelling type="ENUM" naam="inline dan ref"><enum><keuze label="Eigen"/></enum><enum ref="kleur"/></instelling>
        <instelling type="ENUM" naam="ref dan inline"><enum ref="kleur"/><enum><keuze label="Eigen"/></enum></instelling>
        <instelling type="ENUM" naam="onbekend"><enum><keuze label="Eigen"/></enum><enum ref="KLEUR"/></instelling>
        <instelling type="TEKST" naam="geen enum"><enum ref="kleur"/></instelling>
      </groep></groepen>)";
    Lees(Doc(std::string(templates) + groepen));
    struct Case {
        int i;
        const char* keuzes;
    } cases[] = {
        {0, "Rood=1;Groen=2"}, {1, "Rood=1;Groen=2"}, {2, "Rood=1;Groen=2"},
        {3, "Rood=1;Groen=2"}, {4, "Eigen=Eigen"},    {5, "Eigen=Eigen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(In(c.i)->GetNaam().str());
        EXPECT_EQ(Keuzes(Als<InstellingEnum>(c.i)->GetEnum()), c.keuzes);
    }
    EXPECT_EQ(lijst_.GetEnumType(""), nullptr) << "templates without a name are skipped";
    EXPECT_EQ(lijst_.GetEnumType("Kleur"), nullptr) << "names match exactly";

    InstellingGroepLijst later;
    later.Inlezen(Bestand(Doc(std::string(groepen) + templates)).c_str());
    EXPECT_EQ(
        Keuzes(
            dynamic_cast<InstellingEnum*>(later.GetGroep(0)->GetInstellingen().GetInstelling(0))->GetEnum()),
        "")
        << "a template read after the groups comes too late";
    EXPECT_NE(later.GetEnumType("kleur"), nullptr);
}

TEST_F(InstellingenDefinitieTest, ReadingAgainReplacesGroupsButKeepsAndOverridesTemplates) {
    Lees(Doc(
        R"(<templates><enum naam="a"><keuze label="A1"/></enum><enum naam="b"><keuze label="B1"/></enum></templates>
                <groepen><groep naam="een"><instelling type="ENUM"><enum ref="b"/></instelling></groep></groepen>)"));
    InstellingGroepLijst kopie(lijst_);
    Lees(Doc(R"(<templates><enum naam="b"><keuze label="B2"/></enum></templates>
                <groepen><groep naam="twee"/></groepen><templates><enum naam="c"/></templates>)"));
    ASSERT_EQ(lijst_.GetAantalGroepen(), 1);
    EXPECT_EQ(lijst_.GetGroep(0)->GetNaam(), "twee");
    ASSERT_NE(lijst_.GetEnumType("a"), nullptr);
    EXPECT_EQ(Keuzes(*lijst_.GetEnumType("a")), "A1=A1");
    EXPECT_EQ(Keuzes(*lijst_.GetEnumType("b")), "B2=B2");
    EXPECT_NE(lijst_.GetEnumType("c"), nullptr);
}

// ---- the classes ----

TEST_F(InstellingenDefinitieTest, ChoiceLookupsAndDisplayTexts) {
    Lees(Doc(R"(<groepen><groep>
        <instelling type="ENUM"><enum><keuze label="Rood" waarde="1"/><keuze label="Groen" waarde="2"/>
                                      <keuze label="Lichtgroen" waarde="2"/></enum></instelling>
        <instelling type="FLOAT" decimalen="2"/>
        <instelling type="INTEGER"/>
      </groep></groepen>)"));
    auto* kleur = Als<InstellingEnum>(0);
    EXPECT_EQ(kleur->DisplayString("2"), "Groen") << "the first of two equal values";
    EXPECT_EQ(kleur->DisplayString("3"), "");
    const EnumType& e = kleur->GetEnum();
    EXPECT_EQ(e.GetIndexVoorWaarde("2"), 1);
    EXPECT_EQ(e.GetIndexVoorWaarde("3"), -1);
    EXPECT_EQ(e.GetLabelVoorWaarde("1"), "Rood");
    EXPECT_EQ(e.GetWaardeVoorIndex(2), "2");
    for (int index : {3, -1}) {
        const std::string m = MessageOf([&] { e.GetWaardeVoorIndex(index); });
        EXPECT_EQ(m.substr(0, m.find('\n')), "Voorwaarde niet voldaan: index >= 0 && index < Keuzes.size()");
        EXPECT_NE(m.find("InstellingenDefinitie"), std::string::npos) << m;
    }
    EXPECT_THROW(e.GetWaardeVoorIndex(3), ztlib::EMLogic);
    EXPECT_EQ(In(1)->DisplayString("1,5"), "1,5") << "decimals are not applied";
    EXPECT_EQ(In(2)->DisplayString("abc"), "abc");
}

TEST_F(InstellingenDefinitieTest, ClonesCopyEveryFieldAndOwnTheirChoices) {
    Lees(Doc(R"(<groepen><groep ini="I" sectie="S">
        <instelling type="ENUM" naam="n" toelichting="t" per="FILIAAL" veld="v" standaard="1">
          <enum><keuze label="Een" waarde="1"/></enum></instelling>
        <instelling type="FLOAT" decimalen="4" minimum="1" maximum="9"/>
      </groep></groepen>)"));
    std::unique_ptr<Instelling> kloon(In(0)->Clone());
    auto* e = dynamic_cast<InstellingEnum*>(kloon.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetOuder(), lijst_.GetGroep(0));
    EXPECT_EQ(e->GetNaam(), "n");
    EXPECT_EQ(e->GetToelichting(), "t");
    EXPECT_EQ(e->GetPer(), Instelling::FILIAAL);
    EXPECT_EQ(e->GetStandaard(), "1");
    EXPECT_TRUE(e->GetIsv() == ztlib::IniSectieVeld("I", "S", "v"));
    e->GetEnum() = EnumType();
    EXPECT_EQ(Keuzes(Als<InstellingEnum>(0)->GetEnum()), "Een=1");

    std::unique_ptr<Instelling> f(In(1)->Clone());
    ASSERT_NE(dynamic_cast<InstellingFloat*>(f.get()), nullptr);
    EXPECT_EQ(dynamic_cast<InstellingFloat*>(f.get())->GetDecimalen(), 4);
    EXPECT_EQ(dynamic_cast<InstellingFloat*>(f.get())->GetMaximum(), 9.0);
}

TEST_F(InstellingenDefinitieTest, CopiesLinkToTheirOwnTreeNeverBackIntoTheSource) {
    Lees(Doc(R"(<templates><enum naam="t"/></templates><groepen>
        <groep naam="A" ini="IA"><instelling type="TEKST" veld="a"/>
          <groep naam="A1"><instelling type="TEKST" veld="a1"/><groep naam="A11"/></groep>
        </groep>
        <groep naam="B" ini="IB"/>
      </groepen>)"));

    // A copied group: its sub-groups, without settings; the copied group
    // itself keeps the source's list.
    InstellingGroep groep(*lijst_.GetGroep(0));
    EXPECT_EQ(groep.GetNaam(), "A");
    EXPECT_EQ(groep.GetInstellingen().GetAantalInstellingen(), 0);
    ASSERT_EQ(groep.GetAantalSubGroepen(), 1);
    EXPECT_NE(groep.GetSubGroep(0), lijst_.GetGroep(0)->GetSubGroep(0));
    EXPECT_EQ(groep.GetSubGroep(0)->GetInstellingen().GetAantalInstellingen(), 0);
    EXPECT_EQ(groep.GetSubGroep(0)->GetSubGroep(0)->GetNaam(), "A11");
    EXPECT_EQ(&groep.GetGroepLijst(), &lijst_);

    // Assigning keeps the target's own texts; the new sub-groups inherit
    // through the target, not through the group they were copied from.
    InstellingGroep b(*lijst_.GetGroep(1));
    b = *lijst_.GetGroep(0);
    EXPECT_EQ(b.GetNaam(), "B");
    ASSERT_EQ(b.GetAantalSubGroepen(), 1);
    EXPECT_EQ(b.GetSubGroep(0)->GetIni(), "IB");
    EXPECT_EQ(b.GetSubGroep(0)->GetSubGroep(0)->GetIni(), "IB");

    // Settings put into a copied group belong to it.
    b.GetInstellingen() = lijst_.GetGroep(0)->GetInstellingen();
    ASSERT_EQ(b.GetInstellingen().GetAantalInstellingen(), 1);
    EXPECT_EQ(b.GetInstellingen().GetInstelling(0)->GetOuder(), &b);
    EXPECT_EQ(b.GetInstellingen().GetInstelling(0)->GetIni(), "IB");
    // A list on its own keeps the clones' links.
    ztlib::InstellingLijst los(lijst_.GetGroep(0)->GetInstellingen());
    EXPECT_EQ(los.GetInstelling(0)->GetOuder(), lijst_.GetGroep(0));

    // A copied list: every group links to the copy, which outlives the source.
    auto bron = std::make_unique<InstellingGroepLijst>(lijst_);
    InstellingGroepLijst kopie(*bron);
    EXPECT_EQ(kopie.GetEnumType("t"), nullptr) << "no templates in a copy";
    bron.reset();
    ASSERT_EQ(kopie.GetAantalGroepen(), 2);
    InstellingGroep* a11 = kopie.GetGroep(0)->GetSubGroep(0)->GetSubGroep(0);
    EXPECT_EQ(&a11->GetGroepLijst(), &kopie);
    EXPECT_EQ(&kopie.GetGroep(0)->GetGroepLijst(), &kopie);
    EXPECT_EQ(a11->GetIni(), "IA");

    InstellingGroepLijst toegewezen;
    toegewezen = kopie;
    toegewezen = toegewezen;
    ASSERT_EQ(toegewezen.GetAantalGroepen(), 2);
    EXPECT_EQ(&toegewezen.GetGroep(1)->GetGroepLijst(), &toegewezen);
    toegewezen.ClearGroepen();
    EXPECT_EQ(toegewezen.GetAantalGroepen(), 0);
}

}  // namespace

// Settings values in memory: scopes, keys without regard to case, the
// changed flags, and whether the tills of a branch agree.
#include "Zelto/branchdb/InstellingWaarde.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Zelto/translation/Taal.h"

namespace {

using ztlib::FiliaalZadir;
using ztlib::IniSectieVeld;
using ztlib::InstellingVeld;
using ztlib::InstellingWaardeLijst;
using Waarde = ztlib::InstellingVeld::Waarde;

TEST(FiliaalZadir, KindsAndOrder) {
    struct Case {
        int f, z;
        bool globaal, filiaal, zadir;
    } cases[] = {
        {0, 0, true, false, false}, {0, 3, true, false, false},  {-1, 5, true, false, false},
        {4, 0, false, true, false}, {4, -2, false, true, false}, {4, 1, false, false, true},
    };
    for (const Case& c : cases) {
        FiliaalZadir fz(c.f, c.z);
        EXPECT_EQ(fz.IsGlobaal(), c.globaal) << c.f << "," << c.z;
        EXPECT_EQ(fz.IsFiliaal(), c.filiaal) << c.f << "," << c.z;
        EXPECT_EQ(fz.IsZadir(), c.zadir) << c.f << "," << c.z;
    }
    // Every operator against the same order: by branch, then till, signed.
    const std::vector<FiliaalZadir> oplopend = {{-1, 9}, {0, 0}, {0, 1}, {5, -1}, {5, 0}, {5, 2}, {6, 0}};
    for (size_t i = 0; i < oplopend.size(); i++)
        for (size_t j = 0; j < oplopend.size(); j++) {
            const FiliaalZadir &a = oplopend[i], &b = oplopend[j];
            SCOPED_TRACE(testing::Message() << i << " vs " << j);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
}

TEST(IniSectieVeld, KeysCompareLowerCasedByWindows1252AndKeepTheirSpelling) {
    // 0xC9 is É and 0xE9 é; 0x8A is Š and 0x9A š; ASCII-only lowering would
    // leave them apart.
    EXPECT_TRUE(IniSectieVeld("Tolvar", "Algemeen", "Lade") == IniSectieVeld("TOLVAR", "algemeen", "lADE"));
    EXPECT_TRUE(IniSectieVeld("\xC9t\xC9", "\x8A", "x") == IniSectieVeld("\xE9t\xE9", "\x9A", "X"));
    struct Case {
        IniSectieVeld a, b;
        const char* why;
    } kleiner[] = {
        {{"a", "z", "z"}, {"B", "a", "a"}, "the ini name decides first"},
        {{"a", "A", "z"}, {"a", "b", "a"}, "then the section"},
        {{"a", "a", "Veld"}, {"A", "A", "veld2"}, "then the field; a proper prefix sorts first"},
        {{"z", "", ""}, {"\xE9", "", ""}, "unsigned bytes: letters above 127 sort after z"},
    };
    for (const Case& c : kleiner) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(c.a < c.b);
        EXPECT_TRUE(c.a <= c.b);
        EXPECT_TRUE(c.a != c.b);
        EXPECT_FALSE(c.a >= c.b);
        EXPECT_TRUE(c.b > c.a);
        EXPECT_TRUE(c.b >= c.a);
    }
    IniSectieVeld k("MiX", "Sec", "Veld");
    EXPECT_EQ(k.ini, "MiX");
    EXPECT_TRUE(k <= IniSectieVeld("mix", "sec", "veld"));
    EXPECT_TRUE(k >= IniSectieVeld("mix", "sec", "veld"));
}

TEST(InstellingWaarde, ConstructionAssignmentAndSettersFollowTheirDirtyRules) {
    Waarde leeg;
    EXPECT_TRUE(leeg.IsNull());
    EXPECT_TRUE(leeg.IsDirty());
    EXPECT_EQ(leeg.GetWaarde(), "");

    Waarde a("x");
    EXPECT_FALSE(a.IsNull());
    EXPECT_TRUE(a.IsDirty());
    a.SetDirty(false);
    Waarde kopie(a);
    EXPECT_TRUE(kopie.IsDirty()) << "a copy is always changed";
    EXPECT_EQ(kopie.GetWaarde(), "x");

    kopie.SetDirty(false);
    kopie = a;
    EXPECT_FALSE(kopie.IsDirty()) << "an equal value leaves the flag";
    kopie = kopie;
    EXPECT_FALSE(kopie.IsDirty());
    Waarde hoofd("X");
    hoofd.SetDirty(false);
    kopie = hoofd;
    EXPECT_TRUE(kopie.IsDirty()) << "case counts";
    EXPECT_EQ(kopie.GetWaarde(), "X");

    // Null with an empty text differs from an empty text.
    Waarde nul;
    Waarde lege("");
    lege.SetDirty(false);
    lege = nul;
    EXPECT_TRUE(lege.IsNull());
    EXPECT_TRUE(lege.IsDirty());

    a.SetDirty(false);
    a.SetWaarde("x");
    EXPECT_TRUE(a.IsDirty()) << "also when the text is unchanged";
    a.SetDirty(false);
    a.SetNull();
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(a.IsDirty());
    EXPECT_EQ(a.GetWaarde(), "");
}

TEST(InstellingVeld, ScopesNeverFallBackAndNullOnlyTouchesExistingEntries) {
    InstellingVeld v(IniSectieVeld("i", "s", "v"));
    v.SetWaarde(FiliaalZadir(0, 0), "globaal");
    v.SetWaarde(FiliaalZadir(5, 0), "filiaal");
    EXPECT_EQ(v.GetWaarde(FiliaalZadir(5, 1)), "") << "a till does not read its branch's value";
    EXPECT_TRUE(v.IsNull(FiliaalZadir(5, 1)));
    EXPECT_FALSE(v.IsNull(FiliaalZadir(5, 0)));

    v.ClearDirty();
    EXPECT_FALSE(v.IsDirty());
    v.SetNull(FiliaalZadir(7, 1));
    EXPECT_FALSE(v.IsDirty()) << "no entry is made for a scope without one";
    EXPECT_TRUE(v.IsNull(FiliaalZadir(7, 1)));
    v.SetNull(FiliaalZadir(5, 0));
    EXPECT_TRUE(v.IsDirty());
    EXPECT_TRUE(v.IsNull(FiliaalZadir(5, 0)));
    EXPECT_EQ(v.GetWaarde(FiliaalZadir(5, 0)), "");

    // A copy marks every value changed.
    v.ClearDirty();
    InstellingVeld kopie(v);
    EXPECT_TRUE(kopie.IsDirty());
    EXPECT_EQ(kopie.GetWaarde(FiliaalZadir(0, 0)), "globaal");
    EXPECT_FALSE(v.IsDirty());
}

class KassaasGelijkTest : public ::testing::Test {
protected:
    // A catalogue that knows one text; the other comes back marked.
    void SetUp() override {
        ztlib::taal_detail::Install("test", {{"(meerdere waardes)", "(several values)"}}, {});
    }
    void TearDown() override { ztlib::taal_detail::Install("", {}, {}); }
};

TEST_F(KassaasGelijkTest, TillsOfABranchAgreeOrNot) {
    struct Case {
        std::map<std::pair<int, int>, const char*> waardes;
        int filiaal;
        bool gelijk;
        const char* tekst;
        const char* why;
    } cases[] = {
        {{{{5, 0}, "b"}, {{6, 1}, "x"}},
         5,
         false,
         "<!(geen van alle ingesteld)!>",
         "the branch's own value is not a till's; branch 6 is another branch"},
        {{}, 5, false, "<!(geen van alle ingesteld)!>", "no entries at all"},
        {{{{5, 1}, "a"}, {{5, 2}, "a"}}, 5, true, "a", "two tills with the same text"},
        {{{{5, 1}, "a"}, {{5, 2}, "a"}, {{5, 3}, "A"}},
         5,
         false,
         "(several values)",
         "texts compare with case"},
        {{{{5, 1}, "a"}, {{6, 1}, "z"}, {{4, 2}, "q"}}, 5, true, "a", "other branches do not count"},
        {{{{0, 0}, "g"}, {{3, 0}, "a"}, {{5, 2}, "a"}},
         0,
         true,
         "a",
         "branch 0: every branch and till value, not the global one"},
        {{{{0, 0}, "g"}, {{3, 0}, "a"}, {{5, 2}, "b"}},
         0,
         false,
         "(several values)",
         "branch 0 across branches"},
        {{{{0, 0}, "g"}}, 0, false, "<!(geen van alle ingesteld)!>", "only the global value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        InstellingVeld v(IniSectieVeld("i", "s", "v"));
        for (const auto& [fz, w] : c.waardes) v.SetWaarde(FiliaalZadir(fz.first, fz.second), w);
        AnsiString tekst = "vooraf";
        EXPECT_EQ(v.ZijnOnderliggendeKassaasGelijk(c.filiaal, tekst), c.gelijk);
        EXPECT_EQ(tekst, c.tekst);
    }

    // A value set back to null counts as an empty text.
    InstellingVeld v(IniSectieVeld("i", "s", "v"));
    v.SetWaarde(FiliaalZadir(5, 1), "");
    v.SetWaarde(FiliaalZadir(5, 2), "a");
    v.SetNull(FiliaalZadir(5, 2));
    AnsiString tekst;
    EXPECT_TRUE(v.ZijnOnderliggendeKassaasGelijk(5, tekst));
    EXPECT_EQ(tekst, "");
}

TEST(InstellingWaardeLijst, KeysDifferingOnlyInCaseShareOneEntry) {
    InstellingWaardeLijst lijst;
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("i", "s", "v")), nullptr);
    InstellingVeld* v = lijst.GetCreateVeld(IniSectieVeld("Tolvar", "Lade", "Poort"));
    v->SetWaarde(FiliaalZadir(1, 1), "COM1");
    EXPECT_EQ(lijst.GetVeld(IniSectieVeld("TOLVAR", "lade", "poort")), v);
    EXPECT_EQ(lijst.GetCreateVeld(IniSectieVeld("tolvar", "LADE", "POORT")), v);
    EXPECT_EQ(v->GetIsv().ini, "Tolvar") << "the first spelling stays";
    EXPECT_EQ(v->GetWaarde(FiliaalZadir(1, 1)), "COM1");
}

}  // namespace

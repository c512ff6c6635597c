// Postcodes: the place lookup over the delivered files, the street table
// with its three chains, and the import of the supplier's basic and
// mutation files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/relations/Postcode.h"
#include "admin_fixture.h"
#include "forms/ProgressBar.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "system/Messages.h"

using ztlib::PostCodeCendris;

namespace {

std::string Le32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

std::string Le16(int16_t v) {
    std::string s(2, '\0');
    std::memcpy(s.data(), &v, 2);
    return s;
}

// A text in a field of n bytes, zero-padded.
std::string Field(const std::string& text, size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, '\0');
    return s;
}

std::string Pad(const std::string& text, size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

// ---- place lookup ----

class PostcodeZoekTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // Pointers: 1011 -> place 1, 1012 -> place 2, 1013 -> 0, 1014 -> -3,
        // 9999 -> place 3; the file ends at 9999.
        std::string pnt(9999 * 4, '\0');
        auto zet = [&](int n, int16_t v) { pnt.replace(static_cast<size_t>(n - 1) * 4, 2, Le16(v)); };
        zet(1011, 1);
        zet(1012, 2);
        zet(1014, -3);
        zet(9999, 3);
        zadmintest::WriteFile(Basis("orig/pst_kode.pnt"), pnt.substr(0, 9999 * 4));
        auto plaats = [](const std::string& naam, const std::string& net) {
            return std::string("xxxxx") + naam + net + "yy";
        };
        zadmintest::WriteFile(Basis("orig/pst_kode.bst"),
                              plaats(Field("Amsterdam   ", 23), Field("020", 5)) +
                                  plaats("Abcdefghijklmnopqrstuvw", "01234") +
                                  plaats(Field(" Zuidbroek", 23), Field(" 0598", 5)));
    }
};

TEST_F(PostcodeZoekTest, FindsThePlaceOfTheFourDigitsWhateverFollowsThem) {
    const struct {
        const char* postcode;
        bool found;
        const char* plaats;
        const char* net;
        const char* why;
    } cases[] = {
        {"1011 AB", true, "Amsterdam", "020", "digits, blank and letters"},
        {"1011AB", true, "Amsterdam", "020", "no blank between digits and letters"},
        {"1011", true, "Amsterdam", "020", "digits only"},
        {"1012 XY", true, "Abcdefghijklmnopqrstuvw", "01234", "a name filling all 23 characters"},
        {"9999 ZZ", true, "Zuidbroek", "0598", "the last digits are looked up; blanks trimmed"},
        {"0000 AA", false, "", "", "0000 is out of range"},
        {"101 A", false, "", "", "three digits and a blank are no number in range"},
        {"0999", false, "", "", "below 1000"},
        {"1013 AA", false, "", "", "pointer 0"},
        {"1014 AA", false, "", "", "negative pointer"},
        {"abcd", false, "", "", "no number"},
        {"", false, "", "", "empty"},
    };
    for (const auto& c : cases) {
        AnsiString plaats = "oud", net = "oud";
        EXPECT_EQ(ztlib::PostcodeZoek(c.postcode, plaats, net), c.found) << c.why;
        EXPECT_EQ(plaats, c.found ? c.plaats : "oud") << c.why;
        EXPECT_EQ(net, c.found ? c.net : "oud") << c.why;
    }
}

TEST_F(PostcodeZoekTest, DigitsBeyondThePointerFileAndMissingFilesFindNothing) {
    zadmintest::WriteFile(Basis("orig/pst_kode.pnt"),
                          std::string(1011 * 4, '\0').replace(1010 * 4, 2, Le16(1)));
    AnsiString plaats = "oud", net = "oud";
    EXPECT_FALSE(ztlib::PostcodeZoek("2000 AA", plaats, net));
    EXPECT_EQ(plaats, "oud");
    EXPECT_TRUE(ztlib::PostcodeZoek("1011 AA", plaats, net));
    EXPECT_EQ(plaats, "Amsterdam");

    // Without the place file the pointer still counts: found, with empty texts.
    std::filesystem::remove(Basis("orig/pst_kode.bst"));
    EXPECT_TRUE(ztlib::PostcodeZoek("1011 AA", plaats, net));
    EXPECT_EQ(plaats, "");
    EXPECT_EQ(net, "");
    std::filesystem::remove(Basis("orig/pst_kode.pnt"));
    EXPECT_FALSE(ztlib::PostcodeZoek("1011 AA", plaats, net));
}

// ---- street table and import ----

struct Reeks {
    std::string cijfers, letters, soort, van, tot, plaats, straat;
};

// One series in the 16 fields of the basic layout (184 characters).
std::string BasisVelden(const Reeks& r) {
    return Pad(r.cijfers, 4) + Pad(r.letters, 2) + Pad(r.soort, 1) + Pad(r.van, 5) + Pad(r.tot, 5) +
           std::string(18, '-') + Pad(r.plaats, 24) + std::string(17, '-') + Pad(r.straat, 24) +
           std::string(43, '-') + "1234" + "12345" + "1234" + std::string(24, '-') + "x" + "abc";
}

std::string Header(const std::string& tekst, size_t breedte) {
    return Pad(tekst, breedte);
}

std::string Mutatie(int soort, const std::string& vlaggen, const Reeks& oud, const Reeks& nieuw) {
    return std::to_string(soort) + Pad(vlaggen, 16) + BasisVelden(oud) + BasisVelden(nieuw);
}

class StraatTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        std::filesystem::create_directories(Basis("orig"));
    }

    // Writes the lines of a supplier file (CR LF) and gives its name.
    AnsiString Bestand(const std::vector<std::string>& regels) {
        std::string tekst;
        for (const auto& r : regels) tekst += r + "\r\n";
        const std::string naam = "import" + std::to_string(++n_) + ".txt";
        zadmintest::WriteFile(Data(naam), tekst);
        return AnsiString(Data(naam));
    }
    AnsiString BasisBestand(const std::vector<Reeks>& reeksen,
                            const std::string& kop = "Cendris basis 2007") {
        std::vector<std::string> regels{Header(kop, 184)};
        for (const auto& r : reeksen) regels.push_back(BasisVelden(r));
        regels.push_back(Header("trailer", 184));
        return Bestand(regels);
    }
    std::vector<std::string> Log() {
        std::vector<std::string> out;
        TStringList l;
        if (pc_.GetLog(&l))
            for (int i = 0; i < l.GetCount(); ++i) out.push_back(l.Get(i).str());
        return out;
    }
    std::string Straat(const char* postcode, const char* huisnr) {
        AnsiString straat, plaats;
        if (!pc_.GetStraatPlaats(postcode, huisnr, straat, plaats)) return "-";
        return straat.str() + "/" + plaats.str();
    }
    static std::string Namen(const std::vector<PostCodeCendris::stOutput>& lijst) {
        std::string s;
        for (const auto& o : lijst)
            s += (s.empty() ? "" : ",") + o.straat.str() + " " + std::to_string(o.huisnr_van) + o.soort;
        return s;
    }

    TestDriver td_;
    PostCodeCendris pc_;
    int n_ = 0;
};

const std::vector<Reeks> kBasis = {
    {"1011", "AB", "0", "00001", "00009", "Amsterdam", "Kerkstraat"},
    {"1011", "AB", "1", "00002", "00008", "Amsterdam", "Kerkstraat"},
    {"1011", "AC", "2", "00000", "00000", "Amsterdam", "Amstel"},
    {"1011", "BA", "0", "00011", "00099", "Amsterdam", "kerkstraat"},
    {"1011", "AB", "0", "00001", "00099", "Amsterdam", "Kalverstraat"},
};

TEST_F(StraatTest, BasicImportBuildsTheTableAndItsLogLine) {
    td_.clock().SetRealtimeNs(1173101412LL * 1000000000LL);  // 05-03-2007 14:30:12 in Amsterdam
    EXPECT_EQ(pc_.ImporteerBasisBestand(BasisBestand(kBasis), nullptr, nullptr), 5);
    EXPECT_EQ(Log(), std::vector<std::string>{"05-03-2007 (14:30:12): Cendris basis 2007"});

    // Hand-built bytes: the first series lies in record 2, after the free-list head.
    const std::string str = zadmintest::ReadFile(Basis("orig/PC_CENDR.STR"));
    ASSERT_EQ(str.size(), 6u * 66);
    EXPECT_EQ(str.substr(0, 66), std::string(66, '\0'));
    const std::string rec2 = str.substr(66, 66);
    EXPECT_EQ(rec2.substr(8, 8), Field("1011 AB", 8));
    EXPECT_EQ(rec2.substr(16, 25), Field("Kerkstraat", 25));
    EXPECT_EQ(rec2[41], '0');
    EXPECT_EQ(rec2.substr(42, 8), Le32(1) + Le32(9));
    const std::string hfd = zadmintest::ReadFile(Basis("orig/PC_CENDR.HFD"));
    ASSERT_EQ(hfd.size(), 1011u * 281);
    const std::string hoofd = hfd.substr(1010 * 281, 281);
    EXPECT_EQ(hoofd.substr(0, 25), Field("Amsterdam", 25));
    // Chain of "A": the newest first (record 6, Kalverstraat), then 3, then 2.
    EXPECT_EQ(hoofd.substr(25, 4), Le32(6));
    EXPECT_EQ(hoofd.substr(25 + 4, 4), Le32(5));  // "B": the one series of BA
    // Bucket of "k" (index 21): Kalverstraat, then the two Kerkstraat series
    // and kerkstraat, newest first among equal names.
    EXPECT_EQ(hoofd.substr(129 + 21 * 4, 4), Le32(6));
    EXPECT_EQ(hoofd.substr(129 + 11 * 4, 4), Le32(4));  // "a": Amstel

    const struct {
        const char* postcode;
        const char* huisnr;
        const char* uit;
        const char* why;
    } cases[] = {
        {"1011 AB", "7", "Kalverstraat/Amsterdam", "the series added last wins an overlap"},
        {" 1011 ab ", "8", "Kerkstraat/Amsterdam", "lower case and blanks around"},
        {"1011 AB", "8b", "Kerkstraat/Amsterdam", "a letter after the number"},
        {"1011 AB", "100", "-", "outside every series"},
        {"1011AB", "7", "-", "six characters"},
        {"1011-AB", "7", "-", "another character in the fifth place"},
        {"1011 AC", "", "Amstel/Amsterdam", "houseboats match without a number"},
        {"1011 AC", "3", "-", "houseboats do not match a number"},
        {"1011 BA", "11", "kerkstraat/Amsterdam", "second chain"},
        {"1011 1A", "1", "-", "a digit as first letter"},
        {"0000 AB", "1", "-", "digits 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Straat(c.postcode, c.huisnr), c.uit) << c.why;
}

TEST_F(StraatTest, OddAndEvenSeriesMatchOnlyTheirOwnNumbers) {
    pc_.ImporteerBasisBestand(BasisBestand({{"2000", "AA", "0", "1", "9", "Plaats", "Oneven"},
                                            {"2000", "AA", "1", "2", "8", "Plaats", "Even"}}),
                              nullptr, nullptr);
    EXPECT_EQ(Straat("2000 AA", "7"), "Oneven/Plaats");
    EXPECT_EQ(Straat("2000 AA", "8"), "Even/Plaats");
    EXPECT_EQ(Straat("2000 AA", "9"), "Oneven/Plaats");
    EXPECT_EQ(Straat("2000 AA", "10"), "-");
    EXPECT_EQ(Straat("2000 AA", ""), "-");  // 0 is even, but below the even series
}

TEST_F(StraatTest, ListsOfStreetsAndSeries) {
    pc_.ImporteerBasisBestand(BasisBestand(kBasis), nullptr, nullptr);
    std::vector<PostCodeCendris::stOutput> lijst;
    AnsiString plaats;
    ASSERT_TRUE(pc_.GetAlleStraten(1011, lijst, plaats));
    EXPECT_EQ(plaats, "Amsterdam");
    // Letter by letter, newest first within a letter.
    EXPECT_EQ(Namen(lijst), "Kalverstraat 10,Amstel 02,Kerkstraat 21,Kerkstraat 10,kerkstraat 110");

    ASSERT_TRUE(pc_.GetStratenPlaats(1011, lijst, plaats));
    EXPECT_EQ(Namen(lijst), "Amstel 02,Kalverstraat 10,Kerkstraat 10,Kerkstraat 21,kerkstraat 110");

    lijst.clear();
    ASSERT_TRUE(pc_.GetStratenLetter(1011, "K", lijst));
    // One entry per distinct name: the first of the two equal names.
    EXPECT_EQ(Namen(lijst), "Kalverstraat 10,kerkstraat 110");

    lijst.clear();
    ASSERT_TRUE(pc_.GetReeksen(1011, "KERKSTRAAT", lijst));
    EXPECT_EQ(Namen(lijst), "kerkstraat 110,Kerkstraat 21,Kerkstraat 10");

    lijst.assign(1, {});
    EXPECT_FALSE(pc_.GetRangeStraten(10000, 20000, lijst));
    EXPECT_TRUE(lijst.empty());
    EXPECT_TRUE(pc_.GetRangeStraten(1000, 1011, lijst));
    EXPECT_EQ(lijst.size(), 5u);

    EXPECT_FALSE(pc_.GetPlaats(0, plaats));
    EXPECT_FALSE(pc_.GetPlaats(1012, plaats));
    EXPECT_TRUE(pc_.GetPlaats(1011, plaats));
    EXPECT_EQ(plaats, "Amsterdam");
    EXPECT_FALSE(pc_.GetAlleStraten(10000, lijst, plaats));
}

TEST_F(StraatTest, APlaceWithoutSeriesAndMissingFilesFindNothing) {
    std::vector<PostCodeCendris::stOutput> lijst;
    AnsiString plaats = "x";
    EXPECT_TRUE(pc_.GetAlleStraten(1011, lijst, plaats));
    EXPECT_EQ(plaats, "");
    EXPECT_EQ(Straat("1011 AB", "1"), "-");

    // A change of the place only: the place without any series.
    pc_.ImporteerBasisBestand(BasisBestand({}), nullptr, nullptr);
    EXPECT_EQ(
        pc_.ImporteerMutatieBestand(Bestand({Header("mut", 385),
                                             Mutatie(1, "0000001", {"3000", "AA", "0", "1", "1", "Oud", "S"},
                                                     {"3000", "AA", "0", "1", "1", "Nieuw", "S"}),
                                             Header("trailer", 385)}),
                                    nullptr, nullptr, nullptr),
        1);
    EXPECT_TRUE(pc_.GetAlleStraten(3000, lijst, plaats));
    EXPECT_EQ(plaats, "Nieuw");
    EXPECT_TRUE(lijst.empty());
    EXPECT_TRUE(pc_.Mutaties().empty());  // no chain changed
}

TEST_F(StraatTest, ShortFilesGiveAnEmptyTable) {
    for (const auto& regels : {std::vector<std::string>{Header("kop", 184)},
                               std::vector<std::string>{Header("kop", 184), BasisVelden(kBasis[0])}}) {
        pc_.ImporteerBasisBestand(BasisBestand(kBasis), nullptr, nullptr);
        EXPECT_EQ(pc_.ImporteerBasisBestand(Bestand(regels), nullptr, nullptr), 0);
        EXPECT_EQ(Straat("1011 AB", "7"), "-");
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_NE(Log()[0].find(": kop"), std::string::npos);
    }
}

TEST_F(StraatTest, AWrongLineStopsTheImportAndLeavesTableAndLogAlone) {
    pc_.ImporteerBasisBestand(BasisBestand(kBasis), nullptr, nullptr);
    const std::string str = zadmintest::ReadFile(Basis("orig/PC_CENDR.STR"));
    const auto log = Log();
    const std::string kort = BasisVelden(kBasis[0]).substr(0, 181);
    const struct {
        std::vector<std::string> regels;
        const char* regel;
    } cases[] = {
        {{Header("kop", 184), BasisVelden(kBasis[0]), kort, Header("t", 184)}, "3"},
        {{Header("kop", 184), BasisVelden(kBasis[0]), kort.substr(0, 20)}, "3"},  // the trailer
    };
    for (const auto& c : cases) {
        td_.expectMessage(AnsiString("Fout in regel ") + c.regel + " !", IDOK);
        EXPECT_EQ(pc_.ImporteerBasisBestand(Bestand(c.regels), nullptr, nullptr), 0);
        ASSERT_FALSE(td_.messages().empty());
        EXPECT_EQ(td_.messages().back().caption, "Importeren");
        EXPECT_EQ(zadmintest::ReadFile(Basis("orig/PC_CENDR.STR")), str);
        EXPECT_EQ(Log(), log);
    }
    // A header that is too short, or no file: refused without a message.
    EXPECT_EQ(pc_.ImporteerBasisBestand(Bestand({Header("kop", 183)}), nullptr, nullptr), 0);
    EXPECT_EQ(pc_.ImporteerBasisBestand(AnsiString(Data("nergens.txt")), nullptr, nullptr), 0);
    AnsiString kop = "x";
    EXPECT_FALSE(pc_.CheckMutatieFile(Bestand({Header("kop", 184)}), kop));
    EXPECT_EQ(kop, "");
    EXPECT_EQ(td_.pendingExpectations(), 0);
    EXPECT_EQ(Straat("1011 AB", "8"), "Kerkstraat/Amsterdam");
}

TEST_F(StraatTest, InvalidSeriesAreSkippedAndLettersStoredInUpperCase) {
    EXPECT_EQ(pc_.ImporteerBasisBestand(BasisBestand({
                                            {"4000", "ab", "0", "1", "9", "P", "Laag"},
                                            {"0", "AB", "0", "1", "9", "P", "Nul"},
                                            {"-1", "AB", "0", "1", "9", "P", "Negatief"},
                                            {"4000", "A", "0", "1", "9", "P", "Een letter"},
                                            {"4000", "A1", "0", "1", "9", "P", "Cijfer"},
                                            {"4000", "AB", "", "1", "9", "P", "Geen soort"},
                                        }),
                                        nullptr, nullptr),
              1);
    EXPECT_EQ(Straat("4000 AB", "1"), "Laag/P");
}

TEST_F(StraatTest, MutationsRemoveChangeAndAdd) {
    const Reeks a{"5000", "AA", "0", "1", "9", "Dorp", "Appelweg"};
    const Reeks b{"5000", "AB", "1", "2", "8", "Dorp", "Berkenlaan"};
    const Reeks c{"5000", "AC", "0", "1", "5", "Dorp", "Appelweg"};
    pc_.ImporteerBasisBestand(BasisBestand({a, b, c}), nullptr, nullptr);

    const Reeks b2{"5000", "AB", "1", "2", "8", "Stad", "Beukenlaan"};
    const Reeks d{"5000", "AD", "3", "0", "0", "Stad", "Camping"};
    const Reeks onbekend{"5000", "ZZ", "0", "1", "1", "Dorp", "Nergens"};
    TStringList meldingen;
    TProgressBar bar(nullptr);
    TLabel label(nullptr);
    const int n = pc_.ImporteerMutatieBestand(
        Bestand({Header("Mutaties week 12", 385), Mutatie(0, "", c, {}),  // removed
                 Mutatie(1, "000000001", b, b2),                          // street changed
                 Mutatie(1, "0000000000000000", a, a),                    // nothing that matters
                 Mutatie(0, "", onbekend, {}),                            // line 4: not found
                 Mutatie(1, "1", onbekend, onbekend),                     // line 5: not found
                 Mutatie(2, "", {}, d),                                   // added
                 Mutatie(7, "", a, a),                                    // unknown kind
                 Header("trailer", 385)}),
        &bar, &label, &meldingen);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(meldingen.GetCount(), 2);
    EXPECT_EQ(meldingen.Get(0), "Regel 4: Afvoermutatie niet gevonden.");
    EXPECT_EQ(meldingen.Get(1), "Regel 5: Wijzigingsmutatie niet gevonden.");
    EXPECT_EQ(label.Caption(), "Stap 3 van 3: Bijwerken indexbestanden");

    EXPECT_EQ(Straat("5000 AC", "1"), "-");
    EXPECT_EQ(Straat("5000 AA", "1"), "Appelweg/Stad");
    EXPECT_EQ(Straat("5000 AB", "2"), "Beukenlaan/Stad");
    EXPECT_EQ(Straat("5000 AD", ""), "Camping/Stad");
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_NE(Log()[1].find("): Mutaties week 12"), std::string::npos);
    // The two freed records were taken again by the change and the addition.
    EXPECT_EQ(zadmintest::ReadFile(Basis("orig/PC_CENDR.STR")).size(), 4u * 66);

    // The removed first "Appelweg" of the sorted chain leaves the name listed
    // once, now by the other series.
    std::vector<PostCodeCendris::stOutput> lijst;
    pc_.GetStratenLetter(5000, "a", lijst);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].postcode, "5000 AA");

    // The error log takes any list and appends a dated block.
    pc_.OpslaanFoutLog(&meldingen);
    pc_.OpslaanFoutLog(&meldingen);
    TStringList fout;
    fout.LoadFromFile(AnsiString(Basis("orig/PC_CENDR.ERR")));
    ASSERT_EQ(fout.GetCount(), 10);
    EXPECT_EQ(fout.Get(1), "Regel 4: Afvoermutatie niet gevonden.");
    EXPECT_EQ(fout.Get(3), "");
    EXPECT_EQ(fout.Get(4), "");
}

TEST_F(StraatTest, AChangeOfStreetAndPlaceMovesTheSeriesAndStoresThePlace) {
    const Reeks a{"6000", "AA", "0", "1", "9", "Oud", "Straat"};
    pc_.ImporteerBasisBestand(BasisBestand({a}), nullptr, nullptr);
    const Reeks a2{"6000", "AA", "0", "1", "9", "Nieuw", "Laan"};
    EXPECT_EQ(PostCodeCendris::WijzigingNodig("000000101"), 1);
    EXPECT_EQ(PostCodeCendris::WijzigingNodig("0000001"), 2);
    EXPECT_EQ(PostCodeCendris::WijzigingNodig("0000010101111111"), 0);
    EXPECT_EQ(PostCodeCendris::WijzigingNodig("x1"), 1);
    EXPECT_EQ(pc_.ImporteerMutatieBestand(
                  Bestand({Header("m", 385), Mutatie(1, "000000101", a, a2), Header("t", 385)}), nullptr,
                  nullptr, nullptr),
              1);
    EXPECT_EQ(Straat("6000 AA", "1"), "Laan/Nieuw");
    ASSERT_EQ(pc_.Mutaties().size(), 1u);
    // Straat and Laan: two buckets touched.
    EXPECT_EQ(pc_.Mutaties()[0].indexen, (std::vector<int>{29, 22}));
}

TEST_F(StraatTest, ASeriesAddedTwiceIsRemovedOnceNewestFirst) {
    const Reeks a{"7000", "AA", "0", "1", "9", "P", "Dubbel"};
    pc_.ImporteerBasisBestand(BasisBestand({a, a}), nullptr, nullptr);
    std::vector<PostCodeCendris::stOutput> lijst;
    AnsiString plaats;
    pc_.GetAlleStraten(7000, lijst, plaats);
    EXPECT_EQ(lijst.size(), 2u);
    pc_.ImporteerMutatieBestand(Bestand({Header("m", 385), Mutatie(0, "", a, {}), Header("t", 385)}), nullptr,
                                nullptr, nullptr);
    lijst.clear();
    pc_.GetAlleStraten(7000, lijst, plaats);
    EXPECT_EQ(lijst.size(), 1u);
    // Record 3 (added last) went to the free list; record 2 stays.
    const std::string str = zadmintest::ReadFile(Basis("orig/PC_CENDR.STR"));
    EXPECT_EQ(str.substr(4, 4), Le32(3));
    EXPECT_EQ(str.substr(66 + 16, 6), "Dubbel");
    EXPECT_EQ(str.substr(2 * 66, 66), std::string(66, '\0'));
}

TEST_F(StraatTest, TheImportShowsProgressAndRefusesASecondImportMeanwhile) {
    std::vector<Reeks> veel;
    for (int i = 0; i < 2100; ++i)
        veel.push_back(
            {std::to_string(1000 + i % 50), "AA", "0", "1", "9", "P", "Straat " + std::to_string(i)});
    const AnsiString bestand = BasisBestand(veel);
    TProgressBar bar(nullptr);
    TLabel label(nullptr);
    std::vector<std::string> stappen;
    int tweede = -1;
    // A message handled while the import lets the window thread work.
    sys::QueueOnMainThread([&] { tweede = pc_.ImporteerBasisBestand(bestand, nullptr, nullptr); });
    EXPECT_EQ(pc_.ImporteerBasisBestand(bestand, &bar, &label), 2100);
    EXPECT_EQ(tweede, 0);
    EXPECT_EQ(label.Caption(), "Stap 3 van 3: Bijwerken indexbestanden");
    EXPECT_EQ(bar.Max(), 50);  // step 3: one entry per four digits
    EXPECT_EQ(bar.Position(), 49);
    std::vector<PostCodeCendris::stOutput> lijst;
    EXPECT_TRUE(pc_.GetRangeStraten(1000, 1049, lijst));
    EXPECT_EQ(lijst.size(), 2100u);
    // After the import another one may run.
    EXPECT_EQ(pc_.ImporteerBasisBestand(BasisBestand({veel[0]}), nullptr, nullptr), 1);
}

TEST_F(StraatTest, AChainThatRunsInACircleIsReportedInsteadOfWalkedForever) {
    pc_.ImporteerBasisBestand(BasisBestand({kBasis[0], kBasis[1]}), nullptr, nullptr);
    pc_.CloseAll();
    // Record 2 (the older series, last in the chain) points back at record 3.
    std::string str = zadmintest::ReadFile(Basis("orig/PC_CENDR.STR"));
    str.replace(66 + 4, 4, Le32(3));
    zadmintest::WriteFile(Basis("orig/PC_CENDR.STR"), str);
    AnsiString straat, plaats;
    EXPECT_THROW(pc_.GetStraatPlaats("1011 AB", "100", straat, plaats), ztlib::EMRCorrupt);
}

TEST(PostCodeCendrisTest, StreetLetterIndexHouseNumberAndKind) {
    const struct {
        const char* naam;
        int index;
    } buckets[] = {
        {"   A", 11}, {"1e straat", 2}, {"0", 1},  {"9", 10}, {"'t Hoogt", 0}, {"\xC9tang", 0},
        {"~x", 37},   {"", 0},          {"z", 36}, {"_a", 0}, {"Zuid", 36},
    };
    for (const auto& b : buckets) EXPECT_EQ(PostCodeCendris::GetStraatLetterIndex(b.naam), b.index) << b.naam;
    const struct {
        const char* tekst;
        int nr;
    } nummers[] = {{"12a", 12}, {" 12-14 ", 12}, {"", 0}, {"a12", 0}, {"007", 7}};
    for (const auto& n : nummers) EXPECT_EQ(PostCodeCendris::GetHuisNummer(n.tekst), n.nr) << n.tekst;
    EXPECT_EQ(PostCodeCendris::GetStraatTypeOmschr(PostCodeCendris::stOneven), "oneven");
    EXPECT_EQ(PostCodeCendris::GetStraatTypeOmschr(PostCodeCendris::stEven), "even");
    EXPECT_EQ(PostCodeCendris::GetStraatTypeOmschr(PostCodeCendris::stWoonschepen), "woonschepen");
    EXPECT_EQ(PostCodeCendris::GetStraatTypeOmschr(PostCodeCendris::stWoonwagens), "woonwagens");
    EXPECT_EQ(PostCodeCendris::GetStraatTypeOmschr(static_cast<PostCodeCendris::e_StraatType>('4')), "");
}

}  // namespace

// Repair orders: the reader over hand-built repair files, and the status
// rules and texts of an order's steps.
#include "Zelto/relations/Reparatie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/relations/Registratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/TekstLijst.h"
#include "bestsource_test_helper.h"
#include "rtl/DateTime.h"
#include "testsupport/ProductNameGuard.h"

using ztlib::clReparatie;
using ztlib::JaarNr;

namespace {

// A record built byte by byte from its layout.
class Bytes {
public:
    explicit Bytes(size_t n) : b_(n, '\0') {}
    Bytes& I32(size_t off, int32_t v) {
        std::memcpy(&b_[off], &v, 4);
        return *this;
    }
    Bytes& I16(size_t off, int16_t v) {
        std::memcpy(&b_[off], &v, 2);
        return *this;
    }
    Bytes& U8(size_t off, uint8_t v) {
        b_[off] = static_cast<char>(v);
        return *this;
    }
    Bytes& Dbl(size_t off, double v) {
        std::memcpy(&b_[off], &v, 8);
        return *this;
    }
    Bytes& Txt(size_t off, const std::string& t) {
        b_.replace(off, t.size(), t);
        return *this;
    }
    // Day, month, year (16 bits), hour, minute, second.
    Bytes& DatumTijd(size_t off, int d, int m, int y, int h, int n, int s) {
        U8(off, static_cast<uint8_t>(d))
            .U8(off + 1, static_cast<uint8_t>(m))
            .I16(off + 2, static_cast<int16_t>(y));
        return U8(off + 4, static_cast<uint8_t>(h))
            .U8(off + 5, static_cast<uint8_t>(n))
            .U8(off + 6, static_cast<uint8_t>(s));
    }
    // A status step at index i of a row that starts at off: choice, date, employee.
    Bytes& Stap(size_t off, int i, int16_t keuze, int32_t medewerker) {
        return I16(off + 13 * static_cast<size_t>(i), keuze)
            .I32(off + 13 * static_cast<size_t>(i) + 9, medewerker);
    }
    const std::string& str() const { return b_; }

private:
    std::string b_;
};

// Records 1..n of a file, record i at (i - 1) * size.
std::string Bestand(size_t size, const std::vector<std::pair<int, std::string>>& records) {
    std::string f;
    for (const auto& [nr, rec] : records) {
        const size_t off = static_cast<size_t>(nr - 1) * size;
        if (f.size() < off + size) f.resize(off + size, '\0');
        f.replace(off, size, rec);
    }
    return f;
}

std::vector<AnsiString> Regels(std::initializer_list<const char*> r) {
    return std::vector<AnsiString>(r.begin(), r.end());
}

class ReparatieTest : public zcardtest::CardTest {
protected:
    // A new text list in a year's text file; its first record.
    int32_t Lijst(const char* bestand, const std::vector<AnsiString>& regels) {
        return static_cast<int32_t>(ztlib::SchrijfTekstLijst(bestand, 0, regels, 1));
    }

    // Order 2007/12 with every part filled.
    void VolledigeOrder() {
        const int32_t klacht1 = Lijst("rep_klcht07.tkt", Regels({"klacht", "tweede regel"}));
        const int32_t l2 = Lijst("rep_klcht07.tkt", Regels({"lijst 2"}));
        const int32_t l5 = Lijst("rep_klcht07.tkt", Regels({"lijst 5"}));
        const int32_t l6 = Lijst("rep_klcht07.tkt", Regels({"lijst 6"}));
        const int32_t anders = Lijst("rep_klcht07.tkt", Regels({"Met de taxi   ", "regel 2"}));
        const int32_t l7 = Lijst("rep_klcht07.tkt", Regels({"lijst 7"}));
        const int32_t regels = Lijst("rep_klcht07.tkt", Regels({"r1", "r2", "r3"}));
        const int32_t extra = Lijst("rep_klcht07.tkt", Regels({"extra"}));
        const int32_t opm = Lijst("rep_opm07.tkt", Regels({"opmerking"}));
        const int32_t bestel = Lijst("rep_bestel07.tkt", Regels({"bestelling"}));

        Bytes h(822);
        h.I32(0, 11)
            .I32(4, -22)
            .Txt(8, "Wasmachine")
            .DatumTijd(90, 5, 3, 2007, 14, 30, 0)
            .I32(97, 33)
            .U8(101, 'A');
        h.I32(102, klacht1).I32(106, 5);
        h.Stap(110, 1, 1, 12).DatumTijd(110 + 13 + 2, 5, 3, 2007, 14, 30, 0);
        h.Stap(110, 19, -2, 7);
        h.Stap(370, 9, 3, 4);
        for (int i = 0; i < 5; ++i)
            h.I32(500 + 4 * static_cast<size_t>(i), 100 + i)
                .Txt(520 + 42 * static_cast<size_t>(i), "tekst " + std::to_string(i));
        h.I32(730, opm).I32(734, bestel).Dbl(738, 1234.5).I32(746, 3).Txt(750, "24.000123");
        h.I16(772, -1).I32(774, 456).I32(778, 44);
        h.I32(782, l2)
            .I32(794, l5)
            .U8(798, 1)
            .I32(799, l6)
            .I32(807, anders)
            .I32(811, l7)
            .I32(815, regels)
            .U8(819, 'Z');
        zadmintest::WriteFile(Data("rep_hfd07.dat"), Bestand(822, {{12, h.str()}}));

        // Articles in chain order 5, 2, 7; record 3 belongs to another order.
        auto art = [](int32_t volgende, int32_t g1, const std::string& t1) {
            return Bytes(344)
                .I32(0, 99)
                .I32(4, 98)
                .I32(8, volgende)
                .I32(12, g1)
                .I32(16, g1 * 2)
                .Txt(20, t1)
                .Txt(222, "t2 " + t1)
                .str();
        };
        zadmintest::WriteFile(Data("rep_art07.dat"), Bestand(344, {{2, art(7, 2, "tweede")},
                                                                   {3, art(0, 3, "vreemd")},
                                                                   {5, art(2, 5, "eerste")},
                                                                   {7, art(0, 7, "derde")}}));
        auto kost = [](int32_t volgende, const std::string& oms, uint8_t w) {
            Bytes k(182);
            k.I32(8, volgende).Txt(12, oms).I32(114, 1).I32(118, 2);
            for (size_t i = 0; i < 8; ++i)
                k.U8(122 + i, w)
                    .U8(130 + i, static_cast<uint8_t>(w + 1))
                    .U8(142 + i, static_cast<uint8_t>(w + 2));
            return k.str();
        };
        zadmintest::WriteFile(Data("rep_kost07.dat"), Bestand(182, {{3, kost(2, "Voorrijkosten", 10)},
                                                                    {2, kost(0, "Onderdeel", 20)}}));
        Bytes e(298);
        e.I32(0, 1)
            .I32(4, 41)
            .I32(8, 42)
            .Txt(12, "extra tekst 1")
            .I32(94, extra)
            .Txt(98, "extra tekst 2")
            .Txt(122, "extra tekst 3");
        zadmintest::WriteFile(Data("rep_ext07.dat"), Bestand(298, {{12, e.str()}}));
    }
};

TEST_F(ReparatieTest, ReadsAHandBuiltOrderWithAllItsParts) {
    VolledigeOrder();
    clReparatie rep;
    ASSERT_TRUE(rep.Inlezen(JaarNr(2007, 12), true));
    EXPECT_EQ(rep.Nummer, JaarNr(2007, 12));
    EXPECT_EQ(rep.NummerTekst, "07.00012");
    EXPECT_EQ(rep.Getal1, 11);
    EXPECT_EQ(rep.Getal2, -22);
    EXPECT_EQ(rep.Tekst1, "Wasmachine");
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", rep.DatumTijd), "05-03-2007 14:30:00");
    EXPECT_EQ(rep.Getal3, 33);
    EXPECT_EQ(rep.Vlag1, 'A');
    EXPECT_EQ(rep.Vlag2, 'Z');
    EXPECT_EQ(rep.Getal4, 44);
    EXPECT_EQ(rep.Lijsten[0], Regels({"klacht", "tweede regel"}));
    EXPECT_EQ(rep.Lijsten[1], Regels({"lijst 2"}));
    EXPECT_TRUE(rep.Lijsten[2].empty());
    EXPECT_EQ(rep.Lijsten[4], Regels({"lijst 5"}));
    EXPECT_EQ(rep.Lijst6, Regels({"lijst 6"}));
    EXPECT_EQ(rep.Lijst7, Regels({"lijst 7"}));
    EXPECT_EQ(rep.Keuzes[1].Keuze, 1);
    EXPECT_EQ(rep.Keuzes[1].Medewerker, 12);
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", rep.Keuzes[1].Datum), "05-03-2007 14:30:00");
    EXPECT_EQ(rep.Keuzes[19].Keuze, -2);  // sign-extended
    EXPECT_EQ(rep.SubKeuzes[9].Keuze, 3);
    EXPECT_EQ(rep.SubKeuzes[9].Medewerker, 4);

    ASSERT_EQ(rep.Artikelen.size(), 3u);
    EXPECT_EQ(rep.Artikelen[0].Tekst1, "eerste");
    EXPECT_EQ(rep.Artikelen[0].Getal2, 10);
    EXPECT_EQ(rep.Artikelen[1].Tekst1, "tweede");
    EXPECT_EQ(rep.Artikelen[2].Tekst2, "t2 derde");
    ASSERT_EQ(rep.KostenRegels.size(), 2u);
    EXPECT_EQ(rep.KostenRegels[0].Omschrijving, "Voorrijkosten");
    EXPECT_EQ(rep.KostenRegels[0].Waarde1[7], 10);
    EXPECT_EQ(rep.KostenRegels[0].Waarde2[0], 11);
    EXPECT_EQ(rep.KostenRegels[0].Waarde3[3], 12);
    EXPECT_EQ(rep.KostenRegels[1].Omschrijving, "Onderdeel");

    EXPECT_EQ(rep.Koppeling, JaarNr(-1, 456));
    EXPECT_EQ(rep.OrderTekst, "24.000123");
    EXPECT_EQ(rep.Totaal, 1234.5);
    EXPECT_TRUE(rep.PlanningOnbekend);
    EXPECT_EQ(rep.AndersTekst, Regels({"Met de taxi   ", "regel 2"}));
    EXPECT_EQ(rep.Getallen[4], 104);
    EXPECT_EQ(rep.Teksten[3], "tekst 3");
    EXPECT_EQ(rep.Opmerking, Regels({"opmerking"}));
    EXPECT_EQ(rep.Bestelling, Regels({"bestelling"}));
    ASSERT_EQ(rep.Regels.size(), 20u);
    EXPECT_EQ(rep.Regels[2], "r3");
    EXPECT_EQ(rep.Regels[3], "");
    EXPECT_EQ(rep.ExtraGetal1, 41);
    EXPECT_EQ(rep.ExtraGetal2, 42);
    EXPECT_EQ(rep.ExtraTekst1, "extra tekst 1");
    EXPECT_EQ(rep.ExtraTekst2, "extra tekst 2");
    EXPECT_EQ(rep.ExtraTekst3, "extra tekst 3");
    EXPECT_EQ(rep.ExtraLijst, Regels({"extra"}));

    // Reading the short form skips the texts and cost lines, not the rest.
    ASSERT_TRUE(rep.Inlezen(JaarNr(2007, 12), false));
    for (const auto& l : rep.Lijsten) EXPECT_TRUE(l.empty());
    EXPECT_TRUE(rep.Lijst6.empty());
    EXPECT_TRUE(rep.Opmerking.empty());
    EXPECT_TRUE(rep.Bestelling.empty());
    EXPECT_TRUE(rep.Lijst7.empty());
    EXPECT_TRUE(rep.KostenRegels.empty());
    EXPECT_EQ(rep.Regels, std::vector<AnsiString>(20));
    EXPECT_EQ(rep.Artikelen.size(), 3u);
    EXPECT_EQ(rep.AndersTekst.size(), 2u);
    EXPECT_EQ(rep.ExtraLijst, Regels({"extra"}));
    EXPECT_EQ(rep.Keuzes[1].Medewerker, 12);
}

TEST_F(ReparatieTest, EmptyKeysUnwrittenOrdersLongTextsAndEmptyExtras) {
    clReparatie rep;
    EXPECT_FALSE(rep.Inlezen(JaarNr(0, 0), true));
    // Never written: an empty order, no files needed.
    ASSERT_TRUE(rep.Inlezen(JaarNr(2008, 3), true));
    EXPECT_EQ(rep.NummerTekst, "08.00003");
    EXPECT_TRUE(rep.Artikelen.empty());
    EXPECT_EQ(rep.Regels.size(), 20u);
    EXPECT_EQ(rep.Keuzes[7].Keuze, 0);

    std::vector<AnsiString> lang;
    for (char c = 'a'; c < 'a' + 25; ++c) lang.emplace_back(std::string(1, c));
    const int32_t regels = Lijst("rep_klcht09.tkt", lang);
    const int32_t extraLijst = Lijst("rep_klcht09.tkt", Regels({"x"}));
    zadmintest::WriteFile(Data("rep_hfd09.dat"), Bestand(822, {{1, Bytes(822).I32(815, regels).str()}}));
    zadmintest::WriteFile(
        Data("rep_ext09.dat"),
        Bestand(
            298,
            {{1,
              Bytes(298).I32(4, 5).Txt(12, "t1").I32(94, extraLijst).Txt(98, "t2").Txt(122, "t3").str()}}));
    ASSERT_TRUE(rep.Inlezen(JaarNr(2009, 1), true));
    EXPECT_EQ(rep.Regels, lang);
    // Getal0 is 0: only the two trailing texts count.
    EXPECT_EQ(rep.ExtraGetal1, 0);
    EXPECT_EQ(rep.ExtraTekst1, "");
    EXPECT_TRUE(rep.ExtraLijst.empty());
    EXPECT_EQ(rep.ExtraTekst2, "t2");
    EXPECT_EQ(rep.ExtraTekst3, "t3");

    EXPECT_EQ(ztlib::Rep_GetRepCount(2009), 1);
    EXPECT_EQ(ztlib::Rep_GetRepCount(2010), 0);
}

TEST_F(ReparatieTest, AnArticleChainThatRunsInACircleIsReported) {
    zadmintest::WriteFile(Data("rep_hfd07.dat"), Bestand(822, {{1, Bytes(822).I32(106, 1).str()}}));
    zadmintest::WriteFile(Data("rep_art07.dat"),
                          Bestand(344, {{1, Bytes(344).I32(8, 2).str()}, {2, Bytes(344).I32(8, 1).str()}}));
    clReparatie rep;
    EXPECT_THROW(rep.Inlezen(JaarNr(2007, 1), false), ztlib::EMRCorrupt);
}

TEST(ReparatieRecords, StatusAndCostConversions) {
    clReparatie::stStatusKeuze s;
    s.Keuze = 0x12345;  // only the low 16 bits are stored
    s.Datum = EncodeDate(2007, 3, 5) + EncodeTime(14, 30, 59, 999);
    s.Medewerker = 77;
    const ztlib::WIN_rep_status rec = s.Get();
    const std::string bytes(reinterpret_cast<const char*>(&rec), sizeof rec);
    EXPECT_EQ(bytes, Bytes(13).I16(0, 0x2345).DatumTijd(2, 5, 3, 2007, 14, 30, 59).I32(9, 77).str());

    clReparatie::stKosten k;
    k.Getal1 = 1;
    k.Getal2 = -2;
    k.Omschrijving = std::string(100, 'a') + std::string(20, 'b');
    k.Waarde1[0] = 1;
    k.Waarde2[7] = 2;
    k.Waarde4[0] = 9;
    k.Waarde3[4] = 3;
    const ztlib::WIN_rep_kosten kr = k.Get();
    const std::string kb(reinterpret_cast<const char*>(&kr), sizeof kr);
    EXPECT_EQ(kb, Bytes(182)
                      .Txt(12, std::string(100, 'a'))
                      .I32(114, 1)
                      .I32(118, -2)
                      .U8(122, 1)
                      .U8(137, 2)
                      .U8(146, 3)
                      .str());
    clReparatie::stKosten terug;
    terug.Waarde4[0] = 5;
    terug.Set(kr);
    EXPECT_EQ(terug.Omschrijving, std::string(100, 'a'));
    EXPECT_EQ(terug.Waarde4[0], 5);  // not stored, left alone
    EXPECT_EQ(terug.Waarde2[7], 2);
}

TEST_F(ReparatieTest, CarriersAreTheNamedRecordsUpTo99) {
    std::vector<ztlib::stVervoerder> lijst{{1, "oud"}};
    EXPECT_FALSE(ztlib::Rep_GetVervoerders(lijst));
    EXPECT_TRUE(lijst.empty());
    std::vector<std::pair<int, std::string>> recs = {
        {1, std::string("  PostNL") + std::string(12, '\0')},
        {2, std::string(20, ' ')},
        {4, "DHL Express         "},
        {100, "Te ver              "},
    };
    zadmintest::WriteFile(Data("rep_vervoerders.bst"), Bestand(20, recs));
    ASSERT_TRUE(ztlib::Rep_GetVervoerders(lijst));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].Nummer, 1);
    EXPECT_EQ(lijst[0].Naam, "PostNL");
    EXPECT_EQ(lijst[1].Nummer, 4);
    EXPECT_EQ(lijst[1].Naam, "DHL Express");
}

class ContactRegelsTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // workstation 995, for the named locks
        Layout("best", zcardtest::Crlf({"Naam:", "10/03/01/11", "[42]Nummer:", "06/19/01/11"}));
        ztlib::TBestSource bron("best");
        TStringList velden;
        for (int i = 0; i < ztlib::TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, "Bakker");
        velden.Put(42, "7");
        bron.InsertRecordBasis(&velden, true, nullptr);  // record 2
    }
    void TearDown() override { CardTest::TearDown(); }
    static ztlib::stCpPersoon Persoon(const char* naam, std::vector<ztlib::stCpData> data) {
        ztlib::stCpPersoon p;
        p.Naam = naam;
        p.Data = std::move(data);
        return p;
    }
    std::vector<std::string> Regels(const char* naam, bool* ok = nullptr) {
        AnsiString regels[4] = {"x", "x", "x", "x"};
        const bool gelezen = ztlib::Rep_LeesContactPersoon(7, 2, naam, regels);
        if (ok) *ok = gelezen;
        return {regels[0].str(), regels[1].str(), regels[2].str(), regels[3].str()};
    }
};

TEST_F(ContactRegelsTest, TheLinesOfAContactPersonShowOnlyTheValuesThatAreSet) {
    std::vector<ztlib::stCpPersoon> lijst;
    ztlib::CpInlezenContactPersonen(7, 2, lijst);
    lijst.push_back(Persoon("Jansen", {{"Telefoon", "0318-1"}, {"Toestel", ""}, {"Mobiel", "06-2"}}));
    lijst.push_back(Persoon("Smit", {{"toestel", "12"}}));
    ASSERT_TRUE(ztlib::CpOpslaanContactPersonen(7, 2, lijst));
    bool ok = false;
    EXPECT_EQ(Regels("Jansen", &ok),
              (std::vector<std::string>{"Jansen", "Telefoon: 0318-1", "", "Mobiel: 06-2"}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Regels("Smit"), (std::vector<std::string>{"Smit", "", "Toestel: 12", ""}));
    EXPECT_EQ(Regels("Onbekend"), (std::vector<std::string>{"Onbekend", "", "", ""}));
}

// ---- status rules and texts ----

// Employees: memo 4, name 10, card number 3.
const std::string kMedew =
    zcardtest::Crlf({"[0]Memo:", "04/18/01/11", "Medewerker:", "10/03/01/11", "[42]Nr:", "03/19/01/11"});

class StatusTest : public ReparatieTest {
protected:
    void Medewerkers() {
        Layout("medew", kMedew);
        // Header, then Piet (5), a free record, anna (3), Anna (2).
        zadmintest::WriteFile(Data("medew"), std::string("5   0            ") + "pietPiet      005" +
                                                 "    0         000" + "annaanna      003" +
                                                 "annaAnna      002");
    }
    static TDateTime Op(int d, int m, int y, int h = 0, int n = 0) {
        return EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d)) +
               EncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(n), 0, 0);
    }
    void Zet(int stap, int keuze, TDateTime datum = 0, int medewerker = 0) {
        rep_.Keuzes[stap] = {keuze, datum, medewerker};
    }
    void Sub(int i, int keuze, TDateTime datum = 0, int medewerker = 0) {
        rep_.SubKeuzes[i] = {keuze, datum, medewerker};
    }
    AnsiString Tekst(int stap, bool meer, bool met = true) {
        return rep_.GetStatusTekst(static_cast<ztlib::e_RepStatus>(stap), meer, met);
    }

    clReparatie rep_;
};

TEST_F(StatusTest, MainStatusFollowsTheDoneSteps) {
    using ztlib::e_RepHfdStatus;
    auto hoofd = [&] { return static_cast<int>(rep_.GetHoofdStatus()); };
    EXPECT_EQ(hoofd(), 10);  // nothing done: step 0 counts as done
    Zet(1, 1, Op(5, 3, 2007));
    EXPECT_EQ(hoofd(), 10) << "a pick-up without an employee is no intake";
    Zet(1, 2);
    EXPECT_EQ(hoofd(), 20);
    EXPECT_EQ(ztlib::Rep_GetStatusOmschr(rep_.GetHoofdStatus()), "Wacht op binnenkomst goederen");
    Zet(2, 2, Op(6, 3, 2007), 1);
    EXPECT_EQ(hoofd(), 30);
    Zet(3, 1, Op(7, 3, 2007), 1);
    EXPECT_EQ(hoofd(), 40);
    EXPECT_FALSE(rep_.CanEnableStatus(ztlib::rsBesteld));
    Zet(4, 3, Op(8, 3, 2007), 1);
    EXPECT_EQ(hoofd(), 50);
    EXPECT_TRUE(rep_.CanEnableStatus(ztlib::rsBesteld));
    EXPECT_FALSE(rep_.CanEnableStatus(ztlib::rsGereed));
    Zet(5, 1);
    Zet(6, 2, Op(9, 3, 2007), 1);
    EXPECT_EQ(hoofd(), 60);
    // Step 7 without a choice: step 6 explains the status.
    EXPECT_EQ(rep_.GetSubStatusOmschr(rep_.GetHoofdStatus()), "Gereed op 09-03-2007");
    EXPECT_FALSE(rep_.CanEnableSubStatus(ztlib::rsBesteld));
    EXPECT_TRUE(rep_.CanEnableSubStatus(ztlib::rsRetour));
    Zet(7, 4);
    EXPECT_EQ(hoofd(), 100);
    EXPECT_EQ(rep_.GetSubStatusOmschr(rep_.GetHoofdStatus()), "(anders)");
    EXPECT_EQ(rep_.GetStatusFlag(ztlib::rsAfgehandeld), "OK");
    EXPECT_EQ(rep_.GetStatusFlag(ztlib::rsFactuur), "");

    Zet(9, 1, Op(10, 3, 2007));
    EXPECT_EQ(hoofd(), 199);
    EXPECT_EQ(ztlib::Rep_GetStatusOmschr(rep_.GetHoofdStatus()), "Geannuleerd");
    EXPECT_EQ(rep_.GetSubStatusOmschr(rep_.GetHoofdStatus()), "Op 10-03-2007");
    for (int stap = -1; stap <= 20; ++stap)
        EXPECT_EQ(rep_.CanEnableStatus(static_cast<ztlib::e_RepStatus>(stap)), stap == 9) << stap;
    Zet(1, 0);
    EXPECT_FALSE(rep_.CanEnableStatus(ztlib::rsGeannuleerd)) << "cancelling needs the intake";

    EXPECT_EQ(ztlib::Rep_GetStatusOmschr(static_cast<e_RepHfdStatus>(0)), "<onbekend>");
    EXPECT_EQ(ztlib::Rep_GetStatusOmschr(static_cast<e_RepHfdStatus>(55)), "");
}

TEST_F(StatusTest, StepsOutsideTheRowAreAnsweredQuietly) {
    for (int stap : {-1, 10, 19, 20}) {
        const auto s = static_cast<ztlib::e_RepStatus>(stap);
        EXPECT_FALSE(rep_.StatusOk(s));
        EXPECT_EQ(Tekst(stap, true), "");
        EXPECT_EQ(rep_.GetStatusDatumStr(s), "");
        EXPECT_EQ(rep_.GetKeuze(s).Keuze, 0);
        rep_.SetKeuze({5, 1, 1}, s);
        EXPECT_EQ(rep_.GetSubKeuze(s).Keuze, 0);
    }
    rep_.SetSubKeuze({1, 2, 3}, ztlib::rsGestart);
    EXPECT_EQ(rep_.SubKeuzes[2].Medewerker, 3);
    EXPECT_EQ(rep_.GetSubKeuzeIdx(2).Keuze, 1);
    EXPECT_EQ(rep_.GetSubKeuzeIdx(10).Keuze, 0);
    rep_.SetSubKeuze({1, 2, 3}, ztlib::rsBesteld);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rep_.SubKeuzes[i].Keuze, i == 2 ? 1 : 0) << i;
}

TEST_F(StatusTest, StepTextsOnOneAndOnSeveralLines) {
    Medewerkers();
    const TDateTime d = Op(5, 3, 2007, 14, 30);
    struct Case {
        int stap, keuze;
        TDateTime datum;
        int medewerker;
        const char* een;   // one line, with employee
        const char* meer;  // several lines, with employee
    };
    const Case cases[] = {
        {1, 1, d, 12, "Ophalen, gepland op 05-03-2007 door medewnr.12",
         "Ophalen\nPlanning 05-03-2007 door medewnr.12"},
        {1, 2, 0, 0, "Wordt bezorgd/toegestuurd", "Wordt bezorgd/\ntoegestuurd"},
        {2, 1, 0, 0, "Nee", "Nee"},
        {2, 2, d, 5, "Binnengekomen op 05-03-2007 door Piet", "Ja\n05-03-2007 (14:30)"},
        {3, 1, d, 3, "Zelf repareren, gepland op 05-03-2007 door anna",
         "Zelf repareren\nPlanning 05-03-2007 door anna"},
        {3, 2, d, 0, "Opsturen, gepland op 05-03-2007", "Opsturen\nPlanning 05-03-2007"},
        {4, 2, d, 2, "Gestart op 05-03-2007 door Anna", "Ja\n05-03-2007 (14:30) door Anna"},
        {4, 3, d, 2, "Verzonden (TD Lev.) op 05-03-2007 door Anna",
         "Verzonden (TD Lev.)\n05-03-2007 (14:30) door Anna"},
        {5, 2, d, 5, "Besteld op 05-03-2007 door Piet", "Ja\n05-03-2007 (14:30) door Piet"},
        {6, 2, d, 5, "Gereed op 05-03-2007 door Piet", "Ja\n05-03-2007 (14:30) door Piet"},
        {7, 1, 0, 0, "Wordt opgehaald", "Wordt opgehaald"},
        {7, 2, d, 5, "Versturen, gepland op 05-03-2007 door Piet",
         "Versturen\nPlanning 05-03-2007 door Piet"},
        {7, 3, d, 5, "Bezorgen, gepland op 05-03-2007 door Piet", "Bezorgen\nPlanning 05-03-2007 door Piet"},
        {7, 4, d, 0, "(anders)", "(anders)\n05-03-2007"},
        {7, 9, d, 5, "", ""},
        {8, 1, d, 5, "", ""},
        {9, 1, d, 5, "Op 05-03-2007", "Op 05-03-2007"},
        {9, 0, d, 5, "", ""},
    };
    for (const auto& c : cases) {
        rep_.Init();
        Zet(c.stap, c.keuze, c.datum, c.medewerker);
        EXPECT_EQ(Tekst(c.stap, false), c.een) << c.stap << "/" << c.keuze;
        EXPECT_EQ(Tekst(c.stap, true), c.meer) << c.stap << "/" << c.keuze;
    }
    rep_.Init();
    Zet(1, 1, d, 12);
    EXPECT_EQ(Tekst(1, false, false), "Ophalen, gepland op 05-03-2007");
    EXPECT_EQ(rep_.GetStatusDatumStr(ztlib::rsIntake), "05-03-2007");
    // No name was needed: the employee list was not read.
    EXPECT_TRUE(rep_.Medewerkers.empty());
}

TEST_F(StatusTest, ReturnedItemsTotalsAndOtherWays) {
    Medewerkers();
    const TDateTime d = Op(5, 3, 2007, 14, 30);
    const TDateTime terug = Op(12, 3, 2007, 9, 5);
    Zet(7, 2, d, 5);
    rep_.PlanningOnbekend = true;
    EXPECT_EQ(Tekst(7, false), "Versturen, planning onbekend");
    EXPECT_EQ(Tekst(7, true), "Versturen\nPlanning onbekend");
    Sub(1, 1, terug, 3);
    EXPECT_TRUE(rep_.StatusOk(ztlib::rsRetour));
    EXPECT_EQ(Tekst(7, false), "Is verstuurd op 12-03-2007 door anna");
    EXPECT_EQ(Tekst(7, true), "Is verstuurd\n12-03-2007 (09:05) door anna");
    EXPECT_EQ(Tekst(7, false, false), "Is verstuurd op 12-03-2007");
    Zet(7, 1);
    EXPECT_EQ(Tekst(7, false), "Is opgehaald op 12-03-2007 door anna");
    Zet(7, 3);
    EXPECT_FALSE(rep_.StatusOk(ztlib::rsRetour)) << "sending needs its own date and employee";
    EXPECT_EQ(Tekst(7, false), "Is bezorgd op 12-03-2007 door anna");
    Zet(7, 4);
    rep_.AndersTekst = Regels({"Met de taxi   ", "meer"});
    EXPECT_EQ(Tekst(7, false), "Met de taxi");

    // Step 4 sent away and back: the date of sub-step 2.
    Zet(4, 3, d, 2);
    Sub(2, 1, terug, 5);
    EXPECT_EQ(Tekst(4, false), "Retour (TD Lev.) op 12-03-2007");
    EXPECT_EQ(Tekst(4, true), "Retour (TD Lev.)\n12-03-2007 (09:05)");
    // Back without a date: a date that is not set shows empty.
    Sub(2, 1, 0, 5);
    EXPECT_EQ(Tekst(4, false), "Retour (TD Lev.) op ");
    EXPECT_EQ(Tekst(4, true), "Retour (TD Lev.)\n");

    // Step 0: the total only with cost lines; the euro sign is byte 0x80.
    rep_.OrderTekst = "07.000123";
    rep_.Totaal = 1234.5;
    Zet(0, 2);
    EXPECT_EQ(Tekst(0, false), "Order: 07.000123");
    rep_.KostenRegels.emplace_back();
    EXPECT_EQ(Tekst(0, false), "Totaal: \x80 1.234,50\nOrder: 07.000123");
    Zet(0, 1);
    EXPECT_EQ(Tekst(0, true), "Totaal: \x80 1.234,50\nNiet gefactureerd");
    Zet(0, 0);
    EXPECT_EQ(Tekst(0, true), "Totaal: \x80 1.234,50\n");
    EXPECT_EQ(rep_.GetStatusDatumStr(ztlib::rsFactuur), "");
}

TEST_F(StatusTest, EmployeesAreReadOncePerOrderSortedByName) {
    std::vector<ztlib::stMedew> lijst{{1, 1, "oud"}};
    EXPECT_FALSE(ztlib::Rep_GetMedewerkers(lijst));
    EXPECT_TRUE(lijst.empty());
    Medewerkers();
    ASSERT_TRUE(ztlib::Rep_GetMedewerkers(lijst));
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[0].Nummer, 2);  // "Anna" and "anna": equal names by number
    EXPECT_EQ(lijst[0].RecNr, 5);
    EXPECT_EQ(lijst[1].Nummer, 3);
    EXPECT_EQ(lijst[2].Naam, "Piet");
    EXPECT_EQ(lijst[2].RecNr, 2);

    Zet(6, 2, Op(1, 1, 2008), 5);
    EXPECT_EQ(Tekst(6, false), "Gereed op 01-01-2008 door Piet");
    // The list is kept for the order: a card file gone meanwhile changes nothing.
    std::filesystem::remove(Data("medew.dbs"));
    EXPECT_EQ(Tekst(6, false), "Gereed op 01-01-2008 door Piet");
    // The next order reads it again.
    rep_.Init();
    Zet(6, 2, Op(1, 1, 2008), 5);
    EXPECT_EQ(Tekst(6, false), "Gereed op 01-01-2008 door medewnr.5");
}

}  // namespace

// Receipt lines as stored line records: golden bytes written from the
// layouts, the way back for every flag and for the gift-card and
// FashionCheque forms, and the deposit that does not fit its 16 bits.
#include "Devudo/BonRegelRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Devudo/BonRegel.h"
#include "Zelto/EZelto.h"
#include "bonregel_fixture.h"

namespace {

using Devudo::t_BonRegel;

// The expected bytes of a record, written field by field.
class Bytes {
public:
    explicit Bytes(size_t n) : b_(n, '\0') {}
    template <class T>
    Bytes& At(size_t offset, T waarde) {
        std::memcpy(&b_[offset], &waarde, sizeof waarde);
        return *this;
    }
    Bytes& Tekst(size_t offset, const char* s) {
        std::memcpy(&b_[offset], s, std::strlen(s));
        return *this;
    }
    const std::string& str() const { return b_; }

private:
    std::string b_;
};

template <class R>
std::string Van(const R& rec) {
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

class BonRegelRecordsTest : public devudotest::BonRegelTest {
protected:
    // Every member that a record keeps, set to something other than its
    // default.
    t_BonRegel VolleRegel() {
        t_BonRegel r = Regel(123456, 77, 2.49, 3.5, 12, 2);
        r.omschrijving = "Een omschrijving van veertig tekens lang";  // 40
        r.setKorting(12.5, Devudo::kstAutomatisch);
        r.setPrijs(2.49, Devudo::ptSalesPrijs);
        r.statiegeld = 0.25;
        r.prijsPer = 1000;
        r.eenheid = "kilogram";
        r.inkoopprijs = 1.125;
        r.kenmerk1 = 0xA5;
        r.kenmerk2 = 0x5A;
        r.activiteit = 31;
        r.SetPuntPrijs(40);
        r.punten = 70000;  // 4464 in 16 bits
        r.gang = 0x103;    // 3 in one byte
        r.SetOrigPrijs(2.99);
        r.SetStuksRec(ztlib::JaarNr(2012, 654321));
        r.SetMedewerker(17);
        r.SetInhoud(0.33);
        r.SetCadeaukaartNr(ztlib::JaarNr(2012, 4242));
        return r;
    }
};

TEST_F(BonRegelRecordsTest, LineRecordGoldenBytes) {
    auto r = VolleRegel();
    r.SetNietVerdichten(true);
    r.geenKorting = true;
    r.SetMenu(5);  // modulo 4: 1
    r.achterafWegen = true;
    Devudo::tv_kas_art_rgls rec;
    std::memset(&rec, 0xEE, sizeof rec);  // the conversion clears every byte
    rec = r;
    const double bedrag = r.GetBedrag();
    EXPECT_DOUBLE_EQ(bedrag, 0.01);
    const Bytes verwacht = Bytes(92)
                               .At<int32_t>(0, 123456)
                               .At<int32_t>(4, 77)
                               .Tekst(8, "Een omschrijving van veertig te")
                               .At<double>(40, 3.5)
                               .At<double>(48, 2.49)
                               .At<double>(56, 12.5)
                               .At<double>(64, bedrag)
                               .At<int16_t>(72, 12)
                               .At<int16_t>(74, 2)
                               .At<uint8_t>(88, 1 | 4 | 32 | 128)
                               .At<uint16_t>(90, 25);
    EXPECT_EQ(Van(rec), verwacht.str());

    Devudo::tv_kas_art_rgls_ex ex;
    std::memset(&ex, 0xEE, sizeof ex);
    ex = r;
    const Bytes exVerwacht = Bytes(32)
                                 .At<int32_t>(0, 1000)
                                 .Tekst(4, "kilogra")
                                 .At<double>(12, 1.125)
                                 .At<uint8_t>(20, 0xA5)
                                 .At<uint8_t>(21, 0x5A)
                                 .At<uint8_t>(26, 13)
                                 .At<uint8_t>(27, 3)
                                 .At<int32_t>(28, 31);
    EXPECT_EQ(Van(ex), exVerwacht.str());
}

TEST_F(BonRegelRecordsTest, NewerRecordGoldenBytes) {
    auto r = VolleRegel();
    r.betMetPunten = true;
    r.SetOpBon(false);
    r.setPrijs(0, Devudo::ptSalesPrijs);  // a price would print it anyway
    r.SetInleveringPunten(true, 40);
    r.SetSamengesteld(true);
    Devudo::tv_kas_art_rgls2 rec;
    std::memset(&rec, 0xEE, sizeof rec);
    rec = r;
    Bytes verwacht(186);
    verwacht.At<int32_t>(0, 123456)
        .At<int32_t>(4, 77)
        .Tekst(8, "Een omschrijving van veertig te")
        .At<double>(40, 3.5)
        .At<double>(48, 0.0)
        .At<uint8_t>(56, 13)
        .At<double>(57, 12.5)
        .At<uint8_t>(65, 3)
        .At<uint16_t>(78, 256 | 512 | 1024)
        .At<uint8_t>(81, 3)
        .At<uint16_t>(82, 25)
        .At<int32_t>(84, 1000)
        .Tekst(88, "kilogra")
        .At<double>(96, 1.125)
        .At<uint8_t>(104, 0xA5)
        .At<uint8_t>(105, 0x5A)
        .At<int32_t>(110, 31)
        .At<int32_t>(114, 40);
    EXPECT_EQ(Van(rec), verwacht.str()) << "bits 11 to 13 and offset 118 on are the storing code's";

    Devudo::VulAanvulling(rec, r);
    verwacht.At<uint16_t>(78, 256 | 512 | 1024 | 4096)
        .At<uint16_t>(122, 4464)
        .At<double>(128, 2.99)
        .At<int16_t>(136, 2012)
        .At<int32_t>(138, 654321)
        .At<int32_t>(142, 17)
        .At<double>(150, 0.33)
        .At<int16_t>(158, 2012)
        .At<int32_t>(160, 4242);
    EXPECT_EQ(Van(rec), verwacht.str());
}

TEST_F(BonRegelRecordsTest, SetComponentRecords) {
    Devudo::t_SetRegel s;
    s.aantal = 2;
    s.artNr = 9;
    s.artNrPnt = 10;
    s.omschrijving = "Friet";
    s.prijs = 1.255;
    s.bedrag = 2.51;
    s.statiegeld = 0.10;
    Devudo::tv_kas_art_rgls rec;
    rec = s;
    EXPECT_EQ(Van(rec), Bytes(92)
                            .At<int32_t>(0, 9)
                            .At<int32_t>(4, 10)
                            .Tekst(8, "Friet")
                            .At<double>(40, 2.0)
                            .At<double>(48, 1.255)
                            .At<double>(64, 2.51)
                            .At<uint8_t>(88, 2)
                            .At<uint16_t>(90, 10)
                            .str());
    Devudo::tv_kas_art_rgls2 rec2;
    rec2 = s;
    EXPECT_EQ(Van(rec2), Bytes(186)
                             .At<int32_t>(0, 9)
                             .At<int32_t>(4, 10)
                             .Tekst(8, "Friet")
                             .At<double>(40, 2.0)
                             .At<double>(48, 1.255)
                             .At<uint16_t>(78, 2)
                             .At<uint16_t>(82, 10)
                             .str());

    Devudo::t_SetRegel terug;
    terug = rec;
    EXPECT_DOUBLE_EQ(terug.bedrag, 2.51);
    EXPECT_DOUBLE_EQ(terug.statiegeld, 0.10);
    EXPECT_EQ(terug.omschrijving, "Friet");
    terug = rec2;
    EXPECT_DOUBLE_EQ(terug.bedrag, 2.51) << "the newer record computes the amount: rondaf(2 x 1.255, 2)";
    EXPECT_EQ(terug.artNrPnt, 10);
}

TEST_F(BonRegelRecordsTest, EveryFlagSurvivesBothLayouts) {
    const struct {
        void (*zet)(t_BonRegel&);
        bool (*lees)(const t_BonRegel&);
        const char* naam;
    } vlaggen[] = {
        {[](t_BonRegel& r) { r.SetNietVerdichten(true); },
         [](const t_BonRegel& r) { return r.GetNietVerdichten(); }, "nietVerdichten"},
        {[](t_BonRegel& r) { r.geenKorting = true; }, [](const t_BonRegel& r) { return r.geenKorting; },
         "geenKorting"},
        {[](t_BonRegel& r) { r.SetMenu(3); }, [](const t_BonRegel& r) { return r.GetMenu() == 3; }, "menu 3"},
        {[](t_BonRegel& r) { r.achterafWegen = true; }, [](const t_BonRegel& r) { return r.achterafWegen; },
         "achterafWegen"},
        {[](t_BonRegel& r) { r.betMetPunten = true; }, [](const t_BonRegel& r) { return r.betMetPunten; },
         "betMetPunten"},
        {[](t_BonRegel& r) {
             r.SetOpBon(false);
             r.setPrijs(0, Devudo::ptSalesPrijs);
         },
         [](const t_BonRegel& r) { return !r.GetOpBon(); }, "not on the receipt"},
        {[](t_BonRegel& r) { r.SetInleveringPunten(true, 40); },
         [](const t_BonRegel& r) { return r.GetInleveringPunten() && r.GetPuntPrijs() == 40; },
         "inleveringPunten"},
        {[](t_BonRegel& r) { r.SetSamengesteld(true); },
         [](const t_BonRegel& r) { return r.IsSamengesteld(); }, "samengesteld"},
        {[](t_BonRegel& r) { r.SetComponent(true); }, [](const t_BonRegel& r) { return r.IsComponent(); },
         "component"},
    };
    for (const auto& v : vlaggen) {
        t_BonRegel r = VolleRegel();
        v.zet(r);

        // Three-record layout: the line, its extension and the second one.
        Devudo::tv_kas_art_rgls rec;
        rec = r;
        Devudo::tv_kas_art_rgls_ex ex;
        ex = r;
        Devudo::tv_kas_art_rgls_ex2 ex2;
        Devudo::VulAanvulling(ex2, r);
        t_BonRegel oud;
        oud = rec;
        oud = ex;
        Devudo::LeesAanvulling(oud, ex2);

        // One-record layout.
        Devudo::tv_kas_art_rgls2 rec2;
        rec2 = r;
        Devudo::VulAanvulling(rec2, r);
        t_BonRegel nieuw;
        nieuw = rec2;

        for (const t_BonRegel* t : {&oud, &nieuw}) {
            const char* layout = t == &oud ? "three records" : "one record";
            EXPECT_TRUE(v.lees(*t)) << v.naam << ", " << layout;
            for (const auto& ander : vlaggen) {
                if (&ander != &v && std::string(ander.naam) != "menu 3") {
                    EXPECT_FALSE(ander.lees(*t)) << ander.naam << " set by " << v.naam << ", " << layout;
                }
            }
            EXPECT_EQ(t->GetArtNr(), 123456) << layout;
            EXPECT_EQ(t->omschrijving, "Een omschrijving van veertig te") << layout;
            EXPECT_DOUBLE_EQ(t->aantal, 3.5) << layout;
            EXPECT_DOUBLE_EQ(t->getKorting(), 12.5) << layout;
            EXPECT_EQ(t->getKortingsType(), Devudo::kstAutomatisch) << layout;
            EXPECT_EQ(t->getPrijsType(), Devudo::ptSalesPrijs) << layout;
            EXPECT_DOUBLE_EQ(t->statiegeld, 0.25) << layout;
            EXPECT_EQ(t->prijsPer, 1000) << layout;
            EXPECT_EQ(t->eenheid, "kilogra") << layout;
            EXPECT_DOUBLE_EQ(t->inkoopprijs, 1.125) << layout;
            EXPECT_EQ(t->kenmerk1, 0xA5) << layout;
            EXPECT_EQ(t->kenmerk2, 0x5A) << layout;
            EXPECT_EQ(t->activiteit, 31) << layout;
            EXPECT_EQ(t->gang, 3) << layout;
            EXPECT_EQ(t->punten, 4464) << layout;
            EXPECT_DOUBLE_EQ(t->GetOrigPrijs(), 2.99) << layout;
            EXPECT_EQ(t->GetStuksRec(), ztlib::JaarNr(2012, 654321)) << layout;
            EXPECT_EQ(t->GetMedewerker(), 17) << layout;
            EXPECT_DOUBLE_EQ(t->GetInhoud(), 0.33) << layout;
            EXPECT_EQ(t->GetCadeaukaartNr(), ztlib::JaarNr(2012, 4242)) << layout;
            EXPECT_EQ(t->GetFashionChequeKaartNr(), "") << layout;
        }
    }
}

TEST_F(BonRegelRecordsTest, FashionChequeNumberTravelsAsA64BitInteger) {
    const struct {
        const char* nummer;
        const char* terug;
    } gevallen[] = {
        {"0012345", "12345"},                            // leading zeros are not kept
        {"9223372036854775807", "9223372036854775807"},  // the largest
        {"-42", "-42"},                                  // signed, as stored
    };
    for (const auto& g : gevallen) {
        t_BonRegel r = VolleRegel();
        r.SetCadeaukaartNr(ztlib::JaarNr());
        r.SetFashionChequeKaartNr(g.nummer);

        Devudo::tv_kas_art_rgls_ex2 ex2;
        Devudo::VulAanvulling(ex2, r);
        EXPECT_EQ(ex2.vlaggen & 8, 8) << g.nummer;
        t_BonRegel oud;
        oud.SetCadeaukaartNr(ztlib::JaarNr(1, 1));  // emptied before the number is set
        Devudo::LeesAanvulling(oud, ex2);

        Devudo::tv_kas_art_rgls2 rec2;
        rec2 = r;
        Devudo::VulAanvulling(rec2, r);
        EXPECT_EQ(rec2.vlaggen & 2048, 2048) << g.nummer;
        t_BonRegel nieuw;
        nieuw.SetCadeaukaartNr(ztlib::JaarNr(1, 1));
        nieuw = rec2;

        for (const t_BonRegel* t : {&oud, &nieuw}) {
            EXPECT_EQ(t->GetFashionChequeKaartNr(), g.terug) << g.nummer;
            EXPECT_EQ(t->GetCadeaukaartNr(), ztlib::JaarNr()) << g.nummer;
        }
    }
    // Back to a gift card: the flag goes and the card fields come back.
    t_BonRegel r = VolleRegel();
    Devudo::tv_kas_art_rgls2 rec2;
    rec2 = r;
    rec2.vlaggen |= 2048;
    Devudo::VulAanvulling(rec2, r);
    EXPECT_EQ(rec2.vlaggen & 2048, 0);
    // A text that is no number never reaches a record.
    EXPECT_THROW(r.SetFashionChequeKaartNr("ABC"), ztlib::EMLogic);
}

TEST_F(BonRegelRecordsTest, CourseFromTheFlagBitsOfOlderRecords) {
    Devudo::tv_kas_art_rgls2 rec2;
    rec2 = VolleRegel();
    rec2.gang = 0;
    rec2.vlaggen |= 2 << 3;
    t_BonRegel r;
    r = rec2;
    EXPECT_EQ(r.gang, 2);
}

TEST_F(BonRegelRecordsTest, DepositMustFitItsSixteenUnsignedBits) {
    const struct {
        double statiegeld;
        bool past;
        uint16_t centen;
        const char* reden;
    } gevallen[] = {
        {0.125, true, 13, "rounded half away from zero"},
        {0, true, 0, "none"},
        {655.35, true, 65535, "the largest"},
        {655.354, true, 65535, "rounds down into range"},
        {655.355, false, 0, "rounds to 65536"},
        {700, false, 0, "would wrap to 44.64"},
        {-0.004, true, 0, "rounds to 0"},
        {-0.25, false, 0, "negative: refused in both layouts"},
    };
    for (const auto& g : gevallen) {
        t_BonRegel r = Regel(1, 1, 1, 1);
        r.statiegeld = g.statiegeld;
        Devudo::t_SetRegel s;
        s.statiegeld = g.statiegeld;
        Devudo::tv_kas_art_rgls oud;
        Devudo::tv_kas_art_rgls2 nieuw;
        if (g.past) {
            oud = r;
            nieuw = r;
            EXPECT_EQ(oud.statiegeld, g.centen) << g.reden;
            EXPECT_EQ(nieuw.statiegeld, g.centen) << g.reden;
            t_BonRegel terug;
            terug = oud;
            EXPECT_DOUBLE_EQ(terug.statiegeld, g.centen * 0.01) << g.reden;
            continue;
        }
        std::memset(&oud, 0x11, sizeof oud);
        const std::string voor = Van(oud);
        EXPECT_THROW(oud = r, ztlib::EMRuntime) << g.reden;
        EXPECT_EQ(Van(oud), voor) << "the record is untouched: " << g.reden;
        EXPECT_THROW(nieuw = r, ztlib::EMRuntime) << g.reden;
        EXPECT_THROW(oud = s, ztlib::EMRuntime) << g.reden;
        EXPECT_THROW(nieuw = s, ztlib::EMRuntime) << g.reden;
    }
    try {
        Devudo::StatiegeldCenten(700);
    } catch (const ztlib::EMRuntime& e) {
        const std::string m = e.Message.c_str();
        EXPECT_EQ(m.substr(0, m.find('\n')), "Statiegeld per stuk moet tussen 0,00 en 655,35 liggen: 700,00");
    }
}

TEST_F(BonRegelRecordsTest, SpecialLineKeepsItsCodeAndNoRecord) {
    t_BonRegel r;
    r.SetSpeciaalArtikel(Devudo::saAanbetaling);
    Devudo::tv_kas_art_rgls rec;
    rec = r;
    EXPECT_EQ(rec.artNr, 0x7FFFFFF8);
    EXPECT_EQ(rec.artNrPnt, 0);
    EXPECT_EQ(rec.omzetGroep, 0);
    EXPECT_EQ(rec.btwCode, 0);
}

}  // namespace

// The turnover split of an article: the main line's rest, the composite VAT
// percentage, conversions and splits with the remainder on the last line.
#include "Zelto/articles/ArtikelOmzetLijst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "btw_fixture.h"
#include "rtl/Exception.h"

namespace {

using ztlib::ArtikelOmzetLijst;

class ArtikelOmzetLijstTest : public zbtwtest::BtwTest {
protected:
    // 2024: code 1 at 9 %, code 2 at 21 %.
    void SetUp() override {
        BtwTest::SetUp();
        StdGrb(2024, 9, 21);
    }
    const TDateTime datum = EncodeDate(2024, 6, 1);
};

std::vector<double> Bedragen(const std::vector<ArtikelOmzetLijst::OmzetBedrag>& lijst) {
    std::vector<double> bedragen;
    for (const auto& b : lijst) bedragen.push_back(b.bedrag);
    return bedragen;
}

TEST_F(ArtikelOmzetLijstTest, TheMainLineHoldsWhatTheOthersLeave) {
    ArtikelOmzetLijst leeg;
    EXPECT_EQ(leeg.GetEersteGroep(), 0);
    EXPECT_EQ(leeg.GetEersteBtw(), 0);
    EXPECT_EQ(leeg.GetAantalRegels(), 0);
    EXPECT_EQ(leeg.BerekenSamengesteldBtwPerc(datum), 0.0);

    ArtikelOmzetLijst lijst;
    lijst.AddOmzetGroep(5, 1, 30, 2);
    EXPECT_EQ(lijst.GetOmzetRegel(0).percentage, 100.0) << "the share given for the main line never counts";
    lijst.AddOmzetGroep(7, 3, 40, 1);
    EXPECT_EQ(lijst.GetOmzetRegel(0).percentage, 60.0);
    EXPECT_EQ(lijst.GetOmzetRegel(1).percentage, 40.0);
    EXPECT_EQ(lijst.GetOmzetRegel(1).subgroep, 3);
    EXPECT_EQ(lijst.GetEersteGroep(), 5);
    EXPECT_EQ(lijst.GetEersteBtw(), 2);

    try {
        lijst.AddOmzetGroep(8, 0, 60, 1);
        FAIL() << "over 100 % accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "De omzetgroepen hebben samen meer dan 100%");
    }
    EXPECT_EQ(lijst.GetAantalRegels(), 3) << "the refused line stays";
    EXPECT_EQ(lijst.GetOmzetRegel(0).percentage, 60.0);
}

TEST_F(ArtikelOmzetLijstTest, CompositeRateConversionsAndSplits) {
    ArtikelOmzetLijst lijst;
    lijst.AddOmzetGroep(5, 0, 100, 2);
    lijst.AddOmzetGroep(7, 0, 40, 1);
    EXPECT_NEAR(lijst.BerekenSamengesteldBtwPerc(datum), 16.2, 1e-12);
    EXPECT_EQ(lijst.NettoNaarBruto(100.00, datum), 116.20);
    EXPECT_EQ(lijst.BrutoNaarNetto(116.20, datum), 100.00);

    std::vector<ArtikelOmzetLijst::OmzetBedrag> bruto;
    lijst.VerdeelBrutoOmzet(10.00, bruto, datum);
    EXPECT_EQ(Bedragen(bruto), (std::vector<double>{6.25, 3.75}));
    EXPECT_EQ(bruto[1].omzetgroep, 7);
    EXPECT_EQ(bruto[1].btw, 1);
    lijst.VerdeelBrutoOmzet(10.00, bruto, datum);
    EXPECT_EQ(Bedragen(bruto), (std::vector<double>{6.25, 3.75, 6.25, 3.75})) << "appended, not replaced";

    std::vector<ArtikelOmzetLijst::OmzetBedrag> netto = bruto;
    lijst.VerdeelNettoOmzet(10.00, netto);
    EXPECT_EQ(Bedragen(netto), (std::vector<double>{6.00, 4.00})) << "replaced";
}

TEST_F(ArtikelOmzetLijstTest, TheRoundingRemainderGoesToTheLastLine) {
    ArtikelOmzetLijst lijst;
    lijst.AddOmzetGroep(1, 0, 100, 2);
    lijst.AddOmzetGroep(2, 0, 33.33, 2);
    lijst.AddOmzetGroep(3, 0, 33.33, 2);
    std::vector<ArtikelOmzetLijst::OmzetBedrag> netto;
    lijst.VerdeelNettoOmzet(0.10, netto);
    EXPECT_EQ(Bedragen(netto), (std::vector<double>{0.03, 0.03, 0.04}));
    lijst.VerdeelNettoOmzet(-0.10, netto);
    EXPECT_EQ(Bedragen(netto), (std::vector<double>{-0.03, -0.03, -0.04}));
}

TEST_F(ArtikelOmzetLijstTest, AnEmptyListCannotSplitAGrossAmount) {
    ArtikelOmzetLijst leeg;
    std::vector<ArtikelOmzetLijst::OmzetBedrag> bedragen{{1, 2.0, 0}};
    try {
        leeg.VerdeelBrutoOmzet(10, bedragen, datum);
        FAIL();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(
            std::string(e.Message.c_str())
                .rfind("Voorwaarde niet voldaan: !m_Omzetten.empty() msg: Elke bonregel moet tenminste 1 "
                       "omzetgroep hebben.\n",
                       0),
            0u)
            << e.Message;
    }
    leeg.VerdeelNettoOmzet(10, bedragen);
    EXPECT_TRUE(bedragen.empty());

    ArtikelOmzetLijst fout;
    fout.AddOmzetGroep(1, 0, 100, 7);
    EXPECT_THROW(fout.NettoNaarBruto(10, datum), ztlib::EMLogic)
        << "a code outside 0..4 reaches the VAT table";
}

}  // namespace

#include "Devudo/BetaalWijzen.h"

#include <gtest/gtest.h>

#include "devudo_fixture.h"
#include "rtl/Exception.h"

using namespace Devudo;

namespace {

class Betaalwijzen : public devudotest::AdminTest {
protected:
    void TearDown() override {
        BetaalWijzen::DestroyObject();
        AdminTest::TearDown();
    }
    void Ini(const std::string& tekst) { devudotest::WriteFile(Data("OrvBetaalwijzen.ini"), tekst); }
};

}  // namespace

TEST_F(Betaalwijzen, DefaultsWithoutAFile) {
    BetaalWijzen* l = BetaalWijzen::GetObjectA();
    EXPECT_EQ(l->GetAantal(), 21);
    EXPECT_EQ(l->GetBetWijze(bwContant).Omschrijving, "Contant");
    EXPECT_EQ(l->GetBetWijze(bwContant).Rek, 1);
    EXPECT_TRUE(l->GetBetWijze(bwContant).IsNegatiefToegestaan());
    EXPECT_EQ(l->GetBetWijze(bwWaardebon).KnopOmschrijving, "Waarde- bon");
    EXPECT_EQ(l->GetBetWijze(bwKortingBedrag).Omschrijving, "Kortingbed.");
    EXPECT_EQ(l->GetBetWijze(bwKortingBedrag).KnopOmschrijving, "Korting- bedrag");
    EXPECT_EQ(l->GetBetWijze(bwCreditcard).GetSoort(), t_BetaalWijzeSoort::EFT);
    EXPECT_TRUE(l->GetBetWijze(bwFooi).Enabled);
    EXPECT_FALSE(l->GetBetWijzeIdx(13).Enabled);
    EXPECT_TRUE(l->GetBetWijzeIdx(20).Omschrijving.IsEmpty());
    EXPECT_EQ(l->GetBetWijzeIdx(20).Rek, 39);
    EXPECT_EQ(l->FindRek(1), 0);
    EXPECT_EQ(l->FindRek(20), 1);
    EXPECT_EQ(l->FindRek(19), -1);
    EXPECT_EQ(GetBetaalRek(bwContant), 19);
    EXPECT_EQ(l->GetBetWijzeSoort(t_BetaalWijzeSoort::EFT), &l->GetBetWijze(bwPin));
    EXPECT_EQ(l->GetBetWijzeSoort(t_BetaalWijzeSoort::Cashless), nullptr);
    EXPECT_THROW(l->GetBetWijze(static_cast<t_TvBetaalWijze>(21)), Exception);
    EXPECT_THROW(l->GetBetWijze(static_cast<t_TvBetaalWijze>(-1)), Exception);
}

TEST_F(Betaalwijzen, IniCases) {
    Ini("[BW14]\r\nOmschrijving=Bon Gemeente\r\nEnabled=1\r\n"
        "[BW4]\r\nEnabled=0\r\n"
        "[BW1]\r\nEFT=0\r\n"
        "[BW7]\r\nCadeaukaart=1\r\nMagnaCarta=1\r\n"
        "[BW15]\r\nOmschrijving=Kaart\r\nCadeaukaart=1\r\nNegatiefToegestaan=1\r\nEnabled=ja\r\n"
        "[BW21]\r\nOmschrijving=Buiten\r\n");
    BetaalWijzen* l = BetaalWijzen::GetObjectA();
    const t_BetaalWijze& b14 = l->GetBetWijzeIdx(14);
    EXPECT_TRUE(b14.Enabled);
    EXPECT_EQ(b14.Omschrijving, "Bon Gemeente");
    EXPECT_EQ(b14.KnopOmschrijving, "Bon Gemeente");
    EXPECT_EQ(b14.Rek, 33);
    EXPECT_EQ(b14.Soort, t_BetaalWijzeSoort::Normaal);
    const t_BetaalWijze& b4 = l->GetBetWijzeIdx(4);
    EXPECT_FALSE(b4.Enabled);
    EXPECT_EQ(b4.Omschrijving, "Waardebon");
    EXPECT_EQ(b4.KnopOmschrijving, "Waardebon");
    EXPECT_EQ(l->GetBetWijzeIdx(1).Soort, t_BetaalWijzeSoort::EFT);
    EXPECT_EQ(l->GetBetWijzeIdx(7).Soort, t_BetaalWijzeSoort::MagnaCarta);
    EXPECT_TRUE(l->GetBetWijzeIdx(7).IsNegatiefToegestaan());
    const t_BetaalWijze& b15 = l->GetBetWijzeIdx(15);
    EXPECT_EQ(b15.Soort, t_BetaalWijzeSoort::Cadeaukaart);
    EXPECT_TRUE(b15.NegatiefToegestaan);
    EXPECT_FALSE(b15.IsNegatiefToegestaan());  // a gift card never takes a negative amount
    EXPECT_FALSE(b15.Enabled);                 // "ja" is no integer: the default stays
    EXPECT_EQ(l->GetAantal(), 21);
}

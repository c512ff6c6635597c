#include <gtest/gtest.h>

#include "Dombrin/FBException.h"

TEST(FBException, CarriesMessageAndReasonAndIsCaughtAsException) {
    try {
        throw Dombrin::FBException("Bestelling niet gevonden", "filiaal 3");
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "FBException");
        EXPECT_EQ(e.Message, "Bestelling niet gevonden");
        const auto* fb = dynamic_cast<const Dombrin::FBException*>(&e);
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fb->getReason(), "filiaal 3");
    }
    EXPECT_EQ(Dombrin::FBException("x", "").getReason(), "");
}

TEST(FBException, SpecialePrijsMarkersCompareExactly) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"GRATIS", 1},  {"VRAAGOM", 2}, {"NEGVRAAGOM", 3},  {"", 0},    {"gratis", 0}, {"GRATIS ", 0},
        {" GRATIS", 0}, {"VraagOm", 0}, {"NEGVRAAGOMX", 0}, {"NEG", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SpecialePrijsStrToEnum(c.text), c.code) << '"' << c.text << '"';
}

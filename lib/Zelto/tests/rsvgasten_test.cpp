// Guests and their field names, the guest chain of a check-in, the store of a
// check-out, pre-registrations, the relation label of a reservation and the
// default guest fields.
#include "Zelto/relations/RsvGasten.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "rsv_test_helper.h"

using namespace ztlib;
using zadmintest::ReadFile;
using zrsvtest::Rec;

namespace {

using Lijst = std::vector<AnsiString>;

stPersoon Gast(Lijst velden) {
    stPersoon p;
    p.velden = std::move(velden);
    return p;
}

TEST(RsvGastTest, NameWithoutFieldNames) {
    EXPECT_EQ(Gast({"Jansen", "Piet"}).GetNaam({}), "Jansen, Piet");
    EXPECT_EQ(Gast({"Jansen", ""}).GetNaam({}), "Jansen");
    EXPECT_EQ(Gast({"Jansen"}).GetNaam({}), "Jansen");
    EXPECT_EQ(Gast({}).GetNaam({}), "");
}

TEST(RsvGastTest, NameWithFieldNames) {
    EXPECT_EQ(Gast({"Jansen", "x", "Piet"}).GetNaam({"Naam", "Titel", "VOORNAAM"}), "Jansen, Piet");
    // The first name only from a field named exactly so, and within range.
    EXPECT_EQ(Gast({"Jansen", "Piet"}).GetNaam({"Naam", "Voornamen"}), "Jansen");
    EXPECT_EQ(Gast({"Jansen"}).GetNaam({"Naam", "Voornaam"}), "Jansen");
    EXPECT_EQ(Gast({"Jansen", ""}).GetNaam({"Naam", "Voornaam"}), "Jansen, ");
    EXPECT_EQ(Gast({}).GetNaam({"Naam"}), "");
}

TEST(RsvGastTest, CityAndBirthDate) {
    const stPersoon vast =
        Gast({"Jansen", "Piet", "Dorpsstraat 1", "1234 AB", "Ede", "NL", "", "", "12-03-1970"});
    EXPECT_EQ(vast.GetPlaats({}), "Ede");
    EXPECT_EQ(vast.GetGeboorteDatum({}), EncodeDate(1970, 3, 12));
    // Fewer than 9 values: no birth date; fewer than 5: no city.
    EXPECT_EQ(Gast({"a", "b", "c", "d", "e", "f", "g", "h"}).GetGeboorteDatum({}), 0.0);
    EXPECT_EQ(Gast({"a", "b", "c", "d"}).GetPlaats({}), "");

    const Lijst namen = {"Naam", "Woonplaats", "Geboortedatum", "Geb. plaats"};
    EXPECT_EQ(Gast({"Jansen", "Ede", "1-2-1980", "Apeldoorn"}).GetPlaats(namen), "Ede");
    EXPECT_EQ(Gast({"Jansen", "Ede", "1-2-1980"}).GetGeboorteDatum(namen), EncodeDate(1980, 2, 1));
    EXPECT_EQ(Gast({"Jansen", "Ede", "geen datum"}).GetGeboorteDatum(namen), 0.0);
    EXPECT_EQ(Gast({"Jansen", "Ede", ""}).GetGeboorteDatum(namen), 0.0);
    EXPECT_EQ(Gast({"Jansen", "Ede"}).GetGeboorteDatum(namen), 0.0);
    EXPECT_EQ(Gast({}).GetPlaats(namen), "");
    EXPECT_EQ(Gast({"Jansen"}).GetPlaats({"Naam", "Land"}), "");
}

TEST(RsvGastTest, NameAndAddressLines) {
    // Without names: first name before surname, address, postcode and city.
    EXPECT_EQ(Gast({"Jansen", "Piet", "Dorpsstraat 1", "1234 AB", "Ede"}).GetNAW({}),
              Lijst({"Piet Jansen", "Dorpsstraat 1", "1234 AB Ede"}));
    EXPECT_EQ(Gast({"Jansen", "", "", "1234 AB"}).GetNAW({}), Lijst({"Jansen", "1234 AB "}));
    EXPECT_EQ(Gast({}).GetNAW({}), Lijst());
    // "naam" fills the name, "voornaam" is passed over once the name is set
    // and matches nothing else, and "emailadres" comes before "adres".
    EXPECT_EQ(Gast({"Jansen", "Piet", "p@j.nl", "Dorpsstraat 1"})
                  .GetNAW({"naam", "voornaam", "emailadres", "adres"}),
              Lijst({"Jansen", "p@j.nl"}));
    EXPECT_EQ(Gast({"Jansen", "Ede", "1234 AB"}).GetNAW({"Naam", "Plaats", "Postcode"}),
              Lijst({"Jansen", "1234 AB Ede"}));
}

class RsvGastenTest : public zrsvtest::RsvTest {};

TEST_F(RsvGastenTest, TheGuestsOfACheckInFollowTheirChain) {
    SchrijfTekstLijst("rsv_persoon.tkt", 0, Lijst{"Jansen", "Piet"}, 3);
    Bestand("rsv_persoon.dat", {Rec(56).I32(0, 1).I32(12, 3),                          // another chain
                                Rec(56).I32(0, 2).I32(8, 3).I32(16, 501).I32(20, 77),  // last
                                Rec(56).I32(0, 3).I32(4, 2).I32(12, 2)});
    RecordCache<WIN_rsv_persoon> personen("rsv_persoon.dat", NONE, true, true);
    t_TekstCache teksten("rsv_persoon.tkt", NONE, true, true);
    std::vector<stPersoon> lijst(4);
    IncheckLeesPersonen(personen, teksten, 3, lijst);
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].persoonNr, 3);
    EXPECT_EQ(lijst[0].velden, Lijst({"Jansen", "Piet"}));
    EXPECT_EQ(lijst[1].persoonNr, 2);
    EXPECT_TRUE(lijst[1].velden.empty());
    EXPECT_EQ(lijst[1].relNr, 501);
    EXPECT_EQ(lijst[1].relRecNr, 77);
    IncheckLeesPersonen(personen, teksten, 0, lijst);
    EXPECT_TRUE(lijst.empty());
}

TEST_F(RsvGastenTest, ACheckOutIsStoredToTheSecond) {
    Rec incheck(71);
    incheck.I32(4, 8).DatumTijd(8, 1, 3, 2026, 14, 0, 0).I32(23, 5).Txt(38, "rest");
    Bestand("rsv_incheck26.dat", {Rec(71), incheck});
    stInCheck c;
    c.inCheckNr = JaarNr(2026, 2);
    ASSERT_TRUE(IncheckOpslaanUitCheck(c, true, EncodeDateTime(2026, 3, 4, 10, 30, 59, 900)));
    EXPECT_TRUE(c.uitgecheckt);
    EXPECT_EQ(c.uitCheckDatum, EncodeDateTime(2026, 3, 4, 10, 30, 59, 0));
    incheck.U8(15, 1).DatumTijd(16, 4, 3, 2026, 10, 30, 59);
    EXPECT_EQ(ReadFile(Data("rsv_incheck26.dat")), Rec(71).Bytes() + incheck.Bytes());

    // Undone: the moment goes back to all zeros.
    ASSERT_TRUE(IncheckOpslaanUitCheck(c, false, EncodeDate(2026, 3, 5)));
    EXPECT_FALSE(c.uitgecheckt);
    EXPECT_EQ(c.uitCheckDatum, 0.0);
    incheck.U8(15, 0).DatumTijd(16, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ReadFile(Data("rsv_incheck26.dat")), Rec(71).Bytes() + incheck.Bytes());
}

TEST_F(RsvGastenTest, ACheckOutWithoutAStoredCheckInIsRefused) {
    Bestand("rsv_incheck26.dat", {Rec(71), Rec(71)});
    const std::string voor = ReadFile(Data("rsv_incheck26.dat"));
    const struct {
        JaarNr key;
        const char* reden;
    } cases[] = {
        {JaarNr(0, 0), "no key"},
        {JaarNr(2026, 0), "no number"},
        {JaarNr(0, 2), "no year"},
        {JaarNr(2026, 3), "beyond the end of the file"},
        {JaarNr(2026, 40), "far beyond the end"},
        {JaarNr(2026, -1), "a negative number"},
        {JaarNr(2027, 1), "a year without a file"},
    };
    for (const auto& c : cases) {
        stInCheck in;
        in.inCheckNr = c.key;
        EXPECT_FALSE(IncheckOpslaanUitCheck(in, true, EncodeDate(2026, 3, 4))) << c.reden;
        EXPECT_FALSE(in.uitgecheckt) << c.reden;
    }
    EXPECT_EQ(ReadFile(Data("rsv_incheck26.dat")), voor);
    EXPECT_FALSE(zadmintest::Exists(Data("rsv_incheck27.dat")));
}

TEST_F(RsvGastenTest, PreRegistrationsFollowTheChainOfTheHeader) {
    // Header 2 of 2026: first pre-registration 3; chain 3 -> 2.
    Bestand("rsv_reshfd26.dat", {Rec(117), Rec(117).I32(93, 3)});
    const long tekst = SchrijfTekstLijst("rsv_voorreg26.tkt", 0, Lijst{"De Vries", "Anna"}, 3);
    Bestand("rsv_voorreg26.dat", {Rec(68), Rec(68).I32(4, 14).I32(12, 600).I32(16, 60).I32(20, 3),
                                  Rec(68).I32(4, 12).I32(8, static_cast<int32_t>(tekst)).I32(24, 2)});
    std::vector<stVoorReg> lijst;
    ASSERT_TRUE(RsvGetVoorRegistratie(JaarNr(2026, 2), lijst));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].kamerNr, 12);
    EXPECT_TRUE(lijst[0] == 12L);
    EXPECT_EQ(lijst[0].velden, Lijst({"De Vries", "Anna"}));
    EXPECT_EQ(lijst[1].relNr, 600);
    EXPECT_EQ(lijst[1].relRecNr, 60);
    // Header 1 has none; header 9 lies past the end and reads as zeros.
    EXPECT_FALSE(RsvGetVoorRegistratie(JaarNr(2026, 1), lijst));
    EXPECT_FALSE(RsvGetVoorRegistratie(JaarNr(2026, 9), lijst));
    EXPECT_TRUE(lijst.empty());

    std::vector<stExtraRes> meer(3);
    meer[0].resNr = JaarNr(2026, 2);
    meer[1].resNr = JaarNr(2026, 1);
    meer[1].voorRegistraties.resize(2);
    meer[2].resNr = JaarNr(2026, 2);
    EXPECT_TRUE(RsvGetVoorRegistratie(meer));
    EXPECT_EQ(meer[0].voorRegistraties.size(), 2u);
    EXPECT_TRUE(meer[1].voorRegistraties.empty());
    EXPECT_EQ(meer[2].voorRegistraties.size(), 2u);
}

TEST_F(RsvGastenTest, TheRelationLabelOfAReservation) {
    const long label = SchrijfTekstLijst("rsv_resrel26.tkt", 0, Lijst{"Naam", "Adres"}, 1);
    Bestand("rsv_reshfd26.dat", {Rec(117).I32(101, static_cast<int32_t>(label)), Rec(117)});
    Lijst lijst = {"oud"};
    EXPECT_TRUE(RsvGetRelatieLabelLijst(JaarNr(2026, 1), lijst));
    EXPECT_EQ(lijst, Lijst({"Naam", "Adres"}));
    EXPECT_FALSE(RsvGetRelatieLabelLijst(JaarNr(2026, 2), lijst));
    EXPECT_TRUE(lijst.empty());
    // The empty key reads no header at all (its year would be refused).
    lijst = {"oud"};
    EXPECT_FALSE(RsvGetRelatieLabelLijst(JaarNr(), lijst));
    EXPECT_TRUE(lijst.empty());
}

TEST_F(RsvGastenTest, DefaultGuestFieldsAreTheNamedFieldsOfTheRelationCard) {
    // Fields 3 and 7 have no length.
    std::string dbs;
    for (int veld : {1, 2, 4, 5, 6, 8, 9}) {
        char regel[32];
        std::snprintf(regel, sizeof regel, "10/%02d/01/12", veld);
        dbs += "[" + std::to_string(veld) + "]Veld" + std::to_string(veld) + ":\r\n" + regel + "\r\n";
    }
    zadmintest::WriteFile(Data("best.dbs"), dbs);
    Lijst namen;
    RsvGetDefaultBestVelden(namen);
    EXPECT_EQ(namen, Lijst({"Veld1", "Veld2", "Veld4", "Veld5", "Veld6", "Veld8", "Veld9", "Bijzonderheden I",
                            "Bijzonderheden II"}));
}

}  // namespace

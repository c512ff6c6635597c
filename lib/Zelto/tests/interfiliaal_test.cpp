// Inter-branch lookups that need no database: status codes, the overall
// status of an order, the small texts and the combo boxes.
#include "Zelto/branchdb/Interfiliaal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/settings/Config.h"
#include "admin_fixture.h"
#include "forms/StdCtrls.h"
#include "testsupport/ProductNameGuard.h"

namespace {

TEST(InterfiliaalStatus, CodesAndTextsBothWays) {
    struct Case {
        int waarde;
        const char *code, *tekst;
    } opdracht[] =
        {
            {0, "OPEN", "Openstaand"},           {1, "DVRZ", "Deels verzonden"},
            {2, "VVRZ", "Volledig verzonden"},   {3, "DANN", "Deels geannuleerd"},
            {4, "VANN", "Volledig geannuleerd"}, {5, "", ""},
        },
      verzending[] = {
          {0, "OPEN", "Openstaand"},           {1, "DONT", "Deels ontvangen"},
          {2, "VONT", "Volledig ontvangen"},   {3, "DANN", "Deels geannuleerd"},
          {4, "VANN", "Volledig geannuleerd"}, {5, "", ""},
      };
    for (const Case& c : opdracht) {
        auto s = static_cast<ifOpdrachtStatus>(c.waarde);
        EXPECT_EQ(IfGetOpdrachtStatusCode(s), c.code);
        EXPECT_EQ(IfGetOpdrachtStatusOmschr(s), c.tekst);
        if (c.waarde < 5) {
            EXPECT_EQ(IfGetOpdrachtStatus(c.code), s);
        }
    }
    for (const Case& c : verzending) {
        auto s = static_cast<ifVerzendingStatus>(c.waarde);
        EXPECT_EQ(IfGetVerzendingStatusCode(s), c.code);
        EXPECT_EQ(IfGetVerzendingStatusOmschr(s), c.tekst);
        if (c.waarde < 5) {
            EXPECT_EQ(IfGetVerzendingStatus(c.code), s);
        }
    }
    for (const char* onbekend : {"open", "OPEN ", "", "DONT"})
        EXPECT_EQ(IfGetOpdrachtStatus(onbekend), ifoONBEKEND);
    EXPECT_EQ(IfGetVerzendingStatus("DVRZ"), ifvONBEKEND);
    EXPECT_EQ(IfGetOpdrachtStatusCode(static_cast<ifOpdrachtStatus>(9)), "");
}

TEST(InterfiliaalStatus, TheOverallStatusOfAnOrder) {
    struct Case {
        std::vector<ifOpdrachtStatus> bestemmingen;
        ifOpdrachtStatus hoofd;
    } cases[] = {
        {{}, ifoOPEN},
        {{ifoOPEN, ifoOPEN}, ifoOPEN},
        {{ifoVVRZ}, ifoVVRZ},
        {{ifoVANN, ifoVANN}, ifoVANN},
        {{ifoOPEN, ifoVANN}, ifoDANN},
        {{ifoVVRZ, ifoVANN}, ifoDANN},
        {{ifoDVRZ, ifoVANN}, ifoDANN},
        {{ifoDVRZ, ifoOPEN}, ifoDVRZ},
        {{ifoOPEN, ifoVVRZ}, ifoDVRZ},
        {{ifoOPEN, ifoONBEKEND}, ifoDVRZ},
    };
    for (const Case& c : cases) {
        stOpdracht o;
        for (ifOpdrachtStatus s : c.bestemmingen) o.filialen.push_back({3, s, {}});
        EXPECT_EQ(o.GetHoofdStatus(), c.hoofd) << testing::PrintToString(c.bestemmingen);
    }
}

TEST(InterfiliaalTekst, MultiLineTitlesAndKeyLists) {
    struct Case {
        const char *in, *uit;
    } cases[] = {
        {"Filiaal Amsterdam Zuid", "Filiaal Amsterdam#Zuid"},
        {"Den Haag", "Den Haag"},
        {"  Den Haag  ", "Den#Haag"},  // longer than 10 before trimming
        {"Rotterdamcentrum", "Rotterdamcentrum"},
        {"Aantal besteld", "Aantal#besteld"},
    };
    for (const Case& c : cases) EXPECT_EQ(IfGetMultiLine(c.in), c.uit) << c.in;
    EXPECT_EQ(IfGetRegelStr({}), "");
    EXPECT_EQ(IfGetRegelStr({ztlib::JaarNr(2024, 12), ztlib::JaarNr(2024, 13)}), "24.00012, 24.00013");
}

TEST(InterfiliaalLijsten, CombosAndLookups) {
    const lstFiliaalInfo filialen = {{3, "3. Centrum"}, {5, "5. Noord"}, {5, "5. Dubbel"}};
    const lstMedewInfo medewerkers = {{12, "Kassier"}, {14, "Bedrijfsleider"}};
    EXPECT_EQ(IfGetFiliaalIdx(filialen, 5), 1);
    EXPECT_EQ(IfGetFiliaalNaam(filialen, 5), "5. Noord");
    EXPECT_EQ(IfGetFiliaalIdx(filialen, 9), -1);
    EXPECT_EQ(IfGetFiliaalNaam(filialen, 9), "");
    EXPECT_EQ(IfGetMedewNaam(medewerkers, 14), "Bedrijfsleider");
    EXPECT_EQ(IfGetMedewIdx(medewerkers, 1), -1);

    TComboBox combo(nullptr);
    IfVulMedewComboBox(&combo, medewerkers, 14);
    ASSERT_EQ(combo.Items()->Count, 2);
    EXPECT_EQ(combo.Items()->Get(0), "12. Kassier");
    EXPECT_EQ(combo.ItemIndex(), 1);
    IfVulMedewComboBox(&combo, medewerkers, 99);
    EXPECT_EQ(combo.ItemIndex(), -1) << "an unknown employee selects nothing";

    IfVulFiliaalComboBox(&combo, filialen, 5);
    ASSERT_EQ(combo.Items()->Count, 3);
    EXPECT_EQ(combo.Items()->Get(0), "3. Centrum") << "branch names are shown as read";
    EXPECT_EQ(combo.ItemIndex(), 2) << "the last entry with the number wins";
    IfVulFiliaalComboBox(&combo, filialen, 99);
    EXPECT_EQ(combo.ItemIndex(), 0) << "an unknown branch selects the first";
    IfVulFiliaalComboBox(&combo, {}, 3);
    EXPECT_EQ(combo.Items()->Count, 0);
    EXPECT_EQ(combo.ItemIndex(), -1);
}

class InterfiliaalAdminTest : public zadmintest::AdminTest {};

TEST_F(InterfiliaalAdminTest, DistributionKeysLieInTheAdministrationFolder) {
    EXPECT_EQ(IfGetVerdeelSleutelFileNaam(), "C:\\zelto\\Admin001\\ifverdeling.ini");
}

TEST_F(InterfiliaalAdminTest, ACachedBranchListStaysEmptyWithoutBranchManagement) {
    zttest::ProductNameGuard product("Orvane");
    ztlib::FiliaalLijst lijst;
    EXPECT_EQ(lijst.GetFiliaalNaam(3), "");
    EXPECT_EQ(lijst.GetFiliaalIdx(3), -1);
    TComboBox combo(nullptr);
    lijst.VulFiliaalComboBox(&combo, 3);
    EXPECT_EQ(combo.Items()->Count, 0);
}

}  // namespace

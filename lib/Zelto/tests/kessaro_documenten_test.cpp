// Inter-branch documents without a database: colour/size entries of their
// lines and the condensing of a shipment's variants into one line per
// product, and the drill-down requests into the inter-branch package.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zelto/branchdb/KessaroDocumenten.h"
#include "Zelto/settings/Config.h"
#include "bestsource_test_helper.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"
#include "system/Messages.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::TBestSource;

// Slots: 1 artikel, 2 kleur, 3 maat, 42 card number.
const std::string kVoor =
    zcardtest::Crlf({"[0]Memo:", "20/18/01/11", "Artikel:", "20/03/01/11", "Kleur:", "10/03/02/11",
                     "Maat:", "06/03/03/11", "[42]Nr:", "05/19/01/11"});

class KessaroDocumentenTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("voor", kVoor);
        TBestSource bron("voor");
        for (auto [nummer, artikel, kleur, maat] :
             {std::tuple{101, "Shirt", "rood", "S"}, std::tuple{102, "Shirt", "blauw", "S"},
              std::tuple{103, "shirt", "rood", "M"}, std::tuple{200, "Broek", "zwart", "32"}}) {
            TStringList velden;
            for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
            velden.Put(1, artikel);
            velden.Put(2, kleur);
            velden.Put(3, maat);
            velden.Put(42, AnsiString(nummer));
            bron.InsertRecordS(&velden);
        }
    }
    void TearDown() override { CardTest::TearDown(); }
    static KessaroVerzending Verzending(std::vector<std::pair<int, double>> regels) {
        KessaroVerzending v;
        int volgnr = 0;
        for (auto [artikel, aantal] : regels) {
            KessaroVerzending::stRegel r;
            r.volgnr = ++volgnr;
            r.artikel_nr = artikel;
            r.aantal = aantal;
            r.omschrijving = "oud";
            v.regels.push_back(r);
        }
        return v;
    }
};

TEST_F(KessaroDocumentenTest, VariantsOfAProductCondenseIntoOneLine) {
    KessaroVerzending v = Verzending({{101, 2}, {102, 3}, {0, 4}, {103, 1}, {200, 0}, {200, 5}});
    std::vector<ztlib::stKMBOvArt> lijst = {ztlib::stKMBOvArt()};
    ASSERT_TRUE(v.GetKmbArtikelLijst(lijst));
    ASSERT_EQ(lijst.size(), 4u) << "lines without an article or a quantity are left out";
    EXPECT_EQ(lijst[0].kaartNr, 101);
    EXPECT_EQ(lijst[0].aantallen[0], 2.0);
    EXPECT_EQ(lijst[0].prijs, 0.0);

    std::vector<ztlib::stKMBOvProduct> producten;
    ASSERT_TRUE(v.KMBVerdichtRegels(false, false, producten));
    ASSERT_EQ(producten.size(), 2u);
    ASSERT_EQ(v.regels.size(), 2u);
    EXPECT_EQ(v.regels[0].artikel_nr, 101);
    EXPECT_EQ(v.regels[0].omschrijving, "Shirt");
    EXPECT_EQ(v.regels[0].aantal, 6.0);
    EXPECT_EQ(v.regels[0].volgnr, 0);
    EXPECT_EQ(v.regels[1].artikel_nr, 200);
    EXPECT_EQ(v.regels[1].aantal, 5.0);

    KessaroVerzending leeg = Verzending({{101, 0}});
    EXPECT_FALSE(leeg.KMBVerdichtRegels(false, false, producten));
    EXPECT_TRUE(producten.empty());
    EXPECT_TRUE(leeg.regels.empty());
}

TEST_F(KessaroDocumentenTest, AReceiptWithoutQuantitiesHasNoEntries) {
    KessaroOntvangst o;
    o.regels.resize(2);
    o.regels[0].artikel_nr = 101;
    o.regels[1].artikel_nr = 102;
    std::vector<ztlib::stKMBOvArt> lijst(3);
    EXPECT_FALSE(o.GetKmbArtikelLijst(lijst));
    EXPECT_TRUE(lijst.empty());
    o.regels[1].aantal = -1;
    EXPECT_TRUE(o.GetKmbArtikelLijst(lijst));
    EXPECT_EQ(lijst[0].aantallen[0], -1.0);
}

TEST(KessaroZoomIn, ShipmentAndReceiptRequestsReachTheInterBranchPackage) {
    TestDriver td;
    TForm hoofd(nullptr);
    struct Verzoek {
        std::string bpl, functie;
        intptr_t param1;
        int32_t param2;
        ztlib::JaarNr sleutel;
    };
    std::vector<Verzoek> ontvangen;
    hoofd.SetMessageHandler(WM_APP, [&](TMessage& m) {
        std::shared_ptr<t_ZoomInMsg> msg = TakePayload<t_ZoomInMsg>(m.LParam);
        ASSERT_TRUE(msg);
        Verzoek v{msg->Bpl.str(), msg->Functie.str(), msg->Param1, msg->Param2, {}};
        // The receipt entry owns the key it is given.
        if (v.functie == "_RplEnkeleOntvangst") {
            std::unique_ptr<ztlib::JaarNr> sleutel(reinterpret_cast<ztlib::JaarNr*>(msg->Param1));
            v.sleutel = *sleutel;
        }
        ontvangen.push_back(v);
    });
    Application->SetMainForm(&hoofd);
    GvzIfVerzending verzending(2024, 12);
    GvzIfOntvangst ontvangst(2024, 12, 3);
    EXPECT_EQ(verzending.MenuNaam(), "Verzending raadplegen");
    EXPECT_EQ(ontvangst.MenuNaam(), "Ontvangst raadplegen");
    verzending.Zoom();
    ontvangst.Zoom();
    td.processMessages();
    Application->SetMainForm(nullptr);
    ASSERT_EQ(ontvangen.size(), 2u);
    EXPECT_EQ(ontvangen[0].bpl, "Kessaro.bpl");
    EXPECT_EQ(ontvangen[0].functie, "_RplEnkeleVerzending");
    EXPECT_EQ(ontvangen[0].param1, 2024);
    EXPECT_EQ(ontvangen[0].param2, 12);
    EXPECT_EQ(ontvangen[1].bpl, "Kessaro.bpl");
    EXPECT_EQ(ontvangen[1].sleutel, ztlib::JaarNr(2024, 12));
    EXPECT_EQ(ontvangen[1].param2, 3);
    // Without a main form the key is freed at once.
    ontvangst.Zoom();
}

}  // namespace

// The register of delete checks: filing checks per card file, the library's
// own checks, the boxes, quiet deletion, and a deletion that fails half-way.
#include "Zelto/cardlayouts/BestVerwijderControle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zelto/Package.h"
#include "Zelto/articles/ExtraBarcodes.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/storage/TekstLijst.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "system/Packages.h"
#include "system/ScopeExit.h"
#include "testsupport/Catch.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/TempDir.h"

using ztlib::BestVerwijderControle;
using ztlib::BestVerwijderControleRegister;
using ztlib::TBestSource;

namespace {

const std::string kLayout = zcardtest::Crlf({"Naam:", "10/03/01/11", "[42]Nummer:", "06/19/01/11"});

// Records every call in a shared log; writes one record of its own file in
// Verwijder, so a rollback shows.
class NepCtrl : public BestVerwijderControle {
public:
    NepCtrl(std::string naam, std::string best, std::string lock, std::vector<std::string>& log)
        : m_Naam(std::move(naam)), m_Best(std::move(best)), m_Lock(std::move(lock)), m_Log(log) {}
    void Setup(const AnsiString& best) override {
        m_Log.push_back(m_Naam + " setup " + best.str());
        m_Bestand.SetFileName(m_Naam + ".dat", ztlib::NONE, false, true);
    }
    void TearDown() override {
        m_Log.push_back(m_Naam + " teardown");
        m_Bestand.CloseAll();
    }
    AnsiString GetBestNaam() override { return m_Best; }
    AnsiString GetLockNaam() override { return m_Lock; }
    int Controleer(long kaartNr, long recNr, AnsiString& melding) override {
        m_Log.push_back(m_Naam + " controleer " + std::to_string(kaartNr) + "/" + std::to_string(recNr));
        melding = m_Melding;
        return m_Uitslag;
    }
    void Verwijder(long, long recNr) override {
        m_Log.push_back(m_Naam + " verwijder");
        if (ztlib::RecordJournal* j = ztlib::RecordJournal::Current()) j->Attach(m_Bestand);
        m_Bestand.Store(1, static_cast<int32_t>(recNr));
        if (m_Faalt) throw Exception("kapot");
    }

    int m_Uitslag = 0;
    AnsiString m_Melding;
    bool m_Faalt = false;

private:
    std::string m_Naam, m_Best, m_Lock;
    std::vector<std::string>& m_Log;
    ztlib::RecordCache<int32_t> m_Bestand;
};

class VerwijderTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("voor", kLayout);
        Layout("best", kLayout);
        // Each test starts with an empty register and leaves none behind.
        std::swap(m_Instances, BestVerwijderControleRegister::s_Instances);
        std::swap(m_Controles, BestVerwijderControleRegister::s_Controles);
    }
    void TearDown() override {
        for (auto& [naam, reg] : BestVerwijderControleRegister::s_Instances) delete reg;
        for (BestVerwijderControle* c : BestVerwijderControleRegister::s_Controles) delete c;
        std::swap(m_Instances, BestVerwijderControleRegister::s_Instances);
        std::swap(m_Controles, BestVerwijderControleRegister::s_Controles);
        CardTest::TearDown();
    }
    NepCtrl* Nep(const std::string& naam, const std::string& best, const std::string& lock = "") {
        auto* c = new NepCtrl(naam, best, lock, m_Log);
        BestVerwijderControleRegister::Register(c);
        return c;
    }
    // Adds n cards numbered 1..n; the card with number k lies in record k + 1.
    void Kaarten(const char* best, int n) {
        TBestSource bron(best);
        for (int k = 1; k <= n; ++k) {
            TStringList velden;
            for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
            velden.Put(1, ("kaart" + std::to_string(k)).c_str());
            velden.Put(42, AnsiString(k));
            ASSERT_EQ(bron.InsertRecordBasis(&velden, true, nullptr), k + 1);
        }
    }
    long KaartNr(const char* best, long recNr) {
        TBestSource bron(best);
        long nr = 0;
        bron.ReadRecord(nullptr, recNr, &nr);
        return nr;
    }
    // The workstation in the lock file, 0 when nobody holds the lock.
    int Houder(const std::string& lock) {
        const std::string pad = Data(lock + ".lck");
        return zadmintest::Exists(pad) ? std::atoi(zadmintest::ReadFile(pad).c_str()) : 0;
    }
    // The extra-barcodes check of "voor" and the extra-data check of every file, nothing else.
    static void AlleenDeChecksVanDeBibliotheek() {
        const auto& voor = BestVerwijderControleRegister::GetInstance("voor")->GetControles();
        ASSERT_EQ(voor.size(), 1u);
        EXPECT_NE(dynamic_cast<ztlib::ExtraBarcodesVerwCtrl*>(voor[0]), nullptr);
        ASSERT_EQ(BestVerwijderControleRegister::s_Controles.size(), 1u);
        EXPECT_NE(dynamic_cast<ztlib::ExtraGegevensVerwCtrl*>(BestVerwijderControleRegister::s_Controles[0]),
                  nullptr);
    }
    int32_t NepRecord(const std::string& naam) {
        ztlib::RecordCache<int32_t> c(AnsiString(naam + ".dat"), ztlib::NONE, true, true);
        return c.Record(1);
    }

    std::vector<std::string> m_Log;
    std::map<AnsiString, BestVerwijderControleRegister*> m_Instances;
    BestVerwijderControleRegister::t_Controles m_Controles;
};

TEST_F(VerwijderTest, ChecksAreFiledPerCardFileIgnoringCase) {
    auto* reg = BestVerwijderControleRegister::GetInstance("voor");
    EXPECT_EQ(BestVerwijderControleRegister::GetInstance("VOOR"), reg);
    EXPECT_EQ(reg->GetNaam(), "voor");
    NepCtrl* a = Nep("a", "Voor");
    NepCtrl* b = Nep("b", "");
    NepCtrl* c = Nep("c", "best");
    EXPECT_EQ(reg->GetControles(), (BestVerwijderControleRegister::t_Controles{a}));
    EXPECT_EQ(BestVerwijderControleRegister::s_Controles, (BestVerwijderControleRegister::t_Controles{b}));
    EXPECT_EQ(BestVerwijderControleRegister::GetInstance("Best")->GetControles(),
              (BestVerwijderControleRegister::t_Controles{c}));
    EXPECT_EQ(BestVerwijderControleRegister::GetInstance("Best")->GetNaam(), "best");
}

TEST_F(VerwijderTest, TheLibraryEntryRegistersExtraBarcodesThenExtraData) {
    _BestVerwijderControle_zelto();
    AlleenDeChecksVanDeBibliotheek();
    EXPECT_EQ(BestVerwijderControleRegister::s_Instances.size(), 1u);
}

TEST_F(VerwijderTest, InitAsksTheLibraryThenTheTillPackage) {
    sys::SetPackageFolder(ZT_DEVUDO_STANDIN);
    BestVerwijderControleRegister::Init();
    sys::SetPackageFolder("");
    const auto& voor = BestVerwijderControleRegister::GetInstance("voor")->GetControles();
    ASSERT_EQ(voor.size(), 2u);
    EXPECT_NE(dynamic_cast<ztlib::ExtraBarcodesVerwCtrl*>(voor[0]), nullptr);
    EXPECT_EQ(voor[1]->GetLockNaam(), "fsh");
    ASSERT_EQ(BestVerwijderControleRegister::s_Controles.size(), 1u);
}

TEST_F(VerwijderTest, InitWithoutALoadableTillPackageRaisesTheLoaderErrorAfterTheLibraryChecks) {
    // The till package's name on a file that is no library: it cannot be
    // loaded, whether or not another test loaded the stand-in before.
    zttest::TempDir map;
    zadmintest::WriteFile(map / "libdevudo.so", "geen bibliotheek");
    sys::SetPackageFolder(map.Path());
    sys::ScopeExit terug([] { sys::SetPackageFolder(""); });
    const EPackageError e = zttest::Catch<EPackageError>([] { BestVerwijderControleRegister::Init(); });
    EXPECT_EQ(e.Message.str().rfind("Kan package devudo.bpl niet laden.", 0), 0u) << e.Message.str();
    // The library's own checks were registered first and stay.
    AlleenDeChecksVanDeBibliotheek();
}

TEST_F(VerwijderTest, ConfirmedDeletionRemovesBarcodesExtraDataAndTheCard) {
    Kaarten("voor", 56);  // the card with number 56 lies in record 57
    _BestVerwijderControle_zelto();
    ztlib::ExBarcodeAccess toegang;
    ztlib::ExBarcode b;
    b.nr = 56;
    b.pnt = 57;
    b.barcode = "8711111111111";
    ASSERT_TRUE(toegang.ExtraBarcodesOpslaan(56, 57, {b}, false));
    toegang.CloseAll();

    // Extra data: entry 57 of the pointer file names the list at record 12.
    long lijst = 0, andere = 0;
    {
        ztlib::t_TekstCache exd("voor.exd", ztlib::NONE, false, true);
        for (int i = 0; i < 20 && lijst != 12; ++i)
            lijst = ztlib::SchrijfTekstLijstFile(exd, 0, std::vector<AnsiString>{"regel"}, 57);
        ASSERT_EQ(lijst, 12);
        andere = ztlib::SchrijfTekstLijstFile(exd, 0, std::vector<AnsiString>{"blijft"}, 3);
        ztlib::RecordCache<int32_t> exp("voor.exp", ztlib::NONE, false, true);
        exp.Store(57, 12);
        exp.Store(3, static_cast<int32_t>(andere));
    }

    TestDriver drv;
    // No: nothing changes.
    drv.expectMessage("Wilt u de opgegeven artikelkaart verwijderen?", IDNO);
    EXPECT_FALSE(BestVerwijderControleRegister::Verwijder("voor", 57, false));
    EXPECT_EQ(KaartNr("voor", 57), 56);

    drv.expectMessage("Wilt u de opgegeven artikelkaart verwijderen?", IDYES);
    EXPECT_TRUE(BestVerwijderControleRegister::Verwijder("voor", 57, false));
    ASSERT_EQ(drv.messages().size(), 2u);
    EXPECT_EQ(
        drv.messages()[1].text,
        "Wilt u de opgegeven artikelkaart verwijderen?\nDe volgende subgegevens worden ook verwijderd:\n"
        " - Extra barcodes");
    EXPECT_EQ(drv.messages()[1].caption, "Verwijderen artikel");
    EXPECT_EQ(drv.messages()[1].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

    EXPECT_EQ(KaartNr("voor", 57), 0);
    ztlib::t_ExBarcodes over;
    toegang.ExtraBarcodesInlezen(56, 57, over);
    EXPECT_TRUE(over.empty());
    ztlib::RecordCache<int32_t> exp("voor.exp", ztlib::NONE, true, true);
    EXPECT_EQ(exp.Record(57), 0);
    EXPECT_EQ(exp.Record(3), andere);
    ztlib::t_TekstCache exd("voor.exd", ztlib::NONE, true, true);
    std::vector<AnsiString> regels;
    ztlib::LeesTekstLijstFile(exd, 12, regels);
    EXPECT_TRUE(regels.empty());
    ztlib::LeesTekstLijstFile(exd, andere, regels);
    EXPECT_EQ(regels, std::vector<AnsiString>{"blijft"});
    EXPECT_EQ(Houder("voor"), 0);
}

TEST_F(VerwijderTest, ObjectionsAreShownAndNothingIsLockedOrDeleted) {
    Kaarten("best", 2);
    NepCtrl* eigen = Nep("eigen", "best", "extra");
    NepCtrl* alle = Nep("alle", "");
    eigen->m_Uitslag = 2;
    eigen->m_Melding = "Openstaande order";
    alle->m_Uitslag = 2;
    alle->m_Melding = "Saldo";

    TestDriver drv;
    drv.expectMessage("kan niet verwijderd worden", IDOK);
    EXPECT_FALSE(BestVerwijderControleRegister::Verwijder("best", 3, false));
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].text,
              "De opgegeven relatiekaart kan niet verwijderd worden om de volgende reden(en):\n"
              " - Openstaande order\n - Saldo");
    EXPECT_EQ(drv.messages()[0].caption, "Verwijderen relatie");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"eigen setup best", "alle setup best", "eigen controleer 2/3",
                                               "alle controleer 2/3", "eigen teardown", "alle teardown"}));
    EXPECT_EQ(KaartNr("best", 3), 2);

    // Quiet: no box, the same refusal.
    EXPECT_FALSE(BestVerwijderControleRegister::Verwijder("best", 3, true));
    EXPECT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(KaartNr("best", 3), 2);
}

TEST_F(VerwijderTest, QuietDeletionRunsOwnChecksBeforeThoseOfEveryFile) {
    Kaarten("best", 2);
    NepCtrl* alle = Nep("alle", "", "extra");
    Nep("eigen", "best");
    alle->m_Uitslag = 7;  // counts as nothing to report
    TestDriver drv;
    EXPECT_TRUE(BestVerwijderControleRegister::Verwijder("BEST", 2, true));
    EXPECT_TRUE(drv.messages().empty());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"eigen setup best", "alle setup best", "eigen controleer 1/2",
                                               "alle controleer 1/2", "eigen verwijder", "alle verwijder",
                                               "eigen teardown", "alle teardown"}));
    EXPECT_EQ(KaartNr("best", 2), 0);
    EXPECT_EQ(NepRecord("eigen"), 2);
    EXPECT_EQ(Houder("best"), 0);
    EXPECT_EQ(Houder("extra"), 0);
}

// A check or the removal that raises undoes every deletion, gives the locks
// back and tears the checks down.
TEST_F(VerwijderTest, AFailureHalfWayLeavesEverythingAsItWas) {
    Kaarten("voor", 3);
    _BestVerwijderControle_zelto();
    NepCtrl* nep = Nep("nep", "", "extra");
    ztlib::ExBarcode b;
    b.nr = 2;
    b.pnt = 3;
    b.barcode = "123";
    ztlib::ExBarcodeAccess toegang;
    ASSERT_TRUE(toegang.ExtraBarcodesOpslaan(2, 3, {b}, false));

    nep->m_Faalt = true;
    EXPECT_THROW(BestVerwijderControleRegister::Verwijder("voor", 3, true), Exception);
    ztlib::t_ExBarcodes over;
    toegang.ExtraBarcodesInlezen(2, 3, over);
    EXPECT_EQ(over.size(), 1u);
    EXPECT_EQ(NepRecord("nep"), 0);
    EXPECT_EQ(KaartNr("voor", 3), 2);
    EXPECT_EQ(Houder("voor"), 0);
    EXPECT_EQ(Houder("extra"), 0);
    EXPECT_EQ(m_Log.back(), "nep teardown");

    // The removal refused after the checks deleted: the card was removed
    // behind the register's back, its barcodes stay.
    nep->m_Faalt = false;
    {
        TBestSource bron("voor");
        bron.RemoveRecord(3);
    }
    EXPECT_THROW(BestVerwijderControleRegister::Verwijder("voor", 3, true), Exception);
    toegang.ExtraBarcodesInlezen(2, 3, over);
    EXPECT_EQ(over.size(), 1u);
    EXPECT_EQ(NepRecord("nep"), 0);
    EXPECT_EQ(Houder("voor"), 0);
}

}  // namespace

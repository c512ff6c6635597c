// The colour/size matrix of fashion articles: its lists, the matrix in
// memory, cells on file with their chain and index, the states of an
// article's matrix, and the delete check the package exports.
#include "Devudo/FashionKmb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/FaultHook.h"
#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Packages.h"
#include "testsupport/LockWait.h"

namespace {

using Devudo::FashionKmb;
using ztlib::BestVerwijderControleRegister;

class FashionKmbTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        devudotest::WriteFile(Data("voor.dbs"), "Artikel:\r\n20/01/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
    }
    // A card with that number; its record number.
    long Kaart(long nummer) {
        ztlib::TBestSource bron("voor");
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, "Jas " + IntToStr(static_cast<int>(nummer)));
        velden.Put(42, IntToStr(static_cast<int>(nummer)));
        const long recnr = bron.InsertRecordS(&velden);
        EXPECT_GT(recnr, 0);
        return recnr;
    }
    // An article with colours Blauw, Rood and sizes S, M, L stored.
    long MetMatrix(long nummer) {
        const long rec = Kaart(nummer);
        FashionKmb kmb;
        kmb.InlezenKmb(nummer, rec);
        kmb.AddKleur("Blauw");
        kmb.AddKleur("Rood");
        kmb.AddMaat("S");
        kmb.AddMaat("M");
        kmb.AddMaat("L");
        EXPECT_TRUE(kmb.PutKmb());
        return rec;
    }
    std::string Bestand(const char* naam) { return devudotest::ReadFile(Data(naam)); }
    Devudo::fashion_kmb_hfd_strukt Hfd(long rec) {
        Devudo::t_FileFashionKmbHfd c("fshkmb.pnt", ztlib::NONE, true, false);
        return c.Record(static_cast<int32_t>(rec));
    }
    static std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
};

TEST_F(FashionKmbTest, ListsAreKeptPerArticleAndReadBackOnlyByTheirOwner) {
    const long rec = Kaart(501);
    FashionKmb kmb;
    EXPECT_FALSE(kmb.InlezenKmb(501, rec)) << "no matrix yet";
    EXPECT_TRUE(kmb.AddKleur("Rood"));
    EXPECT_FALSE(kmb.AddKleur("Rood"));
    EXPECT_TRUE(kmb.AddKleur("rood")) << "names compare case-sensitively";
    EXPECT_TRUE(kmb.AddMaat("XL"));
    EXPECT_EQ(kmb.GetAantalKleuren(), 2u);
    kmb.ChangeKleur(2, " Wit ");
    kmb.ChangeKleur(3, "niet");
    EXPECT_EQ(kmb.GetKleur(3), "");
    EXPECT_EQ(kmb.GetKleurMaatRgl(2, 1), "K: Wit / M: XL");
    EXPECT_EQ(kmb.GetKleurMaatRgl(9, 1), "K:  / M: XL");
    ASSERT_TRUE(kmb.PutKmb());

    // The pointer record as stored: owner, no cells, both lists, no index.
    const std::string pnt = Bestand("fshkmb.pnt");
    ASSERT_EQ(pnt.size(), static_cast<size_t>(64 * rec));
    const std::string r = pnt.substr(static_cast<size_t>(64 * (rec - 1)));
    EXPECT_EQ(r.substr(0, 12), Int32(501) + Int32(0) + Int32(0));
    EXPECT_GE(*reinterpret_cast<const int32_t*>(r.data() + 12), 2);
    EXPECT_GE(*reinterpret_cast<const int32_t*>(r.data() + 16), 2);
    EXPECT_EQ(r.substr(20), std::string(44, '\0'));

    FashionKmb ander;
    ASSERT_TRUE(ander.InlezenKmb(501, rec));
    EXPECT_EQ(ander.GetAantalKleuren(), 2u);
    EXPECT_EQ(ander.GetKleur(1), "Rood");
    EXPECT_EQ(ander.GetMaat(1), "XL");
    // Another article number at that record, or a card that is not the article.
    EXPECT_FALSE(ander.InlezenKmb(502, rec));
    EXPECT_EQ(ander.GetAantalKleuren(), 0u);
    const long rec2 = Kaart(502);
    EXPECT_FALSE(ander.InlezenKmb(501, rec2));

    // Without an article the precondition names itself.
    FashionKmb leeg;
    try {
        leeg.AddKleur("x");
        FAIL() << "no precondition error";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(e.Message.str().substr(0, e.Message.str().find('\n')),
                  "Voorwaarde niet voldaan: ArtNr > 0 && ArtNrPnt > 0");
    }
    EXPECT_THROW(leeg.InlezenKmb(0, rec), ztlib::EMLogic);
    EXPECT_THROW(leeg.GetVoorraad(501, 0, 1, 1), ztlib::EMLogic);
    EXPECT_EQ(leeg.GetVoorraad(501, rec, 0, 1), 0.0);
    EXPECT_FALSE(leeg.UpdateVoorraad(501, rec, 1, 0, 5.0));
}

TEST_F(FashionKmbTest, TheMatrixInMemoryKeepsOldCellsAndListsTheSelection) {
    const long rec = MetMatrix(600);
    FashionKmb kmb;
    ASSERT_TRUE(kmb.InlezenKmb(600, rec));
    kmb.CreateMatrix(false);
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= 3; ++m) {
            FashionKmb::stKmbElem e;
            e.Voorraad = k * 10 + m;
            kmb.SetMatrixElem(k, m, e);
        }
    FashionKmb::stKmbElem e = kmb.GetMatrixElem(1, 3);
    e.Aantal = 2;
    kmb.SetMatrixElem(1, 3, e);
    e = kmb.GetMatrixElem(2, 1);
    e.Aantal = -1;
    kmb.SetMatrixElem(2, 1, e);
    EXPECT_EQ(kmb.GetMatrixElem(1, 4).Voorraad, 0.0) << "outside: cleared";
    kmb.SetMatrixElem(3, 1, e);
    EXPECT_EQ(kmb.GetMatrixElem(3, 1).Aantal, 0.0);

    ASSERT_TRUE(kmb.AddMaat("XL"));
    kmb.CreateMatrix(true);
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= 3; ++m) EXPECT_EQ(kmb.GetMatrixElem(k, m).Voorraad, k * 10 + m);
    EXPECT_EQ(kmb.GetMatrixElem(1, 3).Aantal, 2.0);
    EXPECT_EQ(kmb.GetMatrixElem(2, 4).Voorraad, 0.0);

    std::vector<FashionKmb::stKmbSelectie> lijst{{9, 9, 9}};
    ASSERT_TRUE(kmb.GetSelectieLijst(lijst));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ((std::vector<double>{1.0 * lijst[0].Kleur, 1.0 * lijst[0].Maat, lijst[0].Aantal,
                                   1.0 * lijst[1].Kleur, 1.0 * lijst[1].Maat, lijst[1].Aantal}),
              (std::vector<double>{1, 3, 2, 2, 1, -1}));

    kmb.CreateMatrix(false);
    EXPECT_FALSE(kmb.GetSelectieLijst(lijst));
    EXPECT_TRUE(lijst.empty());
}

TEST_F(FashionKmbTest, MatrixStatesFromNoneThroughDefinedToInUse) {
    const long zonder = Kaart(700);
    const long rec = MetMatrix(701);
    FashionKmb kmb;
    EXPECT_FALSE(kmb.KmbAanwezig(700, zonder));
    EXPECT_FALSE(kmb.KmbInGebruik(700, zonder));

    // Defined: lists, no cells.
    EXPECT_TRUE(kmb.KmbAanwezig(701, rec));
    EXPECT_FALSE(kmb.KmbInGebruik(701, rec));
    ASSERT_TRUE(kmb.InlezenKmb(701, rec));
    kmb.CreateMatrix(false);
    kmb.VulMatrix();
    EXPECT_FALSE(kmb.GetMatrixElem(1, 1).Aanwezig);
    EXPECT_EQ(kmb.GetVoorraad(701, rec, 2, 3), 0.0);

    // In use: the first delivery of a pair makes cell, link and index entry.
    ASSERT_TRUE(kmb.UpdateVoorraad(701, rec, 2, 3, 1.23456));
    EXPECT_TRUE(kmb.KmbInGebruik(701, rec));
    Devudo::fashion_kmb_hfd_strukt h = Hfd(rec);
    EXPECT_EQ(h.EersteCel, 2) << "record 1 heads the free list";
    EXPECT_EQ(h.LaatsteCel, 2);
    EXPECT_GT(h.IndexBlob, 0);
    ASSERT_TRUE(kmb.UpdateVoorraad(701, rec, 2, 3, 1.00001));
    EXPECT_EQ(Bestand("fshkmb.sub").size(), 2u * 117) << "no second cell for the same pair";
    EXPECT_DOUBLE_EQ(kmb.GetVoorraad(701, rec, 2, 3), 2.2346) << "sum rounded to 4 decimals";

    // A pair outside the lists still gets a cell; the matrix skips it.
    ASSERT_TRUE(kmb.UpdateVoorraad(701, rec, 5, 5, 4));
    h = Hfd(rec);
    EXPECT_EQ(h.EersteCel, 2);
    EXPECT_EQ(h.LaatsteCel, 3);
    ASSERT_TRUE(kmb.InlezenKmb(701, rec));
    kmb.CreateMatrix(false);
    kmb.VulMatrix();
    const FashionKmb::stKmbElem e = kmb.GetMatrixElem(2, 3);
    EXPECT_TRUE(e.Aanwezig);
    EXPECT_EQ(e.SubRecNr, 2);
    EXPECT_DOUBLE_EQ(e.Voorraad, 2.2346);
    EXPECT_TRUE(kmb.LoadElem(5, 5).Aanwezig);
    EXPECT_EQ(kmb.LoadElem(5, 5).Voorraad, 4.0);
    EXPECT_FALSE(kmb.LoadElem(1, 1).Aanwezig);

    // The cell record at its offsets and the index: 6 bytes per cell.
    const std::string sub = Bestand("fshkmb.sub");
    const char* cel = sub.data() + 117;
    EXPECT_EQ(std::string(cel, 16), Int32(0) + Int32(3) + Int32(701) + std::string("\2\0\3\0", 4));
    double voorraad = 0;
    std::memcpy(&voorraad, cel + 53, 8);
    EXPECT_DOUBLE_EQ(voorraad, 2.2346);
    const std::string idx = Bestand("fshkmb.idx");
    const size_t blok = static_cast<size_t>(h.IndexBlob - 1) * 512;
    EXPECT_EQ(idx.substr(blok, 4), Int32(12)) << "blob length: two entries";
    EXPECT_EQ(idx.substr(blok + 16, 12),
              std::string("\2\3", 2) + Int32(2) + std::string("\5\5", 2) + Int32(3));

    // Stock back at 0 keeps the matrix in use; SaveElem rewrites the cell.
    ASSERT_TRUE(kmb.UpdateVoorraad(701, rec, 2, 3, -2.2346));
    EXPECT_TRUE(kmb.KmbInGebruik(701, rec));
    FashionKmb::stKmbElem w = kmb.LoadElem(2, 3);
    w.Waarde1 = 7;
    ASSERT_TRUE(kmb.SaveElem(2, 3, w));
    EXPECT_EQ(Bestand("fshkmb.sub").size(), 3u * 117);
    EXPECT_EQ(kmb.LoadElem(2, 3).Waarde1, 7.0);
    EXPECT_FALSE(kmb.VerwijderKmb(701, rec)) << "a matrix in use stays";

    // Cells of another article number in the record: in use, not present.
    EXPECT_TRUE(kmb.KmbInGebruik(999, rec));
    EXPECT_FALSE(kmb.KmbAanwezig(999, rec));
}

TEST_F(FashionKmbTest, TheMatrixSurvivesCloseAllAndReopeningItsBlob) {
    const long rec = MetMatrix(800);
    FashionKmb kmb;
    ASSERT_TRUE(kmb.UpdateVoorraad(800, rec, 1, 1, 3));
    kmb.CloseAll();
    EXPECT_EQ(kmb.GetVoorraad(800, rec, 1, 1), 3.0) << "the index blob reopens";
    ASSERT_TRUE(kmb.UpdateVoorraad(800, rec, 1, 2, 4));
    ASSERT_TRUE(kmb.Lock());
    ASSERT_TRUE(kmb.UpdateVoorraad(800, rec, 1, 1, 1));
    ASSERT_TRUE(kmb.Unlock());
    ASSERT_TRUE(kmb.InlezenKmb(800, rec));
    ASSERT_TRUE(kmb.PutKmb());
    EXPECT_EQ(kmb.GetVoorraad(800, rec, 1, 1), 4.0);

    FashionKmb nieuw;
    EXPECT_EQ(nieuw.GetVoorraad(800, rec, 1, 1), 4.0);
    EXPECT_EQ(nieuw.GetVoorraad(800, rec, 1, 2), 4.0);
    ASSERT_TRUE(nieuw.InlezenKmb(800, rec));
    EXPECT_EQ(nieuw.GetAantalMaten(), 3u);
}

TEST_F(FashionKmbTest, ANewCellThatFailsHalfwayLeavesCellsChainAndIndexAsTheyWere) {
    const long rec = MetMatrix(900);
    FashionKmb kmb;
    ASSERT_TRUE(kmb.UpdateVoorraad(900, rec, 1, 1, 3));
    const std::string pnt = Bestand("fshkmb.pnt"), sub = Bestand("fshkmb.sub"), idx = Bestand("fshkmb.idx");
    // A new cell writes the cell, the old last cell and the index blob (the
    // pointer record's last cell among them); each write in turn fails.
    for (int n = 1; n <= 3; ++n) {
        ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, n, ztlib::StorageFault::Fail);
        EXPECT_ANY_THROW(kmb.UpdateVoorraad(900, rec, 2, 2, 5)) << "write " << n;
        ztlib::DisarmStorageFault();
        EXPECT_EQ(Bestand("fshkmb.pnt"), pnt) << n;
        EXPECT_EQ(Bestand("fshkmb.sub"), sub) << n;
        EXPECT_EQ(Bestand("fshkmb.idx"), idx) << n;
    }
    ASSERT_TRUE(kmb.UpdateVoorraad(900, rec, 2, 2, 5));
    EXPECT_EQ(kmb.GetVoorraad(900, rec, 2, 2), 5.0);
    EXPECT_EQ(kmb.GetVoorraad(900, rec, 1, 1), 3.0);
    EXPECT_EQ(Hfd(rec).LaatsteCel, 3);
}

TEST_F(FashionKmbTest, PutKmbWritesNothingWhenTheLockWaitIsCancelled) {
    const long rec = MetMatrix(950);
    const std::string pnt = Bestand("fshkmb.pnt"), kl = Bestand("fshkmbkl.tkt");
    FashionKmb kmb;
    ASSERT_TRUE(kmb.InlezenKmb(950, rec));
    kmb.AddKleur("Groen");
    TestDriver driver;
    zttest::AnnuleerLockWacht(driver, Data("fsh.lck"));
    EXPECT_FALSE(kmb.PutKmb());
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_EQ(Bestand("fshkmb.pnt"), pnt);
    EXPECT_EQ(Bestand("fshkmbkl.tkt"), kl);
}

// ---------------------------------------------------------------- delete check

class FashionVerwijderTest : public FashionKmbTest {
protected:
    void TearDown() override {
        for (auto& [naam, reg] : BestVerwijderControleRegister::s_Instances) delete reg;
        BestVerwijderControleRegister::s_Instances.clear();
        BestVerwijderControleRegister::s_Controles.clear();
        FashionKmbTest::TearDown();
    }
    // Registers the package's checks the way the card files' register does.
    void LaadPakket(const char* entry) {
        HMODULE module = LoadPackage("devudo.bpl");
        FARPROC adres = GetProcAddress(module, entry);
        ASSERT_NE(adres, nullptr) << entry;
        reinterpret_cast<void (*)()>(adres)();
        UnloadPackage(module);
    }
    long KaartNr(long rec) {
        ztlib::TBestSource bron("voor");
        long nr = 0;
        bron.ReadRecord(nullptr, rec, &nr);
        return nr;
    }
};

TEST_F(FashionVerwijderTest, TheExportRegistersOneMatrixCheckPerCall) {
    LaadPakket("_BestVerwijderControle_devudo");
    LaadPakket("_BestVerwijderControle_devudo");
    const auto& voor = BestVerwijderControleRegister::GetInstance("voor")->GetControles();
    ASSERT_EQ(voor.size(), 2u) << "each call registers one check";
    for (ztlib::BestVerwijderControle* c : voor) {
        EXPECT_NE(dynamic_cast<Devudo::FashionKmbVerwCtrl*>(c), nullptr);
        EXPECT_EQ(c->GetBestNaam(), "voor");
        EXPECT_EQ(c->GetLockNaam(), "fsh");
    }
    EXPECT_TRUE(BestVerwijderControleRegister::s_Controles.empty());
    EXPECT_TRUE(BestVerwijderControleRegister::GetInstance("best")->GetControles().empty())
        << "a customer card does not consult the matrix";
}

TEST_F(FashionVerwijderTest, StockKeepsTheCardAMatrixWithoutGoesAlongNoMatrixIsSilent) {
    const long voorraad = MetMatrix(11);
    const long zonderVoorraad = MetMatrix(12);
    const long geen = Kaart(13);
    {
        FashionKmb kmb;
        ASSERT_TRUE(kmb.UpdateVoorraad(11, voorraad, 1, 2, 1));
        ASSERT_TRUE(kmb.UpdateVoorraad(11, voorraad, 1, 2, -1));
    }
    LaadPakket("_BestVerwijderControle_devudo");
    ztlib::BestVerwijderControle* ctrl =
        BestVerwijderControleRegister::GetInstance("voor")->GetControles().at(0);

    AnsiString tekst = "onveranderd";
    EXPECT_EQ(ctrl->Controleer(11, voorraad, tekst), 2);
    EXPECT_EQ(tekst, "Er staat voorraad op bepaalde kleuren en maten");
    EXPECT_EQ(ctrl->Controleer(12, zonderVoorraad, tekst), 1);
    EXPECT_EQ(tekst, "Kleuren en maten");
    tekst = "onveranderd";
    EXPECT_EQ(ctrl->Controleer(13, geen, tekst), 0);
    EXPECT_EQ(tekst, "onveranderd");

    // Stock: refused with the reason, the card and its matrix stay.
    {
        TestDriver driver;
        driver.expectMessage("Er staat voorraad op bepaalde kleuren en maten", IDOK);
        EXPECT_FALSE(BestVerwijderControleRegister::Verwijder("voor", voorraad, false));
        EXPECT_EQ(driver.pendingExpectations(), 0);
    }
    EXPECT_EQ(KaartNr(voorraad), 11);
    EXPECT_EQ(FashionKmb().GetVoorraad(11, voorraad, 1, 2), 0.0);
    EXPECT_TRUE(FashionKmb().KmbInGebruik(11, voorraad));

    // No stock: the confirmation names the matrix, which goes with the card.
    const std::string kl = Bestand("fshkmbkl.tkt");
    {
        TestDriver driver;
        driver.expectMessage("Kleuren en maten", IDYES);
        EXPECT_TRUE(BestVerwijderControleRegister::Verwijder("voor", zonderVoorraad, false));
        EXPECT_EQ(driver.pendingExpectations(), 0);
    }
    EXPECT_EQ(KaartNr(zonderVoorraad), 0);
    const Devudo::fashion_kmb_hfd_strukt h = Hfd(zonderVoorraad);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h), 64), std::string(64, '\0'));
    EXPECT_FALSE(FashionKmb().KmbAanwezig(12, zonderVoorraad));
    EXPECT_NE(Bestand("fshkmbkl.tkt"), kl) << "the colour list was freed";
    FashionKmb andere;
    ASSERT_TRUE(andere.InlezenKmb(11, voorraad));
    EXPECT_EQ(andere.GetKleur(2), "Rood") << "the other article's lists stay";

    // No matrix: deleted quietly.
    EXPECT_TRUE(BestVerwijderControleRegister::Verwijder("voor", geen, true));
    EXPECT_EQ(KaartNr(geen), 0);
}

}  // namespace

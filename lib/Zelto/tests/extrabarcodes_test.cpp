// Extra barcodes: the stored layout, chains and the free list, the sorted
// search and its cache, the delete check, and the lock on a failed store.
#include "Zelto/articles/ExtraBarcodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "admin_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/ProductNameGuard.h"

using ztlib::BarcodeExtra;
using ztlib::ExBarcode;
using ztlib::ExBarcodeAccess;
using ztlib::t_ExBarcodes;

namespace {

std::string Int(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Dbl(double v) {
    return std::string(reinterpret_cast<const char*>(&v), 8);
}

ExBarcode Code(int32_t nr, int32_t pnt, const char* tekst, double aantal = 0, double prijs = 0) {
    ExBarcode b;
    b.nr = nr;
    b.pnt = pnt;
    b.barcode = tekst;
    b.aantal = aantal;
    b.brutoprijs = prijs;
    return b;
}

class ExtraBarcodesTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");
    }
    void TearDown() override { AdminTest::TearDown(); }
    std::string Rgl() { return zadmintest::ReadFile(Data("barcodeextra.rgl")); }
    std::string RglRecord(int nr) { return Rgl().substr(static_cast<size_t>(nr - 1) * 114, 114); }
    std::vector<std::string> Codes(ExBarcodeAccess& a, long pnt) {
        t_ExBarcodes lijst;
        a.ExtraBarcodesInlezen(0, pnt, lijst);
        std::vector<std::string> uit;
        for (const auto& b : lijst) uit.push_back(b.barcode.str());
        return uit;
    }
    int VoorHouder() { return std::atoi(zadmintest::ReadFile(Data("voor.lck")).c_str()); }
};

TEST_F(ExtraBarcodesTest, StoredRecordsFollowTheLayout) {
    ExBarcodeAccess a;
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 3, {Code(7, 3, "ABC", 6, 12.5), Code(7, 3, "def")}, true));
    EXPECT_EQ(VoorHouder(), 0);

    const std::string pnt = zadmintest::ReadFile(Data("barcodeextra.pnt"));
    ASSERT_EQ(pnt.size(), 3u * 48);
    EXPECT_EQ(pnt.substr(96), Int(2) + Int(3) + std::string(40, '\0'));

    ASSERT_EQ(Rgl().size(), 3u * 114);
    EXPECT_EQ(RglRecord(1), std::string(114, '\0'));
    std::string tekst = "ABC";
    tekst.resize(42, '\0');
    EXPECT_EQ(RglRecord(2),
              Int(7) + Int(3) + Int(0) + Int(3) + tekst + Dbl(6) + Dbl(12.5) + std::string(40, '\0'));
    EXPECT_EQ(RglRecord(3).substr(0, 16), Int(7) + Int(3) + Int(2) + Int(0));
    EXPECT_EQ(Codes(a, 3), (std::vector<std::string>{"ABC", "def"}));
}

TEST_F(ExtraBarcodesTest, ChainsAreFreedToTheFrontOfTheFreeList) {
    ExBarcodeAccess a;
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 1, {Code(1, 1, "x")}, false));  // record 2
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(
        0, 2, {Code(2, 2, "a"), Code(2, 2, "b"), Code(2, 2, "c"), Code(2, 2, "d"), Code(2, 2, "e")}, false));
    // Three after five: the first three freed records are used again.
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {Code(2, 2, "p"), Code(2, 2, "q"), Code(2, 2, "r")}, false));
    EXPECT_EQ(Codes(a, 2), (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(RglRecord(3).substr(16, 1), "p");
    EXPECT_EQ(RglRecord(5).substr(16, 1), "r");
    EXPECT_EQ(RglRecord(1).substr(12, 4), Int(6));  // the other two stay free
    EXPECT_EQ(RglRecord(6), std::string(12, '\0') + Int(7) + std::string(98, '\0'));
    EXPECT_EQ(RglRecord(7), std::string(114, '\0'));

    // An empty list frees the chain and zeroes the pointer record.
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {}, false));
    EXPECT_TRUE(Codes(a, 2).empty());
    EXPECT_EQ(zadmintest::ReadFile(Data("barcodeextra.pnt")).substr(48, 48), std::string(48, '\0'));
    EXPECT_EQ(RglRecord(1).substr(12, 4), Int(3));
    EXPECT_EQ(Codes(a, 1), std::vector<std::string>{"x"});
    // A pointer record beyond the end of the file: no barcodes.
    EXPECT_TRUE(Codes(a, 40).empty());
}

TEST_F(ExtraBarcodesTest, SearchCases) {
    ExBarcodeAccess a;
    const std::string lang(45, '7');
    ASSERT_TRUE(
        a.ExtraBarcodesOpslaan(0, 4, {Code(10, 4, "AbC1", 2, 3.5), Code(10, 4, lang.c_str())}, false));
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 5, {Code(11, 5, "abc1", 1, 1)}, false));
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 6, {Code(0, 6, "nul"), Code(12, 0, "geenpnt")}, false));

    struct Geval {
        const char* waarom;
        std::string tekst;
        size_t aantal;
    } gevallen[] = {
        {"capitals and small letters are one barcode, two articles have it", "ABC1", 2},
        {"a leading blank makes another barcode", " abc1", 0},
        {"longer than 40: stored cut, the full text is not found", lang, 0},
        {"longer than 40: the first 40 are found", lang.substr(0, 40), 1},
        {"a card number of 0 is never found", "nul", 0},
        {"a record number of 0 is never found", "geenpnt", 0},
        {"unknown", "onbekend", 0},
    };
    BarcodeExtra extra;
    for (const auto& g : gevallen) {
        t_ExBarcodes gevonden{Code(1, 1, "al")};
        EXPECT_EQ(extra.ZoekBarcode(g.tekst.c_str(), gevonden), static_cast<int>(g.aantal)) << g.waarom;
        EXPECT_EQ(gevonden.size(), g.aantal + 1) << g.waarom;  // appended, not cleared
        double aantal = -1, prijs = -1;
        const long pnt = extra.ZoekBarcode(g.tekst.c_str(), aantal, prijs);
        EXPECT_EQ(pnt != 0, g.aantal > 0) << g.waarom;
        if (pnt == 0) {
            EXPECT_TRUE(aantal == 0.0 && prijs == 0.0) << g.waarom;
        }
    }
    double aantal = 0, prijs = 0;
    const long pnt = extra.ZoekBarcode("abC1", aantal, prijs);
    EXPECT_TRUE((pnt == 4 && aantal == 2 && prijs == 3.5) || (pnt == 5 && aantal == 1 && prijs == 1));
}

TEST_F(ExtraBarcodesTest, ASearchSeesTheFileAsItIsUnlessItHoldsASnapshot) {
    BarcodeExtra leeg;
    double aantal = 0, prijs = 0;
    EXPECT_EQ(leeg.ZoekBarcode("111", aantal, prijs), 0);  // no file yet

    ExBarcodeAccess a;
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {Code(1, 2, "111")}, false));
    BarcodeExtra eerste;
    EXPECT_EQ(eerste.ZoekBarcode("111", aantal, prijs), 2);

    // Changed in place at once (same size): a new object sees it, the old
    // one keeps its snapshot until told.
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {Code(1, 2, "222")}, false));
    EXPECT_EQ(BarcodeExtra().ZoekBarcode("111", aantal, prijs), 0);
    EXPECT_EQ(BarcodeExtra().ZoekBarcode("222", aantal, prijs), 2);
    EXPECT_EQ(eerste.ZoekBarcode("111", aantal, prijs), 2);
    eerste.UpdateBarcodes();
    EXPECT_EQ(eerste.ZoekBarcode("111", aantal, prijs), 0);

    // Another workstation rewrites the record's text behind this process.
    std::string rgl = Rgl();
    rgl.replace(114 + 16, 3, "333");
    zadmintest::WriteFile(Data("barcodeextra.rgl"), rgl);
    EXPECT_EQ(BarcodeExtra().ZoekBarcode("333", aantal, prijs), 2);
}

TEST_F(ExtraBarcodesTest, TheDeleteCheckReportsAndRemovesTheBarcodes) {
    ExBarcodeAccess a;
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {Code(1, 2, "111")}, false));
    ztlib::ExtraBarcodesVerwCtrl ctrl;
    EXPECT_EQ(ctrl.GetBestNaam(), "voor");
    EXPECT_EQ(ctrl.GetLockNaam(), "");
    ctrl.Setup("voor");
    AnsiString melding = "blijft";
    EXPECT_EQ(ctrl.Controleer(9, 3, melding), 0);
    EXPECT_EQ(melding, "blijft");
    EXPECT_EQ(ctrl.Controleer(1, 2, melding), 1);
    EXPECT_EQ(melding, "Extra barcodes");
    ctrl.Verwijder(1, 2);
    ctrl.TearDown();
    EXPECT_TRUE(Codes(a, 2).empty());
}

TEST_F(ExtraBarcodesTest, ARecordFileErrorGivesTheLockBackAndChangesNothing) {
    ExBarcodeAccess a;
    ASSERT_TRUE(a.ExtraBarcodesOpslaan(0, 2, {Code(1, 2, "111")}, false));
    // A damaged pointer: its chain starts beyond the end of the file.
    std::string pnt = zadmintest::ReadFile(Data("barcodeextra.pnt"));
    const std::string voor = Rgl();
    pnt.replace(48, 4, Int(90));
    zadmintest::WriteFile(Data("barcodeextra.pnt"), pnt);
    a.CloseAll();
    EXPECT_THROW(a.ExtraBarcodesOpslaan(0, 2, {Code(1, 2, "444")}, true), ztlib::EMRCorrupt);
    EXPECT_EQ(VoorHouder(), 0);
    EXPECT_EQ(Rgl(), voor);
    EXPECT_EQ(zadmintest::ReadFile(Data("barcodeextra.pnt")), pnt);
    EXPECT_THROW(a.ExtraBarcodesOpslaan(0, 0, {}, true), ztlib::EMLogic);
    EXPECT_EQ(VoorHouder(), 0);
}

}  // namespace

// Data records of a card file: slots end to end in the OEM code page, the
// header record, the free list and reading cards.
#include <gtest/gtest.h>

#include <string>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "rtl/CodePage.h"

using ztlib::BestSourceTestAccess;
using ztlib::TBestSource;

namespace {

// Memo code 4, name 5, card number 3: records of 12 bytes.
const std::string kKlein =
    zcardtest::Crlf({"[0]Memo:", "04/18/01/11", "Naam:", "05/03/01/11", "[42]Nr:", "03/19/01/11"});

class BestRecordTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("klein", kKlein);
    }
    std::string Bytes() { return zadmintest::ReadFile(Data("klein")); }

    // What a card insert does with the raw members: a record, the values, the write.
    static long Voeg(TBestSource& bron, const char* memo, const char* naam, const char* nr) {
        const long recnr = bron.GetFreeRecord();
        bron.Get(recnr);
        bron.SetFieldTekst(0, memo);
        bron.SetFieldTekst(1, naam);
        bron.SetFieldTekst(42, nr);
        bron.Put(recnr);
        return recnr;
    }
};

TEST_F(BestRecordTest, InsertDeleteInsertGivesTheseBytes) {
    TBestSource bron("klein");
    EXPECT_EQ(Voeg(bron, "anna", "Anna", "001"), 2);
    // Header: slot 0 "2", slot 1 "0", slot 42 blank.
    EXPECT_EQ(Bytes(), std::string("2   0       ") + "annaAnna 001");
    EXPECT_EQ(Voeg(bron, "bert", "Bert", "002"), 3);
    EXPECT_EQ(Bytes(), std::string("3   0       ") + "annaAnna 001" + "bertBert 002");

    BestSourceTestAccess::VrijRecord(bron, 2);
    // Record 2 heads the free list; it holds the old head "0" and zeros in slot 42.
    EXPECT_EQ(Bytes(), std::string("3   2       ") + "    0    000" + "bertBert 002");

    EXPECT_EQ(Voeg(bron, "carl", "Carl", "003"), 2);
    EXPECT_EQ(Bytes(), std::string("3   0       ") + "carlCarl 003" + "bertBert 002");
    EXPECT_EQ(bron.AantalRecords(), 3);
}

TEST_F(BestRecordTest, FreeListIsLastInFirstOut) {
    TBestSource bron("klein");
    for (const char* nr : {"001", "002", "003", "004"}) Voeg(bron, "x", "x", nr);
    BestSourceTestAccess::VrijRecord(bron, 3);
    BestSourceTestAccess::VrijRecord(bron, 5);
    EXPECT_EQ(bron.GetDirect(1, 1), "5");
    EXPECT_EQ(bron.GetFreeRecord(), 5);
    EXPECT_EQ(bron.GetDirect(1, 1), "3");
    EXPECT_EQ(bron.GetFreeRecord(), 3);
    EXPECT_EQ(bron.GetDirect(1, 1), "0");
    EXPECT_EQ(bron.GetFreeRecord(), 6);
    EXPECT_EQ(bron.GetDirect(1, 0), "6");
}

TEST_F(BestRecordTest, FreeListPointingAtACardIsRefusedAndChangesNothing) {
    TBestSource bron("klein");
    Voeg(bron, "anna", "Anna", "001");
    Voeg(bron, "bert", "Bert", "002");
    const struct {
        const char* reden;
        const char* kop;
    } gevallen[] = {
        {"head names a record holding a card", "3   2       "},
        {"head names the header itself", "3   1       "},
        {"head beyond the end of the file", "3   9       "},
    };
    for (const auto& geval : gevallen) {
        const std::string kaarten = "annaAnna 001bertBert 002";
        zadmintest::WriteFile(Data("klein"), geval.kop + kaarten);
        EXPECT_THROW(bron.GetFreeRecord(), ztlib::EMRFileCorrupt) << geval.reden;
        EXPECT_EQ(Bytes(), geval.kop + kaarten) << geval.reden;
    }
}

TEST_F(BestRecordTest, ValuesAreStoredInOemBlankPaddedAndCut) {
    TBestSource bron("klein");
    bron.Get(2);
    bron.SetFieldTekst(0, "ab  ");
    bron.SetFieldTekst(1, "Caf\xE9s en meer");  // é is 0xE9 in 1252, 0x82 in 850
    bron.SetFieldTekst(42, "7");
    bron.Put(2);
    EXPECT_EQ(Bytes().substr(12), "ab  Caf\x82s7  ");

    TBestSource lezer("klein");
    EXPECT_EQ(lezer.Get(2), 2);
    EXPECT_EQ(lezer.GetFieldDOS(0), "ab");
    EXPECT_EQ(lezer.GetFieldDOS(1), "Caf\xE9s");
    EXPECT_EQ(lezer.GetFieldDOS(42), "7");
    EXPECT_EQ(lezer.GetRecordNummer(), 2);
}

TEST_F(BestRecordTest, ReadersStopAtAZeroByteAndPastTheEnd) {
    zadmintest::WriteFile(Data("klein"), std::string("2   0       ") + std::string(" ab\0Jo\0\0\0\0 5", 12));
    TBestSource bron("klein");
    EXPECT_EQ(bron.Get(2), 2);
    EXPECT_EQ(bron.GetFieldDOS(0), "ab");
    EXPECT_EQ(bron.GetFieldDOS(1), "Jo");
    EXPECT_EQ(bron.GetFieldDOS(42), "");

    EXPECT_EQ(bron.Get(9), 0);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(bron.GetFieldDOS(i), "") << i;
    EXPECT_EQ(bron.GetRecordNummer(), 9);
}

TEST_F(BestRecordTest, GetDirectLeavesTheCurrentCardAlone) {
    TBestSource bron("klein");
    Voeg(bron, "anna", "Anna", "001");
    Voeg(bron, "bert", "Bert", "002");
    bron.Get(2);
    EXPECT_EQ(bron.GetDirect(3, 1), "Bert");
    EXPECT_EQ(bron.GetDirect(3, 5), "");  // an undefined slot
    EXPECT_EQ(bron.GetRecordNummer(), 2);
    EXPECT_EQ(bron.GetFieldDOS(1), "Anna");
    EXPECT_THROW(bron.GetDirect(0, 1), ztlib::EMLogic);
    EXPECT_THROW(bron.GetDirect(2, 48), ztlib::EMLogic);
}

TEST_F(BestRecordTest, ReadRecordGivesValuesInBothOrdersAndTheCardNumber) {
    TBestSource bron("klein");
    Voeg(bron, "anna", "Anna", "017");
    Voeg(bron, "bert", "Bert", "x");

    TStringList velden;
    long kaartnr = -1;
    EXPECT_EQ(bron.ReadRecord(&velden, 2, &kaartnr), 3);
    EXPECT_EQ(kaartnr, 17);
    EXPECT_EQ(velden.GetCommaText(), "anna,Anna,017");
    EXPECT_EQ(bron.ReadRecordS(&velden, 3, &kaartnr), 3);
    EXPECT_EQ(kaartnr, 0);  // not a number
    ASSERT_EQ(velden.Count, 48);
    EXPECT_EQ(velden.Get(1), "Bert");
    EXPECT_EQ(velden.Get(42), "x");

    TStringList huidig;
    bron.GetStringListS(&huidig);
    EXPECT_EQ(huidig.Count, 48);
    EXPECT_EQ(huidig.Get(0), "bert");
    bron.GetStringListS(nullptr);

    EXPECT_THROW(bron.ReadRecord(&velden, 0), ztlib::EMLogic);
    try {
        bron.Get(0);
        FAIL();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(std::string(e.Message.c_str()).rfind("Voorwaarde niet voldaan: record_nr > 0\n", 0), 0u);
    }
}

TEST_F(BestRecordTest, ClosingKeepsTheObjectUsable) {
    TBestSource bron("klein");
    Voeg(bron, "anna", "Anna", "001");
    bron.CloseBest();
    EXPECT_EQ(bron.GetRecordNummer(), 0);
    EXPECT_EQ(bron.AantalRecords(), 2);
    bron.SetFlushMode(false);
    Voeg(bron, "bert", "Bert", "002");
    bron.Flush();
    EXPECT_EQ(bron.GetDirect(3, 1), "Bert");
}

TEST_F(BestRecordTest, RereadingTheLayoutReadsRecordsAtTheNewLength) {
    TBestSource bron("klein");
    Voeg(bron, "anna", "Anna", "001");
    EXPECT_EQ(bron.AantalRecords(), 2);
    // Name 17 long: one record of 24 bytes.
    Layout("klein",
           zcardtest::Crlf({"[0]Memo:", "04/18/01/11", "Naam:", "17/03/01/11", "[42]Nr:", "03/19/01/11"}));
    bron.ReadLayout();
    EXPECT_EQ(bron.Get(1), 1);
    EXPECT_EQ(bron.GetFieldDOS(1), "0       annaAnna");
    EXPECT_EQ(bron.GetFieldDOS(42), "001");
}

TEST_F(BestRecordTest, DataFileOfTheWrongSizeIsRefused) {
    zadmintest::WriteFile(Data("klein"), std::string(13, ' '));
    TBestSource bron("klein");
    EXPECT_THROW(bron.Get(1), ztlib::EMRFileCorrupt);
}

TEST_F(BestRecordTest, ExtraRecordsReadTrimmedWithEmptyValuesPerType) {
    zadmintest::WriteFile(
        Data("klein.dbg"),
        zcardtest::Crlf({"aantal velden=5", "{velden}", "Tekst", "4/0/0/1/1", "veldtype=0", "Aantal",
                         "3/0/0/2/1", "veldtype=1", "Prijs", "6/0/0/3/1", "veldtype=3.2", "Actief",
                         "1/0/0/4/1", "veldtype=4j", "Kleur", "5/0/0/5/1", "veldtype=5,rood/blauw/"}));
    // Record 2 holds values, record 3 is blank, record 4 lies beyond the end.
    zadmintest::WriteFile(Data("klein.exg"),
                          std::string(19, ' ') + " ab  12  1,50nblauw" + std::string(19, ' '));
    TBestSource bron("klein");
    TStringList waarden;
    bron.ReadERecord(2, &waarden);
    EXPECT_EQ(waarden.GetCommaText(), "ab,12,\"1,50\",n,blauw");
    EXPECT_EQ(bron.GetEField(2), "1,50");
    EXPECT_EQ(bron.GetEField(-1), "");
    EXPECT_THROW(bron.GetEField(5), ztlib::EMLogic);

    for (long recnr : {3L, 4L}) {
        bron.ReadERecord(recnr, &waarden);
        ASSERT_EQ(waarden.Count, 5);
        EXPECT_EQ(waarden.Get(0), "") << recnr;
        EXPECT_EQ(waarden.Get(1), "0") << recnr;
        EXPECT_EQ(waarden.Get(2), "  0,00") << recnr;
        EXPECT_EQ(waarden.Get(3), "j") << recnr;
        EXPECT_EQ(waarden.Get(4), "rood") << recnr;
    }
}

}  // namespace

// Reservations: the reading of a check-in and its line, the reservation
// cursor, the queries of a reservation in memory and the end-date check over
// the day index.
#include "Zelto/relations/RsvReservering.h"

#include <gtest/gtest.h>

#include "Zelto/relations/ReserveringAccess.h"
#include "Zelto/relations/RsvCursor.h"
#include "rsv_test_helper.h"

using namespace ztlib;
using zrsvtest::Rec;
using zrsvtest::Verblijf;

namespace {

using Lijst = std::vector<AnsiString>;

class RsvReserveringTest : public zrsvtest::RsvTest {
protected:
    // Line 2 of 2026: reservation 5, room 12, 3 to 10 March, checked in as 2.
    static Rec Regel() {
        return Rec(136)
            .I32(0, 5)
            .Datum(4, 3, 3, 2026)
            .Datum(8, 10, 3, 2026)
            .I16(12, 62)
            .I32(14, 12)
            .F64(18, 95.5)
            .F64(26, 668.5)
            .Txt(34, "WEEK +0")
            .Txt(55, "Voorjaar")
            .I32(76, 3)
            .I32(96, 2)
            .I16(100, 0x0102)
            .I16(102, -1)
            .I32(104, 14);
    }
    // Check-in 2 of 2026: line 2, in 3 March 15:00, out 10 March 10:30,
    // guests 1 -> 2, products on registration 2026.44.
    static Rec InCheck() {
        return Rec(71)
            .I32(0, 5)
            .I32(4, 2)
            .DatumTijd(8, 3, 3, 2026, 15, 0, 0)
            .U8(15, 1)
            .DatumTijd(16, 10, 3, 2026, 10, 30, 0)
            .I32(23, 1)
            .I16(31, 2026)
            .I32(33, 44)
            .U8(37, 1);
    }
    void Gasten() {
        const long t = SchrijfTekstLijst("rsv_persoon.tkt", 0, Lijst{"Jansen", "Piet"}, 1);
        Bestand("rsv_persoon.dat", {Rec(56).I32(0, 1).I32(4, static_cast<int32_t>(t)).I32(12, 2),
                                    Rec(56).I32(0, 2).I32(8, 1).I32(16, 900)});
    }
};

// ---- reading a check-in

TEST_F(RsvReserveringTest, TheLineOfACheckIn) {
    Bestand("rsv_resrgl26.dat", {Rec(136), Regel()});
    Bestand("rsv_incheck26.dat", {Rec(71), InCheck()});
    Gasten();
    ReserveringAccess access;
    const stRes r = access.LeesResOpIncheck(JaarNr(2026, 2), true);
    EXPECT_EQ(r.regelRecNr, 2);
    EXPECT_EQ(r.resNr, JaarNr(2026, 5));
    EXPECT_EQ(r.begin, EncodeDate(2026, 3, 3));
    EXPECT_EQ(r.eind, EncodeDate(2026, 3, 10));
    EXPECT_EQ(r.kamerNr, 12);
    EXPECT_EQ(r.tariefPrijs, 95.5);
    EXPECT_EQ(r.totaalPrijs, 668.5);
    EXPECT_EQ(r.tariefTekst, "WEEK +0");
    EXPECT_EQ(r.periodeTekst, "Voorjaar");
    EXPECT_FALSE(r.nieuw);
    EXPECT_FALSE(r.inTekening);
    EXPECT_EQ(r.resType, 2);
    EXPECT_EQ(r.personen, -1);
    EXPECT_EQ(r.verplaatstNaar, 14);
    EXPECT_EQ(r.soortIndex, -1);
    EXPECT_EQ(r.periodeIndex, -1);
    EXPECT_TRUE(r.tariefMatrix.empty());
    EXPECT_EQ(r.kamerType.recNr, 0);
    EXPECT_EQ(r.inCheck.inCheckNr, JaarNr(2026, 2));
    EXPECT_EQ(r.inCheck.inCheckDatum, EncodeDateTime(2026, 3, 3, 15, 0, 0, 0));
    EXPECT_TRUE(r.inCheck.uitgecheckt);
    EXPECT_EQ(r.inCheck.uitCheckDatum, EncodeDateTime(2026, 3, 10, 10, 30, 0, 0));
    EXPECT_EQ(r.inCheck.regNr, JaarNr(2026, 44));
    EXPECT_EQ(r.inCheck.regProducten, 1);
    ASSERT_EQ(r.inCheck.personen.size(), 2u);
    EXPECT_EQ(r.inCheck.personen[0].GetNaam({}), "Jansen, Piet");
    EXPECT_EQ(r.inCheck.personen[1].relNr, 900);

    EXPECT_TRUE(access.LeesResOpIncheck(JaarNr(2026, 2), false).inCheck.personen.empty());
}

TEST_F(RsvReserveringTest, ACheckInWithOrWithoutItsGuests) {
    Bestand("rsv_incheck26.dat", {Rec(71), InCheck(), Rec(71).I32(4, 2)});
    Gasten();
    ReserveringAccess access;
    const stInCheck met = access.LeesIncheck(JaarNr(2026, 2), true);
    EXPECT_EQ(met.personen.size(), 2u);
    EXPECT_TRUE(met.uitgecheckt);
    const stInCheck zonder = access.LeesIncheck(JaarNr(2026, 2), false);
    EXPECT_TRUE(zonder.personen.empty());
    EXPECT_EQ(zonder.regNr, JaarNr(2026, 44));
    // First guest 0: no guests even when asked.
    EXPECT_TRUE(access.LeesIncheck(JaarNr(2026, 3), true).personen.empty());
}

TEST_F(RsvReserveringTest, ACheckInBeyondItsFileAndKeysOutOfRange) {
    Bestand("rsv_resrgl26.dat", {Rec(136), Regel()});
    Bestand("rsv_incheck26.dat", {Rec(71), InCheck()});
    ReserveringAccess access;
    const stInCheck leeg = access.LeesIncheck(JaarNr(2026, 9), true);
    EXPECT_EQ(leeg.inCheckNr, JaarNr(2026, 9));
    EXPECT_EQ(leeg.inCheckDatum, 0.0);
    EXPECT_FALSE(leeg.uitgecheckt);
    EXPECT_TRUE(leeg.personen.empty());
    // Its line number is 0: no record of the line file.
    EXPECT_THROW(access.LeesResOpIncheck(JaarNr(2026, 9), true), EMLogic);
    EXPECT_THROW(access.LeesResOpIncheck(JaarNr(), false), EMLogic);
    EXPECT_THROW(access.LeesIncheck(JaarNr(2080, 1), false), EMLogic);
}

// ---- the cursor

class RsvCursorTest : public RsvReserveringTest {
protected:
    void SetUp() override {
        RsvReserveringTest::SetUp();
        // Reservation 1: rooms chained 12, 3, 7; room 3 checked in (check-in 2).
        zrsvtest::ResBestanden b;
        zrsvtest::SlaReserveringOp(b, 2026, EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 10),
                                   {{EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 10), 12},
                                    {EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 10), 3, 0, 2},
                                    {EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 10), 7}});
        zrsvtest::SlaReserveringOp(b, 2026, EncodeDate(2026, 4, 1), EncodeDate(2026, 4, 2),
                                   {{EncodeDate(2026, 4, 1), EncodeDate(2026, 4, 2), 5}},
                                   {"Pietersen", "Klaas"});
        Bestand("rsv_incheck26.dat", {Rec(71), InCheck()});
        Gasten();
    }
};

TEST_F(RsvCursorTest, AtTakesTheNumbersOfTheYear) {
    EXPECT_EQ(GetReserveringCount(2026), 2);
    EXPECT_EQ(GetReserveringCount(2027), 0);
    RsvReserveringCursorRandom cursor;
    const t_resReadOptions alles{resLeesAlles};
    EXPECT_FALSE(cursor.At(2026, 0, alles));
    EXPECT_FALSE(cursor.At(2026, 3, alles));
    EXPECT_FALSE(cursor.At(2027, 1, alles));
    EXPECT_EQ(cursor->resnr, JaarNr());
    EXPECT_TRUE(cursor.At(2026, 2, alles));
    EXPECT_EQ((*cursor).resnr, JaarNr(2026, 2));
    EXPECT_TRUE(cursor.At(2026, 1, alles));
    EXPECT_EQ(cursor->boeknr, "26.00001");
    // A failed move keeps the reservation read last.
    EXPECT_FALSE(cursor.At(2026, 3, alles));
    EXPECT_EQ(cursor->resnr, JaarNr(2026, 1));
    EXPECT_FALSE(cursor.Next());
    EXPECT_FALSE(cursor.Prev());
    EXPECT_EQ(cursor->resnr, JaarNr(2026, 1));
    EXPECT_EQ(cursor->regels.size(), 3u);
}

TEST_F(RsvCursorTest, LinesComeByRoomWithTheirCheckIns) {
    RsvReserveringCursorRandom cursor;
    ASSERT_TRUE(cursor.At(2026, 1, t_resReadOptions{resLeesAlles}));
    const RsvReservering& res = *cursor;
    ASSERT_EQ(res.regels.size(), 3u);
    EXPECT_EQ(res.regels[0].kamerNr, 3);
    EXPECT_EQ(res.regels[1].kamerNr, 7);
    EXPECT_EQ(res.regels[2].kamerNr, 12);
    EXPECT_EQ(res.regels[2].regelRecNr, 2);
    EXPECT_EQ(res.regels[0].resNr, JaarNr(2026, 1));
    EXPECT_EQ(res.regels[0].inCheck.inCheckNr, JaarNr(2026, 2));
    EXPECT_EQ(res.regels[0].inCheck.regNr, JaarNr(2026, 44));
    EXPECT_EQ(res.regels[0].inCheck.personen.size(), 2u);
    EXPECT_EQ(res.regels[1].inCheck.inCheckNr, JaarNr());
    EXPECT_TRUE(res.regels[1].inCheck.personen.empty());
    // Without texts: one empty line each of the two typed texts.
    EXPECT_EQ(res.resgeg, Lijst({""}));
    EXPECT_EQ(res.extra, Lijst({""}));
    EXPECT_TRUE(res.rellabel.empty());
    EXPECT_TRUE(res.relgeg.empty());
    EXPECT_FALSE(res.IsVolledigOpenstaand());
    EXPECT_EQ(res.GetProductenRegNr(), JaarNr(2026, 44));

    ASSERT_TRUE(cursor.At(2026, 2, t_resReadOptions{}));
    EXPECT_EQ(cursor->resgeg, Lijst({"Pietersen", "Klaas"}));
    EXPECT_TRUE(cursor->IsVolledigOpenstaand());
}

TEST_F(RsvCursorTest, EmptyAndFullOptionSetsReadTheSame) {
    RsvReserveringCursorRandom a, b;
    ASSERT_TRUE(a.At(2026, 1, t_resReadOptions{}));
    ASSERT_TRUE(b.At(2026, 1, t_resReadOptions{resLeesAlles}));
    ASSERT_EQ(a->regels.size(), b->regels.size());
    for (size_t i = 0; i < a->regels.size(); ++i) {
        EXPECT_EQ(a->regels[i].kamerNr, b->regels[i].kamerNr);
        EXPECT_EQ(a->regels[i].inCheck.personen.size(), b->regels[i].inCheck.personen.size());
    }
}

TEST_F(RsvReserveringTest, EveryHeaderFieldReachesItsMember) {
    const long geg = SchrijfTekstLijst("rsv_resgeg26.tkt", 0, Lijst{"Gast"}, 1);
    const long ext = SchrijfTekstLijst("rsv_resext26.tkt", 0, Lijst{"Extra", "tekst"}, 1);
    const long lbl = SchrijfTekstLijst("rsv_resrel26.tkt", 0, Lijst{"Naam", "Plaats"}, 1);
    const long rel = SchrijfTekstLijst("rsv_resrel26.tkt", 0, Lijst{"Bakker BV", "Ede"}, 1);
    Rec kop(117);
    kop.I16(0, 0x0163)  // status 99 in the low byte
        .DatumTijd(2, 1, 2, 2026, 9, 15, 30)
        .I32(9, static_cast<int32_t>(geg))
        .I32(13, static_cast<int32_t>(ext))
        .I32(17, 3100)
        .I32(21, 31)
        .I32(25, 8)
        .I32(29, 9)
        .I16(33, 0x0201)
        .Datum(37, 3, 3, 2026)
        .Datum(41, 10, 3, 2026)
        .I16(45, 62)
        .I16(47, -2)
        .F64(49, 1234.56)
        .I32(73, 17)
        .I16(77, 1)
        .I16(79, 2)
        .I16(81, 0x0301)
        .Txt(83, std::string("\x01\x00\x01\x00\x00\x00\x00\x00\x00\x01", 10))
        .I32(97, 4)
        .I32(101, static_cast<int32_t>(lbl))
        .I32(105, static_cast<int32_t>(rel));
    Bestand("rsv_reshfd26.dat", {kop});
    RsvReserveringCursorRandom cursor;
    ASSERT_TRUE(cursor.At(2026, 1, t_resReadOptions{resLeesAlles}));
    const RsvReservering& r = *cursor;
    EXPECT_EQ(r.status, 99);
    EXPECT_EQ(r.regdatum, EncodeDateTime(2026, 2, 1, 9, 15, 30, 0));
    EXPECT_EQ(r.begindatum, EncodeDate(2026, 3, 3));
    EXPECT_EQ(r.einddatum, EncodeDate(2026, 3, 10));
    EXPECT_EQ(r.aankomstdagnr, 62);
    EXPECT_EQ(r.aantalkamers, -2);
    EXPECT_EQ(r.totbedrag, 1234.56);
    EXPECT_EQ(r.wijzignr, 17);
    EXPECT_EQ(r.relnr, 3100);
    EXPECT_EQ(r.relpnt, 31);
    EXPECT_EQ(r.prodeerste, 8);
    EXPECT_EQ(r.prodlaatste, 9);
    EXPECT_EQ(r.metprod, 1);
    EXPECT_EQ(r.restype, 1);
    EXPECT_EQ(r.nationaliteit, 2);
    EXPECT_EQ(r.zakpriv, 1);
    EXPECT_EQ(r.extras, (std::array<uint8_t, 10>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.groepnr, 4);
    EXPECT_EQ(r.resgeg, Lijst({"Gast"}));
    EXPECT_EQ(r.extra, Lijst({"Extra", "tekst"}));
    EXPECT_EQ(r.rellabel, Lijst({"Naam", "Plaats"}));
    EXPECT_EQ(r.relgeg, Lijst({"Bakker BV", "Ede"}));
    EXPECT_TRUE(r.regels.empty());
}

TEST_F(RsvReserveringTest, ALineWhoseCheckInLiesBeyondItsFileGetsAnEmptyCheckIn) {
    Bestand("rsv_reshfd26.dat", {Rec(117).I32(57, 2).I32(61, 2)});
    Bestand("rsv_resrgl26.dat", {Rec(136), Rec(136).I32(0, 1).I32(14, 4).I32(96, 7)});
    RsvReserveringCursorRandom cursor;
    ASSERT_TRUE(cursor.At(2026, 1, t_resReadOptions{}));
    ASSERT_EQ(cursor->regels.size(), 1u);
    const stInCheck& c = cursor->regels[0].inCheck;
    EXPECT_EQ(c.inCheckNr, JaarNr(2026, 7));
    EXPECT_EQ(c.inCheckDatum, 0.0);
    EXPECT_TRUE(c.personen.empty());
}

TEST_F(RsvReserveringTest, ADamagedLineChainFailsTheMoveAndKeepsTheCurrentReservation) {
    Bestand("rsv_reshfd26.dat", {Rec(117).I32(57, 2), Rec(117).I32(57, 3)});
    // Line 3 links to itself.
    Bestand("rsv_resrgl26.dat", {Rec(136), Rec(136).I32(0, 1).I32(14, 4), Rec(136).I32(0, 2).I32(84, 3)});
    RsvReserveringCursorRandom cursor;
    ASSERT_TRUE(cursor.At(2026, 1, t_resReadOptions{}));
    EXPECT_THROW(cursor.At(2026, 2, t_resReadOptions{}), EMRCorrupt);
    EXPECT_EQ(cursor->resnr, JaarNr(2026, 1));
    ASSERT_EQ(cursor->regels.size(), 1u);
    EXPECT_EQ(cursor->regels[0].kamerNr, 4);
}

// ---- a reservation in memory

stRes Lijn(int32_t kamer, JaarNr inCheck = {}, JaarNr reg = {}, uint8_t producten = 0) {
    stRes r;
    r.kamerNr = kamer;
    r.inCheck.inCheckNr = inCheck;
    r.inCheck.regNr = reg;
    r.inCheck.regProducten = producten;
    return r;
}

TEST(RsvReserveringObjectTest, AnEmptyReservation) {
    RsvReservering res;
    EXPECT_EQ(res.resnr, JaarNr());
    EXPECT_EQ(res.begindatum, 0.0);
    EXPECT_TRUE(res.IsVolledigOpenstaand());
    EXPECT_EQ(res.GetProductenRegNr(), JaarNr());
    stInCheck c;
    c.inCheckNr = JaarNr(2026, 9);
    EXPECT_FALSE(res.GetIncheckProdReg(c));
    EXPECT_EQ(c.inCheckNr, JaarNr(2026, 9));
    EXPECT_FALSE(res.KamersGesplitst());
    EXPECT_EQ(res.GetBeginDatumGesplitst(), 0.0);
}

TEST(RsvReserveringObjectTest, TheProductsRegistrationIsThatOfTheFirstQualifyingLine) {
    RsvReservering res;
    res.regels = {
        Lijn(1),                                       // not checked in
        Lijn(2, JaarNr(2026, 1), JaarNr(2026, 5), 0),  // registration not in use
        Lijn(3, JaarNr(2026, 2), JaarNr(), 1),         // no registration
        Lijn(4, JaarNr(2026, 3), JaarNr(2026, 6), 1),
        Lijn(5, JaarNr(2026, 4), JaarNr(2026, 7), 1),
    };
    res.regels[3].inCheck.personen.resize(2);
    EXPECT_EQ(res.GetProductenRegNr(), JaarNr(2026, 6));
    stInCheck c;
    ASSERT_TRUE(res.GetIncheckProdReg(c));
    EXPECT_EQ(c.inCheckNr, JaarNr(2026, 3));
    EXPECT_EQ(c.personen.size(), 2u);
    EXPECT_FALSE(res.IsVolledigOpenstaand());
}

TEST(RsvReserveringObjectTest, ClearAllEmptiesOnlyWhatTheNextReadMayLeave) {
    RsvReservering res;
    res.resnr = JaarNr(2026, 3);
    res.boeknr = "26.00003";
    res.status = 2;
    res.totbedrag = 10;
    res.relnr = 5;
    res.metprod = 1;
    res.extras[4] = 1;
    res.resgeg = {"a"};
    res.regels.resize(2);
    res.groepnr = 8;
    res.ClearAll();
    EXPECT_EQ(res.resnr, JaarNr());
    EXPECT_EQ(res.relnr, 0);
    EXPECT_EQ(res.metprod, 0);
    EXPECT_EQ(res.extras[4], 0);
    EXPECT_TRUE(res.resgeg.empty() && res.regels.empty());
    EXPECT_EQ(res.boeknr, "26.00003");
    EXPECT_EQ(res.status, 2);
    EXPECT_EQ(res.totbedrag, 10);
    EXPECT_EQ(res.groepnr, 8);
}

TEST(RsvReserveringObjectTest, RoomTypesAndRoomMoves) {
    RsvReservering res;
    res.regels = {Lijn(3), Lijn(8), Lijn(5)};
    res.regels[1].kamerType.code = "oud";
    std::vector<stKamer> kamers(2);
    kamers[0].kamerNr = 3;
    kamers[0].kamerType.code = "DBL";
    kamers[0].kamerType.recNr = 2;
    kamers[1].kamerNr = 5;
    kamers[1].kamerType.code = "SGL";
    res.VulKamerTypes(kamers);
    EXPECT_EQ(res.regels[0].kamerType.code, "DBL");
    EXPECT_EQ(res.regels[0].kamerType.recNr, 2);
    EXPECT_EQ(res.regels[1].kamerType.code, "oud");
    EXPECT_EQ(res.regels[2].kamerType.code, "SGL");

    res.regels[2].verplaatstNaar = 9;
    res.regels[2].eind = EncodeDate(2026, 3, 10);
    res.regels[1].verplaatstNaar = 7;
    res.regels[1].eind = EncodeDate(2026, 3, 12);
    EXPECT_TRUE(res.KamersGesplitst());
    EXPECT_EQ(res.GetBeginDatumGesplitst(), EncodeDate(2026, 3, 12));
}

// ---- the end-date check

class RsvEindDatumTest : public zrsvtest::RsvTest {
protected:
    // Another reservation with one line of the room for the stay.
    void Ander(int jaar, TDateTime begin, TDateTime eind, int32_t kamer) {
        zrsvtest::SlaReserveringOp(b, jaar, begin, eind, {{begin, eind, kamer}});
    }
    // Reads reservation (jaar, nr) as the reservation package has it.
    RsvReservering Lees(int jaar, int32_t nr) {
        RsvReserveringCursorRandom cursor;
        EXPECT_TRUE(cursor.At(jaar, nr, t_resReadOptions{resLeesAlles}));
        return *cursor;
    }
    static TDateTime D(int d, int m, int y = 2026) { return EncodeDate(static_cast<Word>(y), m, d); }

    zrsvtest::ResBestanden b;
};

TEST_F(RsvEindDatumTest, OnlyOverlappingStaysInTheSameRoomConflict) {
    const int32_t eigen = zrsvtest::SlaReserveringOp(b, 2026, D(10, 3), D(15, 3), {{D(10, 3), D(15, 3), 12}});
    Ander(2026, D(3, 3), D(10, 3), 12);   // leaves on the arrival day
    Ander(2026, D(18, 3), D(22, 3), 12);  // arrives on the new departure day
    Ander(2026, D(11, 3), D(13, 3), 14);  // another room
    Ander(2026, D(3, 3), D(11, 3), 12);   // overlaps
    Ander(2026, D(17, 3), D(19, 3), 12);  // overlaps only the extension
    const RsvReservering res = Lees(2026, eigen);
    Lijst meldingen = {"oud"};
    EXPECT_FALSE(res.CheckNieuweEindDatum(D(18, 3), meldingen));
    EXPECT_EQ(meldingen, Lijst({"Kamer 12 is al gereserveerd van 03-03-2026 tot 11-03-2026.",
                                "Kamer 12 is al gereserveerd van 17-03-2026 tot 19-03-2026."}));
}

TEST_F(RsvEindDatumTest, TheDayIndexIsReadFrom49DaysBeforeTheBegin) {
    const int32_t eigen = zrsvtest::SlaReserveringOp(b, 2026, D(1, 5), D(3, 5), {{D(1, 5), D(3, 5), 12}});
    Ander(2026, D(1, 5) - 50, D(2, 5), 12);  // hangs under a day not read
    Ander(2026, D(1, 5) - 49, D(2, 5), 12);
    Lijst meldingen;
    EXPECT_FALSE(Lees(2026, eigen).CheckNieuweEindDatum(D(3, 5), meldingen));
    EXPECT_EQ(meldingen, Lijst({"Kamer 12 is al gereserveerd van 13-03-2026 tot 02-05-2026."}));
}

TEST_F(RsvEindDatumTest, EachOwnLineOfTheRoomGivesAMessage) {
    const int32_t eigen = zrsvtest::SlaReserveringOp(
        b, 2026, D(10, 3), D(15, 3),
        {{D(10, 3), D(15, 3), 12}, {D(10, 3), D(15, 3), 12}, {D(10, 3), D(15, 3), 3}});
    Ander(2026, D(3, 3), D(11, 3), 12);
    Lijst meldingen;
    EXPECT_FALSE(Lees(2026, eigen).CheckNieuweEindDatum(D(15, 3), meldingen));
    EXPECT_EQ(meldingen, Lijst(2, "Kamer 12 is al gereserveerd van 03-03-2026 tot 11-03-2026."));
}

TEST_F(RsvEindDatumTest, AfterARoomMoveOnlyThePartsFromTheMovingDayCount) {
    // Room 12 from 1 March, moved to room 14 on 10 March.
    const int32_t eigen = zrsvtest::SlaReserveringOp(b, 2026, D(1, 3), D(15, 3),
                                                     {{D(1, 3), D(10, 3), 12, 14}, {D(10, 3), D(15, 3), 14}});
    Ander(2026, D(5, 3), D(11, 3), 12);   // the room left: its part is never compared
    Ander(2026, D(12, 3), D(13, 3), 12);  // nor after the moving day
    Ander(2026, D(1, 2), D(11, 3), 14);   // hangs 37 days before the moving day
    Ander(2026, D(15, 3), D(16, 3), 14);  // overlaps the extension
    Lijst meldingen;
    EXPECT_FALSE(Lees(2026, eigen).CheckNieuweEindDatum(D(17, 3), meldingen));
    EXPECT_EQ(meldingen, Lijst({"Kamer 14 is al gereserveerd van 01-02-2026 tot 11-03-2026.",
                                "Kamer 14 is al gereserveerd van 15-03-2026 tot 16-03-2026."}));
}

TEST_F(RsvEindDatumTest, AWindowAcrossNewYearReadsBothYears) {
    const int32_t eigen = zrsvtest::SlaReserveringOp(b, 2025, D(28, 12, 2025), D(31, 12, 2025),
                                                     {{D(28, 12, 2025), D(31, 12, 2025), 12}});
    Ander(2025, D(20, 12, 2025), D(29, 12, 2025), 12);
    Ander(2026, D(2, 1), D(4, 1), 12);
    Lijst meldingen;
    EXPECT_FALSE(Lees(2025, eigen).CheckNieuweEindDatum(D(3, 1), meldingen));
    EXPECT_EQ(meldingen, Lijst({"Kamer 12 is al gereserveerd van 20-12-2025 tot 29-12-2025.",
                                "Kamer 12 is al gereserveerd van 02-01-2026 tot 04-01-2026."}));
    // The same reservation number in the other year is another reservation.
    EXPECT_EQ(eigen, 1);
}

TEST_F(RsvEindDatumTest, NoLinesNoFilesNoConflict) {
    RsvReservering res;
    res.begindatum = D(10, 3);
    Lijst meldingen = {"oud"};
    EXPECT_TRUE(res.CheckNieuweEindDatum(D(12, 3), meldingen));
    EXPECT_TRUE(meldingen.empty());
}

}  // namespace

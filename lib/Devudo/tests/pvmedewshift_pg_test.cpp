// The venue shift clock against a branch database of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Devudo/PvMedewShift.h"
#include "Zelto/branchdb/DBPool.h"
#include "Zelto/settings/Config.h"
#include "Zelto/text/Kalender.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgResult.h"
#include "forms/TestDriver.h"
#include "rtl/Exception.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

using namespace Devudo;
using ztlib::DBPool;

namespace {

TDateTime Op(int j, int m, int d, int h = 0, int n = 0, int s = 0) {
    return TDateTime(double(EncodeDate(j, m, d)) + double(EncodeTime(h, n, s, 0)));
}

class PvMedewShiftPgTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        product_.Set("ZeltoQ");
        db_.ApplyBranchSchema();
        DBPool::SetConnString(db_.ConnInfo().c_str());
        DBPool::Conn();
    }
    void TearDown() override { DBPool::FreeAllConnections(); }
    // A stored row with given times, as a correction would write it.
    ztlib::JaarNr Rij(int filiaal, int mw, TDateTime dag, TDateTime van, TDateTime tot, bool afgesloten) {
        PvMedewShift s;
        s.branch = filiaal;
        s.employee = mw;
        s.bookingDay = dag;
        s.start = van;
        s.end = tot;
        s.closed = afgesloten;
        EXPECT_TRUE(s.Registreer());
        return s.key;
    }
    int Rijen() { return DBPool::Conn()->Query("SELECT count(*) FROM uurreg;")->GetAsInt(0, 0); }

    zttest::PgTestDb db_;
};

}  // namespace

TEST(PvMedewShiftTime, MinuteHelpers) {
    PvMedewShift s;
    EXPECT_DOUBLE_EQ(s.WisSeconden(Op(2024, 3, 5, 8, 0, 40)), Op(2024, 3, 5, 8, 0));
    EXPECT_DOUBLE_EQ(s.WisSeconden(Op(2024, 3, 5, 12, 0, 59)), Op(2024, 3, 5, 12, 0));
    EXPECT_EQ(s.DoubleToMinuten(59.9 / 86400), 0);
    EXPECT_EQ(s.DoubleToMinuten(90.0 / 1440), 90);
    TDateTime t = Op(2024, 3, 5, 8, 0);
    s.AddMinuten(t, -10);
    EXPECT_NEAR(t, Op(2024, 3, 5, 7, 50), 1e-9);
    EXPECT_TRUE(s.TijdGezet(Op(2024, 3, 5)));
    EXPECT_FALSE(s.TijdGezet(TDateTime(0.75)));
}

TEST_F(PvMedewShiftPgTest, NumbersPerYearOverAllBranchesAndReadsBack) {
    const TDateTime dag = Op(2024, 3, 5);
    EXPECT_EQ(Rij(1, 7, dag, Op(2024, 3, 5, 8), TDateTime(), false), ztlib::JaarNr(2024, 1));
    EXPECT_EQ(Rij(2, 8, dag, Op(2024, 3, 5, 9), TDateTime(), false), ztlib::JaarNr(2024, 2));
    EXPECT_EQ(Rij(2, 8, Op(2025, 1, 1), Op(2025, 1, 1, 9), TDateTime(), false), ztlib::JaarNr(2025, 1));
    PvMedewShift s;
    ASSERT_TRUE(s.Get(ztlib::JaarNr(2024, 2)));
    EXPECT_EQ(s.branch, 2);
    EXPECT_EQ(s.employee, 8);
    EXPECT_DOUBLE_EQ(s.bookingDay, dag);
    EXPECT_DOUBLE_EQ(s.start, Op(2024, 3, 5, 9));
    EXPECT_DOUBLE_EQ(s.end, 0);
    EXPECT_TRUE(s.IsIngeklokt());
    s.subject = {"bar", "kassa"};
    EXPECT_TRUE(s.IsVeranderd());
    ASSERT_TRUE(s.Registreer());
    EXPECT_FALSE(s.IsVeranderd());
    PvMedewShift t;
    ASSERT_TRUE(t.Get(ztlib::JaarNr(2024, 2)));
    EXPECT_EQ(t.subject, (std::vector<AnsiString>{"bar", "kassa"}));
    EXPECT_FALSE(t.Get(ztlib::JaarNr(2024, 9)));
}

TEST_F(PvMedewShiftPgTest, DayTotalsCountWorkAndBreaks) {
    const TDateTime dag = Op(2024, 3, 5);
    TDateTime eerste;
    int werk = -1, pauze = -1;
    PvMedewShift s;
    EXPECT_FALSE(s.GetBoekDagTotalen(dag, 7, eerste, werk, pauze));
    EXPECT_EQ(werk, 0);
    Rij(1, 7, dag, Op(2024, 3, 5, 8), Op(2024, 3, 5, 12), false);
    Rij(1, 7, dag, Op(2024, 3, 5, 12, 30), Op(2024, 3, 5, 16, 30), true);
    ASSERT_TRUE(s.GetBoekDagTotalen(dag, 7, eerste, werk, pauze));
    EXPECT_DOUBLE_EQ(eerste, Op(2024, 3, 5, 8));
    EXPECT_EQ(werk, 480);
    EXPECT_EQ(pauze, 30);
    // A row still clocked in adds no work.
    Rij(1, 9, dag, Op(2024, 3, 5, 10), TDateTime(), false);
    ASSERT_TRUE(s.GetBoekDagTotalen(dag, 9, eerste, werk, pauze));
    EXPECT_EQ(werk, 0);
    EXPECT_EQ(pauze, 0);
}

TEST_F(PvMedewShiftPgTest, ClockInBreakAndOut) {
    PvMedewShift s;
    const TDateTime nu = s.GetServerDateTime(true);
    ASSERT_TRUE(s.TijdGezet(nu));
    const TDateTime dag(std::trunc(double(nu)));
    EXPECT_EQ(PvMedewShift_GetInklokStatusOmschr(dag, 7), "NIET INGEKLOKT");
    // The start lies a little back, so the break cannot end before it.
    TDateTime start = nu;
    s.AddMinuten(start, -5);
    ASSERT_TRUE(s.StartNieuweShift(start, 1, dag, 7));
    EXPECT_EQ(s.key, ztlib::JaarNr(ztlib::Jaar(dag), 1));
    EXPECT_DOUBLE_EQ(s.serverStart, s.WisSeconden(s.serverStart));
    EXPECT_EQ(PvMedewShift_GetInklokStatusOmschr(dag, 7), "INGEKLOKT");
    ASSERT_TRUE(s.StartPauze());
    EXPECT_TRUE(s.IsPauze());
    EXPECT_TRUE(PvMedewShift_CheckPauze(dag, 7));
    EXPECT_EQ(PvMedewShift_GetInklokStatusOmschr(dag, 7), "PAUZE");
    s.subject = {"zaal 2"};
    const TDateTime pauzeBegin = s.end;
    ASSERT_TRUE(s.EindePauze(3));
    EXPECT_EQ(s.key.nr, 2);
    EXPECT_EQ(s.branch, 3);
    EXPECT_GE(double(s.start), double(pauzeBegin));
    EXPECT_EQ(s.subject, std::vector<AnsiString>{"zaal 2"});
    EXPECT_TRUE(PvMedewShift_IsIngeklokt(dag, 7));
    s.EindeShift();
    EXPECT_TRUE(s.IsUitgeklokt());
    EXPECT_EQ(PvMedewShift_GetInklokStatusOmschr(dag, 7), "UITGEKLOKT");
    EXPECT_FALSE(PvMedewShift_IsIngeklokt(dag, 7));
    // A closed row: every change throws and nothing is written.
    const int rijen = Rijen();
    EXPECT_THROW(s.StartPauze(), Exception);
    EXPECT_THROW(s.EindePauze(1), Exception);
    EXPECT_THROW(s.EindeShift(), Exception);
    EXPECT_EQ(Rijen(), rijen);
    EXPECT_FALSE(s.IsVeranderd());
    // The next day a closed row does not count.
    PvMedewShift l;
    EXPECT_FALSE(l.GetLaatsteShifts(TDateTime(double(dag) + 1), 7));
    EXPECT_TRUE(l.GetLaatsteShifts(dag, 7));
}

TEST_F(PvMedewShiftPgTest, AnUnclosedRowStaysCurrentOnLaterDays) {
    const TDateTime dag = Op(2024, 3, 5);
    Rij(1, 7, dag, Op(2024, 3, 5, 8), Op(2024, 3, 5, 12), false);
    PvMedewShift l;
    ASSERT_TRUE(l.GetLaatsteShifts(Op(2024, 3, 7), 7));
    EXPECT_TRUE(l.IsPauze());
    EXPECT_EQ(l.employee, 7);
    // Ending a break whose server time lies before the row's end starts at
    // that end.
    l.end = Op(2099, 1, 1, 10);
    ASSERT_TRUE(l.EindePauze(1));
    EXPECT_DOUBLE_EQ(l.start, Op(2099, 1, 1, 10));
}

TEST_F(PvMedewShiftPgTest, WithoutTheServersTimeNoClockChangeIsStored) {
    // Inside a failed transaction block the server answers no statement, so
    // the clock's time cannot be read: each change shows the error, gives
    // false and leaves the row and the object as they were.
    PvMedewShift s;
    const TDateTime nu = s.GetServerDateTime(true);
    const TDateTime dag(std::trunc(double(nu)));
    TDateTime start = nu;
    s.AddMinuten(start, -30);
    ASSERT_TRUE(s.StartNieuweShift(start, 1, dag, 7));
    auto conn = DBPool::Conn();
    TestDriver td;
    auto zonderServerTijd = [&](const char* wat, const std::function<bool()>& wijziging) {
        const int rijen = Rijen();
        const ztlib::JaarNr key = s.key;
        const double eind = s.end;
        conn->Query("BEGIN;");
        EXPECT_THROW(conn->Query("SELECT 1/0;"), ZeltoPostgres::PgException);
        td.expectMessage("Kan niet opvragen.", IDOK);
        EXPECT_FALSE(wijziging()) << wat;
        conn->Query("ROLLBACK;");
        EXPECT_EQ(td.pendingExpectations(), 0) << wat;
        EXPECT_EQ(s.key, key) << wat;
        EXPECT_EQ(double(s.end), eind) << wat;
        EXPECT_FALSE(s.closed) << wat;
        EXPECT_EQ(Rijen(), rijen) << wat;
        PvMedewShift opgeslagen;
        ASSERT_TRUE(opgeslagen.Get(key)) << wat;
        EXPECT_EQ(double(opgeslagen.end), eind) << wat;
        EXPECT_FALSE(opgeslagen.closed) << wat;
    };
    zonderServerTijd("StartPauze", [&] { return s.StartPauze(); });
    zonderServerTijd("EindeShift", [&] { return s.EindeShift(); });
    EXPECT_TRUE(s.IsIngeklokt());
    ASSERT_TRUE(s.StartPauze());
    zonderServerTijd("EindePauze", [&] { return s.EindePauze(1); });
    EXPECT_TRUE(s.IsPauze());
    // With the server answering again the break ends as usual.
    ASSERT_TRUE(s.EindePauze(1));
    EXPECT_TRUE(s.IsIngeklokt());
}

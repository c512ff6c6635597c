#include "Devudo/MedewUurReg.h"

#include <gtest/gtest.h>

#include <thread>

#include "Zelto/files/Locks.h"
#include "Zelto/storage/FaultHook.h"
#include "devudo_fixture.h"

using namespace Devudo;

namespace {

TDateTime Op(int j, int m, int d, int h = 0, int n = 0) {
    return TDateTime(static_cast<double>(EncodeDate(j, m, d)) + static_cast<double>(EncodeTime(h, n, 0, 0)));
}

const std::vector<AnsiString> kGeen;

}  // namespace

TEST(UurRegFormatUren, HoursAndMinutes) {
    struct {
        double days;
        const char* text;
    } const cases[] = {
        {1.5, "36:00"}, {15.0 / 1440, "0:15"}, {(3600.0 + 59 * 60 + 59) / 86400, "1:59"},
        {0, "0:00"},    {4.0 / 24, "4:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(UurRegFormatUren(TDateTime(c.days)), c.text) << c.days;
}

class MedewUurRegTest : public devudotest::AdminTest {};

TEST_F(MedewUurRegTest, ShiftOverMidnightCountsOnItsBookingDay) {
    MedewUurRegAccess a;
    const TDateTime dag = Op(2024, 3, 5);
    ASSERT_TRUE(a.StartShift(dag, 7, Op(2024, 3, 5, 22), {"bar", "kassa"}));
    EXPECT_TRUE(devudotest::Exists(Data("medew_uur_reg24.pnt")));
    EXPECT_DOUBLE_EQ(a.GetUren(dag, 7), 0);  // open shifts add nothing
    MedewUurShift open;
    ASSERT_TRUE(a.GetCurrentShift(2024, 7, open));
    EXPECT_EQ(open.record, ztlib::JaarNr(2024, 2));  // record 1 is reserved
    EXPECT_EQ(open.subject, (std::vector<AnsiString>{"bar", "kassa"}));
    ASSERT_TRUE(a.EndShift(dag, 7, Op(2024, 3, 6, 2), kGeen));
    EXPECT_FALSE(a.GetCurrentShift(2024, 7, open));
    EXPECT_NEAR(a.GetUren(dag, 7), 4.0 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(a.GetUren(Op(2024, 3, 6), 7), 0);
    MedewUurShift s;
    a.GetShift(ztlib::JaarNr(2024, 2), s);
    EXPECT_TRUE(s.subject.empty());  // empty lines removed the subject
    EXPECT_EQ(UurRegFormatUren(a.GetUren(dag, 7)), "4:00");
    // The flag byte of the shift is 0, the file as long as the shift file.
    EXPECT_EQ(devudotest::ReadFile(Data("medew_uur_reg_flag24.zltd")), std::string(2, '\0'));
}

TEST_F(MedewUurRegTest, DoubleStartAndEndThrowAndChangeNothing) {
    MedewUurRegAccess a;
    const TDateTime dag = Op(2024, 3, 5);
    ASSERT_TRUE(a.StartShift(dag, 7, Op(2024, 3, 5, 8), kGeen));
    const std::string pnt = devudotest::ReadFile(Data("medew_uur_reg24.pnt"));
    const std::string dat = devudotest::ReadFile(Data("medew_uur_reg24.dat"));
    EXPECT_THROW(a.StartShift(dag, 7, Op(2024, 3, 5, 9), kGeen), EMLShiftReedsGestart);
    EXPECT_EQ(devudotest::ReadFile(Data("medew_uur_reg24.pnt")), pnt);
    EXPECT_EQ(devudotest::ReadFile(Data("medew_uur_reg24.dat")), dat);
    // The lock was given back on the throwing path: another holder gets it.
    bool other = false;
    std::thread t([&] {
        int holder = 0;
        other = ztlib::LockFileNoGui(c_FileMedewUurRegLockNaam, 5, holder, 1);
        if (other) ztlib::UnlockFileNoGui(c_FileMedewUurRegLockNaam, 5);
    });
    t.join();
    EXPECT_TRUE(other);
    ASSERT_TRUE(a.EndShift(dag, 7, Op(2024, 3, 5, 12), kGeen));
    EXPECT_THROW(a.EndShift(dag, 7, Op(2024, 3, 5, 13), kGeen), EMLGeenActieveShift);
}

TEST_F(MedewUurRegTest, NewYearUsesTheNextYearsFiles) {
    MedewUurRegAccess a;
    // 31 December of a leap year lies in day slot 0.
    const TDateTime oudjaar = Op(2024, 12, 31);
    ASSERT_TRUE(a.StartShift(oudjaar, 3, Op(2024, 12, 31, 22), kGeen));
    EXPECT_THROW(a.EndShift(Op(2025, 1, 1), 3, Op(2025, 1, 1, 2), kGeen), EMLGeenActieveShift);
    ASSERT_TRUE(a.EndShift(oudjaar, 3, Op(2025, 1, 1, 3), kGeen));
    EXPECT_NEAR(a.GetUren(oudjaar, 3), 5.0 / 24, 1e-9);
    ztlib::RecordCache<tv_medew_uur_reg_pnt> pnt(c_FileMedewUurRegPntNaam, ztlib::YEAR2, true, false);
    EXPECT_EQ(pnt.Record(2024, 3).dag[0][0], 2);
    ASSERT_TRUE(a.StartShift(Op(2025, 1, 1), 3, Op(2025, 1, 1, 10), {"nieuwjaar"}));
    ASSERT_TRUE(a.EndShift(Op(2025, 1, 1), 3, Op(2025, 1, 1, 12), {"nieuwjaar", "receptie"}));
    EXPECT_TRUE(devudotest::Exists(Data("medew_uur_reg25.dat")));
    ASSERT_TRUE(a.StartShift(Op(2025, 1, 1), 3, Op(2025, 1, 1, 13), kGeen));
    ASSERT_TRUE(a.EndShift(Op(2025, 1, 1), 3, Op(2025, 1, 1, 14), kGeen));

    // The cursor walks from 31 December into the next year's files.
    UurRegCursorMedew c;
    MedewUurShift s;
    ASSERT_TRUE(c.First(3, Op(2024, 12, 30), Op(2025, 1, 2), s));
    EXPECT_EQ(s.record, ztlib::JaarNr(2024, 2));
    EXPECT_DOUBLE_EQ(s.bookingDay, oudjaar);
    ASSERT_TRUE(c.Next(s));
    EXPECT_EQ(s.record, ztlib::JaarNr(2025, 2));
    EXPECT_EQ(s.subject, (std::vector<AnsiString>{"nieuwjaar", "receptie"}));
    ASSERT_TRUE(c.Next(s));
    EXPECT_EQ(s.record, ztlib::JaarNr(2025, 3));
    EXPECT_FALSE(c.Next(s));
    EXPECT_FALSE(c.First(0, Op(2024, 12, 30), Op(2025, 1, 2), s));
    EXPECT_FALSE(c.First(3, Op(2025, 1, 2), Op(2025, 1, 5), s));

    UurRegCursorRandom r;
    EXPECT_TRUE(r.At(2025, 1, s));  // the reserved record reads like any other
    EXPECT_TRUE(r.At(2025, 3, s));
    EXPECT_FALSE(r.At(2025, 4, s));
    EXPECT_FALSE(r.At(2025, 0, s));
}

TEST_F(MedewUurRegTest, FailedWriteRollsTheShiftBackAndReleasesTheLock) {
    MedewUurRegAccess a;
    const TDateTime dag = Op(2024, 3, 5);
    ASSERT_TRUE(a.StartShift(dag, 7, Op(2024, 3, 5, 8), {"bar"}));
    const std::string pnt = devudotest::ReadFile(Data("medew_uur_reg24.pnt"));
    const std::string dat = devudotest::ReadFile(Data("medew_uur_reg24.dat"));
    // The second in-place write of the commit fails: the shift record is
    // written, the pointer record not, and the scope is rolled back.
    ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, 2, ztlib::StorageFault::Fail);
    EXPECT_ANY_THROW(a.EndShift(dag, 7, Op(2024, 3, 5, 12), kGeen));
    ztlib::DisarmStorageFault();
    EXPECT_EQ(devudotest::ReadFile(Data("medew_uur_reg24.pnt")), pnt);
    EXPECT_EQ(devudotest::ReadFile(Data("medew_uur_reg24.dat")), dat);
    bool other = false;
    std::thread t([&] {
        int holder = 0;
        other = ztlib::LockFileNoGui(c_FileMedewUurRegLockNaam, 5, holder, 1);
        if (other) ztlib::UnlockFileNoGui(c_FileMedewUurRegLockNaam, 5);
    });
    t.join();
    EXPECT_TRUE(other);
    MedewUurRegAccess b;
    MedewUurShift s;
    ASSERT_TRUE(b.GetCurrentShift(2024, 7, s));
    EXPECT_EQ(s.subject, std::vector<AnsiString>{"bar"});
    ASSERT_TRUE(b.EndShift(dag, 7, Op(2024, 3, 5, 12), kGeen));
    EXPECT_NEAR(b.GetUren(dag, 7), 4.0 / 24, 1e-9);
}

#include "Zelto/text/ZltDatum.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "system/Clock.h"

using namespace ztlib;

namespace {

// Nanoseconds since 1970 of a wall-clock moment in UTC.
int64_t UtcNs(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return static_cast<int64_t>(timegm(&tm)) * 1000000000LL;
}

class HuidigeDatumTest : public ::testing::Test {
protected:
    void TearDown() override { HuidigeDatum::Destroy(); }
};

}  // namespace

TEST_F(HuidigeDatumTest, WithoutASetDateItIsTodayAtMidnightAlsoLateInTheEvening) {
    // 23:45 in Amsterdam (summer time) is 21:45 UTC; the UTC date would do as
    // well here, so also check a moment where UTC is still the day before.
    sys::ManualClock clock(1000, UtcNs(2024, 6, 10, 21, 45));
    sys::ScopedClock use(clock);
    EXPECT_EQ(HuidigeDatum::Object()->Huidige().Val, EncodeDate(2024, 6, 10).Val);

    clock.SetRealtimeNs(UtcNs(2024, 6, 10, 22, 30));  // 00:30 on the 11th in Amsterdam
    EXPECT_EQ(HuidigeDatum::Object()->Huidige().Val, EncodeDate(2024, 6, 11).Val);
    EXPECT_EQ(HuidigeDatum::Object()->Jaar(), 2024);
    EXPECT_EQ(HuidigeDatum::Object()->Maand(), 6);
    EXPECT_EQ(HuidigeDatum::Object()->Dag(), 11);
}

TEST_F(HuidigeDatumTest, ASetDateHoldsUntilReset) {
    sys::ManualClock clock(1000, UtcNs(2025, 1, 2, 12, 0));
    sys::ScopedClock use(clock);
    HuidigeDatum* d = HuidigeDatum::Object();
    TDateTime gezet = EncodeDateTime(2024, 3, 15, 14, 0, 0, 0);
    d->Instellen(gezet);
    EXPECT_EQ(d->Huidige().Val, gezet.Val);
    EXPECT_EQ(d->Jaar(), 2024);
    EXPECT_EQ(d->Maand(), 3);
    EXPECT_EQ(d->Dag(), 15);
    // The same instance everywhere.
    EXPECT_EQ(HuidigeDatum::Object()->Huidige().Val, gezet.Val);

    d->Reset();
    EXPECT_EQ(d->Huidige().Val, EncodeDate(2025, 1, 2).Val);
    EXPECT_EQ(d->Jaar(), 2025);

    // A pure time counts as no date.
    d->Instellen(EncodeTime(14, 0, 0, 0));
    EXPECT_EQ(d->Huidige().Val, EncodeDate(2025, 1, 2).Val);

    // Destroy forgets the date.
    d->Instellen(gezet);
    HuidigeDatum::Destroy();
    EXPECT_EQ(HuidigeDatum::Object()->Huidige().Val, EncodeDate(2025, 1, 2).Val);
}

TEST_F(HuidigeDatumTest, ThreadsShareOneInstanceAndSeeTheSetDate) {
    std::vector<HuidigeDatum*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = HuidigeDatum::Object(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<HuidigeDatum*>(seen.begin(), seen.end()).size(), 1u);

    HuidigeDatum::Object()->Instellen(EncodeDate(2023, 12, 31));
    int jaar = 0;
    std::thread reader([&jaar] { jaar = HuidigeDatum::Object()->Jaar(); });
    reader.join();
    EXPECT_EQ(jaar, 2023);
}

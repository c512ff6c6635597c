// Transaction cursors over bookings stored by the till's own writers: by
// key, through a booking day both ways with and without a sequence limit,
// across days without transactions and a year boundary, and through one
// customer's transactions year by year.
#include "Devudo/MutatieCursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/KasBoekingen.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Kalender.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "system/Clock.h"

namespace {

using namespace Devudo;

constexpr int kKas = 7;

class MutatieCursorTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        clock_ = std::make_unique<sys::ScopedClock>(klok_);
    }
    void TearDown() override {
        BetaalWijzen::DestroyObject();
        clock_.reset();
        AdminTest::TearDown();
    }
    // Cash in of `bedrag` on the day, in sequence volgNr; its number.
    static int32_t In(TDateTime dag, long volgNr, double bedrag) {
        const auto k = MaakZadirInUitgave(kKas, ztlib::Jaar(dag), ztlib::DagNr(dag),
                                          dag + EncodeTime(10, 0, 0, 0), volgNr, 3, bedrag, "In");
        EXPECT_GT(k.nr, 0);
        return k.nr;
    }
    static t_skReadOptions Alles() { return t_skReadOptions() << skBtwRegels << skRekRegels << skTekst; }
    // The totals of the transactions a walk returns.
    template <class Stap>
    static std::vector<double> Loop(TolvarMutatie& m, bool eerste, Stap&& volgende) {
        std::vector<double> uit;
        for (bool ok = eerste; ok; ok = volgende(m)) uit.push_back(m.getTotaalBedrag());
        return uit;
    }

    // 2024-02-14 12:00 UTC.
    sys::ManualClock klok_{1000000, 1707912000LL * 1000000000LL};
    std::unique_ptr<sys::ScopedClock> clock_;
};

TEST_F(MutatieCursorTest, ADayIsWalkedBothWaysWithAndWithoutASequenceLimit) {
    const TDateTime dag = EncodeDate(2024, 2, 14);
    In(dag, 1, 1);
    In(dag, 1, 2);
    In(dag, 2, 3);
    In(dag, 2, 4);
    In(dag, 1, 5);  // sequence 1 again: stored order within the sequence

    MutatieCursorDag c(kKas);
    TolvarMutatie m;
    EXPECT_EQ(Loop(m, c.First(dag, 0, Alles(), m), [&](TolvarMutatie& x) { return c.Next(x); }),
              (std::vector<double>{1, 2, 5, 3, 4}));
    EXPECT_EQ(Loop(m, c.First(dag, 2, Alles(), m), [&](TolvarMutatie& x) { return c.Next(x); }),
              (std::vector<double>{3, 4}));
    EXPECT_FALSE(c.First(dag, 3, Alles(), m));
    EXPECT_EQ(Loop(m, c.Last(dag, 0, Alles(), m), [&](TolvarMutatie& x) { return c.Prev(x); }),
              (std::vector<double>{4, 3, 5, 2, 1}));

    // After First, Prev stays within the sequence of the current one.
    ASSERT_TRUE(c.First(dag, 0, Alles(), m));
    ASSERT_TRUE(c.Next(m));
    ASSERT_TRUE(c.Prev(m));
    EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), 1);
    EXPECT_FALSE(c.Prev(m));
    EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), 1) << "left as it was";

    // What a transaction reads back.
    ASSERT_TRUE(c.First(dag, 2, Alles(), m));
    EXPECT_EQ(m.getMuNr(), 3);
    EXPECT_EQ(m.getBoekJaar(), 2024);
    EXPECT_EQ(m.getDagNr(), 45);
    EXPECT_EQ(m.getDagVolgNr(), 2);
    EXPECT_EQ(m.getMedewerker(), 3);
    EXPECT_EQ(m.getTekst(), "In");
    EXPECT_NEAR(static_cast<double>(m.getDatumTijd()), static_cast<double>(dag + EncodeTime(10, 0, 0, 0)),
                1e-8);
    ASSERT_EQ(m.getRekRegels().size(), 2u);
    EXPECT_EQ(m.getRekRegels()[1].RekNr, 5);
    EXPECT_EQ(m.getMutatieSoort(), 1);
    ASSERT_TRUE(c.First(dag, 2, t_skReadOptions(), m));
    EXPECT_EQ(m.getTekst(), "") << "the text only when asked";
    EXPECT_TRUE(m.getRekRegels().empty());

    EXPECT_FALSE(c.First(EncodeDate(2024, 2, 15), 0, Alles(), m));
    EXPECT_FALSE(c.Last(EncodeDate(2024, 2, 15), 0, Alles(), m));
}

TEST_F(MutatieCursorTest, DaysAcrossAGapAndAYearBoundary) {
    In(EncodeDate(2023, 12, 30), 1, 1);
    In(EncodeDate(2024, 1, 2), 1, 2);  // 31 December and 1 January have none
    In(EncodeDate(2024, 1, 2), 1, 3);

    MutatieCursorDag c(kKas);
    TolvarMutatie m;
    std::vector<double> gezien;
    for (TDateTime d = EncodeDate(2023, 12, 29); d <= EncodeDate(2024, 1, 3); d += 1)
        for (bool ok = c.First(d, 0, Alles(), m); ok; ok = c.Next(m)) gezien.push_back(m.getTotaalBedrag());
    EXPECT_EQ(gezien, (std::vector<double>{1, 2, 3}));
    gezien.clear();
    for (TDateTime d = EncodeDate(2024, 1, 3); d >= EncodeDate(2023, 12, 29); d -= 1)
        for (bool ok = c.Last(d, 0, Alles(), m); ok; ok = c.Prev(m)) gezien.push_back(m.getTotaalBedrag());
    EXPECT_EQ(gezien, (std::vector<double>{3, 2, 1}));

    // Numbers restart in the new year.
    MutatieCursorRandom r(kKas);
    EXPECT_EQ(r.GetAantal(2023), 1);
    EXPECT_EQ(r.GetAantal(2024), 2);
    EXPECT_EQ(r.GetAantal(2022), 0);
    EXPECT_TRUE(r.At(ztlib::JaarNr(2024, 1), Alles(), m));
    EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), 2);
    EXPECT_TRUE(r.At(ztlib::JaarNr(2024, 9), Alles(), m)) << "beyond the file: an empty transaction";
    EXPECT_EQ(m.getMuNr(), 9);
    EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), 0);

    std::vector<int> dagen{99};
    GetMutatiesAanwezig(kKas, 2024, 1, dagen);
    EXPECT_EQ(dagen, (std::vector<int>{2}));
    GetMutatiesAanwezig(kKas, 2023, 12, dagen);
    EXPECT_EQ(dagen, (std::vector<int>{30}));
    GetMutatiesAanwezig(kKas, 2024, 2, dagen);
    EXPECT_TRUE(dagen.empty());
}

TEST_F(MutatieCursorTest, ACustomerIsWalkedNewestFirstYearByYear) {
    devudotest::WriteFile(Data("best.dbs"), "Naam:\r\n30/01/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
    long pnt = 0;
    {
        ztlib::TBestSource bron("best");
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, "Jansen");
        velden.Put(42, "42");
        pnt = bron.InsertRecordS(&velden);
    }
    auto stort = [&](int jaar, double bedrag) {
        const TDateTime dag = EncodeDate(static_cast<Word>(jaar), 3, 1);
        EXPECT_GT(StortOpUitgesteld(kKas, 1, 3, dag, dag, {t_BetaalRegel(bwContant, bedrag)}, pnt, 100), 0);
    };
    stort(2007, 1);
    stort(2007, 2);
    stort(2009, 3);
    stort(2009, 4);

    MutatieCursorKlant c(kKas);
    TolvarMutatie m;
    std::vector<double> gezien;
    for (bool ok = c.First(pnt, 2009, Alles(), m); ok; ok = c.Next(m)) {
        gezien.push_back(m.getTotaalBedrag());
        EXPECT_EQ(m.getRelatieId().getRelNrPnt(), pnt);
    }
    EXPECT_EQ(gezien, (std::vector<double>{4, 3, 2, 1}));
    EXPECT_FALSE(c.First(pnt + 1, 2009, Alles(), m));
}

}  // namespace

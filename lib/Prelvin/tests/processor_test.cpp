// The discount processor: candidates from the indexes and the rules for
// every article, classes by the priority settings, the cheapest within a
// class, ties to the earliest candidate, and what Prepare loads and keeps.
#include "Prelvin/DiscountProcessor.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/text/Getallen.h"
#include "prelvin_fixture.h"
#include "rtl/Exception.h"
#include "testsupport/PathCalls.h"

namespace {

using namespace Discount;
using prelvintest::TestLine;

DiscountRule Rule(RelationFilter* rel, ArticleFilter* art, Specification* spec) {
    return DiscountRule(rel, art, new DateTimeFilterNull(), spec);
}
RelationFilter* Alle() {
    return new RelationFilterNull();
}
RelationFilter* Groep(long g) {
    return new RelationFilterGroup(g);
}
RelationFilter* Klant() {
    return new RelationFilterNumber(12, 3);
}
// Article 500 at record 7, group 12, turnover code 1005.
ArticleFilter* Nummer(double count = 0) {
    return new ArticleFilterNumber(500, 7, count);
}
ArticleFilter* ArtGroep() {
    return new ArticleFilterGroup(12);
}
ArticleFilter* Omzet() {
    return new ArticleFilterGroup(1005);
}
ArticleFilter* Elk() {
    return new ArticleFilterNull();
}

// What the winning rule wrote on the line: "p<percentage>", "pi<price>",
// "pe<price>", or "-" for no discount.
std::string Effect(const TestLine& l) {
    auto getal = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return std::string(b);
    };
    if (l.priceIncl >= 0) return "pi" + getal(l.priceIncl);
    if (l.priceExcl >= 0) return "pe" + getal(l.priceExcl);
    if (l.percentage != 0) return "p" + getal(l.percentage);
    return "-";
}

class ProcessorTest : public prelvintest::CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        m_Artikel = std::make_unique<ztlib::BestArticleCard>(Artikel(7, 500, 12, 1005));
        // Customer 12 at record 3, discount group 4, no discount of its own.
        m_Klant = std::make_unique<ztlib::BestRelationCard>(Relatie(3, 12, 4, ""));
    }
    static void Prio(bool verhoog, int algemeen, int groep, int individueel) {
        ztlib::GlobalSettings s("kortingen");
        s.WriteBool("klantkortingverhoogprio", verhoog);
        s.WriteInteger("PrioAlgemeen", algemeen);
        s.WriteInteger("PrioGroep", groep);
        s.WriteInteger("PrioIndividueel", individueel);
    }
    // Writes the rule files: general rules, group 4 (the customer's), group 6
    // (the extra group) and customer 12's own rules.
    static void Regels(const std::vector<DiscountRule>& algemeen,
                       const std::vector<DiscountRule>& groep4 = {},
                       const std::vector<DiscountRule>& groep6 = {},
                       const std::vector<DiscountRule>& klant = {}) {
        DiscountAccess a;
        a.SaveGlobalRules(algemeen);
        a.SaveRelGroupRules(4, groep4);
        a.SaveRelGroupRules(6, groep6);
        a.SaveRelationRules(12, 3, klant);
    }
    // A line of article 500 at 10.00 including VAT.
    TestLine Regel(double prijs = 10, double aantal = 1) const {
        TestLine l;
        l.article = m_Artikel.get();
        l.base = prijs;
        l.count = aantal;
        return l;
    }
    std::string Toepassen(DiscountProcessor& p, TestLine l) {
        p.ApplyDiscount(l);
        return Effect(l);
    }
    std::string Toepassen(TestLine l, long extra = 6) {
        std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
        p->Prepare(m_Nu, m_Klant.get(), extra);
        return Toepassen(*p, l);
    }

    const TDateTime m_Nu = TDateTime(2024, 5, 15) + TDateTime(12, 0, 0, 0);
    std::unique_ptr<ztlib::BestArticleCard> m_Artikel;
    std::unique_ptr<ztlib::BestRelationCard> m_Klant;
};

TEST_F(ProcessorTest, ThePrioritySettingsGiveTheClasses) {
    // On 10.00: general 10 % and 20 %, group 15 %, the customer's own 5 %.
    Regels({Rule(Alle(), Nummer(), new PercentageSpec(10)), Rule(Alle(), ArtGroep(), new PercentageSpec(20))},
           {Rule(Groep(4), Nummer(), new PercentageSpec(15))}, {},
           {Rule(Klant(), Nummer(), new PercentageSpec(5))});
    struct Case {
        const char* why;
        bool verhoog;
        int algemeen, groep, individueel;
        const char* effect;
    } cases[] = {
        {"0/0/0: one class, the cheapest wins", false, 0, 0, 0, "p20"},
        {"0/0/1: the customer's own rule wins over cheaper ones", false, 0, 0, 1, "p5"},
        {"0/1/0: the group rule wins over a cheaper general one", false, 0, 1, 0, "p15"},
        {"-1/0/0: general rules fall below the default class and never win", false, -1, 0, 0, "p15"},
        {"2/0/1: general above individual", false, 2, 0, 1, "p20"},
        {"the raise flag: group and own rules above general ones, the cheapest of them", true, 0, 0, 0,
         "p15"},
        {"the raise flag ignores the three numbers", true, 5, 0, 0, "p15"},
    };
    for (const Case& c : cases) {
        Prio(c.verhoog, c.algemeen, c.groep, c.individueel);
        EXPECT_EQ(Toepassen(Regel()), c.effect) << c.why;
    }
}

// Prepare reads its settings on every call; unchanged files are not opened
// again, and a change by another process (another till, the back office)
// shows in the next Prepare.
TEST_F(ProcessorTest, RepeatedPreparesOpenTheSettingsFilesOnlyAfterAChange) {
    Regels({Rule(Alle(), Nummer(), new PercentageSpec(10)), Rule(Alle(), ArtGroep(), new PercentageSpec(20))},
           {}, {}, {Rule(Klant(), Nummer(), new PercentageSpec(5))});
    std::filesystem::create_directories(dir_ / "inst/Settings");
    std::ofstream(dir_ / "inst/Settings/ztwini.dat", std::ios::binary)
        << "ztwini { sectie { Naam = \"kortingen\"; value { Naam = \"PrioGroep\"; Default = 0; } } }\n";
    Prio(false, 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p20");

    auto settingsOpened = [](const zttest::PathCallRecorder& r) {
        int n = 0;
        for (const std::string& path : r.Opened())
            n += path.find("roruzove.ini") != std::string::npos || path.find("Settings") != std::string::npos;
        return n;
    };
    {
        zttest::PathCallRecorder r;
        p->Prepare(m_Nu, m_Klant.get());
        EXPECT_EQ(settingsOpened(r), 0);
        EXPECT_EQ(r.Counts().listings, 0);
        EXPECT_EQ(Toepassen(*p, Regel()), "p20");
    }
    auto inChild = [](bool verhoog, int algemeen, int groep, int individueel) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Prio(verhoog, algemeen, groep, individueel);
            _exit(0);
        }
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    };
    // At once: the file is younger than one step of file times, so every read
    // of this Prepare reads it.
    inChild(false, 0, 0, 1);
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p5");
    // Once it has settled, the first read reads it and the others keep it.
    inChild(false, 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    {
        zttest::PathCallRecorder r;
        p->Prepare(m_Nu, m_Klant.get());
        EXPECT_EQ(settingsOpened(r), 1);
        EXPECT_EQ(Toepassen(*p, Regel()), "p20");
    }
}

TEST_F(ProcessorTest, AHigherClassWinsEvenAboveTheLinesOwnPrice) {
    Regels({Rule(Alle(), Elk(), new PercentageSpec(10))}, {}, {},
           {Rule(Klant(), Elk(), new PercentageSpec(-10))});
    Prio(false, 0, 0, 0);
    EXPECT_EQ(Toepassen(Regel()), "p10");
    Prio(false, 0, 0, 1);
    EXPECT_EQ(Toepassen(Regel()), "p-10") << "11.00 on a line of 10.00";
}

TEST_F(ProcessorTest, ComparisonPricesAreRoundedToCents) {
    // The rule under test ties with a fixed price of the expected amount, so
    // it wins only when its comparison price is exactly that amount.
    struct Case {
        const char* why;
        double prijs, inkoop;
        std::shared_ptr<Specification> spec;
        double verwacht;
        const char* effect;
    } cases[] = {
        {"15 % of 9.99 is 8.4915: 8.49", 9.99, 0, std::make_shared<PercentageSpec>(15), 8.49, "p15"},
        {"50 % of 2.01 is 1.005: half away from zero, 1.01", 2.01, 0, std::make_shared<PercentageSpec>(50),
         1.01, "p50"},
        {"100 % leaves 0", 10, 0, std::make_shared<PercentageSpec>(100), 0, "p100"},
        {"margin 25 on a cost of 4.00", 6, 4, std::make_shared<MarginInclSpec>(25), 5, "pi5"},
    };
    EXPECT_EQ(rondaf(1.005, 2), 1.01);
    for (const Case& c : cases) {
        Regels(
            {Rule(Alle(), Elk(), c.spec->Clone()), Rule(Alle(), Elk(), new SalesPriceInclSpec(c.verwacht))});
        TestLine l = Regel(c.prijs);
        l.cost = c.inkoop;
        l.priceIncl = 99;  // removed by the reset before the rules are weighed
        EXPECT_EQ(Toepassen(l), c.effect) << c.why;
        Regels({Rule(Alle(), Elk(), c.spec->Clone()),
                Rule(Alle(), Elk(), new SalesPriceInclSpec(c.verwacht - 0.01))});
        EXPECT_NE(Toepassen(l), c.effect) << c.why << ": a cent less beats it";
    }
}

TEST_F(ProcessorTest, TiesGoToTheEarlierCandidate) {
    // Each case has two candidates of one class and one price (9.00 on
    // 10.00): the first as 10 %, the second as a fixed price of 9.00. The
    // percentage on the line shows that the first came first.
    auto pct = [] { return new PercentageSpec(10); };
    auto vast = [] { return new SalesPriceInclSpec(9); };
    struct Case {
        const char* why;
        std::vector<DiscountRule> algemeen, groep4 = {}, groep6 = {}, klant = {};
    } cases[] = {
        {"number index before group index",
         {Rule(Alle(), ArtGroep(), vast()), Rule(Alle(), Nummer(), pct())}},
        {"group index before turnover index",
         {Rule(Alle(), Omzet(), vast()), Rule(Alle(), ArtGroep(), pct())}},
        {"turnover index before every article", {Rule(Alle(), Elk(), vast()), Rule(Alle(), Omzet(), pct())}},
        {"a group's number rule before a general group rule",
         {Rule(Alle(), ArtGroep(), vast())},
         {Rule(Groep(4), Nummer(), pct())}},
        {"general before the customer's group",
         {Rule(Alle(), Nummer(), pct())},
         {Rule(Groep(4), Nummer(), vast())}},
        {"the customer's group before the extra group",
         {},
         {Rule(Groep(4), Nummer(), pct())},
         {Rule(Groep(6), Nummer(), vast())}},
        {"the extra group before the customer's own",
         {},
         {},
         {Rule(Groep(6), Nummer(), pct())},
         {Rule(Klant(), Nummer(), vast())}},
        {"file order within one list", {Rule(Alle(), Elk(), pct()), Rule(Alle(), Elk(), vast())}},
    };
    for (Case& c : cases) {
        Regels(c.algemeen, c.groep4, c.groep6, c.klant);
        EXPECT_EQ(Toepassen(Regel()), "p10") << c.why;
    }
    // The card's own percentage comes before the customer's stored rules.
    Regels({}, {}, {}, {Rule(Klant(), Elk(), vast())});
    ztlib::BestRelationCard korting = Relatie(3, 12, 4, "10");
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    p->Prepare(m_Nu, &korting, 0);
    EXPECT_EQ(Toepassen(*p, Regel()), "p10");
}

TEST_F(ProcessorTest, LinesThatGetNoRule) {
    Regels(
        {Rule(Alle(), Nummer(5), new PercentageSpec(10)), Rule(Alle(), ArtGroep(), new PercentageSpec(-5))});
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    TestLine leeg = Regel();
    EXPECT_FALSE(p->ApplyDiscount(leeg)) << "unprepared: no candidates";
    p->Prepare(m_Nu, nullptr);

    TestLine geen = Regel();
    geen.allowed = false;
    geen.percentage = 7;
    EXPECT_FALSE(p->ApplyDiscount(geen));
    EXPECT_EQ(geen.resets, 0) << "a line that allows no discount is not touched";
    EXPECT_EQ(geen.percentage, 7);

    TestLine zonderArtikel = Regel();
    zonderArtikel.article = nullptr;
    zonderArtikel.percentage = 7;
    EXPECT_FALSE(p->ApplyDiscount(zonderArtikel)) << "only rules for every article reach a line without card";
    EXPECT_EQ(zonderArtikel.resets, 1) << "its earlier discount is removed";
    EXPECT_EQ(Effect(zonderArtikel), "-");

    TestLine vier = Regel(10, 4);
    EXPECT_TRUE(p->ApplyDiscount(vier)) << "the group rule is a candidate";
    EXPECT_EQ(Effect(vier), "-") << "minimum quantity 5 against 4; a surcharge of 5 % never beats 10.00";
    TestLine vijf = Regel(10, 5);
    EXPECT_TRUE(p->ApplyDiscount(vijf));
    EXPECT_EQ(Effect(vijf), "p10");
}

TEST_F(ProcessorTest, TheCardsDiscountPercentageBecomesARule) {
    Regels({});
    struct Case {
        const char* korting;
        const char* effect;
    } cases[] = {{"100", "p100"}, {"12,5", "p12.5"}, {"0", "-"}, {"150", "-"}, {"-5", "-"}};
    for (const Case& c : cases) {
        ztlib::BestRelationCard klant = Relatie(3, 12, 4, c.korting);
        std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
        p->Prepare(m_Nu, &klant);
        EXPECT_EQ(Toepassen(*p, Regel()), c.effect) << c.korting;
    }
}

TEST_F(ProcessorTest, CustomerAndGroupRulesAreKeptUntilTheCustomerChanges) {
    Regels({Rule(Alle(), Elk(), new PercentageSpec(1))}, {Rule(Groep(4), Elk(), new PercentageSpec(2))}, {},
           {Rule(Klant(), Elk(), new PercentageSpec(10))});
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p10");

    Regels({Rule(Alle(), Elk(), new PercentageSpec(30))}, {Rule(Groep(4), Elk(), new PercentageSpec(2))}, {},
           {Rule(Klant(), Elk(), new PercentageSpec(20))});
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p30") << "the general rules are read again";
    Prio(false, 0, 0, 1);
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p10") << "the customer's rules are not read again";

    p->Prepare(m_Nu, nullptr);
    EXPECT_EQ(Toepassen(*p, Regel()), "p30") << "no customer: no customer or group rules";
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p20") << "read again after another customer";
    ztlib::BestRelationCard ander = Relatie(5, 13, 0, "");
    p->Prepare(m_Nu, &ander);
    EXPECT_EQ(Toepassen(*p, Regel()), "p30");
}

TEST_F(ProcessorTest, TheExtraGroupIsNotLoadedTwice) {
    // Group 4 is the customer's own group; as extra group it adds nothing,
    // so the group's surcharge stays the only higher-class candidate.
    Regels({}, {Rule(Groep(4), Elk(), new PercentageSpec(-10))},
           {Rule(Groep(6), Elk(), new PercentageSpec(-20))});
    Prio(false, 0, 1, 0);
    EXPECT_EQ(Toepassen(Regel(), 4), "p-10");
    EXPECT_EQ(Toepassen(Regel(), 6), "p-10") << "the cheaper of the two group surcharges";
    EXPECT_EQ(Toepassen(Regel(), 0), "p-10");
    ztlib::BestRelationCard zonderGroep = Relatie(3, 12, 0, "");
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    p->Prepare(m_Nu, &zonderGroep, 6);
    EXPECT_EQ(Toepassen(*p, Regel()), "p-20") << "the extra group alone";
}

TEST_F(ProcessorTest, OnlyRulesValidAtThePreparedMomentApply) {
    auto periode = [](TDateTime van, TDateTime tot, double pct) {
        return DiscountRule(new RelationFilterNull(), new ArticleFilterNull(),
                            new DateTimeFilterSingle(van, tot), new PercentageSpec(pct));
    };
    const TDateTime vandaag(2024, 5, 15);
    Regels({periode(vandaag - 30, vandaag - 1, 50), periode(vandaag + 1, vandaag + 30, 40),
            periode(vandaag - 1, vandaag + 1, 10)},
           {}, {}, {periode(vandaag - 30, vandaag - 1, 60)});
    std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
    p->Prepare(m_Nu, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p10") << "ended yesterday, starts tomorrow: neither applies";
    p->Prepare(vandaag + 2, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p40") << "the cached customer rules are checked at the new moment too";
    p->Prepare(vandaag - 2, m_Klant.get());
    EXPECT_EQ(Toepassen(*p, Regel()), "p60");
}

TEST_F(ProcessorTest, AFailedPrepareLeavesAnEmptyProcessor) {
    for (uint8_t kind : {uint8_t{0}, uint8_t{6}}) {
        Regels({Rule(Alle(), Elk(), new PercentageSpec(10))}, {Rule(Groep(4), Elk(), new PercentageSpec(20))},
               {}, {Rule(Klant(), Elk(), new PercentageSpec(30))});
        std::unique_ptr<DiscountProcessor> p(DiscountProcessor::CreateObject());
        p->Prepare(m_Nu, m_Klant.get());
        ASSERT_EQ(Toepassen(*p, Regel()), "p30");

        {
            ztlib::RecordCache<WIN_discount_struct> algemeen("discount_algemeen.zltd", ztlib::NONE, false,
                                                             false);
            WIN_discount_struct r = algemeen.Record(1);
            r.spec_type = kind;
            algemeen.Store(1, r);
        }
        try {
            p->Prepare(m_Nu, m_Klant.get());
            ADD_FAILURE() << "kind " << int(kind) << " raises";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.Message.c_str(), "Onbekend kortings type [Specification::Create]");
        }
        TestLine l = Regel();
        EXPECT_FALSE(p->ApplyDiscount(l)) << "kind " << int(kind) << ": nothing left to apply";

        Regels({Rule(Alle(), Elk(), new PercentageSpec(10))});
        p->Prepare(m_Nu, m_Klant.get());
        EXPECT_EQ(Toepassen(*p, Regel()), "p10") << "the customer's rules are read again after the failure";
    }
}

}  // namespace

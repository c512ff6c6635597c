// Specifications, filters, rules and the stored rule record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Prelvin/DiscountRule.h"
#include "Zelto/EZelto.h"
#include "prelvin_fixture.h"
#include "rtl/Exception.h"

namespace {

using namespace Discount;
using prelvintest::TestLine;

TestLine Line(bool excl, double base, double cost = 0) {
    TestLine l;
    l.excl = excl;
    l.base = base;
    l.cost = cost;
    return l;
}

WIN_discount_struct Zeroed() {
    WIN_discount_struct r{};
    return r;
}

template <class F>
std::string MessageOf(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.c_str();
    }
    return "<no exception>";
}

TEST(SpecificationTest, ComparisonPricesFollowTheRoundingAndVatMode) {
    struct Case {
        const char* why;
        std::shared_ptr<Specification> spec;
        TestLine line;
        double expected;
    } cases[] = {
        {"100 % leaves nothing", std::make_shared<PercentageSpec>(100), Line(false, 10), 0},
        {"a negative percentage is a surcharge", std::make_shared<PercentageSpec>(-10), Line(false, 10), 11},
        {"8.4915 rounds half away from zero", std::make_shared<PercentageSpec>(15), Line(true, 9.99), 8.49},
        {"margin excl on an excl line", std::make_shared<MarginExclSpec>(25), Line(true, 0, 4), 5},
        {"margin excl on an incl line is grossed up", std::make_shared<MarginExclSpec>(25), Line(false, 0, 4),
         6.05},
        {"margin incl on an incl line", std::make_shared<MarginInclSpec>(25), Line(false, 0, 4), 5},
        {"margin incl on an excl line is netted down", std::make_shared<MarginInclSpec>(25), Line(true, 0, 4),
         4.13},
        {"margin on cost 0 in the matching mode", std::make_shared<MarginExclSpec>(25), Line(true, 7, 0), 0},
        {"fixed excl price passes unrounded", std::make_shared<SalesPriceExclSpec>(10.005), Line(true, 1),
         10.005},
        {"fixed excl price on an incl line", std::make_shared<SalesPriceExclSpec>(10), Line(false, 1), 12.10},
        {"fixed incl price on an excl line", std::make_shared<SalesPriceInclSpec>(12.10), Line(true, 1), 10},
        {"fixed incl price on an incl line", std::make_shared<SalesPriceInclSpec>(12.10), Line(false, 1),
         12.10},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.spec->CalcResultPrice(c.line), c.expected) << c.why;
}

TEST(SpecificationTest, ApplySetsThePercentageOrAPriceInTheLinesMode) {
    TestLine l = Line(false, 10, 4);
    PercentageSpec(15).Apply(l);
    EXPECT_EQ(l.percentage, 15);
    EXPECT_EQ(l.priceIncl, -1) << "a percentage leaves the price alone";

    l = Line(false, 10);
    SalesPriceExclSpec(10).Apply(l);
    EXPECT_EQ(l.priceIncl, 12.10);
    EXPECT_EQ(l.priceExcl, -1);
    EXPECT_EQ(l.percentage, -1) << "a price leaves the percentage alone";

    l = Line(true, 10);
    SalesPriceInclSpec(12.10).Apply(l);
    EXPECT_EQ(l.priceExcl, 10);

    l = Line(true, 10, 4);
    MarginInclSpec(25).Apply(l);
    EXPECT_EQ(l.priceExcl, 4.13);
    l = Line(false, 10, 4);
    MarginExclSpec(25).Apply(l);
    EXPECT_EQ(l.priceIncl, 6.05);
}

TEST(SpecificationTest, NullSpecCloneAndVisit) {
    EXPECT_TRUE(PercentageSpec(0).IsNullSpec());
    EXPECT_FALSE(PercentageSpec(-0.01).IsNullSpec());
    EXPECT_FALSE(SalesPriceInclSpec(3).IsNullSpec());

    std::unique_ptr<Specification> a(new MarginInclSpec(12.5));
    std::unique_ptr<Specification> b(a->Clone());
    a.reset();
    ASSERT_NE(dynamic_cast<MarginInclSpec*>(b.get()), nullptr);
    EXPECT_EQ(static_cast<MarginInclSpec*>(b.get())->GetMargin(), 12.5);

    struct Slots : SpecVisitor {
        std::vector<int> seen;
        void Visit(const PercentageSpec*) override { seen.push_back(1); }
        void Visit(const MarginExclSpec*) override { seen.push_back(2); }
        void Visit(const MarginInclSpec*) override { seen.push_back(3); }
        void Visit(const SalesPriceExclSpec*) override { seen.push_back(4); }
        void Visit(const SalesPriceInclSpec*) override { seen.push_back(5); }
    } v;
    for (int kind = 1; kind <= 5; ++kind) {
        WIN_discount_struct r = Zeroed();
        r.spec_type = static_cast<uint8_t>(kind);
        r.spec_value = kind * 1.5;
        std::unique_ptr<Specification> s(Specification::Create(r));
        s->Visit(&v);
        WIN_discount_struct back = Zeroed();
        s->AssignTo(back);
        EXPECT_EQ(std::memcmp(&r, &back, sizeof r), 0) << "kind " << kind;
    }
    EXPECT_EQ(v.seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FactoryTest, UnknownKindsRaiseTheFactorysText) {
    struct Case {
        int offset;
        uint8_t kind;
        const char* text;
    } cases[] = {
        {42, 0, "Onbekend kortings type [Specification::Create]"},
        {42, 6, "Onbekend kortings type [Specification::Create]"},
        {0, 0, "Onbekend relatie filter type [RelationFilter::Create]"},
        {25, 4, "Onbekend artikel filter type [ArticleFilter::Create]"},
        {51, 3, "Onbekend datum en tijd filter type [DateTimeFilter::Create]"},
    };
    for (const Case& c : cases) {
        WIN_discount_struct r = Zeroed();
        r.relfilt_type = r.artfilt_type = r.datetime_type = r.spec_type = 1;
        reinterpret_cast<uint8_t*>(&r)[c.offset] = c.kind;
        EXPECT_EQ(MessageOf([&] {
                      DiscountRule rule;
                      rule.LoadFrom(r);
                  }),
                  c.text)
            << "offset " << c.offset << " kind " << int(c.kind);
    }
}

// Relation 12345 (record 7), article 500 (record 9) from 3 pieces, 10 %,
// from 1-3-2024 13:45:30 to 31-3-2024 23:59:59.
const uint8_t kGolden[146] = {
    0x03, 0x39, 0x30, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,                                   // relation 0..8
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0,  // 9..24
    0x03, 0xF4, 0x01, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,                                   // article 25..33
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40,                                         // 3.0 at 34
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40,                                   // 10.0 at 43
    0x02, 0x01, 0x03, 0xE8, 0x07, 0x0D, 0x2D, 0x1E, 0x1F, 0x03, 0xE8, 0x07, 0x17,           // period 51..63
    0x3B, 0x3B,                                                                             // 64..65
};

TEST(RuleRecordTest, GoldenBytesBothWays) {
    DiscountRule rule(new RelationFilterNumber(12345, 7), new ArticleFilterNumber(500, 9, 3),
                      new DateTimeFilterSingle(TDateTime(2024, 3, 1) + (13 * 3600 + 45 * 60 + 30) / 86400.0,
                                               TDateTime(2024, 3, 31) + (23 * 3600 + 59 * 60 + 59) / 86400.0),
                      new PercentageSpec(10));
    WIN_discount_struct r = Zeroed();
    rule.AssignTo(r);
    EXPECT_EQ(std::memcmp(&r, kGolden, sizeof kGolden), 0);

    DiscountRule back;
    WIN_discount_struct golden;
    std::memcpy(&golden, kGolden, sizeof golden);
    back.LoadFrom(golden);
    WIN_discount_struct again = Zeroed();
    back.AssignTo(again);
    EXPECT_EQ(std::memcmp(&again, kGolden, sizeof kGolden), 0) << "the period survives to the second";
    EXPECT_EQ(static_cast<const RelationFilterNumber*>(back.GetRelFilter())->GetNrPnt(), 7);
    EXPECT_EQ(static_cast<const ArticleFilterNumber*>(back.GetArtFilter())->GetCount(), 3);
}

TEST(RuleRecordTest, AssignToWritesOnlyTheFieldsOfTheStoredKinds) {
    WIN_discount_struct r;
    std::memcpy(&r, kGolden, sizeof r);
    r.next = 44;
    r.prev = 43;
    DiscountRule rule(new RelationFilterNull(), new ArticleFilterGroup(1000), new DateTimeFilterNull(),
                      new SalesPriceInclSpec(2.5));
    rule.AssignTo(r);
    EXPECT_EQ(r.relfilt_type, 1);
    EXPECT_EQ(r.rel_nr, 12345) << "old number stays";
    EXPECT_EQ(r.rel_nrpnt, 7);
    EXPECT_EQ(r.next, 44) << "chain links stay";
    EXPECT_EQ(r.prev, 43);
    EXPECT_EQ(r.artfilt_type, 2);
    EXPECT_EQ(r.art_nr, 1000);
    EXPECT_EQ(r.art_nrpnt, 9);
    EXPECT_EQ(r.datetime_type, 1);
    EXPECT_EQ(r.start.jaar, 2024);
    EXPECT_EQ(r.spec_type, 5);
    EXPECT_EQ(r.spec_value, 2.5);

    DiscountRule zonder(new RelationFilterGroup(4), new ArticleFilterNull(), new DateTimeFilterNull(),
                        nullptr);
    WIN_discount_struct z = Zeroed();
    EXPECT_EQ(MessageOf([&] { zonder.AssignTo(z); }), "Kortingsregel moet een kortings specificatie hebben.");
    EXPECT_EQ(z.relfilt_type, 2) << "the filters are written before the failure";
    EXPECT_EQ(z.rel_nr, 4);
    EXPECT_EQ(z.datetime_type, 1);
}

TEST(DiscountRuleTest, PreconditionsNameTheConditionAndTheUnit) {
    auto precondition = [](auto f) {
        try {
            f();
        } catch (const ztlib::EMLogic& e) {
            return std::string(e.Message.c_str());
        }
        return std::string("<no EMLogic>");
    };
    struct Case {
        std::function<void()> f;
        const char* condition;
    } cases[] = {
        {[] { DiscountRule(nullptr, new ArticleFilterNull(), nullptr, nullptr); }, "relfilt"},
        {[] { DiscountRule(new RelationFilterNull(), nullptr, nullptr, nullptr); }, "artfilt"},
        {[] { DiscountRule(new RelationFilterNull(), new ArticleFilterNull(), nullptr, nullptr); },
         "datetimefilt"},
        {[] { DiscountRule().SetArtFilter(nullptr); }, "filter != NULL"},
        {[] {
             TestLine l;
             DiscountRule().ApplyDirect(l);
         },
         "m_Specification != NULL"},
        {[] { DiscountRule().CalcResultPrice(TestLine()); }, "m_Specification != NULL"},
    };
    for (const Case& c : cases) {
        const std::string m = precondition(c.f);
        EXPECT_EQ(
            m.rfind(std::string("Voorwaarde niet voldaan: ") + c.condition + "\nDiscLibDiscountRule: ", 0),
            0u)
            << m;
    }
}

TEST(DiscountRuleTest, CopiesOwnTheirPartsAndBackPointersFollow) {
    DiscountRule a(new RelationFilterGroup(3), new ArticleFilterGroup(12), new DateTimeFilterNull(),
                   new PercentageSpec(5));
    EXPECT_EQ(a.GetArtFilter()->GetRule(), &a);
    DiscountRule b(a);
    EXPECT_NE(b.GetArtFilter(), a.GetArtFilter());
    EXPECT_EQ(b.GetArtFilter()->GetRule(), &b);
    EXPECT_NE(b.GetSpecification(), a.GetSpecification());

    DiscountRule c;
    c = a;
    EXPECT_EQ(c.GetArtFilter()->GetRule(), &c);
    EXPECT_EQ(static_cast<const RelationFilterGroup*>(c.GetRelFilter())->GetGroup(), 3);
    const ArticleFilter* before = c.GetArtFilter();
    c = c;
    EXPECT_EQ(c.GetArtFilter(), before) << "self-assignment changes nothing";

    c = DiscountRule();
    EXPECT_EQ(c.GetSpecification(), nullptr) << "no price kind stays none";

    a.SetSpecification(nullptr);
    EXPECT_EQ(a.GetSpecification(), nullptr);
    EXPECT_EQ(static_cast<const PercentageSpec*>(b.GetSpecification())->GetPercentage(), 5);
    TestLine l = Line(false, 10);
    b.ApplyDirect(l);
    EXPECT_EQ(l.percentage, 5);
}

TEST(DiscountRuleTest, LoadFromStopsAtTheFailingFactory) {
    DiscountRule rule(new RelationFilterGroup(3), new ArticleFilterGroup(12), new DateTimeFilterNull(),
                      new PercentageSpec(5));
    WIN_discount_struct r = Zeroed();
    r.relfilt_type = 1;
    r.artfilt_type = 9;
    EXPECT_THROW(rule.LoadFrom(r), Exception);
    EXPECT_NE(dynamic_cast<const RelationFilterNull*>(rule.GetRelFilter()), nullptr) << "replaced before";
    EXPECT_NE(dynamic_cast<const ArticleFilterGroup*>(rule.GetArtFilter()), nullptr)
        << "kept from the failure on";
}

TEST(FilterTest, LinesWithoutArticleMatchOnlyTheNullFilter) {
    TestLine l;
    EXPECT_TRUE(ArticleFilterNull().Filter(l));
    EXPECT_FALSE(ArticleFilterGroup(12).Filter(l));
    EXPECT_FALSE(ArticleFilterNumber(5, 1, 0).Filter(l));
}

DiscountRule Num(long nr, double count) {
    return DiscountRule(new RelationFilterNull(), new ArticleFilterNumber(nr, 1, count),
                        new DateTimeFilterNull(), new PercentageSpec(1));
}
DiscountRule Grp(long group) {
    return DiscountRule(new RelationFilterNull(), new ArticleFilterGroup(group), new DateTimeFilterNull(),
                        new PercentageSpec(1));
}

std::string Order(const std::vector<DiscountRule>& rules) {
    std::string s;
    for (const DiscountRule& r : rules) {
        if (auto g = dynamic_cast<const ArticleFilterGroup*>(r.GetArtFilter()))
            s += "g" + std::to_string(g->GetGroup()) + " ";
        else if (auto n = dynamic_cast<const ArticleFilterNumber*>(r.GetArtFilter()))
            s += "n" + std::to_string(n->GetNr()) + "q" + std::to_string(static_cast<int>(n->GetCount())) +
                 " ";
        else
            s += "any ";
    }
    return s;
}

TEST(SortTest, GroupsFirstThenNumbersByQuantityThenTheRest) {
    std::vector<DiscountRule> rules{Num(5, 0), Grp(2), Num(3, 10), Num(3, 0), Grp(1)};
    SorteerDiscountLijst(rules);
    EXPECT_EQ(Order(rules), "g1 g2 n3q0 n3q10 n5q0 ");
    for (const DiscountRule& r : rules) EXPECT_EQ(r.GetArtFilter()->GetRule(), &r);

    // Null filters mixed with numbers: still one consistent order.
    std::vector<DiscountRule> mixed{DiscountRule(), Num(9, 0), Grp(7), DiscountRule(), Num(2, 1), Grp(1000)};
    SorteerDiscountLijst(mixed);
    EXPECT_EQ(Order(mixed), "g7 g1000 n2q1 n9q0 any any ");
}

}  // namespace

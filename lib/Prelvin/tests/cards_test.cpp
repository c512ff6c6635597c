// Filters applied to real article and relation cards read through their
// layouts.
#include <gtest/gtest.h>

#include <memory>

#include "Prelvin/Filters.h"
#include "prelvin_fixture.h"

namespace {

using namespace Discount;
using prelvintest::TestLine;

class FilterCardsTest : public prelvintest::CardsTest {};

TEST_F(FilterCardsTest, ArticleFiltersReadGroupTurnoverCodeNumberAndRecordFromTheCard) {
    const ztlib::BestArticleCard turnover1000 = Artikel(7, 500, 12, 1000);
    const ztlib::BestArticleCard turnover12 = Artikel(8, 501, 12, 12);
    const ztlib::BestArticleCard turnover999 = Artikel(9, 502, 0, 999);
    ASSERT_EQ(turnover1000.GetGroep(), 12);
    ASSERT_EQ(turnover1000.GetOmzetcode(), 1000);
    struct Case {
        const char* why;
        const ztlib::BestArticleCard& card;
        std::shared_ptr<ArticleFilter> filter;
        double count;
        bool match;
    } cases[] = {
        {"a value below 1000 is the article group", turnover1000, std::make_shared<ArticleFilterGroup>(12), 1,
         true},
        {"another group", turnover1000, std::make_shared<ArticleFilterGroup>(13), 1, false},
        {"1000 is the first turnover code", turnover1000, std::make_shared<ArticleFilterGroup>(1000), 1,
         true},
        {"999 is an article group, never the turnover code 999", turnover999,
         std::make_shared<ArticleFilterGroup>(999), 1, false},
        {"a group equal to a turnover code below 1000 matches the group", turnover12,
         std::make_shared<ArticleFilterGroup>(12), 1, true},
        {"another turnover code", turnover1000, std::make_shared<ArticleFilterGroup>(1001), 1, false},
        {"number and record number", turnover1000, std::make_shared<ArticleFilterNumber>(500, 7, 0), 1, true},
        {"the record number differs", turnover1000, std::make_shared<ArticleFilterNumber>(500, 8, 0), 1,
         false},
        {"the number differs", turnover1000, std::make_shared<ArticleFilterNumber>(501, 7, 0), 1, false},
        {"below the minimum quantity", turnover1000, std::make_shared<ArticleFilterNumber>(500, 7, 5), 4,
         false},
        {"at the minimum quantity", turnover1000, std::make_shared<ArticleFilterNumber>(500, 7, 5), 5, true},
        {"a return line counts its absolute quantity", turnover1000,
         std::make_shared<ArticleFilterNumber>(500, 7, 5), -5, true},
        {"every article", turnover999, std::make_shared<ArticleFilterNull>(), 1, true},
    };
    for (const Case& c : cases) {
        TestLine line;
        line.article = &c.card;
        line.count = c.count;
        EXPECT_EQ(c.filter->Filter(line), c.match) << c.why;
    }
}

TEST_F(FilterCardsTest, RelationFiltersReadGroupNumberAndRecordFromTheCard) {
    const ztlib::BestRelationCard klant = Relatie(3, 12, 4, "");
    ASSERT_EQ(klant.GetKlantKortingsGroep(), 4);
    EXPECT_TRUE(RelationFilterNull().Filter(klant));
    EXPECT_TRUE(RelationFilterGroup(4).Filter(klant));
    EXPECT_FALSE(RelationFilterGroup(5).Filter(klant));
    EXPECT_TRUE(RelationFilterNumber(12, 3).Filter(klant));
    EXPECT_FALSE(RelationFilterNumber(12, 4).Filter(klant)) << "the record number differs";
    EXPECT_FALSE(RelationFilterNumber(13, 3).Filter(klant));
}

}  // namespace

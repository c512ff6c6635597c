// The rule files: general rules, chains per relation and group, the free
// list, progress, the backup copy and a save stopped at every write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "Zelto/EZelto.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "prelvin_fixture.h"
#include "rtl/Exception.h"

namespace {

using namespace Discount;

DiscountRule Art(long nr, double count, double pct) {
    return DiscountRule(new RelationFilterNull(), new ArticleFilterNumber(nr, nr + 100, count),
                        new DateTimeFilterNull(), new PercentageSpec(pct));
}

std::vector<DiscountRule> Rules(int n, double pct) {
    std::vector<DiscountRule> v;
    for (int i = 1; i <= n; ++i) v.push_back(Art(i, 0, pct));
    return v;
}

// "nr:pct" per general rule.
std::string Global(DiscountAccess& a) {
    std::string s;
    a.LoadGlobalRules([&](DiscountRule& r, long, long) {
        s += std::to_string(static_cast<const ArticleFilterNumber*>(r.GetArtFilter())->GetNr()) + ":" +
             std::to_string(static_cast<int>(
                 static_cast<const PercentageSpec*>(r.GetSpecification())->GetPercentage())) +
             " ";
        return true;
    });
    return s;
}

class AccessTest : public prelvintest::AdminTest {};

TEST_F(AccessTest, GeneralSaveKeepsTheOldStateAsCopyAndReportsProgressBetween0And100) {
    DiscountAccess a;
    std::vector<int> reported;
    a.SaveGlobalRules(Rules(3, 5), [&](int p) {
        reported.push_back(p);
        return false;  // cannot stop a save
    });
    EXPECT_EQ(reported, (std::vector<int>{33, 66}));
    EXPECT_EQ(Global(a), "1:5 2:5 3:5 ");
    EXPECT_FALSE(std::filesystem::exists(Data("discount_algemeen.~zltd")))
        << "nothing to copy on a first save";

    reported.clear();
    a.SaveGlobalRules(Rules(1, 7), [&](int p) {
        reported.push_back(p);
        return true;
    });
    EXPECT_TRUE(reported.empty()) << "one rule reports nothing";
    EXPECT_EQ(std::filesystem::file_size(Data("discount_algemeen.~zltd")), 3u * 146);
    EXPECT_EQ(Global(a), "1:7 ");

    long seen = 0;
    a.SaveGlobalRules(Rules(4, 1));
    a.LoadGlobalRules([&](DiscountRule&, long nr, long total) {
        EXPECT_EQ(total, 4);
        seen = nr;
        return nr < 2;
    });
    EXPECT_EQ(seen, 2) << "false on the second rule stops the load there";

    a.SaveGlobalRules({});
    EXPECT_EQ(std::filesystem::file_size(Data("discount_algemeen.zltd")), 0u);
}

TEST_F(AccessTest, ARuleWithoutPriceKindChangesNothing) {
    DiscountAccess a;
    a.SaveGlobalRules(Rules(2, 5));
    std::vector<DiscountRule> bad = Rules(3, 9);
    bad[2].SetSpecification(nullptr);
    EXPECT_THROW(a.SaveGlobalRules(bad), Exception);
    EXPECT_EQ(Global(a), "1:5 2:5 ");
    EXPECT_THROW(a.SaveRelGroupRules(4, bad), Exception);
    std::vector<DiscountRule> none;
    a.LoadRelGroupRules(4, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(AccessTest, ChainsUseTheFreeListAndReuseTheirRecords) {
    DiscountAccess a;
    a.SaveRelationRules(12, 5, Rules(2, 3));
    ztlib::RecordCache<WIN_discount_struct__vrijelijst> klant("discount_klant.zltd", ztlib::NONE, true,
                                                              false);
    EXPECT_EQ(klant.RecordCount(), 3) << "record 1 heads the free list, rules in 2 and 3";
    EXPECT_EQ(klant.Record(1).next, 0);
    EXPECT_EQ(klant.Record(2).art_nr, 1);
    EXPECT_EQ(klant.Record(2).next, 3);
    EXPECT_EQ(klant.Record(3).prev, 2);
    klant.CloseAll();
    EXPECT_EQ(std::filesystem::file_size(Data("discount_klant_idx.zltd")), 5u * 32)
        << "extended up to record 5";

    a.SaveRelationRules(12, 5, {Art(8, 0, 1), Art(9, 0, 1)});
    EXPECT_EQ(klant.RecordCount(), 3) << "the same length reuses the chain's records";
    EXPECT_EQ(klant.Record(2).art_nr, 8);
    EXPECT_EQ(klant.Record(3).art_nr, 9);
    klant.CloseAll();

    std::vector<long> order;
    long totaal = 0;
    a.LoadRelationRules(12, 5, [&](DiscountRule& r, long, long total) {
        order.push_back(static_cast<const ArticleFilterNumber*>(r.GetArtFilter())->GetNr());
        totaal = total;
        return true;
    });
    EXPECT_EQ(order, (std::vector<long>{8, 9}));
    EXPECT_EQ(totaal, 2);

    int calls = 0;
    a.LoadRelationRules(99, 40, [&](DiscountRule&, long, long) { return ++calls > 0; });
    EXPECT_EQ(calls, 0) << "an index record beyond the end reads as no rules";
    EXPECT_THROW(a.SaveRelationRules(12, 0, Rules(1, 1)), ztlib::EMLogic);
}

TEST_F(AccessTest, GroupRulesPerArticleAndQuantity) {
    DiscountAccess a;
    a.SaveRelGroupRule(3, DiscountRule(new RelationFilterGroup(3), new ArticleFilterNumber(7, 107, 2),
                                       new DateTimeFilterNull(), new SalesPriceInclSpec(9.95)));
    a.SaveRelGroupRule(3, DiscountRule(new RelationFilterGroup(3), new ArticleFilterNumber(7, 107, 5),
                                       new DateTimeFilterNull(), new PercentageSpec(10)));
    EXPECT_EQ(a.LoadRelGroupRule(3, 7, 2), 9.95);
    EXPECT_EQ(a.LoadRelGroupRule(3, 7, 2, dtPercentage), std::nullopt) << "another kind gives nothing";
    EXPECT_EQ(a.LoadRelGroupRule(3, 7, 2.0000001), std::nullopt) << "quantities match only when equal";

    a.SaveRelGroupRule(3, DiscountRule(new RelationFilterGroup(3), new ArticleFilterNumber(7, 107, 2),
                                       new DateTimeFilterNull(), new SalesPriceInclSpec(8.50)));
    std::vector<DiscountRule> rules;
    a.LoadRelGroupRules(3, 7, rules);
    EXPECT_EQ(rules.size(), 2u) << "the rule of the same article and quantity is replaced";
    EXPECT_EQ(a.LoadRelGroupRule(3, 7, 2), 8.50);

    a.SaveRelGroupRule(3, DiscountRule(new RelationFilterGroup(3), new ArticleFilterGroup(4),
                                       new DateTimeFilterNull(), new PercentageSpec(1)));
    ztlib::RecordCache<WIN_discount_relgrpidx_struct> idx("discount_klantgrp_idx.zltd", ztlib::NONE, true,
                                                          false);
    EXPECT_EQ(idx.Record(3).changes, 3) << "a group filter changes nothing";
    EXPECT_EQ(idx.Record(3).count, 2);
    idx.CloseAll();

    a.DelRelGroupRule(3, 7, 2);
    a.DelRelGroupRule(3, 99, 1);
    EXPECT_EQ(idx.Record(3).changes, 5) << "a delete of nothing still counts";
    EXPECT_EQ(idx.Record(3).count, 1);
    idx.CloseAll();
    EXPECT_EQ(a.LoadRelGroupRule(3, 7, 5, dtPercentage), 10);

    a.SaveRelGroupArtRules(3, 7, {Art(7, 1, 4)});
    rules.clear();
    a.LoadRelGroupRules(3, rules);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(static_cast<const ArticleFilterNumber*>(rules[0].GetArtFilter())->GetCount(), 1);
}

TEST_F(AccessTest, ArticleRulesAmongTheGeneralRules) {
    DiscountAccess a;
    std::vector<DiscountRule> all = Rules(3, 5);
    all.push_back(DiscountRule(new RelationFilterNull(), new ArticleFilterNumber(2, 102, 9),
                               new DateTimeFilterSingle(TDateTime(2024, 1, 1), TDateTime(2024, 2, 1)),
                               new PercentageSpec(6)));
    a.SaveGlobalRules(all);
    std::vector<DiscountRule> art;
    a.LoadArtRules(2, art);
    EXPECT_EQ(art.size(), 1u) << "no rule with a period";
    a.SaveArtRules(2, {Art(2, 4, 8)});
    EXPECT_EQ(Global(a), "1:5 2:8 3:5 ") << "the period rule went too; the list is sorted";
}

TEST_F(AccessTest, AGeneralSaveStoppedAtAnyWriteLeavesTheOldOrTheNewRules) {
    {
        DiscountAccess a;
        a.SaveGlobalRules(Rules(100, 1));
    }
    const std::string oud = [] {
        DiscountAccess a;
        return Global(a);
    }();
    const std::string nieuw = [] {
        std::string s;
        for (int i = 1; i <= 100; ++i) s += std::to_string(i) + ":2 ";
        return s;
    }();
    for (ztlib::StorageEvent event :
         {ztlib::StorageEvent::JournalWrite, ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        for (int n = 1;; ++n) {
            const pid_t child = fork();
            if (child == 0) {
                ztlib::ArmStorageFault(event, n, ztlib::StorageFault::Die);
                try {
                    DiscountAccess a;
                    a.SaveGlobalRules(Rules(100, 2));
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const int rc = WEXITSTATUS(status);
            ASSERT_TRUE(rc == 0 || rc == ztlib::kStorageFaultExit) << rc;
            // A stopped process leaves its claim of the lock; the lock
            // maintenance clears it, as here.
            std::ofstream(Data("discount.lck"), std::ios::binary | std::ios::trunc) << "0   ";
            ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
            DiscountAccess a;
            const std::string now = Global(a);
            EXPECT_TRUE(now == oud || now == nieuw) << "event " << static_cast<int>(event) << " write " << n;
            if (rc == 0) {
                EXPECT_EQ(now, nieuw);
                a.SaveGlobalRules(Rules(100, 1));
                break;
            }
        }
    }
}

}  // namespace

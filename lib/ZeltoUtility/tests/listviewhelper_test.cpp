#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoUtility/ListViewEventHelper.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"

using ZeltoUtility::ListViewEventHelper;

namespace {

struct Fixture {
    TestDriver drv;
    TForm form{nullptr};
    TListView* lv = new TListView(&form);
    std::vector<std::string> ticked;
    Fixture() {
        lv->SetParent(&form);
        lv->SetViewStyle(vsReport);
        lv->SetCheckboxes(true);
        lv->Columns()->Add()->SetCaption("Artikel");
        lv->Columns()->Items(0)->SetWidth(100);
        for (const char* s : {"koffie", "thee", "soep"}) lv->Items()->Add()->SetCaption(s);
        form.Show();
    }
    ListViewEventHelper::TItemCheckedEvent Recorder() {
        return [this](TListView* view, TListItem* item) {
            EXPECT_EQ(view, lv);
            ticked.push_back(item->Caption().str() + (item->Checked() ? "+" : "-"));
        };
    }
    int RowY(int row) const { return lv->HeaderHeight() + row * lv->RowHeight() + 2; }
};

}  // namespace

TEST(ListViewEventHelper, TicksByUserAndCodeFireOnceAndSelectionOrTextDoNot) {
    Fixture f;
    std::vector<std::string> changes;
    f.lv->OnChange = [&](TObject*, TListItem* item, TItemChange) {
        changes.push_back(item->Caption().str());
    };
    ListViewEventHelper helper(f.lv, f.Recorder());
    f.drv.click(f.lv, 5, f.RowY(1));  // the check box of "thee": ticks and selects it
    EXPECT_EQ(f.ticked, (std::vector<std::string>{"thee+"}));
    f.lv->Items()->Item(1)->SetCaption("groene thee");
    f.lv->SetItemIndex(2);
    EXPECT_EQ(f.ticked.size(), 1u);
    // The control's own handling still runs, after the helper's event.
    EXPECT_FALSE(changes.empty());
    f.lv->Items()->Item(2)->SetChecked(true);
    EXPECT_EQ(f.ticked, (std::vector<std::string>{"thee+", "soep+"}));
}

TEST(ListViewEventHelper, CheckAllCheckNoneMutingAndRestoring) {
    Fixture f;
    auto helper = std::make_unique<ListViewEventHelper>(f.lv, f.Recorder());
    helper->CheckAll();
    EXPECT_EQ(f.ticked, (std::vector<std::string>{"koffie+", "thee+", "soep+"}));
    f.ticked.clear();
    helper->Enable(false);
    helper->CheckNone();
    helper->CheckAll();
    EXPECT_TRUE(f.ticked.empty());
    helper->Enable(true);
    helper->CheckAll();  // nothing changes state: no event
    EXPECT_TRUE(f.ticked.empty());

    // Save, change, restore: the marks come back; extra items keep theirs.
    f.lv->Items()->Item(1)->SetChecked(false);
    helper->SaveChecked();  // + - +
    helper->CheckNone();
    f.lv->Items()->Add()->SetCaption("brood");
    f.lv->Items()->Item(3)->SetChecked(true);
    f.ticked.clear();
    helper->RestoreChecked();
    EXPECT_TRUE(f.lv->Items()->Item(0)->Checked());
    EXPECT_FALSE(f.lv->Items()->Item(1)->Checked());
    EXPECT_TRUE(f.lv->Items()->Item(2)->Checked());
    EXPECT_TRUE(f.lv->Items()->Item(3)->Checked());
    EXPECT_EQ(f.ticked, (std::vector<std::string>{"koffie+", "soep+"}));
    // Saved marks beyond the items are ignored.
    helper->SaveChecked();
    f.lv->Items()->Delete(3);
    f.lv->Items()->Delete(2);
    helper->RestoreChecked();
    EXPECT_EQ(f.lv->Items()->Count(), 2);

    // Once the helper is gone the list view behaves as before it came.
    helper.reset();
    f.ticked.clear();
    f.lv->Items()->Item(1)->SetChecked(true);
    EXPECT_TRUE(f.ticked.empty());
    EXPECT_TRUE(f.lv->Items()->Item(1)->Checked());
}

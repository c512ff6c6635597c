#pragma once
// An item-checked event for a list view with check boxes, with a switch to mute it, and
// saving, restoring, setting and clearing all check marks. The helper puts its own window
// procedure in front of the list view's and puts the old one back when it goes; the list
// view must outlive it.
#include <functional>
#include <vector>

#include "forms/ListView.h"

namespace ZeltoUtility {

class ListViewEventHelper {
public:
    using TItemCheckedEvent = std::function<void(TListView* listView, TListItem* item)>;

    ListViewEventHelper(TListView* listView, TItemCheckedEvent onItemChecked);
    ~ListViewEventHelper();
    ListViewEventHelper(const ListViewEventHelper&) = delete;
    ListViewEventHelper& operator=(const ListViewEventHelper&) = delete;

    // Switches the event on or off; the window procedure stays in place either way.
    void Enable(bool enabled) { enabled_ = enabled; }
    // Calls the event when an item's check box changed, then passes every message on.
    void ListViewWindowProcEx(TMessage& Message);

    void SaveChecked();
    // Items beyond the saved marks keep theirs; saved marks beyond the items are ignored.
    void RestoreChecked();
    void CheckAll();
    void CheckNone();

private:
    TListView* listView_;
    TItemCheckedEvent onItemChecked_;
    TWndMethod previous_;
    bool enabled_ = true;
    std::vector<bool> saved_;
};

}  // namespace ZeltoUtility

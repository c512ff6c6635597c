#include "ZeltoUtility/ListViewEventHelper.h"

namespace ZeltoUtility {

ListViewEventHelper::ListViewEventHelper(TListView* listView, TItemCheckedEvent onItemChecked)
    : listView_(listView), onItemChecked_(std::move(onItemChecked)), previous_(listView->WindowProc) {
    listView_->WindowProc = [this](TMessage& m) { ListViewWindowProcEx(m); };
}

ListViewEventHelper::~ListViewEventHelper() {
    listView_->WindowProc = previous_;
}

void ListViewEventHelper::ListViewWindowProcEx(TMessage& Message) {
    if (Message.Msg == CN_NOTIFY && Message.LParam && enabled_) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(Message.LParam);
        if (nm->hdr.code == LVN_ITEMCHANGED && (nm->uChanged & LVIF_STATE) &&
            ((nm->uNewState & LVIS_STATEIMAGEMASK) >> 12) != ((nm->uOldState & LVIS_STATEIMAGEMASK) >> 12) &&
            nm->iItem >= 0 && nm->iItem < listView_->Items()->Count()) {
            if (onItemChecked_) onItemChecked_(listView_, listView_->Items()->Item(nm->iItem));
        }
    }
    if (previous_) previous_(Message);
}

void ListViewEventHelper::SaveChecked() {
    saved_.assign(static_cast<size_t>(listView_->Items()->Count()), false);
    for (int i = 0; i < listView_->Items()->Count(); ++i)
        if (listView_->Items()->Item(i)->Checked()) saved_[static_cast<size_t>(i)] = true;
}

void ListViewEventHelper::RestoreChecked() {
    for (int i = 0; i < listView_->Items()->Count() && static_cast<size_t>(i) < saved_.size(); ++i)
        listView_->Items()->Item(i)->SetChecked(saved_[static_cast<size_t>(i)]);
}

void ListViewEventHelper::CheckAll() {
    for (int i = 0; i < listView_->Items()->Count(); ++i) listView_->Items()->Item(i)->SetChecked(true);
}

void ListViewEventHelper::CheckNone() {
    for (int i = 0; i < listView_->Items()->Count(); ++i) listView_->Items()->Item(i)->SetChecked(false);
}

}  // namespace ZeltoUtility

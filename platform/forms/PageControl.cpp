#include "forms/PageControl.h"
#include "forms/Forms.h"

#include <algorithm>
#include <functional>

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    setCaptionFromName_ = true;
    TControl::SetVisible(false);
}

TTabSheet::~TTabSheet() {
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == pageControl_) return;
    if (pageControl_) pageControl_->removePage(this);
    if (pc) {
        SetParent(pc);
        pc->insertPage(this);
    }
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& v = pageControl_->pages_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TTabSheet::SetPageIndex(int v) {
    if (!pageControl_) return;
    auto& pages = pageControl_->pages_;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    v = std::clamp(v, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + v, this);
}

int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int i = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return i;
        if (p->tabVisible_) ++i;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool v) {
    tabVisible_ = v;
    if (!v && pageControl_ && pageControl_->active_ == this)
        pageControl_->SetActivePage(pageControl_->FindNextPage(this, true, true));
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

void TPageControl::insertPage(TTabSheet* p) {
    pages_.push_back(p);
    p->pageControl_ = this;
    p->SetAlign(alClient);
    if (!active_)
        SetActivePage(p);
    else
        p->TControl::SetVisible(false);
}

void TPageControl::removePage(TTabSheet* p) {
    TTabSheet* next = active_ == p ? FindNextPage(p, true, true) : active_;
    if (next == p) next = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), p), pages_.end());
    p->pageControl_ = nullptr;
    if (active_ == p) {
        active_ = nullptr;
        SetActivePage(next);
    }
}

void TPageControl::SetActivePage(TTabSheet* p) {
    if (p && p->pageControl_ != this) return;
    if (p == active_) return;
    TTabSheet* old = active_;
    active_ = p;
    if (old) {
        old->TControl::SetVisible(false);
        if (old->OnHide) old->OnHide(old);
    }
    showActive();
}

void TPageControl::showActive() {
    if (!active_) return;
    active_->TControl::SetVisible(true);
    active_->BringToFront();
    if (active_->OnShow) active_->OnShow(active_);
}

void TPageControl::SetActivePageIndex(int v) {
    SetActivePage(v >= 0 && v < PageCount() ? pages_[static_cast<size_t>(v)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    int n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), current);
    int start = it == pages_.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - pages_.begin());
    for (int step = 1; step <= n; ++step) {
        int i = goForward ? (start + step) % n : (start - step + n) % n;
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!checkTabVisible || p->tabVisible_) return p;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward) {
    if (TTabSheet* p = FindNextPage(active_, goForward, true); p && p != active_) UserSelect(p);
}

int TPageControl::TabHeight() const {
    return Font()->TextHeight("0") + 7;
}

TRect TPageControl::DisplayRect() const {
    return TRect{4, TabHeight() + 4, std::max(4, Width() - 4), std::max(TabHeight() + 4, Height() - 4)};
}

TRect TPageControl::AdjustClientRect(TRect) const {
    return DisplayRect();
}

TRect TPageControl::TabRect(int tabIndex) const {
    int x = 2, i = 0;
    for (TTabSheet* p : pages_) {
        if (!p->tabVisible_) continue;
        int w = Font()->TextWidth(p->Caption()) + 12;
        if (i == tabIndex) return TRect{x, 2, x + w, 2 + TabHeight()};
        x += w;
        ++i;
    }
    return TRect{};
}

TTabSheet* TPageControl::TabAtPos(TPoint pt) const {
    int i = 0;
    for (TTabSheet* p : pages_) {
        if (!p->tabVisible_) continue;
        if (TabRect(i).Contains(pt)) return p;
        ++i;
    }
    return nullptr;
}

void TPageControl::UserSelect(TTabSheet* p) {
    if (!p || p == active_ || p->pageControl_ != this || !p->tabVisible_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(p);
    if (OnChange) OnChange(this);
}

bool TPageControl::DialogKey(WORD Key, TShiftState Shift) {
    // Ctrl+Tab moves to the next page when the focus is on this control or inside it.
    if (Key == VK_TAB && Shift.Contains(ssCtrl)) {
        TCustomForm* f = GetParentForm(this);
        TWinControl* focused = f ? f->ActiveControl() : nullptr;
        if (focused && ContainsControl(focused)) {
            SelectNextPage(!Shift.Contains(ssShift));
            return true;
        }
    }
    return TWinControl::DialogKey(Key, Shift);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) UserSelect(TabAtPos(TPoint{X, Y}));
    TWinControl::MouseDown(Button, Shift, X, Y);
}

TTabControl::TTabControl(TComponent* AOwner) : TWinControl(AOwner), tabs_(new TItemStrings) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
    tabs_->OnItemsChange = [this](TItemStrings::Op, int) {
        if (tabIndex_ >= tabs_->GetCount()) tabIndex_ = tabs_->GetCount() - 1;
        if (tabIndex_ < 0 && tabs_->GetCount() > 0) tabIndex_ = 0;
    };
}

TTabControl::~TTabControl() {
    delete tabs_;
}

void TTabControl::SetTabIndex(int v) {
    if (v < -1 || v >= tabs_->GetCount()) v = -1;
    tabIndex_ = v;
}

void TTabControl::UserSelect(int index) {
    if (index < 0 || index >= tabs_->GetCount() || index == tabIndex_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    tabIndex_ = index;
    if (OnChange) OnChange(this);
}

#include "forms/ComCtrls.h"

#include <algorithm>
#include <functional>

// ---- tab sheets and page control ----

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

// ---- tree nodes ----

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}

TTreeNode::~TTreeNode() = default;

TTreeNode* TTreeNode::Item(int i) const {
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return children_[static_cast<size_t>(i)].get();
}

TTreeNode* TTreeNode::getNextSibling() const {
    auto& sibs = owner_->siblingsOf(parent_);
    int i = Index();
    return i + 1 < static_cast<int>(sibs.size()) ? sibs[static_cast<size_t>(i) + 1].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    auto& sibs = owner_->siblingsOf(parent_);
    int i = Index();
    return i > 0 ? sibs[static_cast<size_t>(i) - 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->getNextSibling()) return s;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* p = getPrevSibling();
    if (!p) return parent_;
    while (!p->children_.empty()) p = p->children_.back().get();
    return p;
}

TTreeNode* TTreeNode::GetNextVisible() const {
    if (expanded_ && !children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->getNextSibling()) return s;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* p = getPrevSibling();
    if (!p) return parent_;
    while (p->expanded_ && !p->children_.empty()) p = p->children_.back().get();
    return p;
}

int TTreeNode::Level() const {
    int l = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
    return l;
}

int TTreeNode::Index() const {
    auto& sibs = owner_->siblingsOf(parent_);
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return -1;
}

int TTreeNode::AbsoluteIndex() const {
    int i = 0;
    for (TTreeNode* n = owner_->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (!p->expanded_) return false;
    return true;
}

TCustomTreeView* TTreeNode::TreeView() const {
    return owner_->Owner();
}

void TTreeNode::SetExpanded(bool v) {
    if (v == expanded_) return;
    TCustomTreeView* tv = TreeView();
    bool allow = true;
    if (v) {
        if (!HasChildren()) return;
        if (tv && tv->OnExpanding) tv->OnExpanding(tv, this, allow);
        if (!allow) return;
        expanded_ = true;
        if (tv && tv->OnExpanded) tv->OnExpanded(tv, this);
    } else {
        if (tv && tv->OnCollapsing) tv->OnCollapsing(tv, this, allow);
        if (!allow) return;
        expanded_ = false;
        // A selection hidden by the collapse moves up to this node.
        if (tv && tv->selected_ && tv->selected_ != this) {
            for (TTreeNode* p = tv->selected_->parent_; p; p = p->parent_)
                if (p == this) {
                    tv->SetSelected(this);
                    break;
                }
        }
        if (tv && tv->OnCollapsed) tv->OnCollapsed(tv, this);
    }
}

void TTreeNode::Expand(bool recurse) {
    SetExpanded(true);
    if (recurse)
        for (auto& c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    SetExpanded(false);
    if (recurse)
        for (auto& c : children_) c->Collapse(true);
}

bool TTreeNode::Selected() const {
    TCustomTreeView* tv = TreeView();
    return tv && tv->selected_ == this;
}

void TTreeNode::SetSelected(bool v) {
    TCustomTreeView* tv = TreeView();
    if (!tv) return;
    if (v)
        tv->SetSelected(this);
    else if (tv->selected_ == this)
        tv->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    for (TTreeNode* p = parent_; p; p = p->parent_) p->SetExpanded(true);
}

void TTreeNode::Delete() {
    owner_->Delete(this);
}

void TTreeNode::DeleteChildren() {
    while (!children_.empty()) owner_->Delete(children_.back().get());
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
    TCustomTreeView* tv = TreeView();
    if (!tv) return TRect{};
    auto rows = tv->VisibleNodes();
    auto it = std::find(rows.begin(), rows.end(), this);
    if (it == rows.end()) return TRect{};
    int h = tv->ItemHeight();
    int top = static_cast<int>(it - rows.begin()) * h;
    if (!textOnly) return TRect{0, top, tv->ClientWidth(), top + h};
    int x = (Level() + (tv->showRoot_ ? 1 : 0)) * tv->indent_;
    if (tv->StateImages() && stateIndex_ > 0) x += tv->StateImages()->Width();
    if (tv->Images()) x += tv->Images()->Width();
    return TRect{x, top, x + tv->Font()->TextWidth(text_) + 4, top + h};
}

// ---- tree node collection ----

TTreeNodes::~TTreeNodes() {
    // Quietly: the view is going away.
    roots_.clear();
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::siblingsOf(TTreeNode* parent) {
    return parent ? parent->children_ : roots_;
}

TTreeNode* TTreeNodes::insertAt(TTreeNode* parent, size_t index, const AnsiString& text, void* data) {
    auto& sibs = siblingsOf(parent);
    auto node = std::make_unique<TTreeNode>(this, parent);
    node->text_ = text;
    node->data_ = data;
    TTreeNode* raw = node.get();
    sibs.insert(sibs.begin() + static_cast<long>(std::min(index, sibs.size())), std::move(node));
    return raw;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return insertAt(parent, siblingsOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text) {
    return insertAt(sibling ? sibling->parent_ : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data) {
    return insertAt(parent, siblingsOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const AnsiString& text) {
    return insertAt(parent, 0, text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text) {
    if (!sibling) return AddObject(nullptr, text, nullptr);
    return insertAt(sibling->parent_, static_cast<size_t>(sibling->Index()), text, nullptr);
}

void TTreeNodes::removing(TTreeNode* node) {
    for (auto& c : node->children_) removing(c.get());
    if (owner_) {
        if (owner_->selected_ == node) owner_->selected_ = nullptr;
        if (owner_->OnDeletion) owner_->OnDeletion(owner_, node);
    }
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node || node->owner_ != this) return;
    removing(node);
    auto& sibs = siblingsOf(node->parent_);
    for (auto it = sibs.begin(); it != sibs.end(); ++it)
        if (it->get() == node) {
            std::unique_ptr<TTreeNode> victim = std::move(*it);
            sibs.erase(it);
            break;
        }
}

void TTreeNodes::Clear() {
    while (!roots_.empty()) Delete(roots_.back().get());
}

int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext()) ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int index) const {
    int i = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext(), ++i)
        if (i == index) return p;
    throw EListError("List index out of bounds (" + AnsiString(index) + ")");
}

// ---- tree view ----

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(this)) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
    selected_ = nullptr;
    items_.reset();
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    if (!allow) return;
    selected_ = node;
    if (node) node->MakeVisible();
    if (OnChange) OnChange(this, node);
}

int TCustomTreeView::ItemHeight() const {
    int h = Font()->TextHeight("0") + 3;
    if (Images()) h = std::max(h, Images()->Height());
    if (StateImages()) h = std::max(h, StateImages()->Height());
    return h;
}

std::vector<TTreeNode*> TCustomTreeView::VisibleNodes() const {
    std::vector<TTreeNode*> out;
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextVisible()) out.push_back(n);
    if (topIndex_ > 0)
        out.erase(out.begin(), out.begin() + std::min<size_t>(out.size(), static_cast<size_t>(topIndex_)));
    return out;
}

TTreeNode* TCustomTreeView::TopItem() const {
    auto rows = VisibleNodes();
    return rows.empty() ? nullptr : rows.front();
}

void TCustomTreeView::FullExpand() {
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->getNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->getNextSibling()) n->Collapse(true);
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
    THitTests h = GetHitTestInfoAt(X, Y);
    if (!h.count(htOnItem)) return nullptr;
    return VisibleNodes()[static_cast<size_t>(Y / ItemHeight())];
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) const {
    THitTests h;
    if (Y < 0) h.insert(htAbove);
    if (Y >= ClientHeight()) h.insert(htBelow);
    if (X < 0) h.insert(htToLeft);
    if (X >= ClientWidth()) h.insert(htToRight);
    if (!h.empty()) return h;
    auto rows = VisibleNodes();
    size_t row = static_cast<size_t>(Y / ItemHeight());
    if (row >= rows.size()) return THitTests{htNowhere};
    TTreeNode* n = rows[row];
    int x = (n->Level() + (showRoot_ ? 1 : 0)) * indent_;
    if (X < x) {
        bool button = showButtons_ && n->HasChildren() && (showRoot_ || n->Level() > 0) && X >= x - indent_;
        return THitTests{button ? htOnButton : htOnIndent};
    }
    if (StateImages() && n->StateIndex() > 0) {
        if (X < x + StateImages()->Width()) return THitTests{htOnStateIcon, htOnItem};
        x += StateImages()->Width();
    }
    if (Images()) {
        if (X < x + Images()->Width()) return THitTests{htOnIcon, htOnItem};
        x += Images()->Width();
    }
    if (X < x + Font()->TextWidth(n->Text()) + 4) return THitTests{htOnLabel, htOnItem};
    return THitTests{htOnRight};
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        THitTests h = GetHitTestInfoAt(X, Y);
        auto rows = VisibleNodes();
        size_t row = static_cast<size_t>(std::max(0, Y) / ItemHeight());
        TTreeNode* n = row < rows.size() ? rows[row] : nullptr;
        if (n && h.count(htOnButton)) {
            n->SetExpanded(!n->Expanded());
        } else if (n && (h.count(htOnItem) || h.count(htOnRight))) {
            SetSelected(n);
        }
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::DblClick() {
    TWinControl::DblClick();
    // The system's tree toggles the node under the mouse on a double click.
    TPoint p = ScreenToClient(Mouse->CursorPos());
    if (TTreeNode* n = GetNodeAt(p.X, p.Y)) n->SetExpanded(!n->Expanded());
}

bool TCustomTreeView::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

void TCustomTreeView::DefaultKeyDown(WORD Key, TShiftState) {
    TTreeNode* s = selected_;
    if (!s) {
        if (Key == VK_DOWN || Key == VK_HOME) SetSelected(items_->GetFirstNode());
        return;
    }
    switch (Key) {
        case VK_UP:
            if (TTreeNode* p = s->GetPrevVisible()) SetSelected(p);
            break;
        case VK_DOWN:
            if (TTreeNode* n = s->GetNextVisible()) SetSelected(n);
            break;
        case VK_LEFT:
            if (s->Expanded())
                s->SetExpanded(false);
            else if (s->Parent())
                SetSelected(s->Parent());
            break;
        case VK_RIGHT:
            if (!s->Expanded())
                s->SetExpanded(true);
            else if (s->getFirstChild())
                SetSelected(s->getFirstChild());
            break;
        case VK_ADD:
            s->SetExpanded(true);
            break;
        case VK_SUBTRACT:
            s->SetExpanded(false);
            break;
        case VK_HOME:
            SetSelected(items_->GetFirstNode());
            break;
        default:
            break;
    }
}

void TCustomTreeView::DefaultKeyPress(char Key) {
    // Typing a letter selects the next visible node that starts with it.
    if (static_cast<unsigned char>(Key) <= ' ') return;
    auto rows = VisibleNodes();
    if (rows.empty()) return;
    auto it = std::find(rows.begin(), rows.end(), selected_);
    size_t start = it == rows.end() ? rows.size() - 1 : static_cast<size_t>(it - rows.begin());
    for (size_t step = 1; step <= rows.size(); ++step) {
        TTreeNode* n = rows[(start + step) % rows.size()];
        const std::string& t = n->Text().str();
        if (!t.empty() &&
            std::toupper(static_cast<unsigned char>(t[0])) == std::toupper(static_cast<unsigned char>(Key))) {
            SetSelected(n);
            return;
        }
    }
}

// ---- progress bar ----

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, max_);
}

void TProgressBar::StepIt() {
    // Past the maximum the bar starts over from the minimum, like the system's bar.
    int p = position_ + step_;
    int range = max_ - min_;
    if (p > max_ && range > 0) p = min_ + (p - min_) % range;
    SetPosition(p);
}

// ---- rich edit ----

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
    default_.Name = Font()->Name();
    default_.Size = Font()->Size();
    insertion_ = default_;
}

const TCustomRichEdit::TCharFormat& TCustomRichEdit::CharFormat(int index) const {
    if (index < 0 || index >= static_cast<int>(formats_.size()))
        throw ERangeError("Character index out of range (" + AnsiString(index) + ")");
    return formats_[static_cast<size_t>(index)];
}

void TCustomRichEdit::SetText(const AnsiString& v) {
    if (v == Text()) return;
    // New text by code takes the default attributes throughout.
    formats_.assign(static_cast<size_t>(v.Length()), default_);
    insertion_ = default_;
    replacing_ = true;
    TCustomMemo::SetText(v);
    replacing_ = false;
}

void TCustomRichEdit::ReplaceRange(int start, int end, const AnsiString& s) {
    // Inserted text takes the insertion point's attributes, as typed text does.
    formats_.erase(formats_.begin() + start, formats_.begin() + end);
    formats_.insert(formats_.begin() + start, static_cast<size_t>(s.Length()), insertion_);
    replacing_ = true;
    TCustomMemo::ReplaceRange(start, end, s);
    replacing_ = false;
}

void TCustomRichEdit::userReplace(const AnsiString& text, int caret) {
    if (!replacing_) {
        // A typed change: find the changed middle and give new characters the insertion format.
        const std::string& o = Text().str();
        const std::string& n = text.str();
        size_t pre = 0;
        while (pre < o.size() && pre < n.size() && o[pre] == n[pre]) ++pre;
        size_t suf = 0;
        while (suf < o.size() - pre && suf < n.size() - pre && o[o.size() - 1 - suf] == n[n.size() - 1 - suf])
            ++suf;
        formats_.erase(formats_.begin() + static_cast<long>(pre), formats_.end() - static_cast<long>(suf));
        formats_.insert(formats_.begin() + static_cast<long>(pre), n.size() - pre - suf, insertion_);
    }
    TCustomMemo::userReplace(text, caret);
}

void TCustomRichEdit::SelectionChanged() {
    // The insertion point takes the attributes of the character before it.
    int p = SelStart();
    if (SelLength() == 0) {
        if (p > 0 && p <= static_cast<int>(formats_.size()))
            insertion_ = formats_[static_cast<size_t>(p) - 1];
        else if (!formats_.empty())
            insertion_ = formats_[0];
        else
            insertion_ = default_;
    }
    if (OnSelectionChange) OnSelectionChange(this);
}

template <class F>
void TCustomRichEdit::changeSelection(F&& change) {
    int b = SelStart(), n = SelLength();
    if (n == 0) {
        change(insertion_);
        return;
    }
    for (int i = b; i < b + n && i < static_cast<int>(formats_.size()); ++i)
        change(formats_[static_cast<size_t>(i)]);
}

static const TCustomRichEdit::TCharFormat& readFormat(TCustomRichEdit* re,
                                                      TTextAttributes::TAttributeType type,
                                                      const TCustomRichEdit::TCharFormat& def,
                                                      const TCustomRichEdit::TCharFormat& ins) {
    if (type == TTextAttributes::atDefaultText) return def;
    if (re->SelLength() > 0 && re->SelStart() < re->Text().Length()) return re->CharFormat(re->SelStart());
    return ins;
}

TFontStyles TTextAttributes::Style() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Style;
}
TColor TTextAttributes::Color() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Color;
}
AnsiString TTextAttributes::Name() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Name;
}
int TTextAttributes::Size() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Size;
}

void TTextAttributes::SetStyle(TFontStyles v) {
    if (type_ == atDefaultText)
        owner_->default_.Style = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Style = v; });
}
void TTextAttributes::SetColor(TColor v) {
    if (type_ == atDefaultText)
        owner_->default_.Color = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Color = v; });
}
void TTextAttributes::SetName(const AnsiString& v) {
    if (type_ == atDefaultText)
        owner_->default_.Name = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Name = v; });
}
void TTextAttributes::SetSize(int v) {
    if (type_ == atDefaultText)
        owner_->default_.Size = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Size = v; });
}

void TTextAttributes::Assign(const TTextAttributes* source) {
    TCustomRichEdit::TCharFormat f{source->Style(), source->Color(), source->Name(), source->Size()};
    if (type_ == atDefaultText)
        owner_->default_ = f;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& c) { c = f; });
}

void TTextAttributes::Assign(const TFont* source) {
    TCustomRichEdit::TCharFormat f{source->Style(), source->Color(), source->Name(), source->Size()};
    if (type_ == atDefaultText)
        owner_->default_ = f;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& c) { c = f; });
}

// ---- list view ----

TListColumn* TListColumns::Add() {
    columns_.push_back(std::make_unique<TListColumn>());
    renumber();
    return columns_.back().get();
}

TListColumn* TListColumns::Items(int i) const {
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return columns_[static_cast<size_t>(i)].get();
}

void TListColumns::Delete(int i) {
    Items(i);
    columns_.erase(columns_.begin() + i);
    renumber();
}

void TListColumns::renumber() {
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = static_cast<int>(i);
}

TListItem::TListItem(TListItems* owner) : owner_(owner) {}

int TListItem::Index() const {
    return owner_->IndexOf(this);
}
TCustomListView* TListItem::ListView() const {
    return owner_->Owner();
}
void TListItem::Delete() {
    owner_->Delete(Index());
}

void TListItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    TCustomListView* lv = ListView();
    if (lv && lv->OnChange) lv->OnChange(lv, this, ctState);
}

void TListItem::SetSelected(bool v) {
    if (TCustomListView* lv = ListView())
        lv->selectItem(this, v);
    else
        selected_ = v;
}

TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    items_.insert(items_.begin() + index, std::make_unique<TListItem>(this));
    return items_[static_cast<size_t>(index)].get();
}

TListItem* TListItems::Item(int i) const {
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return items_[static_cast<size_t>(i)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TListItems::Delete(int i) {
    TListItem* item = Item(i);
    if (owner_) {
        if (owner_->focused_ == item) owner_->focused_ = nullptr;
        if (owner_->OnDeletion) owner_->OnDeletion(owner_, item);
    }
    items_.erase(items_.begin() + i);
}

void TListItems::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TListItems>(this)) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() {
    OnDeletion = nullptr;
    items_.reset();
}

void TCustomListView::selectItem(TListItem* item, bool v) {
    if (item->selected_ == v) return;
    TWeakRef<TCustomListView> self = this;
    if (v && !multiSelect_) {
        for (int i = 0; i < items_->Count(); ++i) {
            TListItem* other = items_->Item(i);
            if (other != item && other->selected_) {
                other->selected_ = false;
                if (OnChange) OnChange(this, other, ctState);
                if (OnSelectItem) OnSelectItem(this, other, false);
                if (!self) return;
            }
        }
    }
    item->selected_ = v;
    if (v) focused_ = item;
    if (OnChange) OnChange(this, item, ctState);
    if (OnSelectItem) OnSelectItem(this, item, v);
}

TListItem* TCustomListView::Selected() const {
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i)->selected_) return items_->Item(i);
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) {
    if (!item) {
        for (int i = 0; i < items_->Count(); ++i) items_->Item(i)->SetSelected(false);
        return;
    }
    if (multiSelect_)
        for (int i = 0; i < items_->Count(); ++i)
            if (items_->Item(i) != item) items_->Item(i)->SetSelected(false);
    item->SetSelected(true);
}

int TCustomListView::ItemIndex() const {
    TListItem* s = Selected();
    return s ? s->Index() : -1;
}

void TCustomListView::SetItemIndex(int v) {
    SetSelected(v >= 0 && v < items_->Count() ? items_->Item(v) : nullptr);
}

int TCustomListView::SelCount() const {
    int n = 0;
    for (int i = 0; i < items_->Count(); ++i) n += items_->Item(i)->selected_ ? 1 : 0;
    return n;
}

int TCustomListView::RowHeight() const {
    int h = Font()->TextHeight("0") + 4;
    if (SmallImages()) h = std::max(h, SmallImages()->Height() + 1);
    return h;
}

TRect TCustomListView::ItemRect(int index) const {
    int top = (viewStyle_ == vsReport ? HeaderHeight() : 0) + index * RowHeight();
    int width = 0;
    for (int i = 0; i < columns_.Count(); ++i) width += columns_.Items(i)->Width();
    if (viewStyle_ != vsReport || width == 0) width = ClientWidth();
    return TRect{0, top, width, top + RowHeight()};
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
    int top = viewStyle_ == vsReport ? HeaderHeight() : 0;
    if (Y < top) return nullptr;
    int row = (Y - top) / RowHeight();
    if (row >= items_->Count()) return nullptr;
    TRect r = ItemRect(row);
    // Without row selection only the first column's text area counts.
    int right =
        rowSelect_ || viewStyle_ != vsReport || columns_.Count() == 0 ? r.Right : columns_.Items(0)->Width();
    if (X < 0 || X >= right) return nullptr;
    return items_->Item(row);
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (viewStyle_ == vsReport && Y >= 0 && Y < HeaderHeight()) {
            int x = 0;
            for (int i = 0; i < columns_.Count(); ++i) {
                x += columns_.Items(i)->Width();
                if (X < x) {
                    if (OnColumnClick) OnColumnClick(this, columns_.Items(i));
                    break;
                }
            }
        } else if (TListItem* item = GetItemAt(X, Y)) {
            if (checkboxes_ && X < 16) item->SetChecked(!item->Checked());
            SetSelected(item);
        }
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

bool TCustomListView::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

void TCustomListView::DefaultKeyDown(WORD Key, TShiftState) {
    int n = items_->Count();
    if (n == 0) return;
    int i = ItemIndex();
    switch (Key) {
        case VK_UP:
            i = std::max(0, i - 1);
            break;
        case VK_DOWN:
            i = std::min(n - 1, i + 1);
            break;
        case VK_HOME:
            i = 0;
            break;
        case VK_END:
            i = n - 1;
            break;
        default:
            return;
    }
    SetSelected(items_->Item(i));
}

void TCustomListView::DefaultKeyPress(char Key) {
    if (Key == ' ' && checkboxes_)
        if (TListItem* s = Selected()) s->SetChecked(!s->Checked());
}

// ---- status bar ----

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusPanel* TStatusBar::AddPanel() {
    panels_.push_back(std::make_unique<TStatusPanel>());
    return panels_.back().get();
}

TStatusPanel* TStatusBar::Panels(int i) const {
    if (i < 0 || i >= PanelCount()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return panels_[static_cast<size_t>(i)].get();
}

// ---- up-down ----

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 17, 21);
}

void TUpDown::SetAssociate(TWinControl* c) {
    associate_ = c;
    if (c) {
        // It sits against the right edge of its associate.
        if (c->Parent() && Parent() != c->Parent()) SetParent(c->Parent());
        SetBounds(c->Left() + c->Width(), c->Top(), Width(), c->Height());
        showPosition();
    }
}

void TUpDown::SetPosition(int v) {
    position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    showPosition();
}

void TUpDown::showPosition() {
    TWinControl* a = associate_.get();
    if (!a) return;
    AnsiString s(position_);
    if (thousands_ && std::abs(position_) >= 1000) {
        std::string digits = std::to_string(std::abs(position_));
        std::string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
            out += digits[i];
        }
        s = (position_ < 0 ? "-" : "") + out;
    }
    a->SetText(s);
}

void TUpDown::UserClick(TUDBtnType button) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    int p = position_ + (button == btNext ? increment_ : -increment_);
    if (p > hi) p = wrap_ ? lo : hi;
    if (p < lo) p = wrap_ ? hi : lo;
    SetPosition(p);
    if (OnClick) OnClick(this, button);
}

void TUpDown::ClickedByUser() {
    // The upper half is the up arrow.
    TPoint p = ScreenToClient(Mouse->CursorPos());
    UserClick(p.Y < Height() / 2 ? btNext : btPrev);
}

// ---- date-time picker ----

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), value_(::Now()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
    showValue();
}

void TDateTimePicker::showValue() {
    AnsiString fmt = format_;
    TWinControl::SetText(fmt.IsEmpty() ? (kind_ == dtkDate ? DateToStr(value_) : TimeToStr(value_))
                                       : FormatDateTime(fmt, value_));
}

void TDateTimePicker::SetDateTime(TDateTime v) {
    value_ = v;
    showValue();
}

TDateTime TDateTimePicker::Date() const {
    return TDateTime(static_cast<double>(static_cast<long long>(value_.Val)));
}

void TDateTimePicker::SetDate(TDateTime v) {
    double frac = value_.Val - static_cast<double>(static_cast<long long>(value_.Val));
    SetDateTime(TDateTime(static_cast<double>(static_cast<long long>(v.Val)) + frac));
}

static TDateTime WholeDay(TDateTime v) {
    return TDateTime(static_cast<double>(static_cast<long long>(v.Val)));
}

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), date_(WholeDay(::Now())) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 225, 160);
}

void TMonthCalendar::SetDate(TDateTime v) {
    date_ = WholeDay(v);
}

bool TMonthCalendar::UserChange(TDateTime v) {
    TDateTime day = WholeDay(v);
    if (minDate_.Val != 0.0 && day.Val < WholeDay(minDate_).Val) return false;
    if (maxDate_.Val != 0.0 && day.Val > WholeDay(maxDate_).Val) return false;
    if (!Enabled()) return false;
    date_ = day;
    if (OnClick) OnClick(this);
    return true;
}

TDateTime TDateTimePicker::Time() const {
    return TDateTime(value_.Val - static_cast<double>(static_cast<long long>(value_.Val)));
}

void TDateTimePicker::SetTime(TDateTime v) {
    double frac = v.Val - static_cast<double>(static_cast<long long>(v.Val));
    SetDateTime(TDateTime(static_cast<double>(static_cast<long long>(value_.Val)) + frac));
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
    kind_ = v;
    showValue();
}

void TDateTimePicker::SetFormat(const AnsiString& v) {
    format_ = v;
    showValue();
}

bool TDateTimePicker::UserChange(TDateTime v) {
    if (minDate_.Val != 0.0 && v.Val < minDate_.Val) return false;
    if (maxDate_.Val != 0.0 && v.Val > maxDate_.Val) return false;
    SetDateTime(v);
    if (OnChange) OnChange(this);
    return true;
}

// ---- tool bar ----

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 23, 22);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
    style_ = v;
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->ArrangeButtons();
}

void TToolButton::SetDown(bool v) {
    if (v == down_) return;
    down_ = v;
    if (v && grouped_ && Parent()) {
        // The other buttons of the group (adjacent grouped check buttons) come up.
        TWinControl* p = Parent();
        int me = -1;
        for (int i = 0; i < p->ControlCount(); ++i)
            if (p->Controls(i) == this) me = i;
        for (int dir : {-1, 1})
            for (int i = me + dir; i >= 0 && i < p->ControlCount(); i += dir) {
                auto* b = dynamic_cast<TToolButton*>(p->Controls(i));
                if (!b || !b->grouped_ || b->style_ != tbsCheck) break;
                b->down_ = false;
            }
    }
}

void TToolButton::SetMenuItem(TMenuItem* v) {
    menuItem_ = v;
    if (v) {
        SetCaption(v->Caption());
        SetEnabled(v->Enabled());
        SetHint(v->Hint());
        imageIndex_ = v->ImageIndex();
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
    dropdownMenu_ = v;
}

void TToolButton::SetParent(TWinControl* p) {
    TWinControl* old = Parent();
    TGraphicControl::SetParent(p);
    if (auto* bar = dynamic_cast<TToolBar*>(old)) bar->ArrangeButtons();
    if (auto* bar = dynamic_cast<TToolBar*>(p)) bar->ArrangeButtons();
}

void TToolButton::Click() {
    if (TMenuItem* m = menuItem_.get(); m && !OnClick) {
        m->Click();
        return;
    }
    TGraphicControl::Click();
}

void TToolButton::ClickedByUser() {
    if (style_ == tbsSeparator || style_ == tbsDivider) return;
    if (style_ == tbsCheck) {
        if (!down_)
            SetDown(true);
        else if (!grouped_ || allowAllUp_)
            SetDown(false);
    }
    if (style_ == tbsDropDown && !OnClick && !menuItem_) {
        if (TPopupMenu* pm = dropdownMenu_.get()) {
            TPoint p = ClientToScreen(TPoint{0, Height()});
            pm->SetPopupComponent(this);
            pm->Popup(p.X, p.Y);
            return;
        }
    }
    Click();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetButtonWidth(int v) {
    buttonWidth_ = v;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int v) {
    buttonHeight_ = v;
    ArrangeButtons();
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return n;
}

TToolButton* TToolBar::Buttons(int i) const {
    for (int k = 0; k < ControlCount(); ++k)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(k)); b && i-- == 0) return b;
    throw EListError("List index out of bounds");
}

void TToolBar::ArrangeButtons() {
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(Controls(i));
        if (!b || !b->Visible()) continue;
        int w = b->Style() == tbsSeparator || b->Style() == tbsDivider ? 8 : buttonWidth_;
        if (showCaptions_ && b->Style() != tbsSeparator && b->Style() != tbsDivider)
            w = std::max(buttonWidth_, Font()->TextWidth(b->Caption()) + 8);
        b->SetBounds(x, 2, w, buttonHeight_);
        x += w;
    }
}

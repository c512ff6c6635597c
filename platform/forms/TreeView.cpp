#include "forms/TreeView.h"

#include <algorithm>
#include <functional>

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

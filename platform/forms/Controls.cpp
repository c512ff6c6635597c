#include "forms/Controls.h"

#include <algorithm>

#include "forms/ActnList.h"
#include "forms/Forms.h"
#include "forms/Menus.h"

static TMouse mouseInstance;
TMouse* Mouse = &mouseInstance;

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    WindowProc = [this](TMessage& m) { DefaultHandler(m); };
    font_.OnChange = [this] {
        if (!fontFromParent_) parentFont_ = false;
        FontChanged();
        if (auto* w = dynamic_cast<TWinControl*>(this))
            for (TControl* c : w->controls_) c->parentFontChanged(font_);
    };
}

TControl::~TControl() {
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* p) {
    if (p == parent_) return;
    if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (p) {
        p->InsertControl(this);
        if (parentFont_) parentFontChanged(*p->Font());
        if (auto* w = dynamic_cast<TWinControl*>(this); w && p->HandleAllocated()) w->HandleNeeded();
    }
}

void TControl::parentFontChanged(const TFont& f) {
    if (!parentFont_) return;
    fontFromParent_ = true;
    font_.Assign(f);
    fontFromParent_ = false;
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v && parent_) parentFontChanged(*parent_->Font());
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    bool moved = ALeft != left_ || ATop != top_;
    bool sized = AWidth != width_ || AHeight != height_;
    if (!moved && !sized) return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (sized) Resized();
    if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::Resized() {
    if (OnResize) OnResize(this);
}

TPoint TControl::ClientOrigin() const {
    if (!parent_) return TPoint{left_, top_};
    TPoint p = parent_->ClientOrigin();
    return TPoint{p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return TPoint{p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return TPoint{p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign v) {
    if (v == align_) return;
    align_ = v;
    if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v) {
        // A hidden control cannot keep the focus.
        if (TCustomForm* f = GetParentForm(this); f && f != static_cast<TControl*>(this)) f->FocusLost(this);
    }
    if (parent_) parent_->Realign();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) {
        if (TCustomForm* f = GetParentForm(this); f && f != static_cast<TControl*>(this)) f->FocusLost(this);
    }
}

bool TControl::Showing() const {
    if (!visible_) return false;
    return parent_ ? parent_->Showing() : false;
}

bool TControl::EnabledAllTheWay() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->enabled_) return false;
        if (auto* f = dynamic_cast<const TCustomForm*>(c)) return !f->BlockedByModal();
    }
    return true;
}

void TControl::SetName(const AnsiString& name) {
    bool follow = setCaptionFromName_ && Name() == Text();
    TComponent::SetName(name);
    if (follow) SetText(name);
}

void TControl::SetText(const AnsiString& v) {
    if (v == text_) return;
    text_ = v;
    TextChanged();
}

void TControl::SetPopupMenu(TPopupMenu* m) {
    popupMenu_ = m;
}

void TControl::SetAction(TBasicAction* a) {
    action_ = a;
    if (a) ActionChanged();
}

void TControl::ActionChanged() {
    auto* a = dynamic_cast<TCustomAction*>(action_.get());
    if (!a) return;
    SetCaption(a->Caption());
    SetEnabled(a->Enabled());
    SetVisible(a->Visible());
    SetHint(a->Hint());
}

void TControl::BringToFront() {
    if (!parent_) return;
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
    parent_->Realign();
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.insert(v.begin(), this);
    parent_->Realign();
}

void TControl::Click() {
    // An action's OnExecute runs in place of the click when the control has no OnClick
    // of its own.
    if (OnClick) {
        OnClick(this);
    } else if (TBasicAction* a = action_.get()) {
        a->Execute();
    }
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
}

void TControl::Invalidate() {
    if (TScreenBackEnd* b = Application->BackEnd()) b->Invalidate(this);
}

void TGraphicControl::Repaint() {
    canvas_.ClearOps();
    Paint();
    Invalidate();
}

void TCustomControl::Repaint() {
    canvas_.ClearOps();
    Paint();
    Invalidate();
}

TCustomForm* GetParentForm(const TControl* c) {
    const TControl* top = c;
    while (top && top->Parent()) top = top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), handle_(sys::RegisterWindow(this)) {}

TWinControl::~TWinControl() {
    sys::UnregisterWindow(handle_);
    DropPayloadsFor(handle_);
    // Children that nobody owns go with their parent; owned ones just leave.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        controls_.pop_back();
        c->parent_ = nullptr;
        if (!c->Owner()) c->Free();
    }
    tabList_.clear();
}

TControl* TWinControl::Controls(int i) const {
    if (i < 0 || i >= ControlCount()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return controls_[static_cast<size_t>(i)];
}

void TWinControl::InsertControl(TControl* c) {
    if (!c || c->parent_ == this) return;
    controls_.push_back(c);
    c->parent_ = this;
    if (auto* w = dynamic_cast<TWinControl*>(c)) tabList_.push_back(w);
    if (lastClientW_ < 0) {
        lastClientW_ = ClientRect().Width();
        lastClientH_ = ClientRect().Height();
    }
    if (c->align_ != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    if (TCustomForm* f = GetParentForm(this)) f->FocusLost(c);
    controls_.erase(it);
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
    c->parent_ = nullptr;
    if (c->align_ != alNone) Realign();
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    return Application->DispatchToControl(this, msg, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT, WPARAM, LPARAM) {
    return 0;
}

void TWinControl::DefaultHandler(TMessage& Message) {
    Message.Result = WndProc(Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(m);
    else
        DefaultHandler(m);
    return m.Result;
}

void TControl::DefaultHandler(TMessage&) {}

void TWinControl::HandleNeeded() {
    if (!wndCreated_) {
        wndCreated_ = true;
        CreateWnd();
    }
    for (size_t i = 0; i < controls_.size(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(controls_[i])) w->HandleNeeded();
}

bool TWinControl::ContainsControl(const TControl* c) const {
    for (; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& v = Parent()->tabList_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (v < 0 || v > static_cast<int>(list.size())) v = static_cast<int>(list.size());
    list.insert(list.begin() + v, this);
}

std::vector<TWinControl*> TWinControl::TabList() const {
    return tabList_;
}

bool TWinControl::CanFocus() const {
    TCustomForm* f = GetParentForm(this);
    if (!f) return false;
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return !f->BlockedByModal();
}

void TWinControl::SetFocus() {
    TCustomForm* f = GetParentForm(this);
    if (!f) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    if (f == this) {
        f->SetFocus();
        return;
    }
    f->FocusControl(this);
}

bool TWinControl::Focused() const {
    TCustomForm* f = GetParentForm(this);
    if (!f || !f->Active()) return false;
    return f == this ? f->ActiveControl() == nullptr : f->ActiveControl() == this;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    // Flatten the tab order of the whole container tree below us.
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> walk = [&](const TWinControl* w) {
        for (TWinControl* c : w->tabList_) {
            order.push_back(c);
            walk(c);
        }
    };
    walk(this);
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), current);
    size_t n = order.size();
    size_t start = it == order.end() ? (goForward ? n - 1 : 0) : static_cast<size_t>(it - order.begin());
    for (size_t step = 1; step <= n; ++step) {
        size_t i = goForward ? (start + step) % n : (start + n - step) % n;
        TWinControl* c = order[i];
        if (c == current) break;
        if (checkTabStop && !c->TabStop()) continue;
        if (checkParent && c->Parent() != this) continue;
        if (!c->CanFocus()) continue;
        return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false)) next->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}
void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::DefaultKeyDown(WORD, TShiftState) {}
void TWinControl::DefaultKeyUp(WORD, TShiftState) {}
void TWinControl::DefaultKeyPress(char) {}
bool TWinControl::WantsKey(WORD Key, TShiftState) const {
    const LRESULT code = const_cast<TWinControl*>(this)->Perform(WM_GETDLGCODE, Key, 0);
    if (code & DLGC_WANTALLKEYS) return true;
    if (Key == VK_TAB) return (code & DLGC_WANTTAB) != 0;
    const bool arrow = Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
    return arrow && (code & DLGC_WANTARROWS) != 0;
}

bool TWinControl::DialogKey(WORD Key, TShiftState Shift) {
    for (size_t i = 0; i < controls_.size(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(controls_[i]);
        if (w && w->DialogKey(Key, Shift)) return true;
    }
    return false;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::SetParent(TWinControl* p) {
    TControl::SetParent(p);
}

void TWinControl::Resized() {
    Realign();
    TControl::Resized();
}

void TWinControl::Realign() {
    if (aligning_) return;
    aligning_ = true;
    TRect cr = ClientRect();
    if (lastClientW_ >= 0 && (cr.Width() != lastClientW_ || cr.Height() != lastClientH_))
        anchorControls(lastClientW_, lastClientH_);
    lastClientW_ = cr.Width();
    lastClientH_ = cr.Height();
    alignControls();
    aligning_ = false;
}

void TWinControl::anchorControls(int oldW, int oldH) {
    TRect cr = ClientRect();
    int dx = cr.Width() - oldW, dy = cr.Height() - oldH;
    for (TControl* c : controls_) {
        if (c->align_ != alNone) continue;
        int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
        if (c->anchors_.Contains(akRight)) {
            if (c->anchors_.Contains(akLeft))
                w += dx;
            else
                l += dx;
        } else if (!c->anchors_.Contains(akLeft)) {
            l += dx / 2;
        }
        if (c->anchors_.Contains(akBottom)) {
            if (c->anchors_.Contains(akTop))
                h += dy;
            else
                t += dy;
        } else if (!c->anchors_.Contains(akTop)) {
            t += dy / 2;
        }
        c->SetBounds(l, t, w, h);
    }
}

void TWinControl::alignControls() {
    TRect r = AdjustClientRect(ClientRect());
    auto place = [&](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->align_ == kind && c->visible_) list.push_back(c);
        // Controls of one kind are placed in the order of their position; ties keep their
        // order in the parent's list.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            switch (kind) {
                case alTop:
                    return a->top_ < b->top_;
                case alBottom:
                    return a->top_ + a->height_ > b->top_ + b->height_;
                case alLeft:
                    return a->left_ < b->left_;
                case alRight:
                    return a->left_ + a->width_ > b->left_ + b->width_;
                default:
                    return false;
            }
        });
        for (TControl* c : list) {
            switch (kind) {
                case alTop:
                    c->SetBounds(r.Left, r.Top, r.Width(), c->height_);
                    r.Top += c->height_;
                    break;
                case alBottom:
                    c->SetBounds(r.Left, r.Bottom - c->height_, r.Width(), c->height_);
                    r.Bottom -= c->height_;
                    break;
                case alLeft:
                    c->SetBounds(r.Left, r.Top, c->width_, r.Height());
                    r.Left += c->width_;
                    break;
                case alRight:
                    c->SetBounds(r.Right - c->width_, r.Top, c->width_, r.Height());
                    r.Right -= c->width_;
                    break;
                case alClient:
                    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                    break;
                default:
                    break;
            }
        }
    };
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) place(kind);
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool deep) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
        if (!c->BoundsRect().Contains(p)) continue;
        if (deep)
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                TPoint inner{p.X - c->Left(), p.Y - c->Top()};
                if (TControl* d = w->ControlAtPos(inner, allowDisabled, true)) return d;
            }
        return c;
    }
    return nullptr;
}

void TWinControl::ForEachControl(const std::function<void(TControl*)>& fn) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        TControl* c = controls_[i];
        fn(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->ForEachControl(fn);
    }
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
}

#include "forms/Forms.h"

#include <algorithm>

#include "forms/Menus.h"

TScreen* Screen = new TScreen;

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetTabStop(true);
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetBounds(0, 0, 320, 240);
    SetTabStop(true);
}

// ---- TScreen ----

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* f = activeForm_.get();
    return f ? f->ActiveControl() : nullptr;
}

std::vector<TCustomForm*> TScreen::ShownForms() const {
    std::vector<TCustomForm*> out;
    for (TCustomForm* f : zorder_)
        if (f->Visible()) out.push_back(f);
    return out;
}

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    setCaptionFromName_ = true;
    TControl::SetVisible(false);
    SetBounds(0, 0, 320 + 2 * BorderSize(), 240 + 2 * BorderSize() + CaptionHeight());
    Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm() {
    if (!destroyed_) BeforeDestruction();
    auto drop = [this](std::vector<TCustomForm*>& v) {
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    };
    drop(Screen->forms_);
    drop(Screen->modal_);
    drop(Screen->zorder_);
}

void TCustomForm::BeforeDestruction() {
    if (destroyed_) return;
    destroyed_ = true;
    TComponent::BeforeDestruction();
    if (Visible()) {
        // A form freed while shown leaves the screen without its hide events.
        TControl::SetVisible(false);
        if (Screen->activeForm_.get() == this) {
            Screen->activeForm_ = nullptr;
            activateNext();
        }
    }
    if (OnDestroy) OnDestroy(this);
    Perform(WM_DESTROY, 0, 0);
}

void TSystemMenu::Append(UINT Flags, UINT Command, const AnsiString& Text, TMenuItem* SubMenu) {
    entries_.push_back(Entry{Flags, Command, Text, SubMenu});
}

bool TSystemMenu::DeleteAt(int Position) {
    if (Position < 0 || Position >= Count()) return false;
    entries_.erase(entries_.begin() + Position);
    return true;
}

void TSystemMenu::Reset() {
    entries_ = {{MF_STRING, SC_RESTORE, "&Herstellen"},     {MF_STRING, SC_MOVE, "&Verplaatsen"},
                {MF_STRING, SC_SIZE, "&Formaat wijzigen"},  {MF_STRING, SC_MINIMIZE, "Mi&nimaliseren"},
                {MF_STRING, SC_MAXIMIZE, "Ma&ximaliseren"}, {MF_SEPARATOR, 0, ""},
                {MF_STRING, SC_CLOSE, "&Sluiten\tAlt+F4"}};
}

TSystemMenu* TCustomForm::SystemMenu(bool Revert) {
    if (Revert) systemMenu_.Reset();
    return &systemMenu_;
}

void TCustomForm::DoCreate() {
    if (created_) return;
    created_ = true;
    // In design order: the form, then what it owns, each before what it owns in turn.
    std::function<void(TComponent*)> loaded = [&](TComponent* c) {
        c->Loaded();
        for (int i = 0; i < c->ComponentCount(); ++i) loaded(c->Components(i));
    };
    loaded(this);
    if (OnCreate) OnCreate(this);
}

int TCustomForm::BorderSize() const {
    switch (borderStyle_) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return 4;
        default:
            return 3;
    }
}

int TCustomForm::CaptionHeight() const {
    switch (borderStyle_) {
        case bsNone:
            return 0;
        case bsToolWindow:
        case bsSizeToolWin:
            return 16;
        default:
            return 19;
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    // The client area keeps its size, the frame around it changes.
    int cw = ClientWidth(), ch = ClientHeight();
    borderStyle_ = v;
    SetBounds(Left(), Top(), cw + 2 * BorderSize(), ch + 2 * BorderSize() + CaptionHeight());
}

TRect TCustomForm::ClientRect() const {
    int b = BorderSize();
    return TRect{0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b - CaptionHeight())};
}

TPoint TCustomForm::ClientOrigin() const {
    int b = BorderSize();
    if (Parent()) {
        TPoint p = Parent()->ClientOrigin();
        return TPoint{p.X + Left() + b, p.Y + Top() + b + CaptionHeight()};
    }
    return TPoint{Left() + b, Top() + b + CaptionHeight()};
}

bool TCustomForm::Showing() const {
    return Visible() && (!Parent() || Parent()->Showing());
}

bool TCustomForm::Active() const {
    return Screen->activeForm_.get() == this && Visible();
}

bool TCustomForm::BlockedByModal() const {
    auto& m = Screen->modal_;
    if (m.empty()) return false;
    TCustomForm* top = m.back();
    if (top == this) return false;
    // Forms opened from inside the innermost modal one (and shown after it) stay usable.
    auto& z = Screen->zorder_;
    auto me = std::find(z.begin(), z.end(), this);
    auto it = std::find(z.begin(), z.end(), top);
    return me == z.end() || it == z.end() || me < it;
}

void TCustomForm::placeOnScreen() {
    int x = Left(), y = Top();
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            x = (Screen->Width() - Width()) / 2;
            y = (Screen->Height() - Height()) / 2;
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            // Centred on the main (or owner) form; on the screen when there is none shown.
            const TCustomForm* ref =
                position_ == poMainFormCenter ? Application->MainForm() : dynamic_cast<TCustomForm*>(Owner());
            if (ref == this || (ref && !ref->Visible())) ref = nullptr;
            if (ref) {
                x = ref->Left() + (ref->Width() - Width()) / 2;
                y = ref->Top() + (ref->Height() - Height()) / 2;
            } else {
                x = (Screen->Width() - Width()) / 2;
                y = (Screen->Height() - Height()) / 2;
            }
            break;
        }
        default:
            break;
    }
    SetBounds(x, y, Width(), Height());
}

void TCustomForm::SetVisible(bool v) {
    if (v == Visible()) return;
    if (v) {
        placeOnScreen();
        HandleNeeded();
        TControl::SetVisible(true);
        auto& z = Screen->zorder_;
        z.erase(std::remove(z.begin(), z.end(), this), z.end());
        z.push_back(this);
        DoShow();
        if (Visible()) Activate();
    } else {
        DoHide();
        TControl::SetVisible(false);
        if (Screen->activeForm_.get() == this) {
            Deactivate();
            Screen->activeForm_ = nullptr;
            activateNext();
        }
    }
}

// The next shown form in z-order becomes active, like the window manager does.
void TCustomForm::activateNext() {
    auto shown = Screen->ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (*it != this && !(*it)->BlockedByModal()) {
            (*it)->Activate();
            break;
        }
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::BringToFront() {
    if (!Visible()) return;
    auto& z = Screen->zorder_;
    z.erase(std::remove(z.begin(), z.end(), this), z.end());
    z.push_back(this);
    if (!BlockedByModal()) Activate();
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    BringToFront();
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
    TCustomForm* prev = Screen->activeForm_.get();
    if (prev == this) return;
    if (prev) prev->Deactivate();
    Screen->activeForm_ = this;
    if (OnActivate) OnActivate(this);
    // Focus the remembered control, or the first one in tab order.
    TWinControl* c = activeControl_.get();
    if (!c || !c->CanFocus()) c = FindNextControl(nullptr, true, true, false);
    if (c && Screen->activeForm_.get() == this) {
        activeControl_ = nullptr;
        FocusControl(c);
    }
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::SetActiveControl(TWinControl* c) {
    if (c == activeControl_.get()) return;
    if (c && (!ContainsControl(c) || c == this)) throw EInvalidOperation("Invalid active control");
    if (c && Visible() && !c->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (Active() && c)
        FocusControl(c);
    else
        activeControl_ = c;
}

void TCustomForm::FocusControl(TWinControl* c) {
    if (!c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (!Visible()) {
        activeControl_ = c;
        return;
    }
    if (!Active()) BringToFront();
    TWinControl* old = activeControl_.get();
    if (old == c) return;
    activeControl_ = c;
    // Moving into one's own child (a grid's cell editor) does not leave the parent, and
    // coming back from it does not enter it again.
    if (old && !old->ContainsControl(c)) old->DoExit();
    if (activeControl_.get() == c && !(old && c->ContainsControl(old))) c->DoEnter();
}

void TCustomForm::FocusLost(TControl* c) {
    TWinControl* a = activeControl_.get();
    if (!a) return;
    auto* w = dynamic_cast<TWinControl*>(c);
    if (a == c || (w && w->ContainsControl(a))) activeControl_ = nullptr;
}

bool TCustomForm::DialogKey(WORD Key, TShiftState Shift) {
    switch (Key) {
        case VK_TAB:
            if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) break;
            SelectNext(activeControl_.get(), !Shift.Contains(ssShift), true);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (TWinControl* a = activeControl_.get()) {
                if (TWinControl* p = a->Parent()) {
                    TWinControl* next = p->FindNextControl(a, Key == VK_RIGHT || Key == VK_DOWN, false, true);
                    if (next) next->SetFocus();
                }
                return true;
            }
            break;
        default:
            break;
    }
    return TWinControl::DialogKey(Key, Shift);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::SetMessageHandler(UINT msg, TMessageHandler handler) {
    if (handler)
        messageHandlers_[msg] = std::move(handler);
    else
        messageHandlers_.erase(msg);
}

LRESULT TCustomForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CM_RELEASE) {
        Free();
        return 0;
    }
    if (msg == WM_CLOSE) {
        Close();
        return 0;
    }
    auto it = messageHandlers_.find(msg);
    if (it == messageHandlers_.end()) return TScrollingWinControl::WndProc(msg, wParam, lParam);
    auto handler = it->second;  // the handler may replace itself
    TMessage m{msg, wParam, lParam, 0};
    handler(m);
    return m.Result;
}

void TCustomForm::SetMenu(TMainMenu* m) {
    menu_ = m;
}

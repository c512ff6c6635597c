#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "forms/ActnList.h"
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/Menus.h"
#include "system/Clock.h"

// Never destroyed: forms may still be alive when the process ends.
TApplication* Application = new TApplication;

// ---- payloads of posted messages ----

namespace {
struct PayloadEntry {
    HWND target;
    std::shared_ptr<void> payload;
    const std::type_info* type;
    std::function<void()> onDrop;
};

// A payload freed untaken: its drop hook first, then the payload itself. A move hands the
// hook over, so it runs once.
struct Dropped {
    Dropped() = default;
    Dropped(std::shared_ptr<void> p, std::function<void()> d) : payload(std::move(p)), onDrop(std::move(d)) {}
    Dropped(Dropped&& o) noexcept : payload(std::move(o.payload)), onDrop(std::exchange(o.onDrop, nullptr)) {}
    Dropped& operator=(Dropped&& o) noexcept {
        payload = std::move(o.payload);
        onDrop = std::exchange(o.onDrop, nullptr);
        return *this;
    }
    ~Dropped() {
        if (onDrop) onDrop();
    }

    std::shared_ptr<void> payload;
    std::function<void()> onDrop;
};
std::mutex payloadLock;
std::unordered_map<uintptr_t, PayloadEntry>& payloads() {
    static auto* m = new std::unordered_map<uintptr_t, PayloadEntry>;
    return *m;
}
uintptr_t nextTicket = 1;
}  // namespace

uintptr_t forms_detail::StorePayload(HWND target, std::shared_ptr<void> payload, const std::type_info& type,
                                     std::function<void()> onDrop) {
    std::lock_guard<std::mutex> g(payloadLock);
    uintptr_t t = nextTicket++;
    payloads()[t] = PayloadEntry{target, std::move(payload), &type, std::move(onDrop)};
    return t;
}

std::shared_ptr<void> forms_detail::TakePayload(uintptr_t ticket, const std::type_info& type) {
    std::shared_ptr<void> out;
    std::lock_guard<std::mutex> g(payloadLock);
    auto it = payloads().find(ticket);
    if (it == payloads().end() || *it->second.type != type) return out;
    out = std::move(it->second.payload);
    payloads().erase(it);
    return out;
}

void forms_detail::DropPayload(uintptr_t ticket) {
    Dropped victim;  // freed outside the lock
    std::lock_guard<std::mutex> g(payloadLock);
    auto it = payloads().find(ticket);
    if (it == payloads().end()) return;
    victim = Dropped{std::move(it->second.payload), std::move(it->second.onDrop)};
    payloads().erase(it);
}

void DropPayloadsFor(HWND target) {
    std::vector<Dropped> victims;
    {
        std::lock_guard<std::mutex> g(payloadLock);
        for (auto it = payloads().begin(); it != payloads().end();) {
            if (it->second.target == target) {
                victims.push_back(Dropped{std::move(it->second.payload), std::move(it->second.onDrop)});
                it = payloads().erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- modal forms and closing ----

int TCustomForm::ShowModal() {
    if (Visible() || modal_ || !Enabled()) throw EInvalidOperation("Cannot make a visible window modal");
    TWeakRef<TCustomForm> self = this;
    modal_ = true;
    Screen->modal_.push_back(this);
    auto leave = [&] {
        if (TCustomForm* f = self.get()) {
            f->modal_ = false;
            auto& m = Screen->modal_;
            m.erase(std::remove(m.begin(), m.end(), f), m.end());
        }
    };
    int result = mrNone;
    try {
        Show();
        modalResult_ = mrNone;
        if (Application->OnModalShown) Application->OnModalShown(this);
        // A result set while the form was being shown counts as soon as the loop starts.
        for (;;) {
            if (!self) break;
            if (Application->Terminated()) {
                modalResult_ = mrCancel;
                break;
            }
            if (modalResult_ != mrNone) {
                closeModal();
                if (!self || modalResult_ != mrNone) break;
            }
            Application->HandleMessage();
        }
        if (!self) throw EInvalidOperation("Modal form freed while shown");
        result = modalResult_;
        // Off the modal stack first, so the form below becomes active again when this hides.
        leave();
        Hide();
        return result;
    } catch (...) {
        if (TCustomForm* f = self.get(); f && f->Visible()) f->TControl::SetVisible(false);
        leave();
        throw;
    }
    leave();
    return result;
}

void TCustomForm::closeModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        switch (action) {
            case caNone:
                modalResult_ = mrNone;
                break;
            case caFree:
                Release();
                break;
            default:
                break;
        }
    } catch (const ELoopAbort&) {
        throw;
    } catch (const Exception&) {
        modalResult_ = mrNone;
        Application->HandleException(this);
    }
}

void TCustomForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release() {
    if (releasing_) return;
    releasing_ = true;
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

bool TCustomForm::IsShortCut(WORD Key, TShiftState Shift) {
    bool handled = false;
    if (OnShortCut) OnShortCut(Key, Shift, handled);
    if (handled) return true;
    TShortCut sc = ShortCut(Key, Shift);
    if (TMainMenu* m = Menu(); m && m->IsShortCut(sc)) return true;
    // Action lists of the form and of the frames on it.
    std::vector<TActionList*> lists;
    std::function<void(TComponent*)> collect = [&](TComponent* c) {
        for (int i = 0; i < c->ComponentCount(); ++i) {
            TComponent* k = c->Components(i);
            if (auto* l = dynamic_cast<TActionList*>(k))
                lists.push_back(l);
            else if (dynamic_cast<TCustomFrame*>(k))
                collect(k);
        }
    };
    collect(this);
    for (TActionList* l : lists)
        if (l->IsShortCut(sc)) return true;
    return false;
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    timers_.clear();
}

void TApplication::Run() {
    if (TCustomForm* f = MainForm()) guarded(this, [&] { f->Show(); });
    while (!terminated_) {
        try {
            HandleMessage();
        } catch (const ELoopAbort&) {
            throw;
        } catch (const Exception&) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate() {
    terminated_ = true;
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

bool TApplication::ProcessMessage() {
    bool did = false;
    // Input and messages take turns, so a flood of either never starves the other.
    inputFirst_ = !inputFirst_;
    if (backEnd_ && inputFirst_) guarded(this, [&] { did = backEnd_->ProcessInput(); });
    if (did) return true;
    guarded(this, [&] { did = sys::ProcessOneMessage(); });
    if (did) return true;
    if (backEnd_ && !inputFirst_) guarded(this, [&] { did = backEnd_->ProcessInput(); });
    if (did) return true;
    return fireDueTimer();
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) guarded(this, [&] { OnIdle(this, done); });
    if (!done) return;
    int64_t due = NextTimerDue();
    int64_t timeout = -1;
    if (due >= 0) timeout = std::max<int64_t>(0, due - sys::CurrentClock().MonotonicNs());
    if (OnWait) {
        OnWait(timeout);
        return;
    }
    if (backEnd_) {
        guarded(this, [&] { backEnd_->WaitForInput(timeout); });
        return;
    }
    DWORD ms = timeout < 0 ? INFINITE : static_cast<DWORD>((timeout + 999999) / 1000000);
    MsgWaitForMultipleObjects(0, nullptr, 0, ms, QS_ALLINPUT);
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr ep = std::current_exception();
    if (!ep) return;
    try {
        std::rethrow_exception(ep);
    } catch (const ELoopAbort&) {
        throw;
    } catch (Exception& e) {
        if (dynamic_cast<EAbort*>(&e)) return;
        if (OnException)
            OnException(Sender, &e);
        else
            ShowException(&e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, &wrapped);
        else
            ShowException(&wrapped);
    }
}

void TApplication::ShowException(const Exception* E) {
    AnsiString msg = E->Message;
    if (!msg.IsEmpty() && msg[msg.Length()] > '.') msg += ".";
    MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
    return DialogService().MessageBox(Text, Caption.IsEmpty() ? title_ : Caption, Flags);
}

void TApplication::Reset() {
    for (int i = ComponentCount() - 1; i >= 0; --i) Components(i)->Free();
    timers_.clear();
    terminated_ = false;
    mainForm_ = nullptr;
    OnMessage = nullptr;
    OnIdle = nullptr;
    OnException = nullptr;
    OnModalShown = nullptr;
    OnWait = nullptr;
}

// ---- timers ----

void TApplication::RegisterTimer(TTimer* t) {
    t->running_ = true;
    t->dueNs_ = sys::CurrentClock().MonotonicNs() + static_cast<int64_t>(t->interval_) * 1000000;
    timers_.push_back(t);
}

void TApplication::UnregisterTimer(TTimer* t) {
    t->running_ = false;
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

int64_t TApplication::NextTimerDue() const {
    int64_t best = -1;
    for (TTimer* t : timers_)
        if (best < 0 || t->dueNs_ < best) best = t->dueNs_;
    return best;
}

bool TApplication::fireDueTimer() {
    int64_t now = sys::CurrentClock().MonotonicNs();
    TTimer* due = nullptr;
    for (TTimer* t : timers_)
        if (t->dueNs_ <= now && (!due || t->dueNs_ < due->dueNs_)) due = t;
    if (!due) return false;
    // Like the system's timers: the next interval counts from now, missed ones are not made up.
    due->dueNs_ = now + static_cast<int64_t>(due->interval_) * 1000000;
    guarded(due, [&] { due->Timer(); });
    return true;
}

// ---- input router ----

static TWinControl* focusTarget(TCustomForm* f) {
    TWinControl* c = f->ActiveControl();
    return c ? c : f;
}

LRESULT TApplication::DispatchToControl(TWinControl* c, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWeakRef<TWinControl> target = c;
    LRESULT result = 0;
    guarded(c, [&] {
        if (OnMessage) {
            TMsg m{c->Handle(), msg, wParam, lParam, GetTickCount(), Mouse->CursorPos()};
            bool handled = false;
            OnMessage(m, handled);
            if (handled || !target) return;
        }
        switch (msg) {
            case WM_CHAR:
                KeyPress(static_cast<char>(wParam), c);
                break;
            case WM_KEYDOWN: {
                TCustomForm* f = GetParentForm(c);
                if (f) KeyDown(static_cast<WORD>(wParam), {});
                break;
            }
            case WM_KEYUP:
                KeyUp(static_cast<WORD>(wParam), {});
                break;
            default:
                result = c->Perform(msg, wParam, lParam);
        }
    });
    return result;
}

HWND TApplication::Handle() const {
    return reinterpret_cast<HWND>(const_cast<TApplication*>(this));
}

LRESULT TApplication::DefAppWndProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

bool TApplication::KeyDown(WORD Key, TShiftState Shift) {
    TCustomForm* f = Screen->ActiveForm();
    if (!f) return true;
    bool consumed = false;
    guarded(f, [&] {
        TWinControl* c = focusTarget(f);
        if (OnMessage) {
            TMsg m{c->Handle(), WM_KEYDOWN, Key, 0, GetTickCount(), Mouse->CursorPos()};
            bool handled = false;
            OnMessage(m, handled);
            if (handled) {
                consumed = true;
                return;
            }
        }
        TWeakRef<TWinControl> target = c;
        if (Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU) {
            if (f->IsShortCut(Key, Shift) ||
                appWndProc_(Handle(), CM_APPKEYDOWN, Key, static_cast<LPARAM>(ShortCut(Key, Shift))) != 0) {
                consumed = true;
                return;
            }
        }
        bool navigation = Key == VK_TAB || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP ||
                          Key == VK_DOWN || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_EXECUTE ||
                          Key == VK_CANCEL;
        if (navigation && target && !target->WantsKey(Key, Shift) && f->DialogKey(Key, Shift)) {
            consumed = true;
            return;
        }
        WORD k = Key;
        if (f->KeyPreview() && target && target.get() != f) {
            f->KeyDown(k, Shift);
            if (k == 0) return;
        }
        if (!target) return;
        target->KeyDown(k, Shift);
        if (k != 0 && target) target->DefaultKeyDown(k, Shift);
    });
    return consumed;
}

void TApplication::KeyPress(char Key, TWinControl* target) {
    TCustomForm* f = target ? GetParentForm(target) : Screen->ActiveForm();
    if (!f) return;
    guarded(f, [&] {
        TWeakRef<TWinControl> c = target ? target : focusTarget(f);
        if (!target && OnMessage) {
            TMsg m{c->Handle(), WM_CHAR,        static_cast<unsigned char>(Key),
                   0,           GetTickCount(), Mouse->CursorPos()};
            bool handled = false;
            OnMessage(m, handled);
            if (handled) return;
        }
        char k = Key;
        if (f->KeyPreview() && c && c.get() != f) {
            f->KeyPress(k);
            if (k == 0) return;
        }
        if (!c) return;
        c->KeyPress(k);
        if (k != 0 && c) c->DefaultKeyPress(k);
    });
}

void TApplication::KeyUp(WORD Key, TShiftState Shift) {
    TCustomForm* f = Screen->ActiveForm();
    if (!f) return;
    guarded(f, [&] {
        TWeakRef<TWinControl> c = focusTarget(f);
        if (OnMessage) {
            TMsg m{c->Handle(), WM_KEYUP, Key, 0, GetTickCount(), Mouse->CursorPos()};
            bool handled = false;
            OnMessage(m, handled);
            if (handled) return;
        }
        WORD k = Key;
        if (f->KeyPreview() && c && c.get() != f) {
            f->KeyUp(k, Shift);
            if (k == 0) return;
        }
        if (!c) return;
        c->KeyUp(k, Shift);
        if (k != 0 && c) c->DefaultKeyUp(k, Shift);
    });
}

static HWND windowOf(TControl* c) {
    for (; c; c = c->Parent())
        if (auto* w = dynamic_cast<TWinControl*>(c)) return w->Handle();
    return nullptr;
}

// The message hook's view of a pointer message for c at local (X, Y); true when it handled it.
static bool pointerHook(TControl* c, UINT msg, int X, int Y) {
    if (!Application->OnMessage || !c) return false;
    TMsg m{windowOf(c),
           msg,
           0,
           static_cast<LPARAM>((Y << 16) | (X & 0xFFFF)),
           GetTickCount(),
           c->ClientToScreen(TPoint{X, Y})};
    bool handled = false;
    Application->OnMessage(m, handled);
    return handled;
}

static UINT downMessage(TMouseButton Button) {
    return Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : 0x0207;
}

bool TApplication::pointerDown(TControl* c, int X, int Y, TMouseButton Button, TShiftState Shift) {
    TCustomForm* f = GetParentForm(c);
    TWeakRef<TControl> target = c;
    Mouse->SetCursorPos(c->ClientToScreen(TPoint{X, Y}));
    if (f && !f->Active()) f->BringToFront();
    if (!target || pointerHook(target.get(), downMessage(Button), X, Y)) return false;
    TShiftState s = Shift;
    s << (Button == mbLeft ? ssLeft : Button == mbRight ? ssRight : ssMiddle);
    // A press focuses a windowed control that can take the focus (not the form itself).
    if (Button == mbLeft) {
        if (auto* w = dynamic_cast<TWinControl*>(c);
            w && f && w != f && w->CanFocus() && w->TakesFocusOnClick())
            w->SetFocus();
    }
    if (!target) return false;
    target->MouseDown(Button, s, X, Y);
    return static_cast<bool>(target);
}

void TApplication::pointerUp(TControl* c, int X, int Y, TMouseButton Button, TShiftState Shift, bool inside) {
    TWeakRef<TControl> target = c;
    TPoint screen = c->ClientToScreen(TPoint{X, Y});
    Mouse->SetCursorPos(screen);
    if (pointerHook(c, downMessage(Button) + 1, X, Y) || !target) return;
    if (inside && Button == mbLeft) target->ClickedByUser();
    if (!target) return;
    if (inside && Button == mbRight) {
        if (TPopupMenu* pm = target->PopupMenu()) {
            pm->SetPopupComponent(target.get());
            pm->Popup(screen.X, screen.Y);
        }
    }
    if (target) target->MouseUp(Button, Shift, X, Y);
}

void TApplication::MouseClick(TControl* c, int X, int Y, TMouseButton Button, TShiftState Shift) {
    guarded(c, [&] {
        TWeakRef<TControl> target = c;
        if (pointerDown(c, X, Y, Button, Shift) && target) pointerUp(c, X, Y, Button, Shift, true);
    });
}

// The control of f under a client point that takes pointer input, or null.
static TControl* pointerTarget(TCustomForm* f, TPoint p) {
    if (!f || !f->Showing() || f->BlockedByModal() || !f->Enabled()) return nullptr;
    TControl* c = f->ControlAtPos(p, true, true);
    if (!c) c = f;
    return c->EnabledAllTheWay() ? c : nullptr;
}

static TPoint localPoint(TCustomForm* f, TControl* c, TPoint p) {
    return c->ScreenToClient(f->ClientToScreen(p));
}

void TApplication::MouseDownAt(TCustomForm* f, TPoint p, TMouseButton Button, TShiftState Shift,
                               bool doubleClick) {
    if (!f) return;
    // A press while another button holds the pointer goes to the holder.
    TControl* c = capture_ ? capture_.get() : pointerTarget(f, p);
    if (!c) return;
    guarded(c, [&] {
        TWeakRef<TControl> target = c;
        TPoint local = localPoint(f, c, p);
        bool first = !capture_;
        if (first) {
            capture_ = c;
            captureButton_ = Button;
            captureDouble_ = doubleClick;
        }
        if (!pointerDown(c, local.X, local.Y, Button, doubleClick ? Shift << ssDouble : Shift)) {
            if (first) capture_ = nullptr;
            return;
        }
        if (doubleClick && Button == mbLeft && target) target->DblClick();
    });
}

void TApplication::MouseMoveAt(TCustomForm* f, TPoint p, TShiftState Shift) {
    if (!f) return;
    TControl* c = capture_ ? capture_.get() : pointerTarget(f, p);
    if (!c) return;
    guarded(c, [&] {
        TPoint local = localPoint(f, c, p);
        Mouse->SetCursorPos(c->ClientToScreen(local));
        TWeakRef<TControl> target = c;
        if (pointerHook(c, WM_MOUSEMOVE, local.X, local.Y) || !target) return;
        target->MouseMove(Shift, local.X, local.Y);
    });
}

void TApplication::MouseUpAt(TCustomForm* f, TPoint p, TMouseButton Button, TShiftState Shift) {
    if (!f) return;
    TControl* c = capture_.get();
    // A release without a press here (the press went to another window, or was dropped)
    // clicks nothing.
    if (!c || Button != captureButton_) return;
    capture_ = nullptr;
    guarded(c, [&] {
        TPoint local = localPoint(f, c, p);
        // The release of a double click's second press clicks no more: DblClick stood for it.
        bool inside = !captureDouble_ && c->ClientRect().Contains(local) && pointerTarget(f, p) != nullptr;
        pointerUp(c, local.X, local.Y, Button, Shift, inside);
    });
}

void TApplication::MouseDblClick(TControl* c, int X, int Y) {
    MouseClick(c, X, Y);
    TWeakRef<TControl> target = c;
    guarded(c, [&] {
        if (target) target->DblClick();
    });
}

#pragma once
// Forms, frames, the screen and the application with its window-thread loop.
//
// One window thread runs all screens. Forms are shown with Show (modeless) or ShowModal,
// which runs a nested loop until ModalResult is set. Input (mouse, keys) enters through
// TApplication's input router, which applies this order: the application's
// message hook, shortcuts, navigation and default/cancel buttons, the form's key preview,
// then the focused control.
//
// Form classes build their controls in their constructor, in the order of their design,
// and call DoCreate() as the constructor's last statement (that fires OnCreate).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <stdexcept>
#include "forms/Controls.h"
#include "rtl/Exception.h"

class TMainMenu;
class TMenuItem;
class TCustomForm;

// Private message numbers of the screen model (component messages, CM_BASE and up).
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_RELEASE = CM_BASE + 33;

// Flags of a system-menu entry, and the commands of the standard entries (the WParam of
// WM_SYSCOMMAND).
constexpr UINT MF_STRING = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008,
               MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040,
               MF_USECHECKBITMAPS = 0x0200, MF_SEPARATOR = 0x0800;
constexpr UINT SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
               SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;

// The window menu behind a form's title-bar icon: the seven standard entries (restore,
// move, size, minimise, maximise, a separator, close) and whatever code appends after them.
// A renderer shows it; choosing an entry sends WM_SYSCOMMAND with its command through the
// form's WindowProc.
class TSystemMenu {
public:
    struct Entry {
        UINT Flags = MF_STRING;
        UINT Command = 0;  // 0 for separators and sub-menus
        AnsiString Text;
        TMenuItem* SubMenu = nullptr;  // the item whose children an MF_POPUP entry shows
    };
    TSystemMenu() { Reset(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    const Entry& Items(int i) const { return entries_.at(static_cast<size_t>(i)); }
    void Append(UINT Flags, UINT Command, const AnsiString& Text, TMenuItem* SubMenu = nullptr);
    // Removes the entry at Position; false when there is none.
    bool DeleteAt(int Position);
    // Back to the standard entries.
    void Reset();

private:
    std::vector<Entry> entries_;
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TScrollingWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
};

// A frame is a reusable group of controls placed on a form.
class TCustomFrame : public TScrollingWinControl {
public:
    explicit TCustomFrame(TComponent* AOwner);
};
class TFrame : public TCustomFrame {
public:
    using TCustomFrame::TCustomFrame;
};

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    // Fires OnCreate; the last statement of every form constructor.
    void DoCreate();

    // Shows the form and runs a nested loop until ModalResult is set; returns it.
    virtual int ShowModal();
    void Show();
    void Hide();
    void Close();
    bool CloseQuery();
    // Frees the form once the loop gets back to it, after the current event has finished.
    void Release();
    void SetFocus() override;
    void BringToFront();

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool Modal() const { return modal_; }
    bool Active() const;
    // True while a modal form opened after this one is up: input to this form is refused.
    bool BlockedByModal() const;

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TWinControl* ActiveControl() const { return activeControl_.get(); }
    void SetActiveControl(TWinControl* c);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition v) { position_ = v; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle v) { formStyle_ = v; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState v) { windowState_ = v; }
    TMainMenu* Menu() const { return menu_.get(); }
    void SetMenu(TMainMenu* m);
    // The form's window menu; with Revert it first goes back to the standard entries.
    TSystemMenu* SystemMenu(bool Revert = false);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

    // Message map of posted and sent messages (WM_USER + n, WM_APP + n ...). A handler gets
    // the message record and may set its Result; a message without a handler gets 0.
    using TMessageHandler = std::function<void(TMessage& Message)>;
    void SetMessageHandler(UINT msg, TMessageHandler handler);
    // A handler for messages posted with PostMessageWith<T>; it owns the payload (null when
    // the message came without one).
    template <class T>
    void SetPayloadHandler(UINT msg, std::function<void(std::shared_ptr<T> Payload, WPARAM WParam)> handler) {
        SetMessageHandler(msg, [handler](TMessage& m) { handler(TakePayload<T>(m.LParam), m.WParam); });
    }
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Called for a shortcut key before navigation and the controls see it; set Handled to
    // consume it.
    std::function<void(WORD Key, TShiftState Shift, bool& Handled)> OnShortCut;
    // The form's shortcut handling: OnShortCut, its main menu, then its action lists.
    bool IsShortCut(WORD Key, TShiftState Shift);

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    bool Showing() const override;
    void SetVisible(bool v) override;
    bool DialogKey(WORD Key, TShiftState Shift) override;

    // Focus bookkeeping for controls that go away, hide or disable.
    void FocusLost(TControl* c);
    // Moves the focus to c (a control on this form) with OnExit and OnEnter.
    void FocusControl(TWinControl* c);

    // Non-client frame of the headless window: border on each side and caption bar.
    int BorderSize() const;
    int CaptionHeight() const;

protected:
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    void Activate();
    void Deactivate();

private:
    friend class TApplication;
    friend class TScreen;
    void closeModal();
    void placeOnScreen();
    void activateNext();

    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool keyPreview_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool releasing_ = false;
    TWeakRef<TWinControl> activeControl_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TWeakRef<TMainMenu> menu_;
    TSystemMenu systemMenu_;
    std::map<UINT, TMessageHandler> messageHandlers_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// All forms and the one that is active, in z-order (last is front).
class TScreen {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
    TCustomForm* ActiveForm() const { return activeForm_.get(); }
    TWinControl* ActiveControl() const;
    // Open modal forms, innermost last.
    const std::vector<TCustomForm*>& ModalForms() const { return modal_; }
    // Shown forms, back to front.
    std::vector<TCustomForm*> ShownForms() const;

private:
    friend class TCustomForm;
    friend class TApplication;
    std::vector<TCustomForm*> forms_;
    std::vector<TCustomForm*> modal_;
    std::vector<TCustomForm*> zorder_;
    TWeakRef<TCustomForm> activeForm_;
    int width_ = 1024, height_ = 768;
};
extern TScreen* Screen;

// A message as the application's message hook sees it: window, number, two parameters.
struct TMsg {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
};

using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
// A window procedure with the platform's calling convention.
using WNDPROC = LRESULT (*)(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

// A failure that must leave every loop and handler unhandled (the test driver's verdicts):
// the application's exception handling passes it on instead of showing it.
class ELoopAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTimer;

// A screen back end (platform/screen): it feeds its windows' input into the loop, repaints
// what changed, and waits for input, posted messages and timers together.
class TScreenBackEnd {
public:
    virtual ~TScreenBackEnd() = default;
    // Handles one waiting input event; false when none waits.
    virtual bool ProcessInput() = 0;
    // The loop has nothing to do: waits for input, a message or timeoutNs (-1: no limit).
    virtual void WaitForInput(int64_t timeoutNs) = 0;
    // The control's look is out of date.
    virtual void Invalidate(TControl* Control) = 0;
    // A pop-up menu was asked to appear at a screen point.
    virtual void ShowPopup(TPopupMenu* Menu, int X, int Y) = 0;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    TCustomForm* MainForm() const { return mainForm_.get(); }
    // The first form created with CreateForm becomes the main form.
    template <class T>
    void CreateForm(T*& ref) {
        ref = new T(this);
        if (!mainForm_) mainForm_ = ref;
    }
    void SetMainForm(TCustomForm* f) { mainForm_ = f; }
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }

    // Shows the main form and runs the loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles one message, or idles (OnIdle, then waits for the next message or timer).
    void HandleMessage();
    // Handles every waiting message and due timer, then returns.
    void ProcessMessages();
    // One message or one due timer; false when there was nothing to do.
    bool ProcessMessage();
    void Idle();

    // Shows the exception being handled (OnException when assigned, else a message box).
    void HandleException(TObject* Sender);
    void ShowException(const Exception* E);
    // The application window, which gets the messages meant for the application as a whole:
    // CM_APPKEYDOWN (WParam the key, LParam the key with its shift state as a TShortCut) for
    // a key that no shortcut of the active form took; a result other than 0 consumes the
    // key. Handle only names that window to its procedure; it is no target of the queue. Whoever
    // replaces the window procedure keeps the one it found, passes every message on to it and
    // puts it back when done.
    HWND Handle() const;
    WNDPROC AppWndProc() const { return appWndProc_; }
    void SetAppWndProc(WNDPROC Proc) { appWndProc_ = Proc; }
    // The application window's own procedure: 0 for every message.
    static LRESULT DefAppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    // The system message box with the application's title when caption is empty.
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags);

    TMessageEvent OnMessage;
    TIdleEvent OnIdle;
    TExceptionEvent OnException;

    // Input router. Keys go to the active form's focused control; the return value of
    // KeyDown tells whether the key was consumed before the controls saw it (then no
    // character follows).
    bool KeyDown(WORD Key, TShiftState Shift);
    void KeyPress(char Key, TWinControl* target = nullptr);
    void KeyUp(WORD Key, TShiftState Shift);
    // A mouse click at a point local to c (press, focus, click, release).
    void MouseClick(TControl* c, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseDblClick(TControl* c, int X, int Y);
    // Pointer input as a window delivers it, at a point of f's client area (while a button
    // holds the pointer, f is the holder's form and p may lie outside it). A press goes to
    // the control under the point, which keeps the pointer (capture) until the button is
    // released; the release clicks when it is still over that control. Input to a form behind
    // a modal one, or to a control that is not enabled, is dropped. doubleClick: the second
    // press of a double click (DblClick instead of a second click).
    void MouseDownAt(TCustomForm* f, TPoint p, TMouseButton Button, TShiftState Shift,
                     bool doubleClick = false);
    void MouseMoveAt(TCustomForm* f, TPoint p, TShiftState Shift);
    void MouseUpAt(TCustomForm* f, TPoint p, TMouseButton Button, TShiftState Shift);
    // The control holding the pointer between press and release, or null.
    TControl* CaptureControl() const { return capture_.get(); }
    // The receiver side of a message for a control (see TWinControl::Dispatch).
    LRESULT DispatchToControl(TWinControl* c, UINT msg, WPARAM wParam, LPARAM lParam);

    // Timers (TTimer registers itself while enabled): due times on the system clock.
    void RegisterTimer(TTimer* t);
    void UnregisterTimer(TTimer* t);
    // Nanoseconds on the system clock when the next timer is due, or -1 without timers.
    int64_t NextTimerDue() const;

    // Hooks of the test driver (or a renderer): a modal form has just been shown; the loop
    // has nothing to do and would wait (the hook waits instead, or fails).
    std::function<void(TCustomForm* Form)> OnModalShown;
    std::function<void(int64_t TimeoutNs)> OnWait;

    // The installed screen back end, or null (headless).
    TScreenBackEnd* BackEnd() const { return backEnd_; }
    void SetBackEnd(TScreenBackEnd* b) { backEnd_ = b; }

    // Runs fn as an event of sender: an Exception (of the run-time layer's family) goes to
    // HandleException, as it does for input and messages.
    void Perform(TObject* sender, const std::function<void()>& fn) { guarded(sender, fn); }

    // Clears the state between independent runs (tests): frees the forms the application
    // owns, forgets timers, hooks and the terminated flag.
    void Reset();

private:
    bool fireDueTimer();
    bool pointerDown(TControl* c, int X, int Y, TMouseButton Button, TShiftState Shift);
    void pointerUp(TControl* c, int X, int Y, TMouseButton Button, TShiftState Shift, bool inside);
    template <class F>
    void guarded(TObject* sender, F&& fn);
    TWeakRef<TCustomForm> mainForm_;
    AnsiString title_;
    bool terminated_ = false;
    std::vector<TTimer*> timers_;
    WNDPROC appWndProc_ = &TApplication::DefAppWndProc;
    TScreenBackEnd* backEnd_ = nullptr;
    TWeakRef<TControl> capture_;
    TMouseButton captureButton_ = mbLeft;
    bool captureDouble_ = false;
    bool inputFirst_ = false;
};
extern TApplication* Application;

// Runs fn, sending an Exception (of the run-time layer's family) to HandleException.
template <class F>
void TApplication::guarded(TObject* sender, F&& fn) {
    try {
        fn();
    } catch (const ELoopAbort&) {
        throw;
    } catch (const Exception&) {
        HandleException(sender);
    }
}

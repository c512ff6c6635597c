#pragma once
// Forms, frames, the screen and the application with its window-thread loop.
//
// One window thread runs all screens. Forms are shown with Show (modeless) or ShowModal,
// which runs a nested loop until ModalResult is set. Input (mouse, keys) enters through
// TApplication's input router, which applies the original's order: the application's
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

#include "forms/Controls.h"

class TMainMenu;
class TCustomForm;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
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

    //@@SHOWMODAL
    void Show();
    void Hide();
    //@@CLOSE
    bool CloseQuery();
    // Frees the form once the loop gets back to it, after the current event has finished.
    //@@RELEASE
    void SetFocus();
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

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

    // Posted and sent messages: handlers by message number (WM_USER + n, WM_APP + n ...).
    // A handler gets the message record and may set its Result.
    struct TMessage {
        uint32_t Msg = 0;
        uintptr_t WParam = 0;
        intptr_t LParam = 0;
        intptr_t Result = 0;
    };
    using TMessageHandler = std::function<void(TMessage& Message)>;
    void SetMessageHandler(uint32_t msg, TMessageHandler handler);
    // Runs the handler of the message; false when the form has none for it.
    virtual bool Dispatch(TMessage& Message);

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
    std::map<uint32_t, TMessageHandler> messageHandlers_;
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
    void SetSize(int w, int h) { width_ = w; height_ = h; }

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


#pragma once
// Controls of the headless screen model.
//
// Property convention (every screen package writes against it):
// - A property X is read with X() and written with SetX(value), for every control property.
//   Setters have fixed side effects: SetText on an edit or memo fires OnChange when the
//   text changes (a combo box's and a label's do not), SetChecked fires OnClick when the
//   state changes, SetItemIndex and SetActivePage fire nothing, geometry setters realign
//   the parent.
// - Events are public std::function members named On<Event> (OnClick, OnChange,
//   OnKeyDown ...), called with the sender first. An empty member means "not assigned".
// - Indexed properties take the index first: Items()->..., Cells(col, row), SetCells(col, row, v).
// - Small sets (TShiftState, TFontStyles, TAnchors) are value classes with
//   Contains, << and >>; THitTests and grid options are std::set.
// - Lists of texts (Items, Lines, Tabs) are TStrings of the run-time library, owned by the
//   control; changing them changes the control (a memo's Lines are its text).
// - Where a user's action does more than setting the property (other events fire), the
//   control has a member for it (UserSelect, ToggleByUser, UserChange, ClickedByUser): the
//   router and the test driver call those, and they fire the events a user's action fires.
// Input from a user (mouse, keys) does not call these setters directly; it goes through the
// application's input router (Forms.h), which the test driver and a renderer both use.
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "forms/Component.h"
#include "forms/Graphics.h"
#include "forms/Types.h"
#include "system/Messages.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
class TAnchors {
public:
    TAnchors() = default;
    TAnchors(std::initializer_list<TAnchorKind> items) {
        for (auto i : items) bits_ |= static_cast<uint8_t>(1u << i);
    }
    bool Contains(TAnchorKind k) const { return (bits_ & (1u << k)) != 0; }
    friend bool operator==(const TAnchors&, const TAnchors&) = default;

private:
    uint8_t bits_ = 0;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A message as a window procedure sees it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage& Message)>;

// Answers to WM_GETDLGCODE: the keys a control takes itself instead of leaving them to the
// form's navigation.
constexpr UINT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
               DLGC_WANTCHARS = 0x0080;

// Notifications a control sends to itself (reflected notifications): LParam points to the
// notification's header.
constexpr UINT CN_BASE = 0xBC00, WM_NOTIFY = 0x004E, CN_NOTIFY = CN_BASE + WM_NOTIFY;
struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    int code = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* p);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
    virtual TRect ClientRect() const { return TRect{0, 0, width_, height_}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
    void SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }
    // Screen position of the client area's top left.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign v);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors v) { anchors_ = v; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    // Visible here and in every parent up to a shown form.
    virtual bool Showing() const;
    // Enabled here and in every parent, and not behind a modal form.
    bool EnabledAllTheWay() const;

    // Caption and Text are one property, the control's window text.
    const AnsiString& Caption() const { return text_; }
    void SetCaption(const AnsiString& v) { SetText(v); }
    const AnsiString& Text() const { return text_; }
    virtual void SetText(const AnsiString& v);

    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& v) { hint_ = v; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }

    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor v) { color_ = v; }

    TPopupMenu* PopupMenu() const { return popupMenu_.get(); }
    void SetPopupMenu(TPopupMenu* m);
    TBasicAction* Action() const { return action_.get(); }
    virtual void SetAction(TBasicAction* a);
    // Takes caption, enabled, visible, hint from the linked action.
    virtual void ActionChanged();

    // Every message to the control goes through WindowProc, by default the control's own
    // handling (DefaultHandler). Whoever puts a procedure in front keeps the one it found,
    // passes messages on to it and puts it back when done.
    TWndMethod WindowProc;
    // Sends a message through WindowProc and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // The control's own handling: nothing for a plain control, WndProc for a windowed one.
    virtual void DefaultHandler(TMessage& Message);

    void BringToFront();
    void SendToBack();
    // Marks the control's look as out of date: a screen back end repaints its rectangle.
    void Invalidate();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

    // Reactions the input router calls; subclasses override them and call the base to
    // keep its events. Coordinates are local to the control.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // Whether a left click on the control is a click (buttons, check boxes ...); plain
    // containers and labels take the click too and fire OnClick.
    virtual bool ClickOnMouseUp() const { return true; }
    // What a completed left click (or Space on a focused button) does: Click() for most
    // controls; check boxes toggle, radio buttons check themselves.
    virtual void ClickedByUser() { Click(); }

    // A control that takes its name as caption while both are the same (buttons, labels,
    // panels, edits, forms), like controls named at design time.
    void SetName(const AnsiString& name) override;

protected:
    bool setCaptionFromName_ = false;
    virtual void TextChanged() {}
    virtual void Resized();
    virtual void FontChanged() {}
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TWinControl;
    void parentFontChanged(const TFont& f);

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString text_;
    AnsiString hint_;
    bool showHint_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool fontFromParent_ = false;
    TColor color_ = clBtnFace;
    TWeakRef<TPopupMenu> popupMenu_;
    TWeakRef<TBasicAction> action_;
};

class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    TCanvas* Canvas() { return &canvas_; }
    // Runs a paint on the stand-in canvas (what a renderer does on every redraw).
    virtual void Paint() {}
    void Repaint();

private:
    TCanvas canvas_;
};

// A windowed control: it has children, can take the focus and keys, and is a message
// target (Handle) of the window thread's queue.
class TWinControl : public TControl, public MessageReceiver {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The message target of this control, valid from construction to destruction. Posting
    // to it from another thread is safe; a message that arrives after the control is gone
    // is dropped.
    HWND Handle() const { return handle_; }
    // Runs a message that reached this control through the queue: the application's
    // message hook sees it first (TApplication::OnMessage), then WM_CHAR, WM_KEYDOWN and
    // WM_KEYUP take the key path, and anything else goes to WndProc.
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Messages other than keys; the form's message map lives here.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void DefaultHandler(TMessage& Message) override;

    // The window is made when the control is first shown (its form shows, or it is placed
    // on a shown parent): CreateWnd runs once then, parents before children.
    bool HandleAllocated() const { return wndCreated_; }
    void HandleNeeded();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    bool ContainsControl(const TControl* c) const;

    int TabOrder() const;
    void SetTabOrder(int v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Children in tab order.
    std::vector<TWinControl*> TabList() const;

    virtual bool CanFocus() const;
    virtual void SetFocus();
    // Whether a mouse press moves the focus here: input controls and buttons take it even
    // without a tab stop; containers such as panels only with one.
    virtual bool TakesFocusOnClick() const { return TabStop(); }
    bool Focused() const;
    // The next control in tab order after current within this container (wrapping), or null.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    virtual void DoEnter();
    virtual void DoExit();
    // Event steps of the key path: fire the event; the router then runs the Default* step
    // when the key was not set to 0.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DefaultKeyDown(WORD Key, TShiftState Shift);
    virtual void DefaultKeyUp(WORD Key, TShiftState Shift);
    virtual void DefaultKeyPress(char Key);
    // Whether the control takes Tab, arrows, Enter or Escape itself instead of letting the
    // form use it for navigation or the default and cancel buttons. By default the answer
    // to WM_GETDLGCODE says: DLGC_WANTARROWS for arrows, DLGC_WANTTAB for Tab,
    // DLGC_WANTALLKEYS for every key.
    virtual bool WantsKey(WORD Key, TShiftState Shift) const;
    // The form offers a navigation key to its controls in turn; true when one used it.
    virtual bool DialogKey(WORD Key, TShiftState Shift);

    // Lays out aligned and anchored children again.
    void Realign();
    // The area aligned children share (the client rectangle less borders and bevels).
    virtual TRect AdjustClientRect(TRect r) const { return r; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* p) override;

    // The child under a point of the client area (the topmost where they overlap), or null;
    // deep: the innermost control there.
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool deep = false) const;

    // Every control below this one, depth first, in child order.
    void ForEachControl(const std::function<void(TControl*)>& fn) const;

protected:
    void Resized() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void CreateWnd() {}

private:
    friend class TControl;
    void alignControls();
    void anchorControls(int oldW, int oldH);
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    bool aligning_ = false;
    int lastClientW_ = -1, lastClientH_ = -1;
    HWND handle_ = nullptr;
    bool wndCreated_ = false;
};

class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    TCanvas* Canvas() { return &canvas_; }
    virtual void Paint() {}
    void Repaint();

private:
    TCanvas canvas_;
};

// Heap payloads of posted messages. PostMessageWith hands the payload to the queue with the
// message (lParam carries a ticket, not the pointer); the receiver takes it with
// TakePayload. When the post fails, or the target is freed before it handles the message,
// the payload is freed here, so nothing leaks and nothing reaches a freed window.
namespace forms_detail {
// onDrop runs when the payload is freed without being taken (the post failed or the target
// went first), for a payload that points at further memory its receiver would take over.
uintptr_t StorePayload(HWND target, std::shared_ptr<void> payload, const std::type_info& type,
                       std::function<void()> onDrop = {});
std::shared_ptr<void> TakePayload(uintptr_t ticket, const std::type_info& type);
void DropPayload(uintptr_t ticket);
}  // namespace forms_detail

template <class T>
bool PostMessageWith(HWND target, UINT msg, WPARAM wParam, std::unique_ptr<T> payload,
                     std::function<void()> onDrop = {}) {
    std::shared_ptr<void> p(std::move(payload));
    uintptr_t ticket = forms_detail::StorePayload(target, std::move(p), typeid(T), std::move(onDrop));
    if (PostMessage(target, msg, wParam, static_cast<LPARAM>(ticket))) return true;
    forms_detail::DropPayload(ticket);
    return false;
}

// The payload of a message posted with PostMessageWith, or null when the message carried
// none of this type (or it was taken already).
template <class T>
std::shared_ptr<T> TakePayload(LPARAM lParam) {
    return std::static_pointer_cast<T>(forms_detail::TakePayload(static_cast<uintptr_t>(lParam), typeid(T)));
}

// Frees the payloads still waiting for target (a window being destroyed).
void DropPayloadsFor(HWND target);

// The form a control sits on, or null.
TCustomForm* GetParentForm(const TControl* c);

// Mouse position in screen coordinates, as the input router last saw it.
class TMouse {
public:
    TPoint CursorPos() const { return pos_; }
    void SetCursorPos(TPoint p) { pos_ = p; }

private:
    TPoint pos_;
};
extern TMouse* Mouse;

#pragma once
// UI test driver: finds forms and controls, clicks and types through the same input router
// a user's input takes, answers expected modal forms, message boxes and dialogs, and moves
// a manual clock. Whatever it did not expect (a modal form, a box, a loop with nothing left
// to do) fails the test at once with a dump of the open forms, instead of hanging.
//
// One driver per test, created on the test's thread, which becomes the window thread.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Dialogs.h"
#include "forms/Forms.h"
#include "system/Clock.h"

class TComboBox;
class TCustomListBox;
class TPageControl;
class TTabSheet;
class TMenuItem;
class TCustomCheckBox;
class TTreeView;
class TTreeNode;
class TCheckListBox;

class TestDriver : public TDialogService {
public:
    // With manualClock the system clock stands still until advance(); timers then fire
    // only when the test moves time.
    explicit TestDriver(bool manualClock = true);
    ~TestDriver() override;
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // ---- finding ----
    // A component of class T named name (any name when empty), searched in the open modal
    // form first, then the active form, the other shown forms front to back, the hidden
    // ones, and what they own and contain. Fails when there is none.
    template <class T>
    T* find(const AnsiString& name = "") {
        T* found = nullptr;
        forEachCandidate([&](TComponent* c) {
            if (found) return;
            if (auto* t = dynamic_cast<T*>(c); t && (name.IsEmpty() || c->Name().AnsiCompareIC(name) == 0))
                found = t;
        });
        if (!found) fail("no " + typeName(typeid(T)) + " named \"" + name.str() + "\"");
        return found;
    }
    // The same, but null instead of a failure.
    template <class T>
    T* tryFind(const AnsiString& name = "") {
        T* found = nullptr;
        forEachCandidate([&](TComponent* c) {
            if (found) return;
            if (auto* t = dynamic_cast<T*>(c); t && (name.IsEmpty() || c->Name().AnsiCompareIC(name) == 0))
                found = t;
        });
        return found;
    }

    // ---- acting ----
    // A left click in the middle of c (or at a local point). Refused (a failure) when c is
    // not visible and enabled all the way up or sits behind a modal form.
    void click(TControl* c);
    void click(TControl* c, int x, int y);
    // A click at a point of the form's client area, on whatever control lies there.
    void clickAt(TCustomForm* f, int x, int y);
    void dblClick(TControl* c, int x, int y);
    void rightClick(TControl* c, int x, int y);
    // Whether a click would be taken; does not click.
    static bool clickable(const TControl* c, std::string* why = nullptr);
    void click(TMenuItem* item);
    // Focuses c (it must be able to take the focus) and types text through the key path:
    // key down, character, key up for every character.
    void type(TWinControl* c, const AnsiString& text);
    // A key on the focused control of the active form.
    void pressKey(WORD key, TShiftState shift = {});
    void check(TCustomCheckBox* c, bool checked);
    // A user's choice in a list: the control is clicked (focused) and the item chosen, with
    // the events a user's choice fires.
    void select(TComboBox* c, int index);
    void select(TComboBox* c, const AnsiString& item);
    void select(TCustomListBox* c, int index);
    void select(TPageControl* c, TTabSheet* page);
    // A click on the node's label (which selects it).
    void select(TTreeView* c, TTreeNode* node);
    // A click on the check box of item index.
    void checkItem(TCheckListBox* c, int index, bool checked);

    // ---- expecting ----
    // The next modal form to open is a T; handler runs while it is up (it usually clicks
    // one of its buttons). Expectations are met in the order given.
    template <class T>
    void expectModal(std::function<void(T*)> handler) {
        expected_.push_back(Expectation{Expectation::Modal,
                                        typeName(typeid(T)),
                                        "",
                                        0,
                                        [](TObject* o) { return dynamic_cast<T*>(o) != nullptr; },
                                        [handler](TObject* o) { handler(dynamic_cast<T*>(o)); },
                                        {},
                                        {}});
    }
    // The next message box contains match in its text or caption; it is answered with
    // answer (IDOK ...), which must be one of its buttons. DefaultAnswer presses Enter.
    static constexpr int DefaultAnswer = -1;
    void expectMessage(const AnsiString& match, int answer);
    // The next input box: answered with value (OK) or cancelled when cancel is set.
    void expectInput(const AnsiString& match, const AnsiString& value, bool cancel = false);
    // The next common dialog is a D; handler fills it in and returns whether it was confirmed.
    template <class D>
    void expectDialog(std::function<bool(D*)> handler) {
        expected_.push_back(Expectation{Expectation::Dialog,
                                        typeName(typeid(D)),
                                        "",
                                        0,
                                        [](TObject* o) { return dynamic_cast<D*>(o) != nullptr; },
                                        {},
                                        [handler](TObject* o) { return handler(dynamic_cast<D*>(o)); },
                                        {}});
    }
    int pendingExpectations() const { return static_cast<int>(expected_.size()); }

    struct ShownBox {
        AnsiString text, caption;
        UINT flags;
        int answer;
    };
    // Every message box shown so far, in order.
    const std::vector<ShownBox>& messages() const { return shown_; }

    // ---- time and the loop ----
    sys::ManualClock& clock();
    // Moves the manual clock by ms, running the loop at every timer due on the way.
    void advance(uint64_t ms);
    // Runs the loop until cond holds; fails after boundMs of real time.
    void runUntil(const std::function<bool()>& cond, int boundMs = 5000);
    void processMessages() { Application->ProcessMessages(); }
    // How long (real time) a loop may sit with nothing to do before the driver fails it.
    void setIdleBound(int ms) { idleBoundMs_ = ms; }

    // ---- reporting ----
    static std::string typeName(const std::type_info& t);
    // Text tree of every form: class, name, caption, bounds, state flags, children.
    static std::string dump();
    // Called for every failure before the driver throws ELoopAbort; the default reports a
    // GoogleTest failure.
    std::function<void(const std::string&)> OnFailure;
    [[noreturn]] void fail(const std::string& what);

    // TDialogService
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) override;
    bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) override;
    bool Execute(TCommonDialog* Dialog) override;

private:
    struct Expectation {
        enum Kind { Modal, Message, Input, Dialog } kind;
        std::string what;
        AnsiString match;
        int answer;
        std::function<bool(TObject*)> accepts;
        std::function<void(TObject*)> modalHandler;
        std::function<bool(TObject*)> dialogHandler;
        AnsiString value;
    };
    void forEachCandidate(const std::function<void(TComponent*)>& fn) const;
    void modalShown(TCustomForm* f);
    void wait(int64_t timeoutNs);
    void settle();
    static std::string describe(const TComponent* c);

    std::unique_ptr<sys::ManualClock> clock_;
    std::unique_ptr<sys::ScopedClock> scopedClock_;
    TDialogService* previousService_ = nullptr;
    std::deque<Expectation> expected_;
    std::vector<ShownBox> shown_;
    int idleBoundMs_ = 2000;
    std::chrono::steady_clock::time_point idleSince_{};
    bool idle_ = false;
};

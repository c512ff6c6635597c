#include "forms/TestDriver.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "forms/CheckLst.h"
#include "forms/ComCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

TestDriver::TestDriver(bool manualClock) {
    sys::SetMainThread();
    if (manualClock) {
        clock_ = std::make_unique<sys::ManualClock>();
        scopedClock_ = std::make_unique<sys::ScopedClock>(*clock_);
    }
    previousService_ = SetDialogService(this);
    OnFailure = [](const std::string& what) { ADD_FAILURE() << what; };
    Application->OnModalShown = [this](TCustomForm* f) { modalShown(f); };
    Application->OnWait = [this](int64_t timeoutNs) { wait(timeoutNs); };
}

TestDriver::~TestDriver() {
    if (!expected_.empty() && !std::uncaught_exceptions()) {
        std::string list;
        for (auto& e : expected_)
            list += "\n  " + e.what + (e.match.IsEmpty() ? "" : " \"" + e.match.str() + "\"");
        OnFailure("expected but never shown:" + list);
    }
    Application->Reset();
    SetDialogService(previousService_);
    scopedClock_.reset();
}

std::string TestDriver::typeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    return out;
}

void TestDriver::fail(const std::string& what) {
    std::string msg = what + "\n" + dump();
    if (OnFailure) OnFailure(msg);
    throw ELoopAbort(msg);
}

sys::ManualClock& TestDriver::clock() {
    if (!clock_) fail("the driver runs on the real clock");
    return *clock_;
}

// ---- finding ----

void TestDriver::forEachCandidate(const std::function<void(TComponent*)>& fn) const {
    std::vector<TCustomForm*> order;
    auto add = [&](TCustomForm* f) {
        if (f && std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    };
    auto& modal = Screen->ModalForms();
    for (auto it = modal.rbegin(); it != modal.rend(); ++it) add(*it);
    add(Screen->ActiveForm());
    auto shown = Screen->ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) add(*it);
    for (int i = 0; i < Screen->FormCount(); ++i) add(Screen->Forms(i));
    std::function<void(TComponent*)> walk = [&](TComponent* c) {
        fn(c);
        for (int i = 0; i < c->ComponentCount(); ++i) walk(c->Components(i));
        // Controls placed on c that another component owns.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < w->ControlCount(); ++i)
                if (w->Controls(i)->Owner() != c) walk(w->Controls(i));
    };
    for (TCustomForm* f : order) walk(f);
}

// ---- acting ----

bool TestDriver::clickable(const TControl* c, std::string* why) {
    auto say = [&](const std::string& s) {
        if (why) *why = s;
        return false;
    };
    if (!c) return say("no control");
    for (const TControl* p = c; p; p = p->Parent()) {
        if (!p->Visible()) return say(describe(p) + " is not visible");
        if (!p->Enabled()) return say(describe(p) + " is not enabled");
    }
    TCustomForm* f = GetParentForm(c);
    if (!f) return say(describe(c) + " is not on a form");
    if (f->BlockedByModal()) return say(describe(f) + " is behind a modal form");
    return true;
}

void TestDriver::click(TControl* c) {
    click(c, c ? c->Width() / 2 : 0, c ? c->Height() / 2 : 0);
}

void TestDriver::click(TControl* c, int x, int y) {
    std::string why;
    if (!clickable(c, &why)) fail("click refused: " + why);
    Application->MouseClick(c, x, y);
    settle();
}

void TestDriver::clickAt(TCustomForm* f, int x, int y) {
    TControl* c = f->ControlAtPos(TPoint{x, y}, true, true);
    if (!c) c = f;
    TPoint screen = f->ClientToScreen(TPoint{x, y});
    TPoint local = c->ScreenToClient(screen);
    click(c, local.X, local.Y);
}

void TestDriver::dblClick(TControl* c, int x, int y) {
    std::string why;
    if (!clickable(c, &why)) fail("double click refused: " + why);
    Application->MouseDblClick(c, x, y);
    settle();
}

void TestDriver::rightClick(TControl* c, int x, int y) {
    std::string why;
    if (!clickable(c, &why)) fail("right click refused: " + why);
    Application->MouseClick(c, x, y, mbRight);
    settle();
}

void TestDriver::click(TMenuItem* item) {
    if (!item) fail("click refused: no menu item");
    for (TMenuItem* i = item; i; i = i->Parent())
        if (!i->Enabled() || !i->Visible())
            fail("click refused: menu item " + describe(i) + " is not visible and enabled");
    try {
        item->Click();
    } catch (const ELoopAbort&) {
        throw;
    } catch (const Exception&) {
        Application->HandleException(item);
    }
    settle();
}

// Virtual key and shift state of a typed character.
static void keyOf(char ch, WORD& vk, TShiftState& shift) {
    unsigned char c = static_cast<unsigned char>(ch);
    shift = {};
    if (c >= 'a' && c <= 'z')
        vk = static_cast<WORD>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') {
        vk = c;
        shift << ssShift;
    } else if (c >= '0' && c <= '9')
        vk = c;
    else {
        switch (c) {
            case ' ':
                vk = VK_SPACE;
                break;
            case '\r':
                vk = VK_RETURN;
                break;
            case '\b':
                vk = VK_BACK;
                break;
            case '\t':
                vk = VK_TAB;
                break;
            case 27:
                vk = VK_ESCAPE;
                break;
            case ',':
                vk = VK_OEM_COMMA;
                break;
            case '.':
                vk = VK_OEM_PERIOD;
                break;
            case '-':
                vk = VK_OEM_MINUS;
                break;
            case '+':
                vk = VK_OEM_PLUS;
                break;
            default:
                vk = 0;
                break;  // no key of its own: the character alone
        }
    }
}

// The character a key gives, or 0.
static char charOf(WORD vk, TShiftState shift) {
    if (shift.Contains(ssAlt)) return 0;
    // Ctrl with a letter gives its control character (Ctrl+V is 22), as the keyboard does.
    // Ctrl+Enter gives a line feed.
    if (shift.Contains(ssCtrl) && vk == VK_RETURN) return '\n';
    if (shift.Contains(ssCtrl)) return vk >= 'A' && vk <= 'Z' ? static_cast<char>(vk - 'A' + 1) : 0;
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift.Contains(ssShift) ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return 27;
        case VK_OEM_COMMA:
            return ',';
        case VK_OEM_PERIOD:
            return '.';
        case VK_OEM_MINUS:
            return '-';
        case VK_OEM_PLUS:
            return '+';
        default:
            return 0;
    }
}

void TestDriver::type(TWinControl* c, const AnsiString& text) {
    std::string why;
    if (!clickable(c, &why)) fail("typing refused: " + why);
    if (!c->CanFocus()) fail("typing refused: " + describe(c) + " cannot take the focus");
    if (!c->Focused()) {
        c->SetFocus();
        settle();
    }
    for (char ch : text.str()) {
        WORD vk;
        TShiftState shift;
        keyOf(ch, vk, shift);
        bool consumed = vk ? Application->KeyDown(vk, shift) : false;
        if (!consumed) Application->KeyPress(ch);
        if (vk) Application->KeyUp(vk, shift);
        settle();
    }
}

void TestDriver::pressKey(WORD key, TShiftState shift) {
    if (!Screen->ActiveForm()) fail("key pressed with no active form");
    bool consumed = Application->KeyDown(key, shift);
    if (!consumed)
        if (char ch = charOf(key, shift)) Application->KeyPress(ch);
    Application->KeyUp(key, shift);
    settle();
}

void TestDriver::check(TCustomCheckBox* c, bool checked) {
    if (c->Checked() == checked) return;
    click(c);
    // A grayed step in between takes a second click.
    if (c->Checked() != checked) click(c);
}

void TestDriver::select(TComboBox* c, int index) {
    std::string why;
    if (!clickable(c, &why)) fail("select refused: " + why);
    if (index < 0 || index >= c->Items()->GetCount())
        fail("select refused: " + describe(c) + " has no item " + std::to_string(index));
    Application->MouseClick(c, c->Width() / 2, c->Height() / 2);
    Application->Perform(c, [&] {
        c->SetDroppedDown(true);
        c->UserSelect(index);
        c->SetDroppedDown(false);
    });
    settle();
}

void TestDriver::select(TComboBox* c, const AnsiString& item) {
    int i = c->Items()->IndexOf(item);
    if (i < 0) fail("select refused: " + describe(c) + " has no item \"" + item.str() + "\"");
    select(c, i);
}

void TestDriver::select(TCustomListBox* c, int index) {
    if (index < 0 || index >= c->Items()->GetCount())
        fail("select refused: " + describe(c) + " has no item " + std::to_string(index));
    c->SetTopIndex(std::min(c->TopIndex(), index));
    TRect r = c->ItemRect(index);
    click(c, r.Left + 20, r.Top + r.Height() / 2);
}

void TestDriver::select(TPageControl* c, TTabSheet* page) {
    if (!page || page->PageControl() != c) fail("select refused: the page is not on " + describe(c));
    if (!page->TabVisible()) fail("select refused: the tab of " + describe(page) + " is hidden");
    TRect r = c->TabRect(page->TabIndex());
    click(c, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

void TestDriver::select(TTreeView* c, TTreeNode* node) {
    if (!node || node->TreeView() != c) fail("select refused: the node is not in " + describe(c));
    if (!node->IsVisible())
        fail("select refused: node \"" + node->Text().str() + "\" is inside a collapsed node");
    TRect r = node->DisplayRect(true);
    click(c, r.Left + 1, r.Top + r.Height() / 2);
}

void TestDriver::checkItem(TCheckListBox* c, int index, bool checked) {
    if (index < 0 || index >= c->Items()->GetCount())
        fail("check refused: " + describe(c) + " has no item " + std::to_string(index));
    TRect r = c->ItemRect(index);
    for (int i = 0; i < 2 && c->Checked(index) != checked; ++i) click(c, 2, r.Top + r.Height() / 2);
    if (c->Checked(index) != checked)
        fail("check refused: item " + std::to_string(index) + " of " + describe(c) + " did not change");
}

void TestDriver::settle() {
    Application->ProcessMessages();
}

// ---- expectations ----

void TestDriver::expectMessage(const AnsiString& match, int answer) {
    expected_.push_back(Expectation{Expectation::Message, "message box", match, answer, {}, {}, {}, {}});
}

void TestDriver::expectInput(const AnsiString& match, const AnsiString& value, bool cancel) {
    expected_.push_back(
        Expectation{Expectation::Input, "input box", match, cancel ? 0 : 1, {}, {}, {}, value});
}

void TestDriver::modalShown(TCustomForm* f) {
    if (expected_.empty() || expected_.front().kind != Expectation::Modal)
        fail("unexpected modal form " + describe(f));
    Expectation e = std::move(expected_.front());
    if (!e.accepts(f))
        fail("expected modal " + typeName(typeid(*f)) + " to be a " + e.what + ", got " + describe(f));
    expected_.pop_front();
    idle_ = false;
    e.modalHandler(f);
}

static bool contains(const AnsiString& hay, const AnsiString& needle) {
    return hay.str().find(needle.str()) != std::string::npos;
}

int TestDriver::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
    std::string box = "\"" + Caption.str() + "\": " + Text.str();
    if (expected_.empty() || expected_.front().kind != Expectation::Message)
        fail("unexpected message box " + box);
    Expectation e = std::move(expected_.front());
    if (!contains(Text, e.match) && !contains(Caption, e.match))
        fail("expected a message box with \"" + e.match.str() + "\", got " + box);
    expected_.pop_front();
    int answer = e.answer == DefaultAnswer ? MessageBoxDefaultButton(Flags) : e.answer;
    auto buttons = MessageBoxButtons(Flags);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
        fail("answer " + std::to_string(answer) + " is not a button of message box " + box);
    shown_.push_back(ShownBox{Text, Caption, Flags, answer});
    return answer;
}

bool TestDriver::InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) {
    std::string box = "\"" + Caption.str() + "\": " + Prompt.str();
    if (expected_.empty() || expected_.front().kind != Expectation::Input)
        fail("unexpected input box " + box);
    Expectation e = std::move(expected_.front());
    if (!contains(Prompt, e.match) && !contains(Caption, e.match))
        fail("expected an input box with \"" + e.match.str() + "\", got " + box);
    expected_.pop_front();
    if (e.answer == 0) return false;
    Value = e.value;
    return true;
}

bool TestDriver::Execute(TCommonDialog* Dialog) {
    if (expected_.empty() || expected_.front().kind != Expectation::Dialog)
        fail("unexpected dialog " + describe(Dialog));
    Expectation e = std::move(expected_.front());
    if (!e.accepts(Dialog)) fail("expected a " + e.what + ", got " + describe(Dialog));
    expected_.pop_front();
    return e.dialogHandler(Dialog);
}

// ---- time and the loop ----

void TestDriver::advance(uint64_t ms) {
    sys::ManualClock& c = clock();
    int64_t end = c.MonotonicNs() + static_cast<int64_t>(ms) * 1000000;
    settle();
    for (;;) {
        int64_t due = Application->NextTimerDue();
        if (due < 0 || due > end) break;
        int64_t now = c.MonotonicNs();
        if (due > now) c.AdvanceNs(due - now);
        settle();
    }
    int64_t now = c.MonotonicNs();
    if (end > now) c.AdvanceNs(end - now);
    settle();
}

void TestDriver::runUntil(const std::function<bool()>& cond, int boundMs) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        settle();
        if (cond()) return;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(boundMs))
            fail("condition not reached within " + std::to_string(boundMs) + " ms");
        if (sys::PendingMessages() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TestDriver::wait(int64_t timeoutNs) {
    // On the real clock a due timer ends the wait; on the manual clock only the test moves time.
    auto now = std::chrono::steady_clock::now();
    if (!idle_) {
        idle_ = true;
        idleSince_ = now;
    }
    auto sliceEnd = now + std::chrono::milliseconds(5);
    if (!clock_ && timeoutNs >= 0) sliceEnd = std::min(sliceEnd, now + std::chrono::nanoseconds(timeoutNs));
    while (std::chrono::steady_clock::now() < sliceEnd) {
        if (sys::PendingMessages() > 0) {
            idle_ = false;
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!clock_ && timeoutNs >= 0 && Application->NextTimerDue() >= 0) {
        idle_ = false;
        return;
    }
    if (std::chrono::steady_clock::now() - idleSince_ > std::chrono::milliseconds(idleBoundMs_)) {
        idle_ = false;
        std::string what = "the loop has nothing left to do";
        auto& modal = Screen->ModalForms();
        if (!modal.empty())
            what = "modal form " + describe(modal.back()) + " is still open with nothing left to do";
        fail(what);
    }
}

// ---- dump ----

std::string TestDriver::describe(const TComponent* c) {
    if (!c) return "(none)";
    std::string s = c->ClassName().str();
    if (!c->Name().IsEmpty()) s += " " + c->Name().str();
    return s;
}

std::string TestDriver::dump() {
    std::ostringstream out;
    out << "Forms (front first):\n";
    std::vector<TCustomForm*> order;
    auto shown = Screen->ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) order.push_back(*it);
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (std::find(order.begin(), order.end(), Screen->Forms(i)) == order.end())
            order.push_back(Screen->Forms(i));
    auto& modal = Screen->ModalForms();
    std::function<void(const TControl*, int)> line = [&](const TControl* c, int depth) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << describe(c);
        if (!c->Caption().IsEmpty()) out << " \"" << c->Caption().str() << "\"";
        out << " (" << c->Left() << "," << c->Top() << " " << c->Width() << "x" << c->Height() << ")";
        if (!c->Visible()) out << " hidden";
        if (!c->Enabled()) out << " disabled";
        if (auto* f = dynamic_cast<const TCustomForm*>(c)) {
            if (std::find(modal.begin(), modal.end(), f) != modal.end()) out << " modal";
            if (f->Active()) out << " active";
        } else if (auto* w = dynamic_cast<const TWinControl*>(c); w && w->Focused()) {
            out << " focused";
        }
        if (auto* cb = dynamic_cast<const TCustomCheckBox*>(c); cb && cb->Checked()) out << " checked";
        out << "\n";
        if (auto* w = dynamic_cast<const TWinControl*>(c))
            for (int i = 0; i < w->ControlCount(); ++i) line(w->Controls(i), depth + 1);
    };
    for (TCustomForm* f : order) line(f, 1);
    if (order.empty()) out << "  (no forms)\n";
    return out.str();
}

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "forms/ComCtrls.h"
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"

namespace {

// A dialog built the way screens are: controls in design order, DoCreate last.
class TdlgVraag : public TForm {
public:
    explicit TdlgVraag(TComponent* AOwner) : TForm(AOwner) {
        SetName("dlgVraag");
        SetCaption("Vraag");
        SetClientWidth(300);
        SetClientHeight(120);
        edtAntwoord = new TEdit(this);
        edtAntwoord->SetName("edtAntwoord");
        edtAntwoord->SetParent(this);
        edtAntwoord->SetText("");
        edtAntwoord->SetBounds(8, 8, 200, 21);
        btnOk = new TButton(this);
        btnOk->SetName("btnOk");
        btnOk->SetParent(this);
        btnOk->SetCaption("OK");
        btnOk->SetBounds(140, 80, 75, 25);
        btnOk->SetModalResult(mrOk);
        btnOk->SetDefault(true);
        btnAnnuleren = new TButton(this);
        btnAnnuleren->SetName("btnAnnuleren");
        btnAnnuleren->SetParent(this);
        btnAnnuleren->SetCaption("Annuleren");
        btnAnnuleren->SetBounds(220, 80, 75, 25);
        btnAnnuleren->SetModalResult(mrCancel);
        btnAnnuleren->SetCancel(true);
        OnCreate = [this](TObject*) { ++created; };
        DoCreate();
    }
    TEdit* edtAntwoord;
    TButton* btnOk;
    TButton* btnAnnuleren;
    int created = 0;
};

class TfrmHoofd : public TForm {
public:
    explicit TfrmHoofd(TComponent* AOwner) : TForm(AOwner) {
        SetName("frmHoofd");
        SetCaption("Hoofd");
        btnVraag = new TButton(this);
        btnVraag->SetName("btnVraag");
        btnVraag->SetParent(this);
        btnVraag->SetBounds(8, 8, 75, 25);
        btnVraag->OnClick = [this](TObject*) {
            std::unique_ptr<TdlgVraag, TObjectFree> dlg(new TdlgVraag(this));
            result = dlg->ShowModal();
            answer = dlg->edtAntwoord->Text();
        };
        DoCreate();
    }
    TButton* btnVraag;
    int result = -1;
    AnsiString answer;
};

}  // namespace

// Each row drives one firing rule and counts the events it fires.
TEST(FormsFiringRules, TableOfRules) {
    TestDriver drv;
    struct Row {
        const char* rule;
        std::function<int(TestDriver&)> run;  // returns the number of events seen
        int expected;
    };
    std::vector<Row> rows = {
        {"setting Text fires OnChange once",
         [](TestDriver&) {
             TEdit e(nullptr);
             int n = 0;
             e.OnChange = [&](TObject*) { ++n; };
             e.SetText("a");
             e.SetText("a");
             return n;
         },
         1},
        {"setting Checked fires OnClick",
         [](TestDriver&) {
             TCheckBox c(nullptr);
             int n = 0;
             c.OnClick = [&](TObject*) { ++n; };
             c.SetChecked(true);
             return n;
         },
         1},
        {"setting ItemIndex of a combo or list box fires nothing",
         [](TestDriver&) {
             TComboBox c(nullptr);
             TListBox l(nullptr);
             int n = 0;
             c.OnChange = c.OnClick = c.OnSelect = [&](TObject*) { ++n; };
             l.OnClick = [&](TObject*) { ++n; };
             c.Items()->Add("a");
             c.Items()->Add("b");
             l.Items()->Add("a");
             c.SetItemIndex(1);
             l.SetItemIndex(0);
             return n * 100 + (c.Text() == "b" ? 10 : 0) + (l.ItemIndex() == 0 ? 1 : 0);
         },
         11},
        {"a user's choice in a combo fires OnClick then OnChange (no OnSelect)",
         [](TestDriver& d) {
             TForm f(nullptr);
             auto* c = new TComboBox(&f);
             c->SetParent(&f);
             c->Items()->Add("a");
             c->Items()->Add("b");
             int order = 0;
             c->OnClick = [&](TObject*) { order = order * 10 + 1; };
             c->OnChange = [&](TObject*) { order = order * 10 + 2; };
             f.Show();
             d.select(c, "b");
             return order;
         },
         12},
        {"setting ActivePage fires nothing; a tab click fires OnChanging and OnChange",
         [](TestDriver& d) {
             TForm f(nullptr);
             auto* pc = new TPageControl(&f);
             pc->SetParent(&f);
             auto* p1 = new TTabSheet(&f);
             p1->SetCaption("Algemeen");
             p1->SetPageControl(pc);
             auto* p2 = new TTabSheet(&f);
             p2->SetCaption("Extra");
             p2->SetPageControl(pc);
             int order = 0;
             pc->OnChanging = [&](TObject*, bool&) { order = order * 10 + 1; };
             pc->OnChange = [&](TObject*) { order = order * 10 + 2; };
             pc->SetActivePage(p2);
             pc->SetActivePage(p1);
             f.Show();
             d.select(pc, p2);
             return pc->ActivePage() == p2 && p2->Visible() && !p1->Visible() ? order : -1;
         },
         12},
        {"a click on a button with a ModalResult ends its modal form",
         [](TestDriver& d) {
             auto* hoofd = new TfrmHoofd(Application);
             hoofd->Show();
             d.expectModal<TdlgVraag>([&](TdlgVraag* dlg) { d.click(dlg->btnAnnuleren); });
             d.click(hoofd->btnVraag);
             int r = hoofd->result;
             hoofd->Free();
             return r;
         },
         mrCancel},
        {"Enter clicks the Default button",
         [](TestDriver& d) {
             TdlgVraag dlg(nullptr);
             int n = 0;
             dlg.btnOk->OnClick = [&](TObject*) { ++n; };
             dlg.Show();
             d.type(dlg.edtAntwoord, "x");
             d.pressKey(VK_RETURN);
             return n * 10 + dlg.ModalResult();
         },
         10 + mrOk},
        {"Escape clicks the Cancel button",
         [](TestDriver& d) {
             TdlgVraag dlg(nullptr);
             dlg.Show();
             d.pressKey(VK_ESCAPE);
             return dlg.ModalResult();
         },
         mrCancel},
        {"KeyPreview gives the form the key first; Key = 0 consumes it",
         [](TestDriver& d) {
             TdlgVraag dlg(nullptr);
             dlg.SetKeyPreview(true);
             int order = 0;
             dlg.OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
                 order = order * 10 + 1;
                 if (Key == VK_DELETE) Key = 0;
             };
             dlg.edtAntwoord->OnKeyDown = [&](TObject*, WORD&, TShiftState) { order = order * 10 + 2; };
             dlg.Show();
             d.type(dlg.edtAntwoord, "ab");  // form, edit; form, edit
             dlg.edtAntwoord->SetSelStart(0);
             d.pressKey(VK_DELETE);  // form only: the edit keeps its text
             return dlg.edtAntwoord->Text() == "ab" ? order : -order;
         },
         12121},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(row.run(drv), row.expected) << row.rule;
    }
}

TEST(FormsKeys, DefaultAndCancelButtonsFollowEnterAndEscape) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    hoofd->Show();
    drv.expectModal<TdlgVraag>([&](TdlgVraag* dlg) {
        EXPECT_EQ(dlg->created, 1);
        EXPECT_TRUE(dlg->edtAntwoord->Focused());
        drv.type(dlg->edtAntwoord, "42");
        drv.pressKey(VK_RETURN);
    });
    drv.click(hoofd->btnVraag);
    EXPECT_EQ(hoofd->result, mrOk);
    EXPECT_EQ(hoofd->answer, "42");
    EXPECT_EQ(Screen->ActiveForm(), hoofd);
    EXPECT_TRUE(hoofd->btnVraag->Focused());

    // Escape answers Cancel even with the focus on the OK button; Enter there clicks OK.
    drv.expectModal<TdlgVraag>([&](TdlgVraag* dlg) {
        dlg->btnOk->SetFocus();
        drv.pressKey(VK_ESCAPE);
    });
    drv.click(hoofd->btnVraag);
    EXPECT_EQ(hoofd->result, mrCancel);

    // With another button focused, Enter clicks that one, not the default.
    drv.expectModal<TdlgVraag>([&](TdlgVraag* dlg) {
        dlg->btnAnnuleren->SetFocus();
        drv.pressKey(VK_RETURN);
    });
    drv.click(hoofd->btnVraag);
    EXPECT_EQ(hoofd->result, mrCancel);
}

TEST(FormsModal, UnansweredModalFailsFastWithTheFormDump) {
    TestDriver drv;
    std::string failure;
    drv.OnFailure = [&](const std::string& what) { failure = what; };
    auto* hoofd = new TfrmHoofd(Application);
    hoofd->Show();
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(drv.click(hoofd->btnVraag), ELoopAbort);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(failure.find("unexpected modal form TdlgVraag dlgVraag"), std::string::npos) << failure;
    EXPECT_NE(failure.find("TButton btnAnnuleren \"Annuleren\""), std::string::npos) << failure;
    EXPECT_NE(failure.find("TfrmHoofd frmHoofd \"Hoofd\""), std::string::npos) << failure;
    // The failed modal is gone and the main form takes input again.
    EXPECT_TRUE(Screen->ModalForms().empty());
    EXPECT_TRUE(TestDriver::clickable(hoofd->btnVraag));

    // A handler that leaves the modal open does not hang the test either.
    failure.clear();
    drv.setIdleBound(100);
    drv.expectModal<TdlgVraag>([](TdlgVraag*) {});
    EXPECT_THROW(drv.click(hoofd->btnVraag), ELoopAbort);
    EXPECT_NE(failure.find("modal form TdlgVraag dlgVraag is still open"), std::string::npos) << failure;
    EXPECT_TRUE(Screen->ModalForms().empty());
}

TEST(FormsModal, ClickRefusedOnHiddenDisabledOrBlockedControls) {
    TestDriver drv;
    std::string failure;
    drv.OnFailure = [&](const std::string& what) { failure = what; };
    auto* hoofd = new TfrmHoofd(Application);
    auto* panel = new TPanel(hoofd);
    panel->SetParent(hoofd);
    auto* btn = new TButton(panel);
    btn->SetParent(panel);
    int clicks = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_THROW(drv.click(btn), ELoopAbort);  // the form is not shown
    hoofd->Show();
    panel->SetEnabled(false);
    EXPECT_THROW(drv.click(btn), ELoopAbort);
    EXPECT_NE(failure.find("is not enabled"), std::string::npos);
    panel->SetEnabled(true);
    drv.click(btn);
    EXPECT_EQ(clicks, 1);
    // Behind an open modal form nothing of the main form can be clicked.
    drv.expectModal<TdlgVraag>([&](TdlgVraag* dlg) {
        EXPECT_FALSE(TestDriver::clickable(btn));
        EXPECT_THROW(drv.click(btn), ELoopAbort);
        drv.click(dlg->btnOk);
    });
    drv.click(hoofd->btnVraag);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hoofd->result, mrOk);
}

TEST(FormsDialogs, MessageBoxFromAWorkerThreadIsAnsweredOnTheWindowThread) {
    TestDriver drv;
    drv.expectMessage("Doorgaan?", IDNO);
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = MessageBox(nullptr, "Doorgaan?", "Kassa", MB_YESNO | MB_ICONQUESTION);
        done = true;
    });
    drv.runUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(answer.load(), IDNO);
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Kassa");
    EXPECT_EQ(drv.messages()[0].flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(FormsDialogs, ButtonSetsDefaultsAndRefusedAnswers) {
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(MessageBoxButtons(MB_ABORTRETRYIGNORE), (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
    EXPECT_EQ(MessageBoxDefaultButton(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxDefaultButton(MB_OK | MB_DEFBUTTON3), IDOK);
    EXPECT_EQ(MessageBoxEscapeButton(MB_YESNO), 0);
    EXPECT_EQ(MessageBoxEscapeButton(MB_OK), IDOK);

    TestDriver drv;
    std::string failure;
    drv.OnFailure = [&](const std::string& what) { failure = what; };
    drv.expectMessage("Fout", TestDriver::DefaultAnswer);
    EXPECT_EQ(Application->MessageBox("Fout bij lezen", "", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    drv.expectMessage("Fout", IDYES);  // not a button of an OK box
    EXPECT_THROW(Application->MessageBox("Fout", "x", MB_OK), ELoopAbort);
    EXPECT_NE(failure.find("is not a button"), std::string::npos);
    EXPECT_THROW(Application->MessageBox("Onverwacht", "x", MB_OK), ELoopAbort);
    EXPECT_NE(failure.find("unexpected message box \"x\": Onverwacht"), std::string::npos);
}

TEST(FormsDialogs, ExceptionInAHandlerIsShownAsAMessageBox) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    Application->SetTitle("Orvane");
    hoofd->btnVraag->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    hoofd->Show();
    drv.expectMessage("not a valid integer", IDOK);
    drv.click(hoofd->btnVraag);
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].text, "'x' is not a valid integer value.");
    EXPECT_EQ(drv.messages()[0].caption, "Orvane");
    EXPECT_EQ(drv.messages()[0].flags, MB_OK | MB_ICONSTOP);
}

TEST(FormsDialogs, InputBoxesAndCommonDialogs) {
    TestDriver drv;
    drv.expectInput("Aantal", "3");
    EXPECT_EQ(InputBox("Kassa", "Aantal:", "1"), "3");
    drv.expectInput("Aantal", "", true);
    EXPECT_EQ(InputBox("Kassa", "Aantal:", "1"), "1");
    TOpenDialog open(nullptr);
    open.SetFilter("Tekst|*.txt");
    drv.expectDialog<TOpenDialog>([](TOpenDialog* d) {
        EXPECT_EQ(d->Filter(), "Tekst|*.txt");
        d->SetFileName("C:\\data\\a.txt");
        return true;
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "C:\\data\\a.txt");
    AnsiString dir = "C:\\";
    drv.expectDialog<TFolderDialog>([](TFolderDialog* d) {
        d->SetDirectory("C:\\export");
        return true;
    });
    EXPECT_TRUE(SelectDirectory("Map", "", dir));
    EXPECT_EQ(dir, "C:\\export");
}

TEST(FormsDialogs, WithoutAServiceNobodyAnswersAndTheCallerIsTold) {
    EXPECT_THROW(MessageBox(nullptr, "Tekst", "Titel", MB_OK), EInvalidOperation);
}

TEST(FormsTimers, TimerFiresInsideANestedModalOnTheManualClock) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    auto* tmr = new TTimer(hoofd);
    int ticks = 0;
    tmr->SetInterval(1000);
    tmr->SetOnTimer([&](TObject*) { ++ticks; });
    hoofd->Show();
    drv.advance(999);
    EXPECT_EQ(ticks, 0);
    drv.advance(1);
    EXPECT_EQ(ticks, 1);
    drv.expectModal<TdlgVraag>([&](TdlgVraag* dlg) {
        // The main window's timer keeps running while the dialog is up; a timer of the
        // dialog ends it.
        auto* close = new TTimer(dlg);
        close->SetInterval(2500);
        close->SetOnTimer([dlg](TObject* t) {
            static_cast<TTimer*>(t)->SetEnabled(false);
            dlg->SetModalResult(mrAbort);
        });
        drv.advance(3000);
    });
    drv.click(hoofd->btnVraag);
    EXPECT_EQ(hoofd->result, mrAbort);
    EXPECT_EQ(ticks, 4);
    tmr->SetEnabled(false);
    drv.advance(5000);
    EXPECT_EQ(ticks, 4);
}

TEST(FormsMessages, PostedMessagesReachTheirHandlerOrAreDroppedWithTheirPayload) {
    TestDriver drv;
    constexpr UINT WM_KAART = WM_USER + 3;
    struct Kaart {
        Kaart(std::string d, std::atomic<int>* f) : data(std::move(d)), freed(f) {}
        ~Kaart() { ++*freed; }
        std::string data;
        std::atomic<int>* freed;
    };
    std::atomic<int> freed{0};
    auto* hoofd = new TfrmHoofd(Application);
    std::string seen;
    uintptr_t seenW = 0;
    hoofd->SetPayloadHandler<Kaart>(WM_KAART, [&](std::shared_ptr<Kaart> k, WPARAM w) {
        seen = k ? k->data : "(none)";
        seenW = w;
    });
    HWND target = hoofd->Handle();
    std::thread([&] {
        EXPECT_TRUE(PostMessageWith(target, WM_KAART, 7, std::make_unique<Kaart>("1234", &freed)));
    }).join();
    drv.runUntil([&] { return !seen.empty(); });
    EXPECT_EQ(seen, "1234");
    EXPECT_EQ(seenW, 7u);
    EXPECT_EQ(freed.load(), 1);

    // Freed while a message is still queued: the message is dropped, the payload freed.
    std::thread([&] {
        EXPECT_TRUE(PostMessageWith(target, WM_KAART, 0, std::make_unique<Kaart>("5678", &freed)));
    }).join();
    seen.clear();
    hoofd->Free();
    EXPECT_EQ(freed.load(), 2);
    drv.processMessages();
    EXPECT_TRUE(seen.empty());
    // Posted after it was freed: refused, and the poster's payload is freed at once.
    EXPECT_FALSE(PostMessageWith(target, WM_KAART, 0, std::make_unique<Kaart>("9", &freed)));
    EXPECT_EQ(freed.load(), 3);
}

TEST(FormsMessages, ADropHookRunsOnceForEachPayloadThatNobodyTook) {
    TestDriver drv;
    constexpr UINT WM_WAARDE = WM_USER + 4;
    int drops = 0;
    auto hook = [&] { ++drops; };
    auto* hoofd = new TfrmHoofd(Application);
    std::vector<int> taken;
    hoofd->SetPayloadHandler<int>(WM_WAARDE, [&](std::shared_ptr<int> v, WPARAM) {
        if (v) taken.push_back(*v);
    });
    HWND target = hoofd->Handle();
    EXPECT_TRUE(PostMessageWith(target, WM_WAARDE, 0, std::make_unique<int>(1), hook));
    drv.processMessages();
    EXPECT_EQ(taken, std::vector<int>{1});
    EXPECT_EQ(drops, 0);
    // The target goes with two messages waiting; a post after that is refused.
    EXPECT_TRUE(PostMessageWith(target, WM_WAARDE, 0, std::make_unique<int>(2), hook));
    EXPECT_TRUE(PostMessageWith(target, WM_WAARDE, 0, std::make_unique<int>(3), hook));
    hoofd->Free();
    EXPECT_EQ(drops, 2);
    drv.processMessages();
    EXPECT_FALSE(PostMessageWith(target, WM_WAARDE, 0, std::make_unique<int>(4), hook));
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(taken, std::vector<int>{1});
}

TEST(FormsMessages, ApplicationHookSeesMessagesAndInputFirst) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    hoofd->Show();
    std::vector<UINT> seen;
    Application->OnMessage = [&](TMsg& m, bool& handled) {
        seen.push_back(m.message);
        if (m.message == WM_USER + 6) handled = true;
    };
    int handled = 0;
    hoofd->SetMessageHandler(WM_USER + 6, [&](TMessage&) { ++handled; });
    hoofd->btnVraag->OnClick = nullptr;
    PostMessage(hoofd->Handle(), WM_USER + 6, 0, 0);
    drv.processMessages();
    EXPECT_EQ(handled, 0);
    drv.click(hoofd->btnVraag, 1, 1);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 6, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(FormsLifetime, FormFreeingItselfOnCloseLeavesNoDanglingReference) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    hoofd->Show();
    auto* child = new TForm(hoofd);
    child->SetName("frmKind");
    auto* btn = new TButton(child);
    btn->SetParent(child);
    btn->SetName("btnSluit");
    btn->OnClick = [child](TObject*) { child->Close(); };
    int destroyed = 0;
    child->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    child->OnDestroy = [&](TObject*) { ++destroyed; };
    TWeakRef<TForm> ref = child;
    child->Show();
    child->SetActiveControl(btn);
    EXPECT_EQ(Screen->ActiveForm(), child);
    drv.click(btn);  // Close runs inside the click; the form goes once the click is over
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(hoofd->ComponentCount(), 1);  // only btnVraag is left
    EXPECT_EQ(Screen->ActiveForm(), hoofd);
    EXPECT_EQ(drv.tryFind<TForm>("frmKind"), nullptr);
    // A modal form that frees itself on close still returns its result.
    auto* dlg = new TdlgVraag(hoofd);
    dlg->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    TWeakRef<TdlgVraag> dref = dlg;
    drv.expectModal<TdlgVraag>([&](TdlgVraag* d) { drv.click(d->btnOk); });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    drv.processMessages();
    EXPECT_EQ(dref.get(), nullptr);
}

TEST(FormsLifetime, CloseQueryVetoesAndCloseActions) {
    TestDriver drv;
    auto* hoofd = new TfrmHoofd(Application);
    Application->SetMainForm(hoofd);
    hoofd->Show();
    auto* child = new TForm(hoofd);
    child->Show();
    bool allow = false;
    child->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
    child->Close();
    EXPECT_TRUE(child->Visible());
    allow = true;
    child->Close();  // default action hides
    EXPECT_FALSE(child->Visible());
    hoofd->Close();  // closing the main form ends the application
    EXPECT_TRUE(Application->Terminated());
}

TEST(FormsKeys, AClickFocusesButtonsWithoutTabStopButNotPanels) {
    TestDriver drv;
    TdlgVraag dlg(nullptr);
    dlg.btnOk->SetTabStop(false);
    auto* pnl = new TPanel(&dlg);
    pnl->SetParent(&dlg);
    pnl->SetBounds(0, 40, 50, 30);
    std::vector<std::string> order;
    dlg.edtAntwoord->OnExit = [&](TObject*) { order.push_back("exit edit"); };
    dlg.btnOk->OnEnter = [&](TObject*) { order.push_back("enter ok"); };
    dlg.btnOk->OnClick = [&](TObject*) { order.push_back("click ok"); };
    dlg.Show();
    EXPECT_TRUE(dlg.edtAntwoord->Focused());
    drv.click(pnl);
    EXPECT_TRUE(dlg.edtAntwoord->Focused());
    drv.click(dlg.btnOk);
    EXPECT_TRUE(dlg.btnOk->Focused());
    EXPECT_EQ(order, (std::vector<std::string>{"exit edit", "enter ok", "click ok"}));
}

#include "forms/Dialogs.h"

#include <atomic>

namespace {

// Without a screen nobody can answer: every request is refused with an error that names it.
class HeadlessDialogs : public TDialogService {
public:
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT) override {
        throw EInvalidOperation("No screen to show the message box \"" + Caption + "\": " + Text);
    }
    bool InputQuery(const AnsiString& Caption, const AnsiString&, AnsiString&) override {
        throw EInvalidOperation("No screen to show the input box \"" + Caption + "\"");
    }
    bool Execute(TCommonDialog* Dialog) override {
        throw EInvalidOperation("No screen to show the dialog " + Dialog->ClassName());
    }
};

HeadlessDialogs headless;
std::atomic<TDialogService*> current{nullptr};

// Runs fn on the window thread and gives back its result.
template <class R, class F>
R onWindowThread(F&& fn) {
    if (sys::IsMainThread()) return fn();
    R result{};
    sys::SynchronizeOnMainThread([&] { result = fn(); });
    return result;
}

}  // namespace

TDialogService& DialogService() {
    TDialogService* s = current.load();
    return s ? *s : headless;
}

TDialogService* SetDialogService(TDialogService* service) {
    return current.exchange(service);
}

std::vector<int> MessageBoxButtons(UINT Flags) {
    switch (Flags & MB_TYPEMASK) {
        case MB_OK:
            return {IDOK};
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT Flags) {
    auto buttons = MessageBoxButtons(Flags);
    size_t i = (Flags & MB_DEFMASK) >> 8;
    // A default beyond the set falls back to the first button, as the system box does.
    return i < buttons.size() ? buttons[i] : buttons[0];
}

int MessageBoxEscapeButton(UINT Flags) {
    auto buttons = MessageBoxButtons(Flags);
    for (int b : buttons)
        if (b == IDCANCEL) return b;
    return buttons.size() == 1 ? buttons[0] : 0;
}

int MessageBox(HWND, const char* Text, const char* Caption, UINT Flags) {
    AnsiString text(Text), caption(Caption ? Caption : "Error");
    return onWindowThread<int>([&] { return DialogService().MessageBox(text, caption, Flags); });
}

int MessageBoxA(HWND Owner, const char* Text, const char* Caption, UINT Flags) {
    return MessageBox(Owner, Text, Caption, Flags);
}

bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) {
    return onWindowThread<bool>([&] { return DialogService().InputQuery(Caption, Prompt, Value); });
}

AnsiString InputBox(const AnsiString& Caption, const AnsiString& Prompt, const AnsiString& Default) {
    AnsiString v = Default;
    if (!InputQuery(Caption, Prompt, v)) return Default;
    return v;
}

void ShowMessage(const AnsiString& Msg) {
    AnsiString title = Application->Title();
    onWindowThread<int>([&] { return DialogService().MessageBox(Msg, title, MB_OK); });
}

bool TCommonDialog::Execute() {
    return onWindowThread<bool>([&] { return DialogService().Execute(this); });
}

bool SelectDirectory(const AnsiString& Caption, const AnsiString& Root, AnsiString& Directory) {
    return onWindowThread<bool>([&] {
        TFolderDialog dlg(nullptr);
        dlg.SetTitle(Caption);
        dlg.SetRoot(Root);
        dlg.SetDirectory(Directory);
        if (!DialogService().Execute(&dlg)) return false;
        Directory = dlg.Directory();
        return true;
    });
}

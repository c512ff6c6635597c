#pragma once
// The dialog service: the system message box, input boxes and the common dialogs (open and
// save file, folder, printer set-up, font, colour). Screens call the functions and dialog
// components below; what shows them is the installed TDialogService: the test driver's, a
// renderer's, or the headless default, which refuses (there is nobody to answer).
//
// Every entry point may be called from any thread: off the window thread the call is run on
// the window thread (which must be pumping) and the caller waits for the answer.
#include <vector>

#include "forms/Forms.h"

// Flags of the system message box.
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
               MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFBUTTON4 = 0x300,
               MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000, MB_SETFOREGROUND = 0x10000,
               MB_TOPMOST = 0x40000;
// Results: the button pressed.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// The buttons of the flags' button set, left to right, and the one Enter presses.
std::vector<int> MessageBoxButtons(UINT Flags);
int MessageBoxDefaultButton(UINT Flags);
// The answer Escape (or closing the box) gives: Cancel where the set has it, OK for the
// OK-only box, 0 where the box cannot be dismissed that way.
int MessageBoxEscapeButton(UINT Flags);

class TCommonDialog;

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // Returns the button pressed (IDOK ...). Runs on the window thread.
    virtual int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) = 0;
    // Returns true on OK with Value changed to the text entered.
    virtual bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) = 0;
    // Shows a common dialog; true when the user confirmed it (its fields then hold the choice).
    virtual bool Execute(TCommonDialog* Dialog) = 0;
};

// The installed service (never null: the headless default when none is installed).
TDialogService& DialogService();
// Installs a service; null restores the headless default. Returns the previous one.
TDialogService* SetDialogService(TDialogService* service);

// The system message box (owner window ignored headless).
int MessageBox(HWND Owner, const char* Text, const char* Caption, UINT Flags);
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, UINT Flags);
bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value);
AnsiString InputBox(const AnsiString& Caption, const AnsiString& Prompt, const AnsiString& Default);
void ShowMessage(const AnsiString& Msg);

// Common dialogs: plain components holding the question and, after Execute, the answer.
class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    // Runs the dialog through the dialog service; true when the user confirmed.
    virtual bool Execute();
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }

private:
    AnsiString title_;
};

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofNoReadOnlyReturn,
    ofEnableSizing
};

class TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const AnsiString& FileName() const { return fileName_; }
    void SetFileName(const AnsiString& v) { fileName_ = v; }
    const AnsiString& Filter() const { return filter_; }
    void SetFilter(const AnsiString& v) { filter_ = v; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int v) { filterIndex_ = v; }
    const AnsiString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& v) { initialDir_ = v; }
    const AnsiString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& v) { defaultExt_ = v; }
    bool HasOption(TOpenOption o) const { return (options_ & (1u << o)) != 0; }
    void SetOption(TOpenOption o, bool on) { options_ = on ? options_ | (1u << o) : options_ & ~(1u << o); }
    // With ofAllowMultiSelect: every chosen file.
    std::vector<AnsiString>& Files() { return files_; }
    virtual bool IsSave() const { return false; }

private:
    AnsiString fileName_, filter_, initialDir_, defaultExt_;
    int filterIndex_ = 1;
    unsigned options_ = 1u << ofHideReadOnly;
    std::vector<AnsiString> files_;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool IsSave() const override { return true; }
};

class TFontDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    TFont* Font() { return &font_; }

private:
    TFont font_;
};

class TColorDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }

private:
    TColor color_ = clBlack;
};

class TPrinterSetupDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    // The printer chosen (empty: the default printer).
    const AnsiString& PrinterName() const { return printer_; }
    void SetPrinterName(const AnsiString& v) { printer_ = v; }

private:
    AnsiString printer_;
};

// The folder dialog: a transient dialog object so the service sees one kind of request.
class TFolderDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const AnsiString& Root() const { return root_; }
    void SetRoot(const AnsiString& v) { root_ = v; }
    const AnsiString& Directory() const { return directory_; }
    void SetDirectory(const AnsiString& v) { directory_ = v; }

private:
    AnsiString root_, directory_;
};
bool SelectDirectory(const AnsiString& Caption, const AnsiString& Root, AnsiString& Directory);

#include "Zelto/settings/Settings.h"

#include <cctype>
#include <cmath>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/admin/Gebruikers.h"
#include "Zelto/settings/DataPaden.h"
#include "Zelto/settings/ZtRegistry.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/Classes.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace ztlib {

// ---- form position and size ----

AnsiString FormPosText(TForm* form) {
    return "pos " + AnsiString(form->Left()) + " " + AnsiString(form->Top());
}

AnsiString FormSizeText(TForm* form) {
    return "size " + AnsiString(form->Width()) + " " + AnsiString(form->Height());
}

namespace {

// Reads the text as a stream does: blanks are skipped, a word runs to the next
// blank, an integer is an optional sign and digits and ends at the first
// other character, which stays for the next read.
class Words {
public:
    explicit Words(const std::string& text) : m_Text(text) {}

    bool Word(std::string& word) {
        SkipBlanks();
        size_t start = m_Pos;
        while (m_Pos < m_Text.size() && !IsBlank(m_Text[m_Pos])) ++m_Pos;
        word = m_Text.substr(start, m_Pos - start);
        return !word.empty();
    }

    bool Integer(int& value) {
        SkipBlanks();
        size_t p = m_Pos;
        bool negative = false;
        if (p < m_Text.size() && (m_Text[p] == '-' || m_Text[p] == '+')) negative = m_Text[p++] == '-';
        long long v = 0;
        size_t digits = p;
        while (p < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[p]))) {
            v = v * 10 + (m_Text[p++] - '0');
            if (v > 2147483648LL) return false;
        }
        if (p == digits) return false;
        if (negative) v = -v;
        if (v > 2147483647LL) return false;
        value = static_cast<int>(v);
        m_Pos = p;
        return true;
    }

private:
    static bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    void SkipBlanks() {
        while (m_Pos < m_Text.size() && IsBlank(m_Text[m_Pos])) ++m_Pos;
    }

    const std::string& m_Text;
    size_t m_Pos = 0;
};

}  // namespace

void ApplyFormPosSize(const AnsiString& text, TForm* form) {
    Words in(text.str());
    std::string word;
    if (!in.Word(word)) return;
    int a, b;
    if (word == "pos") {
        if (!in.Integer(a)) return;
        form->SetLeft(a);
        if (!in.Integer(b)) return;
        form->SetTop(b);
        if (!in.Word(word)) return;
    }
    if (word == "size") {
        if (!in.Integer(a)) return;
        form->SetWidth(a);
        if (!in.Integer(b)) return;
        form->SetHeight(b);
    }
}

// ---- control overloads ----

void AbstractSettings::Write(TCheckBox* control) {
    WriteBool(control->Name(), control->Checked());
}
void AbstractSettings::Read(TCheckBox* control) {
    control->SetChecked(ReadBool(control->Name(), control->Checked()));
}
void AbstractSettings::Write(TRadioButton* control) {
    WriteBool(control->Name(), control->Checked());
}
void AbstractSettings::Read(TRadioButton* control) {
    control->SetChecked(ReadBool(control->Name(), control->Checked()));
}
void AbstractSettings::Write(TCustomEdit* control) {
    WriteString(control->Name(), control->Text());
}
void AbstractSettings::Read(TCustomEdit* control) {
    control->SetText(ReadString(control->Name(), control->Text()));
}

void AbstractSettings::Write(TRadioGroup* control) {
    WriteInteger(control->Name(), control->ItemIndex());
}
void AbstractSettings::Read(TRadioGroup* control) {
    control->SetItemIndex(ReadInteger(control->Name(), control->ItemIndex()));
}
void AbstractSettings::Write(TUpDown* control) {
    WriteInteger(control->Name(), control->Position());
}
void AbstractSettings::Read(TUpDown* control) {
    control->SetPosition(ReadInteger(control->Name(), control->Position()));
}
void AbstractSettings::Write(TDateTimePicker* control) {
    WriteDate(control->Name(), control->Date());
}
void AbstractSettings::Read(TDateTimePicker* control) {
    control->SetDate(ReadDate(control->Name(), control->Date()));
}
void AbstractSettings::Write(TMonthCalendar* control) {
    WriteDate(control->Name(), control->Date());
}
void AbstractSettings::Read(TMonthCalendar* control) {
    control->SetDate(ReadDate(control->Name(), control->Date()));
}
void AbstractSettings::Write(TListBox* control) {
    WriteInteger(control->Name(), control->ItemIndex());
}
void AbstractSettings::Read(TListBox* control) {
    int i = ReadInteger(control->Name(), control->ItemIndex());
    if (i != control->ItemIndex() && i >= 0 && i < control->Items()->Count) control->SetItemIndex(i);
}
void AbstractSettings::Write(TPageControl* control) {
    WriteInteger(control->Name(), control->ActivePageIndex());
}
void AbstractSettings::Read(TPageControl* control) {
    int i = ReadInteger(control->Name(), control->ActivePageIndex());
    if (i >= 0 && i < control->PageCount()) control->SetActivePage(control->Pages(i));
}

// ---- the ini family ----

AbstractIniSettings::~AbstractIniSettings() {
    delete _Ini;
}

void AbstractIniSettings::WriteBool(const AnsiString& key, bool value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteBool(m_Module, key, value);
}

void AbstractIniSettings::WriteInteger(const AnsiString& key, int value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteInteger(m_Module, key, value);
}

void AbstractIniSettings::WriteDouble(const AnsiString& key, double value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteFloat(m_Module, key, value);
}

void AbstractIniSettings::WriteString(const AnsiString& key, const AnsiString& value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteString(m_Module, key, value);
}

void AbstractIniSettings::WriteDate(const AnsiString& key, const TDateTime& value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteInteger(m_Module, key, static_cast<int>(std::trunc(value.Val)));
}

void AbstractIniSettings::WriteTime(const AnsiString& key, const TDateTime& value) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteFloat(m_Module, key, value.Val - std::trunc(value.Val));
}

void AbstractIniSettings::WriteFormPosSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteString(m_Module, key, FormPosText(form) + " " + FormSizeText(form));
}

void AbstractIniSettings::WriteFormSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteString(m_Module, key, FormSizeText(form));
}

void AbstractIniSettings::WriteFormPos(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    _Ini->WriteString(m_Module, key, FormPosText(form));
}

bool AbstractIniSettings::ReadBool(const AnsiString& key, bool defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return _Ini->ReadBool(m_Module, key, defaultValue);
}

int AbstractIniSettings::ReadInteger(const AnsiString& key, int defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return _Ini->ReadInteger(m_Module, key, defaultValue);
}

double AbstractIniSettings::ReadDouble(const AnsiString& key, double defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return _Ini->ReadFloat(m_Module, key, defaultValue);
}

AnsiString AbstractIniSettings::ReadString(const AnsiString& key, const AnsiString& defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return _Ini->ReadString(m_Module, key, defaultValue);
}

TDateTime AbstractIniSettings::ReadDate(const AnsiString& key, const TDateTime& defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return TDateTime(_Ini->ReadInteger(m_Module, key, static_cast<int>(std::trunc(defaultValue.Val))));
}

TDateTime AbstractIniSettings::ReadTime(const AnsiString& key, const TDateTime& defaultValue) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    return TDateTime(_Ini->ReadFloat(m_Module, key, defaultValue.Val - std::trunc(defaultValue.Val)));
}

void AbstractIniSettings::ReadFormPosSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(!key.IsEmpty());
    ApplyFormPosSize(_Ini->ReadString(m_Module, key, ""), form);
}

void AbstractIniSettings::ReadSections(TStrings* sections) {
    ZT_PRECONDITION(_Ini);
    ZT_PRECONDITION(sections);
    _Ini->ReadSections(sections);
}

IniSettings::IniSettings(const AnsiString& module, const AnsiString& fileName) : AbstractIniSettings(module) {
    _Ini = new TIniFile(fileName);
}

ZeltoFBSettings::ZeltoFBSettings(const AnsiString& module) : AbstractIniSettings(module) {
    _Ini = new TIniFile(Administratie::Object()->Pad() + "\\ZeltoFB.ini");
}

UserSettings::UserSettings(const AnsiString& module) : AbstractIniSettings(module) {
    AnsiString pad = Administratie::Object()->Pad() + "\\win_usr";
    if (!DirectoryExists(pad)) CreateDir(pad);
    pad += "\\" + UserName();
    if (!DirectoryExists(pad)) CreateDir(pad);
    _Ini = new TIniFile(pad + "\\user.ini");
}

WerkplekSettings::WerkplekSettings(const AnsiString& module) : AbstractIniSettings(module) {
    _Ini = new TIniFile(LocalDataPath() + "\\werkplek.ini");
}

MachineIni::MachineIni(const AnsiString& module) : AbstractIniSettings(module) {
    _Ini = new TIniFile(GetCommonAppDataPath() + "\\mach.ini");
}

// ---- the registry store ----

MachineSettings::MachineSettings(const AnsiString& section)
    : AbstractSettings(section), m_Registry(new ZtRegistry) {
    m_Registry->OpenUserKey(section, KEY_ALL_ACCESS);
}

MachineSettings::MachineSettings(const AnsiString& product, const AnsiString& section)
    : AbstractSettings(section), m_Registry(new ZtRegistry) {
    m_Registry->OpenProductUserKey(product, section, KEY_ALL_ACCESS);
}

MachineSettings::~MachineSettings() {
    m_Registry->CloseKey();
}

void MachineSettings::WriteBool(const AnsiString& key, bool value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteBool(key, value);
}

void MachineSettings::WriteInteger(const AnsiString& key, int value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteInteger(key, value);
}

void MachineSettings::WriteDouble(const AnsiString& key, double value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteDouble(key, value);
}

void MachineSettings::WriteString(const AnsiString& key, const AnsiString& value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteString(key, value);
}

void MachineSettings::WriteDate(const AnsiString& key, const TDateTime& value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteDateTime(key, value);
}

void MachineSettings::WriteTime(const AnsiString& key, const TDateTime& value) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteDateTime(key, value);
}

// No blank before "size", unlike the ini stores; the parse reads it back whole.
void MachineSettings::WriteFormPosSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteString(key, FormPosText(form) + FormSizeText(form));
}

void MachineSettings::WriteFormSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteString(key, FormSizeText(form));
}

void MachineSettings::WriteFormPos(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(!key.IsEmpty());
    m_Registry->WriteString(key, FormPosText(form));
}

bool MachineSettings::ReadBool(const AnsiString& key, bool defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    bool value = defaultValue;
    return m_Registry->ReadBool(key, value) ? value : defaultValue;
}

int MachineSettings::ReadInteger(const AnsiString& key, int defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    int value = defaultValue;
    return m_Registry->ReadInteger(key, value) ? value : defaultValue;
}

double MachineSettings::ReadDouble(const AnsiString& key, double defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    double value = defaultValue;
    return m_Registry->ReadDouble(key, value) ? value : defaultValue;
}

AnsiString MachineSettings::ReadString(const AnsiString& key, const AnsiString& defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    AnsiString value = defaultValue;
    return m_Registry->ReadString(key, value) ? value : defaultValue;
}

TDateTime MachineSettings::ReadDate(const AnsiString& key, const TDateTime& defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    TDateTime value = defaultValue;
    return m_Registry->ReadDateTime(key, value) ? value : defaultValue;
}

TDateTime MachineSettings::ReadTime(const AnsiString& key, const TDateTime& defaultValue) {
    ZT_PRECONDITION(!key.IsEmpty());
    TDateTime value = defaultValue;
    return m_Registry->ReadDateTime(key, value) ? value : defaultValue;
}

void MachineSettings::ReadFormPosSize(const AnsiString& key, TForm* form) {
    ZT_PRECONDITION(!key.IsEmpty());
    AnsiString text;
    if (m_Registry->ReadString(key, text)) ApplyFormPosSize(text, form);
}

}  // namespace ztlib

#pragma once
// Settings stores: one section (the module) of named, typed values. Every
// package keeps its options through AbstractSettings, so code that only needs
// some store takes a reference to it and works with any of them.
//
// Reads never fail on a missing or malformed value: they give the caller's
// default. Every write goes to the file or the registry at once. A read sees
// every write made before it, by any object or process: what was read of a
// file is kept only while the file keeps its stamp (system/FileStamp.h).
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TForm;
class TStrings;
class TIniFile;
class TCheckBox;
class TRadioButton;
class TCustomEdit;
class TRadioGroup;
class TUpDown;
class TDateTimePicker;
class TMonthCalendar;
class TListBox;
class TPageControl;

namespace ztlib {

class AbstractSettings {
public:
    explicit AbstractSettings(const AnsiString& module) : m_Module(module) {}
    virtual ~AbstractSettings() = default;
    AbstractSettings(const AbstractSettings&) = delete;
    AbstractSettings& operator=(const AbstractSettings&) = delete;

    void SetModule(const AnsiString& module) { m_Module = module; }
    AnsiString GetModule() const { return m_Module; }

    virtual void WriteBool(const AnsiString& key, bool value) = 0;
    virtual void WriteInteger(const AnsiString& key, int value) = 0;
    virtual void WriteDouble(const AnsiString& key, double value) = 0;
    virtual void WriteString(const AnsiString& key, const AnsiString& value) = 0;
    virtual void WriteDate(const AnsiString& key, const TDateTime& value) = 0;
    virtual void WriteTime(const AnsiString& key, const TDateTime& value) = 0;
    virtual void WriteFormPosSize(const AnsiString& key, TForm* form) = 0;
    virtual void WriteFormSize(const AnsiString& key, TForm* form) = 0;
    virtual void WriteFormPos(const AnsiString& key, TForm* form) = 0;
    virtual bool ReadBool(const AnsiString& key, bool defaultValue) = 0;
    virtual int ReadInteger(const AnsiString& key, int defaultValue) = 0;
    virtual double ReadDouble(const AnsiString& key, double defaultValue) = 0;
    virtual AnsiString ReadString(const AnsiString& key, const AnsiString& defaultValue) = 0;
    virtual TDateTime ReadDate(const AnsiString& key, const TDateTime& defaultValue) = 0;
    virtual TDateTime ReadTime(const AnsiString& key, const TDateTime& defaultValue) = 0;
    // Sets the form's position and/or size from "pos L T", "size W H" or both.
    virtual void ReadFormPosSize(const AnsiString& key, TForm* form) = 0;

    // A control's state under the control's own name; a read takes the
    // control's current state as the default.
    void Write(TCheckBox* control);
    void Read(TCheckBox* control);
    void Write(TRadioButton* control);
    void Read(TRadioButton* control);
    void Write(TCustomEdit* control);
    void Read(TCustomEdit* control);
    void Write(TRadioGroup* control);
    void Read(TRadioGroup* control);
    void Write(TUpDown* control);
    void Read(TUpDown* control);
    // The date, through WriteDate / ReadDate.
    void Write(TDateTimePicker* control);
    void Read(TDateTimePicker* control);
    void Write(TMonthCalendar* control);
    void Read(TMonthCalendar* control);
    // The item index; a stored index outside the items changes nothing.
    void Write(TListBox* control);
    void Read(TListBox* control);
    // The index of the active page, -1 for none; a stored index outside the
    // pages changes nothing.
    void Write(TPageControl* control);
    void Read(TPageControl* control);

protected:
    AnsiString m_Module;
};

// The stored form texts: "pos L T", "size W H", "pos L T size W H".
AnsiString FormPosText(TForm* form);
AnsiString FormSizeText(TForm* form);
// Applies such a text to the form: the words "pos" and "size" exactly, each
// followed by two integers; anything else changes nothing from there on.
void ApplyFormPosSize(const AnsiString& text, TForm* form);

// Settings in one section of an ini file that a concrete store names.
class AbstractIniSettings : public AbstractSettings {
public:
    explicit AbstractIniSettings(const AnsiString& module) : AbstractSettings(module) {}
    ~AbstractIniSettings() override;

    void WriteBool(const AnsiString& key, bool value) override;
    void WriteInteger(const AnsiString& key, int value) override;
    void WriteDouble(const AnsiString& key, double value) override;
    void WriteString(const AnsiString& key, const AnsiString& value) override;
    // The whole day number; the time of day is cut off.
    void WriteDate(const AnsiString& key, const TDateTime& value) override;
    // The fraction of the day, as a double.
    void WriteTime(const AnsiString& key, const TDateTime& value) override;
    void WriteFormPosSize(const AnsiString& key, TForm* form) override;
    void WriteFormSize(const AnsiString& key, TForm* form) override;
    void WriteFormPos(const AnsiString& key, TForm* form) override;
    bool ReadBool(const AnsiString& key, bool defaultValue) override;
    int ReadInteger(const AnsiString& key, int defaultValue) override;
    double ReadDouble(const AnsiString& key, double defaultValue) override;
    AnsiString ReadString(const AnsiString& key, const AnsiString& defaultValue) override;
    TDateTime ReadDate(const AnsiString& key, const TDateTime& defaultValue) override;
    TDateTime ReadTime(const AnsiString& key, const TDateTime& defaultValue) override;
    void ReadFormPosSize(const AnsiString& key, TForm* form) override;
    // Fills the list with the section names of the file.
    virtual void ReadSections(TStrings* sections);

protected:
    // Owned; set by the concrete constructor.
    TIniFile* _Ini = nullptr;
};

// Any ini file; callers pass a full path.
class IniSettings : public AbstractIniSettings {
public:
    IniSettings(const AnsiString& module, const AnsiString& fileName);
};

// "ZeltoFB.ini" in the data folder of the selected administration.
class ZeltoFBSettings : public AbstractIniSettings {
public:
    explicit ZeltoFBSettings(const AnsiString& module);
};

// <data folder>\win_usr\<user>\user.ini; the folders are made when missing.
class UserSettings : public AbstractIniSettings {
public:
    explicit UserSettings(const AnsiString& module);
};

// "werkplek.ini" in the workstation's own folder.
class WerkplekSettings : public AbstractIniSettings {
public:
    explicit WerkplekSettings(const AnsiString& module);
};

// "mach.ini" in the product's common application-data folder.
class MachineIni : public AbstractIniSettings {
public:
    explicit MachineIni(const AnsiString& module);
};

}  // namespace ztlib

#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/settings/MachineSettings.h"

#pragma once
// Settings of this user on this machine in the registry: the key
// <product key>\<section> under the current user, created when missing.
// When the key cannot be opened every read gives its default and every write
// does nothing; registry errors are never raised.
#include <memory>

#include "Zelto/settings/Settings.h"

namespace ztlib {

class ZtRegistry;

class MachineSettings : public AbstractSettings {
public:
    explicit MachineSettings(const AnsiString& section);
    // The same under the key of another product of the company.
    MachineSettings(const AnsiString& product, const AnsiString& section);
    ~MachineSettings() override;

    void WriteBool(const AnsiString& key, bool value) override;
    void WriteInteger(const AnsiString& key, int value) override;
    void WriteDouble(const AnsiString& key, double value) override;
    void WriteString(const AnsiString& key, const AnsiString& value) override;
    // Date and time keep the whole value, unlike the ini stores.
    void WriteDate(const AnsiString& key, const TDateTime& value) override;
    void WriteTime(const AnsiString& key, const TDateTime& value) override;
    // "pos L Tsize W H": no blank before "size".
    void WriteFormPosSize(const AnsiString& key, TForm* form) override;
    void WriteFormSize(const AnsiString& key, TForm* form) override;
    void WriteFormPos(const AnsiString& key, TForm* form) override;
    // True only for a stored number 1.
    bool ReadBool(const AnsiString& key, bool defaultValue) override;
    int ReadInteger(const AnsiString& key, int defaultValue) override;
    double ReadDouble(const AnsiString& key, double defaultValue) override;
    AnsiString ReadString(const AnsiString& key, const AnsiString& defaultValue) override;
    TDateTime ReadDate(const AnsiString& key, const TDateTime& defaultValue) override;
    TDateTime ReadTime(const AnsiString& key, const TDateTime& defaultValue) override;
    // Only a value stored as a string is applied.
    void ReadFormPosSize(const AnsiString& key, TForm* form) override;

private:
    std::unique_ptr<ZtRegistry> m_Registry;
};

}  // namespace ztlib

#pragma once
// The settings of the selected administration as a whole, shared by every
// workstation, program and user: "roruzove.ini" in the data folder. A key the
// file does not hold takes its default from the product's settings
// definitions (InstallPath()\Settings\ztwini.dat, ztwini2.dat, ...) before the
// caller's default. Writes go to the ini file only.
#include "Zelto/formats/NestedFile.h"
#include "Zelto/settings/Settings.h"

namespace ztlib {

class GlobalSettings : public AbstractIniSettings {
public:
    explicit GlobalSettings(const AnsiString& module);
    // Administration nr beside the selected one (its "..\adminNNN" folder);
    // nr 0 or less is the selected one.
    GlobalSettings(int adminNr, const AnsiString& module);

    bool ReadBool(const AnsiString& key, bool defaultValue) override;
    int ReadInteger(const AnsiString& key, int defaultValue) override;
    double ReadDouble(const AnsiString& key, double defaultValue) override;
    AnsiString ReadString(const AnsiString& key, const AnsiString& defaultValue) override;

    // The definition's default of key in this store's section, owned by the
    // caller; none (nullptr) when no definition gives one. The search stops
    // at the first definition file that has the key, with or without a default.
    NestedFile::Value* GetDefaultValue(const AnsiString& key);
};

}  // namespace ztlib

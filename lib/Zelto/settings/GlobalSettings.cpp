#include "Zelto/settings/GlobalSettings.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"
#include "system/FileStamp.h"
#include "system/Files.h"
#include "system/IniFiles.h"
#include "system/Paths.h"

namespace ztlib {

GlobalSettings::GlobalSettings(const AnsiString& module) : AbstractIniSettings(module) {
    _Ini = new TIniFile(Administratie::Object()->Pad() + "\\roruzove.ini");
}

GlobalSettings::GlobalSettings(int adminNr, const AnsiString& module) : AbstractIniSettings(module) {
    AnsiString pad = Administratie::Object()->Pad();
    if (adminNr > 0) pad += "\\..\\admin" + Int2Str(adminNr, 3, '0', true);
    _Ini = new TIniFile(pad + "\\roruzove.ini");
}

namespace {

// The module groups of the installed product: group 1 always, and every
// further group whose definition file is installed, in ascending order.
std::vector<int> ModuleGroups(const AnsiString& folder) {
    std::vector<int> groups{1};
    std::vector<std::string> names;
    TSearchRec search;
    // The installation folder is taken as it stands, never inside the data folder.
    for (int rc = FindFirst(folder + "ztwini*.dat", faAnyFile & ~faDirectory, search); rc == 0;
         rc = FindNext(search))
        names.push_back(search.Name.str());
    FindClose(search);
    for (const std::string& name : names) {
        // "ztwini" + digits + ".dat", any case.
        if (name.size() <= 10) continue;
        std::string digits = name.substr(6, name.size() - 10);
        if (digits.empty() || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (digits.size() > 6) continue;
        int n = std::atoi(digits.c_str());
        if (n >= 2) groups.push_back(n);
    }
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

AnsiString Naam(const NestedFile::Group* group) {
    AnsiString naam;
    group->GetTextValue("Naam", naam);
    return naam;
}

// The first child group called name whose "Naam" is naam, or none.
NestedFile::Group* FindChild(const NestedFile::Group* parent, const char* name, const AnsiString& naam) {
    for (NestedFile::Group* g = parent->Descent(); g; g = parent->NextGroup(g)) {
        if (g->GetName() == name && Naam(g) == naam) return g;
    }
    return nullptr;
}

// The default of one "value" group: an ENUM identifier becomes its position.
NestedFile::Value* DefaultOf(const NestedFile::Group* value) {
    NestedFile::Value* def = value->GetValue("Default");
    if (!def) return nullptr;
    AnsiString type;
    AnsiString id;
    if (value->GetIdValue("Type", type) && type == "ENUM" && value->GetIdValue("Default", id)) {
        std::vector<AnsiString> waardes;
        value->GetSetValue("Waardes", waardes);
        auto it = std::find(waardes.begin(), waardes.end(), id);
        return new NestedFile::IntegerValue("Default", static_cast<int>(it - waardes.begin()));
    }
    return def->Clone();
}

// The definition files of one installation folder, read in group order and
// kept while the folder (which files it holds) and every file keep the
// stamps they had before reading (see system/FileStamp.h). The folder is
// mapped anew for every read, so it is found in whatever case it has now.
struct Definities {
    std::string folderNative;
    sys::FileStamp folderStamp;
    std::vector<std::pair<std::string, sys::FileStamp>> stamps;
    std::vector<std::shared_ptr<const NestedFile>> files;
};

std::mutex g_DefinitiesLock;
std::shared_ptr<const Definities> g_Definities;

bool Ongewijzigd(const Definities& d, const std::string& folderNative) {
    if (d.folderNative != folderNative || !sys::Unchanged(d.folderStamp, folderNative)) return false;
    for (const auto& [native, stamp] : d.stamps) {
        if (!sys::Unchanged(stamp, native)) return false;
    }
    return true;
}

std::shared_ptr<const Definities> LeesDefinities(const AnsiString& folder) {
    const std::string folderNative = sys::NativePath(folder);
    {
        std::lock_guard<std::mutex> guard(g_DefinitiesLock);
        if (g_Definities && Ongewijzigd(*g_Definities, folderNative)) return g_Definities;
    }
    auto d = std::make_shared<Definities>();
    d->folderNative = folderNative;
    d->folderStamp = sys::Stamp(folderNative);
    if (d->folderStamp.exists) {
        for (int group : ModuleGroups(folder)) {
            const AnsiString name =
                folder + (group == 1 ? AnsiString("ztwini.dat") : "ztwini" + AnsiString(group) + ".dat");
            const std::string native = sys::NativePath(name);
            const sys::FileStamp stamp = sys::Stamp(native);
            auto file = std::make_shared<NestedFile>();
            file->Inlezen(name);
            d->stamps.emplace_back(native, stamp);
            d->files.push_back(std::move(file));
        }
    }
    std::lock_guard<std::mutex> guard(g_DefinitiesLock);
    g_Definities = d;
    return d;
}

}  // namespace

NestedFile::Value* GlobalSettings::GetDefaultValue(const AnsiString& key) {
    const std::shared_ptr<const Definities> definities = LeesDefinities(InstallPath() + "\\Settings\\");
    for (const auto& file : definities->files) {
        const NestedFile::Group* top = file->GetTop();
        if (!top) continue;
        const NestedFile::Group* sectie = FindChild(top, "sectie", m_Module);
        if (!sectie) continue;
        const NestedFile::Group* value = FindChild(sectie, "value", key);
        if (!value) continue;
        return DefaultOf(value);
    }
    return nullptr;
}

bool GlobalSettings::ReadBool(const AnsiString& key, bool defaultValue) {
    std::unique_ptr<NestedFile::Value> def(GetDefaultValue(key));
    if (auto* id = dynamic_cast<NestedFile::IdValue*>(def.get())) {
        AnsiString text = Trim(LowerCase(id->GetValue()));
        if (text == "ja")
            defaultValue = true;
        else if (text == "nee")
            defaultValue = false;
    }
    return AbstractIniSettings::ReadBool(key, defaultValue);
}

int GlobalSettings::ReadInteger(const AnsiString& key, int defaultValue) {
    std::unique_ptr<NestedFile::Value> def(GetDefaultValue(key));
    if (auto* number = dynamic_cast<NestedFile::IntegerValue*>(def.get())) defaultValue = number->GetValue();
    return AbstractIniSettings::ReadInteger(key, defaultValue);
}

double GlobalSettings::ReadDouble(const AnsiString& key, double defaultValue) {
    std::unique_ptr<NestedFile::Value> def(GetDefaultValue(key));
    if (auto* number = dynamic_cast<NestedFile::DoubleValue*>(def.get())) defaultValue = number->GetValue();
    return AbstractIniSettings::ReadDouble(key, defaultValue);
}

AnsiString GlobalSettings::ReadString(const AnsiString& key, const AnsiString& defaultValue) {
    std::unique_ptr<NestedFile::Value> def(GetDefaultValue(key));
    return AbstractIniSettings::ReadString(key, def ? def->AsString() : defaultValue);
}

}  // namespace ztlib

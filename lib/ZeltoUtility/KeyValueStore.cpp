#include "ZeltoUtility/KeyValueStore.h"

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace ZeltoUtility {

void KeyValueStore::SetValue(const AnsiString& key, const AnsiString& value) {
    values_[AnsiLowerCase(key)] = value;
}

void KeyValueStore::SetValue(const AnsiString& key, double value) {
    SetValue(key, FloatToStr(value));
}

void KeyValueStore::SetValue(const AnsiString& key, int32_t value) {
    SetValue(key, IntToStr(value));
}

void KeyValueStore::SetValue(const AnsiString& key, int64_t value) {
    SetValue(key, IntToStr(value));
}

void KeyValueStore::SetValue(const AnsiString& key, bool value) {
    SetValue(key, BoolToStr(value));
}

void KeyValueStore::DelValue(const AnsiString& key) {
    values_.erase(AnsiLowerCase(key));
}

const AnsiString* KeyValueStore::Find(const AnsiString& key) const {
    auto it = values_.find(AnsiLowerCase(key));
    return it == values_.end() ? nullptr : &it->second;
}

boost::optional<AnsiString> KeyValueStore::GetAnsiString(const AnsiString& key) const {
    if (const AnsiString* v = Find(key)) return *v;
    return boost::none;
}

boost::optional<double> KeyValueStore::GetDouble(const AnsiString& key) const {
    if (const AnsiString* v = Find(key)) return StrToFloat(*v);
    return boost::none;
}

boost::optional<int32_t> KeyValueStore::GetInt(const AnsiString& key) const {
    if (const AnsiString* v = Find(key)) return static_cast<int32_t>(StrToInt(*v));
    return boost::none;
}

boost::optional<int64_t> KeyValueStore::GetInt64(const AnsiString& key) const {
    if (const AnsiString* v = Find(key)) return StrToInt64(*v);
    return boost::none;
}

boost::optional<bool> KeyValueStore::GetBool(const AnsiString& key) const {
    if (const AnsiString* v = Find(key)) return StrToBool(*v);
    return boost::none;
}

AnsiString KeyValueStore::GetAnsiStringDef(const AnsiString& key, const AnsiString& def) const {
    return GetAnsiString(key).value_or(def);
}

double KeyValueStore::GetDoubleDef(const AnsiString& key, double def) const {
    return GetDouble(key).value_or(def);
}

int32_t KeyValueStore::GetIntDef(const AnsiString& key, int32_t def) const {
    return GetInt(key).value_or(def);
}

int64_t KeyValueStore::GetInt64Def(const AnsiString& key, int64_t def) const {
    return GetInt64(key).value_or(def);
}

bool KeyValueStore::GetBoolDef(const AnsiString& key, bool def) const {
    return GetBool(key).value_or(def);
}

void KeyValueStore::LeesVan(TCustomIniFile* ini, const AnsiString& section) {
    values_.clear();
    TStringList names;
    ini->ReadSection(section, &names);
    for (int i = 0; i < names.Count; ++i) {
        AnsiString key = AnsiLowerCase(names.Get(i));
        AnsiString value = ini->ReadString(section, key, "");
        if (!value.IsEmpty()) values_[key] = value;
    }
}

void KeyValueStore::SchrijfNaar(TCustomIniFile* ini, const AnsiString& section) const {
    ini->EraseSection(section);
    for (const auto& [key, value] : values_) ini->WriteString(section, key, value);
}

}  // namespace ZeltoUtility

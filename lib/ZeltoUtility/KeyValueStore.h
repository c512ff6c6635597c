#pragma once
// A small typed settings container: case-insensitive text keys (kept lower
// case), values kept as text and converted on every get. The driver settings
// dialogs exchange an ini section through it.
#include <cstdint>
#include <map>

#include <boost/optional.hpp>

#include "rtl/AnsiString.h"
#include "system/IniFiles.h"

namespace ZeltoUtility {

class KeyValueStore {
public:
    KeyValueStore() = default;

    void SetValue(const AnsiString& key, const AnsiString& value);
    // Without this a string literal would pick the bool overload.
    void SetValue(const AnsiString& key, const char* value) { SetValue(key, AnsiString(value)); }
    void SetValue(const AnsiString& key, double value);
    void SetValue(const AnsiString& key, int32_t value);
    void SetValue(const AnsiString& key, int64_t value);
    void SetValue(const AnsiString& key, bool value);
    void DelValue(const AnsiString& key);

    // An absent key gives an empty result (or the default); a present key whose
    // text does not convert raises EConvertError, in the ...Def forms too.
    boost::optional<AnsiString> GetAnsiString(const AnsiString& key) const;
    boost::optional<double> GetDouble(const AnsiString& key) const;
    boost::optional<int32_t> GetInt(const AnsiString& key) const;
    boost::optional<int64_t> GetInt64(const AnsiString& key) const;
    boost::optional<bool> GetBool(const AnsiString& key) const;
    AnsiString GetAnsiStringDef(const AnsiString& key, const AnsiString& def) const;
    double GetDoubleDef(const AnsiString& key, double def) const;
    int32_t GetIntDef(const AnsiString& key, int32_t def) const;
    int64_t GetInt64Def(const AnsiString& key, int64_t def) const;
    bool GetBoolDef(const AnsiString& key, bool def) const;

    // Replaces the store with the section; keys whose value is empty are left out.
    void LeesVan(TCustomIniFile* ini, const AnsiString& section);
    // Replaces the section with the store, keys in ascending byte order. Does
    // not flush: callers call UpdateFile.
    void SchrijfNaar(TCustomIniFile* ini, const AnsiString& section) const;

private:
    const AnsiString* Find(const AnsiString& key) const;

    // Byte-wise key order: the order in which a section is written back.
    std::map<AnsiString, AnsiString> values_;
};

}  // namespace ZeltoUtility

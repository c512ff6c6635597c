#pragma once
// Named groups of settings in two layers: "orv_cfg\<name>.ini" of the
// administration, shared by all tills, and "orv_cfg\zadirNNN\<name>.ini" of
// each till, which overrides it key by key. Each file is read once and kept
// for the life of the process; writers change a returned file object and
// write it back themselves. Window thread only.
#include <map>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "system/IniFiles.h"

class TStrings;

namespace Devudo {

class ZadirSettings {
public:
    struct ZadirKey {
        int zadir;
        AnsiString naam;
        bool operator<(const ZadirKey& o) const {
            if (zadir != o.zadir) return zadir < o.zadir;
            return naam.str() < o.naam.str();
        }
    };

    // The file objects belong to the cache: never free them.
    static TMemIniFile* GetAdminIni(const AnsiString& naam);
    static TMemIniFile* GetZadirIni(const AnsiString& naam);
    // The till's file when it holds the key, else the administration's.
    static TMemIniFile* GetIni(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel);

    static AnsiString ReadString(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                                 const AnsiString& standaard);
    static bool ReadBool(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                         bool standaard);
    static int ReadInteger(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                           int standaard);
    static double ReadFloat(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                            double standaard);
    static TDateTime ReadDate(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                              TDateTime standaard);
    static TDateTime ReadDateTime(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                                  TDateTime standaard);
    static TDateTime ReadTime(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                              TDateTime standaard);
    // The keys of the section in the administration's file only.
    static void ReadSection(const AnsiString& naam, const AnsiString& sectie, TStrings* lijst);

    static std::map<AnsiString, TMemIniFile*> GlobalInis;
    static std::map<ZadirKey, TMemIniFile*> ZadirInis;
};

}  // namespace Devudo

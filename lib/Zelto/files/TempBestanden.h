#pragma once
// Places on disk: a new temporary file, the folder of the running program,
// and a watch over files of the administration that tells a cache of file
// contents when to read them again.
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

// The full name of a new, empty file "ztwXXXX.tmp" in the temporary folder;
// the caller deletes it.
AnsiString TempBestandsNaam();
// The folder of the running program, without a final separator.
AnsiString GetExePad();
// Whether the administration keeps employee cards ("medew.dbs" exists).
bool CheckMedewerkerOptie();

class CacheUtil {
public:
    struct BestandElem {
        AnsiString Naam;     // full name
        TDateTime Tijd = 0;  // last write when last looked at; 0 when missing
    };

    // Notes the selected administration (none yet: an empty folder and -1).
    CacheUtil();
    // Watches a file: "\\..." or "X:\..." as it is, any other name in the
    // data folder.
    void VoegToe(const AnsiString& naam);
    void AddBestand(const AnsiString& naam) { VoegToe(naam); }
    // True when the administration changed, or a watched file is missing or
    // was written since the last call; notes the present state either way.
    bool IsGewijzigd();

private:
    AnsiString m_Pad;
    int m_Nummer = -1;
    std::vector<BestandElem> m_Bestanden;
};

}  // namespace ztlib

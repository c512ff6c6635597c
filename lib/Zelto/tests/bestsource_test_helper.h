#pragma once
// Card files for the tests: layout and data files written by hand into the
// data folder of administration 1.
#include <string>

#include "Zelto/cards/BestSource.h"
#include "admin_fixture.h"

namespace ztlib {

// Reaches the parts of a card file that only the card writes use.
struct BestSourceTestAccess {
    static void VrijRecord(TBestSource& bron, long recnr) { bron.VrijRecord(recnr); }
    static int ExtraIndexVeld(const TBestSource& bron) { return bron.m_ExtraIndexVeld; }
};

}  // namespace ztlib

namespace zcardtest {

// Lines joined with CR LF, each line ended by it.
inline std::string Crlf(std::initializer_list<const char*> regels) {
    std::string tekst;
    for (const char* regel : regels) tekst += std::string(regel) + "\r\n";
    return tekst;
}

class CardTest : public zadmintest::AdminTest {
protected:
    void Layout(const std::string& naam, const std::string& dbs) {
        zadmintest::WriteFile(Data(naam + ".dbs"), dbs);
    }
};

}  // namespace zcardtest

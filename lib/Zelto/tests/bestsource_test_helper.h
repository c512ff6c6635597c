#pragma once
// Card files for the tests: layout and data files written by hand into the
// data folder of administration 1.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Zelto/cards/BestSource.h"
#include "admin_fixture.h"
#include "rtl/SysUtils.h"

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

// What is wrong with a card file, one line per fault; empty when it is sound:
// the free list reaches every free record once and no card, card numbers are
// unique, free records belong to no group, and every index of the standard
// set and of each group set passes its test over exactly its cards.
inline std::string Gebreken(ztlib::TBestSource& bron) {
    using ztlib::BestIndex;
    std::string fouten;
    const long records = bron.AantalRecords();
    if (records == 0) return fouten;
    std::vector<long> nummers(static_cast<size_t>(records) + 1, 0);
    std::set<long> gezien;
    for (long r = 2; r <= records; ++r) {
        nummers[static_cast<size_t>(r)] = StrToIntDef(bron.GetDirect(r, 42), 0);
        if (nummers[static_cast<size_t>(r)] > 0 && !gezien.insert(nummers[static_cast<size_t>(r)]).second)
            fouten += "number " + std::to_string(nummers[static_cast<size_t>(r)]) + " twice\n";
    }
    std::set<long> vrij;
    for (long r = StrToIntDef(bron.GetDirect(1, 1), 0); r != 0; r = StrToIntDef(bron.GetDirect(r, 1), 0)) {
        if (r < 2 || r > records || nummers[static_cast<size_t>(r)] != 0 || !vrij.insert(r).second) {
            fouten += "free list reaches record " + std::to_string(r) + "\n";
            break;
        }
    }
    for (long r = 2; r <= records; ++r)
        if (nummers[static_cast<size_t>(r)] == 0 && !vrij.count(r))
            fouten += "record " + std::to_string(r) + " is lost\n";

    ztlib::TBestSource::t_GroepenLayout groepen;
    bron.GetGroepenLayout(groepen);
    auto test = [&](BestIndex& index, int groep) {
        std::vector<uint8_t> vlaggen(static_cast<size_t>(records) + 1, 0);
        vlaggen[1] = BestIndex::KAART_LEEG;
        int inGebruik = 0;
        for (long r = 2; r <= records; ++r) {
            bool lid = true;
            if (groep >= 0) {
                bool g[16];
                bron.GetGroepenData(r, g);
                lid = g[groep];
                if (nummers[static_cast<size_t>(r)] == 0 && lid)
                    fouten += "free record " + std::to_string(r) + " in a group\n";
            }
            if (nummers[static_cast<size_t>(r)] == 0)
                vlaggen[static_cast<size_t>(r)] = BestIndex::KAART_VRIJ;
            else if (!lid)
                vlaggen[static_cast<size_t>(r)] = BestIndex::KAART_LEEG;
            else
                ++inGebruik;
        }
        std::string meldingen;
        if (!index.Test(vlaggen, inGebruik, {}, [&](const AnsiString& m) { meldingen += m.str() + "\n"; }))
            fouten += "index " + std::to_string(index.GetVeldNr()) + " of group " + std::to_string(groep) +
                      ":\n" + meldingen;
    };
    for (auto& index : bron.GetStdIndexen()) test(*index, -1);
    if (groepen.m_Actief) {
        for (int g = 0; g < 16; ++g) {
            if (groepen.m_Groepen[static_cast<size_t>(g)].Letter == 0) continue;
            bron.OpenGroepIndex(g);
            for (auto& index : bron.GetGrpIndexen(g))
                if (index) test(*index, g);
        }
    }
    return fouten;
}

// Every file under a folder with its bytes, the library log and lock files
// left out: the state a change of a card file leaves behind.
inline std::map<std::string, std::string> Bestanden(const std::string& map) {
    std::map<std::string, std::string> alle;
    for (const auto& e : std::filesystem::recursive_directory_iterator(map))
        if (e.is_regular_file() && e.path().filename() != "ztw.log" && e.path().extension() != ".lck")
            alle[e.path().string()] = zadmintest::ReadFile(e.path().string());
    return alle;
}

class CardTest : public zadmintest::AdminTest {
protected:
    void Layout(const std::string& naam, const std::string& dbs) {
        zadmintest::WriteFile(Data(naam + ".dbs"), dbs);
    }
};

}  // namespace zcardtest

#include "Devudo/KasBestanden.h"
#include "Devudo/TekstBestand.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/text/TextUtil.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"
#include "system/ScopeExit.h"

namespace Devudo {

AnsiString c_NaamBarcpuntHfd = "machh";
AnsiString c_NaamBarcpuntSub = "machs";
AnsiString c_NaamSpaarkaart = "spaarkrt";

namespace {

AnsiString StdOpmPad() {
    return ztlib::Administratie::Object()->Pad() + "\\" + c_NaamKasStdOpmTekst;
}

}  // namespace

AnsiString SKAddDir(const AnsiString& naam, int zadir) {
    if (zadir == 0) return "ZeltoKS\\" + naam;
    AnsiString map;
    map.sprintf("tolva%03d\\", zadir);
    return map + naam;
}

AnsiString SKNaamVrdMutLog(int zadir, int nr) {
    AnsiString naam;
    naam.sprintf("tolva%03d\\%s.%03d", zadir, c_NaamVrdMutLog.c_str(), nr);
    return naam;
}

void LeesStandaardOpmerkingen(std::vector<AnsiString>& lijst) {
    lijst.clear();
    const AnsiString pad = StdOpmPad();
    if (!FileExists(pad)) return;
    TStringList regels;
    try {
        regels.LoadFromFile(pad);
    } catch (const Exception&) {
        return;
    }
    for (int i = 0; i < regels.GetCount(); ++i)
        lijst.push_back(ztlib::UnescapeSpecialChars(ztlib::UnquoteString(regels.Get(i))));
}

bool SchrijfStandaardOpmerkingen(const std::vector<AnsiString>& lijst) {
    if (!ztlib::LockFile("stdopm")) return false;
    sys::ScopeExit unlock([] { ztlib::UnlockFile("stdopm"); });
    std::string data;
    for (const AnsiString& opm : lijst) {
        if (opm.IsEmpty()) continue;
        data += ztlib::QuoteString(ztlib::EscapeSpecialChars(opm)).str();
        data += "\r\n";
    }
    SchrijfBestandHeel(StdOpmPad(), data);
    return true;
}

BestelTekst::BestelTekst() : cache_("arttxtuc", ztlib::NONE, false, false) {}

bool BestelTekst::LeesTekst(int32_t artnr, int32_t recnr, WideString& tekst) {
    const bestel_tekst_unicode& rec = cache_.Record(recnr);
    if (rec.artnr != artnr) {
        tekst = WideString();
        return true;
    }
    int n = 0;
    while (n < kMaxLengte && rec.tekst[n] != 0) ++n;
    tekst = WideString(rec.tekst, n);
    return true;
}

bool BestelTekst::SchrijfTekst(int32_t artnr, int32_t recnr, const WideString& tekst) {
    bestel_tekst_unicode rec;
    std::memset(&rec, 0, sizeof rec);
    if (!tekst.IsEmpty()) {
        rec.artnr = artnr;
        const int n = tekst.Length() < kMaxLengte ? tekst.Length() : kMaxLengte;
        std::memcpy(rec.tekst, tekst.c_bstr(), static_cast<size_t>(n) * sizeof(char16_t));
    }
    cache_.Store(recnr, rec);
    return true;
}

}  // namespace Devudo

#include "Devudo/BetaalWijzen.h"

#include <memory>
#include <mutex>

#include "Zelto/admin/Administratie.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace Devudo {

namespace {

std::mutex s_Lock;
BetaalWijzen* s_Object = nullptr;

int Rekening(int n) {
    return n == 0 ? 1 : n + 19;
}

// 0 false, any other integer true; no integer counts as absent.
bool LeesBool(TCustomIniFile& ini, const AnsiString& sectie, const char* sleutel, bool standaard) {
    int v = 0;
    if (!ini.ValueExists(sectie, sleutel) || !TryStrToInt(ini.ReadString(sectie, sleutel, "").Trim(), v))
        return standaard;
    return v != 0;
}

}  // namespace

bool t_BetaalWijze::IsNegatiefToegestaan() const {
    const bool soortMag = Soort == t_BetaalWijzeSoort::Normaal || Soort == t_BetaalWijzeSoort::EFT ||
                          Soort == t_BetaalWijzeSoort::MagnaCarta;
    return soortMag && NegatiefToegestaan;
}

BetaalWijzen* BetaalWijzen::GetObjectA() {
    // The first creation is guarded; the list never changes afterwards.
    std::lock_guard<std::mutex> hold(s_Lock);
    if (!s_Object) {
        auto lijst = std::make_unique<BetaalWijzen>();
        lijst->Inlezen();
        s_Object = lijst.release();
    }
    return s_Object;
}

void BetaalWijzen::DestroyObject() {
    std::lock_guard<std::mutex> hold(s_Lock);
    delete s_Object;
    s_Object = nullptr;
}

BetaalWijzen::BetaalWijzen() : std::vector<t_BetaalWijze>(kAantal) {
    static const char* const kNamen[] = {"Contant",   "PIN",         "Chipknip",      "Creditcard",
                                         "Waardebon", "Oprekening",  "Kortingbed.",   "Punten",
                                         "Valuta",    "Kamer/Groep", "Representatie", "Uitgestelde betaling",
                                         "Fooi"};
    for (int n = 0; n <= 12; ++n) {
        t_BetaalWijze& bw = (*this)[static_cast<size_t>(n)];
        bw.Omschrijving = _TAAL(kNamen[n]);
        bw.KnopOmschrijving = n == 4   ? _TAAL("Waarde- bon")
                              : n == 6 ? _TAAL("Korting- bedrag")
                                       : bw.Omschrijving;
        bw.Rek = Rekening(n);
        if (n >= 1 && n <= 3) bw.Soort = t_BetaalWijzeSoort::EFT;
        bw.Enabled = true;
    }
    for (int n = 13; n < kAantal; ++n) (*this)[static_cast<size_t>(n)].Rek = Rekening(n);
}

void BetaalWijzen::Inlezen() {
    TMemIniFile ini(ztlib::Administratie::Object()->Pad() + "\\OrvBetaalwijzen.ini");
    static const struct {
        const char* sleutel;
        t_BetaalWijzeSoort soort;
    } kSoorten[] = {
        {"EFT", t_BetaalWijzeSoort::EFT},
        {"Cadeaukaart", t_BetaalWijzeSoort::Cadeaukaart},
        {"PvWallet", t_BetaalWijzeSoort::PvWallet},
        {"EasyBadge", t_BetaalWijzeSoort::EasyBadge},
        {"FashionCheque", t_BetaalWijzeSoort::FashionCheque},
        {"Cashless", t_BetaalWijzeSoort::Cashless},
        {"MagnaCarta", t_BetaalWijzeSoort::MagnaCarta},
    };
    for (int n = 0; n < kAantal; ++n) {
        t_BetaalWijze& bw = (*this)[static_cast<size_t>(n)];
        bw.Rek = Rekening(n);
        if (n == 0 || n == 5) bw.NegatiefToegestaan = true;
        const AnsiString sectie = "BW" + IntToStr(n);
        if (!ini.SectionExists(sectie)) continue;
        bw.Omschrijving = ini.ReadString(sectie, "Omschrijving", bw.Omschrijving);
        bw.KnopOmschrijving = ini.ReadString(sectie, "KnopOmschrijving", bw.Omschrijving);
        bw.Enabled = LeesBool(ini, sectie, "Enabled", bw.Enabled);
        for (const auto& s : kSoorten) {
            if (!LeesBool(ini, sectie, s.sleutel, false)) continue;
            bw.Soort = s.soort;
            if (s.soort == t_BetaalWijzeSoort::MagnaCarta) bw.NegatiefToegestaan = true;
        }
        bw.NegatiefToegestaan = LeesBool(ini, sectie, "NegatiefToegestaan", bw.NegatiefToegestaan);
    }
}

t_BetaalWijze& BetaalWijzen::GetBetWijze(t_TvBetaalWijze nummer) {
    if (nummer < 0 || nummer >= GetAantal()) throw Exception("Onbekende betalingswijze");
    return (*this)[static_cast<size_t>(nummer)];
}

int BetaalWijzen::FindRek(int rek) const {
    for (int n = 0; n < GetAantal(); ++n)
        if ((*this)[static_cast<size_t>(n)].Rek == rek) return n;
    return -1;
}

const t_BetaalWijze* BetaalWijzen::GetBetWijzeSoort(t_BetaalWijzeSoort soort) const {
    for (const t_BetaalWijze& bw : *this)
        if (bw.Soort == soort) return &bw;
    return nullptr;
}

int GetBetaalRek(t_TvBetaalWijze nummer) {
    return nummer + 19;
}

}  // namespace Devudo

#include "Devudo/KasRekeningen.h"

#include <memory>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/KasBestanden.h"
#include "Devudo/OmzetGroepen.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

using t_FileRekConv = ztlib::RecordCache<tv_kas_rekconv>;

// The largest batch below 64 KiB of records.
constexpr int32_t kBlok = 10922;

void LeesBestand(int zadir, std::map<int, long>& conv) {
    conv.clear();
    t_FileRekConv bestand(SKAddDir(c_NaamKasRekConv, zadir), ztlib::NONE, true, false);
    const int32_t aantal = bestand.RecordCount();
    std::vector<tv_kas_rekconv> blok(static_cast<size_t>(kBlok));
    for (int32_t nr = 1; nr <= aantal; nr += kBlok) {
        const int32_t gelezen = bestand.Records(nr, std::min(kBlok, aantal - nr + 1), blok.data());
        for (int32_t i = 0; i < gelezen; ++i)
            conv[blok[static_cast<size_t>(i)].rek] = blok[static_cast<size_t>(i)].extern_;
    }
}

AnsiString Statiegeld() {
    return OpenAdminIni()->ReadString("Interface", "StatiegeldLabel", _TAAL("Statiegeld"));
}

}  // namespace

AnsiString GetRekeningNaam(int rek) {
    switch (rek) {
        case 1:
            return _TAAL("Zadir");
        case 2:
            return _TAAL("Tussen rekening");
        case 3:
            return _TAAL("Kasverschil");
        case 4:
            return _TAAL("Kruispost");
        case 5:
            return _TAAL("Kruis. ontv. en uitg.");
        case 6:
            return _TAAL("Aanbetalingen");
        case 7:
            return _TAAL("Betalingfactuur");
        case 50:
            return _TAAL("Afrondingen");
        case 51:
            return _TAAL("Geleend");
        case 200:
            return _TAAL("Breuk");
        case 201:
            return _TAAL("Tegenrek. Breuk");
        case 202:
            return _TAAL("Promotie");
        case 203:
            return _TAAL("Tegenrek. promotie");
        case 204:
            return _TAAL("Eigengebruik");
        case 205:
            return _TAAL("Tegenrek. Eigengebruik");
        case 206:
            return _TAAL("Taptick verschil");
        case 207:
            return _TAAL("Tegenrek. Taptick verschil");
        case 210:
            return Statiegeld() + " " + _TAAL("ontvangen");
        case 211:
            return Statiegeld() + " " + _TAAL("uitgave");
        case 220:
            return _TAAL("Omzet Ink. 2e hands");
        case 230:
            return _TAAL("Omzet Verk. 2e hands");
        default:
            break;
    }
    if (rek >= 10 && rek <= 13) return _TAAL("BTW-groep") + " " + IntToStr(rek - 9);
    if (rek >= 20 && rek <= 39) {
        const BetaalWijzen* wijzen = BetaalWijzen::GetObjectA();
        const int nr = wijzen->FindRek(rek);
        if (nr >= 0) return wijzen->GetBetWijzeIdx(nr).Omschrijving;
        return _TAAL("Betaalwijze");
    }
    if (rek >= 100 && rek <= 199) {
        const AnsiString oms = OmzetGroepen::GetObjectA()->GetOmschrijving(rek - 100);
        if (!oms.IsEmpty()) return oms;
        return _TAAL("Omzetgroep") + " " + IntToStr(rek - 100);
    }
    return AnsiString();
}

void BestaandeRekeningen(std::vector<int>& rekeningen) {
    rekeningen.clear();
    auto reeks = [&](int van, int tot) {
        for (int r = van; r <= tot; ++r) rekeningen.push_back(r);
    };
    reeks(1, 7);
    reeks(10, 13);
    reeks(20, 39);
    reeks(50, 51);
    reeks(100, 207);
    reeks(210, 211);
    reeks(220, 220);
    reeks(230, 230);
}

bool LeesRekConv(int zadir, std::map<int, long>& conv) {
    LeesBestand(1, conv);
    const bool gevuld = !conv.empty();
    if (zadir > 1) {
        std::map<int, long> eigen;
        LeesBestand(zadir, eigen);
        for (const auto& [rek, ext] : eigen) conv[rek] = ext;
    }
    return gevuld;
}

void RekConv::Inlezen() {
    std::vector<int> rekeningen;
    BestaandeRekeningen(rekeningen);
    std::map<int, long> bestand;
    LeesBestand(1, bestand);
    m_Tabel.clear();
    for (int rek : rekeningen) {
        const auto it = bestand.find(rek);
        m_Tabel[rek] = it == bestand.end() ? 0 : it->second;
    }
}

bool RekConv::Opslaan() {
    const AnsiString naam = SKAddDir(c_NaamKasRekConv, 1);
    try {
        ForceDirectories(ztlib::Administratie::Object()->Pad() + "\\" + SKAddDir("", 1));
        // The file is emptied and refilled in one scope under its own lock,
        // so a stop or a failed write leaves the old table, never half of one.
        if (!ztlib::LockFile(naam)) return false;
        sys::ScopeExit unlock([&] { ztlib::UnlockFile(naam); });
        t_FileRekConv bestand(naam, ztlib::NONE, false, true);
        ztlib::RecordJournal journaal(naam + ".jnl");
        journaal.Attach(bestand);
        bestand.Clear();
        std::vector<tv_kas_rekconv> records;
        for (const auto& [rek, ext] : m_Tabel)
            records.push_back({static_cast<int16_t>(rek), static_cast<int32_t>(ext)});
        if (!records.empty()) bestand.Storen(1, static_cast<int32_t>(records.size()), records.data());
        journaal.Commit();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int RekConv::GetExternNr(int rek) const {
    const auto it = m_Tabel.find(rek);
    return it == m_Tabel.end() ? 0 : static_cast<int>(it->second);
}

}  // namespace Devudo

// Card numbers: their text form, their bound, the search for a free number
// and the proposal for a new card, with the number ranges of groups kept in
// F N "_rng.ini" (a section per group name: "Min", "Max", "Laatst").
#include <algorithm>
#include <memory>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/WachtenDlg.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Forms.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"
#include "system/Files.h"
#include "system/IniFiles.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

// The wait dialog appears once a search has run this long.
constexpr uint32_t kWachtDialoogMs = 1500;
// Candidates between two looks at the clock.
constexpr int kStappenPerBlik = 200;

}  // namespace

AnsiString TBestSource::KaartNr2Str(long kaartnr) const {
    return AnsiString().sprintf("%0*ld", m_Layout.m_Velden[VELD_KAARTNR].LenGeg, kaartnr);
}

long TBestSource::MaxKaartNr() const {
    const int lengte = m_Layout.m_Velden[VELD_KAARTNR].LenGeg;
    long max = 9;
    for (int i = 1; i < lengte; ++i) max = max * 10 + 9;
    return max;
}

bool TBestSource::IsBereikGroep(int groep) const {
    return groep >= 0 && groep < t_GroepenLayout::MAX_AANTAL_GROEPEN &&
           !m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Omschrijving.Trim().IsEmpty();
}

void TBestSource::Bereik(int groep, long& min, long& max) const {
    min = 1;
    max = MaxKaartNr();
    if (!IsBereikGroep(groep)) return;
    TIniFile ini(GetRangeIniNaam());
    const AnsiString sectie = m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Omschrijving.Trim();
    // A range that reaches past the card numbers the slot holds is cut to them.
    min = std::max<long>(ini.ReadInteger(sectie, "Min", 1), 1);
    max = std::min<long>(ini.ReadInteger(sectie, "Max", static_cast<int>(max)), max);
}

long TBestSource::BepaalGeldigKaartNummer(long gewenst) {
    return BepaalGeldigKaartNummer(gewenst, -1);
}

long TBestSource::BepaalGeldigKaartNummer(long gewenst, int groep) {
    long min, max;
    Bereik(groep, min, max);
    if (min > max) return 0;
    BestIndex& nummers = *m_StdIndexen[1];

    const long c0 = gewenst >= min && gewenst <= max ? gewenst : min;
    int32_t d = nummers.Zoek(AnsiString(c0), true);
    if (d == 0) return c0;

    std::unique_ptr<TfrmWachtenDlg> wacht;
    sys::ScopeExit sluit([&] {
        if (wacht) wacht->Hide();
    });
    const uint32_t begin = GetTickCount();
    long c = c0;
    for (int gedaan = 1;; ++gedaan) {
        if (gedaan % kStappenPerBlik == 0 && (wacht || GetTickCount() - begin > kWachtDialoogMs)) {
            if (!wacht) {
                wacht = std::make_unique<TfrmWachtenDlg>(nullptr);
                wacht->pbProgress->SetMax(static_cast<int>(AantalRecords()));
                wacht->Show();
            }
            wacht->pbProgress->SetPosition(gedaan);
            Application->ProcessMessages();
        }

        ++c;
        if (c <= max) {
            d = nummers.Volgende(d);
        } else {
            c = min;
            d = nummers.Zoek(AnsiString(min), true);
        }
        if (c == c0) return 0;
        if (d == 0) return c;
        int h = 0;
        if (!TryStrToInt(GetDirect(d, VELD_KAARTNR), h))
            throw Exception(ZltFormat(_TAAL("{1} bestand is beschadigd!")) << GetBestOmschrijving(true));
        if (c < h) return c;
    }
}

long TBestSource::VoorstelNieuwKaartNummer(int groep) {
    if (IsBereikGroep(groep) && FileExists(GetRangeIniNaam())) {
        TIniFile ini(GetRangeIniNaam());
        const AnsiString sectie = m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Omschrijving.Trim();
        const int min = ini.ReadInteger(sectie, "Min", 1);
        const long laatst = ini.ReadInteger(sectie, "Laatst", min - 1);
        return BepaalGeldigKaartNummer(laatst + 1, groep);
    }
    return VoorstelNieuwKaartNummer();
}

long TBestSource::VoorstelNieuwKaartNummer() {
    const long laatst = StrToIntDef(GetDirect(1, VELD_KAARTNR).Trim(), 0);
    return BepaalGeldigKaartNummer(laatst + 1);
}

void TBestSource::BewaarLaatstIngevoerdeKaartNr(int groep, long kaartnr) {
    if (!IsBereikGroep(groep) || !FileExists(GetRangeIniNaam())) return;
    TIniFile ini(GetRangeIniNaam());
    ini.WriteInteger(m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Omschrijving.Trim(), "Laatst",
                     static_cast<int>(kaartnr));
}

int TBestSource::GetNewRecord(TStrings* velden) {
    ZT_PRECONDITION(velden != nullptr);
    velden->Clear();
    const long voorstel = VoorstelNieuwKaartNummer();
    for (int i = 0; i < AANTAL_VELDEN; ++i)
        if (m_Layout.m_Velden[i].LenGeg > 0)
            velden->Add(i == VELD_KAARTNR ? KaartNr2Str(voorstel) : AnsiString());
    return 0;
}

}  // namespace ztlib

#include "Devudo/BonRegelBestanden.h"

#include <cstring>
#include <memory>
#include <utility>

#include "Devudo/ArtikelSource.h"
#include "Devudo/BonRegel.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

namespace Devudo {

namespace {

// The engine's calls on the year's file, or on the plain file for a year
// below 1.
template <class T>
T Lees(ztlib::RecordCache<T>& c, int jaar, int32_t nr) {
    return jaar < 1 ? c.Record(nr) : c.Record(jaar, nr);
}
template <class T>
void Schrijf(ztlib::RecordCache<T>& c, int jaar, int32_t nr, const T& r) {
    if (jaar < 1)
        c.Store(nr, r);
    else
        c.Store(jaar, nr, r);
}
template <class T>
int32_t Vrij(ztlib::RecordCache<T>& c, int jaar) {
    return jaar < 1 ? c.GetFreeRecord() : c.GetFreeRecord(jaar);
}
template <class T>
void Achter(ztlib::RecordCache<T>& c, int jaar, int32_t nr, long& kop, long& staart) {
    int32_t k = static_cast<int32_t>(kop), s = static_cast<int32_t>(staart);
    if (jaar < 1)
        c.VoegAchterKetting(nr, 0, k, s);
    else
        c.VoegAchterKetting(jaar, nr, 0, k, s);
    kop = k;
    staart = s;
}
template <class T>
void VerwijderKeten(ztlib::RecordCache<T>& c, int jaar, long& kop, long& staart) {
    int32_t k = static_cast<int32_t>(kop), s = static_cast<int32_t>(staart);
    if (jaar < 1)
        c.VerwijderKetting(0, k, s);
    else
        c.VerwijderKetting(jaar, 0, k, s);
    kop = k;
    staart = s;
}
// The records of the chain from kop, copied, with their numbers.
template <class T>
std::vector<std::pair<int32_t, T>> Keten(ztlib::RecordCache<T>& c, int jaar, long kop) {
    std::vector<std::pair<int32_t, T>> uit;
    auto neem = [&](int32_t nr, const T& r) {
        uit.emplace_back(nr, r);
        return true;
    };
    if (jaar < 1)
        c.LoopKeten(0, static_cast<int32_t>(kop), neem);
    else
        c.LoopKeten(jaar, 0, static_cast<int32_t>(kop), neem);
    return uit;
}

int32_t SchrijfTekst(ztlib::t_TekstCache& c, int jaar, const std::vector<AnsiString>& regels,
                     int32_t eigenaar) {
    return static_cast<int32_t>(
        jaar < 1 ? ztlib::SchrijfTekstLijstFile(c, 0L, regels, eigenaar)
                 : ztlib::SchrijfTekstLijstFile(c, ztlib::JaarNr(jaar, 0), regels, eigenaar));
}
void LeesTekst(ztlib::t_TekstCache& c, int jaar, int32_t start, std::vector<AnsiString>& regels) {
    if (jaar < 1)
        ztlib::LeesTekstLijstFile(c, static_cast<long>(start), regels);
    else
        ztlib::LeesTekstLijstFile(c, ztlib::JaarNr(jaar, start), regels);
}
void LeegTekst(ztlib::t_TekstCache& c, int jaar, int32_t start) {
    if (jaar < 1)
        ztlib::LeegTekstLijstFile(c, static_cast<long>(start));
    else
        ztlib::LeegTekstLijstFile(c, ztlib::JaarNr(jaar, start));
}

void ZetEigenaar(uint8_t (&veld)[4], long eigenaar) {
    const int32_t e = static_cast<int32_t>(eigenaar);
    std::memcpy(veld, &e, sizeof e);
}

// A line made on the card of its article record when a source can read it.
t_BonRegel NieuweRegel(int32_t artNrPnt, ArtikelSource* bron) {
    if (bron == nullptr || artNrPnt <= 0) return t_BonRegel();
    TStringList velden;
    bron->ReadRecord(&velden, artNrPnt);
    std::unique_ptr<ztlib::BestCard> kaart(bron->GetAsBestCard());
    auto* artikel = dynamic_cast<ztlib::BestArticleCard*>(kaart.get());
    if (artikel == nullptr) return t_BonRegel();
    kaart.release();
    return t_BonRegel(artikel);
}

[[noreturn]] void SubregelZonderHoofdregel() {
    throw Exception(_TAAL("Bonregels corrupt: subregel van set zonder hoofdregel."));
}

// The split lines owned by line record eigenaar, from kop until a record
// of another owner.
template <class F>
void LeesOmzet(t_FileRglsOmzet& bestand, int jaar, long kop, int32_t eigenaar, F&& voegToe) {
    for (const auto& [nr, r] : Keten(bestand, jaar, kop)) {
        if (r.eigenaar != eigenaar) return;
        voegToe(r);
    }
}

void OpslaanDrie(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                 BonRegelBestanden& b) {
    for (const t_BonRegel& regel : regels) {
        tv_kas_art_rgls rec;
        rec = regel;
        ZetEigenaar(rec.reserve1, eigenaar);
        const int32_t n = Vrij(b.Regels, jaar);
        Schrijf(b.Regels, jaar, n, rec);
        Achter(b.Regels, jaar, n, kop, staart);

        long omzetKop = 0, omzetStaart = 0;
        OpslaanOmzetRegels(jaar, regel.omzetten, b.Omzet, n, omzetKop, omzetStaart);
        tv_kas_art_rgls_ex ex;
        ex = regel;
        ex.omzetKop = static_cast<int32_t>(omzetKop);
        Schrijf(b.RegelsEx, jaar, n, ex);

        long bwKop = 0, bwStaart = 0;
        OpslaanBereidingswijzen(regel.bereidingswijzen, jaar, n, b.Bereidingswijzen, bwKop, bwStaart);
        tv_kas_art_rgls_ex2 ex2;
        VulAanvulling(ex2, regel);
        ex2.bwKop = static_cast<int32_t>(bwKop);
        if (!regel.bontekst.empty()) ex2.tekstRec = SchrijfTekst(b.Teksten, jaar, regel.bontekst, n);
        Schrijf(b.RegelsEx2, jaar, n, ex2);

        for (const t_SetRegel& set : regel.setRegels) {
            tv_kas_art_rgls s;
            s = set;
            ZetEigenaar(s.reserve1, eigenaar);
            const int32_t m = Vrij(b.Regels, jaar);
            Schrijf(b.Regels, jaar, m, s);
            Achter(b.Regels, jaar, m, kop, staart);
        }
    }
}

void OpslaanEen(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                t_FileArtRgls2& bestand, t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                ztlib::t_TekstCache& teksten) {
    for (const t_BonRegel& regel : regels) {
        tv_kas_art_rgls2 rec;
        rec = regel;
        const int32_t n = Vrij(bestand, jaar);
        long omzetKop = 0, omzetStaart = 0, bwKop = 0, bwStaart = 0;
        OpslaanOmzetRegels(jaar, regel.omzetten, omzet, n, omzetKop, omzetStaart);
        OpslaanBereidingswijzen(regel.bereidingswijzen, jaar, n, wijzen, bwKop, bwStaart);
        VulAanvulling(rec, regel);
        rec.omzetKop = static_cast<int32_t>(omzetKop);
        rec.bwKop = static_cast<int32_t>(bwKop);
        if (!regel.bontekst.empty()) rec.tekstRec = SchrijfTekst(teksten, jaar, regel.bontekst, n);
        ZetEigenaar(rec.reserve1, eigenaar);
        Schrijf(bestand, jaar, n, rec);
        Achter(bestand, jaar, n, kop, staart);

        for (const t_SetRegel& set : regel.setRegels) {
            tv_kas_art_rgls2 s;
            s = set;
            ZetEigenaar(s.reserve1, eigenaar);
            const int32_t m = Vrij(bestand, jaar);
            Schrijf(bestand, jaar, m, s);
            Achter(bestand, jaar, m, kop, staart);
        }
    }
}

}  // namespace

BonRegelBestanden::BonRegelBestanden(ztlib::t_Format format, const AnsiString& regels,
                                     const AnsiString& regelsEx, const AnsiString& regelsEx2,
                                     const AnsiString& omzet, const AnsiString& bereidingswijzen,
                                     const AnsiString& teksten)
    : Regels(regels, format, false, false),
      RegelsEx(regelsEx, format, false, false),
      RegelsEx2(regelsEx2, format, false, false),
      Omzet(omzet, format, false, false),
      Bereidingswijzen(bereidingswijzen, format, false, false),
      Teksten(teksten, format, false, false) {}

void BonRegelBestanden::FlushAll() {
    Regels.FlushAll();
    RegelsEx.FlushAll();
    RegelsEx2.FlushAll();
    Omzet.FlushAll();
    Bereidingswijzen.FlushAll();
    Teksten.FlushAll();
}

bereidingswijze BereidingswijzeNaarRecord(const Bereidingswijze& wijze) {
    auto rec = ztlib::LeegRecord<bereidingswijze>();
    ztlib::SchrijfNaamVeld(rec.tekst, 40, wijze.GetTekst());
    const std::u16string& taal = wijze.GetTaal().str();
    std::memcpy(rec.taal, taal.data(), std::min<size_t>(taal.size(), 40) * sizeof(char16_t));
    rec.toeslag = wijze.GetToeslag();
    return rec;
}

Bereidingswijze RecordNaarBereidingswijze(const bereidingswijze& rec) {
    char16_t taal[40];
    std::memcpy(taal, rec.taal, sizeof taal);
    size_t n = 0;
    while (n < 40 && taal[n] != 0) ++n;
    return Bereidingswijze(ztlib::LeesNaamVeld(rec.tekst, sizeof rec.tekst),
                           WideString(std::u16string(taal, n)), rec.toeslag);
}

void OpslaanBereidingswijzen(const std::vector<Bereidingswijze>& wijzen, int jaar, long eigenaar,
                             t_FileBereidingswijzen& bestand, long& kop, long& staart) {
    for (const Bereidingswijze& w : wijzen) {
        bereidingswijze rec = BereidingswijzeNaarRecord(w);
        rec.eigenaar = static_cast<int32_t>(eigenaar);
        const int32_t n = Vrij(bestand, jaar);
        Schrijf(bestand, jaar, n, rec);
        Achter(bestand, jaar, n, kop, staart);
    }
}

void InlezenBereidingswijzen(std::vector<Bereidingswijze>& wijzen, t_FileBereidingswijzen& bestand, int jaar,
                             long kop) {
    for (const auto& [nr, r] : Keten(bestand, jaar, kop)) wijzen.push_back(RecordNaarBereidingswijze(r));
}

int OpslaanOmzetRegels(int jaar, const ztlib::ArtikelOmzetLijst& omzetten, t_FileRglsOmzet& bestand,
                       long eigenaar, long& kop, long& staart) {
    const int aantal = omzetten.GetAantalRegels();
    for (int i = 0; i < aantal; ++i) {
        const auto o = omzetten.GetOmzetRegel(i);
        auto rec = ztlib::LeegRecord<tv_kas_rgls_omzet>();
        rec.eigenaar = static_cast<int32_t>(eigenaar);
        rec.omzetGroep = o.omzetgroep;
        rec.perc = o.percentage;
        rec.btwCode = o.btw;
        rec.code2 = o.subgroep;
        const int32_t n = Vrij(bestand, jaar);
        Schrijf(bestand, jaar, n, rec);
        Achter(bestand, jaar, n, kop, staart);
    }
    return aantal;
}

void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long& kop, long& staart,
                      BonRegelBestanden& bestanden) {
    OpslaanDrie(regels, jaar, 0, kop, staart, bestanden);
}

void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                      BonRegelBestanden& bestanden) {
    OpslaanDrie(regels, jaar, eigenaar, kop, staart, bestanden);
}

void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long& kop, long& staart,
                      t_FileArtRgls2& regelBestand, t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                      ztlib::t_TekstCache& teksten) {
    OpslaanEen(regels, jaar, 0, kop, staart, regelBestand, omzet, wijzen, teksten);
}

void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                      t_FileArtRgls2& regelBestand, t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                      ztlib::t_TekstCache& teksten) {
    OpslaanEen(regels, jaar, eigenaar, kop, staart, regelBestand, omzet, wijzen, teksten);
}

void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop, BonRegelBestanden& b,
                      bool exclusiefBtw, ArtikelSource* bron) {
    if (kop < 1) return;
    for (const auto& [r, rec] : Keten(b.Regels, jaar, kop)) {
        if (rec.vlaggen & kVlagSetRegel) {
            if (regels.empty()) SubregelZonderHoofdregel();
            t_SetRegel set;
            set = rec;
            regels.back().setRegels.push_back(set);
            continue;
        }
        t_BonRegel regel = NieuweRegel(rec.artNrPnt, bron);
        regel = rec;
        if (rec.artNrPnt == 0) regel.SetSpeciaalArtikel(static_cast<e_SpeciaalArtikel>(rec.artNr));
        const tv_kas_art_rgls_ex ex = Lees(b.RegelsEx, jaar, r);
        regel = ex;
        bool eerste = true;
        LeesOmzet(b.Omzet, jaar, ex.omzetKop, r, [&](const tv_kas_rgls_omzet& o) {
            const short btw = eerste && o.btwCode == 0 && rec.btwCode > 0 ? rec.btwCode : o.btwCode;
            regel.omzetten.AddOmzetGroep(o.omzetGroep, o.code2, o.perc, btw);
            eerste = false;
        });
        if (regel.omzetten.GetAantalRegels() == 0)
            regel.omzetten.AddOmzetGroep(rec.omzetGroep, 0, 100, rec.btwCode);
        const tv_kas_art_rgls_ex2 ex2 = Lees(b.RegelsEx2, jaar, r);
        LeesAanvulling(regel, ex2);
        if (ex2.bwKop > 0)
            InlezenBereidingswijzen(regel.bereidingswijzen, b.Bereidingswijzen, jaar, ex2.bwKop);
        if (ex2.tekstRec > 0) LeesTekst(b.Teksten, jaar, ex2.tekstRec, regel.bontekst);
        regel.prijsExclBtw = exclusiefBtw;
        regels.push_back(std::move(regel));
    }
}

void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop, t_FileArtRgls2& regelBestand,
                      t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen, ztlib::t_TekstCache& teksten,
                      bool exclusiefBtw, ArtikelSource* bron) {
    if (kop < 1) return;
    for (const auto& [r, rec] : Keten(regelBestand, jaar, kop)) {
        if (rec.vlaggen & kVlagSetRegel) {
            if (regels.empty()) SubregelZonderHoofdregel();
            t_SetRegel set;
            set = rec;
            regels.back().setRegels.push_back(set);
            continue;
        }
        t_BonRegel regel = NieuweRegel(rec.artNrPnt, bron);
        regel = rec;
        if (rec.artNrPnt == 0) regel.SetSpeciaalArtikel(static_cast<e_SpeciaalArtikel>(rec.artNr));
        LeesOmzet(omzet, jaar, rec.omzetKop, r, [&](const tv_kas_rgls_omzet& o) {
            regel.omzetten.AddOmzetGroep(o.omzetGroep, o.code2, o.perc, o.btwCode);
        });
        if (rec.bwKop > 0) InlezenBereidingswijzen(regel.bereidingswijzen, wijzen, jaar, rec.bwKop);
        if (rec.tekstRec > 0) LeesTekst(teksten, jaar, rec.tekstRec, regel.bontekst);
        regel.prijsExclBtw = exclusiefBtw;
        regels.push_back(std::move(regel));
    }
}

void VerwijderBonRegels(int jaar, long& kop, long& staart, BonRegelBestanden& b) {
    for (const auto& [r, rec] : Keten(b.Regels, jaar, kop)) {
        if (rec.vlaggen & kVlagSetRegel) continue;
        const tv_kas_art_rgls_ex ex = Lees(b.RegelsEx, jaar, r);
        if (ex.omzetKop > 0) {
            long k = ex.omzetKop, s = -1;
            VerwijderKeten(b.Omzet, jaar, k, s);
        }
        Schrijf(b.RegelsEx, jaar, r, ztlib::LeegRecord<tv_kas_art_rgls_ex>());
        const tv_kas_art_rgls_ex2 ex2 = Lees(b.RegelsEx2, jaar, r);
        if (ex2.bwKop > 0) {
            long k = ex2.bwKop, s = -1;
            VerwijderKeten(b.Bereidingswijzen, jaar, k, s);
        }
        if (ex2.tekstRec > 0) LeegTekst(b.Teksten, jaar, ex2.tekstRec);
        Schrijf(b.RegelsEx2, jaar, r, ztlib::LeegRecord<tv_kas_art_rgls_ex2>());
    }
    VerwijderKeten(b.Regels, jaar, kop, staart);
}

void VerwijderBonRegels(int jaar, long& kop, long& staart, t_FileArtRgls2& regelBestand,
                        t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                        ztlib::t_TekstCache& teksten) {
    for (const auto& [r, rec] : Keten(regelBestand, jaar, kop)) {
        if (rec.vlaggen & kVlagSetRegel) continue;
        if (rec.omzetKop > 0) {
            long k = rec.omzetKop, s = -1;
            VerwijderKeten(omzet, jaar, k, s);
        }
        if (rec.bwKop > 0) {
            long k = rec.bwKop, s = -1;
            VerwijderKeten(wijzen, jaar, k, s);
        }
        if (rec.tekstRec > 0) LeegTekst(teksten, jaar, rec.tekstRec);
    }
    VerwijderKeten(regelBestand, jaar, kop, staart);
}

}  // namespace Devudo

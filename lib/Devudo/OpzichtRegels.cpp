#include "Devudo/OpzichtRegels.h"

#include "Devudo/BonRegel.h"

namespace Devudo {

OpzichtRegel::OpzichtRegel(const t_BonRegel& regel)
    : artNrPnt(regel.GetArtNrPnt()),
      artNr(regel.GetArtNr()),
      aantal(regel.aantal),
      korting(regel.getKorting()),
      prijs(regel.getPrijs()),
      stuksRec(regel.GetStuksRec()),
      teksten(regel.bontekst) {}

void BonToOpzichtRegels(std::vector<OpzichtRegel>& opzicht, const std::vector<t_BonRegel>& regels) {
    for (const t_BonRegel& r : regels) opzicht.emplace_back(r);
}

void OpslaanOpzichtRegels(t_FileOpzichtRegel& bestand, ztlib::t_TekstCache& teksten,
                          const std::vector<OpzichtRegel>& regels, int jaar, long mutNr, long& eerste) {
    // Walk the old chain first, so a damaged link stops the store before
    // anything is freed.
    std::vector<std::pair<int32_t, int32_t>> oud;  // record, text
    bestand.LoopKeten(jaar, 0, static_cast<int32_t>(eerste), [&](int32_t nr, const opzicht_regel& r) {
        oud.emplace_back(nr, r.tekstRec);
        return true;
    });
    for (const auto& [nr, tekst] : oud) {
        if (tekst > 0) ztlib::LeegTekstLijstFile(teksten, ztlib::JaarNr(jaar, tekst));
        bestand.FreeRecord(jaar, nr);
    }
    int32_t kop = 0, staart = 0;
    for (const OpzichtRegel& r : regels) {
        const int32_t nr = bestand.GetFreeRecord(jaar);
        auto rec = ztlib::LeegRecord<opzicht_regel>();
        rec.mutNr = static_cast<int32_t>(mutNr);
        rec.artNrPnt = static_cast<int32_t>(r.artNrPnt);
        rec.artNr = static_cast<int32_t>(r.artNr);
        rec.aantal = r.aantal;
        rec.korting = r.korting;
        rec.prijs = r.prijs;
        if (!r.teksten.empty())
            rec.tekstRec = static_cast<int32_t>(
                ztlib::SchrijfTekstLijstFile(teksten, ztlib::JaarNr(jaar, 0), r.teksten, nr));
        rec.stuksJaar = static_cast<int16_t>(r.stuksRec.jaar);
        rec.stuksNr = r.stuksRec.nr;
        bestand.Store(jaar, nr, rec);
        bestand.VoegAchterKetting(jaar, nr, 0, kop, staart);
    }
    eerste = kop;
}

void InlezenOpzichtRegels(t_FileOpzichtRegel& bestand, ztlib::t_TekstCache& teksten,
                          std::vector<OpzichtRegel>& regels, int jaar, long eerste) {
    std::vector<opzicht_regel> records;
    bestand.LoopKeten(jaar, 0, static_cast<int32_t>(eerste), [&](int32_t, const opzicht_regel& r) {
        records.push_back(r);
        return true;
    });
    for (const opzicht_regel& rec : records) {
        OpzichtRegel r;
        r.artNrPnt = rec.artNrPnt;
        r.artNr = rec.artNr;
        r.aantal = rec.aantal;
        r.korting = rec.korting;
        r.prijs = rec.prijs;
        r.stuksRec = ztlib::JaarNr(rec.stuksJaar, rec.stuksNr);
        if (rec.tekstRec > 0)
            ztlib::LeesTekstLijstFile(teksten, ztlib::JaarNr(jaar, rec.tekstRec), r.teksten);
        regels.push_back(std::move(r));
    }
}

}  // namespace Devudo

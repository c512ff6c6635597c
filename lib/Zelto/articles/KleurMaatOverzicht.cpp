#include "Zelto/articles/KleurMaatOverzicht.h"

#include <algorithm>
#include <string>

#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

// The texts of a line's card.
struct KaartTeksten {
    AnsiString artikel, kleur, maat, tekst, lev;
};

// Reads the card of a line; empty texts when the line names no card that
// exists, never those of the card read before.
KaartTeksten LeesKaart(TBestSource& bron, stKMBOvArt& regel, int levVeld) {
    long rec = 0;
    if (regel.recNr < 1 && regel.kaartNr > 0) {
        rec = bron.ReadKaartNr(regel.kaartNr);
        regel.recNr = static_cast<int32_t>(rec);
    } else if (regel.recNr >= 1) {
        rec = bron.ReadRecord(nullptr, regel.recNr) > 0 ? regel.recNr : 0;
    }
    KaartTeksten t;
    if (rec <= 0) return t;
    t.artikel = bron.GetField(TBestSource::veldArtikel).Trim();
    t.kleur = bron.GetField("kleur", TBestSource::zmGelijk).Trim();
    t.maat = bron.GetField("maat", TBestSource::zmGelijk).Trim();
    t.tekst = bron.GetField(TBestSource::veldFactuurtekst).Trim();
    if (levVeld > 0) t.lev = AnsiLowerCase(bron.GetFieldDOS(levVeld).Trim());
    return t;
}

// Sort keys of the columns: the sizes as numbers, else their places in the
// first size list holding them all; false when neither works.
bool SorteerWaarden(stKMBOvProduct& p, const std::vector<stAlleMaatLijsten>& lijsten) {
    std::vector<double> waarden;
    for (const stKMBOvMaten& m : p.maten) {
        std::string tekst = m.maat.str();
        if (tekst.find('.') != std::string::npos && tekst.find(',') == std::string::npos)
            tekst[tekst.find('.')] = ',';
        double w = 0;
        if (!StrToDbl(AnsiString(tekst), w)) break;
        waarden.push_back(w);
    }
    if (waarden.size() == p.maten.size()) {
        for (size_t k = 0; k < p.maten.size(); ++k) p.maten[k].sortWaarde = waarden[k];
        return true;
    }
    for (const stAlleMaatLijsten& l : lijsten) {
        if (l.maten.empty()) continue;
        if (!std::all_of(p.maten.begin(), p.maten.end(),
                         [&](const stKMBOvMaten& m) { return l.GetMaatIdx(m.maat) >= 0; }))
            continue;
        for (stKMBOvMaten& m : p.maten) m.sortWaarde = l.GetMaatIdx(m.maat);
        return true;
    }
    return false;
}

}  // namespace

int KMBOvMaakLijst(std::vector<stKMBOvArt>& regels, std::vector<stKMBOvProduct>& producten,
                   const std::vector<stAlleMaatLijsten>& maatLijsten, bool productPrijs, bool rijPrijs,
                   bool metKorting) {
    producten.clear();
    TBestSource bron("voor");
    const bool metLev = GlobalSettings("KleurMaatbalken").ReadBool("checkartnrlev", true);
    const int levVeld = metLev ? bron.VeldZoekU("artnr", "lev", false) : 0;

    for (stKMBOvArt& regel : regels) {
        const KaartTeksten t = LeesKaart(bron, regel, levVeld);

        stKMBOvProduct kandidaat;
        kandidaat.artikel = t.artikel;
        kandidaat.levArtNr = t.lev;
        if (productPrijs && rijPrijs) {
            kandidaat.prijs = regel.prijs;
            if (metKorting) kandidaat.korting = regel.korting;
        }
        auto p = std::find_if(producten.begin(), producten.end(), [&](const stKMBOvProduct& q) {
            return AnsiSameText(q.artikel, kandidaat.artikel) &&
                   q.levArtNr.str() == kandidaat.levArtNr.str() && q.prijs == kandidaat.prijs &&
                   q.korting == kandidaat.korting;
        });
        if (p == producten.end()) {
            kandidaat.kaartNr = regel.kaartNr;
            kandidaat.recNr = regel.recNr;
            kandidaat.tekst = t.tekst;
            producten.push_back(kandidaat);
            p = producten.end() - 1;
        }

        auto kolom = std::find_if(p->maten.begin(), p->maten.end(),
                                  [&](const stKMBOvMaten& m) { return AnsiSameText(m.maat, t.maat); });
        if (kolom == p->maten.end()) {
            stKMBOvMaten m;
            m.idx = static_cast<int32_t>(p->maten.size());
            m.maat = t.maat;
            p->maten.push_back(m);
            kolom = p->maten.end() - 1;
        }
        const size_t positie = static_cast<size_t>(kolom - p->maten.begin());

        stKMBOvKleur rij;
        rij.kleur = t.kleur;
        if (rijPrijs) {
            rij.prijs = regel.prijs;
            if (metKorting) rij.korting = regel.korting;
        }
        auto r = std::find_if(p->kleuren.begin(), p->kleuren.end(), [&](const stKMBOvKleur& k) {
            return AnsiSameText(k.kleur, rij.kleur) && k.prijs == rij.prijs && k.korting == rij.korting;
        });
        if (r == p->kleuren.end()) {
            p->kleuren.push_back(rij);
            r = p->kleuren.end() - 1;
        }
        r->waardeTotaal = rondaf(r->waardeTotaal + regel.stukWaarde * regel.aantallen[0], 2);
        if (r->maten.size() <= positie) r->maten.resize(positie + 1);
        stKMBOvMaat& cel = r->maten[positie];
        cel.kaartNr = regel.kaartNr;
        cel.recNr = regel.recNr;
        for (int i = 0; i < 4; ++i) cel.aantallen[i] = rondaf(cel.aantallen[i] + regel.aantallen[i], 3);
    }

    size_t meesteKolommen = 0;
    for (stKMBOvProduct& p : producten) {
        if (p.maten.size() > 1 && SorteerWaarden(p, maatLijsten)) {
            std::sort(p.maten.begin(), p.maten.end(), [](const stKMBOvMaten& a, const stKMBOvMaten& b) {
                return a.sortWaarde < b.sortWaarde;
            });
            for (stKMBOvKleur& rij : p.kleuren) {
                if (rij.maten.size() < p.maten.size()) rij.maten.resize(p.maten.size());
                std::vector<stKMBOvMaat> cellen;
                for (const stKMBOvMaten& m : p.maten) {
                    if (m.idx < 0 || static_cast<size_t>(m.idx) >= rij.maten.size()) {
                        ErrorMsg("Onverwachte fout in KleurMaatBalkLib", "ERROR");
                        continue;
                    }
                    cellen.push_back(rij.maten[static_cast<size_t>(m.idx)]);
                }
                rij.maten = std::move(cellen);
            }
        }
        double bedrag = 0, aantal = 0, waarde = 0;
        for (stKMBOvKleur& rij : p.kleuren) {
            double som = 0;
            for (const stKMBOvMaat& cel : rij.maten) som += cel.aantallen[0];
            rij.aantal = rondaf(som, 3);
            const double b = rij.prijs * rij.aantal;
            rij.bedrag = rondaf(b - b * rij.korting * 0.01, 2);
            bedrag += rij.bedrag;
            aantal += rij.aantal;
            waarde += rij.waardeTotaal;
        }
        p.bedrag = rondaf(bedrag, 2);
        p.aantal = rondaf(aantal, 3);
        p.waardeTotaal = rondaf(waarde, 2);
        meesteKolommen = std::max(meesteKolommen, p.maten.size());
    }
    return static_cast<int>(meesteKolommen);
}

}  // namespace ztlib

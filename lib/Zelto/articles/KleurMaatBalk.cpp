#include "Zelto/articles/KleurMaatBalk.h"

#include <algorithm>

#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

double Getal(const AnsiString& tekst) {
    return rondaf(StrToDbl(tekst), 3);
}

// Rebuilds sizes in the order of a size list's items, each item taking the
// first size of its name; sizes the list does not name drop out.
std::vector<stMaat> VolgensLijst(const std::vector<stMaat>& maten, const stAlleMaatLijsten& lijst) {
    std::vector<stMaat> uit;
    for (const AnsiString& item : lijst.maten) {
        auto m = std::find(maten.begin(), maten.end(), item);
        if (m != maten.end()) uit.push_back(*m);
    }
    return uit;
}

}  // namespace

bool KleurMaatBalkMaakLijst(int32_t recordNr, const AnsiString& omschrijving, std::vector<stKleur>& kleuren,
                            std::vector<stMaat>* maten, bool levArtNr) {
    TBestSource bron("voor");
    std::vector<stAlleMaatLijsten> lijsten;
    GetAlleMaatLijsten(lijsten);
    const bool ok = KleurMaatBalkMaakLijstEx(recordNr, omschrijving, kleuren, maten, levArtNr, bron, lijsten);
    bron.CloseBest();
    return ok;
}

bool KleurMaatBalkMaakLijstEx(int32_t recordNr, const AnsiString& omschrijving, std::vector<stKleur>& kleuren,
                              std::vector<stMaat>* maten, bool levArtNr, TBestSource& bron,
                              const std::vector<stAlleMaatLijsten>& lijsten) {
    kleuren.clear();
    const int voorraadVeld = bron.GetFieldNr(TBestSource::veldVoorraad);
    const int levVeld = levArtNr ? bron.VeldZoekU("artnr", "lev", false) : 0;
    if (voorraadVeld == 0) return false;

    AnsiString sleutel = AnsiLowerCase(omschrijving.Trim());
    if (sleutel.Length() > bron.GetVeldLengte(TBestSource::VELD_MEMO))
        sleutel = sleutel.SubString(1, bron.GetVeldLengte(TBestSource::VELD_MEMO));
    sleutel = sleutel.Trim();

    bron.ReadRecord(nullptr, recordNr);
    const AnsiString lev = levVeld > 0 ? AnsiLowerCase(bron.GetFieldDOS(levVeld).Trim()) : AnsiString();

    // A damaged index chain that runs in a circle ends the walk once every
    // card has been visited.
    long stappen = bron.AantalRecords();
    for (long n = bron.FirstRecord(nullptr, sleutel, TBestSource::VELD_MEMO, 0); n > 0 && stappen-- > 0;
         n = bron.NextRecord(nullptr, n)) {
        long kaartNr = 0;
        bron.ReadRecord(nullptr, n, &kaartNr);
        if (bron.GetFieldDOS(TBestSource::VELD_MEMO).str() != sleutel.str()) break;
        if (AnsiLowerCase(bron.GetField(TBestSource::veldArtikel).Trim()).str() != omschrijving.str())
            continue;
        if (levVeld > 0 && AnsiLowerCase(bron.GetFieldDOS(levVeld).Trim()).str() != lev.str()) continue;

        const AnsiString kleur = bron.GetField("kleur", TBestSource::zmGelijk).Trim();
        stMaat maat;
        maat.naam = bron.GetField("maat", TBestSource::zmGelijk).Trim();
        maat.kaartNr = static_cast<int32_t>(kaartNr);
        maat.recNr = static_cast<int32_t>(n);
        maat.prijs = Getal(bron.GetField(TBestSource::veldVerkoopprijs));
        maat.bruto = Getal(bron.GetField(TBestSource::veldBruto));
        maat.voorraad = Getal(bron.GetFieldDOS(voorraadVeld));
        auto k = std::find(kleuren.begin(), kleuren.end(), kleur);
        if (k == kleuren.end()) {
            kleuren.push_back(stKleur{kleur, {}});
            k = kleuren.end() - 1;
        }
        k->maten.push_back(maat);
    }

    if (maten) {
        maten->clear();
        for (const stKleur& k : kleuren)
            for (const stMaat& m : k.maten)
                if (std::find(maten->begin(), maten->end(), m.naam) == maten->end()) {
                    stMaat kolom;
                    kolom.naam = m.naam;
                    maten->push_back(kolom);
                }
        auto lijst = std::find_if(lijsten.begin(), lijsten.end(), [&](const stAlleMaatLijsten& l) {
            return std::all_of(maten->begin(), maten->end(), [&](const stMaat& m) {
                return std::find(l.maten.begin(), l.maten.end(), m.naam) != l.maten.end();
            });
        });
        if (lijst != lijsten.end()) {
            *maten = VolgensLijst(*maten, *lijst);
            for (stKleur& k : kleuren) k.maten = VolgensLijst(k.maten, *lijst);
        } else {
            for (stKleur& k : kleuren) std::sort(k.maten.begin(), k.maten.end());
            std::sort(maten->begin(), maten->end());
        }
    }
    std::sort(kleuren.begin(), kleuren.end());
    return true;
}

int KMB_ClearVoorraadVeld(stProduct& product) {
    for (stKleur& k : product.kleuren)
        for (stMaat& m : k.maten) m.voorraad = 0;
    return static_cast<int>(product.kleuren.size());
}

bool KMB_ZoekArtikel(stProduct& product, int32_t kaartNr, double aantal) {
    for (stKleur& k : product.kleuren)
        for (stMaat& m : k.maten)
            if (m.kaartNr == kaartNr) {
                m.voorraad = rondaf(m.voorraad + aantal, 3);
                product.aantal = rondaf(product.aantal + aantal, 3);
                return true;
            }
    return false;
}

void KMB_MaakKmbVanArtLijst(std::vector<stKmbArt>& regels, std::vector<stProduct>& producten) {
    TBestSource bron("voor");
    producten.clear();
    for (const stKmbArt& regel : regels) {
        bool genomen = false;
        for (auto p = producten.rbegin(); p != producten.rend() && !genomen; ++p)
            genomen = KMB_ZoekArtikel(*p, regel.kaartNr, regel.aantal);
        if (genomen) continue;
        stProduct p;
        p.kaartNr = regel.kaartNr;
        p.recNr = regel.recNr;
        p.prijs = regel.prijs;
        p.extra1 = regel.extra1;
        p.extra2 = regel.extra2;
        // A line without a card gets no description and no bar, never
        // those of the card read before.
        if (regel.recNr > 0 && bron.ReadRecord(nullptr, regel.recNr) > 0) {
            p.omschrijving = bron.GetField(TBestSource::veldArtikel).Trim();
            KleurMaatBalkMaakLijst(regel.recNr, AnsiLowerCase(p.omschrijving), p.kleuren, &p.maten, false);
        }
        KMB_ClearVoorraadVeld(p);
        KMB_ZoekArtikel(p, regel.kaartNr, regel.aantal);
        producten.push_back(p);
    }
    for (stProduct& p : producten) p.bedrag = rondaf(p.aantal * p.prijs, 2);
    bron.CloseBest();
}

}  // namespace ztlib

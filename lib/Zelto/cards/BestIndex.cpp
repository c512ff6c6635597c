#include "Zelto/cards/BestIndex.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

constexpr int kTekstBreedte = 41;
constexpr int kNummerBreedte = 11;

// Text keys branch on 41 classes. Bytes 0x80..0xFF (accented letters and
// signs of the ANSI code page) all take class 40, with "{" and above: one
// class for every index of every card file.
int TekstKlasse(unsigned char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c == 0) return 0;
    if (c <= 32) return 1;
    if (c <= 47) return 2;
    if (c <= '9') return 3 + (c - '0');
    if (c < 'a') return 13;
    if (c <= 'z') return 14 + (c - 'a');
    return 40;
}

int NummerKlasse(unsigned char c) {
    return c >= '0' && c <= '9' ? c - '0' + 1 : 1;
}

}  // namespace

BestIndex::BestIndex(TBestSource* bron, int veldnr, int32_t relKey, char groepLetter)
    : m_Bron(bron), m_VeldNr(veldnr), m_RelKey(relKey), m_Groep(groepLetter != 0) {
    const bool nummer = veldnr == TBestSource::VELD_KAARTNR;
    m_Breedte = nummer ? kNummerBreedte : kTekstBreedte;
    m_Drempel = nummer ? 5 : 6;
    const TBestSource::t_Layout layout = bron->GetLayout();
    m_Label = layout[veldnr].Label;
    m_Lengte = layout[veldnr].LenGeg;
    m_SleutelInKetting = m_Groep && m_Lengte < 24;

    const AnsiString bestNaam = bron->GetBestNaam();
    const int slash = bestNaam.LastDelimiter("\\");
    const AnsiString dir = bestNaam.SubString(1, slash);
    const AnsiString naam = bestNaam.SubString(slash + 1, bestNaam.Length() - slash);
    AnsiString p = veldnr == 0 ? AnsiString("m")
                   : nummer    ? AnsiString("n")
                               : AnsiString(char('0' + veldnr - 40));
    if (m_Groep) p = AnsiString(groepLetter) + p;
    const AnsiString basis =
        relKey > 0 ? dir + naam + "_dir\\" + p + AnsiString().sprintf("%06d", relKey) : dir + p + naam;

    m_Pnt.SetFileName(4 * m_Breedte, basis + ".pnt", NONE, false, false);
    if (m_Groep)
        m_KettingGrp.SetFileName(basis, NONE, false, false);
    else
        m_Ketting.SetFileName(basis, NONE, false, false);
}

// ---- keys and classes

std::string BestIndex::Sleutel(const AnsiString& waarde) const {
    if (m_VeldNr == TBestSource::VELD_KAARTNR)
        return AnsiString().sprintf("%0*d", m_Lengte, StrToIntDef(waarde.Trim(), 0)).str();
    return waarde.LowerCase().str();
}

int BestIndex::Klasse(const std::string& sleutel, size_t pos) const {
    if (pos >= sleutel.size()) return 1;
    const unsigned char c = static_cast<unsigned char>(sleutel[pos]);
    return m_Breedte == kNummerBreedte ? NummerKlasse(c) : TekstKlasse(c);
}

int BestIndex::VergelijkKlassen(const std::string& a, const std::string& b, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : ' ';
        const char cb = i < b.size() ? b[i] : ' ';
        if (ca == cb) continue;
        const int verschil = Klasse(a, i) - Klasse(b, i);
        if (verschil != 0) return verschil;
    }
    return 0;
}

bool BestIndex::VoorbijPad(const std::string& sleutel, const std::string& pad, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        const int klasse = Klasse(pad, i);
        // The highest byte of the class at this position.
        int hoogste;
        if (m_Breedte == kNummerBreedte)
            hoogste = '0' + klasse - 1;
        else if (klasse == 0)
            hoogste = 0;
        else if (klasse == 1)
            hoogste = ' ';
        else if (klasse == 2)
            hoogste = '/';
        else if (klasse <= 12)
            hoogste = '0' + klasse - 3;
        else if (klasse == 13)
            hoogste = '`';
        else if (klasse <= 39)
            hoogste = 'a' + klasse - 14;
        else
            hoogste = 0xFF;
        const int c = i < sleutel.size() ? static_cast<unsigned char>(sleutel[i]) : -1;
        if (c != hoogste) return c > hoogste;
    }
    return false;
}

int32_t BestIndex::VolgendeMetPad(int32_t recnr, const std::string& pad, size_t n, int32_t& stappen) {
    const int32_t kaarten = KettingAantal();
    for (; recnr != 0; recnr = Volgende(recnr)) {
        if (stappen++ > kaarten) Controleer(-1, 0, "ketting");
        Controleer(recnr, kaarten, "kaart");
        const std::string sleutel = KaartSleutel(recnr);
        if (VergelijkKlassen(sleutel, pad, n) == 0) return recnr;
        if (VoorbijPad(sleutel, pad, n)) return 0;
    }
    return 0;
}

std::string BestIndex::KaartSleutel(int32_t recnr) {
    if (m_SleutelInKetting) {
        const t_KettingGrp& k = m_KettingGrp.Record(recnr);
        return std::string(k.Sleutel, strnlen(k.Sleutel, sizeof(k.Sleutel)));
    }
    return Sleutel(m_Bron->GetDirect(recnr, m_VeldNr));
}

// ---- files

void BestIndex::Controleer(int32_t nr, int32_t aantal, const char* wat) const {
    if (nr >= 0 && nr <= aantal) return;
    throw EMRCorrupt(ZltFormat(_TAAL("Index {1} van {2} is beschadigd: {3} {4} ligt buiten het bestand."))
                         << m_Label << m_Bron->GetBestNaam() << AnsiString(wat) << AnsiString(nr),
                     ZT_OPERATION_LOCATION("BestIndex"));
}

int32_t BestIndex::KettingAantal() {
    return m_Groep ? m_KettingGrp.RecordCount() : m_Ketting.RecordCount();
}

BestIndex::t_Knoop BestIndex::LeesKnoop(int32_t nr) {
    const int32_t* bytes = static_cast<const int32_t*>(m_Pnt.Record(nr));
    return t_Knoop(bytes, bytes + m_Breedte);
}

void BestIndex::SchrijfKnoop(int32_t nr, const t_Knoop& knoop) {
    m_Pnt.Store(nr, knoop.data());
}

BestIndex::t_Ketting BestIndex::LeesKetting(int32_t recnr) {
    if (m_Groep) {
        const t_KettingGrp& k = m_KettingGrp.Record(recnr);
        return {k.Vorige, k.Volgende};
    }
    return m_Ketting.Record(recnr);
}

void BestIndex::SchrijfKetting(int32_t recnr, const t_Ketting& ketting, const std::string& sleutel) {
    if (!m_Groep) {
        m_Ketting.Store(recnr, ketting);
        return;
    }
    t_KettingGrp k{};
    k.Vorige = ketting.Vorige;
    k.Volgende = ketting.Volgende;
    std::memcpy(k.Sleutel, sleutel.data(), std::min<size_t>(sleutel.size(), 23));
    m_KettingGrp.Store(recnr, k);
}

void BestIndex::ZetLink(int32_t recnr, bool vorige, int32_t waarde) {
    if (m_Groep) {
        t_KettingGrp k = m_KettingGrp.Record(recnr);
        (vorige ? k.Vorige : k.Volgende) = waarde;
        m_KettingGrp.Store(recnr, k);
    } else {
        t_Ketting k = m_Ketting.Record(recnr);
        (vorige ? k.Vorige : k.Volgende) = waarde;
        m_Ketting.Store(recnr, k);
    }
}

int32_t BestIndex::NieuweKnoop() {
    t_Knoop root = LeesKnoop(1);
    if (root[0] < 0) {
        const int32_t nr = -root[0];
        if (nr < 2 || nr > KnoopAantal()) Controleer(-1, 0, "vrije knoop");
        t_Knoop knoop = LeesKnoop(nr);
        root[0] = knoop[0] > 0 ? 0 : knoop[0];
        std::fill(knoop.begin(), knoop.end(), 0);
        SchrijfKnoop(1, root);
        SchrijfKnoop(nr, knoop);
        return nr;
    }
    return std::max(KnoopAantal(), 1) + 1;
}

void BestIndex::SluitBestanden() {
    m_Pnt.CloseAll();
    m_Ketting.CloseAll();
    m_KettingGrp.CloseAll();
}

void BestIndex::Flush() {
    m_Pnt.FlushAll();
    m_Ketting.FlushAll();
    m_KettingGrp.FlushAll();
}

void BestIndex::KoppelJournaal(RecordJournal& journaal) {
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Groep ? static_cast<RecordCacheImpl&>(m_KettingGrp) : m_Ketting);
}

void BestIndex::MaakLeeg() {
    // The files are removed, not opened: a damaged index (a size that is no
    // multiple of its record) is what a rebuild must get past. Missing files
    // read as an empty index.
    SluitBestanden();
    const AnsiString ketting = m_Groep ? m_KettingGrp.GetFileName() : m_Ketting.GetFileName();
    for (const AnsiString& naam : {m_Pnt.GetFileName(), ketting}) {
        std::string native;
        if (!sys::MapPath(RecordFileImpl::ResolveName(naam), native)) continue;
        if (::unlink(native.c_str()) != 0 && errno != ENOENT)
            throw EMRFile(AnsiString(ZltFormat(_TAAL("Verwijderen van bestand mislukt: {1}")) << naam),
                          ZT_OPERATION_LOCATION("BestIndex::MaakLeeg"));
    }
}

int32_t BestIndex::Volgende(int32_t recnr) {
    return LeesKetting(recnr).Volgende;
}

int32_t BestIndex::Vorige(int32_t recnr) {
    return LeesKetting(recnr).Vorige;
}

// ---- search

int32_t BestIndex::Zoek(const AnsiString& zoek, bool exact) {
    const std::string k = Sleutel(zoek);
    const int32_t knopen = KnoopAantal();
    if (knopen == 0) return 0;

    int32_t start = 0;
    int richting = 0;
    int32_t knoopNr = 1;
    for (int niveau = 0;; ++niveau) {
        // A path longer than any key, or than the file has nodes, loops.
        if (niveau > std::max(m_Lengte, 1) || niveau >= knopen) Controleer(-1, 0, "knoop");
        const t_Knoop knoop = LeesKnoop(knoopNr);
        const int c = richting != 0 ? richting : Klasse(k, static_cast<size_t>(niveau));
        int32_t e = knoop[c];
        for (int i = c + 1; e == 0 && i < m_Breedte; ++i) {
            e = knoop[i];
            if (e < 0 && richting == 0) richting = 1;
        }
        for (int i = c - 1; e == 0 && i >= (knoopNr == 1 ? 1 : 0); --i) {
            e = knoop[i];
            if (e < 0 && richting == 0) richting = m_Breedte - 1;
        }
        if (e == 0) return 0;
        if (e > 0) {
            start = e;
            break;
        }
        knoopNr = -e;
        Controleer(knoopNr, knopen, "knoop");
    }

    const int32_t kaarten = KettingAantal();
    Controleer(start, kaarten, "kaart");
    int32_t r = start;
    for (int32_t stap = 0; k > KaartSleutel(r); ++stap) {
        const int32_t n = Volgende(r);
        if (n == 0) break;
        if (stap >= kaarten) Controleer(-1, 0, "ketting");
        Controleer(n, kaarten, "kaart");
        r = n;
    }
    for (int32_t stap = 0; k < KaartSleutel(r); ++stap) {
        const int32_t p = Vorige(r);
        if (p == 0 || KaartSleutel(p) < k) break;
        if (stap >= kaarten) Controleer(-1, 0, "ketting");
        Controleer(p, kaarten, "kaart");
        r = p;
    }
    m_Bron->ReadRecord(nullptr, r, nullptr);
    if (exact && Sleutel(m_Bron->GetFieldDOS(m_VeldNr)) != k) return 0;
    return r;
}

// ---- insert

void BestIndex::VoegToe(int32_t recnr) {
    const std::string v = Sleutel(m_Bron->GetDirect(recnr, m_VeldNr));
    const int32_t s = Zoek(AnsiString(v), false);

    t_Ketting eigen{0, 0};
    if (s > 0) {
        const t_Ketting buur = LeesKetting(s);
        if (v <= KaartSleutel(s)) {
            eigen = {buur.Vorige, s};
        } else {
            eigen = {s, buur.Volgende};
        }
    }
    SchrijfKetting(recnr, eigen, v);
    if (eigen.Vorige > 0) ZetLink(eigen.Vorige, false, recnr);
    if (eigen.Volgende > 0) ZetLink(eigen.Volgende, true, recnr);

    // Down the trie along the classes of v.
    int32_t knoopNr = 1;
    int niveau = 0;
    int c = 0;
    int32_t eerste = 0;
    const int32_t knopen = std::max(KnoopAantal(), 1);
    for (;; ++niveau) {
        if (niveau > std::max(m_Lengte, 1) || niveau > knopen) Controleer(-1, 0, "knoop");
        t_Knoop knoop = LeesKnoop(knoopNr);
        bool gewijzigd = false;
        if (knoopNr != 1 ? (knoop[0] == 0 || v <= KaartSleutel(knoop[0]))
                         : (knoop[0] > 0 && v <= KaartSleutel(knoop[0]))) {
            knoop[0] = recnr;
            gewijzigd = true;
        }
        c = Klasse(v, static_cast<size_t>(niveau));
        const int32_t e = knoop[c];
        if (e == 0 || (e > 0 && v <= KaartSleutel(e))) {
            knoop[c] = recnr;
            gewijzigd = true;
        }
        if (gewijzigd) SchrijfKnoop(knoopNr, knoop);
        if (knoop[c] >= 0) {
            eerste = knoop[c];
            break;
        }
        knoopNr = -knoop[c];
        Controleer(knoopNr, KnoopAantal(), "knoop");
    }

    // Split a bucket that holds m_Drempel cards or more after its first.
    if (niveau >= m_Lengte - 1) return;
    const int32_t kaarten = KettingAantal();
    int stappen = 0;
    for (int32_t r = eerste; stappen < m_Drempel;) {
        const int32_t n = Volgende(r);
        if (n == 0) break;
        Controleer(n, kaarten, "kaart");
        if (m_SleutelInKetting && VergelijkKlassen(KaartSleutel(r), v, static_cast<size_t>(niveau) + 1) != 0)
            break;
        ++stappen;
        r = n;
    }
    if (stappen < m_Drempel) return;

    const int32_t nieuw = NieuweKnoop();
    t_Knoop ouder = LeesKnoop(knoopNr);
    ouder[c] = -nieuw;
    SchrijfKnoop(knoopNr, ouder);

    t_Knoop knoop(static_cast<size_t>(m_Breedte), 0);
    knoop[0] = eerste;
    const size_t n = static_cast<size_t>(niveau) + 1;
    int32_t gezien = 0;
    for (int32_t r = eerste; (r = VolgendeMetPad(r, v, n, gezien)) != 0; r = Volgende(r)) {
        const int kc = Klasse(KaartSleutel(r), n);
        if (knoop[kc] == 0) knoop[kc] = r;
    }
    SchrijfKnoop(nieuw, knoop);
}

// ---- remove and re-sort

void BestIndex::NeemUit(int32_t recnr, const TStrings* oud) {
    const std::string vo = Sleutel(oud->Get(m_VeldNr));
    const int32_t kaarten = KettingAantal();
    const t_Ketting eigen = LeesKetting(recnr);
    Controleer(eigen.Vorige, kaarten, "kaart");
    Controleer(eigen.Volgende, kaarten, "kaart");
    if (eigen.Vorige > 0) ZetLink(eigen.Vorige, false, eigen.Volgende);
    if (eigen.Volgende > 0) ZetLink(eigen.Volgende, true, eigen.Vorige);
    SchrijfKetting(recnr, {0, 0}, std::string());
    const int32_t x = eigen.Volgende;

    // The nodes along vo, from the root, with the entry taken in each.
    struct Stap {
        int32_t knoop;
        int c;
    };
    auto pad = [&](std::vector<Stap>& stappen) {
        stappen.clear();
        int32_t knoopNr = 1;
        for (int niveau = 0;; ++niveau) {
            if (niveau > std::max(m_Lengte, 1) || niveau > KnoopAantal()) Controleer(-1, 0, "knoop");
            const int c = Klasse(vo, static_cast<size_t>(niveau));
            stappen.push_back({knoopNr, c});
            const int32_t e = LeesKnoop(knoopNr)[c];
            if (e >= 0) return;
            knoopNr = -e;
            Controleer(knoopNr, KnoopAantal(), "knoop");
        }
    };
    if (KnoopAantal() == 0) return;
    std::vector<Stap> stappen;
    pad(stappen);
    for (size_t niveau = 0; niveau < stappen.size(); ++niveau) {
        t_Knoop knoop = LeesKnoop(stappen[niveau].knoop);
        bool gewijzigd = false;
        if (niveau > 0 && knoop[0] == recnr) {
            int32_t gezien = 0;
            knoop[0] = VolgendeMetPad(x, vo, niveau, gezien);
            gewijzigd = true;
        }
        int32_t& e = knoop[stappen[niveau].c];
        if (e == recnr) {
            int32_t gezien = 0;
            e = VolgendeMetPad(x, vo, niveau + 1, gezien);
            gewijzigd = true;
        }
        if (gewijzigd) SchrijfKnoop(stappen[niveau].knoop, knoop);
    }

    // A node with no card below it goes back to the free list.
    while (stappen.size() > 1 && LeesKnoop(stappen.back().knoop)[0] == 0) {
        const int32_t vrij = stappen.back().knoop;
        const Stap ouder = stappen[stappen.size() - 2];
        t_Knoop ouderKnoop = LeesKnoop(ouder.knoop);
        ouderKnoop[ouder.c] = 0;
        SchrijfKnoop(ouder.knoop, ouderKnoop);
        t_Knoop root = LeesKnoop(1);
        t_Knoop knoop(static_cast<size_t>(m_Breedte), 0);
        knoop[0] = root[0];
        root[0] = -vrij;
        SchrijfKnoop(vrij, knoop);
        SchrijfKnoop(1, root);
        pad(stappen);
    }
}

void BestIndex::Herschik(int32_t recnr, const TStrings* oud) {
    m_Bron->ReadRecord(nullptr, recnr, nullptr);
    if (Sleutel(m_Bron->GetFieldDOS(m_VeldNr)) == Sleutel(oud->Get(m_VeldNr))) return;
    NeemUit(recnr, oud);
    VoegToe(recnr);
}

// ---- test

AnsiString BestIndex::Pad(int klasse) const {
    if (m_Breedte == kNummerBreedte) return AnsiString(char('0' + klasse - 1));
    if (klasse == 0) return "(0)";
    if (klasse == 1) return "( )";
    if (klasse == 2) return "(!/)";
    if (klasse <= 12) return "(" + AnsiString(char('0' + klasse - 3)) + ")";
    if (klasse == 13) return "(:`)";
    if (klasse <= 39) return "(" + AnsiString(char('a' + klasse - 14)) + ")";
    return "({)";
}

bool BestIndex::Test(std::vector<uint8_t>& vlaggen, int32_t inGebruik, const t_Voortgang& voortgang,
                     const t_Melding& melding) {
    bool goed = true;
    auto fout = [&](const AnsiString& tekst) {
        goed = false;
        if (melding) melding("ERR: " + tekst);
    };
    auto bericht = [&](const AnsiString& tekst) {
        if (melding) melding(tekst);
    };
    // Record numbers the card flags know: 1 .. vlaggen.size() - 1.
    const int32_t records = static_cast<int32_t>(vlaggen.size()) - 1;
    auto leeg = [&](int32_t r) { return (vlaggen[static_cast<size_t>(r)] & (KAART_LEEG | KAART_VRIJ)) != 0; };

    bericht("MSG: Start test ketting: " + m_Label);
    const int32_t kettingAantal = KettingAantal();
    std::vector<t_Ketting> ketting(static_cast<size_t>(std::max(records, kettingAantal)) + 1,
                                   t_Ketting{0, 0});
    for (int32_t r = 1; r <= kettingAantal; ++r) ketting[static_cast<size_t>(r)] = LeesKetting(r);
    auto binnen = [&](int32_t r) { return r >= 1 && r <= records; };

    if (inGebruik > 1) {
        int32_t begin = 0;
        for (int32_t r = 2; r <= records && begin == 0; ++r)
            if (!leeg(r) && ketting[static_cast<size_t>(r)].Vorige == 0) begin = r;
        if (begin == 0) {
            fout("Kan begin van ketting niet vinden!");
        } else {
            bool heel = true;
            int gedaan = 0;
            for (int32_t r = begin; r != 0;) {
                vlaggen[static_cast<size_t>(r)] |= KAART_BEREIKT;
                if (voortgang) voortgang(++gedaan, inGebruik);
                const int32_t n = ketting[static_cast<size_t>(r)].Volgende;
                if (n == 0) break;
                if (!binnen(n)) {
                    fout("Kaart " + AnsiString(r) + " verwijst naar record " + AnsiString(n) +
                         " buiten het bestand.");
                    heel = false;
                    break;
                }
                if (vlaggen[static_cast<size_t>(n)] & KAART_BEREIKT) {
                    fout("Ketting corrupt, lus begint bij: " + AnsiString(n));
                    heel = false;
                    break;
                }
                if (ketting[static_cast<size_t>(n)].Vorige != r) {
                    fout(m_Groep ? "achterwaardse ketting klopt niet met voorwaardse, record: " +
                                       AnsiString(n) + " vorige: " + AnsiString(r)
                                 : AnsiString("achterwaardse ketting klopt niet met voorwaardse."));
                }
                r = n;
            }
            if (heel) {
                for (int32_t r = 2; r <= records; ++r)
                    if (!leeg(r) && !(vlaggen[static_cast<size_t>(r)] & KAART_BEREIKT))
                        fout("Kaart " + AnsiString(r) + " bevindt zich niet in ketting.");
            }
            for (uint8_t& vlag : vlaggen) vlag &= static_cast<uint8_t>(~KAART_BEREIKT);

            if (heel) {
                std::string vorige;
                gedaan = 0;
                for (int32_t r = begin, stap = 0; r != 0 && stap <= records;
                     r = ketting[static_cast<size_t>(r)].Volgende, ++stap) {
                    const std::string sleutel = KaartSleutel(r);
                    if (gedaan > 0 && sleutel < vorige)
                        fout("kaart " + AnsiString(r) +
                             " bevindt zich niet op de juiste positie in de ketting.");
                    vorige = sleutel;
                    if (voortgang) voortgang(++gedaan, inGebruik);
                }
            }
        }
    }

    bericht("MSG: Start test pointer bestand: " + m_Label);
    const int32_t knopen = KnoopAantal();
    if (knopen > 0) {
        std::vector<t_Knoop> alle(static_cast<size_t>(knopen) + 1);
        for (int32_t n = 1; n <= knopen; ++n) alle[static_cast<size_t>(n)] = LeesKnoop(n);
        std::vector<int> bezocht(static_cast<size_t>(knopen) + 1, 0);
        bezocht[1] = 1;
        if (!TestKnoop(alle, 1, 1, std::string(), bezocht, vlaggen, melding)) goed = false;
    }
    bericht(goed ? "OK: Index CORRECT" : "ERR: Index CORRUPT");
    return goed;
}

bool BestIndex::TestKnoop(const std::vector<t_Knoop>& knopen, int32_t nr, int niveau, const std::string& pad,
                          std::vector<int>& bezocht, const std::vector<uint8_t>& vlaggen,
                          const t_Melding& melding) {
    bool goed = true;
    const int32_t aantal = static_cast<int32_t>(knopen.size()) - 1;
    const int32_t records = static_cast<int32_t>(vlaggen.size()) - 1;
    const t_Knoop& knoop = knopen[static_cast<size_t>(nr)];
    for (int c = 1; c < m_Breedte; ++c) {
        const int32_t e = knoop[static_cast<size_t>(c)];
        if (e == 0) continue;
        std::string padC = pad;
        AnsiString padTekst;
        for (char k : padC) padTekst += Pad(static_cast<unsigned char>(k));
        padTekst += Pad(c);
        padC += static_cast<char>(c);
        const AnsiString begin = "ERR: Pnt: " + AnsiString(e) + "," + AnsiString(c) +
                                 " rec: " + AnsiString(nr) + " niv: " + AnsiString(niveau);
        auto fout = [&](const AnsiString& rest) {
            goed = false;
            if (melding) melding(begin + rest);
        };
        if (e < 0) {
            const int32_t kind = -e;
            if (kind > aantal || kind < 2) {
                fout(" verwijst buiten pnt bestand.");
            } else if (knopen[static_cast<size_t>(kind)][0] <= 0) {
                fout(" verwijst naar leeg record in pnt bestand (memocode: " + padTekst + ").");
            } else if (bezocht[static_cast<size_t>(kind)]) {
                fout(" verwijst naar een knoop die al eerder bereikt is.");
            } else {
                bezocht[static_cast<size_t>(kind)] = 1;
                if (!TestKnoop(knopen, kind, niveau + 1, padC, bezocht, vlaggen, melding)) goed = false;
            }
            continue;
        }
        if (e == 1) {
            fout(" verwijst naar gereserveerde kaart.");
            continue;
        }
        if (e > records) {
            fout(" verwijst buiten het databestand.");
            continue;
        }
        if (vlaggen[static_cast<size_t>(e)] & (KAART_LEEG | KAART_VRIJ)) {
            fout(" verwijst naar lege kaart.");
            continue;
        }
        const std::string sleutel = KaartSleutel(e);
        bool klopt = true;
        for (size_t i = 0; i < padC.size(); ++i)
            if (Klasse(sleutel, i) != static_cast<unsigned char>(padC[i])) klopt = false;
        if (!klopt) {
            fout(" verwijst naar verkeerde kaart (memocode klopt niet " + padTekst + ").");
            continue;
        }
        const int32_t vorige = Vorige(e);
        if (vorige > 0 && vorige <= records) {
            const std::string vs = KaartSleutel(vorige);
            bool voldoet = true;
            for (size_t i = 0; i < padC.size(); ++i)
                if (Klasse(vs, i) != static_cast<unsigned char>(padC[i])) voldoet = false;
            if (voldoet) fout(" verwijst naar verkeerde kaart (voorliggende kaart voldoet).");
        }
    }
    return goed;
}

}  // namespace ztlib

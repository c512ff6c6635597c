#include "Zelto/articles/Afbeeldingen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/storage/RecordJournal.h"
#include "crypto/ZltCrypt.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

const char* const kJournaal = "afb_art.jnl";

// Text that differs for every copy this process or another makes.
std::string Uniek() {
    static std::atomic<unsigned long> teller{0};
    const auto ns = std::chrono::system_clock::now().time_since_epoch().count();
    return std::to_string(ns) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++teller);
}

}  // namespace

Afbeeldingen::Afbeeldingen()
    : m_Pnt("afb_art_hfd.zltd", NONE, false, false), m_Rgl("afb_art_rgl.zltd", NONE, false, false) {}

AnsiString Afbeeldingen::GetPad() const {
    const AnsiString map = GlobalSettings("Artikelen").ReadString("DataMap", "voor_dat");
    if ((map.Length() >= 2 && map[2] == ':') || map.str().rfind("\\\\", 0) == 0) return map;
    return Administratie::Object()->Pad() + "\\" + map;
}

AnsiString Afbeeldingen::GetVolledigPad(const AnsiString& naam) const {
    return GetPad() + "\\" + naam.SubString(1, 2) + "\\" + naam.SubString(3, 1) + "\\" + naam;
}

AnsiString Afbeeldingen::KopieerNieuweAfbeelding(const AnsiString& bron) {
    const AnsiString extensie = ExtractFileExt(bron);
    const AnsiString d = ZltCrypt::Md5Sum(bron.str() + "\n" + Uniek());
    const AnsiString map = GetPad() + "\\" + d.SubString(1, 2) + "\\" + d.SubString(3, 1);
    const AnsiString doel = map + "\\" + d + extensie;
    std::string bronNative, doelNative, inhoud;
    const bool gelukt = ForceDirectories(map) && sys::MapPath(bron, bronNative) &&
                        sys::MapPath(doel, doelNative) && sys::ReadFile(bronNative, inhoud) &&
                        sys::ReplaceFileAtomically(doelNative, inhoud);
    if (!gelukt)
        throw EMRuntime("Kan afbeelding niet kopieren, bron: " + bron + " doel: " + doel,
                        ZT_OPERATION_LOCATION("Afbeeldingen::KopieerNieuweAfbeelding"));
    return d + extensie;
}

void Afbeeldingen::VerwijderBestand(const AnsiString& naam) {
    // A name too short for the sub-folders names no file of the image folder.
    if (naam.Length() < 3) return;
    const AnsiString pad = GetVolledigPad(naam);
    if (DeleteFile(pad)) return;
    std::string native;
    struct stat st;
    if (sys::MapPath(pad, native) && ::lstat(native.c_str(), &st) != 0 && errno == ENOENT) return;
    throw EMRuntime("Kan oude afbeelding niet verwijderen: " + pad,
                    ZT_OPERATION_LOCATION("Afbeeldingen::VerwijderBestand"));
}

std::vector<Afbeelding> Afbeeldingen::GetArtikelAfbeeldingen(long /*kaartnr*/, long recnr) {
    std::vector<Afbeelding> lijst;
    const artikel_afbeelding_pnt kop = m_Pnt.Record(static_cast<int32_t>(recnr));
    KetenLoop loop(m_Rgl, artikel_afbeelding::ReservedRecs());
    for (int32_t nr = kop.eerste; nr > 0;) {
        loop.Stap(nr, "Afbeeldingen::GetArtikelAfbeeldingen");
        const artikel_afbeelding rec = m_Rgl.Record(nr);
        Afbeelding a;
        a.volgnr = rec.volgnr;
        a.datum = rec.datum;
        const AnsiString naam = LeesNaamVeld(rec.naam, sizeof rec.naam);
        if (naam.Length() >= 20) a.pad = GetVolledigPad(naam);
        lijst.push_back(a);
        nr = rec.volgende;
    }
    return lijst;
}

void Afbeeldingen::OpslaanArtikelAfb(long kaartnr, long recnr, int volgnr, const AnsiString& bron) {
    OpslaanArtikelAfbImpl(kaartnr, recnr, volgnr, KopieerNieuweAfbeelding(bron));
}

void Afbeeldingen::OpslaanArtikelAfbImpl(long kaartnr, long recnr, int volgnr, const AnsiString& naam) {
    const int32_t pnt = static_cast<int32_t>(recnr);
    const TDateTime nu = Now();
    // A new record, its neighbours and the pointer change together.
    RecordJournal journaal(kJournaal);
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Rgl);
    artikel_afbeelding_pnt kop = m_Pnt.Record(pnt);

    auto nieuw = [&] {
        artikel_afbeelding rec = LeegRecord<artikel_afbeelding>();
        rec.kaartnr = static_cast<int32_t>(kaartnr);
        rec.volgnr = volgnr;
        SchrijfNaamVeld(rec.naam, 63, naam);
        rec.datum = nu;
        const int32_t nr = m_Rgl.GetFreeRecord();
        m_Rgl.Store(nr, rec);
        return nr;
    };

    if (kop.eerste <= 0) {
        kop.kaartnr = static_cast<int32_t>(kaartnr);
        kop.eerste = nieuw();
        m_Pnt.Store(pnt, kop);
        journaal.Commit();
        return;
    }
    KetenLoop loop(m_Rgl, artikel_afbeelding::ReservedRecs());
    int32_t vorige = 0;
    for (int32_t nr = kop.eerste; nr > 0;) {
        loop.Stap(nr, "Afbeeldingen::OpslaanArtikelAfbImpl");
        artikel_afbeelding rec = m_Rgl.Record(nr);
        if (rec.volgnr == volgnr) {
            VerwijderBestand(LeesNaamVeld(rec.naam, sizeof rec.naam));
            std::memset(rec.naam, 0, sizeof rec.naam);
            SchrijfNaamVeld(rec.naam, 63, naam);
            rec.datum = nu;
            m_Rgl.Store(nr, rec);
            journaal.Commit();
            return;
        }
        if (rec.volgnr > volgnr) {
            const int32_t nieuwNr = nieuw();
            artikel_afbeelding n = m_Rgl.Record(nieuwNr);
            n.vorige = vorige;
            n.volgende = nr;
            m_Rgl.Store(nieuwNr, n);
            rec = m_Rgl.Record(nr);
            rec.vorige = nieuwNr;
            m_Rgl.Store(nr, rec);
            if (vorige > 0) {
                artikel_afbeelding v = m_Rgl.Record(vorige);
                v.volgende = nieuwNr;
                m_Rgl.Store(vorige, v);
            } else {
                kop.eerste = nieuwNr;
            }
            m_Pnt.Store(pnt, kop);
            journaal.Commit();
            return;
        }
        vorige = nr;
        nr = rec.volgende;
    }
    const int32_t nieuwNr = nieuw();
    artikel_afbeelding n = m_Rgl.Record(nieuwNr);
    n.vorige = vorige;
    m_Rgl.Store(nieuwNr, n);
    artikel_afbeelding v = m_Rgl.Record(vorige);
    v.volgende = nieuwNr;
    m_Rgl.Store(vorige, v);
    m_Pnt.Store(pnt, kop);
    journaal.Commit();
}

void Afbeeldingen::VerwijderArtikelAfb(long /*kaartnr*/, long recnr, int volgnr) {
    const int32_t pnt = static_cast<int32_t>(recnr);
    RecordJournal journaal(kJournaal);
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Rgl);
    artikel_afbeelding_pnt kop = m_Pnt.Record(pnt);
    KetenLoop loop(m_Rgl, artikel_afbeelding::ReservedRecs());
    for (int32_t nr = kop.eerste; nr > 0;) {
        loop.Stap(nr, "Afbeeldingen::VerwijderArtikelAfb");
        artikel_afbeelding rec = m_Rgl.Record(nr);
        if (rec.volgnr > volgnr) return;
        if (rec.volgnr != volgnr) {
            nr = rec.volgende;
            continue;
        }
        VerwijderBestand(LeesNaamVeld(rec.naam, sizeof rec.naam));
        if (rec.vorige == 0 && kop.eerste != nr)
            throw EMRuntime("vn is 0 terwijl eerste ongelijk aan recnr is!",
                            ZT_OPERATION_LOCATION("Afbeeldingen::VerwijderArtikelAfb"));
        if (rec.vorige > 0) {
            artikel_afbeelding v = m_Rgl.Record(rec.vorige);
            v.volgende = rec.volgende;
            m_Rgl.Store(rec.vorige, v);
        } else {
            kop.eerste = rec.volgende;
        }
        if (rec.volgende > 0) {
            artikel_afbeelding v = m_Rgl.Record(rec.volgende);
            v.vorige = rec.vorige;
            m_Rgl.Store(rec.volgende, v);
        }
        rec.vorige = 0;
        rec.volgende = 0;
        m_Rgl.Store(nr, rec);
        m_Pnt.Store(pnt, kop);
        journaal.Commit();
        return;
    }
}

}  // namespace ztlib

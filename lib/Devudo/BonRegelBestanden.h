#pragma once
// Receipt lines kept on disk as a chain of line records: the older layout of
// a line record with two parallel extensions (booked transactions, tables,
// open customers, the queue) through BonRegelBestanden, and the newer single
// record on four caches (orders, registrations, the employee queue). Each
// line keeps its revenue split and preparation methods as chains of their
// own and its receipt texts as a text list. Files with a year format take
// the booking year; a year below 1 addresses the plain files.
//
// These routines lock nothing: the caller holds the lock of the files and
// usually a journal scope around a store or a delete.
#include <cstdint>
#include <vector>

#include "Devudo/Bereidingswijze.h"
#include "Devudo/BonRegelRecords.h"
#include "Devudo/KasRecords.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"

namespace Devudo {

class ArtikelSource;
class t_BonRegel;

using t_FileArtRgls = ztlib::RecordCache<tv_kas_art_rgls>;
using t_FileArtRglsEx = ztlib::RecordCache<tv_kas_art_rgls_ex>;
using t_FileArtRglsEx2 = ztlib::RecordCache<tv_kas_art_rgls_ex2>;
using t_FileArtRgls2 = ztlib::RecordCache<tv_kas_art_rgls2>;
using t_FileRglsOmzet = ztlib::RecordCache<tv_kas_rgls_omzet>;
using t_FileBereidingswijzen = ztlib::RecordCache<bereidingswijze>;

// The six files of the older layout, opened read-write without flushing
// after every write.
class BonRegelBestanden {
public:
    BonRegelBestanden(ztlib::t_Format format, const AnsiString& regels, const AnsiString& regelsEx,
                      const AnsiString& regelsEx2, const AnsiString& omzet,
                      const AnsiString& bereidingswijzen, const AnsiString& teksten);

    t_FileArtRgls Regels;
    t_FileArtRglsEx RegelsEx;
    t_FileArtRglsEx2 RegelsEx2;
    t_FileRglsOmzet Omzet;
    t_FileBereidingswijzen Bereidingswijzen;
    ztlib::t_TekstCache Teksten;

    void FlushAll();
};

// A preparation method as a record (the chain fields and owner left 0) and
// back.
bereidingswijze BereidingswijzeNaarRecord(const Bereidingswijze& wijze);
Bereidingswijze RecordNaarBereidingswijze(const bereidingswijze& rec);

// Appends one record per method, in order, owned by line record eigenaar.
void OpslaanBereidingswijzen(const std::vector<Bereidingswijze>& wijzen, int jaar, long eigenaar,
                             t_FileBereidingswijzen& bestand, long& kop, long& staart);
// Appends the methods of the chain from kop.
void InlezenBereidingswijzen(std::vector<Bereidingswijze>& wijzen, t_FileBereidingswijzen& bestand, int jaar,
                             long kop);
// Appends one record per split line owned by line record eigenaar; returns
// the number of split lines.
int OpslaanOmzetRegels(int jaar, const ztlib::ArtikelOmzetLijst& omzetten, t_FileRglsOmzet& bestand,
                       long eigenaar, long& kop, long& staart);

// Appends the lines (each followed by its promotion-set components) to the
// chain kop .. staart (staart -1: not kept). The form with an owner also
// marks each line record with it (the document the lines belong to).
void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long& kop, long& staart,
                      BonRegelBestanden& bestanden);
void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                      BonRegelBestanden& bestanden);
void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long& kop, long& staart,
                      t_FileArtRgls2& regelBestand, t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                      ztlib::t_TekstCache& teksten);
void OpslaanBonRegels(const std::vector<t_BonRegel>& regels, int jaar, long eigenaar, long& kop, long& staart,
                      t_FileArtRgls2& regelBestand, t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen,
                      ztlib::t_TekstCache& teksten);

// Appends the lines of the chain from kop (nothing for kop below 1). With a
// source, a line of an article record gets that article's card. A set
// component before any line raises Exception "Bonregels corrupt: subregel
// van set zonder hoofdregel."; the lines read so far stay.
void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop, BonRegelBestanden& bestanden,
                      bool exclusiefBtw, ArtikelSource* bron = nullptr);
void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop, t_FileArtRgls2& regelBestand,
                      t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen, ztlib::t_TekstCache& teksten,
                      bool exclusiefBtw, ArtikelSource* bron = nullptr);
inline void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop,
                             BonRegelBestanden& bestanden, bool exclusiefBtw, ArtikelSource& bron) {
    InlezenBonRegels(regels, jaar, kop, bestanden, exclusiefBtw, &bron);
}
inline void InlezenBonRegels(std::vector<t_BonRegel>& regels, int jaar, long kop,
                             t_FileArtRgls2& regelBestand, t_FileRglsOmzet& omzet,
                             t_FileBereidingswijzen& wijzen, ztlib::t_TekstCache& teksten, bool exclusiefBtw,
                             ArtikelSource& bron) {
    InlezenBonRegels(regels, jaar, kop, regelBestand, omzet, wijzen, teksten, exclusiefBtw, &bron);
}

// Frees the chain with everything that hangs under its lines; kop becomes
// 0, and staart too when it is kept.
void VerwijderBonRegels(int jaar, long& kop, long& staart, BonRegelBestanden& bestanden);
void VerwijderBonRegels(int jaar, long& kop, long& staart, t_FileArtRgls2& regelBestand,
                        t_FileRglsOmzet& omzet, t_FileBereidingswijzen& wijzen, ztlib::t_TekstCache& teksten);

}  // namespace Devudo

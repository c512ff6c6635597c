#include "Zelto/articles/ExtraBarcodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>

#include "Zelto/EZelto.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordFile.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/FileStamp.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

const char* const kPnt = "barcodeextra.pnt";
const char* const kRgl = "barcodeextra.rgl";

std::string Sleutel(const AnsiString& tekst) {
    return AnsiLowerCase(tekst).str();
}

// The sorted list of one file as last read, with the file's stamp then.
struct Gelezen {
    sys::FileStamp stamp;
    bool vertrouwd = false;  // the stamp was settled when the file was read
    std::shared_ptr<const BarcodeExtra::Lijst> lijst;
};

std::mutex g_Lock;
std::map<std::string, Gelezen>& Gelezenen() {
    static std::map<std::string, Gelezen> alle;
    return alle;
}

// Gives the lock "voor" back on every path of a store.
class VoorHold {
public:
    explicit VoorHold(bool actief) : m_Actief(actief) {}
    VoorHold(const VoorHold&) = delete;
    VoorHold& operator=(const VoorHold&) = delete;
    ~VoorHold() {
        if (!m_Actief) return;
        try {
            UnlockFile("voor");
        } catch (const Exception&) {
        }
    }

private:
    bool m_Actief;
};

}  // namespace

// ---------------------------------------------------------------- ExBarcode

ExBarcode::ExBarcode(const WIN_barcode_extra_rgl& rec)
    : nr(rec.nr),
      pnt(rec.pnt),
      barcode(std::string(rec.barcode, strnlen(rec.barcode, sizeof rec.barcode))),
      aantal(rec.aantal),
      brutoprijs(rec.brutoprijs) {}

void ExBarcode::AssignTo(WIN_barcode_extra_rgl& rec) const {
    std::memset(&rec, 0, sizeof rec);
    rec.nr = nr;
    rec.pnt = pnt;
    const std::string& tekst = barcode.str();
    std::memcpy(rec.barcode, tekst.data(), std::min<size_t>(tekst.size(), 40));
    rec.aantal = aantal;
    rec.brutoprijs = brutoprijs;
}

bool ExBarcode::operator<(const ExBarcode& other) const {
    return Sleutel(barcode) < Sleutel(other.barcode);
}

bool ExBarcode::operator<(const AnsiString& tekst) const {
    return Sleutel(barcode) < Sleutel(tekst);
}

bool ExBarcode::operator==(const AnsiString& tekst) const {
    return Sleutel(barcode) == Sleutel(tekst);
}

// ---------------------------------------------------------------- BarcodeExtra

void BarcodeExtra::LeesAlleBarcodes() {
    m_Lijst.reset();
    m_Gelezen = false;
    const std::string native = sys::NativePath(RecordFileImpl::ResolveName(kRgl));
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        auto it = Gelezenen().find(native);
        if (it != Gelezenen().end() && it->second.vertrouwd && sys::Stamp(native) == it->second.stamp) {
            m_Lijst = it->second.lijst;
            m_Gelezen = true;
            return;
        }
    }
    // Stamp before reading: a change while reading gives another stamp next time.
    Gelezen nieuw;
    nieuw.stamp = sys::Stamp(native);
    nieuw.vertrouwd = sys::Settled(nieuw.stamp);

    auto lijst = std::make_shared<Lijst>();
    m_Vullen = lijst.get();
    try {
        RecordCache<WIN_barcode_extra_rgl> rgl(kRgl, NONE, true, true);
        rgl.Scan(2, [this](int32_t nr, const WIN_barcode_extra_rgl& rec) { return LeesFunctie(nr, rec); });
    } catch (...) {
        m_Vullen = nullptr;
        throw;
    }
    m_Vullen = nullptr;

    // Sorted by the lower-cased text; the keys are made once per entry.
    std::vector<std::string> sleutels;
    sleutels.reserve(lijst->barcodes.size());
    for (const ExBarcode& b : lijst->barcodes) sleutels.push_back(Sleutel(b.barcode));
    std::vector<size_t> volgorde(sleutels.size());
    std::iota(volgorde.begin(), volgorde.end(), 0);
    std::sort(volgorde.begin(), volgorde.end(),
              [&](size_t a, size_t b) { return sleutels[a] < sleutels[b]; });
    Lijst gesorteerd;
    gesorteerd.barcodes.reserve(volgorde.size());
    gesorteerd.sleutels.reserve(volgorde.size());
    for (size_t i : volgorde) {
        gesorteerd.barcodes.push_back(std::move(lijst->barcodes[i]));
        gesorteerd.sleutels.push_back(std::move(sleutels[i]));
    }
    nieuw.lijst = std::make_shared<const Lijst>(std::move(gesorteerd));

    m_Lijst = nieuw.lijst;
    m_Gelezen = true;
    std::lock_guard<std::mutex> lock(g_Lock);
    Gelezenen()[native] = std::move(nieuw);
}

bool BarcodeExtra::LeesFunctie(int32_t, const WIN_barcode_extra_rgl& rec) {
    if (m_Vullen && rec.nr > 0 && rec.pnt > 0) m_Vullen->barcodes.emplace_back(rec);
    return true;
}

void BarcodeExtra::UpdateBarcodes() {
    m_Gelezen = false;
    m_Lijst.reset();
}

size_t BarcodeExtra::Zoek(const std::string& sleutel) const {
    const auto& s = m_Lijst->sleutels;
    return static_cast<size_t>(std::lower_bound(s.begin(), s.end(), sleutel) - s.begin());
}

long BarcodeExtra::ZoekBarcode(const AnsiString& barcode, double& aantal, double& brutoPrijs) {
    aantal = 0.0;
    brutoPrijs = 0.0;
    if (!m_Gelezen) LeesAlleBarcodes();
    const std::string sleutel = Sleutel(barcode);
    const size_t i = Zoek(sleutel);
    if (i >= m_Lijst->sleutels.size() || m_Lijst->sleutels[i] != sleutel) return 0;
    const ExBarcode& b = m_Lijst->barcodes[i];
    aantal = b.aantal;
    brutoPrijs = b.brutoprijs;
    return b.pnt;
}

int BarcodeExtra::ZoekBarcode(const AnsiString& barcode, t_ExBarcodes& gevonden) {
    if (!m_Gelezen) LeesAlleBarcodes();
    const std::string sleutel = Sleutel(barcode);
    int aantal = 0;
    for (size_t i = Zoek(sleutel); i < m_Lijst->sleutels.size() && m_Lijst->sleutels[i] == sleutel; ++i) {
        gevonden.push_back(m_Lijst->barcodes[i]);
        ++aantal;
    }
    return aantal;
}

// ---------------------------------------------------------------- ExBarcodeAccess

ExBarcodeAccess::ExBarcodeAccess() : m_Pnt(kPnt, NONE, false, false), m_Rgl(kRgl, NONE, false, false) {}

void ExBarcodeAccess::ExtraBarcodesInlezen(long, long recNr, t_ExBarcodes& lijst) {
    lijst.clear();
    ZT_PRECONDITION(recNr > 0);
    WIN_barcode_extra_rgl rec;
    const int32_t grens = m_Rgl.RecordCount();
    int32_t stappen = 0;
    for (int32_t nr = m_Rgl.EersteRecord(rec, m_Pnt, static_cast<int32_t>(recNr), 0); nr > 0;
         nr = m_Rgl.NextRecord(0, rec)) {
        if (++stappen > grens)
            throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << AnsiString(kRgl),
                             ZT_OPERATION_LOCATION("ExBarcodeAccess::ExtraBarcodesInlezen"));
        lijst.emplace_back(rec);
    }
}

bool ExBarcodeAccess::ExtraBarcodesOpslaan(long, long recNr, const t_ExBarcodes& lijst, bool lock) {
    ZT_PRECONDITION(recNr > 0);
    if (lock && !LockFile("voor")) return false;
    VoorHold hold(lock);
    Opslaan(static_cast<int32_t>(recNr), lijst);
    return true;
}

void ExBarcodeAccess::Opslaan(int32_t recNr, const t_ExBarcodes& lijst) {
    // The old chain is freed and the new one written in one scope, so a
    // failure in between leaves the article's barcodes as they were.
    RecordJournal journaal("voor.jnl");
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Rgl);

    WIN_barcode_extra_pnt pointer = m_Pnt.Record(recNr);

    // The whole old chain goes to the front of the free list, in chain order.
    if (pointer.eerste > 0) {
        WIN_barcode_extra_rgl kop = m_Rgl.Record(1);
        const int32_t oudeVrij = kop.volgende;
        const int32_t grens = m_Rgl.RecordCount();
        int32_t stappen = 0;
        for (int32_t nr = pointer.eerste; nr > 0;) {
            if (nr == 1 || nr > grens || ++stappen > grens)
                throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << AnsiString(kRgl),
                                 ZT_OPERATION_LOCATION("ExBarcodeAccess::ExtraBarcodesOpslaan"));
            const int32_t volgende = m_Rgl.Record(nr).volgende;
            WIN_barcode_extra_rgl vrij{};
            vrij.volgende = volgende > 0 ? volgende : oudeVrij;
            m_Rgl.Store(nr, vrij);
            nr = volgende;
        }
        kop = m_Rgl.Record(1);
        kop.volgende = pointer.eerste;
        m_Rgl.Store(1, kop);
    }
    pointer.eerste = 0;
    pointer.laatste = 0;

    if (lijst.empty()) {
        std::memset(&pointer, 0, sizeof pointer);
    } else {
        for (const ExBarcode& b : lijst) {
            WIN_barcode_extra_rgl rec;
            b.AssignTo(rec);
            const int32_t nr = m_Rgl.GetFreeRecord();
            m_Rgl.Store(nr, rec);
            m_Rgl.VoegAchterKetting(nr, 0, pointer.eerste, pointer.laatste);
        }
    }
    m_Pnt.Store(recNr, pointer);
    journaal.Commit();
}

void ExBarcodeAccess::CloseAll() {
    m_Pnt.CloseAll();
    m_Rgl.CloseAll();
}

// ---------------------------------------------------------------- delete check

void ExtraBarcodesVerwCtrl::Setup(const AnsiString&) {}

void ExtraBarcodesVerwCtrl::TearDown() {
    m_Access.CloseAll();
}

int ExtraBarcodesVerwCtrl::Controleer(long kaartNr, long recNr, AnsiString& melding) {
    t_ExBarcodes lijst;
    m_Access.ExtraBarcodesInlezen(kaartNr, recNr, lijst);
    if (lijst.empty()) return 0;
    melding = _TAAL("Extra barcodes");
    return 1;
}

void ExtraBarcodesVerwCtrl::Verwijder(long kaartNr, long recNr) {
    // The register holds the lock "voor" already.
    m_Access.ExtraBarcodesOpslaan(kaartNr, recNr, t_ExBarcodes(), false);
}

}  // namespace ztlib

#include "Devudo/FashionKmb.h"

#include <algorithm>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

namespace {

const char* const kLock = "fsh";
const char* const kJournaal = "fsh.jnl";
constexpr int32_t kBlokGrootte = 512;

bool NaamToevoegen(std::vector<AnsiString>& lijst, unsigned& aantal, const AnsiString& naam) {
    if (std::find(lijst.begin(), lijst.end(), naam) != lijst.end()) return false;
    lijst.push_back(naam);
    ++aantal;
    return true;
}

AnsiString NaamVan(const std::vector<AnsiString>& lijst, int n) {
    if (n < 1 || n > static_cast<int>(lijst.size())) return AnsiString();
    return lijst[static_cast<size_t>(n - 1)];
}

void NaamWijzigen(std::vector<AnsiString>& lijst, int n, const AnsiString& naam) {
    if (n < 1 || n > static_cast<int>(lijst.size())) return;
    lijst[static_cast<size_t>(n - 1)] = naam;
}

}  // namespace

FashionKmb::FashionKmb()
    : m_Voor(std::make_unique<ztlib::TBestSource>("voor")),
      t_FileHfd("fshkmb.pnt", ztlib::NONE, false, false),
      t_FileSub("fshkmb.sub", ztlib::NONE, false, false),
      m_Kleuren("fshkmbkl.tkt", ztlib::NONE, false, false),
      m_Maten("fshkmbma.tkt", ztlib::NONE, false, false) {
    Blob();
}

FashionKmb::~FashionKmb() = default;

ztlib::BlobFile& FashionKmb::Blob() {
    if (!m_Blob) m_Blob = std::make_unique<ztlib::BlobFile>("fshkmb.idx", kBlokGrootte);
    return *m_Blob;
}

void FashionKmb::CloseAll() {
    t_FileHfd.CloseAll();
    t_FileSub.CloseAll();
    m_Kleuren.CloseAll();
    m_Maten.CloseAll();
    m_Voor->CloseBest();
    // Opened again by its next use, on the administration selected then.
    m_Blob.reset();
}

bool FashionKmb::Lock() {
    CloseAll();
    return ztlib::LockFile(kLock);
}

bool FashionKmb::Unlock() {
    CloseAll();
    return ztlib::UnlockFile(kLock);
}

void FashionKmb::Journaal(ztlib::RecordJournal& journaal) {
    journaal.Attach(t_FileHfd);
    journaal.Attach(t_FileSub);
    journaal.Attach(m_Kleuren);
    journaal.Attach(m_Maten);
    journaal.Attach(Blob());
}

// ---------------------------------------------------------------- lists

void FashionKmb::SetArtikel(long artNr, long artNrPnt) {
    ArtNr = artNr;
    ArtNrPnt = artNrPnt;
}

bool FashionKmb::InlezenKmb(long artNr, long artNrPnt) {
    SetArtikel(artNr, artNrPnt);
    return GetKmb();
}

bool FashionKmb::GetKmb() {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    Kleuren.clear();
    Maten.clear();
    AantalKleuren = AantalMaten = 0;
    long kaartNr = 0;
    m_Voor->ReadRecord(nullptr, ArtNrPnt, &kaartNr);
    if (kaartNr != ArtNr) return false;
    const fashion_kmb_hfd_strukt hfd = t_FileHfd.Record(static_cast<int32_t>(ArtNrPnt));
    if (hfd.ArtNr != ArtNr) return false;
    if (hfd.KleurLijst > 0) ztlib::LeesTekstLijstFile(m_Kleuren, hfd.KleurLijst, Kleuren);
    if (hfd.MaatLijst > 0) ztlib::LeesTekstLijstFile(m_Maten, hfd.MaatLijst, Maten);
    AantalKleuren = static_cast<unsigned>(Kleuren.size());
    AantalMaten = static_cast<unsigned>(Maten.size());
    return true;
}

bool FashionKmb::PutKmb() {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    CloseAll();
    if (!Lock()) return false;
    try {
        // Both lists and the pointer record that names them change together.
        ztlib::RecordJournal journaal(kJournaal);
        Journaal(journaal);
        const int32_t pnt = static_cast<int32_t>(ArtNrPnt);
        fashion_kmb_hfd_strukt hfd = t_FileHfd.Record(pnt);
        hfd.ArtNr = static_cast<int32_t>(ArtNr);
        hfd.KleurLijst =
            static_cast<int32_t>(ztlib::SchrijfTekstLijstFile(m_Kleuren, hfd.KleurLijst, Kleuren, ArtNrPnt));
        hfd.MaatLijst =
            static_cast<int32_t>(ztlib::SchrijfTekstLijstFile(m_Maten, hfd.MaatLijst, Maten, ArtNrPnt));
        t_FileHfd.Store(pnt, hfd);
        journaal.Commit();
    } catch (...) {
        try {
            Unlock();
        } catch (...) {
        }
        throw;
    }
    Unlock();
    return true;
}

bool FashionKmb::AddKleur(const AnsiString& naam) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    return NaamToevoegen(Kleuren, AantalKleuren, naam);
}

bool FashionKmb::AddMaat(const AnsiString& naam) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    return NaamToevoegen(Maten, AantalMaten, naam);
}

AnsiString FashionKmb::GetKleur(int n) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    return NaamVan(Kleuren, n);
}

AnsiString FashionKmb::GetMaat(int n) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    return NaamVan(Maten, n);
}

void FashionKmb::ChangeKleur(int n, const AnsiString& naam) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    NaamWijzigen(Kleuren, n, naam);
}

void FashionKmb::ChangeMaat(int n, const AnsiString& naam) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    NaamWijzigen(Maten, n, naam);
}

AnsiString FashionKmb::GetKleurMaatRgl(int kleur, int maat) {
    return "K: " + GetKleur(kleur).Trim() + " / M: " + GetMaat(maat).Trim();
}

// ---------------------------------------------------------------- matrix

void FashionKmb::CreateMatrix(bool behouden) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    std::vector<stMatrix> oud;
    if (behouden) oud = Matrix;
    Matrix.assign(AantalKleuren, stMatrix(AantalMaten));
    if (!behouden || oud.empty() || Matrix.empty()) return;
    const size_t rijen = std::min(oud.size(), Matrix.size());
    const size_t kolommen = std::min(oud[0].size(), Matrix[0].size());
    for (size_t i = 0; i < rijen; ++i)
        for (size_t j = 0; j < kolommen && j < oud[i].size(); ++j) Matrix[i][j] = oud[i][j];
}

void FashionKmb::VulMatrix() {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    const int32_t eerste = t_FileHfd.Record(static_cast<int32_t>(ArtNrPnt)).EersteCel;
    t_FileSub.LoopKeten(0, eerste, [&](int32_t nr, const fashion_kmb_sub_strukt& rec) {
        stKmbElem e;
        e.Aanwezig = true;
        e.Voorraad = rec.Voorraad;
        e.Waarde1 = rec.Waarde1;
        e.Waarde2 = rec.Waarde2;
        e.SubRecNr = nr;
        SetMatrixElem(rec.Kleur, rec.Maat, e);
        return true;
    });
}

FashionKmb::stKmbElem FashionKmb::GetMatrixElem(int kleur, int maat) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    if (kleur < 1 || kleur > static_cast<int>(Matrix.size())) return stKmbElem();
    const stMatrix& rij = Matrix[static_cast<size_t>(kleur - 1)];
    if (maat < 1 || maat > static_cast<int>(rij.size())) return stKmbElem();
    return rij[static_cast<size_t>(maat - 1)];
}

void FashionKmb::SetMatrixElem(int kleur, int maat, const stKmbElem& e) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    if (kleur < 1 || kleur > static_cast<int>(Matrix.size())) return;
    stMatrix& rij = Matrix[static_cast<size_t>(kleur - 1)];
    if (maat < 1 || maat > static_cast<int>(rij.size())) return;
    rij[static_cast<size_t>(maat - 1)] = e;
}

bool FashionKmb::GetSelectieLijst(std::vector<stKmbSelectie>& lijst) const {
    lijst.clear();
    for (size_t i = 0; i < Matrix.size(); ++i)
        for (size_t j = 0; j < Matrix[i].size(); ++j)
            if (Matrix[i][j].Aantal != 0.0)
                lijst.push_back({static_cast<int>(i) + 1, static_cast<int>(j) + 1, Matrix[i][j].Aantal});
    return !lijst.empty();
}

// ---------------------------------------------------------------- header tests

bool FashionKmb::KmbAanwezig(long artNr, long artNrPnt) {
    if (artNr <= 0 || artNrPnt <= 0) return false;
    const fashion_kmb_hfd_strukt& hfd = t_FileHfd.Record(static_cast<int32_t>(artNrPnt));
    return hfd.ArtNr == artNr && hfd.KleurLijst > 0 && hfd.MaatLijst > 0;
}

bool FashionKmb::KmbInGebruik(long artNr, long artNrPnt) {
    if (artNr <= 0 || artNrPnt <= 0) return false;
    return t_FileHfd.Record(static_cast<int32_t>(artNrPnt)).EersteCel > 0;
}

bool FashionKmb::VerwijderKmb(long artNr, long artNrPnt) {
    if (artNr <= 0 || artNrPnt <= 0) return false;
    const int32_t pnt = static_cast<int32_t>(artNrPnt);
    const fashion_kmb_hfd_strukt hfd = t_FileHfd.Record(pnt);
    // Decided before the scope opens: a scope left without commit would
    // spoil the card deletion this runs inside.
    if (hfd.ArtNr != artNr || hfd.EersteCel != 0) return false;
    {
        ztlib::RecordJournal journaal(kJournaal);
        Journaal(journaal);
        if (hfd.KleurLijst > 0) ztlib::LeegTekstLijstFile(m_Kleuren, hfd.KleurLijst);
        if (hfd.MaatLijst > 0) ztlib::LeegTekstLijstFile(m_Maten, hfd.MaatLijst);
        fashion_kmb_hfd_strukt leeg{};
        t_FileHfd.Store(pnt, leeg);
        journaal.Commit();
    }
    CloseAll();
    return true;
}

// ---------------------------------------------------------------- cells

std::vector<fashion_kmb_idx_strukt> FashionKmb::LeesIndex(int32_t blob) {
    std::vector<fashion_kmb_idx_strukt> index;
    if (blob <= 0) return index;
    const long grootte = Blob().Grote(blob);
    if (grootte <= 0) return index;
    std::vector<uint8_t> data(static_cast<size_t>(grootte));
    Blob().Inlezen(blob, data.data());
    index.resize(data.size() / sizeof(fashion_kmb_idx_strukt));
    std::memcpy(index.data(), data.data(), index.size() * sizeof(fashion_kmb_idx_strukt));
    return index;
}

int32_t FashionKmb::ZoekCel(int32_t blob, int kleur, int maat) {
    for (const fashion_kmb_idx_strukt& e : LeesIndex(blob))
        if (e.Kleur == kleur && e.Maat == maat && e.SubRecNr > 0) return e.SubRecNr;
    return 0;
}

int32_t FashionKmb::NieuweCel(fashion_kmb_sub_strukt rec, int kleur, int maat) {
    const int32_t pnt = static_cast<int32_t>(ArtNrPnt);
    const int32_t nr = t_FileSub.GetFreeRecord();
    rec.ArtNr = static_cast<int32_t>(ArtNr);
    rec.Kleur = static_cast<int16_t>(kleur);
    rec.Maat = static_cast<int16_t>(maat);
    rec.Vorige = rec.Volgende = 0;
    t_FileSub.Store(nr, rec);
    t_FileSub.VoegAchterKetting(nr, 0, t_FileHfd, pnt, 0);

    const int32_t blob = t_FileHfd.Record(pnt).IndexBlob;
    std::vector<fashion_kmb_idx_strukt> index = LeesIndex(blob);
    index.push_back({static_cast<uint8_t>(kleur), static_cast<uint8_t>(maat), nr});
    const int lengte = static_cast<int>(index.size() * sizeof(fashion_kmb_idx_strukt));
    if (blob > 0) {
        Blob().Vervang(blob, index.data(), lengte);
    } else {
        const long nieuw = Blob().Nieuw(index.data(), lengte);
        fashion_kmb_hfd_strukt hfd = t_FileHfd.Record(pnt);
        hfd.IndexBlob = static_cast<int32_t>(nieuw);
        t_FileHfd.Store(pnt, hfd);
    }
    return nr;
}

FashionKmb::stKmbElem FashionKmb::LoadElem(int kleur, int maat) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    stKmbElem e;
    if (kleur <= 0 || maat <= 0) return e;
    const int32_t nr = ZoekCel(t_FileHfd.Record(static_cast<int32_t>(ArtNrPnt)).IndexBlob, kleur, maat);
    if (nr <= 0) return e;
    const fashion_kmb_sub_strukt& rec = t_FileSub.Record(nr);
    e.Aanwezig = true;
    e.Voorraad = rec.Voorraad;
    e.Waarde1 = rec.Waarde1;
    e.Waarde2 = rec.Waarde2;
    e.SubRecNr = nr;
    return e;
}

bool FashionKmb::SaveElem(int kleur, int maat, const stKmbElem& e) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    if (kleur < 1 || maat < 1) return false;
    ztlib::RecordJournal journaal(kJournaal);
    Journaal(journaal);
    fashion_kmb_sub_strukt rec{};
    bool nieuw = e.SubRecNr == 0;
    if (!nieuw) {
        rec = t_FileSub.Record(static_cast<int32_t>(e.SubRecNr));
        if (rec.ArtNr != ArtNr) {
            nieuw = true;
            rec = fashion_kmb_sub_strukt{};
        }
    }
    rec.Voorraad = e.Voorraad;
    rec.Waarde1 = e.Waarde1;
    rec.Waarde2 = e.Waarde2;
    if (nieuw)
        NieuweCel(rec, kleur, maat);
    else
        t_FileSub.Store(static_cast<int32_t>(e.SubRecNr), rec);
    journaal.Commit();
    return true;
}

bool FashionKmb::UpdateElem(int kleur, int maat, double aantal) {
    ZT_PRECONDITION(ArtNr > 0 && ArtNrPnt > 0);
    if (kleur < 1 || maat < 1) return false;
    ztlib::RecordJournal journaal(kJournaal);
    Journaal(journaal);
    const int32_t nr = ZoekCel(t_FileHfd.Record(static_cast<int32_t>(ArtNrPnt)).IndexBlob, kleur, maat);
    if (nr > 0) {
        fashion_kmb_sub_strukt rec = t_FileSub.Record(nr);
        rec.Voorraad = rondaf(rec.Voorraad + aantal, 4);
        t_FileSub.Store(nr, rec);
    } else {
        fashion_kmb_sub_strukt rec{};
        rec.Voorraad = aantal;
        NieuweCel(rec, kleur, maat);
    }
    journaal.Commit();
    return true;
}

double FashionKmb::GetVoorraad(long artNr, long artNrPnt, int kleur, int maat) {
    if (kleur < 1 || maat < 1) return 0.0;
    SetArtikel(artNr, artNrPnt);
    return LoadElem(kleur, maat).Voorraad;
}

bool FashionKmb::UpdateVoorraad(long artNr, long artNrPnt, int kleur, int maat, double aantal) {
    if (kleur < 1 || maat < 1) return false;
    SetArtikel(artNr, artNrPnt);
    return UpdateElem(kleur, maat, aantal);
}

// ---------------------------------------------------------------- delete check

void FashionKmbVerwCtrl::Setup(const AnsiString&) {}

void FashionKmbVerwCtrl::TearDown() {
    m_Kmb.CloseAll();
}

int FashionKmbVerwCtrl::Controleer(long kaartNr, long recNr, AnsiString& tekst) {
    if (m_Kmb.KmbInGebruik(kaartNr, recNr)) {
        tekst = _TAAL("Er staat voorraad op bepaalde kleuren en maten");
        return 2;
    }
    if (m_Kmb.KmbAanwezig(kaartNr, recNr)) {
        tekst = _TAAL("Kleuren en maten");
        return 1;
    }
    return 0;
}

void FashionKmbVerwCtrl::Verwijder(long kaartNr, long recNr) {
    m_Kmb.VerwijderKmb(kaartNr, recNr);
}

}  // namespace Devudo

void _BestVerwijderControle_devudo() {
    ztlib::BestVerwijderControleRegister::Register(new Devudo::FashionKmbVerwCtrl());
}

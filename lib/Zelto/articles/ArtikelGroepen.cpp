#include "Zelto/articles/ArtikelGroepen.h"

#include <cstring>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/articles/Keten.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/RecordJournal.h"

namespace ztlib {

namespace {

constexpr int32_t kWortel = 2;
constexpr int kGroepen = 0;
constexpr int kArtikelen = 1;
const char* const kJournaal = "artlst.jnl";

void NaamInVeld(WIN_art_lst_hfd& r, const AnsiString& naam) {
    std::memset(r.naam, 0, sizeof r.naam);
    SchrijfNaamVeld(r.naam, 79, naam);
}

}  // namespace

ArtGroep::ArtGroep() : tekst(new TStringList) {}

ArtGroep::ArtGroep(const AnsiString& n, int32_t r) : naam(n), tekst(new TStringList), rec(r) {}

ArtGroep::ArtGroep(const ArtGroep& ander)
    : naam(ander.naam),
      heeftArtikelen(ander.heeftArtikelen),
      heeftTekst(ander.heeftTekst),
      artikelen(ander.artikelen),
      tekst(new TStringList),
      subGroepen(ander.subGroepen),
      rec(ander.rec) {
    tekst->Assign(ander.tekst);
}

ArtGroep& ArtGroep::operator=(const ArtGroep& ander) {
    if (this == &ander) return *this;
    naam = ander.naam;
    heeftArtikelen = ander.heeftArtikelen;
    heeftTekst = ander.heeftTekst;
    artikelen = ander.artikelen;
    tekst->Assign(ander.tekst);
    subGroepen = ander.subGroepen;
    rec = ander.rec;
    return *this;
}

ArtGroep::~ArtGroep() {
    delete tekst;
}

ArtikelGroepenMN::ArtikelGroepenMN()
    : m_Hfd("artlst.hfd", NONE, false, true),
      m_Ex("artlstex.hfd", NONE, false, true),
      m_Sub("artlst.sub", NONE, false, true) {}

ArtikelGroepenMN::~ArtikelGroepenMN() {
    m_Hfd.CloseAll();
    m_Ex.CloseAll();
    m_Sub.CloseAll();
}

BlobFile& ArtikelGroepenMN::Teksten() {
    if (!m_Tkt) m_Tkt = std::make_unique<BlobFile>("artlst.tkt", 256);
    return *m_Tkt;
}

// Every file of the tree joins the scope.
void ArtikelGroepenMN::Koppel(RecordJournal& journaal) {
    journaal.Attach(m_Hfd);
    journaal.Attach(m_Ex);
    journaal.Attach(m_Sub);
    journaal.Attach(Teksten());
}

bool ArtikelGroepenMN::getGroepen(const ArtGroep* ouder, std::vector<ArtGroep>& groepen,
                                  t_ArtGroepReadOptions opties) {
    groepen.clear();
    const int32_t o = ouder ? ouder->rec : kWortel;
    // One walk over the whole tree: a group is met at most once.
    KetenLoop loop(m_Hfd, WIN_art_lst_hfd::ReservedRecs());
    LeesGroepen(o, groepen, opties, loop);
    return true;
}

void ArtikelGroepenMN::LeesGroepen(int32_t ouder, std::vector<ArtGroep>& groepen,
                                   t_ArtGroepReadOptions opties, KetenLoop& loop) {
    for (int32_t n = m_Hfd.Record(ouder).eersteGroep; n > 0;) {
        loop.Stap(n, "ArtikelGroepenMN::getGroepen");
        const WIN_art_lst_hfd r = m_Hfd.Record(n);
        ArtGroep g(LeesNaamVeld(r.naam, sizeof r.naam).Trim(), n);
        g.heeftArtikelen = r.eersteArtikel > 0;
        g.heeftTekst = m_Ex.Record(n).tekstBlok > 0;
        if (opties.Contains(agArtikelen)) getArtikelen(&g, g.artikelen);
        if (opties.Contains(agTekst)) getTekst(&g, g.tekst);
        if (opties.Contains(agSubGroepen)) LeesGroepen(n, g.subGroepen, opties, loop);
        groepen.push_back(g);
        n = r.volgende;
    }
}

bool ArtikelGroepenMN::getArtikelen(const ArtGroep* groep, std::vector<Artikel>& artikelen) {
    if (!groep) return false;
    artikelen.clear();
    KetenLoop loop(m_Sub, WIN_art_lst_sub::ReservedRecs());
    for (int32_t n = m_Hfd.Record(groep->rec).eersteArtikel; n > 0;) {
        loop.Stap(n, "ArtikelGroepenMN::getArtikelen");
        const WIN_art_lst_sub r = m_Sub.Record(n);
        artikelen.push_back(Artikel{r.nummer1, r.nummer2});
        n = r.volgende;
    }
    return true;
}

void ArtikelGroepenMN::setArtikelen(const ArtGroep* groep, const std::vector<Artikel>& artikelen) {
    ZT_PRECONDITION(groep != NULL);
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    m_Sub.VerwijderKetting(0, m_Hfd, groep->rec, kArtikelen);
    for (const Artikel& a : artikelen) {
        WIN_art_lst_sub r = LeegRecord<WIN_art_lst_sub>();
        r.groep = groep->rec;
        r.nummer1 = a.nummer1;
        r.nummer2 = a.nummer2;
        const int32_t c = m_Sub.GetFreeRecord();
        m_Sub.Store(c, r);
        m_Sub.VoegAchterKetting(c, 0, m_Hfd, groep->rec, kArtikelen);
    }
    journaal.Commit();
}

bool ArtikelGroepenMN::getTekst(const ArtGroep* groep, TStrings* tekst) {
    ZT_PRECONDITION(groep != NULL);
    ZT_PRECONDITION(tekst != NULL);
    tekst->Clear();
    AnsiString inhoud;
    getTekst(groep, inhoud);
    if (!inhoud.IsEmpty()) tekst->Text = inhoud;
    return true;
}

bool ArtikelGroepenMN::getTekst(const ArtGroep* groep, AnsiString& tekst) {
    ZT_PRECONDITION(groep != NULL);
    const int32_t blok = m_Ex.Record(groep->rec).tekstBlok;
    if (blok <= 0) return true;
    BlobFile& tkt = Teksten();
    const long grootte = tkt.Grote(blok);
    std::string buffer(static_cast<size_t>(grootte > 0 ? grootte : 0), '\0');
    if (grootte > 0) tkt.Inlezen(blok, buffer.data());
    // The text ends at its zero byte.
    tekst = AnsiString(std::string(buffer.c_str()));
    return true;
}

void ArtikelGroepenMN::setTekst(const ArtGroep* groep, TStrings* tekst) {
    ZT_PRECONDITION(groep != NULL);
    ZT_PRECONDITION(tekst != NULL);
    const std::string inhoud = AnsiString(tekst->Text).str();
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    WIN_art_lst_hfd_ex ex = m_Ex.Record(groep->rec);
    const int32_t oud = ex.tekstBlok;
    if (inhoud.empty() && oud > 0) {
        Teksten().Verwijder(oud);
        ex.tekstBlok = 0;
    } else if (!inhoud.empty() || oud <= 0) {
        // The text with its terminating zero.
        if (oud > 0)
            Teksten().Vervang(oud, inhoud.c_str(), static_cast<int>(inhoud.size() + 1));
        else
            ex.tekstBlok =
                static_cast<int32_t>(Teksten().Nieuw(inhoud.c_str(), static_cast<int>(inhoud.size() + 1)));
    }
    if (ex.tekstBlok != oud) m_Ex.Store(groep->rec, ex);
    journaal.Commit();
}

int32_t ArtikelGroepenMN::NieuwRecord(const AnsiString& naam, int32_t ouder) {
    WIN_art_lst_hfd r = LeegRecord<WIN_art_lst_hfd>();
    NaamInVeld(r, naam);
    r.ouder = ouder;
    const int32_t n = m_Hfd.GetFreeRecord();
    m_Hfd.Store(n, r);
    return n;
}

ArtGroep ArtikelGroepenMN::createGroep(const ArtGroep* ouder, const AnsiString& naam) {
    const int32_t o = ouder ? ouder->rec : kWortel;
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    const int32_t n = NieuwRecord(naam, o);
    m_Hfd.VoegAchterKetting(n, kGroepen, m_Hfd, o, kGroepen);
    journaal.Commit();
    return ArtGroep(naam, n);
}

ArtGroep ArtikelGroepenMN::createGroepBefore(const ArtGroep* before, const AnsiString& naam) {
    ZT_PRECONDITION(before != NULL);
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    const int32_t v = before->rec;
    const int32_t ouder = m_Hfd.Record(v).ouder;
    const int32_t n = NieuwRecord(naam, ouder);
    const int32_t vorige = m_Hfd.Record(v).vorige;
    WIN_art_lst_hfd r = m_Hfd.Record(n);
    r.vorige = vorige;
    r.volgende = v;
    m_Hfd.Store(n, r);
    if (vorige > 0) {
        WIN_art_lst_hfd p = m_Hfd.Record(vorige);
        p.volgende = n;
        m_Hfd.Store(vorige, p);
    } else {
        WIN_art_lst_hfd o = m_Hfd.Record(ouder);
        o.eersteGroep = n;
        m_Hfd.Store(ouder, o);
    }
    WIN_art_lst_hfd rv = m_Hfd.Record(v);
    rv.vorige = n;
    m_Hfd.Store(v, rv);
    journaal.Commit();
    return ArtGroep(naam, n);
}

void ArtikelGroepenMN::wijzigGroepNaam(const ArtGroep* groep, const AnsiString& naam) {
    if (!groep) return;
    WIN_art_lst_hfd r = m_Hfd.Record(groep->rec);
    NaamInVeld(r, naam);
    m_Hfd.Store(groep->rec, r);
}

void ArtikelGroepenMN::destroyGroep(const ArtGroep* groep) {
    ZT_PRECONDITION(groep != NULL);
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    const int32_t nr = groep->rec;
    const WIN_art_lst_hfd r = m_Hfd.Record(nr);
    destroySubLijsten(r.eersteGroep, r.eersteArtikel, m_Ex.Record(nr).tekstBlok);
    m_Hfd.NeemUitKetting(nr, kGroepen, m_Hfd, r.ouder, kGroepen);
    m_Hfd.FreeRecord(nr);
    m_Ex.Store(nr, LeegRecord<WIN_art_lst_hfd_ex>());
    journaal.Commit();
}

void ArtikelGroepenMN::destroySubLijsten(int32_t eersteGroep, int32_t eersteArtikel, int32_t tekstBlok) {
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    KetenLoop loop(m_Hfd, WIN_art_lst_hfd::ReservedRecs());
    VrijGroepen(eersteGroep, eersteArtikel, tekstBlok, loop);
    journaal.Commit();
}

void ArtikelGroepenMN::VrijGroepen(int32_t eersteGroep, int32_t eersteArtikel, int32_t tekstBlok,
                                   KetenLoop& loop) {
    if (eersteGroep > 0) {
        for (int32_t g = eersteGroep; g > 0;) {
            loop.Stap(g, "ArtikelGroepenMN::destroySubLijsten");
            const WIN_art_lst_hfd r = m_Hfd.Record(g);
            const int32_t volgende = r.volgende;
            VrijGroepen(r.eersteGroep, r.eersteArtikel, m_Ex.Record(g).tekstBlok, loop);
            WIN_art_lst_hfd vrij = LeegRecord<WIN_art_lst_hfd>();
            // The last group of the list links to the free list as the
            // groups freed below it have left it.
            vrij.volgende = volgende > 0 ? volgende : m_Hfd.Record(1).volgende;
            m_Hfd.Store(g, vrij);
            m_Ex.Store(g, LeegRecord<WIN_art_lst_hfd_ex>());
            g = volgende;
        }
        WIN_art_lst_hfd kop = m_Hfd.Record(1);
        kop.volgende = eersteGroep;
        m_Hfd.Store(1, kop);
    }
    if (eersteArtikel > 0) {
        int32_t eerste = eersteArtikel, laatste = -1;
        m_Sub.VerwijderKetting(0, eerste, laatste);
    }
    if (tekstBlok > 0) Teksten().Verwijder(tekstBlok);
}

int ArtikelGroepenMN::Wissel(const ArtGroep* groep, bool omlaag) {
    ZT_PRECONDITION(groep != NULL);
    const int32_t a = groep->rec;
    WIN_art_lst_hfd ra = m_Hfd.Record(a);
    // b: the sibling to pass; naar/terug: the links towards it and back.
    const int32_t b = omlaag ? ra.volgende : ra.vorige;
    if (b == 0) return 0;
    RecordJournal journaal(kJournaal);
    Koppel(journaal);
    WIN_art_lst_hfd p = m_Hfd.Record(ra.ouder);
    auto naar = [&](WIN_art_lst_hfd& r) -> int32_t& { return omlaag ? r.volgende : r.vorige; };
    auto terug = [&](WIN_art_lst_hfd& r) -> int32_t& { return omlaag ? r.vorige : r.volgende; };
    int32_t& pVoor = omlaag ? p.eersteGroep : p.laatsteGroep;
    int32_t& pNa = omlaag ? p.laatsteGroep : p.eersteGroep;

    const int32_t c = terug(ra);
    if (c > 0) {
        WIN_art_lst_hfd rc = m_Hfd.Record(c);
        naar(rc) = b;
        m_Hfd.Store(c, rc);
    } else {
        pVoor = b;
    }
    WIN_art_lst_hfd rb = m_Hfd.Record(b);
    const int32_t bTerug = terug(ra);
    naar(ra) = naar(rb);
    naar(rb) = a;
    terug(ra) = b;
    terug(rb) = bTerug;
    m_Hfd.Store(b, rb);
    m_Hfd.Store(a, ra);
    const int32_t d = naar(ra);
    if (d > 0) {
        WIN_art_lst_hfd rd = m_Hfd.Record(d);
        terug(rd) = a;
        m_Hfd.Store(d, rd);
    } else {
        pNa = a;
    }
    m_Hfd.Store(ra.ouder, p);
    journaal.Commit();
    return 1;
}

int ArtikelGroepenMN::GroepOmlaag(const ArtGroep* groep) {
    return Wissel(groep, true);
}

int ArtikelGroepenMN::GroepOmhoog(const ArtGroep* groep) {
    return Wissel(groep, false);
}

}  // namespace ztlib

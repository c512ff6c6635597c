#include "Devudo/MutatieCursor.h"

#include "Devudo/ArtikelSource.h"
#include "Devudo/KasBestanden.h"
#include "Zelto/text/Kalender.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

template <class C>
void OpenKas(C& cache, const AnsiString& naam, int zadir) {
    cache.SetFileName(SKAddDir(naam, zadir), ztlib::YEAR2, true, true);
}

}  // namespace

MutatieCursor::MutatieCursor(int zadir)
    : m_ZadirNr(zadir),
      m_BonRegels(ztlib::YEAR2, SKAddDir(c_NaamKasArtRgls, zadir), SKAddDir(c_NaamKasArtRglsEx, zadir),
                  SKAddDir(c_NaamKasArtRglsEx2, zadir), SKAddDir(c_NaamKasRglsOmzet, zadir),
                  SKAddDir(c_NaamKasArtRglsBw, zadir), SKAddDir(c_NaamKasArtRglsTekst, zadir)) {
    OpenKas(m_Dagen, c_NaamKasDagPnt, zadir);
    OpenKas(m_Volgnrs, c_NaamKasDagVolgnr, zadir);
    OpenKas(m_Muts, c_NaamKasMut, zadir);
    OpenKas(m_Naw, c_NaamKasMutNaw, zadir);
    OpenKas(m_MutEx, c_NaamKasMutEx, zadir);
    OpenKas(m_MutEx2, c_NaamKasMutEx2, zadir);
    OpenKas(m_MutEx3, c_NaamKasMutEx3, zadir);
    OpenKas(m_Btw, c_NaamKasBtwRgls, zadir);
    OpenKas(m_Rek, c_NaamKasRekRgls, zadir);
    OpenKas(m_Tekst, c_NaamKasTekst, zadir);
    OpenKas(m_ExtraTekst, c_NaamKasMutTekst, zadir);
    OpenKas(m_Opzicht, c_NaamOpzichtRegel, zadir);
    OpenKas(m_OpzichtTekst, c_NaamOpzichtRegelTekst, zadir);
    OpenKas(m_BwDetail, c_NaamKasBwDetailRgls, zadir);
    OpenKas(m_ExtraVoet, c_NaamKasExtraVoet, zadir);
}

void MutatieCursor::VulGegegevens(TolvarMutatie& mu, const ztlib::JaarNr& key) {
    mu = TolvarMutatie();
    const int jaar = key.jaar;
    const tv_kas_mut m = m_Muts.Record(jaar, key.nr);
    mu.m_MuNr = key.nr;
    mu.m_BoekJaar = jaar;
    mu.m_DagNr = m.dagNr;
    mu.m_DagVolgNr = m.volgNr;
    mu.m_DatumTijd = m.GetDatumTijd(jaar);
    mu.m_Medewerker = m.medewerker;
    mu.m_TotaalBedrag = m.totaal;
    mu.m_EersteBtwRec = m.eersteBtw;
    mu.m_EersteBonRec = m.eersteArt;
    mu.m_EersteRekRec = m.eersteRek;
    mu.m_FinMutJnr = ztlib::JaarNr(m.finJaar, m.finNr);
    mu.m_OrderNr = ztlib::JaarNr(m.orderJaar, m.orderNr);
    mu.m_IsGecrediteerd = (m.vlaggen & tv_kas_mut::kGecrediteerd) != 0;
    mu.m_IsCreditering = (m.vlaggen & tv_kas_mut::kCreditering) != 0;
    mu.m_ExclusiefBtw = (m.vlaggen & tv_kas_mut::kExclusiefBtw) != 0;

    if (m_Opties.Contains(skBtwRegels))
        m_Btw.LoopKeten(jaar, 0, m.eersteBtw, [&](int32_t, const tv_kas_btw_rgls& r) {
            mu.m_BtwRegels.emplace_back(r.btwCode, r.btwPerc, r.omzet, r.btw);
            return true;
        });
    if (m_Opties.Contains(skBonRegels)) {
        ArtikelSource* bron = nullptr;
        if (m_Opties.Contains(skArtikelen)) {
            if (!m_Artikelen) m_Artikelen = std::make_unique<ArtikelSource>();
            bron = m_Artikelen.get();
        }
        InlezenBonRegels(mu.m_BonRegels, jaar, m.eersteArt, m_BonRegels, mu.m_ExclusiefBtw, bron);
    }
    if (m_Opties.Contains(skRekRegels)) {
        mu.m_RekRegels.clear();
        m_Rek.LoopKeten(jaar, 0, m.eersteRek, [&](int32_t, const tv_kas_rek_rgls& r) {
            mu.m_RekRegels.emplace_back(r.rekening, r.bedrag);
            return true;
        });
    }
    mu.m_Tekst = (m_Opties.Contains(skTekst) && m.tekstRec != 0) ? m_Tekst.Record(jaar, m.tekstRec).GetTekst()
                                                                 : AnsiString();

    const tv_kas_mut_ex ex = m_MutEx.Record(jaar, key.nr);
    mu.m_ZadirNr = ex.zadirNr;
    if (ex.tafelNr >= 1)
        mu.m_ItemNummer = ItemNummer(itTafel, ex.tafelNr);
    else if (ex.kamerNr >= 1)
        mu.m_ItemNummer = ItemNummer(itKamer, ex.kamerNr);
    else if (ex.orderNr >= 1)
        mu.m_ItemNummer = ItemNummer(itOrder, ex.orderNr);
    if (m_Opties.Contains(skExtraTekst) && ex.extraTekstRec >= 1)
        ztlib::LeesTekstLijstFile(m_ExtraTekst, ztlib::JaarNr(jaar, ex.extraTekstRec), mu.m_ExtraTekst);
    mu.m_Activiteit = ex.activiteit;
    mu.m_ValutaBedrag = ex.valutaBedrag;

    const tv_kas_mut_ex2 ex2 = m_MutEx2.Record(jaar, key.nr);
    mu.m_Registratie = ztlib::JaarNr(ex2.regJaar, ex2.regNr);
    mu.m_Wisselgeld = ex2.wisselgeld;
    mu.m_OmzetPunten = ex2.omzetPunten;
    mu.m_Relatie = RelatieId(ex2.relatieNr, m.relatiePnt);
    if (ex2.nawRec >= 2) {
        std::vector<AnsiString> regels;
        ztlib::LeesTekstLijstFile(m_Naw, ztlib::JaarNr(jaar, ex2.nawRec), regels);
        mu.m_Naw = Naw(regels);
    }
    mu.m_EersteEftTrans = ex2.eersteEft;
    if (ex2.aanbetSoort != 0)
        mu.m_AanbetalingsNr = AanbetNummer(static_cast<e_AanbetType>(ex2.aanbetSoort),
                                           ztlib::JaarNr(ex2.aanbetJaar, ex2.aanbetNr));
    if (ex2.eersteOpzicht >= 1)
        InlezenOpzichtRegels(m_Opzicht, m_OpzichtTekst, mu.m_OpzichtRegels, jaar, ex2.eersteOpzicht);
    mu.SetOpzichtRetourId(static_cast<uint64_t>(ex2.opzichtRetourId));
    mu.SetMunten(ex2.munten);
    mu.SetPostcode(ex2.GetPostcode());
    std::map<t_TvBetaalWijze, std::vector<AnsiString>> details;
    m_BwDetail.LoopKeten(jaar, 0, ex2.eersteBwDetail, [&](int32_t, const tv_kas_bw_detail_rgl& r) {
        details[static_cast<t_TvBetaalWijze>(r.betaalwijze)].push_back(r.GetTekst());
        return true;
    });
    mu.SetBetaalwijzeDetailRegels(details);

    const tv_kas_mut_ex3 ex3 = m_MutEx3.Record(jaar, key.nr);
    if (ex3.extraVoetRec >= 1) {
        std::vector<AnsiString> voet;
        ztlib::LeesTekstLijstFile(m_ExtraVoet, ztlib::JaarNr(jaar, ex3.extraVoetRec), voet);
        mu.SetExtraVoetTekst(voet);
    }
    mu.m_ValutaKoers = ex3.valutaKoers;
    mu.m_ValutaSymbool = ex3.GetValutaSymbool().Trim();
    mu.m_BestelNr = static_cast<int32_t>(GetBestelNr(m, ex3));

    m_VorigeMut = m.vorige;
    m_VolgendeMut = m.volgende;
}

// ------------------------------------------------------------------ Random

bool MutatieCursorRandom::At(const ztlib::JaarNr& key, t_skReadOptions opties, TolvarMutatie& mutatie) {
    m_Opties = opties;
    VulGegegevens(mutatie, key);
    return true;
}

int MutatieCursorRandom::GetAantal(int jaar) {
    return m_Muts.RecordCount(jaar);
}

// --------------------------------------------------------------------- Dag

int MutatieCursorDag::Jaar() const {
    return ztlib::Jaar(m_Datum);
}

bool MutatieCursorDag::First(TDateTime datum, long volgNr, t_skReadOptions opties, TolvarMutatie& mutatie) {
    m_Datum = datum;
    m_VolgNr = volgNr;
    m_Opties = opties;
    m_VolgendeMut = 0;
    const int jaar = Jaar();
    int32_t nr = m_Dagen.Record(jaar, ztlib::DagNr(datum)).eerste;
    if (nr == 0) return false;
    tv_kas_dagvolgnr dv = m_Volgnrs.Record(jaar, nr);
    if (volgNr != 0) {
        while (dv.volgNr != volgNr) {
            nr = dv.volgende;
            if (nr <= 0) return false;
            dv = m_Volgnrs.Record(jaar, nr);
        }
        m_VolgendeVolgnr = 0;
    } else {
        m_VolgendeVolgnr = dv.volgende;
    }
    m_VorigeVolgnr = 0;
    m_VolgendeMut = dv.eersteMut;
    m_VorigeMut = 0;
    return Next(mutatie);
}

bool MutatieCursorDag::Last(TDateTime datum, long volgNr, t_skReadOptions opties, TolvarMutatie& mutatie) {
    m_Datum = datum;
    m_VolgNr = volgNr;
    m_Opties = opties;
    const int jaar = Jaar();
    int32_t nr = m_Dagen.Record(jaar, ztlib::DagNr(datum)).laatste;
    if (nr == 0) return false;
    tv_kas_dagvolgnr dv = m_Volgnrs.Record(jaar, nr);
    if (volgNr != 0) {
        while (dv.volgNr != volgNr) {
            nr = dv.vorige;
            if (nr <= 0) return false;
            dv = m_Volgnrs.Record(jaar, nr);
        }
        m_VorigeVolgnr = 0;
    } else {
        m_VorigeVolgnr = dv.vorige;
    }
    m_VolgendeVolgnr = 0;
    m_VorigeMut = dv.laatsteMut;
    m_VolgendeMut = 0;
    return Prev(mutatie);
}

bool MutatieCursorDag::Next(TolvarMutatie& mutatie) {
    if (m_VolgendeMut <= 0 && m_VolgendeVolgnr <= 0) return false;
    const int jaar = Jaar();
    while (m_VolgendeMut < 1) {
        if (m_VolgendeVolgnr < 1) return false;
        const tv_kas_dagvolgnr dv = m_Volgnrs.Record(jaar, m_VolgendeVolgnr);
        m_VolgendeMut = dv.eersteMut;
        m_VolgendeVolgnr = dv.volgende;
    }
    VulGegegevens(mutatie, ztlib::JaarNr(jaar, m_VolgendeMut));
    return true;
}

bool MutatieCursorDag::Prev(TolvarMutatie& mutatie) {
    if (m_VorigeMut <= 0 && m_VorigeVolgnr <= 0) return false;
    const int jaar = Jaar();
    while (m_VorigeMut < 1) {
        if (m_VorigeVolgnr < 1) return false;
        const tv_kas_dagvolgnr dv = m_Volgnrs.Record(jaar, m_VorigeVolgnr);
        m_VorigeMut = dv.laatsteMut;
        m_VorigeVolgnr = dv.vorige;
    }
    VulGegegevens(mutatie, ztlib::JaarNr(jaar, m_VorigeMut));
    return true;
}

// ------------------------------------------------------------------- Klant

MutatieCursorKlant::MutatieCursorKlant(int zadir) : MutatieCursor(zadir) {
    m_Hfd.SetFileName(SKAddDir(c_NaamRelIndexHfd, zadir), ztlib::YEAR2, true, true);
    m_Lst.SetFileName(SKAddDir(c_NaamRelIndexLst, zadir), ztlib::YEAR2, true, true);
}

bool MutatieCursorKlant::First(long relatie, t_skReadOptions opties, TolvarMutatie& mutatie) {
    return First(relatie, ztlib::Jaar(Now()), opties, mutatie);
}

bool MutatieCursorKlant::First(long relatie, int jaar, t_skReadOptions opties, TolvarMutatie& mutatie) {
    m_Opties = opties;
    m_Relatie = relatie;
    m_Jaar = jaar + 1;
    m_Huidig = 0;
    return Next(mutatie);
}

bool MutatieCursorKlant::Next(TolvarMutatie& mutatie) {
    while (m_Huidig == 0 && m_Jaar > 1980) {
        --m_Jaar;
        m_Huidig = m_Hfd.Record(m_Jaar, static_cast<int32_t>(m_Relatie)).laatste;
    }
    if (m_Huidig == 0) return false;
    const tv_kas_relindex_lst l = m_Lst.Record(m_Jaar, m_Huidig);
    VulGegegevens(mutatie, ztlib::JaarNr(m_Jaar, l.mutNr));
    m_Huidig = l.vorige;
    return true;
}

// -------------------------------------------------------------------------

void GetMutatiesAanwezig(int zadir, int jaar, int maand, std::vector<int>& dagen) {
    dagen.clear();
    t_FileKasDagPnt pnt(SKAddDir(c_NaamKasDagPnt, zadir), ztlib::YEAR2, true, true);
    const int n = ztlib::DagenVanMaand(jaar, maand);
    std::vector<tv_kas_dag_pnt> recs(static_cast<size_t>(n));
    pnt.Records(jaar, ztlib::DagNr(EncodeDate(static_cast<Word>(jaar), static_cast<Word>(maand), 1)), n,
                recs.data());
    for (int k = 1; k <= n; ++k)
        if (recs[static_cast<size_t>(k - 1)].eerste > 0) dagen.push_back(k);
    pnt.CloseAll();
}

}  // namespace Devudo

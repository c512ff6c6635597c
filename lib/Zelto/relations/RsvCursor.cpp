#include "Zelto/relations/RsvCursor.h"

#include <algorithm>
#include <cstring>

#include "Zelto/relations/ReserveringAccess.h"
#include "Zelto/relations/RsvGasten.h"

namespace ztlib {

RsvReserveringCursor::RsvReserveringCursor()
    : m_Koppen("rsv_reshfd.dat", YEAR2, true, true),
      m_Regels("rsv_resrgl.dat", YEAR2, true, true),
      m_ResGeg("rsv_resgeg.tkt", YEAR2, true, true),
      m_ResExt("rsv_resext.tkt", YEAR2, true, true),
      m_InChecks("rsv_incheck.dat", YEAR2, true, true),
      m_Personen("rsv_persoon.dat", NONE, true, true),
      m_PersoonTeksten("rsv_persoon.tkt", NONE, true, true),
      m_ResRel("rsv_resrel.tkt", YEAR2, true, true) {
    std::memset(static_cast<void*>(&m_Kop), 0, sizeof m_Kop);
}

RsvReserveringCursor::~RsvReserveringCursor() {
    m_ResRel.CloseAll();
    m_PersoonTeksten.CloseAll();
    m_Personen.CloseAll();
    m_InChecks.CloseAll();
    m_ResExt.CloseAll();
    m_ResGeg.CloseAll();
    m_Regels.CloseAll();
    m_Koppen.CloseAll();
}

bool RsvReserveringCursor::VulGeg() {
    // Built aside and put in place at the end, so a read that fails (a
    // damaged chain) leaves the current reservation whole.
    const int jaar = m_Jaar;
    RsvReservering res = m_Res;
    res.ClearAll();
    const WIN_rsv_res_hfd kop = m_Koppen.Record(jaar, m_Nr);

    res.resnr = JaarNr(jaar, m_Nr);
    res.boeknr = res.resnr.String(2, 5);
    res.status = static_cast<uint8_t>(kop.status & 0xFF);
    res.regdatum = DatumTijdToDate(kop.regDatum);
    res.begindatum = DatumToDate(kop.beginDatum);
    res.einddatum = DatumToDate(kop.eindDatum);
    res.aankomstdagnr = kop.aankomstDagNr;
    res.aantalkamers = kop.aantalKamers;
    res.totbedrag = kop.totBedrag;
    res.wijzignr = kop.wijzigNr;
    res.relnr = kop.relNr;
    res.relpnt = kop.relPnt;
    res.restype = static_cast<uint8_t>(kop.resType & 0xFF);
    res.nationaliteit = static_cast<uint8_t>(kop.nationaliteit & 0xFF);
    res.zakpriv = static_cast<uint8_t>(kop.zakPriv & 0xFF);
    res.prodeerste = kop.prodEerste;
    res.prodlaatste = kop.prodLaatste;
    res.metprod = static_cast<uint8_t>(kop.metProd & 0xFF);
    res.groepnr = kop.groepNr;
    std::memcpy(res.extras.data(), kop.extras, res.extras.size());

    if (kop.resGeg > 0) LeesTekstLijstFile(m_ResGeg, JaarNr(jaar, kop.resGeg), res.resgeg);
    if (kop.extra > 0) LeesTekstLijstFile(m_ResExt, JaarNr(jaar, kop.extra), res.extra);
    if (res.resgeg.empty()) res.resgeg.emplace_back();
    if (res.extra.empty()) res.extra.emplace_back();
    if (kop.relLabel > 0) LeesTekstLijstFile(m_ResRel, JaarNr(jaar, kop.relLabel), res.rellabel);
    if (kop.relGeg > 0) LeesTekstLijstFile(m_ResRel, JaarNr(jaar, kop.relGeg), res.relgeg);

    m_Regels.LoopKeten(
        jaar, WIN_rsv_res_rgl::knRes, kop.eersteRegel, [&](int32_t nr, const WIN_rsv_res_rgl& r) {
            stRes regel = ReserveringAccess::VulStRes(jaar, nr, r);
            const int32_t inCheckNr = r.inCheckNr;
            if (inCheckNr > 0) {
                const JaarNr sleutel(jaar, inCheckNr);
                const WIN_rsv_incheck rcd = m_InChecks.Record(sleutel);
                regel.inCheck = ReserveringAccess::VulStIncheck(sleutel, rcd);
                IncheckLeesPersonen(m_Personen, m_PersoonTeksten, rcd.eerstePersoon, regel.inCheck.personen);
            }
            res.regels.push_back(std::move(regel));
            return true;
        });
    std::stable_sort(res.regels.begin(), res.regels.end());
    m_Kop = kop;
    m_Res = std::move(res);
    return true;
}

bool RsvReserveringCursorRandom::At(int jaar, long nr, t_resReadOptions opties) {
    if (nr < 1 || nr > m_Koppen.RecordCount(jaar)) return false;
    const int32_t oudJaar = m_Jaar, oudNr = m_Nr;
    const t_resReadOptions oudeOpties = m_Opties;
    m_Opties = opties;
    m_Jaar = jaar;
    m_Nr = static_cast<int32_t>(nr);
    try {
        return VulGeg();
    } catch (...) {
        m_Jaar = oudJaar;
        m_Nr = oudNr;
        m_Opties = oudeOpties;
        throw;
    }
}

}  // namespace ztlib

#include "Zelto/relations/ReserveringAccess.h"

#include "Zelto/relations/RecordTekst.h"
#include "Zelto/relations/RsvGasten.h"

namespace ztlib {

ReserveringAccess::ReserveringAccess()
    : m_Regels("rsv_resrgl.dat", YEAR2, true, true),
      m_InChecks("rsv_incheck.dat", YEAR2, true, true),
      m_Personen("rsv_persoon.dat", NONE, true, true),
      m_PersoonTeksten("rsv_persoon.tkt", NONE, true, true) {}

ReserveringAccess::~ReserveringAccess() {
    m_PersoonTeksten.CloseAll();
    m_Personen.CloseAll();
    m_InChecks.CloseAll();
    m_Regels.CloseAll();
}

stRes ReserveringAccess::VulStRes(int jaar, long regelNr, const WIN_rsv_res_rgl& regel) {
    stRes r;
    r.regelRecNr = static_cast<int32_t>(regelNr);
    r.resNr = JaarNr(jaar, regel.hfdNr);
    r.begin = DatumToDate(regel.beginDatum);
    r.eind = DatumToDate(regel.eindDatum);
    r.kamerNr = regel.kamerNr;
    r.tariefPrijs = regel.tariefPrijs;
    r.totaalPrijs = regel.totaalPrijs;
    r.tariefTekst = rel::VeldTekst(regel.tariefTekst);
    r.periodeTekst = rel::VeldTekst(regel.periodeTekst);
    r.resType = static_cast<int8_t>(regel.resType & 0xFF);
    r.personen = regel.personen;
    r.verplaatstNaar = regel.verplaatstNaar;
    return r;
}

stInCheck ReserveringAccess::VulStIncheck(const JaarNr& inCheck, const WIN_rsv_incheck& rcd) {
    stInCheck c;
    c.inCheckNr = inCheck;
    c.inCheckDatum = DatumTijdToDate(rcd.inCheckDatum);
    c.uitgecheckt = rcd.uitgecheckt != 0;
    c.uitCheckDatum = DatumTijdToDate(rcd.uitCheckDatum);
    c.regNr = JaarNr(rcd.regJaar, rcd.regNr);
    c.regProducten = rcd.regProducten;
    return c;
}

stInCheck ReserveringAccess::LeesIncheck(const JaarNr& inCheck, bool metPersonen) {
    const WIN_rsv_incheck rcd = m_InChecks.Record(inCheck);
    stInCheck c = VulStIncheck(inCheck, rcd);
    if (metPersonen) IncheckLeesPersonen(m_Personen, m_PersoonTeksten, rcd.eerstePersoon, c.personen);
    return c;
}

stRes ReserveringAccess::LeesResOpIncheck(const JaarNr& inCheck, bool metPersonen) {
    const WIN_rsv_incheck rcd = m_InChecks.Record(inCheck);
    const int32_t regelNr = rcd.regelNr;
    stRes r = VulStRes(inCheck.jaar, regelNr, m_Regels.Record(inCheck.jaar, regelNr));
    // The guest list stays empty until asked for.
    r.inCheck = VulStIncheck(inCheck, rcd);
    if (metPersonen) IncheckLeesPersonen(m_Personen, m_PersoonTeksten, rcd.eerstePersoon, r.inCheck.personen);
    return r;
}

}  // namespace ztlib

#include "Devudo/KasRecords.h"

#include <algorithm>
#include <cstring>

#include "Devudo/KasBestanden.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"

namespace Devudo {

namespace {

// A fixed field of exactly n characters: the text cut to n, then fill.
void VulVeld(char* veld, size_t n, const AnsiString& tekst, char vulling) {
    const size_t len = std::min(n, tekst.str().size());
    std::memset(veld, vulling, n);
    std::memcpy(veld, tekst.c_str(), len);
}

}  // namespace

int32_t tv_kas_mut::GetEerste(int keten) const {
    return keten == kKetenBtw ? eersteBtw : keten == kKetenArt ? eersteArt : eersteRek;
}

void tv_kas_mut::SetEerste(int keten, int32_t v) {
    (keten == kKetenBtw ? eersteBtw : keten == kKetenArt ? eersteArt : eersteRek) = v;
}

void tv_kas_mut::SetMedewerker(long nr) {
    if (nr < 0 || nr > kMaxMedewerker)
        throw ztlib::EMRuntime(
            ZltFormat(_TAAL("Medewerkernummer {1} past niet in de boeking (0 tot en met {2})."))
                << IntToStr(nr) << IntToStr(kMaxMedewerker),
            ZT_SOURCE_LOCATION);
    medewerker = static_cast<uint16_t>(nr);
}

void tv_kas_mut::SetDatumTijd(TDateTime datumTijd) {
    Word j, m, d, h, mi, s, ms;
    DecodeDateTime(datumTijd, j, m, d, h, mi, s, ms);
    dag = d;
    maand = m;
    uur = h;
    minuut = mi;
    seconde = s;
}

TDateTime tv_kas_mut::GetDatumTijd(int boekJaar) const {
    const int jaar = maand == 1 && dagNr > 360 ? boekJaar + 1 : boekJaar;
    TDateTime datum, tijd;
    if (!TryEncodeDate(static_cast<Word>(jaar), maand, dag, datum)) return 0;
    if (!TryEncodeTime(uur, minuut, seconde, 0, tijd)) tijd = 0;
    return TDateTime(static_cast<double>(datum) + static_cast<double>(tijd));
}

void tv_kas_mut_ex2::SetPostcode(const AnsiString& pc) {
    VulVeld(postcode, sizeof postcode, pc, ' ');
}

AnsiString tv_kas_mut_ex2::GetPostcode() const {
    return Trim(AnsiString(std::string(postcode, sizeof postcode)));
}

void tv_kas_mut_ex3::SetValutaSymbool(const AnsiString& symbool) {
    VulVeld(valutaSymbool, sizeof valutaSymbool, symbool, '\0');
}

AnsiString tv_kas_mut_ex3::GetValutaSymbool() const {
    return ztlib::LeesNaamVeld(valutaSymbool, sizeof valutaSymbool);
}

void tv_kas_tekst::SetTekst(const AnsiString& t) {
    VulVeld(tekst, sizeof tekst, t, '\0');
}

AnsiString tv_kas_tekst::GetTekst() const {
    return ztlib::LeesNaamVeld(tekst, sizeof tekst);
}

void tv_kas_bw_detail_rgl::SetTekst(const AnsiString& t) {
    std::memset(tekst, 0, sizeof tekst);
    ztlib::SchrijfNaamVeld(tekst, 79, t);
}

AnsiString tv_kas_bw_detail_rgl::GetTekst() const {
    return ztlib::LeesNaamVeld(tekst, sizeof tekst);
}

int32_t ZoekDagVolgnr(t_FileKasDagVolgnr& volgnrs, int jaar, int32_t volgnr, t_FileKasDagPnt& dagen,
                      int32_t dagnr) {
    int32_t gevonden = 0;
    volgnrs.LoopKeten(jaar, 0, dagen.Record(jaar, dagnr).eerste, [&](int32_t nr, const tv_kas_dagvolgnr& r) {
        if (r.volgNr != volgnr) return true;
        gevonden = nr;
        return false;
    });
    return gevonden;
}

void SetBestelNr(tv_kas_mut& mut, tv_kas_mut_ex3& ex3, uint32_t bestelNr) {
    mut.bestelNr0 = static_cast<uint8_t>(bestelNr);
    ex3.bestelNr1 = static_cast<uint8_t>(bestelNr >> 8);
    ex3.bestelNr2 = static_cast<uint8_t>(bestelNr >> 16);
    ex3.bestelNr3 = static_cast<uint8_t>(bestelNr >> 24);
}

uint32_t GetBestelNr(const tv_kas_mut& mut, const tv_kas_mut_ex3& ex3) {
    return mut.bestelNr0 | (uint32_t(ex3.bestelNr1) << 8) | (uint32_t(ex3.bestelNr2) << 16) |
           (uint32_t(ex3.bestelNr3) << 24);
}

MutatieScope::MutatieScope(int zadir) : m_Lock(SKAddDir("mutatie", zadir)) {
    ForceDirectories(ztlib::Administratie::Object()->Pad() + "\\" + SKAddDir("", zadir));
    if (!ztlib::LockFile(m_Lock))
        throw ztlib::EMRuntime(ZltFormat(_TAAL("Kassabestanden van kassa {1} zijn bezet."))
                                   << IntToStr(zadir),
                               ZT_SOURCE_LOCATION);
    try {
        m_Journaal = std::make_unique<ztlib::RecordJournal>(m_Lock + ".jnl");
    } catch (...) {
        ztlib::UnlockFile(m_Lock);
        throw;
    }
}

MutatieScope::~MutatieScope() {
    m_Journaal.reset();  // rolls back what was not committed, under the lock
    ztlib::UnlockFile(m_Lock);
}

void SchrijfFbFlag(t_FileFbFlags& flags, int jaar, int32_t nr, uint8_t waarde) {
    flags.Store(jaar, nr, waarde);
}

}  // namespace Devudo

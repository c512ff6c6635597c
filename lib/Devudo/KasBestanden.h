#pragma once
// The till's record files and folders, the administration's standard remarks
// and the wide order texts of articles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

namespace Devudo {

// Names of the till files, relative to the till's folder (see SKAddDir). The
// code that opens a file decides whether it is kept per year.
inline const AnsiString c_NaamKasDagPnt = "skspnt";
inline const AnsiString c_NaamKasDagVolgnr = "sksvlg";
inline const AnsiString c_NaamKasDagVolgnrFbFlags = "sksvlg_fb_flags.zltd";
inline const AnsiString c_NaamKasTelling = "sksvlg_tel.zltd";
inline const AnsiString c_NaamKasTellingFbFlags = "sksvlg_tel_fb_flags.zltd";
inline const AnsiString c_NaamKasMut = "sks_mu";
inline const AnsiString c_NaamKasMutNaw = "sks_mu_naw";
inline const AnsiString c_NaamKasMutFbFlags = "sks_mu_fb_flags.zltd";
inline const AnsiString c_NaamKasMutEx = "sks_muex";
inline const AnsiString c_NaamKasMutEx2 = "sks_muexx.zlt";
inline const AnsiString c_NaamKasMutEx3 = "sks_muexy.zltd";
inline const AnsiString c_NaamKasPvWallet = "sks_mu_pvwallet.zltd";
inline const AnsiString c_NaamKasEasyBadge = "sks_mu_easybadge.zltd";
inline const AnsiString c_NaamKasMutPunten = "sks_mu_punten.zltd";
inline const AnsiString c_NaamKasMutTekst = "sks_muex.tkt";
inline const AnsiString c_NaamKasExtraVoet = "sks_mu_voet.zlttl";
inline const AnsiString c_NaamKasBtwRgls = "sksbtw";
inline const AnsiString c_NaamKasArtRgls = "sksart";
inline const AnsiString c_NaamKasArtRglsEx = "sksartex";
inline const AnsiString c_NaamKasArtRglsEx2 = "sksartex2";
inline const AnsiString c_NaamKasArtRglsBw = "sksartbw";
inline const AnsiString c_NaamKasArtRglsTekst = "sksarttkt.zltd";
inline const AnsiString c_NaamKasRglsOmzet = "sksartomzet";
inline const AnsiString c_NaamKasRekRgls = "sksrek";
inline const AnsiString c_NaamKasBwDetailRgls = "sks_bwdetail.zltd";
inline const AnsiString c_NaamKasTekst = "skstxt";
inline const AnsiString c_NaamOpzichtRegel = "opzicht_rgl.zltd";
inline const AnsiString c_NaamOpzichtRegelTekst = "opzicht_rgl_tekst.zlttl";
inline const AnsiString c_NaamKasMedew = "sksmedew";
inline const AnsiString c_NaamKasMedewRfid = "sksmedew.rfi";
inline const AnsiString c_NaamKasRekConv = "sksrekcv";
inline const AnsiString c_NaamHfdFactOpRek = "orvoprek.pnt";
inline const AnsiString c_NaamHfdFactOpRekEx = "orvoprkx.pnt";
inline const AnsiString c_NaamRglFactOpRek = "orvoprek";
inline const AnsiString c_NaamOpenOrder = "openord";
inline const AnsiString c_NaamOpenOrderNaw = "oonaw";
inline const AnsiString c_NaamOpenOrderOpm = "ooopm";
inline const AnsiString c_NaamOpenOrderRgl = "oorgl";
inline const AnsiString c_NaamOpenOrderRglOmz = "oorglomz";
inline const AnsiString c_NaamOpenOrderRglBer = "oorglber";
inline const AnsiString c_NaamOpenOrderRglTekst = "oorgltkt";
inline const AnsiString c_NaamOrder = "order";
inline const AnsiString c_NaamOrderNaw = "onaw";
inline const AnsiString c_NaamOrderOpm = "oopm";
inline const AnsiString c_NaamOrderRgl = "orgl";
inline const AnsiString c_NaamOrderRglOmz = "orglomz";
inline const AnsiString c_NaamOrderRglBer = "orglber";
inline const AnsiString c_NaamOrderRglTekst = "orgltkt";
inline const AnsiString c_NaamBestelHfd = "bestel.hfd";
inline const AnsiString c_NaamBestelPntTafel = "bestel.tfl";
inline const AnsiString c_NaamBestelPntMut = "bestel.mut";
inline const AnsiString c_NaamBestelHfdEx = "bestelex.hfd";
inline const AnsiString c_NaamBestelBonEx = "bestelex.bon";
inline const AnsiString c_NaamBestelBonTekstEx = "bestelex.blb";
inline const AnsiString c_NaamUitgesteldJaarovergang = "uitg.jro";
inline const AnsiString c_NaamUitgesteldPnt = "uitg.pnt";
inline const AnsiString c_NaamUitgesteld = "uitg";
inline const AnsiString c_WachtRijPntNaam = "wachtrij.pnt";
inline const AnsiString c_WachtRijRglNaam = "wachtrij";
inline const AnsiString c_WachtRijRglNaamEx = "wachtrijex";
inline const AnsiString c_WachtRijRglNaamEx2 = "wachtrijex2";
inline const AnsiString c_WachtRijRglNaamBw = "wachtrijbw";
inline const AnsiString c_WachtRijRglsOmzet = "wrijomzet";
inline const AnsiString c_WachtRijRglNaamTekst = "wachtrijtkt";
inline const AnsiString c_WachtRijNaamNaam = "wrijnaam";
inline const AnsiString c_WachtRijDataNaam = "wrijdata";
inline const AnsiString c_TafelPntNaam = "tafel.pnt";
inline const AnsiString c_TafelRglNaam = "tafel";
inline const AnsiString c_NaamTafelPntEx = "tafelex.pnt";
inline const AnsiString c_NaamTafelBonRegelsEx = "tafelbonex.rgl";
inline const AnsiString c_NaamTafelBonRegelsExEx = "tafelbonex.rex";
inline const AnsiString c_NaamTafelBonRegelsExEx2 = "tafelbonex2.rex";
inline const AnsiString c_NaamTafelBonRegelsExBw = "tafelbonexbw.rex";
inline const AnsiString c_NaamTafelBonRegelsExOmzet = "tafelbonex.rom";
inline const AnsiString c_NaamTafelBonRegelsExTekst = "tafelbonextkt.rgl";
inline const AnsiString c_NaamKamerPnt = "kamer.pnt";
inline const AnsiString c_NaamItemTekst = "h_item.tkt";
inline const AnsiString c_KlantPntNaam = "klant.pnt";
inline const AnsiString c_KlantPntNaamEx = "klantex.pnt";
inline const AnsiString c_KlantRglNaam = "klant.rgl";
inline const AnsiString c_KlantRglNaamEx = "klantex.rgl";
inline const AnsiString c_KlantRglNaamEx2 = "klantex2.rgl";
inline const AnsiString c_KlantRglNaamTekst = "klanttkt.rgl";
inline const AnsiString c_KlantRglNaamBw = "klantbw.rgl";
inline const AnsiString c_KlantRglsOmzet = "klantomzet.rgl";
inline const AnsiString c_NaamRelIndexHfd = "relat.hfd";
inline const AnsiString c_NaamRelIndexLst = "relat.lst";
inline const AnsiString c_AliasNaam = "alias";
inline const AnsiString c_NaamRekMutLog = "rekmut";
inline const AnsiString c_NaamVrdMutLog = "vrdmut";
inline const AnsiString c_NaamBetMutLog = "betmut";
inline const AnsiString c_NaamKasStdOpmTekst = "stdartopm.txt";
inline const AnsiString c_NaamKasArtOpmTekst = "ksartopm.txt";
inline const AnsiString c_NaamKasArtOpmHfd = "ksartopm.hfd";
inline const AnsiString c_NaamKasArtOpmExtra = "ksartopm.ext";
inline const AnsiString c_NaamKasOmzetGrpOpmHfd = "ksogopm.hfd";
inline const AnsiString c_NaamKasArtOpmGroep = "ksartopm.grp";
inline const AnsiString c_NaamHorecaOrder = "horord.pnt";
inline const AnsiString c_NaamHorecaOrderRelPnt = "horord.rel";
inline const AnsiString c_NaamHorecaOrderBezPnt = "horord.bez";
inline const AnsiString c_NaamHorecaOrderRgl = "horord.rgl";
inline const AnsiString c_NaamHorecaOrderRglEx = "horordex.rgl";
inline const AnsiString c_NaamHorecaOrderRglEx2 = "horordex2.rgl";
inline const AnsiString c_NaamHorecaOrderRglBw = "horordbw.rgl";
inline const AnsiString c_NaamHorecaOrderRglOmz = "horordomz.rgl";
inline const AnsiString c_NaamHorecaOrderRglTekst = "horordtkt.rgl";
inline const AnsiString c_NaamHorecaOrderNAW = "horord.naw";
inline const AnsiString c_NaamHorecaOrderOpm = "horord.opm";
inline const AnsiString c_NaamHorecaOrderAfg = "hororda.pnt";
inline const AnsiString c_NaamHorecaOrderRelPntAfg = "hororda.rel";
inline const AnsiString c_NaamHorecaOrderBezPntAfg = "hororda.bez";
inline const AnsiString c_NaamHorecaOrderRglAfg = "hororda.rgl";
inline const AnsiString c_NaamHorecaOrderRglExAfg = "horordaex.rgl";
inline const AnsiString c_NaamHorecaOrderRglEx2Afg = "horordaex2.rgl";
inline const AnsiString c_NaamHorecaOrderRglBwAfg = "horordabw.rgl";
inline const AnsiString c_NaamHorecaOrderRglOmzAfg = "horordaomz.rgl";
inline const AnsiString c_NaamHorecaOrderRglTekstAfg = "horordatkt.rgl";
inline const AnsiString c_NaamHorecaOrderAfgNAW = "hororda.naw";
inline const AnsiString c_NaamHorecaOrderAfgOpm = "hororda.opm";
inline const AnsiString c_NaamVrdAfwaardering = "vrdafwrd.dat";

// Set once when the package starts.
extern AnsiString c_NaamBarcpuntHfd;  // "machh"
extern AnsiString c_NaamBarcpuntSub;  // "machs"
extern AnsiString c_NaamSpaarkaart;   // "spaarkrt"

// The name inside the till's folder ("tolvaNNN\naam"), or inside the folder
// that all tills of the administration share ("ZeltoKS\naam") for till 0.
// Relative to the administration folder.
AnsiString SKAddDir(const AnsiString& naam, int zadir);
// "tolvaNNN\vrdmut.nnn".
AnsiString SKNaamVrdMutLog(int zadir, int nr);

// The standard remarks of receipt lines, "stdartopm.txt" in the
// administration folder. A missing or unreadable file reads as no remarks.
void LeesStandaardOpmerkingen(std::vector<AnsiString>& lijst);
// Under the lock "stdopm"; false, writing nothing, when the lock is not
// given. Empty remarks are left out. A write error reaches the caller.
bool SchrijfStandaardOpmerkingen(const std::vector<AnsiString>& lijst);

#pragma pack(push, 1)
struct bestel_tekst_unicode {
    int32_t artnr;  // 0: no text
    char16_t tekst[42];
    static constexpr std::size_t kStoredSize = 88;
};
#pragma pack(pop)
static_assert(sizeof(bestel_tekst_unicode) == 88);
static_assert(offsetof(bestel_tekst_unicode, tekst) == 4);

// The order texts of articles, "arttxtuc" in the administration folder, one
// record per article card (same record number).
class BestelTekst {
public:
    static constexpr int kMaxLengte = 40;
    BestelTekst();
    // The stored text when the record belongs to artnr, else empty.
    bool LeesTekst(int32_t artnr, int32_t recnr, WideString& tekst);
    // At most 40 characters; an empty text clears the record.
    bool SchrijfTekst(int32_t artnr, int32_t recnr, const WideString& tekst);

private:
    ztlib::RecordCache<bestel_tekst_unicode> cache_;
};

}  // namespace Devudo

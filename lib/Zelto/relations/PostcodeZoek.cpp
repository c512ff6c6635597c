#include <cstring>

#include "Zelto/relations/Postcode.h"
#include "Zelto/relations/RecordTekst.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

#pragma pack(push, 1)
struct win_pc_pnt {
    int16_t plts_rec;
    uint8_t reserve[2];
};
struct win_pc_plts_nn {
    uint8_t reserve1[5];
    char plaats[23];
    char netnummer[5];
    uint8_t reserve2[2];
};
#pragma pack(pop)
static_assert(sizeof(win_pc_pnt) == 4);
static_assert(sizeof(win_pc_plts_nn) == 35);
static_assert(offsetof(win_pc_plts_nn, plaats) == 5 && offsetof(win_pc_plts_nn, netnummer) == 28);

}  // namespace

bool PostcodeZoek(AnsiString postcode, AnsiString& plaats, AnsiString& netnummer) {
    RecordCache<win_pc_pnt> pointers("..\\orig\\pst_kode.pnt", NONE, true, false);
    const AnsiString cijfers(postcode.str().substr(0, 4));
    const int nr = StrToIntDef(cijfers, 0);
    if (nr < 1000 || nr > 9999) return false;
    const int32_t plaatsRec = pointers.Record(nr).plts_rec;
    if (plaatsRec <= 0) return false;
    RecordCache<win_pc_plts_nn> plaatsen("..\\orig\\pst_kode.bst", NONE, true, false);
    const win_pc_plts_nn rec = plaatsen.Record(plaatsRec);
    plaats = Trim(rel::VeldTekst(rec.plaats));
    netnummer = Trim(rel::VeldTekst(rec.netnummer));
    return true;
}

}  // namespace ztlib

#include "Zelto/articles/SupplGroep.h"

#include "Zelto/cards/BestSource.h"
#include "rtl/SysUtils.h"

namespace ztlib {

bool IsSupplementArtikel(const TBestSource& bron) {
    const AnsiString tekst = bron.GetField("suppl.groep", TBestSource::zmGelijk).Trim();
    const int groep = StrToIntDef(tekst, 0);
    if (groep <= 0) return false;
    return SupplGroepHeeftArtikelen(groep);
}

bool SupplGroepHeeftArtikelen(int groep) {
    if (groep < 1) return false;
    RecordCache<WIN_suppgroep_strukt> groepen("suppgroep.hfd", NONE, true, true);
    return groepen.Record(groep).aantalArtikelen > 0;
}

}  // namespace ztlib

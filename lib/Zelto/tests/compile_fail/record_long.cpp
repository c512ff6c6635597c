// Must not compile: long is 8 bytes here, the stored field 4.
#include "Zelto/storage/RecordCache.h"

void Use() {
    ztlib::RecordCache<long> c("x.dat", ztlib::NONE, true, true);
}

// The stored-file readers (blob files, text lists, record chains and the day
// index) over damaged files; opslag_fuzz.h says how an input is read.
#include "opslag_fuzz.h"
#include "testsupport/FuzzTarget.h"

ZT_FUZZ_TARGET(opslag) {
    // Administration 1 in a folder of its own, made on the first input.
    static const bool ready = (opslagfuzz::Opzet(ztfuzz::ScratchDir()), true);
    (void)ready;
    opslagfuzz::Invoer(data, size);
}

#pragma once
// Internal EAN-13 numbers for articles without a barcode of their own:
// "25", the four-digit prefix of the installation and the article number,
// then the check digit.
#include "rtl/AnsiString.h"

namespace ztlib {

// Appends the EAN-13 check digit to a code of exactly 12 characters and
// returns true; any other length is left alone (false). Each character
// counts as its code minus '0', digit or not.
bool AddEan13CheckSum(AnsiString& code);

// "25" + prefix + number zero-padded to `digits`, with the check digit when
// that makes 12 characters. Prefix 0 reads the installation's prefix from
// "\pc_data.dat" in the data folder (9231 when it is missing or holds no
// number in 1000..9999); with more than 6 digits the prefix keeps only its
// first 10 - digits characters.
AnsiString GenEan13Code(int prefix, int number, int digits);

}  // namespace ztlib

#pragma once
// Numbers to text and back, and the rounding every amount goes through.
// Amounts are doubles; rondaf is the one place where they are rounded to cents.
#include <cstdint>

#include "rtl/AnsiString.h"

// Rounds half away from zero to `decimals` places (below 0 counts as 0). A nudge
// of 1e-10 on the scaled magnitude lets 2.675, stored as 2.67499999..., round
// up to 2.68 as a cashier expects.
double rondaf(double value, int decimals);

// Reads a number from a fixed-layout buffer: leading blanks, a sign, digits
// where a "." after a digit is a thousands point, one "," and decimals. Stops
// at the first other character; "" gives 0.
double atodb(const char* text);

// Reads at most `count` characters as a whole number; 0 for count <= 0.
int n_atoi(const char* text, int count);

namespace ztlib {

// `value` with |decimals| decimals in the regional number format, padded on the
// left with blanks to |width|. A negative width drops trailing decimal zeros; a
// negative decimals count makes the value 0 come out empty. A text that does
// not fit is made again without thousands separators and with fewer decimal
// zeros, and becomes |width| "#" characters when it still does not fit: the
// result is never longer than |width|.
AnsiString Dbl2Str(double value, int width, int decimals, bool thousands);
// Between `minDecimals` and `maxDecimals` decimals, no padding.
AnsiString FormatDouble(double value, int minDecimals, int maxDecimals, bool thousands);
// Two decimals with thousands separators, no padding: 1.234,50.
AnsiString BedragToStr(double amount);

// Reads user input: blanks around it, thousands separators where they belong
// and the regional decimal separator. An empty text is 0. Gives false and
// leaves `value` alone when the text is no number.
bool StrToDbl(const AnsiString& text, double& value);
// The same, 0 for a text that is no number.
double StrToDbl(const AnsiString& text);
// The same, raising EConvertError for an empty text or one that is no number.
double StrToDblE(const AnsiString& text);

// The decimal text of value, padded to at least `width`: with `left` the fill
// characters go in front, otherwise blanks go behind. The width never cuts.
AnsiString Int2Str(int value, int width, char fill, bool left);
AnsiString Int2Str(long value, int width, char fill, bool left);
AnsiString Int2Str(long long value, int width, char fill, bool left);
AnsiString Int2Str(unsigned int value, int width, char fill, bool left);
// Sizes and counts (size_t) are unsigned long on this 64-bit platform; they
// take the unsigned form, not an ambiguity.
AnsiString Int2Str(unsigned long value, int width, char fill, bool left);
AnsiString Int2Str(unsigned long long value, int width, char fill, bool left);

}  // namespace ztlib

#pragma once
// Check-digit tests of Dutch account, social-fiscal, tax-consultant and VAT
// numbers, the check digit of the system's own barcodes, and amount rules that
// several packages share (cash rounding, splitting an amount by percentages).
// The tests report by their result and never raise.
#include <cstddef>
#include <string>
#include <vector>

namespace ztlib {

// The eleven test of a bank account number; giro numbers ("P" and digits) pass
// unchecked when not all zero. `out` receives the normalised number: "P" and
// nine digits, or ten digits for a bank account (a longer number keeps its
// length; only its first ten digits are tested). `out` holds `outSize`
// characters; a number whose normalised form and closing zero do not fit is
// refused: false, and `out` holds the empty text.
bool ElfTest(char* out, size_t outSize, const char* account);
// The same with an `out` of 11 characters, so at most ten digits or "P" and
// nine digits.
bool ElfTest(char* out, const char* account);

// Weights n+1 down to 2 over n digits; the sum modulo 11 (0 to 10).
int BerekenModulus11(const std::string& digits);

// The check character "0" to "9" of a barcode number: weights 2, 4, 8, 5, 10,
// 9, 7, 3, 6, 1 from the rightmost digit leftwards, repeating.
char GewogenModulus11(const std::string& digits);

bool TestBeconNummer(const std::string& text);
// Also the citizen service number: nine digits, not starting with "000".
bool TestSofiNummer(const std::string& text);
// Nine digits that pass TestSofiNummer, "B", and two digits other than "00".
bool TestBTWidentNr(const std::string& text);

// The nearest multiple of step; halves go up. Step 0 is a broken precondition.
double RondafVeelvoud(double value, double step);

// Splits rondaf(amount, 2) by percentages; every part is rounded to cents and
// the last part takes what is left, so the parts always add up to the whole.
void VerdeelBedrag(double amount, const std::vector<double>& percentages, std::vector<double>& parts);

}  // namespace ztlib

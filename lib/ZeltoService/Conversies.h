#pragma once
// Number and date texts of the service runtime: decimal comma, point as
// thousands separator, "d-m-y" dates. These are not the base library's
// ztlib::Dbl2Str/Int2Str: the rules differ and both stay in use.
#include <cstdint>
#include <string>

class Datum;
class TStream;

// One line from a socket stream, read a byte at a time up to the line feed
// (which is dropped; a carriage return stays). Raises ESocketError when the
// stream delivers nothing.
std::string LeesRegel(TStream* stream);

// Half away from zero; 1e-10 is added to the scaled magnitude so values a hair
// below a half (2.675, 1.005 in binary) round up.
double RondAf(double value, int32_t decimals);
// Fixed notation with a decimal point, always shown ("2." at precision 0).
std::string FormatDouble(double value, int32_t precision);
std::string Dbl2Str(double value, int32_t width, int32_t precision, bool thousands, bool stripZeros,
                    bool blankWhenZero);
// A point is always a thousands separator, a comma the decimal sign: "1.5" is 15.
bool Str2Dbl(const std::string& text, double& value);
// Digits only, blanks around allowed; false at the first other character or
// when the number does not fit in 32 bits.
bool Str2Int(const std::string& text, int32_t& value);
bool Str2Long(const std::string& text, int32_t& value);
std::string Int2Str(int32_t value, int32_t width, char fill, bool fillLeft);
Datum Str2Datum(const std::string& text);
// "Achternaam, Voornaam" becomes "Voornaam Achternaam"; returns the new length.
int32_t OmkStr(std::string& name);

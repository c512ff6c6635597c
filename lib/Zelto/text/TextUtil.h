#pragma once
// Small text operations: field lists, quoting, one-line escapes, line
// breaking, fixed lengths, UTF-8 and the character-string helpers of the card
// files.
#include <cstdio>
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

// Splits at each separator into trimmed fields. The character right after a
// separator always begins the next field (it is never tested as a separator),
// and a text ending in a separator gives an empty last field.
int ExtractString(const AnsiString& text, std::vector<AnsiString>& fields, char separator);
int ExtractString(const WideString& text, std::vector<WideString>& fields, char16_t separator);
// The same with the separator before the list, as some callers write it.
inline int ExtractString(const AnsiString& text, char separator, std::vector<AnsiString>& fields) {
    return ExtractString(text, fields, separator);
}
AnsiString BuildString(const std::vector<AnsiString>& fields, const AnsiString& separator);

AnsiString QuoteString(const AnsiString& text);
// Removes one surrounding pair of double quotes when both ends hold one.
AnsiString UnquoteString(const AnsiString& text);

// Tab, LF, CR, double quote and backslash as \t \n \r \" \\ and back.
AnsiString EscapeSpecialChars(const AnsiString& text);
AnsiString UnescapeSpecialChars(const AnsiString& text);

// Lines of at most width characters, broken after the last blank that fits
// (the blank stays on its line) or hard at width when there is none.
void BreekAf(const AnsiString& text, int width, std::vector<AnsiString>& lines);
void TruncLengte(AnsiString& text, int length);
// Cuts or pads on the right with fill to exactly length (empty for <= 0).
void WijzigLengte(AnsiString& text, int length, char fill);

// wchar_t is a whole code point here; surrogate pairs are combined and
// anything that is no character becomes U+FFFD, as the system conversion does.
std::string WStringToUTF8(const std::wstring& text);
std::wstring UTF8ToWString(const std::string& text);

}  // namespace ztlib

// 1-based position of pattern in string, 0 when absent. "?" matches any
// character; a pattern letter also matches the upper-case form of itself.
int instr(const char* string, const char* pattern);
// Exact search from the 0-based offset start; 1-based position or 0.
int innstr(const char* string, const char* pattern, int start);
// Strip trailing blanks, dots and colons / trailing blanks; new length.
int stripstr(char* string);
int shrt_str(char* string);
// "Surname, First" becomes "First Surname"; a trailing comma is dropped.
int omk_str(AnsiString& text);
// The same on a character string in place (the result is never longer).
int omk_str(char* text);
// One line without its LF; its length, or -1 at the end of the file with
// nothing read. The unsized form trusts the buffer to hold the longest line.
int scanf_s(FILE* file, char* buffer);
int scanf_s(FILE* file, char* buffer, int size);
// As scanf_s; closes the file once the end is reached with nothing read.
int fscanf_s(FILE* file, char* buffer);

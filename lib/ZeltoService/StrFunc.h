#pragma once
// Text helpers of the service runtime on standard strings. The escape and quote
// pairs carry free texts as one value of tab-separated message lines.
#include <cstdint>
#include <string>

// Removes the characters of chars, and always CR and LF, from the start and/or end.
void StripStr(std::string& text, const std::string& chars, bool atStart, bool atEnd);
std::string StripStrR(const std::string& text, const std::string& chars, bool atStart, bool atEnd);
// ASCII letters only (the C locale).
std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);
std::string EscapeSpecialChars(const std::string& text);
std::string UnescapeSpecialChars(const std::string& text);
std::string QuoteString(const std::string& text);
std::string UnquoteString(const std::string& text);
// Each UTF-16 unit reduced to its low byte, and each byte widened to a unit.
void WideToNormal(std::string& out, const std::u16string& text);
void NormalToWide(std::u16string& out, const std::string& text);
// 1-based position of pattern in text ("?" matches any character), 0 when absent.
int32_t InStr(const std::string& text, const std::string& pattern);

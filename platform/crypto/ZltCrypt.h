#pragma once
// The cipher layer of the suite: AES over byte strings under a key text,
// hexadecimal text and MD5 digests. Every program and package that stores
// enciphered settings goes through it, so each reads what the others wrote.
//
// AES variant: the key text spells the key in hexadecimal (32, 48 or 64
// digits: AES-128, -192 or -256); the mode is CBC with an all-zero
// initialisation vector, so equal data under one key always gives equal
// bytes. Data whose length is not a whole number of 16-byte blocks is filled
// up with zero bytes before it is enciphered; deciphering gives the filled
// length back, so a reader cuts the text at its first zero byte. No data gives
// no bytes.
#include <string>

namespace ZltCrypt {

// Both throw Exception for a key text that is not 32, 48 or 64 hexadecimal digits.
std::string AesEncrypt(const std::string& keyText, const std::string& data);
// Also throws Exception for data that is not a whole number of blocks.
std::string AesDecrypt(const std::string& keyText, const std::string& data);

// Two uppercase hexadecimal digits per byte.
std::string StringToHex(const std::string& data);
// Accepts both letter cases; throws Exception for an odd length or a
// character that is no hexadecimal digit.
std::string HexToString(const std::string& hex);

// The MD5 digest of the bytes as 32 uppercase hexadecimal digits.
std::string Md5Sum(const std::string& data);

// Base64 of the standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(const std::string& data);
// Characters outside the alphabet (line breaks, blanks) are skipped.
std::string Base64Decode(const std::string& text);

}  // namespace ZltCrypt

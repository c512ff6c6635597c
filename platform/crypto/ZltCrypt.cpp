#include "crypto/ZltCrypt.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>

#include "rtl/Exception.h"

namespace ZltCrypt {

namespace {

constexpr size_t kBlock = CryptoPP::AES::BLOCKSIZE;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Key(const std::string& keyText) {
    if (keyText.size() != 32 && keyText.size() != 48 && keyText.size() != 64)
        throw Exception("De AES-sleutel moet 32, 48 of 64 hexadecimale tekens lang zijn.");
    return HexToString(keyText);
}

const CryptoPP::byte* Bytes(const std::string& s) {
    return reinterpret_cast<const CryptoPP::byte*>(s.data());
}

}  // namespace

std::string AesEncrypt(const std::string& keyText, const std::string& data) {
    const std::string key = Key(keyText);
    std::string out = data;
    if (out.size() % kBlock != 0) out.append(kBlock - out.size() % kBlock, '\0');
    if (out.empty()) return out;
    const CryptoPP::byte iv[kBlock] = {};
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cipher(Bytes(key), key.size(), iv);
    auto* p = reinterpret_cast<CryptoPP::byte*>(out.data());
    cipher.ProcessData(p, p, out.size());
    return out;
}

std::string AesDecrypt(const std::string& keyText, const std::string& data) {
    const std::string key = Key(keyText);
    if (data.size() % kBlock != 0)
        throw Exception("Versleutelde gegevens zijn geen veelvoud van 16 bytes lang.");
    std::string out = data;
    if (out.empty()) return out;
    const CryptoPP::byte iv[kBlock] = {};
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher(Bytes(key), key.size(), iv);
    auto* p = reinterpret_cast<CryptoPP::byte*>(out.data());
    cipher.ProcessData(p, p, out.size());
    return out;
}

std::string StringToHex(const std::string& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (unsigned char c : data) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0F];
    }
    return hex;
}

std::string HexToString(const std::string& hex) {
    if (hex.size() % 2 != 0) throw Exception("Hexadecimale tekst heeft een oneven lengte.");
    std::string data;
    data.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) throw Exception("Ongeldig teken in hexadecimale tekst.");
        data += static_cast<char>(hi << 4 | lo);
    }
    return data;
}

std::string Md5Sum(const std::string& data) {
    CryptoPP::Weak::MD5 md5;
    std::string digest(CryptoPP::Weak::MD5::DIGESTSIZE, '\0');
    md5.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()), Bytes(data), data.size());
    return StringToHex(digest);
}

std::string Base64Encode(const std::string& data) {
    std::string out;
    CryptoPP::StringSource(data, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
    return out;
}

std::string Base64Decode(const std::string& text) {
    std::string out;
    CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(out)));
    return out;
}

}  // namespace ZltCrypt

#include "crypto/ZltCrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "rtl/Exception.h"

namespace {

using ZltCrypt::AesDecrypt;
using ZltCrypt::AesEncrypt;
using ZltCrypt::HexToString;
using ZltCrypt::StringToHex;

std::string Xor(const std::string& a, const std::string& b) {
    std::string r = a;
    for (size_t i = 0; i < r.size(); i++) r[i] = static_cast<char>(r[i] ^ b[i]);
    return r;
}

// Published AES vectors: a single block under a zero vector is the plain
// block cipher, and the second block is chained to the first.
TEST(ZltCryptTest, AesMatchesPublishedVectorsAndChainsBlocks) {
    EXPECT_EQ(StringToHex(AesEncrypt("000102030405060708090A0B0C0D0E0F",
                                     HexToString("00112233445566778899aabbccddeeff"))),
              "69C4E0D86A7B0430D8CDB78070B4C55A");

    const std::string key = "2b7e151628aed2a6abf7158809cf4f3c";
    const std::string p1 = HexToString("6bc1bee22e409f96e93d7e117393172a");
    const std::string c1 = HexToString("3ad77bb40d7a3660a89ecaf32466ef97");
    // Chained into block two, this plain block meets the cipher as the second
    // published plain block, so it must come out as that block's cipher text.
    const std::string p2 = Xor(c1, HexToString("ae2d8a571e03ac9c9eb76fac45af8e51"));
    EXPECT_EQ(StringToHex(AesEncrypt(key, p1 + p2)),
              "3AD77BB40D7A3660A89ECAF32466EF97"
              "F5D3D58503B9699DE785895A96FDBAAF");
    EXPECT_EQ(AesDecrypt(key, AesEncrypt(key, p1 + p2)), p1 + p2);

    // 192- and 256-bit keys (the FIPS-197 appendix C vectors).
    EXPECT_EQ(StringToHex(AesEncrypt("000102030405060708090a0b0c0d0e0f1011121314151617",
                                     HexToString("00112233445566778899aabbccddeeff"))),
              "DDA97CA4864CDFE06EAF70A0EC0D7191");
    EXPECT_EQ(StringToHex(AesEncrypt("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                                     HexToString("00112233445566778899aabbccddeeff"))),
              "8EA2B7CA516745BFEAFC49904B496089");
}

TEST(ZltCryptTest, ShortDataIsFilledWithZerosAndNoDataGivesNoBytes) {
    const std::string key = "B82E4C07D15A96F3E0C8D4A71B53F62E";
    EXPECT_EQ(AesEncrypt(key, ""), "");
    EXPECT_EQ(AesDecrypt(key, ""), "");
    const std::string five = AesEncrypt(key, "geheim");
    ASSERT_EQ(five.size(), 16u);
    EXPECT_EQ(five, AesEncrypt(key, std::string("geheim") + std::string(10, '\0')));
    EXPECT_EQ(AesDecrypt(key, five), std::string("geheim") + std::string(10, '\0'));
    // Another key gives other bytes.
    EXPECT_NE(five, AesEncrypt("C82E4C07D15A96F3E0C8D4A71B53F62E", "geheim"));
}

TEST(ZltCryptTest, BadKeysHexAndBlockLengthsAreRefused) {
    struct Case {
        const char* why;
        std::string key, data;
        bool decrypt;
    } cases[] = {
        {"key of 31 digits", std::string(31, 'A'), "x", false},
        {"key of 33 digits", std::string(33, 'A'), "x", false},
        {"empty key", "", "x", true},
        {"key with a letter that is no digit", std::string(31, 'A') + "G", "x", false},
        {"cipher text of 15 bytes", std::string(32, 'A'), std::string(15, 'x'), true},
        {"cipher text of 17 bytes", std::string(32, 'A'), std::string(17, 'x'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.decrypt)
            EXPECT_THROW(AesDecrypt(c.key, c.data), Exception);
        else
            EXPECT_THROW(AesEncrypt(c.key, c.data), Exception);
    }
    EXPECT_THROW(HexToString("ABC"), Exception);
    EXPECT_THROW(HexToString("0G"), Exception);
    EXPECT_THROW(HexToString("0 "), Exception);
}

TEST(ZltCryptTest, HexRoundTripsEveryByteAndReadsBothCases) {
    std::string all;
    for (int i = 0; i < 256; i++) all += static_cast<char>(i);
    const std::string hex = StringToHex(all);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(hex.size() - 4), "FEFF");
    EXPECT_EQ(HexToString(hex), all);
    EXPECT_EQ(HexToString("abCD"), "\xAB\xCD");
    EXPECT_EQ(StringToHex(""), "");
}

TEST(ZltCryptTest, Md5SumGivesTheDigestInHex) {
    EXPECT_EQ(ZltCrypt::Md5Sum(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(ZltCrypt::Md5Sum("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(ZltCrypt::Md5Sum("C:\\data\\foto.jpg"), ZltCrypt::Md5Sum("C:\\data\\foto.jpg"));
}

}  // namespace

TEST(ZltCryptTest, Base64FollowsTheStandardVectorsAndSkipsLineBreaks) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(ZltCrypt::Base64Encode(plain), encoded) << plain;
        EXPECT_EQ(ZltCrypt::Base64Decode(encoded), plain) << encoded;
    }
    const std::string bytes("\x00\xff\t\n\x80", 5);
    EXPECT_EQ(ZltCrypt::Base64Decode(ZltCrypt::Base64Encode(bytes)), bytes);
    // Long texts come out on one line, and line breaks in the input are no data.
    const std::string lang(200, 'x');
    const std::string tekst = ZltCrypt::Base64Encode(lang);
    EXPECT_EQ(tekst.find('\n'), std::string::npos);
    EXPECT_EQ(ZltCrypt::Base64Decode(tekst.substr(0, 76) + "\r\n" + tekst.substr(76)), lang);
}

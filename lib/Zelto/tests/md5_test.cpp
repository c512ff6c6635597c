#include "Zelto/text/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Zelto/text/Totalen.h"
#include "rtl/Exception.h"

namespace {

std::string Hex(const ztlib::MD5& md5) {
    std::unique_ptr<char[]> hex(md5.hex_digest());
    return hex.get();
}

TEST(MD5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(ztlib::MD5::hexdigest(c.text)), c.digest) << c.text;
        EXPECT_EQ(Hex(ztlib::MD5(c.text)), c.digest) << c.text;
        EXPECT_EQ(Hex(ztlib::MD5(reinterpret_cast<const unsigned char*>(c.text), nullptr)), c.digest);
    }
    // Bytes above 127 and an embedded zero count as bytes of the text.
    EXPECT_EQ(std::string(ztlib::MD5::hexdigest(AnsiString("a\0b", 3))), "70350f6027bce3713f6b76473084309b");
}

TEST(MD5, PiecesOfAnySizeGiveTheSameDigest) {
    std::string data;
    for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7 + 3);
    const std::string whole = ztlib::MD5::hexdigest(AnsiString(data)).str();
    for (unsigned piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 128u, 999u}) {
        ztlib::MD5 md5;
        for (size_t off = 0; off < data.size(); off += piece) {
            unsigned n = static_cast<unsigned>(std::min<size_t>(piece, data.size() - off));
            md5.update(reinterpret_cast<const unsigned char*>(data.data() + off), n);
        }
        md5.finalize();
        EXPECT_EQ(Hex(md5), whole) << piece;
    }
    // The file form reads in blocks and closes the file.
    FILE* f = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), f);
    std::rewind(f);
    EXPECT_EQ(Hex(ztlib::MD5(f, nullptr)), whole);
}

TEST(MD5, FinalisedStateRules) {
    ztlib::MD5 md5;
    try {
        delete[] md5.hex_digest();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message),
                  "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!");
    }
    EXPECT_THROW(delete[] md5.raw_digest(), Exception);
    md5.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    md5.finalize();
    md5.finalize();
    EXPECT_EQ(Hex(md5), "900150983cd24fb0d6963f7d28e17f72");
    std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
    EXPECT_EQ(raw[0], 0x90);
    EXPECT_EQ(raw[15], 0x72);
    try {
        md5.update(reinterpret_cast<const unsigned char*>("x"), 1);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message), "MD5::update:  Can't update a finalized digest!");
    }
    md5.init(nullptr);
    md5.update(reinterpret_cast<const unsigned char*>("a"), 1);
    md5.finalize();
    EXPECT_EQ(Hex(md5), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(MD5, GivenInitialState) {
    const uint32_t custom[4] = {0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210};
    const uint32_t standard[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // Reference values from an independent implementation of the RFC steps.
    EXPECT_EQ(Hex(ztlib::MD5("7", custom)), "75ca35a9a24de98f0177579696535861");
    EXPECT_EQ(Hex(ztlib::MD5(std::string(200, 'x').c_str(), custom)), "6a0df016b3fa515c2b317e6bbcd5b203");
    EXPECT_EQ(Hex(ztlib::MD5("7", standard)), std::string(ztlib::MD5::hexdigest("7")));
}

TEST(Totalen, AddsToEveryLevelAndClearsFromTheBottom) {
    Totalen t(3, 4);
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.Waarde(l, c), 0.0);
    t.Telop(2, 5.0);
    t.Telop(0, 1.5);
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(t.Waarde(l, 2), 5.0);
        EXPECT_EQ(t.Waarde(l, 0), 1.5);
        EXPECT_EQ(t.Waarde(l, 3), 0.0);
    }
    Totalen copy(t);
    t.Wis(1);
    EXPECT_EQ(t.Waarde(0, 2), 0.0);
    EXPECT_EQ(t.Waarde(1, 2), 0.0);
    EXPECT_EQ(t.Waarde(2, 2), 5.0);
    EXPECT_EQ(t.Waarde(2, 0), 1.5);
    EXPECT_EQ(copy.Waarde(0, 2), 5.0);  // the copy is deep
    Totalen other(1, 1);
    other = t;
    other = other;
    EXPECT_EQ(other.Waarde(2, 2), 5.0);
    other.Telop(2, 1.0);
    EXPECT_EQ(t.Waarde(2, 2), 5.0);
}

}  // namespace

#include "Zelto/text/Md5.h"

#include <cstring>

#include "rtl/Exception.h"

namespace ztlib {

namespace {

constexpr uint32_t kStandardState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts per round, four steps each.
constexpr unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t rotate_left(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

const char kUpdateFinalized[] = "MD5::update:  Can't update a finalized digest!";
const char kNotFinalized[] = "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!";

}  // namespace

MD5::MD5(const uint32_t* initialState) {
    init(initialState);
}

MD5::MD5(const unsigned char* text, const uint32_t* initialState) {
    init(initialState);
    update(text, static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(text))));
    finalize();
}

MD5::MD5(const char* text, const uint32_t* initialState)
    : MD5(reinterpret_cast<const unsigned char*>(text), initialState) {}

MD5::MD5(FILE* file, const uint32_t* initialState) {
    init(initialState);
    update(file);
    finalize();
}

void MD5::init(const uint32_t* initialState) {
    finalized_ = false;
    count_[0] = count_[1] = 0;
    std::memcpy(state_, initialState ? initialState : kStandardState, sizeof state_);
    std::memset(buffer_, 0, sizeof buffer_);
    std::memset(digest_, 0, sizeof digest_);
}

void MD5::update(const unsigned char* input, unsigned int length) {
    if (finalized_) throw Exception(kUpdateFinalized);
    unsigned int index = (count_[0] >> 3) & 0x3F;
    uint32_t bitsLow = static_cast<uint32_t>(length) << 3;
    if ((count_[0] += bitsLow) < bitsLow) ++count_[1];
    count_[1] += static_cast<uint32_t>(length) >> 29;

    unsigned int partLength = 64 - index;
    unsigned int i = 0;
    if (length >= partLength) {
        std::memcpy(buffer_ + index, input, partLength);
        transform(buffer_);
        for (i = partLength; i + 63 < length; i += 64) transform(input + i);
        index = 0;
    }
    if (length > i) std::memcpy(buffer_ + index, input + i, length - i);
}

void MD5::update(FILE* file) {
    unsigned char block[1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) update(block, static_cast<unsigned int>(n));
    std::fclose(file);
}

void MD5::finalize() {
    if (finalized_) return;
    unsigned char bits[8];
    encode(bits, count_, 8);
    unsigned int index = (count_[0] >> 3) & 0x3F;
    unsigned int padLength = index < 56 ? 56 - index : 120 - index;
    static const unsigned char padding[64] = {0x80};
    update(padding, padLength);
    update(bits, 8);
    encode(digest_, state_, 16);
    std::memset(buffer_, 0, sizeof buffer_);
    finalized_ = true;
}

unsigned char* MD5::raw_digest() const {
    if (!finalized_) throw Exception(kNotFinalized);
    auto* out = new unsigned char[16];
    std::memcpy(out, digest_, 16);
    return out;
}

char* MD5::hex_digest() const {
    if (!finalized_) throw Exception(kNotFinalized);
    static const char digits[] = "0123456789abcdef";
    auto* out = new char[33];
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = digits[digest_[i] >> 4];
        out[2 * i + 1] = digits[digest_[i] & 0x0F];
    }
    out[32] = '\0';
    return out;
}

AnsiString MD5::hexdigest(const AnsiString& text) {
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>(text.str().data()),
               static_cast<unsigned int>(text.str().size()));
    md5.finalize();
    char* hex = md5.hex_digest();
    AnsiString result(hex);
    delete[] hex;
    return result;
}

void MD5::transform(const unsigned char block[64]) {
    uint32_t x[16];
    decode(x, block, 64);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (unsigned i = 0; i < 64; ++i) {
        unsigned round = i / 16;
        uint32_t f;
        unsigned k;
        switch (round) {
            case 0:
                f = F(b, c, d);
                k = i;
                break;
            case 1:
                f = G(b, c, d);
                k = (5 * i + 1) % 16;
                break;
            case 2:
                f = H(b, c, d);
                k = (3 * i + 5) % 16;
                break;
            default:
                f = I(b, c, d);
                k = (7 * i) % 16;
                break;
        }
        uint32_t next = b + rotate_left(a + f + x[k] + kSine[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::encode(unsigned char* output, const uint32_t* input, unsigned int length) {
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void MD5::decode(uint32_t* output, const unsigned char* input, unsigned int length) {
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                    (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
}

}  // namespace ztlib

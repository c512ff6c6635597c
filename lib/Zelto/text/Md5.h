#pragma once
// MD5 message digest (RFC 1321) over bytes given in pieces, a zero-terminated
// text or an open file. The four chaining words may start from a given state
// instead of the standard one; a caller holding 16 bytes passes them as four
// little-endian words.
#include <cstdint>
#include <cstdio>

#include "rtl/AnsiString.h"

namespace ztlib {

class MD5 {
public:
    explicit MD5(const uint32_t* initialState = nullptr);
    // Digests the bytes up to the terminating zero and finalises.
    MD5(const unsigned char* text, const uint32_t* initialState = nullptr);
    MD5(const char* text, const uint32_t* initialState = nullptr);
    // Digests the whole file, closes it and finalises.
    MD5(FILE* file, const uint32_t* initialState = nullptr);

    void init(const uint32_t* initialState);
    // Raises Exception once finalised.
    void update(const unsigned char* input, unsigned int length);
    // Reads the file to its end and closes it.
    void update(FILE* file);
    // Padding and bit count; a second call does nothing.
    void finalize();

    // New arrays the caller frees with delete[]: the 16 digest bytes, and the
    // 32 lowercase hexadecimal digits with a terminating zero. Both raise
    // Exception before finalize.
    unsigned char* raw_digest() const;
    char* hex_digest() const;

    static AnsiString hexdigest(const AnsiString& text);

private:
    void transform(const unsigned char block[64]);
    static void encode(unsigned char* output, const uint32_t* input, unsigned int length);
    static void decode(uint32_t* output, const unsigned char* input, unsigned int length);

    uint32_t state_[4];
    uint32_t count_[2];  // bits processed, modulo 2^64, low word first
    unsigned char buffer_[64];
    unsigned char digest_[16];
    bool finalized_;
};

}  // namespace ztlib

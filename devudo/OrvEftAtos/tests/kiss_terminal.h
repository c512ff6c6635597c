#pragma once
// The terminal side of the KISS link, written independently of the package
// (a bitwise CRC, its own stuffing), so the tests check the link against the
// frame format and not against itself.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "testsupport/PtyTerminal.h"

namespace kisstest {

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

inline uint16_t Crc16Arc(const std::string& bytes) {
    uint16_t crc = 0;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// A frame as the terminal sends it.
inline std::string TerminalFrame(int sequence, const std::string& payload) {
    std::string body(1, static_cast<char>(sequence));
    for (char c : payload) {
        if (c == 0x02 || c == 0x03 || c == 0x10) body += '\x10';
        body += c;
    }
    body += '\x03';
    const uint16_t crc = Crc16Arc(body);
    return "\x02" + body + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
}

// Whether `s` holds one whole frame (STX .. unescaped ETX, CRC).
inline bool WholeFrame(const std::string& s) {
    if (s.empty() || s[0] != '\x02') return !s.empty();
    bool escaped = false;
    for (size_t i = 2; i < s.size(); ++i) {
        if (escaped) {
            escaped = false;
        } else if (s[i] == '\x10') {
            escaped = true;
        } else if (s[i] == '\x03') {
            return s.size() >= i + 3;
        }
    }
    return false;
}

// The next frame the link writes, or "" after `ms` of silence.
inline std::string ReadFrame(zttest::PtyTerminal& t, int ms = 2000) {
    return t.ReadUntil(WholeFrame, ms);
}

}  // namespace kisstest

namespace kisstest {

// The payload of a whole frame, unstuffed.
inline std::string PayloadOf(const std::string& frame) {
    std::string out;
    bool escaped = false;
    for (size_t i = 2; i < frame.size(); ++i) {
        if (!escaped && frame[i] == '\x10') {
            escaped = true;
            continue;
        }
        if (!escaped && frame[i] == '\x03') break;
        escaped = false;
        out += frame[i];
    }
    return out;
}

}  // namespace kisstest

#pragma once
// The frame format of the link layer to the payment terminals, shared by the
// KISS link of this package and the older VIC link of the payment package:
//
//   STX, sequence number, payload with every STX, ETX and DLE preceded by a
//   DLE, ETX, CRC-16/ARC (reflected polynomial 0xA001, start 0) low byte first
//
// The CRC covers everything after the STX up to and including the ETX: the
// sequence byte, the stuffed payload with its inserted DLEs, and the ETX.
// Replies are ACK followed by the confirmed sequence number, or NAK or WACK.
#include <array>
#include <cstdint>
#include <vector>

namespace Dralo::kiss {

constexpr unsigned char STX = 0x02;
constexpr unsigned char ETX = 0x03;
constexpr unsigned char ACK = 0x06;
constexpr unsigned char DLE = 0x10;
constexpr unsigned char WACK = 0x13;
constexpr unsigned char NAK = 0x15;

constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        table[i] = crc;
    }
    return table;
}

inline constexpr std::array<uint16_t, 256> CrcTable = MakeCrcTable();

inline void CrcUpdate(unsigned char byte, uint16_t& crc) {
    crc = static_cast<uint16_t>(CrcTable[(byte ^ crc) & 0xFF] ^ (crc >> 8));
}

// The sequence number of the next frame. A frame without payload (a reset)
// carries 0xFF; data frames take the previous number plus one and skip 0xFF,
// so they cycle through 0..254 and the first after a reset is 0.
unsigned char NextSequence(unsigned char previous, bool reset);

std::vector<unsigned char> BuildFrame(unsigned char sequence, const unsigned char* payload, int length);

// What the head of a receive buffer holds.
enum class Head {
    Ack,       // ACK and its sequence byte (`length` 2)
    Nak,       // one NAK
    Wack,      // one WACK
    Frame,     // a whole frame with a good CRC
    BadFrame,  // a whole frame whose CRC differs
    Skip,      // one byte that starts nothing
    More,      // the start of a frame or an ACK whose rest has not arrived
};

struct Scan {
    Head head = Head::More;
    int length = 0;  // bytes the head takes in the buffer
    unsigned char sequence = 0;
    std::vector<unsigned char> payload;  // unstuffed; for More the part so far
};

// Looks at the head of `count` (> 0) received bytes.
Scan ScanHead(const unsigned char* data, int count);

// A full buffer whose head frame never ends holds nothing usable before the
// next STX: the number of bytes to drop (all of them when no STX follows).
int StaleHeadLength(const unsigned char* data, int count);

// The last data frame handed to the caller. When our ACK is lost the terminal
// sends the frame again with the same sequence number: it is acknowledged
// again but handed out once.
class Delivery {
public:
    bool IsRepeat(unsigned char sequence, const std::vector<unsigned char>& payload) const {
        return held_ && sequence == sequence_ && payload == payload_;
    }
    void Remember(unsigned char sequence, const std::vector<unsigned char>& payload) {
        held_ = true;
        sequence_ = sequence;
        payload_ = payload;
    }
    void Clear() {
        held_ = false;
        payload_.clear();
    }

private:
    bool held_ = false;
    unsigned char sequence_ = 0;
    std::vector<unsigned char> payload_;
};

}  // namespace Dralo::kiss

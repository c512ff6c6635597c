#include "OrvEftAtos/KissFrame.h"

#include <cstddef>

namespace Dralo::kiss {

unsigned char NextSequence(unsigned char previous, bool reset) {
    if (reset) return 0xFF;
    unsigned char next = static_cast<unsigned char>(previous + 1);
    return next == 0xFF ? 0 : next;
}

std::vector<unsigned char> BuildFrame(unsigned char sequence, const unsigned char* payload, int length) {
    std::vector<unsigned char> frame;
    frame.reserve(static_cast<size_t>(length) * 2 + 5);
    uint16_t crc = 0;
    auto put = [&](unsigned char b) {
        frame.push_back(b);
        CrcUpdate(b, crc);
    };
    frame.push_back(STX);
    put(sequence);
    for (int i = 0; i < length; ++i) {
        if (payload[i] == STX || payload[i] == ETX || payload[i] == DLE) put(DLE);
        put(payload[i]);
    }
    put(ETX);
    frame.push_back(static_cast<unsigned char>(crc & 0xFF));
    frame.push_back(static_cast<unsigned char>(crc >> 8));
    return frame;
}

Scan ScanHead(const unsigned char* data, int count) {
    Scan s;
    switch (data[0]) {
        case ACK:
            if (count < 2) return s;
            s.head = Head::Ack;
            s.length = 2;
            s.sequence = data[1];
            return s;
        case NAK:
            s.head = Head::Nak;
            s.length = 1;
            return s;
        case WACK:
            s.head = Head::Wack;
            s.length = 1;
            return s;
        case STX:
            break;
        default:
            s.head = Head::Skip;
            s.length = 1;
            return s;
    }
    enum { Sequence, Payload, CrcLow, CrcHigh } state = Sequence;
    uint16_t crc = 0;
    bool escaped = false;
    unsigned char low = 0;
    for (int i = 1; i < count; ++i) {
        const unsigned char b = data[i];
        switch (state) {
            case Sequence:
                s.sequence = b;
                CrcUpdate(b, crc);
                state = Payload;
                break;
            case Payload:
                CrcUpdate(b, crc);
                if (escaped) {
                    s.payload.push_back(b);
                    escaped = false;
                } else if (b == ETX) {
                    state = CrcLow;
                } else if (b == DLE) {
                    escaped = true;
                } else {
                    s.payload.push_back(b);
                }
                break;
            case CrcLow:
                low = b;
                state = CrcHigh;
                break;
            case CrcHigh:
                s.length = i + 1;
                s.head = (low | (b << 8)) == crc ? Head::Frame : Head::BadFrame;
                return s;
        }
    }
    return s;
}

int StaleHeadLength(const unsigned char* data, int count) {
    for (int i = 1; i < count; ++i)
        if (data[i] == STX) return i;
    return count;
}

}  // namespace Dralo::kiss

#pragma once
// The CCV terminal's message framing: STX, the data, ETX and a block check
// byte (the exclusive or of the data and ETX). The terminal confirms a frame
// with ACK or asks for it again with 0x0F; ENQ from the terminal is answered
// with ACK.
#include <cstdint>
#include <memory>

#include "OrvCcv/Comporteb.h"
#include "rtl/AnsiString.h"

class OmniComm : public ComPortEB {
public:
    static constexpr char STX = 0x02;
    static constexpr char ETX = 0x03;
    static constexpr char ENQ = 0x05;
    static constexpr char ACK = 0x06;
    static constexpr char NAK = 0x0F;

    static constexpr int Geaccepteerd = 0;
    static constexpr int Afgewezen = 0xFE;       // rejected four times, or another reply byte
    static constexpr int GeenAntwoord = 0xFF;    // no reply byte
    static constexpr int NietsOntvangen = 0xFD;  // nothing more arrived

    // The 60-character payment request for amount (rounded to cents), empty
    // when the amount is not above 0 or above 99999.99.
    static AnsiString MaakBetaalBericht(double amount);
    // 9600 baud, 7 data bits, even parity, 1 stop bit, no flow control.
    bool Open(int port);
    // Sends data in a frame; at most four sends while the terminal asks again.
    int Verstuur(const char* data, int length);
    // Waits for the terminal's answer frame (25 or 27 data bytes with a good
    // check byte): 0 with the data and its length, or 0xFD when the line stays
    // silent for one read. A bad frame is answered with 0x0F and the wait goes on.
    int Ontvang(std::unique_ptr<char[]>& data, int& length);
    static uint8_t Lrc(const char* data, int count);
};

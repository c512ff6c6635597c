#pragma once
// The GV141 block protocol to the "QE" card terminal: one application
// message per exchange in either direction, with enquiry, alternating
// acknowledgements and end of transmission. Every byte sent and received is
// written to "gv141.log" in the common application-data folder.
//
//   sending:   ENQ, wait DLE "0"; per block of at most 64 bytes STX, data,
//              ETB (more blocks follow) or ETX, BCC; wait DLE "1", "0", "1"...
//              in turn; then EOT
//   receiving: ENQ, answer DLE "0"; one block, answered DLE "1" (or NAK when
//              its BCC is wrong); then EOT
//
// The BCC is the exclusive OR of every byte after the STX up to and including
// the ETB or ETX. Silence of the terminal is no error: Zend and Ontvang then
// return false. Used from one thread.
#include <cstdio>
#include <vector>

#include "Zelto/devices/ComPort.h"
#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

RTL_EXCEPTION_CLASS(GV141_Error, Exception);
RTL_EXCEPTION_CLASS(GV141_ErrorComInit, GV141_Error);

class GV141_LinkLevel {
public:
    static constexpr unsigned char STX = 0x02;
    static constexpr unsigned char ETX = 0x03;
    static constexpr unsigned char EOT = 0x04;
    static constexpr unsigned char ENQ = 0x05;
    static constexpr unsigned char DLE = 0x10;
    static constexpr unsigned char NAK = 0x15;
    static constexpr unsigned char ETB = 0x17;

    // Opens the port (8 data bits, no parity, two stop bits, DTR/DSR
    // handshake) with time-outs from the baud rate, and empties the log.
    // Raises GV141_ErrorComInit when the port cannot be opened.
    GV141_LinkLevel(int comPort, int baud);
    ~GV141_LinkLevel();
    GV141_LinkLevel(const GV141_LinkLevel&) = delete;
    GV141_LinkLevel& operator=(const GV141_LinkLevel&) = delete;

    // True when the message was delivered and closed with EOT; false when the
    // terminal did not answer in time. Raises GV141_Error otherwise.
    bool Zend(const std::vector<unsigned char>& message);
    // True with the terminal's message; false when nothing arrived in time.
    // Raises GV141_Error.
    bool Ontvang(std::vector<unsigned char>& message);
    // Writes the bytes and waits for DLE and `ack`: 0 it came, 251 silence,
    // 252 something else, 253 the port failed, 254 EOT, 255 six NAKs.
    int ZendFrame(const std::vector<unsigned char>& bytes, char ack);
    // -1 no STX first, 0 no ETB or ETX yet, -2 no BCC after it, -3 wrong BCC,
    // else the position of the terminator minus 2 (good when above 0).
    int ControleerBlok(const unsigned char* bytes, int count);
    AnsiString FoutTekst(int code);
    // The application message "P", status, "0", "0".
    void MaakPBericht(char status, std::vector<unsigned char>& message);

    // Port time-outs in ms (see ComPort::SetTimeOuts) in place of those
    // derived from the baud rate.
    void SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                     int writeConstant);

private:
    // 1 a byte, 0 silence, -1 the read failed.
    int LeesByte(unsigned char& b);
    bool Schrijf(const unsigned char* bytes, int count);
    void LogRegel(const AnsiString& line);
    void LogBytes(const char* prefix, const unsigned char* bytes, int count);

    ComPort m_Port;
    int m_ComPort;
    int m_Baud;
    std::FILE* m_Log = nullptr;
};

#pragma once
// The data-link layer between the till and a card payment terminal on a
// serial port. It frames a payload (a VIC message) into a numbered,
// byte-stuffed frame with a CRC (KissFrame.h), sends it until the terminal
// acknowledges that number, and cuts received bytes into acknowledged frames.
// It has no thread: one owner thread both sends requests and polls for the
// terminal's own messages. Not thread-safe.
//
// Received frames are never lost or doubled on the way to the caller:
// - a data frame that arrives while a send waits for its ACK is acknowledged
//   and kept, and the next GetData hands it out;
// - a frame the terminal repeats because our ACK was lost is acknowledged
//   again but handed out once;
// - a buffer filled by a frame that never ends drops that frame up to the next
//   STX, so the link recovers.
#include <deque>
#include <vector>

#include "OrvEftAtos/KissFrame.h"
#include "Zelto/devices/ComPort.h"
#include "ZeltoUtility/ProtocolLogger.h"
#include "rtl/AnsiString.h"
#include "system/Clock.h"

namespace Dralo {

class KissProtocol {
public:
    static constexpr unsigned char STX = kiss::STX;
    static constexpr unsigned char ETX = kiss::ETX;
    static constexpr unsigned char ACK = kiss::ACK;
    static constexpr unsigned char DLE = kiss::DLE;
    static constexpr unsigned char WACK = kiss::WACK;
    static constexpr unsigned char NAK = kiss::NAK;
    static constexpr int c_BufferLength = 8192;
    static constexpr const std::array<uint16_t, 256>& s_CrcTable = kiss::CrcTable;

    KissProtocol();
    ~KissProtocol();
    KissProtocol(const KissProtocol&) = delete;
    KissProtocol& operator=(const KissProtocol&) = delete;

    // Opens the port (8 data bits, no parity, one stop bit, no flow control),
    // sets the time-outs, opens the trace when a name is given and resets the
    // terminal. Raises Exception when the port cannot be opened or the reset
    // is not acknowledged.
    bool Init(int comPort, int baud, const AnsiString& traceFile);
    bool Reset();
    bool StuurPakket(const std::vector<unsigned char>& payload);
    void PreparePacket(const unsigned char* payload, int length);
    bool SendPacket();
    // 0 ACK (out: the confirmed sequence number), 1 NAK, 2 WACK, 3 nothing
    // complete arrived, 4 a data frame (out: its payload).
    int GetData(std::vector<unsigned char>& out);
    // One read into the free part of the buffer: the bytes read, or -1 when
    // the read failed.
    int ReadComm();
    // As GetData, without reading; 5 when more bytes are needed.
    int NextPacketFromBuffer(std::vector<unsigned char>& out, int& partialLength);
    HANDLE getWaitHandle() const { return m_Port.getHandle(); }
    // Twice the line time of `count` characters of 10 bits, in ms.
    int calc_timeout(int count) const;
    static void kiss_crcrevupdate(unsigned char byte, unsigned short& crc) { kiss::CrcUpdate(byte, crc); }

    bool OpenComLog(const AnsiString& fileName) { return m_Trace.OpenComLog(fileName); }
    void LogWritten(const char* data, int count) { m_Trace.LogWritten(data, count); }
    void LogRead(const char* data, int count, SYSTEMTIME& started) { m_Trace.LogRead(data, count, started); }
    void LogData(const char* data, int count) { m_Trace.LogData(data, count); }
    void LogExtra(const AnsiString& line) { m_Trace.LogExtra(line); }

    // The port's time-outs in ms (see ComPort::SetTimeOuts) and the longest
    // wait of GetData for a complete reply. Defaults: 60, 0, 300, 2, 150 and
    // 5000. Takes effect at once on an open port and at every Init.
    void SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                     int writeConstant, int dataWaitMs);

private:
    int WachtOpPakket(std::vector<unsigned char>& out);
    void Verwijder(int count);
    void Stuur(const unsigned char* data, int count);

    unsigned char m_Sequence = 0;
    ComPort m_Port;
    int m_Baud = 0;
    std::vector<unsigned char> m_Frame;
    int m_FrameLength = 0;
    std::vector<unsigned char> m_Buffer;
    int m_Count = 0;
    ZeltoUtility::ProtocolLogger m_Trace;

    std::deque<std::vector<unsigned char>> m_Kept;
    kiss::Delivery m_Delivered;
    int m_ReadInterval = 60, m_ReadMultiplier = 0, m_ReadConstant = 300;
    int m_WriteMultiplier = 2, m_WriteConstant = 150;
    int m_DataWaitMs = 5000;
};

}  // namespace Dralo

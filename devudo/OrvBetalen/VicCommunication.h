#pragma once
// The link of the payment package to the "QE" card terminal: VIC messages of
// version 1.03 in the frames of the KISS link layer (OrvEftAtos/KissFrame.h).
// This edition keeps a 128-byte receive buffer, reads the port once per
// GetData and writes no trace. As in the KISS link, a terminal message that
// crosses a send is kept for the next GetData and a repeated frame is handed
// out once.
//
// The requests of version 1.03, with the layout of the 1.07 messages:
//   "VD" (50 bytes): 01 03 "VD", bitmap 20 31 1A 80 00 00 00 00, amount in
//       cents (3 bytes big-endian), 24 spaces, 04, 01, 00 1E, transaction id
//       (4 bytes big-endian), 09 78, 01
//   "VC" (15 bytes): 01 03 "VC", bitmap 00 00 00 02 00 00 00 00, 00 00 00
#include <cstdint>
#include <deque>
#include <vector>

#include "OrvEftAtos/KissFrame.h"
#include "Zelto/devices/ComPort.h"
#include "rtl/AnsiString.h"

class VicCommunication {
public:
    static constexpr int c_BufferLength = 128;

    VicCommunication();
    ~VicCommunication();
    VicCommunication(const VicCommunication&) = delete;
    VicCommunication& operator=(const VicCommunication&) = delete;

    // Opens the port (8 data bits, no parity, one stop bit, DTR/DSR
    // handshake), sets the time-outs from the baud rate and resets the
    // terminal. Raises Exception when the port cannot be opened or the reset
    // is not acknowledged.
    bool Init(int port, int baud);
    bool Reset();
    void PreparePacket(const unsigned char* payload, int length);
    bool SendPacket();
    // 0 ACK (out: the confirmed sequence number), 1 NAK, 2 WACK, 3 nothing
    // complete after one read, 4 a data frame (out: its payload).
    int GetData(std::vector<unsigned char>& out);
    HANDLE getWaitHandle() const { return m_Port.getHandle(); }

    // The payment request for `amount` (rounded to cents; a negative amount or
    // one above 167 772,15 is refused with false); true when acknowledged.
    bool DoeBetaling(double amount, int32_t transactionId);
    bool DoeCancel();

    // Port time-outs in ms (see ComPort::SetTimeOuts) in place of those Init
    // derives from the baud rate; at once on an open port.
    void SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                     int writeConstant);

private:
    int Ontvang(std::vector<unsigned char>& out);
    int VolgendPakket(std::vector<unsigned char>& out);
    void Verwijder(int count);
    bool StuurBericht(const std::vector<unsigned char>& payload);

    unsigned char m_Sequence = 0;
    ComPort m_Port;
    int m_Baud = 0;
    std::vector<unsigned char> m_Frame;
    int m_FrameLength = 0;
    unsigned char m_Buffer[c_BufferLength] = {};
    int m_Count = 0;

    std::deque<std::vector<unsigned char>> m_Kept;
    Dralo::kiss::Delivery m_Delivered;
    bool m_EigenTimeOuts = false;
    int m_ReadInterval = 0, m_ReadMultiplier = 0, m_ReadConstant = 0;
    int m_WriteMultiplier = 0, m_WriteConstant = 0;
};

// The operator's text of a 1.03 result code, then " (code: N)".
AnsiString ResultToMessage(int code);
// Four BCD digits: 1000 x high nibble of `high` + 100 x its low nibble + 10 x
// high nibble of `low` + its low nibble.
int DcbToInt(unsigned char high, unsigned char low);
// Three big-endian bytes of cents as an amount.
double TxAmt2Double(unsigned char a, unsigned char b, unsigned char c);

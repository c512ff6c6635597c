#pragma once
// The serial port of the CCV terminal link. It opens the device that port n
// maps to (see ComPort) with the line the caller asks for, and reads with a
// patience of its own: a read waits up to 5 seconds of the process clock for
// the first byte. With 7 data bits the top bit of every byte read is cleared,
// so a line that does not strip parity still yields the characters.
#include <cstdint>

#include "Zelto/devices/ComPort.h"
#include "system/WinTypes.h"

class ComPortEB {
public:
    ComPortEB() = default;
    virtual ~ComPortEB();
    ComPortEB(const ComPortEB&) = delete;
    ComPortEB& operator=(const ComPortEB&) = delete;

    // parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; stopBits: 0 one, 1 one
    // and a half, 2 two; flowControl: 0 none, 1 XON/XOFF both ways, 2 DTR/DSR
    // handshake. Closes the port first. False when the device cannot be
    // opened or its time-outs cannot be set (the port is closed then).
    // Pending input is discarded.
    bool Open(int port, int baudRate, int dataBits, int parity, int stopBits, int flowControl,
              bool overlapped);
    void Close();
    bool IsOpen() const { return m_Port.getHandle() != INVALID_HANDLE_VALUE; }
    HANDLE getHandle() const { return m_Port.getHandle(); }
    int DataBits() const { return m_DataBits; }

    // The number of bytes written. Raises Exception "Write: Port not open".
    int Write(const char* data, int count);
    // The number of bytes read, 0 when nothing came within 5 seconds of the
    // process clock. Raises Exception "Read: Port not open".
    int Read(char* buffer, int maxCount);

private:
    ComPort m_Port;
    int m_DataBits = 0;
};

#pragma once
// The serial port of the till devices (printers, displays, readers, scales,
// payment links), and the combo-box helpers of the device set-up screens.
//
// Port n is the device named for "COMn" in the machine registry key
// HKLM "HARDWARE\DEVICEMAP\SERIALCOMM" (a value whose name is the device
// path, e.g. "/dev/ttyUSB0", and whose data is "COMn"); without such a value
// it is the device listed for "COMn" under /sys/class/tty (see EnumComPorts),
// else /dev/ttyS(n-1). The line is raw: no echo, no character translation.
// Reads and writes block the calling thread at most for the time-outs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Classes.h"
#include "system/WinTypes.h"

class TComboBox;

class ComPort {
public:
    // The values are the system's codes; settings files store them as numbers.
    enum t_Parity { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
    enum t_Stop { OneStopBit = 0, One5StopBits = 1, TwoStopBits = 2 };
    // Any other value acts as NoFlowControl.
    enum t_FlowControl { NoFlowControl = 0, XonXoff = 1, DtrDsr = 2 };

    ComPort();
    ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    // Closes an open port, then opens port nr exclusively and sets the line.
    // The time-outs start as: 100 ms between bytes, reads 1000 ms + 10 ms per
    // byte asked, writes 1000 ms + 100 ms per byte. False when the device
    // cannot be opened (the port is closed then; GetLastError tells why:
    // ERROR_FILE_NOT_FOUND no such port, ERROR_ACCESS_DENIED in use or not
    // allowed) or the time-outs are refused (the port stays open; the caller
    // closes it).
    bool Open(int nr, int baud, int dataBits, t_Parity parity, t_Stop stop, t_FlowControl flow,
              bool overlapped);
    bool Open(int nr, int baud, int dataBits, t_Parity parity, t_Stop stop, t_FlowControl flow);
    // The system's communication time-outs in ms: between two received bytes,
    // per byte and constant part of a read, per byte and constant part of a
    // write. Zero turns a part off; -1 (all bits set) between bytes with both
    // other read parts 0 makes a read return at once with what has arrived.
    bool SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                     int writeConstant);
    void Close();

    // The number of bytes written (fewer when the write time-out passed), or
    // -1 when the write failed. Raises Exception when the port is closed.
    int Write(const char* buffer, int length);
    int Write(char* buffer, int length);
    int Write(const std::string& data);
    // The number of bytes read (0 when the time-out passed without data), or
    // -1 when the read failed, also at once when the other end hung up and
    // nothing was left to read. Raises Exception when the port is closed.
    int Read(char* buffer, int length);
    // Discards what waits in the output or input queue (the abort flags have
    // nothing to abort: transfers run on the caller's thread).
    bool Purge(bool abortTransmit, bool abortReceive, bool clearTransmit, bool clearReceive);

    // The port's system handle (INVALID_HANDLE_VALUE when closed), usable
    // with ReadFile and WriteFile.
    HANDLE getHandle() const { return m_Handle; }

    // Clears list and adds the name ("COM3") of every serial port of the
    // machine: the COM values of the registry key above when it exists, else
    // the ports found under /sys/class/tty.
    static void EnumComPorts(TStrings* list);

private:
    int Fd() const;
    bool WachtOpDsr(int64_t deadlineNs);

    // The device control block: every field starts at zero and keeps what
    // the last Open set; Open turns it into the line's set-up.
    struct Dcb {
        uint32_t BaudRate;
        bool fBinary, fParity, fOutxCtsFlow, fOutxDsrFlow;
        uint8_t fDtrControl;  // 0 disabled, 1 enabled, 2 handshake
        bool fDsrSensitivity, fTXContinueOnXoff, fOutX, fInX, fErrorChar, fNull;
        uint8_t fRtsControl;  // 0 disabled
        bool fAbortOnError;
        uint16_t XonLim, XoffLim;
        uint8_t ByteSize, Parity, StopBits;
        char XonChar, XoffChar, ErrorChar, EofChar, EvtChar;
    };
    bool ZetLijn();

    HANDLE m_Handle;
    Dcb m_Dcb{};
    uint32_t m_ReadInterval = 0, m_ReadMultiplier = 0, m_ReadConstant = 0;
    uint32_t m_WriteMultiplier = 0, m_WriteConstant = 0;
};

namespace ztlib {

// The number of the selected "COMn" item, or 0 (nothing selected, no number).
int GetComNummerFromCombo(TComboBox* combo);
// Selects the item "COM" + nr when there is one; otherwise nothing changes.
void SetComNummerToCombo(TComboBox* combo, int nr);

namespace comport_detail {
// The serial ports under a sysfs tty folder, as (COM number, device path),
// by number: ttyS<k> with a UART as COM<k+1>, ttyUSB<k> as COM<100+k>,
// ttyACM<k> as COM<200+k>.
std::vector<std::pair<int, std::string>> SysfsPoorten(const std::string& ttyFolder,
                                                      const std::string& devFolder);
// The device path of port nr (see above).
std::string ApparaatPad(int nr);
}  // namespace comport_detail

}  // namespace ztlib

#pragma once
// Readers that run a thread of their own and hand what they read to the
// window thread by posted messages: the employee key of the Sharp UP-X500
// (TCommX500Sleutel) and serial RFID readers for employee log-on (TCommRfid)
// post 64-bit ids as message 1028; the card-reader driver for serial RFID
// readers (MsrRfid, driver ids "gigatek", "smartid", "orderman_columbus")
// posts card numbers as message 1027 to the main window.
//
// A thread that meets a failure (a port that does not open, a read that
// fails) logs it and ends; the creator sees that in Finished(). Every thread
// notices Terminate within a read time-out (about 1.2 s) or a poll (200 ms).
#include <cstdint>
#include <optional>
#include <string>

#include "DevudoHardware/Msr.h"
#include "Zelto/devices/ComPort.h"
#include "system/Messages.h"
#include "system/Thread.h"

namespace Devudo {

// Message 1027: a card read for the card-reader core; wParam and lParam are
// texts allocated with new[] (lParam may be 0), freed by the receiver.
constexpr UINT WM_MSR_DATA = WM_USER + 3;
// Message 1028: an employee key or card id; wParam its high 32 bits, lParam
// its low 32 bits.
constexpr UINT WM_RFID_ID = WM_USER + 4;

// The application's main window, or none.
HWND MainWindowHandle();
// Posts message 1027 with new[] copies of the texts (no second text when
// second is null); the copies are freed here when the post fails.
bool PostMsrData(HWND target, const AnsiString& first, const AnsiString* second);
bool PostRfidId(HWND target, uint64_t id);

// The receive buffers of the serial readers hold at most this many bytes of
// data that formed no frame; more is dropped.
constexpr size_t MaxRfidBuffer = 256;

enum e_RfidType : uint8_t { rtGigatek = 1, rtSmartId = 2, rtOrdermanColumbus = 3 };

class TCommX500Sleutel : public TThread {
public:
    TCommX500Sleutel();
    ~TCommX500Sleutel() override;
    HWND Wnd = nullptr;  // receives 1028; none: nothing is posted

    // The device and its control call.
    static constexpr const char* DeviceName = "\\\\.\\CLC_2K";
    static constexpr uint32_t ControlCode = 0x222000;

protected:
    void Execute() override;
};

class TCommRfid : public TThread {
public:
    TCommRfid();
    ~TCommRfid() override;
    int Com = 1;
    int Baud = 9600;
    HWND Wnd = nullptr;  // receives 1028; none: nothing is posted
    int Type = 0;        // 0 frames ended by CR, 1 frames between STX and ETX

    // Takes at most one frame from the buffer: its id (all ones when the
    // frame is no number), or nothing when no frame is complete.
    static std::optional<uint64_t> ProcessBuffer(std::string& buffer, int type);

protected:
    void Execute() override;

private:
    ComPort m_Port;
};

class MsrRfidThread;

class MsrRfid : public MsrBase {
public:
    MsrRfid(e_RfidType type, int com, int baud, bool hexMode);
    ~MsrRfid() override;

    bool Open() override;
    // Starts the reading thread; the main window it posts to is the one at
    // this moment.
    bool Claim() override;
    // Stops the thread and waits for it.
    void Disclaim() override;
    void Close() override;
    void Enable(bool on) override;
    bool GetEnabled() const { return m_Enabled; }

    static MsrBase* CreateGigatek(const ZeltoUtility::KeyValueStore& settings);
    static MsrBase* CreateSmartId(const ZeltoUtility::KeyValueStore& settings);
    static MsrBase* CreateOrdermanColumbus(const ZeltoUtility::KeyValueStore& settings);

private:
    e_RfidType m_Type;
    int m_Com, m_Baud;
    bool m_HexMode;
    bool m_Enabled = true;
    MsrRfidThread* m_Thread = nullptr;
};

class MsrRfidThread : public TThread {
public:
    MsrRfidThread(MsrRfid* driver, e_RfidType type, int com, int baud, bool hexMode, HWND target);
    ~MsrRfidThread() override;

    // Takes at most one frame from the buffer: the card text, empty when no
    // frame is complete or the frame holds no card.
    static AnsiString ProcessBuffer(std::string& buffer, e_RfidType type, bool hexMode);

protected:
    void Execute() override;

private:
    MsrRfid* m_Driver;
    e_RfidType m_Type;
    int m_Com, m_Baud;
    bool m_HexMode;
    HWND m_Target;
    ComPort m_Port;
};

// The reading loop the serial reader threads share: reads of at most 18
// bytes until terminated, each read with data handed to onData with the
// buffer. Raises Exception when the port is not open or a read fails.
void RfidReadLoop(TThread& thread, ComPort& port, int com, int baud,
                  const std::function<void(std::string&)>& onData);

}  // namespace Devudo

#include "DevudoHardware/RfidReaders.h"

#include <cstring>
#include <memory>

#include "ZeltoService/ZtLog.h"
#include "devices/IoDevices.h"
#include "forms/Forms.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"

namespace Devudo {

namespace {

constexpr uint64_t AlleEnen = ~uint64_t{0};

// The whole text as a decimal number (an optional sign, then digits, within
// 64 bits).
std::optional<uint64_t> Decimaal(const std::string& t) {
    int64_t v = 0;
    if (t.empty() || !TryStrToInt64(AnsiString(t), v)) return std::nullopt;
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != '-' && c != '+') return std::nullopt;
    return static_cast<uint64_t>(v);
}

// "0x" and the text read as a 64-bit number.
std::optional<uint64_t> Hexadecimaal(const std::string& t) {
    int64_t v = 0;
    if (!TryStrToInt64(AnsiString("0x" + t), v)) return std::nullopt;
    return static_cast<uint64_t>(v);
}

// A frame ended by CR: everything through the first STX is dropped, the
// text before the first CR is the frame, the CR and one LF after it go.
std::optional<std::string> RegelFrame(std::string& buffer) {
    const size_t stx = buffer.find('\x02');
    if (stx != std::string::npos) buffer.erase(0, stx + 1);
    const size_t cr = buffer.find('\r');
    if (cr == std::string::npos) return std::nullopt;
    std::string frame = buffer.substr(0, cr);
    buffer.erase(0, cr + 1);
    if (!buffer.empty() && buffer[0] == '\n') buffer.erase(0, 1);
    return frame;
}

// A frame between the first STX and the first ETX after it.
std::optional<std::string> StxEtxFrame(std::string& buffer) {
    const size_t stx = buffer.find('\x02');
    if (stx == std::string::npos) return std::nullopt;
    const size_t etx = buffer.find('\x03', stx + 1);
    if (etx == std::string::npos) return std::nullopt;
    std::string frame = buffer.substr(stx + 1, etx - stx - 1);
    buffer.erase(0, etx + 1);
    return frame;
}

void Begrens(std::string& buffer) {
    if (buffer.size() > MaxRfidBuffer) buffer.clear();
}

char* HeapTekst(const AnsiString& t) {
    char* p = new char[t.Length() + 1];
    std::memcpy(p, t.c_str(), static_cast<size_t>(t.Length()) + 1);
    return p;
}

}  // namespace

HWND MainWindowHandle() {
    if (!Application) return nullptr;
    TCustomForm* main = Application->MainForm();
    return main ? main->Handle() : nullptr;
}

bool PostMsrData(HWND target, const AnsiString& first, const AnsiString* second) {
    if (!target) return false;
    char* een = HeapTekst(first);
    char* twee = second ? HeapTekst(*second) : nullptr;
    if (PostMessage(target, WM_MSR_DATA, reinterpret_cast<WPARAM>(een), reinterpret_cast<LPARAM>(twee)))
        return true;
    delete[] een;
    delete[] twee;
    return false;
}

bool PostRfidId(HWND target, uint64_t id) {
    if (!target) return false;
    return PostMessage(target, WM_RFID_ID, static_cast<WPARAM>(id >> 32),
                       static_cast<LPARAM>(id & 0xFFFFFFFFu));
}

void RfidReadLoop(TThread& thread, ComPort& port, int com, int baud,
                  const std::function<void(std::string&)>& onData) {
    // The port's own time-outs: a read returns after 100 ms without a byte.
    port.Open(com, baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl);
    std::string buffer;
    char stuk[18];
    while (!thread.Terminated) {
        const int n = port.Read(stuk, sizeof stuk);
        if (n < 0) throw Exception("Lezen van COM" + IntToStr(com) + " mislukt");
        if (n == 0) continue;
        buffer.append(stuk, static_cast<size_t>(n));
        onData(buffer);
    }
}

// ---------------------------------------------------------------- X500 key

TCommX500Sleutel::TCommX500Sleutel() : TThread(true) {}

TCommX500Sleutel::~TCommX500Sleutel() {
    Terminate();
    if (Started()) WaitFor();
}

void TCommX500Sleutel::Execute() {
    try {
        auto device = dev::OpenIoDevice(DeviceName);
        if (!device) {
            Log(LogError, "Sleutellezer: kan " + std::string(DeviceName) + " niet openen");
            return;
        }
        uint64_t laatste = AlleEnen;
        while (!Terminated) {
            uint8_t blok[10] = {1, 0};
            uint8_t uit[10] = {};
            if (device->IoControl(ControlCode, blok, sizeof blok, uit, sizeof uit)) {
                uint64_t id = 0;
                for (int i = 0; i < 4; ++i) id |= uint64_t{uit[2 + i]} << (8 * i);
                for (int i = 0; i < 4; ++i) id |= uint64_t{uit[6 + i]} << (32 + 8 * i);
                if (id == AlleEnen) {
                    laatste = AlleEnen;
                } else if (id != laatste) {
                    laatste = id;
                    PostRfidId(Wnd, id);
                }
            }
            Sleep(200);
        }
    } catch (const std::exception& e) {
        Log(LogError, std::string("Sleutellezer gestopt: ") + e.what());
    }
}

// ---------------------------------------------------------------- RFID ids

TCommRfid::TCommRfid() : TThread(true) {}

TCommRfid::~TCommRfid() {
    Terminate();
    if (Started()) WaitFor();
}

std::optional<uint64_t> TCommRfid::ProcessBuffer(std::string& buffer, int type) {
    std::optional<uint64_t> id;
    if (type == 0) {
        if (auto frame = RegelFrame(buffer)) {
            id = Decimaal(*frame);
            if (!id) id = Hexadecimaal(*frame);
            if (!id) id = AlleEnen;
        }
    } else if (type == 1) {
        if (auto frame = StxEtxFrame(buffer)) {
            id = Decimaal(*frame);
            if (!id) id = AlleEnen;
        }
    }
    Begrens(buffer);
    return id;
}

void TCommRfid::Execute() {
    if (Com <= 0 || Baud <= 0) return;
    try {
        RfidReadLoop(*this, m_Port, Com, Baud, [this](std::string& buffer) {
            // Only a completed frame is an id; a read that completes none
            // posts nothing.
            if (auto id = ProcessBuffer(buffer, Type)) PostRfidId(Wnd, *id);
        });
    } catch (const std::exception& e) {
        Log(LogError, "RFID-lezer op COM" + std::to_string(Com) + " gestopt: " + e.what());
    }
    m_Port.Close();
}

// ---------------------------------------------------------------- MSR driver

MsrRfid::MsrRfid(e_RfidType type, int com, int baud, bool hexMode)
    : m_Type(type), m_Com(com), m_Baud(baud), m_HexMode(hexMode) {}

MsrRfid::~MsrRfid() {
    Uninitialize();
}

bool MsrRfid::Open() {
    return true;
}

bool MsrRfid::Claim() {
    Disclaim();
    m_Thread = new MsrRfidThread(this, m_Type, m_Com, m_Baud, m_HexMode, MainWindowHandle());
    m_Enabled = true;
    m_Thread->Start();
    return true;
}

void MsrRfid::Disclaim() {
    StopReaderThread(m_Thread);
}

void MsrRfid::Close() {}

void MsrRfid::Enable(bool on) {
    m_Enabled = on;
}

MsrBase* MsrRfid::CreateGigatek(const ZeltoUtility::KeyValueStore& s) {
    return new MsrRfid(rtGigatek, s.GetIntDef("COM", 6), s.GetIntDef("Baud", 9600),
                       s.GetBoolDef("HexMode", false));
}

MsrBase* MsrRfid::CreateSmartId(const ZeltoUtility::KeyValueStore& s) {
    return new MsrRfid(rtSmartId, s.GetIntDef("COM", 6), s.GetIntDef("Baud", 9600), true);
}

MsrBase* MsrRfid::CreateOrdermanColumbus(const ZeltoUtility::KeyValueStore& s) {
    return new MsrRfid(rtOrdermanColumbus, s.GetIntDef("Msr_Orderman_Columbus_COM", 6),
                       s.GetIntDef("Msr_Orderman_Columbus_Baud", 9600), true);
}

MsrRfidThread::MsrRfidThread(MsrRfid* driver, e_RfidType type, int com, int baud, bool hexMode, HWND target)
    : TThread(true),
      m_Driver(driver),
      m_Type(type),
      m_Com(com),
      m_Baud(baud),
      m_HexMode(hexMode),
      m_Target(target) {}

MsrRfidThread::~MsrRfidThread() {
    Terminate();
    if (Started()) WaitFor();
}

AnsiString MsrRfidThread::ProcessBuffer(std::string& buffer, e_RfidType type, bool hexMode) {
    std::string kaart;
    if (type == rtGigatek) {
        if (auto frame = RegelFrame(buffer)) {
            if (!hexMode)
                kaart = *frame;
            else if (auto v = Hexadecimaal(*frame))
                kaart = std::to_string(*v);
        }
    } else if (type == rtSmartId) {
        if (auto frame = StxEtxFrame(buffer)) kaart = *frame;
    } else if (type == rtOrdermanColumbus) {
        if (buffer.size() >= 5 && buffer.compare(0, 5, "OUT\r\n") == 0) buffer.erase(0, 5);
        if (buffer.size() >= 21) {
            bool geldig = buffer.compare(16, 5, "OUT\r\n") != 0;
            for (size_t i = 0; i < 16 && geldig; ++i) {
                const char c = buffer[i];
                geldig = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
            }
            if (geldig) {
                kaart = std::to_string(Hexadecimaal(buffer.substr(0, 16)).value_or(0));
                buffer.erase(0, 21);
            }
        }
        const size_t cr = buffer.find('\r');
        if (cr != std::string::npos) buffer.erase(0, cr + 1);
        const size_t lf = buffer.find('\n');
        if (lf != std::string::npos) buffer.erase(0, lf + 1);
        if (buffer.size() > 100) buffer.clear();
    }
    Begrens(buffer);
    return AnsiString(kaart);
}

void MsrRfidThread::Execute() {
    if (m_Com <= 0 || m_Baud <= 0) return;
    try {
        RfidReadLoop(*this, m_Port, m_Com, m_Baud, [this](std::string& buffer) {
            const AnsiString kaart = ProcessBuffer(buffer, m_Type, m_HexMode);
            if (!kaart.IsEmpty()) PostMsrData(m_Target, kaart, nullptr);
        });
    } catch (const std::exception& e) {
        Log(LogError, "Kaartlezer op COM" + std::to_string(m_Com) + " gestopt: " + e.what());
    }
    m_Port.Close();
}

}  // namespace Devudo

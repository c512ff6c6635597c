#include "DevudoHardware/Acr120.h"

#include "DevudoHardware/RfidReaders.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"

namespace Devudo {

namespace Acr120 {

const TagType TagTypes[11] = {
    {1, "Mifare Light", 4},
    {2, "Mifare 1K", 4},
    {3, "Mifare 4K", 4},
    {4, "Mifare DESFire", 7},
    {5, "Mifare Ultralight", 7},
    {6, "JCOP30", 4},
    {7, "Shanghai Transport", 4},
    {8, "MPCOS Combi", 4},
    {0x80, "ISO Type B, Calypso", 4},
    {0x81, "ASK CTS256B, Type B", 8},
    {0x82, "ASK CTS512B, Type B", 8},
};

AnsiString GetOmschrijving(int type) {
    for (const TagType& t : TagTypes)
        if (t.type == type) return t.description;
    return AnsiString();
}

}  // namespace Acr120

namespace {

template <class F>
F Bind(HMODULE module, const char* name) {
    FARPROC p = GetProcAddress(module, name);
    if (!p) {
        FreeLibrary(module);
        throw Exception(AnsiString("Kan functie ") + name + " niet vinden.");
    }
    return reinterpret_cast<F>(p);
}

}  // namespace

Acr120U::Acr120U() {
    m_Module = LoadLibrary("acr120u.dll");
    if (!m_Module) throw EAcr120Init("Kan ACR120U driver niet laden.", "Acr120U::Acr120U");
    m_Open = Bind<OpenFn>(m_Module, "ACR120_Open");
    m_Close = Bind<CloseFn>(m_Module, "ACR120_Close");
    m_ReadUserPort = Bind<ReadUserPortFn>(m_Module, "ACR120_ReadUserPort");
    m_WriteUserPort = Bind<WriteUserPortFn>(m_Module, "ACR120_WriteUserPort");
    m_Select = Bind<SelectFn>(m_Module, "ACR120_Select");
    m_Login = Bind<LoginFn>(m_Module, "ACR120_Login");
    m_Read = Bind<ReadFn>(m_Module, "ACR120_Read");
}

Acr120U::~Acr120U() {
    FreeLibrary(m_Module);
}

AnsiString Acr120U::ErrorToString(int code) {
    static const struct {
        int code;
        const char* tekst;
    } Teksten[] = {
        {0, "Succes"},
        {-1000, "Onverwachte interne fout"},
        {-2000, "Ongeldige poort"},
        {-2010, "Poort is bezet"},
        {-2020, "Ongeldige ingang"},
        {-2030, "Ongeldige parameter"},
        {-3000, "Geen tag binnen bereik"},
        {-3030, "Operatie mislukt"},
        {-3040, "Onbekende lezer fout"},
        {-4010, "Ongeldige opgeslagen sleutel"},
        {-4011, "Login mislukt"},
        {-4012, "Niet geautoriseerd"},
        {-4030, "Value dec leeg"},
        {-4031, "Increase overflow"},
        {-4032, "Waarde bewerking mislutk"},
        {-4033, "Ongeldig block"},
        {-4034, "Toegang mislukt"},
    };
    for (const auto& t : Teksten)
        if (t.code == code) return t.tekst;
    return "[ACR120U] Onbekende fout: " + IntToStr(code);
}

bool Acr120U::Open(int port) {
    m_Error = AnsiString();
    const int16_t r = m_Open(static_cast<int16_t>(port));
    if (r < 0) {
        m_Error = "Kan apparaat niet openen. " + ErrorToString(r) + "Acr120U::Open";
        return false;
    }
    m_Reader = r;
    return true;
}

void Acr120U::Close() {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    const int16_t r = m_Close(m_Reader);
    m_Reader = -1;
    if (r != 0) throw EAcr120Init("Kan apparaat niet sluiten. " + ErrorToString(r), "Acr120U::Close");
}

void Acr120U::ReadUserPort(bool& a, bool& b) {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    uint8_t stand = 0;
    const int16_t r = m_ReadUserPort(m_Reader, &stand);
    if (r != 0) throw EAcr120Init("Kan userport niet lezen. " + ErrorToString(r), "Acr120U::ReadUserPort");
    a = (stand & 0x04) != 0;
    b = (stand & 0x40) != 0;
}

void Acr120U::WriteUserPort(bool a, bool b) {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    const uint8_t stand = static_cast<uint8_t>((a ? 0x04 : 0) | (b ? 0x40 : 0));
    const int16_t r = m_WriteUserPort(m_Reader, stand);
    if (r != 0)
        throw EAcr120Init("Kan userport niet schrijven. " + ErrorToString(r), "Acr120U::WriteUserPort");
}

bool Acr120U::Select(Acr120::TagInfo& tag, bool reverse) {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    uint8_t type = 0, lengte = 0;
    uint8_t serie[16] = {};
    const int16_t r = m_Select(m_Reader, &type, &lengte, serie);
    if (r == -3000) return false;
    if (r != 0) throw EAcr120Init("Kan tag niet selecteren. " + ErrorToString(r), "Acr120U::Select");
    const int n = lengte > sizeof serie ? static_cast<int>(sizeof serie) : lengte;
    uint64_t s = 0;
    // More than 8 bytes: only the last 8 taken count.
    for (int i = 0; i < n; ++i) s = (s << 8) | serie[reverse ? n - 1 - i : i];
    tag.type = type;
    tag.serial = s;
    return true;
}

void Acr120U::Login(uint8_t sector, uint8_t keyType, uint8_t storedKeyNumber, const uint8_t key[6]) {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    uint8_t sleutel[6];
    for (int i = 0; i < 6; ++i) sleutel[i] = key ? key[i] : 0;
    const int16_t r = m_Login(m_Reader, sector, keyType, storedKeyNumber, sleutel);
    if (r != 0) throw EAcr120Init("Kan sector niet openen. " + ErrorToString(r), "Acr120U::Login");
}

void Acr120U::Read(uint8_t block, uint8_t data[16]) {
    m_Error = AnsiString();
    ZT_PRECONDITION(m_Reader >= 0);
    const int16_t r = m_Read(m_Reader, block, data);
    if (r != 0) throw EAcr120Init("Kan blok niet lezen. " + ErrorToString(r), "Acr120U::Read");
}

// ---------------------------------------------------------------- driver

Msr_Acr120::Msr_Acr120(int port, bool signal, bool reverse, HWND target)
    : m_Port(port),
      m_Acr(std::make_unique<Acr120U>()),
      m_Signal(signal),
      m_Reverse(reverse),
      m_Target(target) {}

Msr_Acr120::~Msr_Acr120() {
    StopReaderThread(m_Thread);
}

bool Msr_Acr120::Claim() {
    StopReaderThread(m_Thread);
    m_Thread = new Msr_Acr120Thread(this, m_Port, m_Acr.get(), m_Target ? m_Target : MainWindowHandle());
    m_Thread->Start();
    return true;
}

void Msr_Acr120::Disclaim() {
    StopReaderThread(m_Thread);
}

MsrBase* Msr_Acr120::Create(const ZeltoUtility::KeyValueStore& s) {
    return new Msr_Acr120(0, true, s.GetBoolDef("Msr_AcsAcr_Reverse", false));
}

Msr_Acr120Thread::Msr_Acr120Thread(Msr_Acr120* driver, int port, Acr120U* acr, HWND target)
    : TThread(true), m_Driver(driver), m_Port(port), m_Acr(acr), m_Target(target) {}

Msr_Acr120Thread::~Msr_Acr120Thread() {
    Terminate();
    if (Started()) WaitFor();
}

void Msr_Acr120Thread::Execute() {
    try {
        Lus();
    } catch (const std::exception& e) {
        Log(LogWarning, e.what());
    }
    // A reader left open by a stop or a failure is closed for the next
    // claim.
    if (m_Acr->IsOpen()) {
        try {
            m_Acr->Close();
        } catch (const std::exception& e) {
            Log(LogWarning, e.what());
        }
    }
}

void Msr_Acr120Thread::Lus() {
    uint64_t laatste = 0;
    while (!Terminated) {
        if (!m_Acr->Open(m_Port)) {
            Log(LogWarning, m_Acr->getErrorString());
            return;
        }
        Acr120::TagInfo tag;
        while (!m_Acr->Select(tag, m_Driver->m_Reverse)) {
            laatste = 0;
            if (Terminated) return;
            Sleep(250);
        }
        if (tag.serial != laatste) {
            PostMsrData(m_Target, IntToStr(static_cast<int64_t>(tag.serial)), nullptr);
            laatste = tag.serial;
            if (m_Driver->m_Signal) {
                m_Acr->WriteUserPort(true, false);
                Sleep(100);
                m_Acr->WriteUserPort(false, true);
            }
        }
        m_Acr->Close();
    }
}

}  // namespace Devudo

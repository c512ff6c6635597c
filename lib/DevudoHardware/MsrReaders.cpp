#include "DevudoHardware/MsrReaders.h"

#include <cstdio>
#include <typeinfo>

#include "DevudoHardware/RfidReaders.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "devices/SmartCards.h"
#include "forms/StdCtrls.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"

namespace Devudo {

namespace {

std::optional<uint64_t> HexGetal(const std::string& t) {
    int64_t v = 0;
    if (t.empty() || !TryStrToInt64(AnsiString("0x" + t), v)) return std::nullopt;
    return static_cast<uint64_t>(v);
}

void LogUitzondering(const char* prefix, const std::exception& e) {
    const Exception* ex = dynamic_cast<const Exception*>(&e);
    Log(LogError, std::string(prefix) + ": Onverwachte exceptie " +
                      (ex ? ex->ClassName() : typeid(e).name()) + " " + e.what());
}

}  // namespace

// ---------------------------------------------------------------- shared

MsrPollend::~MsrPollend() {
    StopReaderThread(m_Thread);
}

bool MsrPollend::Claim() {
    StopReaderThread(m_Thread);
    if (Naam()) Log(LogDebug, std::string(Naam()) + "::Claim()");
    m_Enabled = true;
    m_Thread = MaakThread(MainWindowHandle());
    try {
        VoorStart(m_Thread);
    } catch (...) {
        StopReaderThread(m_Thread);
        throw;
    }
    m_Thread->Start();
    return true;
}

void MsrPollend::Disclaim() {
    if (Naam()) Log(LogDebug, std::string(Naam()) + "::Disclaim()");
    StopReaderThread(m_Thread);
}

// ---------------------------------------------------------------- RZ-X650

MsrBase* MsrSharp2::Create(const ZeltoUtility::KeyValueStore& s) {
    return new MsrSharp2(s.GetIntDef("Msr_Sharp2_COM", 5), s.GetIntDef("Msr_Sharp2_Baud", 9600));
}

TThread* MsrSharp2::MaakThread(HWND target) {
    return new MsrSharp2Thread(m_Com, m_Baud, target);
}

MsrSharp2Thread::MsrSharp2Thread(int com, int baud, HWND target)
    : TThread(true), m_Com(com), m_Baud(baud), m_Target(target) {}

MsrSharp2Thread::~MsrSharp2Thread() {
    Terminate();
    if (Started()) WaitFor();
}

bool MsrSharp2Thread::ProcessBuffer(std::string& buffer, AnsiString& first, AnsiString& second) {
    Log(LogInfo, "MsrSharp2: data: " + buffer);
    if (buffer.size() < 3) return false;
    first = second = AnsiString();
    size_t begin = 0;
    for (size_t eind; (eind = buffer.find("\r\n", begin)) != std::string::npos; begin = eind + 2) {
        const std::string regel = buffer.substr(begin, eind - begin);
        if (regel.size() <= 1) continue;
        if (regel[0] == '%') first = AnsiString(regel.substr(1));
        if (regel[0] == '?') second = AnsiString(regel.substr(1));
    }
    buffer.clear();
    return true;
}

void MsrSharp2Thread::Execute() {
    if (m_Com <= 0 || m_Baud <= 0) return;
    try {
        Log(LogInfo, "MsrSharp2: COM thread started");
        m_Port.Open(m_Com, m_Baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl);
        std::string buffer;
        char stuk[298];
        while (!Terminated) {
            const int n = m_Port.Read(stuk, sizeof stuk);
            if (n < 0) throw Exception("Lezen van COM" + IntToStr(m_Com) + " mislukt");
            if (n == 0) continue;
            buffer.append(stuk, static_cast<size_t>(n));
            AnsiString een, twee;
            if (ProcessBuffer(buffer, een, twee)) PostMsrData(m_Target, een, &twee);
        }
        Log(LogInfo, "MsrSharp2: COM thread terminating");
    } catch (const std::exception& e) {
        LogUitzondering("MsrSharp2", e);
    }
    m_Port.Close();
}

// ---------------------------------------------------------------- OrderCard

MsrBase* MsrOrdermanColumbusOrdercard::Create(const ZeltoUtility::KeyValueStore& s) {
    const int com = s.GetIntDef("OmCol_Ordercard_COM", 0);
    if (com <= 0) return nullptr;
    return new MsrOrdermanColumbusOrdercard(com, s.GetIntDef("OmCol_Ordercard_Baud", 115200));
}

TThread* MsrOrdermanColumbusOrdercard::MaakThread(HWND target) {
    return new MsrOrdermanColumbusOrdercardThread(target);
}

void MsrOrdermanColumbusOrdercard::VoorStart(TThread* thread) {
    static_cast<MsrOrdermanColumbusOrdercardThread*>(thread)->Init(m_Com, m_Baud);
}

MsrOrdermanColumbusOrdercardThread::MsrOrdermanColumbusOrdercardThread(HWND target)
    : TThread(true), m_Target(target) {}

MsrOrdermanColumbusOrdercardThread::~MsrOrdermanColumbusOrdercardThread() {
    Terminate();
    if (Started()) WaitFor();
    m_Port.Close();
}

void MsrOrdermanColumbusOrdercardThread::SendMsg(const std::string& message) {
    m_Port.Write(message + "\n");
}

bool MsrOrdermanColumbusOrdercardThread::ReceiveMsg(std::string& message) {
    // Bytes after a message's line end belong to the next message: they are
    // kept, so two messages in one read are both seen.
    std::string& buffer = m_Rest;
    for (;;) {
        const size_t lf = buffer.find('\n');
        if (lf != std::string::npos) {
            message = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            return true;
        }
        char stuk[38];
        const int n = Terminated ? 0 : m_Port.Read(stuk, sizeof stuk);
        // Nothing more, or a line never that long: no message, and the
        // partial text goes.
        if (n <= 0 || buffer.size() > 256) {
            buffer.clear();
            return false;
        }
        buffer.append(stuk, static_cast<size_t>(n));
    }
}

void MsrOrdermanColumbusOrdercardThread::Init(int com, int baud) {
    if (!m_Port.Open(com, baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl))
        throw Exception("Orderman Columbus OrderCard, kan compoort niet openen");
    m_Port.SetTimeOuts(1, 1, 1000, 1, 1000);
    std::string bericht;
    while (ReceiveMsg(bericht)) {
    }
    SendMsg("CMD_OC_ON");
    if (!ReceiveMsg(bericht)) throw Exception("Orderman Columbus OrderCard geen antwoord van lezer");
    if (bericht == "ACK_CMD_OC_ON") {
        m_Aan = true;
        return;
    }
    if (bericht == "NAK_CMD_OC_ON") throw Exception("Orderman Columbus OrderCard lezer weigert aan te gaan");
    throw Exception("Orderman Columbus OrderCard lezer: onverwacht antwoord " + AnsiString(bericht));
}

int MsrOrdermanColumbusOrdercardThread::ProcessMessage(const std::string& message, uint64_t& number) {
    if (message.size() != 25 || message.compare(0, 12, "EVT_OC_READ_") != 0) return -1;
    const auto kaart = HexGetal(message.substr(12, 10));
    const auto controle = HexGetal(message.substr(23, 2));
    if (!kaart || !controle) return 0;
    unsigned som = 0;
    for (int i = 0; i < 5; ++i) som += static_cast<unsigned>((*kaart >> (8 * i)) & 0xFF);
    som &= 0xFF;
    const unsigned verwacht = ((som & 0x0F) << 4) | (som >> 4);
    if (verwacht != *controle) return 0;
    number = *kaart;
    return 1;
}

void MsrOrdermanColumbusOrdercardThread::Execute() {
    if (!m_Aan) return;
    try {
        Log(LogInfo, "MsrOrdermanColumbusOrdercard: COM thread started");
        uint64_t laatste = 0;
        while (!Terminated) {
            std::string bericht;
            uint64_t kaart = 0;
            const int r = ReceiveMsg(bericht) ? ProcessMessage(bericht, kaart) : -1;
            if (r < 0) {
                laatste = 0;
            } else if (r > 0) {
                if (kaart > 0 && kaart != laatste && m_Target) {
                    PostMsrData(m_Target, AnsiString(std::to_string(kaart)), nullptr);
                    Beep();
                }
                laatste = kaart;
            }
        }
        SendMsg("CMD_OC_OFF");
        Log(LogInfo, "MsrOrdermanColumbusOrdercard: COM thread terminating");
    } catch (const std::exception& e) {
        LogUitzondering("MsrOrdermanColumbusOrdercard", e);
    }
}

// ---------------------------------------------------------------- MegaPOS

RfidMegapos::RfidMegapos(int com) {
    m_Port.Open(com, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::DtrDsr);
}

RfidMegapos::~RfidMegapos() {
    m_Port.Close();
}

std::string RfidMegapos::Vraag(const std::string& command, size_t answerLength, const char* location) {
    Sleep(10);
    m_Port.Write(command);
    std::string antwoord(answerLength, '\0');
    size_t gelezen = 0;
    while (gelezen < answerLength) {
        const int n = m_Port.Read(antwoord.data() + gelezen, static_cast<int>(answerLength - gelezen));
        if (n <= 0) throw EMRMsr("Read error", location);
        gelezen += static_cast<size_t>(n);
    }
    return antwoord;
}

void RfidMegapos::Init() {
    if (Vraag(std::string("\x01\x0C", 2), 2, "RfidMegapos::Init") != std::string("\x01\x00", 2))
        throw EMRMsr("Incorrect antwoord", "RfidMegapos::Init");
}

void RfidMegapos::Start() {
    if (Vraag(std::string("\x02\x0B\x0F", 3), 2, "RfidMegapos::Start") != std::string("\x01\x00", 2))
        throw EMRMsr("Incorrect antwoord", "RfidMegapos::Start");
}

bool RfidMegapos::SearchCard() {
    // A length byte first: 01 01 (no card) or 03 00 04 00 (a card).
    std::string a = Vraag(std::string("\x02\x02\x26", 3), 1, "RfidMegapos::SearchCard");
    if (a[0] == 0x01 || a[0] == 0x03) {
        char rest[3];
        const int nodig = a[0];
        int gelezen = 0;
        while (gelezen < nodig) {
            const int n = m_Port.Read(rest + gelezen, nodig - gelezen);
            if (n <= 0) throw EMRMsr("Read error", "RfidMegapos::SearchCard");
            gelezen += n;
        }
        a.append(rest, static_cast<size_t>(nodig));
    }
    if (a == std::string("\x03\x00\x04\x00", 4)) return true;
    if (a == std::string("\x01\x01", 2)) return false;
    throw EMRMsr("RfidMegapos communicatie fout", "RfidMegapos::SearchCard");
}

uint32_t RfidMegapos::AntiCollision(bool reverse) {
    const std::string a = Vraag(std::string("\x01\x03", 2), 6, "RfidMegapos::AntiCollision");
    if (a[0] != 0x05 || a[1] != 0x00) throw EMRMsr("Incorrect antwoord", "RfidMegapos::AntiCollision");
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) id = (id << 8) | static_cast<uint8_t>(a[reverse ? 5 - i : 2 + i]);
    return id;
}

void RfidMegapos::Terminate() {
    if (Vraag(std::string("\x01\x01\x00", 3), 2, "RfidMegapos::Terminate") != std::string("\x01\x00", 2))
        throw EMRMsr("Incorrect antwoord", "RfidMegapos::Terminate");
}

MsrBase* Msr_RfidMegapos::Create(const ZeltoUtility::KeyValueStore& s) {
    return new Msr_RfidMegapos(s.GetIntDef("Msr_Megapos_COM", 0), s.GetBoolDef("Msr_Megapos_Reverse", false));
}

TThread* Msr_RfidMegapos::MaakThread(HWND target) {
    return new Msr_RfidMegaposThread(m_Com, m_Reverse, target);
}

Msr_RfidMegaposThread::Msr_RfidMegaposThread(int com, bool reverse, HWND target)
    : TThread(true), m_Com(com), m_Reverse(reverse), m_Target(target) {}

Msr_RfidMegaposThread::~Msr_RfidMegaposThread() {
    Terminate();
    if (Started()) WaitFor();
}

void Msr_RfidMegaposThread::Wacht(int ms) {
    for (int i = 0; i < ms / 50 && !Terminated; ++i) Sleep(50);
}

void Msr_RfidMegaposThread::Execute() {
    uint32_t laatste = 0;
    while (!Terminated) {
        try {
            RfidMegapos link(m_Com);
            link.Init();
            link.Init();
            link.Start();
            while (!Terminated) {
                link.Start();
                if (link.SearchCard()) {
                    const uint32_t id = link.AntiCollision(m_Reverse);
                    if (id != laatste) {
                        PostMsrData(m_Target, AnsiString(std::to_string(id)), nullptr);
                        laatste = id;
                        Beep();
                    }
                } else {
                    laatste = 0;
                }
                link.Terminate();
                Wacht(500);
            }
        } catch (const std::exception& e) {
            Log(LogWarning, std::string("MegaPOS kaartlezer: ") + e.what());
            Wacht(2000);
        }
    }
}

// ---------------------------------------------------------------- PC/SC

namespace {

[[noreturn]] void ScardFout(const char* call, int32_t code) {
    char tekst[80];
    std::snprintf(tekst, sizeof tekst, "%s (error): 0x%08X\n", call, static_cast<unsigned>(code));
    throw Exception(tekst);
}

}  // namespace

void PcscReaderNames(std::vector<std::string>& names) {
    names.clear();
    dev::SmartCardService& sc = dev::SmartCards();
    uintptr_t context = 0;
    if (const int32_t r = sc.EstablishContext(context)) ScardFout("SCardEstablishContext", r);
    const int32_t r = sc.ListReaders(context, names);
    sc.ReleaseContext(context);
    if (r != dev::SCARD_S_SUCCESS_ && r != dev::SCARD_E_NO_READERS_AVAILABLE_)
        ScardFout("SCardListReaders", r);
}

MsrBase* Msr_PCSC::Create(const ZeltoUtility::KeyValueStore& s) {
    return new Msr_PCSC(s.GetAnsiStringDef("Msr_PCSC_devname", ""),
                        s.GetBoolDef("Msr_AcsAcr_Reverse", false));
}

TThread* Msr_PCSC::MaakThread(HWND target) {
    return new Msr_PCSCThread(m_DeviceName, target);
}

Msr_PCSCThread::Msr_PCSCThread(const AnsiString& deviceName, HWND target)
    : TThread(true), m_DeviceName(deviceName), m_Target(target) {}

Msr_PCSCThread::~Msr_PCSCThread() {
    Terminate();
    if (Started()) WaitFor();
}

std::optional<uint64_t> Msr_PCSCThread::Identifier(const std::vector<uint8_t>& answer) {
    if (answer.size() < 6) return std::nullopt;
    uint64_t id = 0;
    for (size_t i = 0; i + 2 < answer.size(); ++i) id = (id << 8) | answer[i];
    return id;
}

void Msr_PCSCThread::Execute() {
    dev::SmartCardService& sc = dev::SmartCards();
    uintptr_t context = 0;
    bool open = false;
    try {
        if (const int32_t r = sc.EstablishContext(context)) ScardFout("SCardEstablishContext", r);
        open = true;
        std::vector<std::string> namen;
        const int32_t r = sc.ListReaders(context, namen);
        if (r != dev::SCARD_S_SUCCESS_ && r != dev::SCARD_E_NO_READERS_AVAILABLE_)
            ScardFout("SCardListReaders", r);
        std::string lezer;
        for (const std::string& n : namen)
            if (lezer.empty() && (m_DeviceName.IsEmpty() || n == m_DeviceName.str())) lezer = n;
        if (!lezer.empty()) {
            Log(LogInfo, "MSR_PCSC reader: " + lezer);
            Lees(context, lezer);
        }
        open = false;
        if (const int32_t rr = sc.ReleaseContext(context)) ScardFout("SCardReleaseContext", rr);
    } catch (const std::exception& e) {
        if (open) sc.ReleaseContext(context);
        Log(LogWarning, std::string("MSR_PCSC ") + e.what());
    }
}

void Msr_PCSCThread::Lees(uintptr_t context, const std::string& reader) {
    dev::SmartCardService& sc = dev::SmartCards();
    uint32_t bekend = dev::SCARD_STATE_EMPTY_;
    uint64_t laatste = 0;
    while (!Terminated) {
        uint32_t nieuw = 0;
        if (sc.GetStatusChange(context, 1000, reader, bekend, nieuw) != dev::SCARD_S_SUCCESS_) continue;
        bekend = nieuw & ~dev::SCARD_STATE_CHANGED_;
        uintptr_t kaart = 0;
        uint32_t protocol = 0;
        if (sc.Connect(context, reader, kaart, protocol) != dev::SCARD_S_SUCCESS_) {
            laatste = 0;
            continue;
        }
        std::vector<uint8_t> antwoord;
        const int32_t r = sc.Transmit(kaart, protocol, {0xFF, 0xCA, 0x00, 0x00, 0x00}, antwoord);
        if (r == dev::SCARD_E_READER_UNAVAILABLE_) {
            Log(LogDebug, "MSR_PCSC Apparaat tijdelijk niet beschikbaar");
            sc.Disconnect(kaart, true);
            continue;
        }
        if (r != dev::SCARD_S_SUCCESS_) {
            sc.Disconnect(kaart, false);
            ScardFout("SCardTransmit", r);
        }
        const auto id = Identifier(antwoord);
        if (!id) {
            laatste = 0;
        } else {
            if (*id != laatste && *id != 0)
                PostMsrData(m_Target, AnsiString(std::to_string(static_cast<int64_t>(*id))), nullptr);
            laatste = *id;
        }
        sc.Disconnect(kaart, false);
    }
}

// ---------------------------------------------------------------- UP-X500

// The stand-in's identity for the Sharp reader control.
const GUID MsrSharp::ClassId = dev::GuidFromString("{5EA7B0C1-0D1E-4A5B-9C3D-4D5352584500}");

MsrSharp::MsrSharp(const AnsiString& logicalDeviceName) : m_Ldn(logicalDeviceName) {
    m_Control = dev::QueryInterface<dev::OposControl>(dev::CreateComObject(ClassId));
    if (!m_Control) throw EMRMsr("Sharp MSR driver is niet geinstalleerd!", "MsrSharp::MsrSharp");
    m_Control->SetEventHandler([this](const std::string& event, int32_t status) {
        if (event == "DataEvent") OnMsrDataEvent(status);
    });
}

MsrSharp::~MsrSharp() {
    try {
        Uninitialize();
    } catch (...) {
    }
    m_Control->SetEventHandler(nullptr);
}

bool MsrSharp::Open() {
    if (dev::DispInt(m_Control->Call("Open", {m_Ldn.str()})) != 0) throw EMRMsrOpen(m_Ldn, "");
    return true;
}

bool MsrSharp::Claim() {
    if (dev::DispInt(m_Control->Call("Claim", {int32_t{1000}})) != 0) throw EMRMsrClaim("");
    m_Control->Put("DeviceEnabled", true);
    if (dev::DispInt(m_Control->Get("ResultCode")) != 0) {
        m_Control->Call("Release", {});
        throw EMRMsrClaim("");
    }
    m_Control->Put("DataEventEnabled", true);
    return true;
}

void MsrSharp::Disclaim() {
    m_Control->Put("DeviceEnabled", false);
    m_Control->Call("Release", {});
}

void MsrSharp::Close() {
    m_Control->Call("Close", {});
}

void MsrSharp::Enable(bool on) {
    m_Control->Put("DataEventEnabled", on);
}

void MsrSharp::OnMsrDataEvent(int32_t status) {
    const uint32_t s = static_cast<uint32_t>(status);
    const AnsiString t1 = (s & 0xFF) ? AnsiString(dev::DispText(m_Control->Get("Track1Data"))) : AnsiString();
    const AnsiString t2 =
        ((s >> 8) & 0xFF) ? AnsiString(dev::DispText(m_Control->Get("Track2Data"))) : AnsiString();
    const AnsiString t3 =
        ((s >> 16) & 0xFF) ? AnsiString(dev::DispText(m_Control->Get("Track3Data"))) : AnsiString();
    m_Control->Put("DataEventEnabled", true);
    DoOnData(t1, t2, t3);
}

MsrBase* MsrSharp::Create(const ZeltoUtility::KeyValueStore& s) {
    return new MsrSharp(s.GetAnsiStringDef("LDN", ""));
}

}  // namespace Devudo

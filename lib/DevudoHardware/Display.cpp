#include "DevudoHardware/Display.h"

#include <cstdlib>

#include "DevudoHardware/AveryBerkel.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "devices/ComObjects.h"

namespace Devudo {

namespace {

struct SoortNaam {
    ZadirDisplaySoort soort;
    const char* naam;
};

const SoortNaam SoortNamen[] = {
    {dsEpsonUpos, "Epson <= 2.50"},
    {dsSharp, "Sharp"},
    {dsAveryBerkel, "Avery Berkel"},
    {dsFirich, "Firich"},
    {dsGigatekDSP800, "Gigatek DSP800"},
    {dsEpson260, "Epson >= 2.60"},
    {dsPoindus, "Poindus"},
    {dsSerieel, "Serieel"},
};

const GUID DCoDispClass = dev::GuidFromString("{49EDDE15-DE45-11D5-858D-006008C9A3C7}");
constexpr int32_t DispOpen = 44;
constexpr int32_t DispClose = 45;

constexpr int AveryBerkelBreedte = 30;

}  // namespace

AnsiString DisplaySoortToString(ZadirDisplaySoort soort) {
    for (const SoortNaam& s : SoortNamen)
        if (s.soort == soort) return s.naam;
    throw Exception("Onbekende kassadisplay soort");
}

ZadirDisplaySoort StringToDisplaySoort(const AnsiString& naam) {
    for (const SoortNaam& s : SoortNamen)
        if (naam == s.naam) return s.soort;
    throw Exception("Onbekende kassadisplay soort string");
}

bool DisplayAanwezig(const AnsiString& deviceName) {
    auto control = dev::QueryInterface<dev::DispatchObject>(dev::CreateComObject(DCoDispClass));
    if (!control) return false;
    control->Invoke(DispOpen, {deviceName.str()});
    if (dev::DispInt(control->GetProperty(control->GetIdOfName("ResultCode"))) != 0) return false;
    control->Invoke(DispClose, {});
    return true;
}

// ---------------------------------------------------------------- base

bool ZadirDisplay::supportsHardwareDot() const {
    return false;
}

bool ZadirDisplay::supportsHardwareComma() const {
    return false;
}

void ZadirDisplay::enableHardwareDot(bool) {
    throw ztlib::EMLogic(
        "ZadirDisplay::enableHardwareDot deze functie alleen aanroepen als de driver dit ondersteund.", "");
}

void ZadirDisplay::enableHardwareComma(bool) {
    throw ztlib::EMLogic(
        "ZadirDisplay::enableHardwareComma deze functie alleen aanroepen als de driver dit ondersteund.", "");
}

void ZadirDisplay::Initialize() {
    Open();
    Claim();
}

void ZadirDisplay::Uninitialize() {
    Disclaim();
    Close();
}

void ZadirDisplay::Pas(AnsiString& line1, AnsiString& line2, int n) {
    ztlib::WijzigLengte(line1, n, ' ');
    ztlib::WijzigLengte(line2, n, ' ');
}

// ---------------------------------------------------------------- serial port

void ZadirDisplayPoort::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirDisplayPoort::Close() {
    if (m_State != 1) return;
    m_Port.Close();
    m_State = 0;
}

void ZadirDisplayPoort::OpenPoort(int dataBits, ComPort::t_Parity parity, ComPort::t_Stop stop,
                                  ComPort::t_FlowControl flow, const char* message) {
    if (!m_Port.Open(m_PortNr, m_Baud, dataBits, parity, stop, flow)) {
        m_Port.Close();
        throw EMRDisplayConfig(_TAAL(message), __FILE__);
    }
    m_State = 1;
}

void ZadirDisplayPoort::Schrijf(const std::string& data) {
    if (data.empty()) return;
    int gedaan = m_Port.Write(data);
    if (gedaan == static_cast<int>(data.size())) return;
    if (gedaan < 0) gedaan = 0;
    const int rest = m_Port.Write(data.data() + gedaan, static_cast<int>(data.size()) - gedaan);
    const int verloren = static_cast<int>(data.size()) - gedaan - (rest > 0 ? rest : 0);
    // The display only mirrors the till: a lost text must not stop a sale,
    // but it is never lost without a trace.
    if (verloren > 0)
        Log(LogWarning, "Klantendisplay op COM" + std::to_string(m_PortNr) + ": " + std::to_string(verloren) +
                            " bytes niet verzonden");
}

// ---------------------------------------------------------------- kind 8

ZadirDisplaySerial::ZadirDisplaySerial() : ZadirDisplayPoort(1, 9600) {}

ZadirDisplaySerial::~ZadirDisplaySerial() {
    Uninitialize();
}

void ZadirDisplaySerial::SetComm(int port, int dataBits, int baud, ComPort::t_Parity parity,
                                 ComPort::t_FlowControl flow, ComPort::t_Stop stop) {
    m_PortNr = port;
    m_DataBits = dataBits;
    m_Baud = baud;
    m_Parity = parity;
    m_Flow = flow;
    m_Stop = stop;
}

void ZadirDisplaySerial::SetLineLength(int length) {
    m_LineLength = length;
}

void ZadirDisplaySerial::SetInitCode(const AnsiString& code) {
    StringToBytesequence(code, m_Init);
}

void ZadirDisplaySerial::SetClsCode(const AnsiString& code) {
    StringToBytesequence(code, m_Cls);
}

void ZadirDisplaySerial::SetLine1Prefix(const AnsiString& code) {
    StringToBytesequence(code, m_Pre1);
}

void ZadirDisplaySerial::SetLine2Prefix(const AnsiString& code) {
    StringToBytesequence(code, m_Pre2);
}

void ZadirDisplaySerial::SetLine1Postfix(const AnsiString& code) {
    StringToBytesequence(code, m_Post1);
}

void ZadirDisplaySerial::SetLine2Postfix(const AnsiString& code) {
    StringToBytesequence(code, m_Post2);
}

void ZadirDisplaySerial::StringToBytesequence(const AnsiString& text, std::string& bytes) {
    bytes.clear();
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '\\') {
            bytes += s[i++];
            continue;
        }
        if (i + 1 >= s.size()) break;  // a final backslash stands for nothing
        const char volgend = s[i + 1];
        if (volgend == 'x' && s.size() - (i + 2) >= 2) {  // \x with two characters behind it
            const std::string hex = s.substr(i + 2, 2);
            bytes += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16) & 0xFF);
            i += 4;
        } else {
            bytes += volgend;
            i += 2;
        }
    }
}

void ZadirDisplaySerial::Send(const std::string& bytes) {
    Schrijf(bytes);
}

void ZadirDisplaySerial::Open() {
    OpenPoort(m_DataBits, m_Parity, m_Stop, m_Flow,
              "Kan de COM-poort voor de aansturing van de klantendisplay niet openen.");
}

void ZadirDisplaySerial::Claim() {
    if (m_State != 1) return;
    Send(m_Init);
    m_State = 2;
}

void ZadirDisplaySerial::SetTekst(AnsiString line1, AnsiString line2) {
    Pas(line1, line2, GetLineChars());
    Send(m_Pre1);
    Send(line1.str());
    Send(m_Post1);
    Send(m_Pre2);
    Send(line2.str());
    Send(m_Post2);
}

void ZadirDisplaySerial::Clear() {
    Send(m_Cls);
}

int ZadirDisplaySerial::GetLineChars() {
    return m_LineLength;
}

// ---------------------------------------------------------------- fixed codes

ZadirDisplayVast::~ZadirDisplayVast() {
    Uninitialize();
}

void ZadirDisplayVast::Open() {
    OpenPoort(8, ComPort::NoParity, ComPort::OneStopBit, m_Codes.flow, m_Codes.openFout);
}

void ZadirDisplayVast::Claim() {
    if (m_State != 1) return;
    Schrijf(m_Codes.start);
    m_State = 2;
}

void ZadirDisplayVast::SetTekst(AnsiString line1, AnsiString line2) {
    Pas(line1, line2, GetLineChars());
    Schrijf(m_Codes.regel1 + line1.str() + m_Codes.staart);
    Schrijf(m_Codes.regel2 + line2.str() + m_Codes.staart);
}

void ZadirDisplayVast::Clear() {
    Schrijf(m_Codes.clear);
}

int ZadirDisplayVast::GetLineChars() {
    return 20;
}

ZadirDisplayFirich::ZadirDisplayFirich(int port, int baud)
    : ZadirDisplayVast(port, baud,
                       {ComPort::NoFlowControl,
                        "Kan de COM-poort voor de aansturing van de Firich klantendisplay niet openen.",
                        std::string("\x1B\x40\x1B\x11\x1B\x5F\x00\x0C", 8), "\x1B\x51\x41", "\x1B\x51\x42",
                        "\x0D", "\x0C"}) {}

ZadirDisplayGigatekDSP800::ZadirDisplayGigatekDSP800(int port, int baud)
    : ZadirDisplayVast(
          port, baud,
          {ComPort::DtrDsr, "Kan de COM-poort voor de aansturing van de Gigatek klantendisplay niet openen.",
           "\x04\x01\x53\x17\x04\x01\x43\x17", "\x04\x01\x50\x31\x17", "\x04\x01\x50\x45\x17", "",
           "\x04\x01\x43\x17"}) {}

ZadirDisplayPoindus::ZadirDisplayPoindus(int port, int baud)
    : ZadirDisplayVast(
          port, baud,
          {ComPort::NoFlowControl, "Kan de COM-poort voor de aansturing van de Klantendisplay niet openen.",
           "\x1B\x40\x1F\x01\x0C", "\x1F\x24\x01\x01", "\x1F\x24\x01\x02", "", "\x0C"}) {}

ZadirDisplaySharp::ZadirDisplaySharp(int port, int baud)
    : ZadirDisplayVast(
          port, baud,
          {ComPort::NoFlowControl,
           "Kan de COM-poort voor de aansturing van de Sharp klantendisplay niet openen.",
           "\x1B\x40\x1F\x01\x0C\x1F\x58\x04\x06\x01", "\x1F\x24\x01\x01", "\x1F\x24\x01\x02", "", "\x0C"}) {}

// ---------------------------------------------------------------- Avery Berkel

ZadirDisplayAveryBerkel::ZadirDisplayAveryBerkel() = default;

ZadirDisplayAveryBerkel::~ZadirDisplayAveryBerkel() {
    try {
        Uninitialize();
    } catch (...) {
    }
}

void ZadirDisplayAveryBerkel::Open() {
    auto* metro = AveryBerkel::GetMetro();
    if (metro == nullptr)
        throw EMRDisplayConfig(_TAAL("Probleem bij het benaderen van de display hardware (Avery Berkel)."),
                               __FILE__);
    for (int veld = 1; veld <= 2; ++veld) {
        const int boven = 140 + 56 * (veld - 1);
        metro->SetScreenField(veld, 1, boven, boven + 56, 0, 319, WideString(u"tahoma bold"), 26, 0, 64);
    }
    metro->Show(2);
    m_State = 1;
}

void ZadirDisplayAveryBerkel::Claim() {
    m_State = 2;
}

void ZadirDisplayAveryBerkel::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirDisplayAveryBerkel::Close() {
    if (m_State != 1) return;
    if (auto* metro = AveryBerkel::GetMetro()) metro->Hide(2);
    m_State = 0;
}

void ZadirDisplayAveryBerkel::SetTekst(AnsiString line1, AnsiString line2) {
    auto* metro = AveryBerkel::GetMetro();
    if (metro == nullptr) return;
    Pas(line1, line2, GetLineChars());
    metro->SetScreenMsg(1, WideString(line1));
    metro->SetScreenMsg(2, WideString(line2));
    metro->SetScreenState(1, 1);
    metro->SetScreenState(2, 1);
}

void ZadirDisplayAveryBerkel::Clear() {
    auto* metro = AveryBerkel::GetMetro();
    if (metro == nullptr) return;
    metro->SetScreenState(1, 0);
    metro->SetScreenState(2, 0);
}

int ZadirDisplayAveryBerkel::GetLineChars() {
    return AveryBerkelBreedte;
}

}  // namespace Devudo

#include "DevudoHardware/PrinterCom.h"

#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/WinTypes.h"

namespace Devudo {

using namespace std::string_view_literals;

const ZadirPrinterCom::t_PrinterParam ZadirPrinterCom::s_PrinterParams[] = {
    {1, "Epson", "TM-T88", 42, 56, true, 5, "\x1B\x69"sv, false, "\x1B\x40"sv},
    {2, "Epson", "TM-U230", 33, 40, true, 8, "\x1B\x69"sv, true, "\x1B\x40"sv},
    {3, "CITIZEN", "CBM1000II", 48, 64, true, 5, "\x1D\x56\x01"sv, false, ""sv},
    {4, "Epson", "TM-U220", 33, 40, true, 8, "\x1B\x69"sv, true, "\x1B\x40"sv},
    {5, "Wintec", "ET80ZK", 48, 64, true, 5, "\x1B\x69"sv, false, "\x1B\x40"sv},
    {0, "", "", 0, 0, false, 0, ""sv, false, ""sv},
};

namespace {

const char* const GeenAntwoord =
    "Fout tijdens afdrukken, controleer of de printer aan staat en er voldoende papier inzit.";

}  // namespace

int ZadirPrinterCom::GetAantalModellen() {
    int n = 0;
    while (s_PrinterParams[n].Model != 0) ++n;
    return n;
}

ZadirPrinterCom::ZadirPrinterCom(const int port, const int baud, const t_Model model)
    : m_Params(nullptr), m_Model(model), m_Port_Nr(port), m_Baud(baud) {
    for (const t_PrinterParam* p = s_PrinterParams; p->Model != 0; ++p)
        if (p->Model == model) m_Params = p;
}

ZadirPrinterCom::~ZadirPrinterCom() {
    // Destroyed without Uninitialize by its owner: the port is released here.
    try {
        Uninitialize();
    } catch (...) {
    }
    m_Port.Close();
}

bool ZadirPrinterCom::Open() {
    if (m_Params == nullptr)
        throw EMRPrintConfig(_TAAL("Onbekend printermodel") + " " + IntToStr(m_Model), "");
    if (!m_Port.Open(m_Port_Nr, m_Baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::DtrDsr)) {
        const DWORD fout = GetLastError();
        m_Port.Close();
        throw EMRPrintConfig(
            _TAAL("Kan COM-poort niet openen. Foutcode:") + " " + AnsiString(std::to_string(fout)), "");
    }
    if (!m_Params->InitCommand.empty()) Send(m_Params->InitCommand);
    m_InitState = 1;
    return true;
}

bool ZadirPrinterCom::Claim() {
    if (m_InitState != 1) throw EMRPrintConfig(_TAAL("Printer is niet open"), "");
    m_InitState = 2;
    return true;
}

void ZadirPrinterCom::Disclaim() {
    if (m_InitState == 2) m_InitState = 1;
}

void ZadirPrinterCom::Close() {
    if (m_InitState == 2) Disclaim();
    if (m_InitState == 1) {
        m_Port.Close();
        m_InitState = 0;
    }
}

void ZadirPrinterCom::Begin(t_PrinterDest) {
    if (m_Params != nullptr && !m_Params->InitCommand.empty()) Send(m_Params->InitCommand);
    StatusCheck();
}

void ZadirPrinterCom::End(t_PrinterDest) {
    StatusCheck();
}

void ZadirPrinterCom::Send(std::string_view bytes) {
    SendData(bytes.data(), static_cast<int>(bytes.size()));
}

void ZadirPrinterCom::SendData(const char* bytes, int length) {
    if (length <= 0) return;
    const int n = m_Port.Write(bytes, length);
    if (n == length) return;
    // The printer stopped taking bytes: ask why. A ready printer gets the
    // rest; nothing is dropped without the caller hearing of it.
    StatusCheck();
    const int gedaan = n > 0 ? n : 0;
    if (m_Port.Write(bytes + gedaan, length - gedaan) != length - gedaan)
        throw EMRPrintErrorNoConnection(_TAAL(GeenAntwoord), "");
}

int ZadirPrinterCom::VraagStatus(char n) {
    // An answer that came late to an earlier request must not pass for this one.
    m_Port.Purge(false, false, false, true);
    const char vraag[3] = {0x10, 0x04, n};
    if (m_Port.Write(vraag, 3) != 3) return -1;
    char antwoord = 0;
    if (m_Port.Read(&antwoord, 1) != 1) return -1;
    return static_cast<unsigned char>(antwoord);
}

void ZadirPrinterCom::StatusCheck() {
    const int printer = VraagStatus(1);
    if (printer < 0) throw EMRPrintErrorNoConnection(_TAAL(GeenAntwoord), "");
    if (printer & 0x08) throw EMRPrintErrorNoConnection(_TAAL("Printer offline"), "");
    const int papier = VraagStatus(4);
    if (papier < 0) throw EMRPrintErrorNoConnection(_TAAL(GeenAntwoord), "");
    if (papier & 0x40) throw EMRPrintErrorPaperOut(_TAAL("Bonrol leeg"), "");
}

void ZadirPrinterCom::AddCode() {
    char n = 0;
    if (m_DoubleHigh) n |= 0x10;
    if (m_DoubleWide) n |= 0x20;
    if (m_Small) n |= 0x01;
    if (m_Underline) n |= static_cast<char>(0x80);
    std::string uit;
    uit.swap(m_Regel);
    uit += "\x1B\x21"sv;
    uit += n;
    if (m_Params != nullptr && m_Params->TwoColours) uit += m_Colour2 ? "\x1B\x72\x31"sv : "\x1B\x72\x30"sv;
    Send(uit);
}

void ZadirPrinterCom::SendRegel() {
    std::string regel;
    regel.swap(m_Regel);
    m_Regel = "\x1B\x61\x30"sv;
    m_DoubleHigh = m_DoubleWide = m_Underline = m_Colour2 = false;
    // The attributes are reset before the line goes out, so a line the
    // printer refuses cannot leave them behind for the next document.
    Send(regel);
    AddCode();
    if (m_Params != nullptr && m_Params->TwoColours) Send("\x1B\x72\x30"sv);
}

void ZadirPrinterCom::Print(t_PrinterDest station, const AnsiString& text) {
    if (station != ptReceipt) return;
    for (char c : text.str()) {
        if (!m_Escape) {
            if (c == '\x1B') {
                m_Escape = true;
                m_EscBuf.assign(1, c);
            } else if (c == '\r') {
                m_Regel += "\r\n"sv;
                SendRegel();
            } else if (c != '\n') {
                m_Regel += c;
            }
            continue;
        }
        m_EscBuf += c;
        bool herkend = true;
        if (m_EscBuf == "\x1B|cA"sv) {
            m_Regel += "\x1B\x61\x31"sv;
        } else if (m_EscBuf == "\x1B|rA"sv) {
            m_Regel += "\x1B\x61\x32"sv;
        } else if (m_EscBuf == "\x1B|1C"sv) {
            m_DoubleWide = m_DoubleHigh = false;
            AddCode();
        } else if (m_EscBuf == "\x1B|2C"sv) {
            m_DoubleWide = true;
            m_DoubleHigh = false;
            AddCode();
        } else if (m_EscBuf == "\x1B|3C"sv) {
            m_DoubleWide = false;
            m_DoubleHigh = true;
            AddCode();
        } else if (m_EscBuf == "\x1B|4C"sv) {
            m_DoubleWide = m_DoubleHigh = true;
            AddCode();
        } else if (m_EscBuf == "\x1B|2rC"sv) {
            m_Colour2 = true;
            AddCode();
        } else if (m_EscBuf == "\x1B|1uC"sv) {
            m_Underline = true;
            AddCode();
        } else if (m_EscBuf == "\x1B|bC"sv) {
            // bold is not carried out
        } else {
            herkend = false;
        }
        if (herkend || m_EscBuf.size() >= 5) {
            m_EscBuf.clear();
            m_Escape = false;
        }
    }
}

void ZadirPrinterCom::CutPaper(int) {
    if (m_Params == nullptr) return;
    Send(m_Params->CutCommand);
    // The cut ends the document: it counts as printed only when the printer
    // says it is still there and has paper.
    StatusCheck();
}

bool ZadirPrinterCom::getCapDHeight(t_PrinterDest) const {
    return m_Params != nullptr && m_Params->DoubleHeight;
}

int ZadirPrinterCom::getLineChars(t_PrinterDest) const {
    if (m_Params == nullptr) return 0;
    return m_Small ? m_Params->SmallChars : m_Params->NormalChars;
}

int ZadirPrinterCom::getLineChars(t_PrinterDest station, bool, bool doubleWide) const {
    const int n = getLineChars(station);
    return doubleWide ? n / 2 : n;
}

void ZadirPrinterCom::setLineChars(t_PrinterDest, int chars) {
    if (m_Params == nullptr) return;
    if (chars == m_Params->NormalChars)
        m_Small = false;
    else if (chars == m_Params->SmallChars)
        m_Small = true;
    AddCode();
}

std::vector<int> ZadirPrinterCom::getLineCharsList(t_PrinterDest) const {
    if (m_Params == nullptr) return {};
    return {m_Params->NormalChars, m_Params->SmallChars};
}

void ZadirPrinterCom::setLetterQuality(t_PrinterDest, bool) {}

bool ZadirPrinterCom::getCapPaperCut() const {
    return true;
}

int ZadirPrinterCom::getLinesToPaperCut() const {
    return m_Params != nullptr ? m_Params->LinesToCut : 0;
}

void ZadirPrinterCom::OpenLade() {
    Send("\x1B\x70\x00\x32\x32"sv);
}

void ZadirPrinterCom::Buzzer(const int a, const int b, const int c) {
    const char cmd[] = {0x1B,
                        0x28,
                        0x41,
                        0x05,
                        0x00,
                        0x61,
                        0x64,
                        static_cast<char>(a),
                        static_cast<char>(b),
                        static_cast<char>(c)};
    SendData(cmd, sizeof cmd);
}

void ZadirPrinterCom::PrintLogo(int number, int32_t, bool) {
    const char cmd[] = {0x1C, 0x70, static_cast<char>(number), 0x00};
    SendData(cmd, sizeof cmd);
}

void ZadirPrinterCom::ScrollBack(int lines) {
    if (lines <= 0) return;
    std::string cmd;
    for (int i = 0; i < 2 * lines; ++i) cmd += "\x1B\x65\x01"sv;
    Send(cmd);
}

void ZadirPrinterCom::ScrollForward(int lines) {
    const char cmd[] = {0x1B, 0x64, static_cast<char>(lines)};
    SendData(cmd, sizeof cmd);
}

t_PrinterState ZadirPrinterCom::GetPrinterState() {
    const int s = VraagStatus(1);
    if (s < 0) return 3;
    if (!(s & 0x08)) return 1;
    return (s & 0x20) ? 2 : 3;
}

t_CoverState ZadirPrinterCom::GetCoverState() {
    const int s = VraagStatus(2);
    if (s < 0) return 0;
    return (s & 0x04) ? 1 : 2;
}

t_PaperState ZadirPrinterCom::GetPaperState() {
    const int s = VraagStatus(4);
    if (s < 0) return 0;
    if (s & 0x0C) return 2;
    if (s & 0x60) return 1;
    return 3;
}

}  // namespace Devudo

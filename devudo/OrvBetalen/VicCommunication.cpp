#include "OrvBetalen/VicCommunication.h"

#include <cmath>
#include <cstring>

#include "Zelto/text/Getallen.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace kiss = Dralo::kiss;

VicCommunication::VicCommunication() = default;

VicCommunication::~VicCommunication() {
    Log(LogInfo, "VicCommunication destruct");
    m_Port.Close();
}

bool VicCommunication::Init(int port, int baud) {
    if (!m_Port.Open(port, baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::DtrDsr))
        throw Exception("Kan communicatie poort van VIC niet openen");
    m_Baud = baud;
    if (!m_EigenTimeOuts && baud > 0) {
        // The byte time at this baud rate, rounded: 2, 1, 150, 1, 150 at 9600.
        m_ReadInterval = (baud / 2 + 20000) / baud;
        m_ReadMultiplier = m_WriteMultiplier = (baud / 2 + 11000) / baud;
        m_ReadConstant = m_WriteConstant = 150;
    }
    m_Port.SetTimeOuts(m_ReadInterval, m_ReadMultiplier, m_ReadConstant, m_WriteMultiplier, m_WriteConstant);
    m_Count = 0;
    m_Kept.clear();
    m_Delivered.Clear();
    if (!Reset()) throw Exception("Kan communicatie met QE terminal niet initialiseren");
    return true;
}

void VicCommunication::SetTimeOuts(int readInterval, int readMultiplier, int readConstant,
                                   int writeMultiplier, int writeConstant) {
    m_EigenTimeOuts = true;
    m_ReadInterval = readInterval;
    m_ReadMultiplier = readMultiplier;
    m_ReadConstant = readConstant;
    m_WriteMultiplier = writeMultiplier;
    m_WriteConstant = writeConstant;
    m_Port.SetTimeOuts(readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant);
}

bool VicCommunication::Reset() {
    PreparePacket(nullptr, 0);
    return SendPacket();
}

void VicCommunication::PreparePacket(const unsigned char* payload, int length) {
    m_Sequence = kiss::NextSequence(m_Sequence, length == 0);
    m_Frame = kiss::BuildFrame(m_Sequence, payload, length);
    m_FrameLength = static_cast<int>(m_Frame.size());
}

bool VicCommunication::SendPacket() {
    Log(LogInfo, "VIC VicCommunication::SendPacket start");
    int attempts = 0;
    std::vector<unsigned char> reply;
    while (attempts < 4) {
        m_Port.Write(reinterpret_cast<const char*>(m_Frame.data()), m_FrameLength);
        Log(LogInfo, "VIC VicCommunication::SendPacket write uitegevoerd.");
        reply.clear();
        switch (Ontvang(reply)) {
            case 0:
                if (reply.size() == 1 && reply[0] == m_Sequence) return true;
                return false;  // an ACK of another frame ends the send
            case 1:
            case 3:
                ++attempts;
                break;
            case 4:
                m_Kept.push_back(reply);  // a message of the terminal crossing ours
                break;
            default:
                break;
        }
    }
    return false;
}

int VicCommunication::GetData(std::vector<unsigned char>& out) {
    if (!m_Kept.empty()) {
        out = std::move(m_Kept.front());
        m_Kept.pop_front();
        return 4;
    }
    return Ontvang(out);
}

int VicCommunication::Ontvang(std::vector<unsigned char>& out) {
    int r = VolgendPakket(out);
    if (r != 5) return r;
    int n = m_Port.Read(reinterpret_cast<char*>(m_Buffer) + m_Count, c_BufferLength - m_Count);
    if (n > 0) m_Count += n;
    r = VolgendPakket(out);
    return r == 5 ? 3 : r;
}

void VicCommunication::Verwijder(int count) {
    std::memmove(m_Buffer, m_Buffer + count, static_cast<size_t>(m_Count - count));
    m_Count -= count;
}

int VicCommunication::VolgendPakket(std::vector<unsigned char>& out) {
    while (m_Count > 0) {
        kiss::Scan s = kiss::ScanHead(m_Buffer, m_Count);
        switch (s.head) {
            case kiss::Head::Skip:
                Verwijder(1);
                break;
            case kiss::Head::More:
                if (m_Count == c_BufferLength) {
                    Verwijder(kiss::StaleHeadLength(m_Buffer, m_Count));
                    break;
                }
                return 5;
            case kiss::Head::Ack:
                out.assign(1, s.sequence);
                Verwijder(2);
                Log(LogInfo, "KISS Ack ontvangen");
                return 0;
            case kiss::Head::Nak:
                Verwijder(1);
                Log(LogInfo, "KISS Nak ontvangen");
                return 1;
            case kiss::Head::Wack:
                Verwijder(1);
                Log(LogInfo, "KISS Wack ontvangen");
                return 2;
            case kiss::Head::BadFrame: {
                Verwijder(s.length);
                const char nak = static_cast<char>(kiss::NAK);
                m_Port.Write(&nak, 1);
                break;
            }
            case kiss::Head::Frame: {
                Verwijder(s.length);
                const char ack[2] = {static_cast<char>(kiss::ACK), static_cast<char>(s.sequence)};
                m_Port.Write(ack, 2);
                if (m_Delivered.IsRepeat(s.sequence, s.payload)) {
                    Log(LogInfo, "KISS herhaald pakket genegeerd");
                    break;
                }
                m_Delivered.Remember(s.sequence, s.payload);
                out = std::move(s.payload);
                return 4;
            }
        }
    }
    return 5;
}

bool VicCommunication::StuurBericht(const std::vector<unsigned char>& payload) {
    PreparePacket(payload.data(), static_cast<int>(payload.size()));
    return SendPacket();
}

bool VicCommunication::DoeBetaling(double amount, int32_t transactionId) {
    Log(LogInfo, "VIC VicCommunication::DoeBetaling maak data pakket");
    // Rounded to cents first, so 1.005 is 101 cents as on the receipt. The
    // three amount bytes hold no sign and at most 16 777 215 cents.
    const double centen = std::isfinite(amount) ? rondaf(amount, 2) * 100 : -1;
    if (!(centen >= 0 && centen <= 16777215.0)) {
        Log(LogError, "VIC VicCommunication::DoeBetaling bedrag niet toegestaan: " + FloatToStr(amount));
        return false;
    }
    const uint32_t bedrag = static_cast<uint32_t>(std::llround(centen));
    const uint32_t id = static_cast<uint32_t>(transactionId);
    std::vector<unsigned char> msg = {1, 3, 'V', 'D', 0x20, 0x31, 0x1A, 0x80, 0, 0, 0, 0};
    msg.push_back(static_cast<unsigned char>(bedrag >> 16));
    msg.push_back(static_cast<unsigned char>(bedrag >> 8));
    msg.push_back(static_cast<unsigned char>(bedrag));
    msg.insert(msg.end(), 24, ' ');
    msg.insert(msg.end(), {0x04, 0x01, 0x00, 0x1E});
    for (int shift = 24; shift >= 0; shift -= 8) msg.push_back(static_cast<unsigned char>(id >> shift));
    msg.insert(msg.end(), {0x09, 0x78, 0x01});
    return StuurBericht(msg);
}

bool VicCommunication::DoeCancel() {
    return StuurBericht({1, 3, 'V', 'C', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
}

AnsiString ResultToMessage(int code) {
    const char* tekst;
    switch (code) {
        case 0:
            tekst = "OK";
            break;
        case 1498:
            tekst = "Onbruikbare pas";
            break;
        case 1511:
            tekst = "Pas bevat incorrecte valuta.";
            break;
        case 2300:
            tekst = "Geen akkoord van klant binnen de vereiste tijd.";
            break;
        case 2400:
            tekst =
                "Klant of medewerker heeft transactie gestopt of de klant heeft zijn/haar kaart uitgenomen.";
            break;
        case 4009:
            tekst = "Foutieve protocol status.";
            break;
        default:
            tekst = "Onbekende fout";
            break;
    }
    return AnsiString(tekst) + " (code: " + IntToStr(code) + ")";
}

int DcbToInt(unsigned char high, unsigned char low) {
    return 1000 * (high >> 4) + 100 * (high & 0x0F) + 10 * (low >> 4) + (low & 0x0F);
}

double TxAmt2Double(unsigned char a, unsigned char b, unsigned char c) {
    return (a * 65536 + b * 256 + c) * 0.01;
}

#include "OrvEftAtos/KissProtocol.h"

#include <cstring>

#include "ZeltoService/ZtLog.h"
#include "rtl/Exception.h"

namespace Dralo {

KissProtocol::KissProtocol() : m_Buffer(c_BufferLength) {}

KissProtocol::~KissProtocol() {
    Log(LogInfo, "KissProtocol destruct");
    m_Port.Close();
}

bool KissProtocol::Init(int comPort, int baud, const AnsiString& traceFile) {
    if (!m_Port.Open(comPort, baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl))
        throw Exception("Kan communicatie poort van KissProtocol niet openen");
    m_Baud = baud;
    m_Port.SetTimeOuts(m_ReadInterval, m_ReadMultiplier, m_ReadConstant, m_WriteMultiplier, m_WriteConstant);
    if (!traceFile.IsEmpty()) OpenComLog(traceFile);
    m_Count = 0;
    m_Kept.clear();
    m_Delivered.Clear();
    if (!Reset()) throw Exception("Kan communicatie met QE terminal niet initialiseren");
    return true;
}

void KissProtocol::SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                               int writeConstant, int dataWaitMs) {
    m_ReadInterval = readInterval;
    m_ReadMultiplier = readMultiplier;
    m_ReadConstant = readConstant;
    m_WriteMultiplier = writeMultiplier;
    m_WriteConstant = writeConstant;
    m_DataWaitMs = dataWaitMs;
    m_Port.SetTimeOuts(readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant);
}

bool KissProtocol::Reset() {
    PreparePacket(nullptr, 0);
    return SendPacket();
}

bool KissProtocol::StuurPakket(const std::vector<unsigned char>& payload) {
    PreparePacket(payload.data(), static_cast<int>(payload.size()));
    return SendPacket();
}

void KissProtocol::PreparePacket(const unsigned char* payload, int length) {
    m_Sequence = kiss::NextSequence(m_Sequence, length == 0);
    m_Frame = kiss::BuildFrame(m_Sequence, payload, length);
    m_FrameLength = static_cast<int>(m_Frame.size());
}

bool KissProtocol::SendPacket() {
    Log(LogInfo, "VIC KissProtocol::SendPacket start");
    int attempts = 0, waits = 0, last = -1;
    std::vector<unsigned char> reply;
    while (last != 0 && attempts < 4) {
        if (waits == 0) {
            Stuur(m_Frame.data(), m_FrameLength);
            Log(LogInfo, "VIC KissProtocol::SendPacket write uitegevoerd.");
        }
        reply.clear();
        last = WachtOpPakket(reply);
        switch (last) {
            case 0:
                if (reply.size() == 1 && reply[0] == m_Sequence) return true;
                ++attempts;  // an ACK of another frame ends the send
                break;
            case 3:
                if (++waits == 3) {
                    waits = 0;
                    ++attempts;
                }
                break;
            case 1:
                waits = 0;  // the terminal asks for the frame again now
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

int KissProtocol::GetData(std::vector<unsigned char>& out) {
    if (!m_Kept.empty()) {
        out = std::move(m_Kept.front());
        m_Kept.pop_front();
        return 4;
    }
    return WachtOpPakket(out);
}

int KissProtocol::WachtOpPakket(std::vector<unsigned char>& out) {
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t elapsed = GetTickCount() - start;
        int partial = 0;
        int r = NextPacketFromBuffer(out, partial);
        if (r != 5) return r;
        if (elapsed > static_cast<uint32_t>(m_DataWaitMs)) return 3;
        // A failed read (a dropped line) ends the wait instead of spinning on it.
        if (ReadComm() < 0 || m_Count == 0) return 3;
    }
}

int KissProtocol::ReadComm() {
    SYSTEMTIME started;
    GetLocalTime(&started);
    char* free = reinterpret_cast<char*>(m_Buffer.data()) + m_Count;
    int n = m_Port.Read(free, c_BufferLength - m_Count);
    if (n <= 0) return n;
    LogRead(free, n, started);
    m_Count += n;
    return n;
}

void KissProtocol::Verwijder(int count) {
    std::memmove(m_Buffer.data(), m_Buffer.data() + count, static_cast<size_t>(m_Count - count));
    m_Count -= count;
}

void KissProtocol::Stuur(const unsigned char* data, int count) {
    LogWritten(reinterpret_cast<const char*>(data), count);
    m_Port.Write(reinterpret_cast<const char*>(data), count);
}

int KissProtocol::NextPacketFromBuffer(std::vector<unsigned char>& out, int& partialLength) {
    partialLength = 0;
    while (m_Count > 0) {
        kiss::Scan s = kiss::ScanHead(m_Buffer.data(), m_Count);
        switch (s.head) {
            case kiss::Head::Skip:
                Verwijder(1);
                break;
            case kiss::Head::More:
                if (m_Count == c_BufferLength) {
                    Verwijder(kiss::StaleHeadLength(m_Buffer.data(), m_Count));
                    break;
                }
                partialLength = static_cast<int>(s.payload.size());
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
                const unsigned char nak = NAK;
                Stuur(&nak, 1);
                LogExtra("--- NAK verstuurd: CRC fout");
                break;
            }
            case kiss::Head::Frame: {
                Verwijder(s.length);
                const unsigned char ack[2] = {ACK, s.sequence};
                Stuur(ack, 2);
                LogExtra("--- ACK verstuurd");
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

int KissProtocol::calc_timeout(int count) const {
    return m_Baud > 0 ? static_cast<int>(static_cast<int64_t>(count) * 20000 / m_Baud) : 0;
}

}  // namespace Dralo

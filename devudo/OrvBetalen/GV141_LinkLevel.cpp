#include "OrvBetalen/GV141_LinkLevel.h"

#include <cerrno>
#include <cstring>

#include "Zelto/settings/DataPaden.h"
#include "ZeltoUtility/TextModeFile.h"
#include "rtl/SysUtils.h"

namespace {

constexpr int c_BlokData = 64;
constexpr int c_MaxBlok = c_BlokData + 3;  // STX, data, ETB or ETX, BCC

AnsiString Leesbaar(const unsigned char* bytes, int count) {
    AnsiString out;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        switch (b) {
            case GV141_LinkLevel::STX:
                out += "<STX>";
                break;
            case GV141_LinkLevel::ETX:
                out += "<ETX>";
                break;
            case GV141_LinkLevel::EOT:
                out += "<EOT>";
                break;
            case GV141_LinkLevel::ENQ:
                out += "<ENQ>";
                break;
            case GV141_LinkLevel::DLE:
                out += "<DLE>";
                break;
            case GV141_LinkLevel::NAK:
                out += "<NAK>";
                break;
            case GV141_LinkLevel::ETB:
                out += "<ETB>";
                break;
            default:
                if (b < 0x21)
                    out += "<" + AnsiString::IntToHex(b, 2) + ">";
                else
                    out += static_cast<char>(b);
        }
    }
    return out;
}

// The position of the first ETB or ETX after the STX, or -1.
int Terminator(const unsigned char* bytes, int count) {
    for (int i = 1; i < count; ++i)
        if (bytes[i] == GV141_LinkLevel::ETB || bytes[i] == GV141_LinkLevel::ETX) return i;
    return -1;
}

AnsiString Leesbaar(unsigned char b) {
    return Leesbaar(&b, 1);
}

}  // namespace

GV141_LinkLevel::GV141_LinkLevel(int comPort, int baud) : m_ComPort(comPort), m_Baud(baud) {
    if (!m_Port.Open(comPort, baud, 8, ComPort::NoParity, ComPort::TwoStopBits, ComPort::DtrDsr))
        throw GV141_ErrorComInit("Kan compoort niet initialiseren!");
    if (baud > 0) {
        // The byte time at this baud rate, rounded: 3, 1, 2000, 1, 2000 at 9600.
        const int perByte = (baud / 2 + 11000) / baud;
        m_Port.SetTimeOuts((baud / 2 + 30000) / baud, perByte, 2000, perByte, 2000);
    }
    m_Log = ZeltoUtility::detail::OpenFile(ztlib::GetCommonAppDataPath() + "\\gv141.log", "w");
}

GV141_LinkLevel::~GV141_LinkLevel() {
    if (m_Log) std::fclose(m_Log);
    m_Port.Close();
}

void GV141_LinkLevel::SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                                  int writeConstant) {
    m_Port.SetTimeOuts(readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant);
}

void GV141_LinkLevel::LogRegel(const AnsiString& line) {
    if (!m_Log) return;
    ZeltoUtility::detail::WriteText(m_Log, line.str() + "\n");
    std::fflush(m_Log);
}

void GV141_LinkLevel::LogBytes(const char* prefix, const unsigned char* bytes, int count) {
    LogRegel(prefix + Leesbaar(bytes, count));
}

int GV141_LinkLevel::LeesByte(unsigned char& b) {
    char c = 0;
    int n = m_Port.Read(&c, 1);
    if (n < 0) return -1;
    b = static_cast<unsigned char>(c);
    return n;
}

bool GV141_LinkLevel::Schrijf(const unsigned char* bytes, int count) {
    // The port writes what fits within its time-out; the rest goes again,
    // until the port reports an error or takes nothing at all.
    int gedaan = 0;
    while (gedaan < count) {
        int n = m_Port.Write(reinterpret_cast<const char*>(bytes) + gedaan, count - gedaan);
        if (n <= 0) return false;
        gedaan += n;
    }
    return true;
}

int GV141_LinkLevel::ZendFrame(const std::vector<unsigned char>& bytes, char ack) {
    LogRegel("Zend: " + IntToStr(static_cast<int>(bytes.size())) + " bytes: " +
             Leesbaar(bytes.data(), static_cast<int>(bytes.size())) + " expected ack " + AnsiString(ack));
    int retries = 0;
    for (;;) {
        if (!Schrijf(bytes.data(), static_cast<int>(bytes.size()))) return 253;
        unsigned char b = 0;
        int r = LeesByte(b);
        if (r == 0) return 251;
        if (r < 0) {
            LogRegel("Ontvang error: " + IntToStr(errno));
            return 253;
        }
        LogBytes("Ontv: ", &b, 1);
        if (b == DLE) {
            unsigned char tweede = 0;
            r = LeesByte(tweede);
            if (r == 0) return 251;
            if (r < 0) {
                LogRegel("Ontvang error: " + IntToStr(errno));
                return 253;
            }
            LogBytes("Ontv: ", &tweede, 1);
            if (tweede == static_cast<unsigned char>(ack)) return 0;
            LogRegel("Verwacht " + Leesbaar(static_cast<unsigned char>(ack)) + " kreeg " + Leesbaar(tweede));
            return 252;
        }
        if (b == NAK) {
            ++retries;
            LogRegel("Retry: " + IntToStr(retries));
            if (retries <= 5) continue;
            return 255;
        }
        if (b == EOT) return 254;
        LogRegel("Verwacht <DLE> kreeg " + Leesbaar(b));
        return 252;
    }
}

bool GV141_LinkLevel::Zend(const std::vector<unsigned char>& message) {
    int r = ZendFrame({ENQ}, '0');
    if (r == 251) return false;
    if (r != 0) throw GV141_Error(FoutTekst(r));
    char ack = '1';
    for (size_t start = 0; start < message.size(); start += c_BlokData) {
        const size_t lengte = std::min<size_t>(c_BlokData, message.size() - start);
        std::vector<unsigned char> blok(lengte + 3);
        blok[0] = STX;
        std::memcpy(blok.data() + 1, message.data() + start, lengte);
        blok[lengte + 1] = start + lengte < message.size() ? ETB : ETX;
        unsigned char bcc = 0;
        for (size_t i = 1; i <= lengte + 1; ++i) bcc ^= blok[i];
        blok[lengte + 2] = bcc;
        r = ZendFrame(blok, ack);
        if (r == 251) return false;
        if (r != 0) throw GV141_Error(FoutTekst(r));
        ack = ack == '1' ? '0' : '1';
    }
    LogRegel("Zend: <EOT>");
    const unsigned char eot = EOT;
    if (!Schrijf(&eot, 1)) throw GV141_Error("Fout bij schrijven naar compoort.");
    return true;
}

bool GV141_LinkLevel::Ontvang(std::vector<unsigned char>& message) {
    message.clear();
    unsigned char b = 0;
    int r = LeesByte(b);
    if (r == 0) return false;
    if (r < 0) throw GV141_Error("Fout bij lezen van compoort.");
    LogBytes("Ontv: ", &b, 1);
    if (b != ENQ) throw GV141_Error("ENQ verwacht.");
    const unsigned char ack0[2] = {DLE, '0'};
    LogBytes("Zend: ", ack0, 2);
    if (!Schrijf(ack0, 2)) throw GV141_Error("Fout bij schrijven naar compoort.");

    int afgekeurd = 0;
    for (;;) {
        unsigned char blok[c_MaxBlok];
        int count = 0;
        int check = 0;
        int einde = -1;
        do {
            int n = m_Port.Read(reinterpret_cast<char*>(blok) + count, c_MaxBlok - count);
            if (n == 0) return false;
            if (n < 0) throw GV141_Error("Fout bij lezen van compoort.");
            LogBytes("Ontv: ", blok + count, n);
            count += n;
            check = ControleerBlok(blok, count);
            einde = Terminator(blok, count);
        } while (check == 0 && einde < 0);
        // A block with one data byte checks as 0, yet it is whole and good
        // once its BCC has passed the check.
        if (check > 0 || (check == 0 && einde == 2)) {
            // The data of this block alone: a block sent again after our NAK
            // replaces what the rejected one held.
            message.assign(blok + 1, blok + einde);
            const unsigned char ack1[2] = {DLE, '1'};
            if (!Schrijf(ack1, 2)) throw GV141_Error("Fout bij schrijven naar compoort.");
            r = LeesByte(b);
            if (r > 0) LogBytes("Ontv: ", &b, 1);
            if (r > 0 && b == EOT) return true;
            // A message the terminal did not close is not handed out.
            message.clear();
            if (r == 0) return false;
            if (r < 0) throw GV141_Error("Fout bij lezen van compoort.");
            throw GV141_Error("EOT verwacht maar niet ontvangen.");
        }
        const unsigned char nak = NAK;
        LogBytes("Zend: ", &nak, 1);
        if (!Schrijf(&nak, 1)) throw GV141_Error("Fout bij schrijven naar compoort.");
        if (++afgekeurd > 5) throw GV141_Error("Maximum aantal pogingen bereikt tijdens ontvangen.");
    }
}

int GV141_LinkLevel::ControleerBlok(const unsigned char* bytes, int count) {
    if (count < 1 || bytes[0] != STX) return -1;
    const int einde = Terminator(bytes, count);
    if (einde < 0) return 0;
    if (einde == count - 1) return -2;
    unsigned char bcc = 0;
    for (int i = 1; i <= einde; ++i) bcc ^= bytes[i];
    if (bcc != bytes[einde + 1]) return -3;
    return einde - 2;
}

AnsiString GV141_LinkLevel::FoutTekst(int code) {
    switch (code) {
        case 0:
            return "Ok";
        case 251:
            return "Timeout opgetreden, is de terminal gereed?";
        case 252:
            return "Onverwachte data ontvangen";
        case 253:
            return "Fout tijdens lezen van communicatie poort";
        case 254:
            return "EOT ontvangen van terminal";
        case 255:
            return "Maximum aantal retries bereikt";
        default:
            return "Onbekende fout opgetreden";
    }
}

void GV141_LinkLevel::MaakPBericht(char status, std::vector<unsigned char>& message) {
    message = {'P', static_cast<unsigned char>(status), '0', '0'};
}

#include "DevudoHardware/SepCard.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DevudoHardware/RfidReaders.h"
#include "Zelto/EZelto.h"
#include "Zelto/branchdb/PgSettings.h"
#include "ZeltoService/ZtLog.h"
#include "forms/StdCtrls.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"

namespace Devudo {

namespace {

std::string Fmt(const char* format, long long a, long long b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Hexadecimal characters as an unsigned number; 0 for anything else.
uint64_t Hex(const std::string& t) {
    int64_t v = 0;
    return TryStrToInt64(AnsiString("0x" + t), v) ? static_cast<uint64_t>(v) : 0;
}

AnsiString LeesSleutel(TMemIniFile* ini, const AnsiString& section, const char* key) {
    const AnsiString stored = ini->ReadString(section, key, "");
    if (stored.IsEmpty()) return AnsiString();
    try {
        return ZeltoPostgres::PgSettings::Decipher(stored);
    } catch (const Exception& e) {
        throw Exception("Decryption error " + e.Message);
    }
}

void SchrijfSleutel(TMemIniFile* ini, const AnsiString& section, const char* key, const AnsiString& plain) {
    AnsiString stored;
    try {
        stored = ZeltoPostgres::PgSettings::Encipher(plain);
    } catch (const Exception& e) {
        throw Exception("Encryption error " + e.Message);
    }
    ini->WriteString(section, key, stored);
}

}  // namespace

// ---------------------------------------------------------------- settings

void SepcardConfig::LeesConfig(TMemIniFile* ini, const AnsiString& section) {
    com = ini->ReadInteger(section, "Com", 1);
    baud = ini->ReadInteger(section, "Baud", 9600);
    voorloop = ini->ReadInteger(section, "Voorloop", 0);
    offset = ini->ReadInteger(section, "Offset", 0);
    sleutel = LeesSleutel(ini, section, "Sleutel");
    mavision = LeesSleutel(ini, section, "Mavision");
}

void SepcardConfig::SchrijfConfig(TMemIniFile* ini, const AnsiString& section) const {
    ini->WriteInteger(section, "Com", com);
    ini->WriteInteger(section, "Baud", baud);
    ini->WriteInteger(section, "Voorloop", voorloop);
    ini->WriteInteger(section, "Offset", offset);
    SchrijfSleutel(ini, section, "Sleutel", sleutel);
    SchrijfSleutel(ini, section, "Mavision", mavision);
}

// ---------------------------------------------------------------- frames

uint16_t SepcardComm::CalcCrc16_iteration(uint16_t crc, uint8_t byte) {
    crc ^= byte;
    for (int i = 0; i < 16; ++i) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : crc << 1;
    return crc;
}

uint16_t SepcardComm::CalcCrc16(const std::string& hex) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        crc = CalcCrc16_iteration(crc, static_cast<uint8_t>(Hex(hex.substr(i, 2))));
    return crc;
}

std::string SepcardComm::BuildRequest(const std::string& req) {
    ZT_PRECONDITION((req.size() % 2) == 0);
    return "$" + req + "#" + Fmt("%04llX", CalcCrc16(req));
}

void SepcardComm::SendRequest(const std::string& req) {
    const std::string frame = BuildRequest(req);
    // What is left of an earlier answer is no answer to this request.
    m_Buffer.clear();
    m_Port.Purge(false, false, false, true);
    m_Port.Write(frame);
}

int SepcardComm::TestAntwoordCorrect(const std::string& frame, std::string& answer) {
    answer.clear();
    if (frame.size() < 10) return 0;
    const size_t hekje = frame.find('#');
    answer = frame.substr(1, hekje - 1);
    const std::string crc = frame.substr(hekje + 1, 4);
    bool hex = crc.size() == 4;
    for (char c : crc) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    return hex && CalcCrc16(answer) == Hex(crc) ? 0 : -1;
}

int SepcardComm::TestCompleetAntwoord(std::string& buffer, std::string& answer) {
    const size_t dollar = buffer.find('$');
    if (dollar == std::string::npos) {
        buffer.clear();
        return 1;
    }
    buffer.erase(0, dollar);
    const size_t hekje = buffer.find('#');
    if (hekje == std::string::npos || buffer.size() < hekje + 5) return 1;
    const std::string frame = buffer.substr(0, hekje + 5);
    buffer.erase(0, hekje + 5);
    return TestAntwoordCorrect(frame, answer);
}

int SepcardComm::GetAnswer(std::string& answer) {
    for (;;) {
        const int r = TestCompleetAntwoord(m_Buffer, answer);
        if (r != 1) return r;
        char stuk[100];
        const int n = m_Port.Read(stuk, sizeof stuk);
        if (n <= 0) return -2;
        m_Buffer.append(stuk, static_cast<size_t>(n));
    }
}

short SepcardComm::Vraag(const std::string& req, std::string& answer) {
    SendRequest(req);
    const int r = GetAnswer(answer);
    if (r == -2) return rcNoAnswer;
    if (r == -1) return rcBadCrc;
    if (answer.size() < 4) return rcNoAnswer;
    const std::string status = answer.substr(2, 2);
    return status == "81" ? rcDone : static_cast<short>(Hex(status));
}

// ---------------------------------------------------------------- link

void SepcardComm::Open(const SepcardConfig& config) {
    m_Config = config;
    m_Buffer.clear();
    if (!m_Port.Open(config.com, config.baud, 8, ComPort::NoParity, ComPort::OneStopBit,
                     ComPort::NoFlowControl)) {
        m_Port.Close();
        throw ESepCardComm("Kan com poort niet openen");
    }
    m_Port.SetTimeOuts(100, 100, 1000, 100, 1000);
    m_Port.Purge(true, true, true, true);
    for (int poging = 0; poging < 3; ++poging) {
        std::string answer;
        SendRequest("0000");
        if (GetAnswer(answer) == 0 && answer.size() == 4 && answer.substr(2, 2) == "80") return;
    }
    throw ESepCardComm("Kan Sepkaartlezer niet initialiseren");
}

void SepcardComm::Close() {
    m_Port.Close();
}

short SepcardComm::GetLongCardNumberBalance(int64_t& cardNumber) {
    return GetLongCardNumberBalance(cardNumber, nullptr);
}

short SepcardComm::GetLongCardNumberBalance(int64_t& cardNumber, int* balance) {
    std::string answer;
    const short r = Vraag("0042", answer);
    if (r != rcDone) return r;
    if (answer.size() != 18) return rcNoAnswer;
    cardNumber = static_cast<int64_t>(Hex(answer.substr(4, 8)));
    m_LastCard = cardNumber;
    if (balance) *balance = static_cast<int>(Hex(answer.substr(12, 6)));
    return rcDone;
}

short SepcardComm::Wijzig(int balance) {
    std::string answer;
    return Vraag("00" + std::string(balance > 0 ? "60" : "61") + Fmt("%06llX", std::abs(balance)), answer);
}

short SepcardComm::AdjustCardBalance(int balance, int type) {
    ZT_PRECONDITION(abs(balance) <= 0xFFFFFF);
    ZT_PRECONDITION(type >= 0 && type <= 3);
    // A type digit makes the request odd in length, which no frame can carry.
    ZT_PRECONDITION_MSG(type == 0, "de kaartlezer kent alleen saldowijzigingen van soort 0");
    const int delta = balance > 0 ? balance : -std::abs(balance);

    int64_t kaart = 0;
    int voor = 0;
    const short gelezen = GetLongCardNumberBalance(kaart, &voor);
    if (gelezen != rcDone) return gelezen;
    short r = rcNoAnswer;
    for (int poging = 0; poging < 3; ++poging) {
        r = Wijzig(balance);
        if (r != rcNoAnswer && r != rcBadCrc) return r;
        // The answer is lost: the change may have landed. Only the card
        // itself can tell.
        int64_t nu = 0;
        int na = 0;
        short terug = rcNoAnswer;
        for (int lees = 0; lees < 3 && terug != rcDone; ++lees) terug = GetLongCardNumberBalance(nu, &na);
        if (terug != rcDone || nu != kaart) {
            Log(LogError, "SepCard: uitkomst van de saldowijziging onbekend, kaart " + std::to_string(kaart));
            return r;
        }
        if (na == voor + delta) return rcDone;
        if (na != voor) return r;
    }
    return r;
}

short SepcardComm::ReadSector(int blockaddres, int blockcount, e_AuthMode mode, const AnsiString& sleutel,
                              AnsiString& data) {
    ZT_PRECONDITION(blockaddres >= 1);
    ZT_PRECONDITION(blockaddres <= 64);
    ZT_PRECONDITION(blockcount >= 1);
    ZT_PRECONDITION(blockcount <= 3);
    ZT_PRECONDITION(sleutel.Length() == 12);
    if (mode != amKeyA && mode != amKeyB) throw Exception("Ongeldige authorisatie sleutel");
    std::string answer;
    const short r = Vraag("005F" + Fmt("%02llX%02llX", blockaddres, blockcount) +
                              (mode == amKeyA ? "00" : "40") + sleutel.str(),
                          answer);
    if (r != rcDone) return r;
    if (answer.size() != static_cast<size_t>(4 + 32 * blockcount)) return rcNoAnswer;
    data = AnsiString(answer.substr(4));
    return rcDone;
}

short SepcardComm::WriteSector(int blockaddres, int blockcount, e_AuthMode mode, const AnsiString& sleutel,
                               const AnsiString& data) {
    ZT_PRECONDITION(blockaddres >= 1);
    ZT_PRECONDITION(blockaddres <= 64);
    ZT_PRECONDITION(blockcount >= 1);
    ZT_PRECONDITION(blockcount <= 3);
    ZT_PRECONDITION(sleutel.Length() == 12);
    ZT_PRECONDITION(data.Length() == int(blockcount * BLOCK_SIZE * 2));
    if (mode != amKeyA && mode != amKeyB) throw Exception("Ongeldige authorisatie sleutel");
    std::string answer;
    return Vraag("005F" + Fmt("%02llX%02llX", blockaddres, blockcount) + (mode == amKeyA ? "80" : "C0") +
                     sleutel.str() + data.str(),
                 answer);
}

int SepcardComm::CalcTijd(TDateTime t) {
    // Whole milliseconds first, so 00:01 is one minute and not a hair less.
    const double ms = std::round((t.Val - EncodeDate(2005, 1, 1).Val) * 86400000.0);
    return static_cast<int>(std::trunc(ms / 60000.0));
}

int SepcardComm::WijzigGeldigheid(TDateTime begintijd, TDateTime eindtijd) {
    if (begintijd.Val < EncodeDate(2005, 1, 1).Val)
        throw Exception("De kaart ondersteund geen begin geldigheid voor 1 januari 2005.");
    if (eindtijd.Val < begintijd.Val)
        throw Exception("De eindtijd van de geldigheid ligt voor de begintijd.");
    ZT_PRECONDITION(eindtijd > begintijd);
    const int start = CalcTijd(begintijd);
    if (start > 9999999) throw Exception("Begindatum buiten bereik van kaart.");
    const int duur = CalcTijd(eindtijd) - start;
    if (duur > 999999) throw Exception("Duur van geldigheid buiten bereik van kaart.");
    AnsiString data;
    if (ReadSector(60, 2, amKeyA, m_Config.mavision, data) != rcDone) return -1;
    std::string d = data.str();
    d.replace(0, 2, "40");
    d.replace(26, 14, Fmt("0%07lld%06lld", start, duur));
    return WriteSector(60, 2, amKeyA, m_Config.mavision, AnsiString(d)) == rcDone ? 0 : -2;
}

int SepcardComm::SchrijfClockKaart(TDateTime tijdstip) {
    if (tijdstip.Val < EncodeDate(2000, 1, 1).Val)
        throw Exception("De klokkaart ondersteund geen tijdstip voor 1 januari 2000.");
    if (tijdstip.Val >= EncodeDate(2100, 1, 1).Val)
        throw Exception("De klokkaart ondersteund geen tijdstip na 31 december 2099.");
    AnsiString data;
    if (ReadSector(60, 1, amKeyA, m_Config.mavision, data) != rcDone) return -1;
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(tijdstip, y, mo, d, h, mi, s, ms);
    std::string t = data.str();
    t.replace(0, 2, "13");
    t.replace(8, 10, Fmt("%02lld%02lld", y % 100, mo) + Fmt("%02lld%02lld", d, h) + Fmt("%02lld", mi));
    return WriteSector(60, 1, amKeyA, m_Config.mavision, AnsiString(t)) == rcDone ? 0 : -2;
}

short SepcardComm::GetKPnummer(int& kpnummer, const AnsiString& sleutel, int voorloop, int offset) {
    AnsiString data;
    const short r = ReadSector(56, 1, amKeyA, sleutel, data);
    if (r != rcDone) {
        kpnummer = -1;
        return r;
    }
    const std::string d = data.str();
    if (static_cast<uint32_t>(Hex(d.substr(0, 8))) != static_cast<uint32_t>(voorloop)) {
        kpnummer = -1;
        return rcDone;
    }
    kpnummer = static_cast<int>(static_cast<uint32_t>(Hex(d.substr(8, 8))) - static_cast<uint32_t>(offset));
    return rcDone;
}

// ---------------------------------------------------------------- driver

MsrSepcard::MsrSepcard(const SepcardConfig& config) : m_Config(config) {}

MsrSepcard::~MsrSepcard() {
    try {
        Uninitialize();
    } catch (...) {
    }
}

bool MsrSepcard::Open() {
    m_Comm.Open(m_Config);
    return true;
}

bool MsrSepcard::Claim() {
    Disclaim();
    m_Thread = new MsrSepcardThread(this, &m_Comm, m_Config, MainWindowHandle());
    m_Thread->Start();
    return true;
}

void MsrSepcard::Disclaim() {
    StopReaderThread(m_Thread);
}

void MsrSepcard::Close() {
    m_Comm.Close();
}

void MsrSepcard::Enable(bool on) {
    m_Enabled = on;
}

MsrSepcardThread::MsrSepcardThread(MsrSepcard* driver, SepcardComm* comm, const SepcardConfig& config,
                                   HWND target)
    : TThread(true), m_Driver(driver), m_Comm(comm), m_Config(config), m_Target(target) {}

MsrSepcardThread::~MsrSepcardThread() {
    Terminate();
    if (Started()) WaitFor();
}

void MsrSepcardThread::Execute() {
    try {
        DoRunLoop();
    } catch (const std::exception& e) {
        Log(LogError, std::string("SepCard-lezer gestopt: ") + e.what());
    }
}

void MsrSepcardThread::DoRunLoop() {
    int64_t laatste = m_Comm->GetLastCardNumber();
    while (!Terminated) {
        int64_t kaart = 0;
        if (m_Comm->GetLongCardNumberBalance(kaart) != SepcardComm::rcDone) {
            // Laid on again, the same card is reported again.
            laatste = 0;
        } else if (kaart != laatste) {
            int kp = 0;
            const short r = m_Comm->GetKPnummer(kp, m_Config.sleutel, m_Config.voorloop, m_Config.offset);
            const AnsiString nummer = IntToStr(static_cast<uint32_t>(kaart));
            const AnsiString kpTekst = IntToStr(static_cast<uint32_t>(kp));
            PostMsrData(m_Target, nummer, r == SepcardComm::rcDone && kp > 0 ? &kpTekst : nullptr);
            Beep();
            laatste = kaart;
        }
        // A second between polls, in steps, so a stop is seen at once.
        for (int i = 0; i < 10 && !Terminated; ++i) Sleep(100);
    }
}

}  // namespace Devudo

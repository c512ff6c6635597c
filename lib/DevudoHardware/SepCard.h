#pragma once
// The SepCard reader/writer: a contactless stored-value card terminal on a
// serial port. As the till's card reader ("sepcard") a polling thread reports
// each card laid on it with its KP number; card-issue dialogs use the link
// (GetDriver) to change balances and write validity periods and clock cards.
//
// Requests and answers are frames "$<hex>#<CRC>"; result codes: 129 done,
// 256 no answer in time or an answer of the wrong length, 257 a wrong CRC,
// any other value the status byte of the reader's answer.
#include <cstdint>
#include <string>

#include "DevudoHardware/Msr.h"
#include "Zelto/devices/ComPort.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "system/Messages.h"
#include "system/Thread.h"

namespace Devudo {

class ESepCardComm : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "ESepCardComm"; }
};

// The settings of the reader, keys of one ini section. The two card keys are
// stored enciphered under the installation's cipher key (the one of the
// database password setting) and held here in plain.
struct SepcardConfig {
    SepcardConfig() = default;
    // Raises Exception "Decryption error ..." for a stored key that cannot
    // be deciphered.
    void LeesConfig(TMemIniFile* ini, const AnsiString& section);
    // Raises Exception "Encryption error ..." when a key cannot be
    // enciphered.
    void SchrijfConfig(TMemIniFile* ini, const AnsiString& section) const;

    int com = 1;
    int baud = 9600;
    int voorloop = 0;     // what bytes 0-3 of block 56 hold on a card with a KP number
    int offset = 0;       // subtracted from the stored KP number
    AnsiString sleutel;   // key of block 56: 12 hexadecimal characters
    AnsiString mavision;  // key of blocks 60 and 61
};

class SepcardComm {
public:
    enum e_AuthMode { amKeyA = 0, amKeyB = 1 };
    static constexpr int BLOCK_SIZE = 16;
    static constexpr short rcDone = 129, rcNoAnswer = 256, rcBadCrc = 257;

    SepcardComm() = default;
    virtual ~SepcardComm() = default;
    SepcardComm(const SepcardComm&) = delete;
    SepcardComm& operator=(const SepcardComm&) = delete;

    // Opens the port and resets the reader (three tries); raises
    // ESepCardComm when either fails.
    void Open(const SepcardConfig& config);
    void Close();

    short GetLongCardNumberBalance(int64_t& cardNumber);
    // The balance in hundredths of the currency unit.
    short GetLongCardNumberBalance(int64_t& cardNumber, int* balance);
    // Adds balance to the card's balance (subtracts its absolute value when
    // not positive). Only type 0 exists on the wire; types 1 to 3 are
    // refused before anything is sent. An answer that is lost after the
    // request went out is settled by reading the balance back: the change is
    // sent again only when it did not land, so it is never applied twice.
    short AdjustCardBalance(int balance, int type);
    short ReadSector(int blockaddres, int blockcount, e_AuthMode mode, const AnsiString& sleutel,
                     AnsiString& data);
    short WriteSector(int blockaddres, int blockcount, e_AuthMode mode, const AnsiString& sleutel,
                      const AnsiString& data);
    // 0 done, -1 the read failed, -2 the write failed; Exception for dates
    // the card cannot hold.
    int WijzigGeldigheid(TDateTime begintijd, TDateTime eindtijd);
    int SchrijfClockKaart(TDateTime tijdstip);
    // kpnummer -1 when the card holds none.
    short GetKPnummer(int& kpnummer, const AnsiString& sleutel, int voorloop, int offset);

    int64_t GetLastCardNumber() const { return m_LastCard; }

protected:
    void SendRequest(const std::string& req);
    // 0 an answer, -1 a frame with a wrong CRC, -2 nothing in time.
    int GetAnswer(std::string& answer);
    // 1 no complete frame yet; otherwise the frame is cut from the buffer and
    // checked: 0 correct, -1 not.
    int TestCompleetAntwoord(std::string& buffer, std::string& answer);
    static int TestAntwoordCorrect(const std::string& frame, std::string& answer);
    static uint16_t CalcCrc16(const std::string& hex);
    static uint16_t CalcCrc16_iteration(uint16_t crc, uint8_t byte);
    static std::string BuildRequest(const std::string& req);
    // Minutes since 1 January 2005 00:00.
    static int CalcTijd(TDateTime t);

private:
    // One request and its answer: 129 for status "81", the status otherwise,
    // 256 or 257 for link failures.
    short Vraag(const std::string& req, std::string& answer);
    short Wijzig(int balance);

    int64_t m_LastCard = 0;
    ComPort m_Port;
    SepcardConfig m_Config;
    std::string m_Buffer;
};

class MsrSepcardThread;

class MsrSepcard : public MsrBase {
public:
    explicit MsrSepcard(const SepcardConfig& config);
    ~MsrSepcard() override;

    bool Open() override;
    // Starts polling; reads go as message 1027 to the main window of this
    // moment.
    bool Claim() override;
    // Stops polling and waits for the thread (within about 100 ms, or one
    // request).
    void Disclaim() override;
    void Close() override;
    void Enable(bool on) override;
    SepcardComm* GetDriver() { return &m_Comm; }

private:
    SepcardConfig m_Config;
    SepcardComm m_Comm;
    MsrSepcardThread* m_Thread = nullptr;
    bool m_Enabled = true;
};

class MsrSepcardThread : public TThread {
public:
    MsrSepcardThread(MsrSepcard* driver, SepcardComm* comm, const SepcardConfig& config, HWND target);
    ~MsrSepcardThread() override;

protected:
    void Execute() override;
    void DoRunLoop();

private:
    MsrSepcard* m_Driver;
    SepcardComm* m_Comm;
    SepcardConfig m_Config;
    HWND m_Target;
};

}  // namespace Devudo

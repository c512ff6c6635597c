#pragma once
// Card readers of their own kinds: the Sharp RZ-X650 (serial, magnetic
// tracks as lines), the Orderman Columbus OrderCard (serial, text messages),
// the MegaPOS MSB51 (serial RFID, binary frames), the PC/SC smart-card reader
// and the Sharp UP-X500 magnetic-stripe control. The polling ones read in a
// thread of their own and post each new card as message 1027 to the main
// window of the moment they were claimed; a card left on the reader is
// reported once. Threads log the failure that ends them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DevudoHardware/Msr.h"
#include "Zelto/devices/ComPort.h"
#include "devices/OposControls.h"
#include "rtl/Guid.h"
#include "system/Messages.h"
#include "system/Thread.h"

namespace Devudo {

// The polling drivers' shared part: a thread started by Claim and stopped
// (and waited for) by Disclaim.
class MsrPollend : public MsrBase {
public:
    ~MsrPollend() override;
    bool Open() override { return true; }
    bool Claim() override;
    void Disclaim() override;
    void Close() override {}
    void Enable(bool on) override { m_Enabled = on; }
    bool GetEnabled() const { return m_Enabled; }

protected:
    // A new, suspended thread posting to target.
    virtual TThread* MaakThread(HWND target) = 0;
    // Runs before the thread starts; may raise (the thread is stopped then).
    virtual void VoorStart(TThread*) {}
    virtual const char* Naam() const { return nullptr; }  // logs Claim and Disclaim when set

    TThread* m_Thread = nullptr;
    bool m_Enabled = true;
};

// ---------------------------------------------------------------- RZ-X650

class MsrSharp2 : public MsrPollend {
public:
    MsrSharp2(int com, int baud) : m_Com(com), m_Baud(baud) {}
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);

protected:
    TThread* MaakThread(HWND target) override;
    const char* Naam() const override { return "MsrSharp2"; }

private:
    int m_Com, m_Baud;
};

class MsrSharp2Thread : public TThread {
public:
    MsrSharp2Thread(int com, int baud, HWND target);
    ~MsrSharp2Thread() override;
    // The "%" line's text and the "?" line's text once the buffer holds
    // three characters or more (the buffer is emptied then); false before.
    static bool ProcessBuffer(std::string& buffer, AnsiString& first, AnsiString& second);

protected:
    void Execute() override;

private:
    int m_Com, m_Baud;
    HWND m_Target;
    ComPort m_Port;
};

// ---------------------------------------------------------------- OrderCard

class MsrOrdermanColumbusOrdercardThread;

class MsrOrdermanColumbusOrdercard : public MsrPollend {
public:
    MsrOrdermanColumbusOrdercard(int com, int baud) : m_Com(com), m_Baud(baud) {}
    // No driver for a port of 0 or less.
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);

protected:
    TThread* MaakThread(HWND target) override;
    // Opens the port and switches the reader on; raises Exception when it
    // does not come on.
    void VoorStart(TThread* thread) override;
    const char* Naam() const override { return "MsrOrdermanColumbusOrdercard"; }

private:
    int m_Com, m_Baud;
};

class MsrOrdermanColumbusOrdercardThread : public TThread {
public:
    explicit MsrOrdermanColumbusOrdercardThread(HWND target);
    ~MsrOrdermanColumbusOrdercardThread() override;
    void Init(int com, int baud);
    // 1 a card (number set), 0 a read message to ignore, -1 no card.
    static int ProcessMessage(const std::string& message, uint64_t& number);

protected:
    void Execute() override;

private:
    void SendMsg(const std::string& message);
    bool ReceiveMsg(std::string& message);

    HWND m_Target;
    ComPort m_Port;
    std::string m_Rest;
    bool m_Aan = false;
};

// ---------------------------------------------------------------- MegaPOS

// The serial link to the MegaPOS reader: frames of a length byte and that
// many bytes. Failures raise EMRMsr ("Read error", "Incorrect antwoord").
class RfidMegapos {
public:
    explicit RfidMegapos(int com);
    ~RfidMegapos();
    void Init();
    void Start();
    // True when a card is in range.
    bool SearchCard();
    uint32_t AntiCollision(bool reverse);
    void Terminate();

private:
    std::string Vraag(const std::string& command, size_t answerLength, const char* location);
    ComPort m_Port;
};

class Msr_RfidMegapos : public MsrPollend {
public:
    Msr_RfidMegapos(int com, bool reverse) : m_Com(com), m_Reverse(reverse) {}
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);

protected:
    TThread* MaakThread(HWND target) override;

private:
    int m_Com;
    bool m_Reverse;
};

class Msr_RfidMegaposThread : public TThread {
public:
    Msr_RfidMegaposThread(int com, bool reverse, HWND target);
    ~Msr_RfidMegaposThread() override;

protected:
    void Execute() override;

private:
    void Wacht(int ms);
    int m_Com;
    bool m_Reverse;
    HWND m_Target;
};

// ---------------------------------------------------------------- PC/SC

// The names of the smart-card readers; Exception "SCard... (error): 0x..."
// when the service fails. No readers is an empty list.
void PcscReaderNames(std::vector<std::string>& names);

class Msr_PCSC : public MsrPollend {
public:
    // An empty device name takes the first reader found.
    Msr_PCSC(const AnsiString& deviceName, bool reverse) : m_DeviceName(deviceName), m_Reverse(reverse) {}
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);
    bool GetReverse() const { return m_Reverse; }

protected:
    TThread* MaakThread(HWND target) override;

private:
    AnsiString m_DeviceName;
    bool m_Reverse;
};

class Msr_PCSCThread : public TThread {
public:
    Msr_PCSCThread(const AnsiString& deviceName, HWND target);
    ~Msr_PCSCThread() override;
    // The card identifier of an answer to FF CA 00 00 00: every byte but the
    // status word, most significant first; none for fewer than 6 bytes.
    static std::optional<uint64_t> Identifier(const std::vector<uint8_t>& answer);

protected:
    void Execute() override;

private:
    void Lees(uintptr_t context, const std::string& reader);
    AnsiString m_DeviceName;
    HWND m_Target;
};

// ---------------------------------------------------------------- UP-X500

// The Sharp magnetic-stripe reader control; reads reach OnData in the
// thread of the control's event (the window thread).
class MsrSharp : public MsrBase {
public:
    static const GUID ClassId;
    // Raises EMRMsr "Sharp MSR driver is niet geinstalleerd!" without the
    // control.
    explicit MsrSharp(const AnsiString& logicalDeviceName);
    ~MsrSharp() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    void Enable(bool on) override;
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);

private:
    void OnMsrDataEvent(int32_t status);
    AnsiString m_Ldn;
    std::shared_ptr<dev::OposControl> m_Control;
};

}  // namespace Devudo

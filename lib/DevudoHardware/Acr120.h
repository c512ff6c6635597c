#pragma once
// The ACS ACR120 USB contactless reader (driver id "acr120u"): the binding of
// the reader library "acr120u.dll" (found as a package is, see
// system/Packages.h), its tag types, and the card-reader driver whose thread
// posts the serial number of each new card as message 1027.
#include <cstdint>
#include <memory>

#include "DevudoHardware/Msr.h"
#include "Zelto/EZelto.h"
#include "system/Messages.h"
#include "system/Packages.h"
#include "system/Thread.h"

namespace Devudo {

ZT_EZELTO_CLASS(EAcr120, ztlib::EZelto);
ZT_EZELTO_CLASS(EAcr120Init, EAcr120);

namespace Acr120 {

constexpr uint8_t TAGTYPE_MIFARE_LIGHT = 1, TAGTYPE_MIFARE_1K = 2, TAGTYPE_MIFARE_4K = 3,
                  TAGTYPE_MIFARE_DESFIRE = 4, TAGTYPE_MIFARE_ULTRALIGHT = 5, TAGTYPE_JCOP30 = 6,
                  TAGTYPE_SHANGHAI_TRANSPORT = 7, TAGTYPE_MPCOS_COMBI = 8, TAGTYPE_ISO_TYPE_B_CALYPSO = 0x80,
                  TAGTYPE_ASK_CTS256B = 0x81, TAGTYPE_ASK_CTS512B = 0x82;

struct TagInfo {
    uint8_t type = 0;
    uint64_t serial = 0;
};

struct TagType {
    uint8_t type;
    const char* description;
    int serialLength;
};
extern const TagType TagTypes[11];

// The description of a tag type; "" for a type not in the table.
AnsiString GetOmschrijving(int type);

}  // namespace Acr120

class Acr120U {
public:
    static constexpr uint8_t AC_MIFARE_LOGIN_KEYTYPE_A = 0xAA, AC_MIFARE_LOGIN_KEYTYPE_B = 0xBB,
                             AC_MIFARE_LOGIN_KEYTYPE_DEFAULT_A = 0xAD,
                             AC_MIFARE_LOGIN_KEYTYPE_DEFAULT_B = 0xBD,
                             AC_MIFARE_LOGIN_KEYTYPE_DEFAULT_F = 0xFD,
                             AC_MIFARE_LOGIN_KEYTYPE_STORED_A = 0xAF, AC_MIFARE_LOGIN_KEYTYPE_STORED_B = 0xBF;

    // Loads the library; EAcr120Init "Kan ACR120U driver niet laden." without
    // it, Exception "Kan functie <name> niet vinden." for a missing function.
    Acr120U();
    ~Acr120U();
    Acr120U(const Acr120U&) = delete;
    Acr120U& operator=(const Acr120U&) = delete;

    // False with getErrorString() set when the reader does not open.
    bool Open(int port);
    void Close();
    void ReadUserPort(bool& a, bool& b);
    void WriteUserPort(bool a, bool b);
    // False when no tag is in range.
    bool Select(Acr120::TagInfo& tag, bool reverse);
    void Login(uint8_t sector, uint8_t keyType, uint8_t storedKeyNumber, const uint8_t key[6]);
    void Read(uint8_t block, uint8_t data[16]);
    static AnsiString ErrorToString(int code);
    AnsiString getErrorString() const { return m_Error; }
    bool IsOpen() const { return m_Reader >= 0; }

private:
    using OpenFn = int16_t (*)(int16_t);
    using CloseFn = int16_t (*)(int16_t);
    using ReadUserPortFn = int16_t (*)(int16_t, uint8_t*);
    using WriteUserPortFn = int16_t (*)(int16_t, uint8_t);
    using SelectFn = int16_t (*)(int16_t, uint8_t*, uint8_t*, uint8_t*);
    using LoginFn = int16_t (*)(int16_t, uint8_t, uint8_t, uint8_t, uint8_t*);
    using ReadFn = int16_t (*)(int16_t, uint8_t, uint8_t*);

    HMODULE m_Module = nullptr;
    int16_t m_Reader = -1;
    OpenFn m_Open = nullptr;
    CloseFn m_Close = nullptr;
    ReadUserPortFn m_ReadUserPort = nullptr;
    WriteUserPortFn m_WriteUserPort = nullptr;
    SelectFn m_Select = nullptr;
    LoginFn m_Login = nullptr;
    ReadFn m_Read = nullptr;
    AnsiString m_Error;
};

class Msr_Acr120Thread;

class Msr_Acr120 : public MsrBase {
public:
    // No target window: the main window at Claim.
    Msr_Acr120(int port, bool signal, bool reverse, HWND target = nullptr);
    ~Msr_Acr120() override;
    bool Open() override { return true; }
    bool Claim() override;
    void Disclaim() override;
    void Close() override {}
    void Enable(bool on) override { m_Enabled = on; }
    bool GetReverse() const { return m_Reverse; }
    bool GetSignal() const { return m_Signal; }
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);

private:
    friend class Msr_Acr120Thread;
    int m_Port;
    std::unique_ptr<Acr120U> m_Acr;
    Msr_Acr120Thread* m_Thread = nullptr;
    bool m_Enabled = true;
    bool m_Signal;
    bool m_Reverse;
    HWND m_Target;
};

class Msr_Acr120Thread : public TThread {
public:
    Msr_Acr120Thread(Msr_Acr120* driver, int port, Acr120U* acr, HWND target);
    ~Msr_Acr120Thread() override;

protected:
    void Execute() override;

private:
    void Lus();
    Msr_Acr120* m_Driver;
    int m_Port;
    Acr120U* m_Acr;
    HWND m_Target;
};

}  // namespace Devudo

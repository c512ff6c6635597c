#pragma once
// The customer display facing the customer at the till: one abstract
// two-line display and the drivers of the displays without OLE for Retail
// (serial displays and the Avery Berkel scale's customer screen). Deleting a
// driver in any state leaves the device released and closed.
#include <cstdint>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/devices/ComPort.h"
#include "rtl/AnsiString.h"

namespace Devudo {

enum ZadirDisplaySoort : uint8_t {
    dsGeen = 0,
    dsEpsonUpos = 1,
    dsSharp = 2,
    dsAveryBerkel = 3,
    dsFirich = 4,
    dsGigatekDSP800 = 5,
    dsEpson260 = 6,
    dsPoindus = 7,
    dsSerieel = 8,
};

// Raise Exception "Onbekende kassadisplay soort" (or "... soort string").
AnsiString DisplaySoortToString(ZadirDisplaySoort soort);
ZadirDisplaySoort StringToDisplaySoort(const AnsiString& naam);
// Whether the line-display control can open the named device.
bool DisplayAanwezig(const AnsiString& deviceName);

ZT_EZELTO_CLASS(EMRDisplayConfig, ztlib::EMRuntime);
ZT_EZELTO_CLASS(EMRDisplayError, ztlib::EMRuntime);

class ZadirDisplay {
public:
    ZadirDisplay() = default;
    virtual ~ZadirDisplay() = default;
    ZadirDisplay(const ZadirDisplay&) = delete;
    ZadirDisplay& operator=(const ZadirDisplay&) = delete;

    virtual void Open() = 0;
    virtual void Claim() = 0;
    virtual void Disclaim() = 0;
    virtual void Close() = 0;
    // Each line fitted to GetLineChars: cut at its end or filled with blanks.
    virtual void SetTekst(AnsiString line1, AnsiString line2) = 0;
    virtual void Clear() = 0;
    virtual int GetLineChars() = 0;
    virtual bool supportsHardwareDot() const;
    virtual bool supportsHardwareComma() const;
    // Only for a driver that supports it; raise EMLogic otherwise.
    virtual void enableHardwareDot(bool enable);
    virtual void enableHardwareComma(bool enable);

    void Initialize();
    void Uninitialize();
    int8_t GetState() const { return m_State; }

protected:
    // Both lines at exactly n characters (empty for n <= 0).
    static void Pas(AnsiString& line1, AnsiString& line2, int n);
    int8_t m_State = 0;
};

// The serial displays' shared port handling: opening with a message of the
// driver's own, and writes that are never silently cut short.
class ZadirDisplayPoort : public ZadirDisplay {
public:
    void Disclaim() override;
    void Close() override;

protected:
    ZadirDisplayPoort(int port, int baud) : m_PortNr(port), m_Baud(baud) {}
    // Opens the port; raises EMRDisplayConfig with message when it does not.
    void OpenPoort(int dataBits, ComPort::t_Parity parity, ComPort::t_Stop stop, ComPort::t_FlowControl flow,
                   const char* message);
    // Writes all of data; a line that stops taking bytes gets one more try
    // with the rest, and bytes it still refuses are logged as lost.
    void Schrijf(const std::string& data);

    int m_PortNr;
    int m_Baud;
    ComPort m_Port;
};

// A display whose control codes all come from the settings (kind 8).
class ZadirDisplaySerial : public ZadirDisplayPoort {
public:
    ZadirDisplaySerial();
    ~ZadirDisplaySerial() override;

    void SetComm(int port, int dataBits, int baud, ComPort::t_Parity parity, ComPort::t_FlowControl flow,
                 ComPort::t_Stop stop);
    void SetLineLength(int length);
    void SetInitCode(const AnsiString& code);
    void SetClsCode(const AnsiString& code);
    void SetLine1Prefix(const AnsiString& code);
    void SetLine2Prefix(const AnsiString& code);
    void SetLine1Postfix(const AnsiString& code);
    void SetLine2Postfix(const AnsiString& code);
    // Code notation: a character stands for its byte; "\xHH" is a byte in
    // hexadecimal; a backslash before any other character stands for that
    // character; a final backslash is dropped.
    static void StringToBytesequence(const AnsiString& text, std::string& bytes);
    // Writes bytes; an empty sequence writes nothing.
    void Send(const std::string& bytes);

    void Open() override;
    void Claim() override;
    void SetTekst(AnsiString line1, AnsiString line2) override;
    void Clear() override;
    int GetLineChars() override;

private:
    int m_DataBits = 8;
    ComPort::t_Parity m_Parity = ComPort::NoParity;
    ComPort::t_FlowControl m_Flow = ComPort::NoFlowControl;
    ComPort::t_Stop m_Stop = ComPort::OneStopBit;
    int m_LineLength = 20;
    std::string m_Init{"\x0C"}, m_Cls{"\x0C"};
    std::string m_Pre1, m_Pre2, m_Post1, m_Post2;
};

// The displays with built-in codes share one shape: start-up bytes, a
// command before and a tail after each line, a clear code.
class ZadirDisplayVast : public ZadirDisplayPoort {
public:
    ~ZadirDisplayVast() override;
    void Open() override;
    void Claim() override;
    void SetTekst(AnsiString line1, AnsiString line2) override;
    void Clear() override;
    int GetLineChars() override;

protected:
    struct Codes {
        ComPort::t_FlowControl flow;
        const char* openFout;
        std::string start, regel1, regel2, staart, clear;
    };
    ZadirDisplayVast(int port, int baud, Codes codes)
        : ZadirDisplayPoort(port, baud), m_Codes(std::move(codes)) {}

private:
    Codes m_Codes;
};

class ZadirDisplayFirich : public ZadirDisplayVast {
public:
    ZadirDisplayFirich(int port, int baud);
};

class ZadirDisplayGigatekDSP800 : public ZadirDisplayVast {
public:
    ZadirDisplayGigatekDSP800(int port, int baud);
};

class ZadirDisplayPoindus : public ZadirDisplayVast {
public:
    ZadirDisplayPoindus(int port, int baud);
};

class ZadirDisplaySharp : public ZadirDisplayVast {
public:
    ZadirDisplaySharp(int port, int baud);
};

// The customer screen of the Avery Berkel scale, drawn by the scale server.
class ZadirDisplayAveryBerkel : public ZadirDisplay {
public:
    ZadirDisplayAveryBerkel();
    ~ZadirDisplayAveryBerkel() override;
    void Open() override;
    void Claim() override;
    void Disclaim() override;
    void Close() override;
    void SetTekst(AnsiString line1, AnsiString line2) override;
    void Clear() override;
    int GetLineChars() override;
};

}  // namespace Devudo

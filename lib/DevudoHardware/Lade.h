#pragma once
// The cash drawers of the till: one abstract drawer and a driver per kind of
// hardware. Every failure to open or claim a drawer is an EMRLade (or
// derived) whose message a user can read; OpenLade answers false when the
// drawer was not told to open.
#include <cstdint>
#include <memory>

#include "DevudoHardware/Printer.h"
#include "Zelto/EZelto.h"
#include "Zelto/devices/ComPort.h"
#include "devices/CashDrawerControls.h"
#include "devices/ComObjects.h"
#include "devices/VendorLibraries.h"

namespace Devudo {

enum ZadirLadeSoort : uint8_t {
    lsEpsonUpos = 1,
    lsPrinter = 2,
    lsSharp = 3,
    lsAveryBerkel = 4,
    lsValcretec = 5,
    lsEpson260 = 6,
    lsSerieel = 7,
};

// Raises EMRuntime "Onbekende kassalade soort" for any other kind.
AnsiString LadeSoortToString(ZadirLadeSoort soort);
// Whether a drawer of this kind and device name can be opened here.
bool LadeAanwezig(ZadirLadeSoort soort, const AnsiString& deviceName);

ZT_EZELTO_CLASS(EMRLade, ztlib::EMRuntime);

class EMRLadeOpen : public EMRLade {
public:
    EMRLadeOpen(const AnsiString& deviceName, const AnsiString& location);
    const char* ClassName() const override { return "EMRLadeOpen"; }
};

class EMRLadeClaim : public EMRLade {
public:
    explicit EMRLadeClaim(const AnsiString& location);
    const char* ClassName() const override { return "EMRLadeClaim"; }
};

class EMRLadeNoOpos : public EMRLade {
public:
    explicit EMRLadeNoOpos(const AnsiString& location);
    const char* ClassName() const override { return "EMRLadeNoOpos"; }
};

class ZadirLade {
public:
    ZadirLade() = default;
    virtual ~ZadirLade() = default;
    ZadirLade(const ZadirLade&) = delete;
    ZadirLade& operator=(const ZadirLade&) = delete;

    virtual bool Open() = 0;
    virtual bool Claim() = 0;
    virtual void Disclaim() = 0;
    virtual void Close() = 0;
    virtual bool OpenLade() = 0;

    // Open then Claim; a claim that answers false closes the drawer again.
    bool Initialize();
    void Uninitialize();
    int8_t GetState() const { return m_State; }

protected:
    // The common claim: true when claimed, "Lade niet geopend" when closed.
    bool ClaimState();
    int8_t m_State = 0;
};

// Kind 1: the cash-drawer control of the older Epson OPOS packages.
class ZadirLadeUpos : public ZadirLade {
public:
    explicit ZadirLadeUpos(const AnsiString& deviceName);
    ~ZadirLadeUpos() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    bool OpenLade() override;

    static const GUID ClassId;

private:
    int32_t ResultCode();
    AnsiString m_DeviceName;
    std::shared_ptr<dev::DispatchObject> m_Control;
};

// Kind 2: a drawer on a receipt printer, kicked through the printer.
class ZadirLadePrn : public ZadirLade {
public:
    // The printer is not owned; null means there is none.
    explicit ZadirLadePrn(ZadirPrinter* printer);
    ~ZadirLadePrn() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    bool OpenLade() override;

private:
    ZadirPrinter* m_Printer;
};

// Kind 3: the drawer control of the Sharp UP-X500.
class ZadirLadeSharp : public ZadirLade {
public:
    explicit ZadirLadeSharp(const AnsiString& deviceName);
    ~ZadirLadeSharp() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    // False while the control was never created.
    bool OpenLade() override;

    static const GUID ClassId;

private:
    AnsiString m_DeviceName;
    std::shared_ptr<dev::DDrawer> m_Control;
};

// Kind 4: the printer interface library of the Avery Berkel scale.
class ZadirLadeAveryBerkel : public ZadirLade {
public:
    explicit ZadirLadeAveryBerkel(const AnsiString& name);
    ~ZadirLadeAveryBerkel() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    bool OpenLade() override;

private:
    AnsiString m_Name;
    std::shared_ptr<const dev::VendorLibrary> m_Library;
    dev::VendorFunction m_SendCommand;
};

// Kind 5: the Valcretec library of the Sharp UP-V5500.
class ZadirLadeValcretec : public ZadirLade {
public:
    explicit ZadirLadeValcretec(int drawerNumber);
    ~ZadirLadeValcretec() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    bool OpenLade() override;

private:
    int m_Nummer;
    std::shared_ptr<const dev::VendorLibrary> m_Library;
    dev::VendorFunction m_OpenDrawer;
};

// Kind 6: the OPOS common control object for cash drawers.
class ZadirLadeEpson260 : public ZadirLade {
public:
    explicit ZadirLadeEpson260(const AnsiString& deviceName);
    ~ZadirLadeEpson260() override;
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    bool OpenLade() override;

    static const GUID ClassId;

private:
    AnsiString m_DeviceName;
    std::shared_ptr<dev::IOPOSCashDrawer> m_Control;
};

// Kind 7: a drawer on a serial port, opened with an ESC/POS pulse.
class ZadirLadeSerial : public ZadirLade {
public:
    ZadirLadeSerial();
    ~ZadirLadeSerial() override;
    void SetComm(int port, int dataBits, int baud, ComPort::t_Parity parity, ComPort::t_FlowControl flow,
                 ComPort::t_Stop stop);
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    // False when the port did not take the whole pulse.
    bool OpenLade() override;

private:
    int m_PortNr = 1, m_DataBits = 8, m_Baud = 9600;
    ComPort::t_Parity m_Parity = ComPort::NoParity;
    ComPort::t_FlowControl m_Flow = ComPort::NoFlowControl;
    ComPort::t_Stop m_Stop = ComPort::OneStopBit;
    ComPort m_Port;
};

}  // namespace Devudo

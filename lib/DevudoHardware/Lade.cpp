#include "DevudoHardware/Lade.h"

#include "DevudoHardware/AveryBerkel.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"

namespace Devudo {

namespace {

// Dispatch ids of the older Epson cash-drawer control.
constexpr int32_t CashEnabled = 4;
constexpr int32_t CashResultCode = 6;
constexpr int32_t CashOpen = 22;
constexpr int32_t CashClose = 23;
constexpr int32_t CashRelease = 25;
constexpr int32_t CashClaim = 31;
constexpr int32_t CashOpenDrawer = 33;

const char* const SendCommandNaam = "?SendCommandToPrinter@@YGHE@Z";

void Log260(const char* tekst) {
    Log(LogInfo, tekst);
}

}  // namespace

AnsiString LadeSoortToString(ZadirLadeSoort soort) {
    switch (soort) {
        case lsEpsonUpos:
            return "Epson <= 2.50";
        case lsPrinter:
            return "Serv/Prn";
        case lsSharp:
            return "Sharp UP-X500";
        case lsAveryBerkel:
            return "Avery Berkel";
        case lsValcretec:
            return "Sharp UP-V5500 (Valcretec)";
        case lsEpson260:
            return "Epson >= 2.60";
        case lsSerieel:
            return "Serieel";
    }
    throw ztlib::EMRuntime("Onbekende kassalade soort", "");
}

bool LadeAanwezig(ZadirLadeSoort soort, const AnsiString& deviceName) {
    std::unique_ptr<ZadirLade> lade;
    switch (soort) {
        case lsPrinter:
            return true;
        case lsEpsonUpos:
            lade = std::make_unique<ZadirLadeUpos>(deviceName);
            break;
        case lsSharp:
            lade = std::make_unique<ZadirLadeSharp>(deviceName);
            break;
        case lsAveryBerkel:
            lade = std::make_unique<ZadirLadeAveryBerkel>(deviceName);
            break;
        case lsValcretec:
            lade = std::make_unique<ZadirLadeValcretec>(1);
            break;
        default:
            return false;
    }
    try {
        lade->Open();
    } catch (const EMRLade&) {
        return false;
    }
    return true;
}

EMRLadeOpen::EMRLadeOpen(const AnsiString& deviceName, const AnsiString& location)
    : EMRLade(_TAAL("Er is geen kassalade met naam") + " " + deviceName + " " + _TAAL("geinstalleerd."),
              location) {}

EMRLadeClaim::EMRLadeClaim(const AnsiString& location)
    : EMRLade(_TAAL("Kan geen toegang krijgen tot de kassalade") + " ", location) {}

EMRLadeNoOpos::EMRLadeNoOpos(const AnsiString& location)
    : EMRLade(_TAAL("Probleem bij het benaderen van de kassalade. Controleer of de EPSON OPOS ADK is "
                    "geinstalleerd."),
              location) {}

bool ZadirLade::Initialize() {
    if (!Open()) return false;
    if (Claim()) return true;
    Close();
    return false;
}

void ZadirLade::Uninitialize() {
    Disclaim();
    Close();
}

bool ZadirLade::ClaimState() {
    if (m_State == 2) return true;
    if (m_State == 0) throw EMRLade(_TAAL("Lade niet geopend"), "");
    return false;
}

// ---------------------------------------------------------------- kind 1

const GUID ZadirLadeUpos::ClassId = dev::GuidFromString("{A9CD2886-061D-11D4-B62B-00004C937F50}");

ZadirLadeUpos::ZadirLadeUpos(const AnsiString& deviceName) : m_DeviceName(deviceName) {}

ZadirLadeUpos::~ZadirLadeUpos() {
    try {
        Uninitialize();
    } catch (...) {
    }
    m_Control.reset();
}

int32_t ZadirLadeUpos::ResultCode() {
    return dev::DispInt(m_Control->GetProperty(CashResultCode));
}

bool ZadirLadeUpos::Open() {
    if (m_DeviceName.IsEmpty()) return false;
    if (!m_Control) {
        m_Control = dev::QueryInterface<dev::DispatchObject>(dev::CreateComObject(ClassId));
        if (!m_Control) throw EMRLadeNoOpos("");
    }
    m_Control->Invoke(CashOpen, {m_DeviceName.str()});
    if (ResultCode() != 0) throw EMRLadeOpen(m_DeviceName, "");
    m_State = 1;
    return true;
}

bool ZadirLadeUpos::Claim() {
    if (ClaimState()) return true;
    m_Control->Invoke(CashClaim, {int32_t{1000}});
    if (ResultCode() != 0) throw EMRLadeClaim("");
    m_Control->PutProperty(CashEnabled, true);
    if (ResultCode() != 0) {
        m_Control->Invoke(CashRelease, {});
        throw EMRLadeClaim("");
    }
    m_State = 2;
    return true;
}

void ZadirLadeUpos::Disclaim() {
    if (m_State != 2) return;
    m_Control->PutProperty(CashEnabled, false);
    m_Control->Invoke(CashRelease, {});
    m_State = 1;
}

void ZadirLadeUpos::Close() {
    Disclaim();
    if (m_State != 1) return;
    m_Control->Invoke(CashClose, {});
    m_State = 0;
}

bool ZadirLadeUpos::OpenLade() {
    if (m_State != 2) return false;
    m_Control->Invoke(CashOpenDrawer, {});
    return true;
}

// ---------------------------------------------------------------- kind 2

ZadirLadePrn::ZadirLadePrn(ZadirPrinter* printer) : m_Printer(printer) {}

ZadirLadePrn::~ZadirLadePrn() {
    Uninitialize();
}

bool ZadirLadePrn::Open() {
    if (m_Printer == nullptr) return false;
    m_State = 1;
    return true;
}

bool ZadirLadePrn::Claim() {
    ClaimState();
    m_State = 2;
    return true;
}

void ZadirLadePrn::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirLadePrn::Close() {
    m_State = 0;
}

bool ZadirLadePrn::OpenLade() {
    if (m_Printer == nullptr) return false;
    m_Printer->OpenLade();
    return true;
}

// ---------------------------------------------------------------- kind 3

const GUID ZadirLadeSharp::ClassId = dev::GuidFromString("{CFC70B84-1ADC-11D0-BC7F-0080C82CC27E}");

ZadirLadeSharp::ZadirLadeSharp(const AnsiString& deviceName) : m_DeviceName(deviceName) {}

ZadirLadeSharp::~ZadirLadeSharp() {
    try {
        Uninitialize();
    } catch (...) {
        // A control that breaks while going away takes nothing else with it.
    }
    m_Control.reset();
}

bool ZadirLadeSharp::Open() {
    if (m_DeviceName.IsEmpty()) return false;
    if (!m_Control) {
        m_Control = dev::QueryInterface<dev::DDrawer>(dev::CreateComObject(ClassId));
        if (!m_Control) throw EMRLadeOpen(m_DeviceName, "");
    }
    if (m_Control->Open(m_DeviceName.str()) != 0) throw EMRLadeOpen(m_DeviceName, "");
    m_State = 1;
    return true;
}

bool ZadirLadeSharp::Claim() {
    if (ClaimState()) return true;
    if (m_Control->Claim(1000) != 0) throw EMRLadeClaim("");
    m_Control->SetDeviceEnabled(true);
    if (m_Control->ResultCode() != 0) {
        m_Control->Release();
        throw EMRLadeClaim("");
    }
    m_State = 2;
    return true;
}

void ZadirLadeSharp::Disclaim() {
    if (m_State != 2) return;
    m_Control->SetDeviceEnabled(false);
    m_Control->Release();
    m_State = 1;
}

void ZadirLadeSharp::Close() {
    Disclaim();
    if (m_State != 1) return;
    m_Control->Close();
    m_State = 0;
}

bool ZadirLadeSharp::OpenLade() {
    if (!m_Control) return false;
    m_Control->OpenDrawer();
    return true;
}

// ---------------------------------------------------------------- kind 4

ZadirLadeAveryBerkel::ZadirLadeAveryBerkel(const AnsiString& name) : m_Name(name) {}

ZadirLadeAveryBerkel::~ZadirLadeAveryBerkel() {
    Uninitialize();
}

bool ZadirLadeAveryBerkel::Open() {
    if (AveryBerkel::GetMetro() == nullptr) throw EMRLadeOpen(m_Name, "");
    if (!m_Library) {
        m_Library = dev::LoadVendorLibrary("prnapixp.dll");
        if (!m_Library) throw EMRLade(_TAAL("Fout tijdens het laden van PRNAPIXP.DLL"), "");
    }
    m_SendCommand = m_Library->Function(SendCommandNaam);
    if (!m_SendCommand) throw EMRLade(_TAAL("Kan functie niet registreren: ") + SendCommandNaam, "");
    m_State = 1;
    return true;
}

bool ZadirLadeAveryBerkel::Claim() {
    if (m_State == 0) throw EMRLade(_TAAL("Lade AveryBerkel niet geopend"), "");
    m_State = 2;
    return true;
}

void ZadirLadeAveryBerkel::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirLadeAveryBerkel::Close() {
    m_State = 0;
}

bool ZadirLadeAveryBerkel::OpenLade() {
    if (!m_SendCommand) return false;
    return m_SendCommand(10) != 0;
}

// ---------------------------------------------------------------- kind 5

ZadirLadeValcretec::ZadirLadeValcretec(int drawerNumber) : m_Nummer(drawerNumber) {}

ZadirLadeValcretec::~ZadirLadeValcretec() {
    Uninitialize();
}

bool ZadirLadeValcretec::Open() {
    if (!m_Library) {
        m_Library = dev::LoadVendorLibrary("C:\\Drivers\\Utility\\Dlls\\VctDrawUPV5500.dll");
        if (!m_Library) m_Library = dev::LoadVendorLibrary("VctDrawUPV5500.dll");
        if (!m_Library)
            throw EMRLade(_TAAL("Kan VctDrawUPV5500.dll niet vinden (Valcretec)."),
                          "ZadirLadeValcretec::Open");
    }
    m_OpenDrawer = m_Library->Function("OpenDrawer");
    if (!m_OpenDrawer)
        throw EMRLade(_TAAL("Kan vereiste functie niet vinden in VctDrawUPV5500.dll (Valcretec)."),
                      "ZadirLadeValcretec::Open");
    m_State = 1;
    return true;
}

bool ZadirLadeValcretec::Claim() {
    ClaimState();
    m_State = 2;
    return true;
}

void ZadirLadeValcretec::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirLadeValcretec::Close() {
    m_State = 0;
}

bool ZadirLadeValcretec::OpenLade() {
    if (!m_OpenDrawer) return false;
    m_OpenDrawer(m_Nummer);
    return true;
}

// ---------------------------------------------------------------- kind 6

const GUID ZadirLadeEpson260::ClassId = dev::GuidFromString("{CCB90042-B81E-11D2-AB74-0040054C3719}");

ZadirLadeEpson260::ZadirLadeEpson260(const AnsiString& deviceName) : m_DeviceName(deviceName) {}

ZadirLadeEpson260::~ZadirLadeEpson260() {
    try {
        Uninitialize();
    } catch (...) {
    }
    m_Control.reset();
}

bool ZadirLadeEpson260::Open() {
    if (m_DeviceName.IsEmpty()) return false;
    Log260("ZadirLadeEpson260::Open() BEGIN");
    if (!m_Control) {
        m_Control = dev::QueryInterface<dev::IOPOSCashDrawer>(dev::CreateComObject(ClassId));
        if (!m_Control) {
            Log260("ZadirLadeEpson260::Open() driver niet gevonden");
            throw EMRLade("Epson OPOS 2.60 of hoger voor lade niet geinstalleerd.",
                          "ZadirLadeEpson260::Open()");
        }
    }
    m_Control->Open(m_DeviceName.str());
    if (m_Control->ResultCode() != 0) {
        Log260("ZadirLadeEpson260::Open() milukts");
        throw EMRLadeOpen(m_DeviceName, "");
    }
    m_State = 1;
    Log260("ZadirLadeEpson260::Open() OK");
    return true;
}

bool ZadirLadeEpson260::Claim() {
    Log260("ZadirLadeEpson260::Claim()");
    if (m_State == 2) return true;
    if (m_State == 0) {
        Log260("ZadirLadeEpson260::Claim() nog niet geopend");
        throw EMRLade(_TAAL("Lade niet geopend"), "");
    }
    m_Control->ClaimDevice(1000);
    if (m_Control->ResultCode() != 0) {
        Log260("ZadirLadeEpson260::Claim() claim mislukt");
        throw EMRLadeClaim("");
    }
    m_Control->SetDeviceEnabled(true);
    if (m_Control->ResultCode() != 0) {
        Log260("ZadirLadeEpson260::Claim() enable mislukt");
        m_Control->ReleaseDevice();
        throw EMRLadeClaim("");
    }
    m_State = 2;
    Log260("ZadirLadeEpson260::Claim() OK");
    return true;
}

void ZadirLadeEpson260::Disclaim() {
    Log260("ZadirLadeEpson260::Disclaim()");
    if (m_State == 2) {
        m_Control->SetDeviceEnabled(false);
        m_Control->ReleaseDevice();
        m_State = 1;
    }
    Log260("ZadirLadeEpson260::Disclaim() OK");
}

void ZadirLadeEpson260::Close() {
    Log260("ZadirLadeEpson260::Close()");
    Disclaim();
    if (m_State == 1) {
        m_Control->Close();
        m_State = 0;
    }
    Log260("ZadirLadeEpson260::Close() OK");
}

bool ZadirLadeEpson260::OpenLade() {
    if (m_State != 2) return false;
    m_Control->OpenDrawer();
    return true;
}

// ---------------------------------------------------------------- kind 7

ZadirLadeSerial::ZadirLadeSerial() = default;

ZadirLadeSerial::~ZadirLadeSerial() {
    Uninitialize();
    m_Port.Close();
}

void ZadirLadeSerial::SetComm(int port, int dataBits, int baud, ComPort::t_Parity parity,
                              ComPort::t_FlowControl flow, ComPort::t_Stop stop) {
    m_PortNr = port;
    m_DataBits = dataBits;
    m_Baud = baud;
    m_Parity = parity;
    m_Flow = flow;
    m_Stop = stop;
}

bool ZadirLadeSerial::Open() {
    if (!m_Port.Open(m_PortNr, m_Baud, m_DataBits, m_Parity, m_Stop, m_Flow)) {
        m_Port.Close();
        throw EMRLade(_TAAL("Kan de COM-poort voor de aansturing van de kassalade niet openen."),
                      "ZadirLadeSerial");
    }
    m_State = 1;
    return true;
}

bool ZadirLadeSerial::Claim() {
    ClaimState();
    m_State = 2;
    return true;
}

void ZadirLadeSerial::Disclaim() {
    if (m_State == 2) m_State = 1;
}

void ZadirLadeSerial::Close() {
    Disclaim();
    if (m_State == 1) m_State = 0;
}

bool ZadirLadeSerial::OpenLade() {
    static const char puls[] = {0x1B, 0x70, 0x00, 0x32, 0x32};
    return m_Port.Write(puls, sizeof puls) == static_cast<int>(sizeof puls);
}

}  // namespace Devudo

#include "DevudoHardware/DisplayOpos.h"

#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/CodePage.h"

namespace Devudo {

namespace {

constexpr int32_t OposEClosed = 101;
const char* const Aanpassen =
    "U kunt dit vanuit het hoofdprogramma aanpassen bij menu > configuratie > hardware.";

}  // namespace

const GUID ZadirDisplayUpos::ClassId = dev::GuidFromString("{49EDDE15-DE45-11D5-858D-006008C9A3C7}");
const GUID ZadirDisplayEpson260::ClassId = dev::GuidFromString("{CCB90102-B81E-11D2-AB74-0040054C3719}");

ZadirDisplayUpos::ZadirDisplayUpos(const AnsiString& deviceName)
    : ZadirDisplayOposBase(deviceName, ClassId, false) {}

ZadirDisplayEpson260::ZadirDisplayEpson260(const AnsiString& deviceName)
    : ZadirDisplayOposBase(deviceName, ClassId, true) {}

ZadirDisplayOposBase::ZadirDisplayOposBase(const AnsiString& deviceName, const GUID& classId, bool logt)
    : m_DeviceName(deviceName), m_ClassId(classId), m_Logt(logt) {}

ZadirDisplayOposBase::~ZadirDisplayOposBase() {
    try {
        Uninitialize();
    } catch (...) {
    }
}

void ZadirDisplayOposBase::LogStap(const char* stap) {
    if (m_Logt) Log(LogInfo, std::string("ZadirDisplayEpson260::") + stap);
}

int32_t ZadirDisplayOposBase::ResultCode() {
    return m_Control ? dev::DispInt(m_Control->Get("ResultCode")) : OposEClosed;
}

int32_t ZadirDisplayOposBase::Call(const char* method, const std::vector<dev::DispValue>& args) {
    return m_Control ? dev::DispInt(m_Control->Call(method, args)) : OposEClosed;
}

void ZadirDisplayOposBase::Open() {
    LogStap("Open()");
    auto control = dev::QueryInterface<dev::OposControl>(dev::CreateComObject(m_ClassId));
    if (!control)
        throw EMRDisplayConfig(
            _TAAL("Probleem bij het benaderen van de display hardware. Controleer of de EPSON "
                  "OPOS ADK is geinstalleerd."),
            __FILE__);
    m_Control = control;
    Call("Open", {m_DeviceName.str()});
    if (ResultCode() != 0)
        throw EMRDisplayConfig(_TAAL("Er is geen linedisplay met naam") + " " + m_DeviceName + " " +
                                   _TAAL("geinstalleerd.") + "\n" + _TAAL(Aanpassen),
                               __FILE__);
    m_State = 1;
    LogStap("Open() OK");
}

void ZadirDisplayOposBase::Claim() {
    LogStap("Claim()");
    Call("ClaimDevice", {int32_t{1000}});
    if (ResultCode() != 0)
        throw EMRDisplayConfig(_TAAL(AnsiString("Geen toegang tot de display.\n") + Aanpassen), "");
    if (m_Control) m_Control->Put("DeviceEnabled", true);
    if (ResultCode() != 0) throw EMRDisplayConfig(_TAAL("Kan de display niet activeren"), "");
    Call("ClearText", {});
    m_Control->Put("CursorType", int32_t{0});
    m_State = 2;
    LogStap("Claim() OK");
}

void ZadirDisplayOposBase::Disclaim() {
    LogStap("DisClaim()");
    if (m_State == 2) {
        m_Control->Put("DeviceEnabled", false);
        Call("ReleaseDevice", {});
        m_State = 1;
    }
    LogStap("DisClaim() OK");
}

void ZadirDisplayOposBase::Close() {
    LogStap("Close()");
    if (m_State == 1) {
        Call("Close", {});
        m_State = 0;
    }
    LogStap("Close() OK");
}

int ZadirDisplayOposBase::GetLineChars() {
    return m_Control ? dev::DispInt(m_Control->Get("DeviceColumns")) : 0;
}

void ZadirDisplayOposBase::SetTekst(AnsiString line1, AnsiString line2) {
    Pas(line1, line2, GetLineChars());
    // The control turns its text back into bytes with the ANSI code page,
    // so the OEM bytes reach the display as they are.
    Call("DisplayTextAt", {int32_t{0}, int32_t{0}, rtl::AnsiToWide(rtl::AnsiToOem(line1.str())), int32_t{0}});
    Call("DisplayTextAt", {int32_t{1}, int32_t{0}, rtl::AnsiToWide(rtl::AnsiToOem(line2.str())), int32_t{0}});
}

void ZadirDisplayOposBase::Clear() {
    Call("ClearText", {});
}

}  // namespace Devudo

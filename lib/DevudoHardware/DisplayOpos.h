#pragma once
// The customer displays behind an OLE for Retail line-display control: the
// Epson control of the packages up to 2.50 (kind 1) and the common control
// object of release 1.11 that the newer Epson packages install (kind 6,
// which also logs its steps). Text reaches the control in the OEM code page.
#include <memory>

#include "DevudoHardware/Display.h"
#include "devices/OposControls.h"
#include "rtl/Guid.h"

namespace Devudo {

class ZadirDisplayOposBase : public ZadirDisplay {
public:
    ~ZadirDisplayOposBase() override;
    void Open() override;
    void Claim() override;
    void Disclaim() override;
    void Close() override;
    void SetTekst(AnsiString line1, AnsiString line2) override;
    void Clear() override;
    // The control's column count, asked anew on every call.
    int GetLineChars() override;

protected:
    ZadirDisplayOposBase(const AnsiString& deviceName, const GUID& classId, bool logt);

private:
    void LogStap(const char* stap);
    // The control's answer to the last call; without a control, "closed".
    int32_t ResultCode();
    int32_t Call(const char* method, const std::vector<dev::DispValue>& args);

    AnsiString m_DeviceName;
    GUID m_ClassId;
    bool m_Logt;
    std::shared_ptr<dev::OposControl> m_Control;
};

class ZadirDisplayUpos : public ZadirDisplayOposBase {
public:
    static const GUID ClassId;
    explicit ZadirDisplayUpos(const AnsiString& deviceName);
};

class ZadirDisplayEpson260 : public ZadirDisplayOposBase {
public:
    static const GUID ClassId;
    explicit ZadirDisplayEpson260(const AnsiString& deviceName);
};

}  // namespace Devudo

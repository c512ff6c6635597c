#pragma once
// The interfaces of the cash-drawer control objects that drivers use by
// early binding. Each member answers the control's result code (0 success)
// unless it says otherwise.
#include <cstdint>
#include <string>

#include "devices/ComObjects.h"

namespace dev {

// The OLE for Retail common control object for cash drawers.
class IOPOSCashDrawer : public ComObject {
public:
    virtual int32_t Open(const std::string& deviceName) = 0;
    virtual int32_t ClaimDevice(int32_t timeoutMs) = 0;
    virtual void SetDeviceEnabled(bool enabled) = 0;
    virtual int32_t ReleaseDevice() = 0;
    virtual int32_t Close() = 0;
    virtual int32_t OpenDrawer() = 0;
    // The result of the last call.
    virtual int32_t ResultCode() = 0;
};

// The drawer control of the Sharp UP-X500 (dispatch interface _DDrawer).
class DDrawer : public ComObject {
public:
    virtual int32_t Open(const std::string& deviceName) = 0;
    virtual int32_t Claim(int32_t timeoutMs) = 0;
    virtual int32_t Release() = 0;
    virtual int32_t Close() = 0;
    virtual int32_t OpenDrawer() = 0;
    virtual void SetDeviceEnabled(bool enabled) = 0;
    virtual int32_t ResultCode() = 0;
};

}  // namespace dev

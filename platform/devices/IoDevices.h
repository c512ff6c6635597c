#pragma once
// Device drivers that a program opens by device name ("\\.\CLC_2K") and
// talks to with device-control calls. None exists on this platform: opening
// fails until a program or a test installs a device that plays one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dev {

class IoDevice {
public:
    virtual ~IoDevice() = default;
    // One device-control call; false when the device refuses it.
    virtual bool IoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize) = 0;
};

using IoDeviceFactory = std::function<std::shared_ptr<IoDevice>()>;

// Installs the device under its name (compared without regard to case); an
// empty factory uninstalls it.
void RegisterIoDevice(const std::string& name, IoDeviceFactory factory);
// The device opened by name, or null when there is none.
std::shared_ptr<IoDevice> OpenIoDevice(const std::string& name);

}  // namespace dev

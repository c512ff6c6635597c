#include "devices/IoDevices.h"

#include <map>
#include <mutex>

#include "rtl/AnsiString.h"

namespace dev {

namespace {

std::mutex& Slot() {
    static std::mutex m;
    return m;
}

std::map<std::string, IoDeviceFactory>& Apparaten() {
    static std::map<std::string, IoDeviceFactory> a;
    return a;
}

std::string Sleutel(const std::string& name) {
    return AnsiString(name).UpperCase().str();
}

}  // namespace

void RegisterIoDevice(const std::string& name, IoDeviceFactory factory) {
    std::lock_guard hold(Slot());
    if (factory)
        Apparaten()[Sleutel(name)] = std::move(factory);
    else
        Apparaten().erase(Sleutel(name));
}

std::shared_ptr<IoDevice> OpenIoDevice(const std::string& name) {
    IoDeviceFactory factory;
    {
        std::lock_guard hold(Slot());
        auto it = Apparaten().find(Sleutel(name));
        if (it != Apparaten().end()) factory = it->second;
    }
    return factory ? factory() : nullptr;
}

}  // namespace dev

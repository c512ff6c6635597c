#include "devices/VendorLibraries.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace dev {

namespace {

std::mutex& Slot() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<const VendorLibrary>>& Libraries() {
    static std::map<std::string, std::shared_ptr<const VendorLibrary>> l;
    return l;
}

std::string Sleutel(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

}  // namespace

VendorFunction VendorLibrary::Function(const std::string& name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? VendorFunction{} : it->second;
}

void RegisterVendorLibrary(const std::string& path, std::shared_ptr<const VendorLibrary> library) {
    std::lock_guard hold(Slot());
    if (library)
        Libraries()[Sleutel(path)] = std::move(library);
    else
        Libraries().erase(Sleutel(path));
}

std::shared_ptr<const VendorLibrary> LoadVendorLibrary(const std::string& path) {
    std::lock_guard hold(Slot());
    auto it = Libraries().find(Sleutel(path));
    return it == Libraries().end() ? nullptr : it->second;
}

}  // namespace dev

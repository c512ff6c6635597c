#pragma once
// Device makers' libraries that drivers load at run time by file name. None
// is installed on this platform: loading fails, which the drivers report as
// their "cannot load" errors, until a program or a test registers a library
// that plays one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace dev {

// The exported functions used by the drivers each take one integer and
// answer one.
using VendorFunction = std::function<int32_t(int32_t)>;

class VendorLibrary {
public:
    explicit VendorLibrary(std::map<std::string, VendorFunction> functions)
        : functions_(std::move(functions)) {}
    // The exported function of exactly this name, or an empty function.
    VendorFunction Function(const std::string& name) const;

private:
    std::map<std::string, VendorFunction> functions_;
};

// Installs a library under its file name or path (compared without regard
// to case, as the file names are); null uninstalls it.
void RegisterVendorLibrary(const std::string& path, std::shared_ptr<const VendorLibrary> library);
// The library loaded from path, or null when there is none.
std::shared_ptr<const VendorLibrary> LoadVendorLibrary(const std::string& path);

}  // namespace dev

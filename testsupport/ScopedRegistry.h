#pragma once
// Points both registry roots into a folder for the life of the object: the
// machine store in <folder>/machine, the user store in <folder>/user. The
// defaults come back when it goes.
#include <string>

#include "system/Registry.h"

namespace zttest {

class ScopedRegistry {
public:
    explicit ScopedRegistry(const std::string& folder) {
        sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, folder + "/machine");
        sys::SetRegistryFolder(HKEY_CURRENT_USER, folder + "/user");
    }
    ~ScopedRegistry() {
        sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, "");
        sys::SetRegistryFolder(HKEY_CURRENT_USER, "");
    }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;
};

}  // namespace zttest

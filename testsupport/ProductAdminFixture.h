#pragma once
// Administration 1 of the product "ZeltoFB" in a temporary folder: drive C:
// mapped onto it, a registry store with the installation path "C:\inst", the
// common application data folder beside it. The product has a fixed
// workstation number, so named locks work without a workstation table.
// Header only, for the tests of packages that link Zelto.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace zttest {

class ProductAdminTest : public ::testing::Test {
protected:
    ProductNameGuard product_;
    void SetUp() override {
        product_.Set("ZeltoFB");
        sys::SetDriveRoot('C', dir_.Path());
        registry_ = std::make_unique<ScopedRegistry>(dir_ / "reg");
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("InstallPath", "C:\\inst"));
        std::filesystem::create_directories(dir_ / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
    }
    void TearDown() override {
        ztlib::Administratie::Destroy();
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
        registry_.reset();
        sys::SetDriveRoot('C', "");
    }
    // Native path of a file in the data folder of administration 1.
    std::string Data(const std::string& rel = "") const {
        return dir_ / ("zelto/Admin001" + (rel.empty() ? "" : "/" + rel));
    }

    TempDir dir_;
    std::unique_ptr<ScopedRegistry> registry_;
};

}  // namespace zttest

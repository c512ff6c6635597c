#pragma once
// A basis folder on drive C: of a temporary folder with administration 1
// selected, for the rule files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace prelvintest {

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A product with a fixed workstation number, so named locks work
        // without a workstation table.
        ztlib::g_ProductName = "ZeltoFB";
        sys::SetDriveRoot('C', dir_.Path());
        registry_ = std::make_unique<zttest::ScopedRegistry>(dir_ / "reg");
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("InstallPath", "C:\\inst"));
        std::filesystem::create_directories(dir_ / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
    }
    void TearDown() override {
        ztlib::Administratie::Destroy();
        ztlib::g_ProductName = "test";
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
        registry_.reset();
        sys::SetDriveRoot('C', "");
    }
    std::string Data(const std::string& rel) const { return dir_ / ("zelto/Admin001/" + rel); }

    zttest::TempDir dir_;
    std::unique_ptr<zttest::ScopedRegistry> registry_;
};

}  // namespace prelvintest

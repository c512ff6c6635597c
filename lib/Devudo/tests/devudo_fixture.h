#pragma once
// A basis folder on drive C: of a temporary folder with administration 1
// selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

namespace devudotest {

inline void WriteFile(const std::string& native, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(native).parent_path());
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetDriveRoot('C', dir_.Path());
        std::filesystem::create_directories(dir_ / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        // A product with a fixed workstation number, so named locks work
        // without a workstation table.
        ztlib::g_ProductName = "ZeltoFB";
    }
    void TearDown() override {
        ztlib::Administratie::Destroy();
        ztlib::g_ProductName = "test";
        sys::SetDriveRoot('C', "");
    }
    std::string Data(const std::string& rel = "") const {
        return dir_ / ("zelto/Admin001" + (rel.empty() ? "" : "/" + rel));
    }

    zttest::TempDir dir_;
};

}  // namespace devudotest

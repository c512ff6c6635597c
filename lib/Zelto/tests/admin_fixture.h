#pragma once
// A basis folder on drive C: of a temporary folder, with administration 1
// selected, and small file helpers on native paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/admin/Autorisatie.h"
#include "Zelto/admin/Gebruikers.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

namespace zadmintest {

inline void WriteFile(const std::string& native, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(native).parent_path());
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& native) {
    struct stat st;
    return ::lstat(native.c_str(), &st) == 0;
}

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetDriveRoot('C', dir_.Path());
        std::filesystem::create_directories(dir_ / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
    }
    void TearDown() override {
        ztlib::Administratie::Destroy();
        ztlib::Autor::Destroy();
        ztlib::Users::Destroy();
        sys::SetDriveRoot('C', "");
    }
    // Native path of a file in the basis folder.
    std::string Basis(const std::string& rel = "") const {
        return dir_ / ("zelto" + (rel.empty() ? "" : "/" + rel));
    }
    // Native path of a file in the data folder of administration 1.
    std::string Data(const std::string& rel = "") const {
        return Basis("Admin001" + (rel.empty() ? "" : "/" + rel));
    }

    zttest::TempDir dir_;
};

}  // namespace zadmintest

#pragma once
// A basis folder on drive C: of a temporary folder with administration 1
// selected.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "testsupport/ProductAdminFixture.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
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

inline bool Exists(const std::string& native) {
    return std::filesystem::exists(native);
}

// Runs werk(k) for k = 0 and 1 at the same time in two child processes,
// each a till of its own product (so of its own workstation number), and
// expects both to run through.
inline void TweeKassas(const std::function<void(int)>& werk) {
    const char* producten[] = {"ZeltoFB", "ZeltoKS"};
    pid_t kinderen[2];
    for (int k = 0; k < 2; ++k) {
        kinderen[k] = ::fork();
        ASSERT_GE(kinderen[k], 0);
        if (kinderen[k] == 0) {
            int rc = 0;
            try {
                ztlib::g_ProductName = producten[k];
                werk(k);
            } catch (...) {
                rc = 1;
            }
            ::_exit(rc);
        }
    }
    for (pid_t p : kinderen) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

class AdminTest : public zttest::ProductAdminTest {
protected:
    // The machine till ini's folder and the installation folder.
    std::string Common(const std::string& rel) const { return dir_ / ("common/ZeltoFB/" + rel); }
    std::string Inst(const std::string& rel) const { return dir_ / ("inst/" + rel); }
};

}  // namespace devudotest

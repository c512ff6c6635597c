#pragma once
// A slave till's link against the loopback master, with short time-outs and
// the service log written into a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Devudo/KSCommunicatie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/MachineSettings.h"
#include "ZeltoService/ZtLog.h"
#include "system/Paths.h"
#include "testsupport/LoopbackMaster.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace devudotest {

inline Devudo::KsTimeouts FastTimeouts() {
    Devudo::KsTimeouts t;
    t.ConnectSeconds = 1;
    t.PauseMs = 50;
    t.WaitMs = 10000;
    t.LineSeconds = 1;
    t.WriteSeconds = 1;
    return t;
}

inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class LinkTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        product_.Set("Orvane");
        SetServer("127.0.0.1", master_.Port());
    }
    void TearDown() override {
        CloseLog();
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
    }
    static void SetServer(const std::string& host, int port) {
        ztlib::MachineSettings settings("ZadirServer");
        settings.WriteString("Hostnaam", host.c_str());
        settings.WriteInteger("Poort", port);
    }
    static std::unique_ptr<Devudo::TKSCommunicatie> NewLink() {
        auto link = std::make_unique<Devudo::TKSCommunicatie>();
        link->Timeouts = FastTimeouts();
        return link;
    }
    // Connects a new link and returns it with the master's number of its connection.
    std::unique_ptr<Devudo::TKSCommunicatie> Connected(int& connection) {
        const int before = master_.Accepted();
        auto link = NewLink();
        link->Connect();
        EXPECT_TRUE(master_.WaitForAccepted(before + 1));
        connection = before;
        return link;
    }
    static std::string LogText() {
        std::ifstream in(ztlog_detail::CurrentFileName(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_ / "reg"};
    zttest::LoopbackMaster master_;
};

}  // namespace devudotest

#include "OrvBetalen/GV141_LinkLevel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Zelto/settings/DataPaden.h"
#include "system/Paths.h"
#include "testsupport/PtyTerminal.h"
#include "testsupport/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// ms: one read of the link in these tests, long enough that a terminal played
// by a slow thread on a loaded machine is never mistaken for a silent one.
constexpr int kWait = 1000;
// ms: after a call returned, what the link wrote has reached the terminal.
constexpr int kQuiet = 300;

long MsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

std::string S(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

std::string Block(const std::string& data, char end) {
    std::string b = "\x02" + data + end;
    char bcc = 0;
    for (size_t i = 1; i < b.size(); ++i) bcc ^= b[i];
    return b + bcc;
}

const std::string kAck0 = S({0x10, '0'});
const std::string kAck1 = S({0x10, '1'});

// A GV141 link on COM4 whose terminal is played by a thread of the test; the
// common application-data folder lies in a temporary folder.
class Gv141Test : public ::testing::Test {
protected:
    Gv141Test() : term_(4) {
        sys::SetFolderPath(sys::Folder::CommonAppData, data_.Path());
        link_ = std::make_unique<GV141_LinkLevel>(4, 9600);
        link_->SetTimeOuts(5, 0, kWait, 0, 200);
    }
    ~Gv141Test() override {
        Join();
        link_.reset();
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
    }
    void Play(std::function<void(zttest::PtyTerminal&)> script) {
        Join();
        player_ = std::thread([this, script] { script(term_); });
    }
    void Join() {
        if (player_.joinable()) player_.join();
    }
    std::string LogText() {
        std::ifstream in(sys::NativePath(ztlib::GetCommonAppDataPath() + "\\gv141.log"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs `body` and returns the GV141_Error text it raised ("" for none).
    static std::string ErrorOf(const std::function<void()>& body) {
        try {
            body();
        } catch (const GV141_Error& e) {
            return e.Message.str();
        }
        return "";
    }

    zttest::TempDir data_;
    zttest::PtyTerminal term_;
    std::unique_ptr<GV141_LinkLevel> link_;
    std::thread player_;
};

TEST_F(Gv141Test, ZendOfTheStatusRequestGoldenBytesAndLog) {
    Bytes msg;
    link_->MaakPBericht('1', msg);
    EXPECT_EQ(msg, (Bytes{0x50, 0x31, 0x30, 0x30}));
    Play([](zttest::PtyTerminal& t) {
        EXPECT_EQ(t.Read(1), S({0x05}));
        t.Write(kAck0);
        EXPECT_EQ(t.Read(7), S({0x02, 0x50, 0x31, 0x30, 0x30, 0x03, 0x62}));
        t.Write(kAck1);
        EXPECT_EQ(t.Read(1), S({0x04}));
    });
    EXPECT_TRUE(link_->Zend(msg));
    Join();
    EXPECT_EQ(LogText(),
              "Zend: 1 bytes: <ENQ> expected ack 0\r\n"
              "Ontv: <DLE>\r\n"
              "Ontv: 0\r\n"
              "Zend: 7 bytes: <STX>P100<ETX>b expected ack 1\r\n"
              "Ontv: <DLE>\r\n"
              "Ontv: 1\r\n"
              "Zend: <EOT>\r\n");
}

TEST_F(Gv141Test, ALongMessageGoesInBlocksWithAlternatingAcks) {
    Bytes msg(65);
    for (size_t i = 0; i < msg.size(); ++i) msg[i] = static_cast<unsigned char>('A' + i % 26);
    const std::string text(msg.begin(), msg.end());
    Play([&](zttest::PtyTerminal& t) {
        EXPECT_EQ(t.Read(1), S({0x05}));
        t.Write(kAck0);
        EXPECT_EQ(t.Read(67), Block(text.substr(0, 64), 0x17)) << "64 bytes and ETB";
        t.Write(kAck1);
        EXPECT_EQ(t.Read(4), Block(text.substr(64), 0x03)) << "1 byte and ETX";
        t.Write(kAck0);
        EXPECT_EQ(t.Read(1), S({0x04}));
    });
    EXPECT_TRUE(link_->Zend(msg));
    Join();  // the player reads `text`, which ends with this test
}

TEST_F(Gv141Test, ZendFailuresTable) {
    struct Case {
        const char* reason;
        std::function<void(zttest::PtyTerminal&)> terminal;
        bool result;
        const char* error;
    };
    const std::string block = Block("P100", 0x03);
    const Case cases[] = {
        {"the sixth NAK in a row gives up",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write(kAck0);
             for (int i = 0; i < 6; ++i) {
                 EXPECT_EQ(t.Read(block.size()), block) << "write " << i + 1;
                 t.Write(S({0x15}));
             }
             EXPECT_EQ(t.ReadAll(kQuiet), "") << "no seventh write";
         },
         false, "Maximum aantal retries bereikt"},
        {"a NAK makes the block go out again",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write(kAck0);
             EXPECT_EQ(t.Read(block.size()), block);
             t.Write(S({0x15}));
             EXPECT_EQ(t.Read(block.size()), block);
             t.Write(kAck1);
             EXPECT_EQ(t.Read(1), S({0x04}));
         },
         true, ""},
        {"EOT instead of an acknowledgement",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write(kAck0);
             t.Read(block.size());
             t.Write(S({0x04}));
         },
         false, "EOT ontvangen van terminal"},
        {"an unanswered ENQ is silence, no error",
         [&](zttest::PtyTerminal& t) { EXPECT_EQ(t.Read(1), S({0x05})); }, false, ""},
        {"the wrong acknowledgement",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write(kAck1);
         },
         false, "Onverwachte data ontvangen"},
        {"something other than DLE",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write("x");
         },
         false, "Onverwachte data ontvangen"},
        {"silence after a block: false without EOT",
         [&](zttest::PtyTerminal& t) {
             t.Read(1);
             t.Write(kAck0);
             t.Read(block.size());
             EXPECT_EQ(t.ReadAll(2 * kWait), "") << "no EOT";
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Play(c.terminal);
        bool result = !c.result;
        auto start = Clock::now();
        EXPECT_EQ(ErrorOf([&] { result = link_->Zend({'P', '1', '0', '0'}); }), c.error);
        if (!*c.error) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_LT(MsSince(start), kWait + 1500) << "at most one silent read";
        Join();
        term_.ReadAll(kQuiet);
    }
}

TEST_F(Gv141Test, OntvangTable) {
    struct Case {
        const char* reason;
        std::function<void(zttest::PtyTerminal&)> terminal;
        bool result;
        std::string data;
        const char* error;
    };
    const std::string good = Block("R00OK", 0x03);
    std::string bad = good;
    bad.back() = static_cast<char>(bad.back() ^ 0x20);
    const Case cases[] = {
        {"one block, then EOT",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             EXPECT_EQ(t.Read(2), kAck0);
             t.Write(good);
             EXPECT_EQ(t.Read(2), kAck1);
             t.Write(S({0x04}));
         },
         true, "R00OK", ""},
        {"a bad BCC gives NAK; the block sent again replaces it",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             t.Write(bad);
             EXPECT_EQ(t.Read(1), S({0x15}));
             t.Write(good);
             EXPECT_EQ(t.Read(2), kAck1);
             t.Write(S({0x04}));
         },
         true, "R00OK", ""},
        {"the sixth bad block ends the reception",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             for (int i = 0; i < 6; ++i) {
                 t.Write(bad);
                 EXPECT_EQ(t.Read(1), S({0x15})) << i;
             }
         },
         false, "", "Maximum aantal pogingen bereikt tijdens ontvangen."},
        {"a first block ending in ETB",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             t.Write(Block("R00", 0x17));
             EXPECT_EQ(t.Read(2), kAck1);
             t.Write(S({0x02}));  // the next block begins
         },
         false, "", "EOT verwacht maar niet ontvangen."},
        {"a block with one data byte is whole",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             t.Write(Block("Z", 0x03));
             EXPECT_EQ(t.Read(2), kAck1);
             t.Write(S({0x04}));
         },
         true, "Z", ""},
        {"a block in two reads",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             t.Write(good.substr(0, 3));
             std::this_thread::sleep_for(std::chrono::milliseconds(kWait / 2));
             t.Write(good.substr(3));
             EXPECT_EQ(t.Read(2), kAck1);
             t.Write(S({0x04}));
         },
         true, "R00OK", ""},
        {"nothing offered", [](zttest::PtyTerminal&) {}, false, "", ""},
        {"no ENQ first", [](zttest::PtyTerminal& t) { t.Write("Q"); }, false, "", "ENQ verwacht."},
        {"silence after the block: nothing is handed out",
         [&](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
             t.Write(good);
             EXPECT_EQ(t.Read(2), kAck1);
         },
         false, "", ""},
        {"silence after our ACK0",
         [](zttest::PtyTerminal& t) {
             t.Write(S({0x05}));
             t.Read(2);
         },
         false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Play(c.terminal);
        Bytes out = {'x'};
        bool result = !c.result;
        EXPECT_EQ(ErrorOf([&] { result = link_->Ontvang(out); }), c.error);
        if (!*c.error) {
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(std::string(out.begin(), out.end()), c.data);
        }
        Join();
        term_.ReadAll(kQuiet);
    }
}

TEST_F(Gv141Test, BlockCheckAndTexts) {
    struct Case {
        std::string bytes;
        int result;
        const char* reason;
    };
    const Case cases[] = {
        {"x" + Block("AB", 0x03).substr(1), -1, "no STX first"},
        {S({0x02, 'A', 'B'}), 0, "no terminator yet"},
        {S({0x02, 'A', 'B', 0x03}), -2, "BCC missing"},
        {S({0x02, 'A', 'B', 0x03, 0x55}), -3, "wrong BCC"},
        {Block("AB", 0x03), 1, "two data bytes"},
        {Block("P100", 0x17), 3, "ETB ends a block too"},
        {Block("A", 0x03), 0, "one data byte checks as incomplete"},
        {Block("", 0x03), -1, "no data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(link_->ControleerBlok(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                        static_cast<int>(c.bytes.size())),
                  c.result)
            << c.reason;
    EXPECT_EQ(link_->FoutTekst(0), "Ok");
    EXPECT_EQ(link_->FoutTekst(251), "Timeout opgetreden, is de terminal gereed?");
    EXPECT_EQ(link_->FoutTekst(253), "Fout tijdens lezen van communicatie poort");
    EXPECT_EQ(link_->FoutTekst(7), "Onbekende fout opgetreden");
}

TEST_F(Gv141Test, DroppedLine) {
    link_->SetTimeOuts(5, 0, 100, 0, 200);  // silence too must end well within the bound
    // Mid-frame: the block is cut and the terminal hangs up.
    Play([](zttest::PtyTerminal& t) {
        t.Write(S({0x05}));
        t.Read(2);
        t.Write(S({0x02, 'R'}));
        t.CloseMaster();
    });
    Bytes out = {'x'};
    bool result = true;
    auto start = Clock::now();
    const std::string error = ErrorOf([&] { result = link_->Ontvang(out); });
    EXPECT_TRUE(error == "Fout bij lezen van compoort." || (error.empty() && !result))
        << "a hang-up reads as a port error or as silence: " << error;
    EXPECT_TRUE(out.empty()) << "nothing of the cut block is handed out";
    EXPECT_LT(MsSince(start), 1000);
    Join();
    // A write that fails ends the frame exchange with the port-error result.
    EXPECT_EQ(link_->ZendFrame({0x05}, '0'), 253);
    EXPECT_EQ(ErrorOf([&] { link_->Zend({'P'}); }), "Fout tijdens lezen van communicatie poort");
}

TEST(Gv141, PortThatCannotBeOpened) {
    try {
        GV141_LinkLevel link(96, 9600);
        ADD_FAILURE() << "no exception";
    } catch (const GV141_ErrorComInit& e) {
        EXPECT_EQ(e.Message, "Kan compoort niet initialiseren!");
        EXPECT_STREQ(e.ClassName(), "GV141_ErrorComInit");
    }
}

}  // namespace

#include "Zelto/devices/ComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "Zelto/settings/ZtRegistry.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSinds(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A pseudo-terminal pair: the port opens the slave as COM7, the test plays
// the device on the master.
class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        char naam[256] = {};
        ASSERT_EQ(openpty(&master_, &slave_, naam, nullptr, nullptr), 0);
        slavePad_ = naam;
        fcntl(master_, F_SETFL, O_NONBLOCK);
        termios t{};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        Koppel(slavePad_, "COM7");
    }
    void TearDown() override {
        if (master_ >= 0) close(master_);
        close(slave_);
    }
    void Koppel(const std::string& pad, const char* com) {
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString(pad.c_str(), com));
    }
    // What the device receives within ms.
    std::string Ontvang(size_t verwacht, int ms = 1000) {
        std::string data;
        auto start = Clock::now();
        while (data.size() < verwacht && MsSinds(start) < ms) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[512];
            ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) data.append(buf, static_cast<size_t>(n));
        }
        return data;
    }
    void Zend(const std::string& data) {
        ASSERT_EQ(write(master_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    }
    termios Lijn() {
        termios t{};
        tcgetattr(master_, &t);  // a pty master reports its slave's set-up
        return t;
    }

    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_.Path()};
    int master_ = -1, slave_ = -1;
    std::string slavePad_;
};

TEST_F(ComPortTest, BytesBothWaysUnchangedNulIncluded) {
    ComPort port;
    EXPECT_EQ(port.getHandle(), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(port.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_NE(port.getHandle(), INVALID_HANDLE_VALUE);

    const std::string uit("A\0B\r\n\xff\x11\x13", 8);
    EXPECT_EQ(port.Write(uit), 8);
    EXPECT_EQ(Ontvang(8), uit);

    const std::string in("x\0y\r\n\x03\x7f", 7);
    Zend(in);
    char buf[16] = {};
    EXPECT_EQ(port.Read(buf, 7), 7);
    EXPECT_EQ(std::string(buf, 7), in);

    char tekst[] = "klaar";
    EXPECT_EQ(port.Write(tekst, 5), 5);
    EXPECT_EQ(Ontvang(5), "klaar");
    port.Close();
    port.Close();
    EXPECT_EQ(port.getHandle(), INVALID_HANDLE_VALUE);
}

TEST_F(ComPortTest, LineSettings) {
    struct Case {
        int baud, data;
        ComPort::t_Parity parity;
        ComPort::t_Stop stop;
        int flow;
        speed_t speed;
        tcflag_t cflagSet, cflagClear, iflagSet, iflagClear;
    };
    // A pseudo-terminal keeps every setting except the character size and the
    // parity bit, which it forces to eight bits without parity: the kind of
    // parity (odd, mark) and its checking show that parity was asked for.
    const Case cases[] = {
        {9600, 8, ComPort::NoParity, ComPort::OneStopBit, 0, B9600, CS8, PARODD | CMSPAR | CSTOPB | CRTSCTS,
         0, INPCK | IXON | IXOFF},
        {19200, 7, ComPort::EvenParity, ComPort::TwoStopBits, 1, B19200, CSTOPB, PARODD | CMSPAR,
         INPCK | IXON | IXOFF, 0},
        {115200, 8, ComPort::OddParity, ComPort::OneStopBit, 2, B115200, CS8 | PARODD, CMSPAR | CSTOPB, INPCK,
         IXON | IXOFF},
        {4800, 8, ComPort::MarkParity, ComPort::OneStopBit, 9, B4800, PARODD | CMSPAR, 0, INPCK,
         IXON | IXOFF},
        {2400, 8, ComPort::SpaceParity, ComPort::OneStopBit, 0, B2400, CMSPAR, PARODD, INPCK, 0},
    };
    for (const auto& c : cases) {
        ComPort port;
        ASSERT_TRUE(
            port.Open(7, c.baud, c.data, c.parity, c.stop, static_cast<ComPort::t_FlowControl>(c.flow)));
        termios t = Lijn();
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        EXPECT_EQ(t.c_cflag & c.cflagSet, c.cflagSet) << c.baud;
        EXPECT_EQ(t.c_cflag & c.cflagClear, 0u) << c.baud;
        EXPECT_EQ(t.c_iflag & c.iflagSet, c.iflagSet) << c.baud;
        EXPECT_EQ(t.c_iflag & c.iflagClear, 0u) << c.baud;
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_cc[VSTART], 17);
        EXPECT_EQ(t.c_cc[VSTOP], 19);
        // The handshake has no modem lines on a pseudo-terminal and stays quiet.
        EXPECT_EQ(port.Write("ok"), 2);
        EXPECT_EQ(Ontvang(2), "ok");
    }
}

TEST_F(ComPortTest, ReadTimeOuts) {
    ComPort port;
    ASSERT_TRUE(port.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    char buf[64];

    // The standing time-outs: 1000 ms plus 10 ms for each byte asked.
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buf, 10), 0);
    long ms = MsSinds(start);
    EXPECT_GE(ms, 1095);
    EXPECT_LT(ms, 1600);

    // More than 100 ms between two bytes ends the read with what came.
    Zend("abc");
    start = Clock::now();
    EXPECT_EQ(port.Read(buf, 50), 3);
    ms = MsSinds(start);
    EXPECT_GE(ms, 95);
    EXPECT_LT(ms, 900);
    EXPECT_EQ(std::string(buf, 3), "abc");

    // Bytes that trickle in closer together than the interval are collected.
    std::thread druppel([&] {
        for (char c : std::string("12345")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Zend(std::string(1, c));
        }
    });
    EXPECT_EQ(port.Read(buf, 5), 5);
    druppel.join();
    EXPECT_EQ(std::string(buf, 5), "12345");

    // Only a total: partial data comes back when it has passed.
    ASSERT_TRUE(port.SetTimeOuts(0, 0, 200, 0, 0));
    Zend("xy");
    start = Clock::now();
    EXPECT_EQ(port.Read(buf, 10), 2);
    ms = MsSinds(start);
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 1000);

    // Interval "all bits" without totals: at once, with what is there.
    ASSERT_TRUE(port.SetTimeOuts(-1, 0, 0, 0, 0));
    start = Clock::now();
    EXPECT_EQ(port.Read(buf, 10), 0);
    EXPECT_LT(MsSinds(start), 500);

    // Interval and multiplier "all bits": waits for the first byte only.
    ASSERT_TRUE(port.SetTimeOuts(-1, -1, 3000, 0, 0));
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Zend("Q");
    });
    start = Clock::now();
    EXPECT_EQ(port.Read(buf, 10), 1);
    EXPECT_LT(MsSinds(start), 2000);
    later.join();
    EXPECT_EQ(buf[0], 'Q');
}

TEST_F(ComPortTest, AWriteThatCannotFinishReturnsWhatWentOut) {
    ComPort port;
    ASSERT_TRUE(port.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    ASSERT_TRUE(port.SetTimeOuts(100, 10, 1000, 0, 300));
    // Nobody reads the other end: the line's buffer fills up.
    const std::string veel(4 << 20, 'w');
    auto start = Clock::now();
    int n = port.Write(veel);
    long ms = MsSinds(start);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, static_cast<int>(veel.size()));
    EXPECT_GE(ms, 295);
    EXPECT_LT(ms, 2000);
}

TEST_F(ComPortTest, AHungUpLineFailsTheReadAtOnce) {
    ComPort port;
    ASSERT_TRUE(port.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    ASSERT_TRUE(port.SetTimeOuts(100, 10, 3000, 100, 1000));
    Zend("rest");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(master_);
    master_ = -1;
    char buf[16];
    // What arrived before the hang-up is still delivered; after it the read
    // fails at once instead of waiting out its three seconds.
    auto start = Clock::now();
    int eerste = port.Read(buf, 16);
    EXPECT_TRUE(eerste == 4 || eerste == -1) << eerste;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(port.Read(buf, 16), -1);
    EXPECT_LT(MsSinds(start), 1500);
}

TEST_F(ComPortTest, PurgeDiscardsWaitingInput) {
    ComPort port;
    ASSERT_TRUE(port.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    Zend("oud");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(port.Purge(true, true, true, true));
    ASSERT_TRUE(port.SetTimeOuts(-1, 0, 0, 0, 0));
    char buf[8];
    EXPECT_EQ(port.Read(buf, 8), 0);
    Zend("nieuw");
    ASSERT_TRUE(port.SetTimeOuts(100, 10, 1000, 100, 1000));
    EXPECT_EQ(port.Read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), "nieuw");
}

TEST_F(ComPortTest, ClosedPortsAndDevicesThatCannotBeOpened) {
    Koppel(dir_ / "geen-apparaat", "COM9");
    std::ofstream(dir_ / "bestand") << "geen terminal";
    Koppel(dir_ / "bestand", "COM8");
    ComPort port;
    EXPECT_FALSE(port.Open(9, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(port.Open(8, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(port.Open(0, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(port.getHandle(), INVALID_HANDLE_VALUE);
    char buf[4] = {};
    try {
        port.Write(buf, 4);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Write: Port not open");
    }
    try {
        port.Read(buf, 4);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Read: Port not open");
    }
    EXPECT_FALSE(port.SetTimeOuts(1, 1, 1, 1, 1));
    EXPECT_FALSE(port.Purge(false, false, true, true));
}

TEST_F(ComPortTest, APortIsOpenedExclusively) {
    ComPort eerste, tweede;
    ASSERT_TRUE(eerste.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_FALSE(tweede.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Opening again closes first, so the same object may reopen.
    EXPECT_TRUE(eerste.Open(7, 19200, 8, ComPort::NoParity, ComPort::TwoStopBits, ComPort::NoFlowControl));
    eerste.Close();
    EXPECT_TRUE(tweede.Open(7, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
}

TEST_F(ComPortTest, EnumComPortsReadsTheRegistryKey) {
    Koppel("/dev/ttyUSB0", "COM5");
    Koppel("/dev/x", "COM");
    Koppel("/dev/y", "com4");
    Koppel("\\Device\\Serial0", "COM1");
    Koppel("/dev/lp0", "LPT1");
    TStringList lijst;
    lijst.Add("oud");
    ComPort::EnumComPorts(&lijst);
    std::multiset<std::string> namen;
    for (int i = 0; i < lijst.Count; ++i) namen.insert(lijst.Get(i).str());
    EXPECT_EQ(namen, (std::multiset<std::string>{"COM7", "COM5", "com4", "COM1"}));
}

TEST(ComPortSysfs, PortsFoundUnderTheTtyClass) {
    zttest::TempDir tty;
    auto maak = [&](const std::string& naam, const char* type) {
        std::filesystem::create_directories(tty / naam);
        if (type) std::ofstream(tty / (naam + "/type")) << type << "\n";
    };
    maak("ttyS0", "4");
    maak("ttyS1", "0");  // a placeholder without a UART
    maak("ttyS12", "4");
    maak("ttyUSB0", nullptr);
    maak("ttyACM2", nullptr);
    maak("tty0", nullptr);
    maak("console", nullptr);
    maak("ttySx", "4");
    auto poorten = ztlib::comport_detail::SysfsPoorten(tty.Path(), "/dev");
    const std::vector<std::pair<int, std::string>> verwacht = {
        {1, "/dev/ttyS0"}, {13, "/dev/ttyS12"}, {100, "/dev/ttyUSB0"}, {202, "/dev/ttyACM2"}};
    EXPECT_EQ(poorten, verwacht);

    // Without the registry key the machine's own ports are listed, and each
    // of them opens as the device it was listed for.
    zttest::TempDir reg;
    zttest::ScopedRegistry leeg(reg.Path());
    TStringList lijst;
    ComPort::EnumComPorts(&lijst);
    auto echt = ztlib::comport_detail::SysfsPoorten("/sys/class/tty", "/dev");
    ASSERT_EQ(lijst.Count, static_cast<int>(echt.size()));
    for (size_t i = 0; i < echt.size(); ++i) {
        EXPECT_EQ(lijst.Get(static_cast<int>(i)).str(), "COM" + std::to_string(echt[i].first));
        EXPECT_EQ(ztlib::comport_detail::ApparaatPad(echt[i].first), echt[i].second);
    }
    bool vrij = true;
    for (const auto& p : echt) vrij = vrij && p.first != 40;
    if (vrij) {
        EXPECT_EQ(ztlib::comport_detail::ApparaatPad(40), "/dev/ttyS39");
    }
}

TEST(ComPortCombo, NumberInAndOut) {
    TestDriver td;
    std::unique_ptr<TForm, TObjectFree> form(new TForm(nullptr));
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    for (const char* s : {"COM1", "COM12", "COM", "COMx", "com3"}) combo->Items()->Add(s);
    EXPECT_EQ(ztlib::GetComNummerFromCombo(combo), 0);
    ztlib::SetComNummerToCombo(combo, 12);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(ztlib::GetComNummerFromCombo(combo), 12);
    ztlib::SetComNummerToCombo(combo, 3);  // "com3" is no exact match
    ztlib::SetComNummerToCombo(combo, 7);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items()->Count, 5);
    for (int i : {2, 3}) {
        combo->SetItemIndex(i);
        EXPECT_EQ(ztlib::GetComNummerFromCombo(combo), 0);
    }
}

}  // namespace

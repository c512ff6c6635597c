#include "ZeltoUtility/ProtocolLogger.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "system/Clock.h"
#include "testsupport/TempDir.h"

using ZeltoUtility::ProtocolLogger;
using zutiltest::ReadAll;

namespace {

// 15-01-2024 14:05:09.007 in Amsterdam (13:05:09.007 UTC).
constexpr int64_t kMomentNs = 1705323909007LL * 1000000LL;

std::string Blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
std::string Fillers(int n) {
    return Blanks(4 * n);
}

class ProtocolLoggerTest : public ::testing::Test {
protected:
    ProtocolLoggerTest() : clock_(1000000, kMomentNs), scoped_(clock_) {}

    zttest::TempDir dir_;
    std::string path_ = dir_ / "com1.log";
    sys::ManualClock clock_;
    sys::ScopedClock scoped_;
};

TEST_F(ProtocolLoggerTest, BlockSentGetsHeaderDumpAndEmptyLine) {
    ProtocolLogger log;
    ASSERT_TRUE(log.OpenComLog(path_.c_str()));
    const char block[] = {0x02, 'A', 0x03};
    log.LogWritten(block, 3);
    EXPECT_EQ(ReadAll(path_),
              ">>> 14:05:09.007 bytes 3\r\n"
              "0000: STX  41 ETX" +
                  Fillers(13) + " |" + " A" + Blanks(14) + "|\r\n" + "\r\n");
}

TEST_F(ProtocolLoggerTest, SeventeenBytesGiveTwoLines) {
    ProtocolLogger log;
    ASSERT_TRUE(log.OpenComLog(path_.c_str()));
    // 0x00..0x0f then 'z': names, plain bytes and the character columns.
    std::string block;
    for (int i = 0; i < 16; ++i) block += static_cast<char>(i);
    block += 'z';
    SYSTEMTIME started{2024, 1, 1, 15, 14, 5, 8, 995};
    log.LogRead(block.data(), 17, started);
    const std::string expected =
        "<<< 14:05:08.995 - 14:05:09.007 bytes 17\r\n"
        "0000:  00  01 STX ETX  04  05 ACK  07  08  09  0a  0b  0c  0d  0e  0f |" +
        Blanks(16) + "|\r\n" + "0010:  7a" + Fillers(15) + " |z" + Blanks(15) + "|\r\n" + "\r\n";
    EXPECT_EQ(ReadAll(path_), expected);
}

TEST_F(ProtocolLoggerTest, ByteNamesAndCharacterColumns) {
    ProtocolLogger log;
    ASSERT_TRUE(log.OpenComLog(path_.c_str()));
    // 16 bytes exactly: one line, no line of fillers.
    const unsigned char block[16] = {0x10, 0x11, 0x13, 0x15, ' ', '.',  0x80, 0xE9,
                                     0xFF, '0',  '9',  'a',  'Z', '\n', 0x7F, '_'};
    log.LogData(reinterpret_cast<const char*>(block), 16);
    log.LogExtra("einde");
    EXPECT_EQ(ReadAll(path_), "0000: DLE  11 WAK NAK  20  2e  80  e9  ff  30  39  61  5a  0a  7f  5f |" +
                                  Blanks(9) + "09aZ" + Blanks(3) + "|\r\n\r\neinde\r\n");
}

TEST_F(ProtocolLoggerTest, EmptyBlocksAndClosedLogs) {
    ProtocolLogger closed;
    closed.LogWritten("x", 1);  // no log open: nothing happens
    closed.LogExtra("x");

    ProtocolLogger log;
    ASSERT_TRUE(log.OpenComLog(path_.c_str()));
    log.LogWritten("x", 0);
    SYSTEMTIME started{};
    log.LogRead("x", 0, started);
    EXPECT_EQ(ReadAll(path_), "");
    log.LogData("", 0);
    EXPECT_EQ(ReadAll(path_), "");  // LogData does not flush
    log.LogExtra("");
    EXPECT_EQ(ReadAll(path_), "\r\n\r\n");
}

TEST_F(ProtocolLoggerTest, ReopeningStartsAnEmptyFileAndBadPathsFail) {
    {
        ProtocolLogger log;
        ASSERT_TRUE(log.OpenComLog(path_.c_str()));
        log.LogExtra("eerste sessie");
        ASSERT_TRUE(log.OpenComLog(path_.c_str()));
        log.LogExtra("tweede");
    }
    EXPECT_EQ(ReadAll(path_), "tweede\r\n");
    ProtocolLogger log;
    EXPECT_FALSE(log.OpenComLog((dir_ / "missing/dir/x.log").c_str()));
    log.LogExtra("nergens");
}

}  // namespace

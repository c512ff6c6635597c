#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "system/Clock.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

TEST(RtlHooks, FileStreamsAndStringListsOpenWindowsNames) {
    zttest::TempDir dir;
    sys::SetDriveRoot('D', dir.Path());
    std::filesystem::create_directories(dir / "Data");
    TStringList list;
    list.Add("regel");
    list.SaveToFile("D:\\DATA\\lijst.txt");  // the folder exists as "Data": found case-insensitively
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/lijst.txt"));
    TStringList back;
    back.LoadFromFile("d:\\data\\LIJST.TXT");
    EXPECT_EQ(back.Text, "regel\r\n");
    sys::SetDriveRoot('D', "");
}

TEST(RtlHooks, NowFollowsTheProcessClock) {
    sys::ManualClock clock(1000000, 1704067200LL * 1000000000LL);  // 01-01-2024 00:00 UTC
    sys::ScopedClock use(clock);
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", Now()), "01-01-2024 01:00");
}

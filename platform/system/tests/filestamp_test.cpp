#include "system/FileStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testsupport/TempDir.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Past the coarse step of file times.
void Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

TEST(FileStamp, AStampTakenWhileTheFileWasYoungIsNeverTrusted) {
    zttest::TempDir d;
    const std::string path = d / "a.ini";
    Write(path, "one");
    const sys::FileStamp young = sys::Stamp(path);
    ASSERT_TRUE(young.exists);
    EXPECT_FALSE(young.settled);
    // A write of the same size within the same time step can leave the very
    // same stamp, so the stamp stays untrusted after the file settled.
    Write(path, "two");
    Settle();
    EXPECT_FALSE(sys::Unchanged(young, path));
    EXPECT_TRUE(sys::Settled(young));  // the file has settled by now
}

TEST(FileStamp, ASettledStampHoldsUntilTheFileChanges) {
    zttest::TempDir d;
    const std::string path = d / "a.ini";
    Write(path, "one");
    Settle();
    const sys::FileStamp kept = sys::Stamp(path);
    ASSERT_TRUE(kept.settled);
    EXPECT_TRUE(sys::Unchanged(kept, path));
    EXPECT_EQ(kept, sys::Stamp(path));

    struct Case {
        const char* what;
        void (*change)(const std::string&);
    } cases[] = {
        {"rewritten in place, same size", [](const std::string& p) { Write(p, "two"); }},
        {"replaced by another file",
         [](const std::string& p) {
             Write(p + ".tmp", "one");
             std::filesystem::rename(p + ".tmp", p);
         }},
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }},
    };
    for (const Case& c : cases) {
        Write(path, "one");
        Settle();
        const sys::FileStamp before = sys::Stamp(path);
        ASSERT_TRUE(sys::Unchanged(before, path)) << c.what;
        c.change(path);
        EXPECT_FALSE(sys::Unchanged(before, path)) << c.what;
    }
}

TEST(FileStamp, AMissingFileIsSettledAndHoldsUntilItIsMade) {
    zttest::TempDir d;
    const std::string path = d / "nergens.ini";
    const sys::FileStamp missing = sys::Stamp(path);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(sys::Unchanged(missing, path));
    Write(path, "");
    EXPECT_FALSE(sys::Unchanged(missing, path));
    // A stamp never taken holds nothing.
    EXPECT_FALSE(sys::Unchanged(sys::FileStamp{}, path));
}

}  // namespace

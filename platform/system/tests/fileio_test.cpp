#include "system/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/ScopeExit.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempDir.h"

using zttest::FileSizeLimit;
using zttest::TempDir;

namespace {

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    return names;
}

std::string Read(const std::string& path) {
    std::string s;
    EXPECT_TRUE(sys::ReadFile(path, s)) << path;
    return s;
}

TEST(ReplaceFileAtomically, WritesNewAndReplacesExistingFiles) {
    TempDir dir;
    const std::string path = dir.Path() + "/a.ini";
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, "first"));
    EXPECT_EQ(Read(path), "first");
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, std::string(100000, 'x')));
    EXPECT_EQ(Read(path), std::string(100000, 'x'));
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"a.ini"});
}

TEST(ReplaceFileAtomically, KeepsThePermissionsOfTheReplacedFile) {
    TempDir dir;
    const std::string path = dir.Path() + "/secret.dat";
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, "1"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, "2"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ReplaceFileAtomically, AFailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.Path() + "/users.dat";
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, "old contents"));
    {
        FileSizeLimit full(4096);
        errno = 0;
        EXPECT_FALSE(sys::ReplaceFileAtomically(path, std::string(10000, 'n')));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"users.dat"});
}

TEST(ReplaceFileAtomically, AWriterThatFailsOrThrowsLeavesNoTrace) {
    TempDir dir;
    const std::string path = dir.Path() + "/copy.dat";
    ASSERT_TRUE(sys::ReplaceFileAtomically(path, "old"));
    struct Case {
        const char* why;
        std::function<bool(int)> write;
    } cases[] = {
        {"a writer that reports a failure",
         [](int fd) { return sys::WriteAll(fd, "half") && (errno = EIO, false); }},
        {"a writer that throws after writing",
         [](int fd) -> bool {
             if (!sys::WriteAll(fd, "half")) return false;
             throw std::runtime_error("bron onleesbaar");
         }},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_FALSE(sys::ReplaceFileAtomically(path, c.write)) << c.why;
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Read(path), "old") << c.why;
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"copy.dat"}) << c.why;
    }
    // The streaming form writes what the writer gives.
    ASSERT_TRUE(sys::ReplaceFileAtomically(
        path, [](int fd) { return sys::WriteAll(fd, "new") && sys::WriteAll(fd, "!"); }));
    EXPECT_EQ(Read(path), "new!");
}

TEST(ReplaceFileAtomically, AMissingFolderFailsWithItsError) {
    TempDir dir;
    errno = 0;
    EXPECT_FALSE(sys::ReplaceFileAtomically(dir.Path() + "/no/such/file", "x"));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileIo, ReadFileTellsAMissingFileApart) {
    TempDir dir;
    std::string s = "stale";
    errno = 0;
    EXPECT_FALSE(sys::ReadFile(dir.Path() + "/none", s));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileIo, WriteAllAndReadAllMoveEveryByteThroughAPipe) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    sys::UniqueFd r(p[0]), w(p[1]);
    // Larger than a pipe buffer: the writer runs in a child so the reader drains it.
    const std::string data(300000, 'q');
    const pid_t child = ::fork();
    if (child == 0) {
        r.Reset();
        _exit(sys::WriteAll(w.Get(), data) && w.Close() ? 0 : 1);
    }
    ASSERT_TRUE(w.Close());
    std::string got;
    ASSERT_TRUE(sys::ReadAll(r.Get(), got));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, data);
}

TEST(FileIo, PositionalTransfersAndShortReads) {
    TempDir dir;
    sys::UniqueFd fd(::open((dir.Path() + "/r").c_str(), O_RDWR | O_CREAT, 0644));
    ASSERT_TRUE(fd);
    ASSERT_TRUE(sys::PWriteAll(fd.Get(), "abcdef", 6, 10));
    char buf[32];
    size_t got = 0;
    ASSERT_TRUE(sys::PReadAll(fd.Get(), buf, sizeof buf, 12, got));
    EXPECT_EQ(std::string(buf, got), "cdef");
    EXPECT_TRUE(fd.Close());
    EXPECT_FALSE(fd.Valid());
    EXPECT_TRUE(fd.Close());  // closing an empty owner is no error
}

TEST(ScopeExit, RunsOnEveryPathUnlessDismissed) {
    int runs = 0;
    {
        sys::ScopeExit a([&] { ++runs; });
    }
    try {
        sys::ScopeExit b([&] { ++runs; });
        throw 1;
    } catch (int) {
    }
    {
        sys::ScopeExit c([&] { ++runs; });
        c.Dismiss();
    }
    EXPECT_EQ(runs, 2);
}

}  // namespace

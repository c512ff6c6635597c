#pragma once
// Counts the calls of this program that open or look up a file by its path,
// so a test or benchmark can show how many a piece of code makes: linking
// this unit puts counting forms of open, fopen and opendir ("opens"; opendir
// also counts as a "listing") and of stat, lstat, statx and access ("stats")
// in front of the C library's. Calls the C library makes inside itself are
// not seen.
#include <string>
#include <vector>

namespace zttest {

struct PathCallCounts {
    long opens = 0;
    long stats = 0;
    long listings = 0;
};

// The counts since the program started.
PathCallCounts PathCalls();

// Counts the calls made while it lives, and keeps the paths opened.
class PathCallRecorder {
public:
    PathCallRecorder();
    ~PathCallRecorder();
    PathCallRecorder(const PathCallRecorder&) = delete;
    PathCallRecorder& operator=(const PathCallRecorder&) = delete;

    PathCallCounts Counts() const;
    std::vector<std::string> Opened() const;

private:
    PathCallCounts m_Start;
};

}  // namespace zttest

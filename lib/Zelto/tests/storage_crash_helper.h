#pragma once
// Stops a store at each of its writes and syncs: the store runs in a child
// process, which the storage fault hook (FaultHook.h) ends as a power cut
// would, and the test then looks at what the files hold.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Zelto/storage/FaultHook.h"
#include "admin_fixture.h"

namespace zstoragetest {

// Runs arm, then work, in a child; the child's exit status: 0 when work ran
// through, kStorageFaultExit when the hook stopped it, 2 when work raised,
// -1 when the child did not exit normally.
inline int RunStoreChild(const std::function<void()>& arm, const std::function<void()>& work) {
    pid_t child = fork();
    if (child == 0) {
        arm();
        try {
            work();
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The number of events of each kind in one unstopped run of work, in a child.
inline std::map<ztlib::StorageEvent, int> CountStoreEvents(const std::function<void()>& work) {
    using ztlib::StorageEvent;
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        ztlib::ArmStorageFault(StorageEvent::Sync, 0, ztlib::StorageFault::Die);
        work();
        int counts[3] = {ztlib::StorageEventCount(StorageEvent::JournalWrite),
                         ztlib::StorageEventCount(StorageEvent::RecordWrite),
                         ztlib::StorageEventCount(StorageEvent::Sync)};
        _exit(write(fds[1], counts, sizeof counts) == sizeof counts ? 0 : 1);
    }
    close(fds[1]);
    int counts[3] = {};
    EXPECT_EQ(read(fds[0], counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {{StorageEvent::JournalWrite, counts[0]},
            {StorageEvent::RecordWrite, counts[1]},
            {StorageEvent::Sync, counts[2]}};
}

inline const char* StoreEventName(ztlib::StorageEvent e) {
    return e == ztlib::StorageEvent::JournalWrite  ? "journal write"
           : e == ztlib::StorageEvent::RecordWrite ? "record write"
                                                   : "sync";
}

// The bytes of a set of files (native paths), absent ones as nullopt.
using FileState = std::map<std::string, std::optional<std::string>>;

inline FileState SnapshotFiles(const std::vector<std::string>& natives) {
    FileState s;
    for (const auto& f : natives)
        s[f] = zadmintest::Exists(f) ? std::optional<std::string>(zadmintest::ReadFile(f)) : std::nullopt;
    return s;
}

// The files in which two states differ, for a failure message.
inline std::string DiffFiles(const FileState& a, const FileState& b) {
    std::string d;
    for (const auto& [f, bytes] : a)
        if (b.count(f) == 0 || b.at(f) != bytes) d += f + (bytes ? " " : " (absent) ");
    return d;
}

}  // namespace zstoragetest

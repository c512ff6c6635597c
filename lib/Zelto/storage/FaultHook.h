#pragma once
// Every write and sync of the record-file engine goes through these two
// calls, so a test can stop the process at any of them (as a power cut
// would) or make one fail (as a full or broken disk would):
//
//   ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 3, ztlib::StorageFault::Die);
//   ...   // the third sync ends the process with _exit(kStorageFaultExit)
//
// A dying write puts half of its bytes on disk first, so a stop in the middle
// of an entry or a record is tested as well as a stop between them. Counting
// restarts at each arming; nothing is counted while disarmed.
#include <sys/types.h>

#include <cstddef>

namespace ztlib {

enum class StorageEvent { JournalWrite, RecordWrite, Sync };
enum class StorageFault { Die, Fail };

// The exit status of a process stopped by the hook.
constexpr int kStorageFaultExit = 77;

// The n-th event of that kind (from 1) dies or fails with EIO.
void ArmStorageFault(StorageEvent event, int n, StorageFault fault);
void DisarmStorageFault();
// How many events of that kind happened since the last arming (arming with
// n 0 only counts).
int StorageEventCount(StorageEvent event);

// pwrite of all bytes (short writes and EINTR retried); false with errno set.
[[nodiscard]] bool StorageWrite(StorageEvent event, int fd, const void* data, size_t size, off_t offset);
// fdatasync, or fsync for a folder; false with errno set.
[[nodiscard]] bool StorageSync(int fd, bool folder = false);

}  // namespace ztlib

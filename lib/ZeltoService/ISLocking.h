#pragma once
// Named locks at two levels: threads of this process are serialised by a
// mutex per name, workstations by a lock file "<name>.lck" in the data folder
// of the current administration holding the owner's number.
#include <cstdint>
#include <map>
#include <string>

#include "system/WinTypes.h"

using t_LockMutexes = std::map<std::string, HANDLE>;

// The owner is normally the workstation number; lock files are used only
// while it is positive. Call once at start-up, before other threads lock.
bool InitISLocking(int32_t owner);
void DeinitISLocking();
// True when the calling thread holds the lock (and, with a positive owner,
// this workstation holds the lock file). Calls come in pairs on one thread.
bool ISLockFile(const std::string& name);
// False only when the table guard could not be had.
bool ISUnlockFile(const std::string& name);

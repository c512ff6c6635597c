#pragma once
// The process-wide service log: one text file per local day (and per 100 MiB)
// in the common application-data folder, written from any thread.
#include <cstdint>
#include <functional>
#include <string>

#include "rtl/AnsiString.h"

enum t_LogPriority : int8_t { LogInfo = 1, LogDebug = 2, LogWarning = 3, LogError = 4, LogCritical = 5 };

void OpenLog(const std::string& baseName, int32_t daysToKeep);
void OpenLog(const std::string& baseName);
// Never raises; lines below the level or without an open file are dropped.
void Log(t_LogPriority priority, const std::string& text);
void Log(t_LogPriority priority, const char* text);
void Log(t_LogPriority priority, const AnsiString& text);
void CloseLog();

namespace ztlog_detail {
// Free bytes available on the volume of a native folder; tests replace it.
using FreeSpaceProbe = std::function<int64_t(const std::string& nativeFolder)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);  // empty restores the real one
// The native path of the file currently written, empty when there is none.
std::string CurrentFileName();
}  // namespace ztlog_detail

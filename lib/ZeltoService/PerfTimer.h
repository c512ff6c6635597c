#pragma once
#include <cstdint>

#include "system/WinTypes.h"

// Counter ticks per second of the performance counter; 0 until InitPerfTimer
// has run, and after it failed.
extern int64_t g_PerformanceFrequency;

BOOL InitPerfTimer();

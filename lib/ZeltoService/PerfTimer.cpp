#include "ZeltoService/PerfTimer.h"

#include "system/Clock.h"

int64_t g_PerformanceFrequency = 0;

BOOL InitPerfTimer() {
    LARGE_INTEGER frequency{};
    BOOL ok = QueryPerformanceFrequency(&frequency);
    g_PerformanceFrequency = ok ? static_cast<int64_t>(frequency.QuadPart) : 0;
    return ok;
}

#pragma once
#include <cstdint>

// 32-bit millisecond tick count since boot; it wraps after 49.7 days, so callers
// subtract two readings as unsigned values.
uint32_t GetTickCount();

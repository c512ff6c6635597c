#pragma once
// Per-thread storage records found by the calling thread's id, shared by the
// service runtime's threads. Call InitThreadLS once before any thread uses it.
#include <cstdint>
#include <map>

struct LocalStorage {
    int32_t a = 0;
    int32_t b = 0;
};

using t_LocalStorage = std::map<uint32_t, LocalStorage*>;

void InitThreadLS();
void DeinitThreadLS();
void NewThreadLS();
LocalStorage* GetThreadLS();
void DeleteThreadLS();

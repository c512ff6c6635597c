#pragma once
// Polls `condition` in real time until it holds or `timeoutMs` has passed, so
// a test that waits for another thread fails instead of hanging.
#include <chrono>
#include <thread>

namespace zttest {

template <class F>
bool Eventually(F condition, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zttest

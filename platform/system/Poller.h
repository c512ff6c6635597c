#pragma once
// One background thread that watches file descriptors (sockets attached to
// events, process descriptors) with epoll and calls back when one is ready.
// Every watch is one-shot: the owner re-arms it when it wants the next report.
#include <cstdint>
#include <functional>

namespace sys::detail {

using PollCallback = std::function<void(uint32_t epollEvents)>;

// Returns false (errno set) when the descriptor cannot be watched.
bool PollWatch(int fd, uint32_t epollEvents, PollCallback callback);
bool PollRearm(int fd, uint32_t epollEvents);
void PollUnwatch(int fd);

}  // namespace sys::detail

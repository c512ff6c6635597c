#include "system/Poller.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace sys::detail {
namespace {

class Poller {
public:
    Poller() {
        epfd_ = epoll_create1(EPOLL_CLOEXEC);
        std::thread([this] { Run(); }).detach();
    }

    bool Watch(int fd, uint32_t events, PollCallback cb) {
        std::lock_guard<std::mutex> g(lock_);
        epoll_event ev{};
        ev.events = events | EPOLLONESHOT;
        ev.data.u64 = Key(fd, ++generation_);
        int op = EPOLL_CTL_ADD;
        if (watches_.count(fd)) op = EPOLL_CTL_MOD;
        if (epoll_ctl(epfd_, op, fd, &ev) != 0) {
            // The number may belong to a new descriptor after a close.
            if (op == EPOLL_CTL_MOD && errno == ENOENT) {
                if (epoll_ctl(epfd_, EPOLL_CTL_ADD, fd, &ev) != 0) return false;
            } else if (op == EPOLL_CTL_ADD && errno == EEXIST) {
                if (epoll_ctl(epfd_, EPOLL_CTL_MOD, fd, &ev) != 0) return false;
            } else {
                return false;
            }
        }
        watches_[fd] = Entry{generation_, std::make_shared<PollCallback>(std::move(cb))};
        return true;
    }

    bool Rearm(int fd, uint32_t events) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = watches_.find(fd);
        if (it == watches_.end()) return false;
        epoll_event ev{};
        ev.events = events | EPOLLONESHOT;
        ev.data.u64 = Key(fd, it->second.generation);
        return epoll_ctl(epfd_, EPOLL_CTL_MOD, fd, &ev) == 0;
    }

    void Unwatch(int fd) {
        std::lock_guard<std::mutex> g(lock_);
        if (watches_.erase(fd)) epoll_ctl(epfd_, EPOLL_CTL_DEL, fd, nullptr);
    }

private:
    struct Entry {
        uint32_t generation;
        std::shared_ptr<PollCallback> callback;
    };

    static uint64_t Key(int fd, uint32_t gen) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(fd)) << 32) | gen;
    }

    void Run() {
        epoll_event events[32];
        for (;;) {
            int n = epoll_wait(epfd_, events, 32, -1);
            for (int i = 0; i < n; ++i) {
                int fd = static_cast<int>(events[i].data.u64 >> 32);
                uint32_t gen = static_cast<uint32_t>(events[i].data.u64);
                std::shared_ptr<PollCallback> cb;
                {
                    std::lock_guard<std::mutex> g(lock_);
                    auto it = watches_.find(fd);
                    if (it != watches_.end() && it->second.generation == gen) cb = it->second.callback;
                }
                if (cb) (*cb)(events[i].events);
            }
        }
    }

    int epfd_;
    std::mutex lock_;
    std::map<int, Entry> watches_;
    uint32_t generation_ = 0;
};

Poller& Get() {
    static Poller* p = new Poller;  // lives as long as the process
    return *p;
}

}  // namespace

bool PollWatch(int fd, uint32_t events, PollCallback cb) {
    return Get().Watch(fd, events, std::move(cb));
}
bool PollRearm(int fd, uint32_t events) {
    return Get().Rearm(fd, events);
}
void PollUnwatch(int fd) {
    Get().Unwatch(fd);
}

}  // namespace sys::detail

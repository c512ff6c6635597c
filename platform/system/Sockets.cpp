#include "system/Sockets.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>
#include <map>

#include "system/KernelObject.h"
#include "system/Poller.h"

using namespace sys::detail;

namespace {

struct Attachment {
    EventObject* event;
    uint64_t serial;
    int32_t mask;
    int32_t pending = 0;
    int32_t reportedOnce = 0;  // FD_CLOSE, FD_WRITE, FD_CONNECT are reported once
    int32_t errors[FD_MAX_EVENTS] = {};
};

// Under WaitLock().
std::map<int, Attachment>& Attachments() {
    static auto* m = new std::map<int, Attachment>;
    return *m;
}
uint64_t g_serial = 0;

uint32_t Interest(const Attachment& a) {
    uint32_t ev = 0;
    if ((a.mask & (FD_READ | FD_ACCEPT | FD_OOB)) || ((a.mask & FD_CLOSE) && !(a.reportedOnce & FD_CLOSE)))
        ev |= EPOLLIN | EPOLLRDHUP;
    if ((a.mask & (FD_WRITE | FD_CONNECT)) & ~a.reportedOnce) ev |= EPOLLOUT;
    if (a.reportedOnce & FD_CLOSE) ev &= ~static_cast<uint32_t>(EPOLLIN | EPOLLRDHUP);
    return ev;
}

// What the socket has to report, read with syscalls outside any lock.
int32_t Inspect(int fd, uint32_t revents, int32_t errors[FD_MAX_EVENTS]) {
    int32_t bits = 0;
    int listening = 0;
    socklen_t len = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) == 0 && listening) {
        return (revents & EPOLLIN) ? FD_ACCEPT : 0;
    }
    int soError = 0;
    len = sizeof soError;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (revents & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
        char b;
        ssize_t n = recv(fd, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            bits |= FD_READ;  // data first; the close is reported once it is read
        } else if (n == 0) {
            bits |= FD_CLOSE;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            bits |= FD_CLOSE;
            errors[FD_CLOSE_BIT] = errno;
        } else if (revents & (EPOLLHUP | EPOLLERR)) {
            bits |= FD_CLOSE;
            errors[FD_CLOSE_BIT] = soError;
        }
    }
    if (revents & (EPOLLOUT | EPOLLERR)) {
        bits |= FD_CONNECT;
        errors[FD_CONNECT_BIT] = soError;
        if (!soError) bits |= FD_WRITE;
    }
    return bits;
}

void OnReady(int fd, uint64_t serial, uint32_t revents) {
    int32_t errors[FD_MAX_EVENTS] = {};
    int32_t bits = Inspect(fd, revents, errors);
    std::lock_guard<std::mutex> g(WaitLock());
    auto it = Attachments().find(fd);
    if (it == Attachments().end() || it->second.serial != serial) return;
    Attachment& a = it->second;
    bits &= a.mask & ~a.reportedOnce;
    for (int i = 0; i < FD_MAX_EVENTS; ++i) {
        if (bits & (1 << i)) a.errors[i] = errors[i];
    }
    a.reportedOnce |= bits & (FD_CLOSE | FD_WRITE | FD_CONNECT);
    a.pending |= bits;
    if (bits) {
        a.event->SetLocked();
    } else if (uint32_t interest = Interest(a)) {
        sys::detail::PollRearm(fd, interest);  // nothing to report after all: keep watching
    }
}

}  // namespace

namespace sys::detail {

void SocketEventCleared(EventObject* event) {
    for (auto& [fd, a] : Attachments()) {
        if (a.event != event) continue;
        if (uint32_t interest = Interest(a)) PollRearm(fd, interest);
    }
}

void SocketEventClosed(EventObject* event) {
    std::lock_guard<std::mutex> g(WaitLock());
    for (auto it = Attachments().begin(); it != Attachments().end();) {
        if (it->second.event == event) {
            PollUnwatch(it->first);
            it = Attachments().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sys::detail

int WSAEventSelect(SOCKET s, HANDLE event, int32_t networkEvents) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto old = Attachments().find(s);
    if (old != Attachments().end()) {
        --old->second.event->attachedSockets;
        PollUnwatch(s);
        Attachments().erase(old);
    }
    if (networkEvents == 0) return 0;
    auto* e = dynamic_cast<EventObject*>(LookupLocked(event));
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return SOCKET_ERROR;
    }
    int flags = fcntl(s, F_GETFL);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return SOCKET_ERROR;
    }
    Attachment a{e, ++g_serial, networkEvents};
    uint64_t serial = a.serial;
    uint32_t interest = Interest(a);
    Attachments().emplace(s, a);
    ++e->attachedSockets;
    if (!PollWatch(s, interest, [s, serial](uint32_t rev) { OnReady(s, serial, rev); })) {
        SetLastError(sys::ErrnoToWin32(errno));
        --e->attachedSockets;
        Attachments().erase(s);
        return SOCKET_ERROR;
    }
    return 0;
}

int WSAEnumNetworkEvents(SOCKET s, HANDLE event, WSANETWORKEVENTS* out) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto it = Attachments().find(s);
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SOCKET_ERROR;
    }
    *out = WSANETWORKEVENTS{};
    if (it != Attachments().end()) {
        out->lNetworkEvents = it->second.pending;
        for (int i = 0; i < FD_MAX_EVENTS; ++i) out->iErrorCode[i] = it->second.errors[i];
        it->second.pending = 0;
        // A caller that polls instead of waiting must see the next events too:
        // with nothing to report, watch the socket again at once.
        if (out->lNetworkEvents == 0) {
            if (uint32_t interest = Interest(it->second)) PollRearm(s, interest);
        }
    }
    if (event) {
        auto* e = dynamic_cast<EventObject*>(LookupLocked(event));
        if (!e) {
            SetLastError(ERROR_INVALID_HANDLE);
            return SOCKET_ERROR;
        }
        e->ResetLocked();
    }
    return 0;
}

HANDLE WSACreateEvent() {
    return CreateEvent(nullptr, 1, 0, nullptr);
}
BOOL WSACloseEvent(HANDLE event) {
    return CloseHandle(event);
}
BOOL WSASetEvent(HANDLE event) {
    return SetEvent(event);
}
BOOL WSAResetEvent(HANDLE event) {
    return ResetEvent(event);
}

DWORD WSAWaitForMultipleEvents(DWORD count, const HANDLE* events, BOOL waitAll, DWORD milliseconds, BOOL) {
    return WaitForMultipleObjects(count, events, waitAll, milliseconds);
}

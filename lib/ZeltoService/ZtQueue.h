#pragma once
// A first-in first-out hand-over between threads. The event is set exactly
// while the queue holds elements, so a consumer can wait on it together with
// other handles.
#include <deque>

#include "ZeltoService/ZtCriticalSection.h"
#include "ZeltoService/ZtEvent.h"
#include "system/Messages.h"
#include "system/Sync.h"

template <typename T>
class ZtQueue {
public:
    ZtQueue() : event_(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear) {}
    ZtQueue(const ZtQueue&) = delete;
    ZtQueue& operator=(const ZtQueue&) = delete;

    void Push(const T& value) {
        AutoCriticalSection lock(cs_);
        items_.push_back(value);
        event_.Set();
    }

    // False when nothing arrived within the time-out.
    bool Pop(T& value, DWORD milliseconds) {
        if (WaitForSingleObject(event_.Handle(), milliseconds) != WAIT_OBJECT_0) return false;
        return Take(value);
    }

    // As Pop, but also false as soon as a message of the wake mask arrives first.
    bool MsgWaitPop(T& value, DWORD milliseconds, DWORD wakeMask) {
        HANDLE h = event_.Handle();
        if (MsgWaitForMultipleObjects(1, &h, 0, milliseconds, wakeMask) != WAIT_OBJECT_0) return false;
        return Take(value);
    }

    // The queue's event, to wait on it together with other handles; a wait
    // that ends on it is followed by a Pop with time-out 0.
    HANDLE Handle() const { return event_.Handle(); }

    bool Empty() {
        AutoCriticalSection lock(cs_);
        return items_.empty();
    }

private:
    bool Take(T& value) {
        AutoCriticalSection lock(cs_);
        // Another consumer may have taken the last element since the wait ended.
        if (items_.empty()) return false;
        value = items_.front();
        items_.pop_front();
        if (items_.empty()) event_.Reset();
        return true;
    }

    ZtCriticalSection cs_;
    ZtEvent event_;
    std::deque<T> items_;
};

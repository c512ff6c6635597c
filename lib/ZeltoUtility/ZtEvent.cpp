#include "ZeltoUtility/ZtEvent.h"

#include "system/Sync.h"

namespace ZeltoUtility {

ZtEvent::ZtEvent(ManualReset manualReset, InitialState initialState, const char* name) {
    handle_ = CreateEventA(nullptr, manualReset == ManualResetOn, initialState == InitialStateSet,
                           name && *name ? name : nullptr);
    if (!handle_) throw EZtEventCreate(static_cast<int32_t>(GetLastError()));
}

ZtEvent::~ZtEvent() {
    CloseHandle(handle_);
}

void ZtEvent::Set() {
    if (!SetEvent(handle_)) throw EZtEventSet(static_cast<int32_t>(GetLastError()));
}

void ZtEvent::Reset() {
    if (!ResetEvent(handle_)) throw EZtEventReset(static_cast<int32_t>(GetLastError()));
}

HANDLE ZtEvent::Handle() const {
    return handle_;
}

}  // namespace ZeltoUtility

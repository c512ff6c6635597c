#pragma once
// The service runtime's kernel event. Its errors are run-time failures of the
// base library, so their messages end in one line feed (an empty location).
#include <cstdint>
#include <string>

#include "Zelto/EZelto.h"
#include "system/Sync.h"

class EZtEventError : public ztlib::EMRuntime {
public:
    EZtEventError(const std::string& message, int32_t errorCode)
        : ztlib::EMRuntime(message, ""), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EZtEventError"; }

    int32_t ErrorCode;
};

class EZtEventCreate : public EZtEventError {
public:
    explicit EZtEventCreate(int32_t errorCode) : EZtEventError("Kan event niet initialiseren", errorCode) {}
    const char* ClassName() const override { return "EZtEventCreate"; }
};

class EZtEventSet : public EZtEventError {
public:
    explicit EZtEventSet(int32_t errorCode) : EZtEventError("Kan event niet zetten", errorCode) {}
    const char* ClassName() const override { return "EZtEventSet"; }
};

class EZtEventReset : public EZtEventError {
public:
    explicit EZtEventReset(int32_t errorCode) : EZtEventError("Kan event niet wissen", errorCode) {}
    const char* ClassName() const override { return "EZtEventReset"; }
};

class ZtEvent {
public:
    // In both the value 0 switches the property on; callers pass the numbers.
    enum ManualReset { ManualResetOn = 0, ManualResetOff = 1 };
    enum InitialState { InitialStateSet = 0, InitialStateClear = 1 };

    ZtEvent(ManualReset manualReset, InitialState initialState, const char* name = nullptr);
    ZtEvent(int manualReset, int initialState, const char* name = nullptr)
        : ZtEvent(static_cast<ManualReset>(manualReset), static_cast<InitialState>(initialState), name) {}
    ~ZtEvent() { CloseHandle(handle_); }
    ZtEvent(const ZtEvent&) = delete;
    ZtEvent& operator=(const ZtEvent&) = delete;

    void Set();
    void Reset();
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_;
};

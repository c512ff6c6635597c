#pragma once
// An owned kernel event for wake-ups and stop signals between threads, and the
// errors its operations raise. Handle() is what the platform waits take.
#include <cstdint>
#include <string>

#include "rtl/Exception.h"
#include "system/WinTypes.h"

namespace ZeltoUtility {

// ErrorCode is the system error read right after the failing call; it is not
// part of the message.
class EZtEventError : public Exception {
public:
    EZtEventError(const std::string& message, int32_t errorCode) : Exception(message), ErrorCode(errorCode) {}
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

    // A name opens the existing event of that name when there is one; a null
    // or empty name makes an unnamed event. Raises EZtEventCreate.
    ZtEvent(ManualReset manualReset, InitialState initialState, const char* name = nullptr);
    // The same with the enumerations' numbers, as several callers write them.
    ZtEvent(int manualReset, int initialState, const char* name = nullptr)
        : ZtEvent(static_cast<ManualReset>(manualReset), static_cast<InitialState>(initialState), name) {}
    ~ZtEvent();
    ZtEvent(const ZtEvent&) = delete;
    ZtEvent& operator=(const ZtEvent&) = delete;

    void Set();    // raises EZtEventSet
    void Reset();  // raises EZtEventReset
    // For waits; ownership stays with the event.
    HANDLE Handle() const;

private:
    HANDLE handle_;
};

}  // namespace ZeltoUtility

#pragma once
// A readable trace of the bytes exchanged with a device: a time-stamped header
// per block sent or received and a hex dump that names the link-control bytes.
// No lock of its own: callers sharing one logger serialise their calls.
#include <cstdio>

#include "rtl/AnsiString.h"
#include "system/Clock.h"

namespace ZeltoUtility {

class ProtocolLogger {
public:
    ProtocolLogger() = default;
    ~ProtocolLogger();
    ProtocolLogger(const ProtocolLogger&) = delete;
    ProtocolLogger& operator=(const ProtocolLogger&) = delete;

    // Closes an open log, then creates or truncates the file.
    bool OpenComLog(const AnsiString& fileName);
    void LogWritten(const char* data, int length);
    // `started` is the local time at which the read began.
    void LogRead(const char* data, int length, SYSTEMTIME& started);
    // The dump alone: no header, no flush.
    void LogData(const char* data, int length);
    void LogExtra(const AnsiString& text);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace ZeltoUtility

#pragma once
// The SQL trace and the query statistics, shared by every connection of the
// process. The trace is on when the folder "c:\postgresql_log" exists as the
// package loads; every statement then goes to "log_<program>.log" there.
#include <libpq-fe.h>

#include <atomic>

#include "rtl/AnsiString.h"
#include "system/Clock.h"

namespace ZeltoPostgres {

typedef void (*t_LogFunc)(const AnsiString& line);

// The trace writer; null while the trace is off. Set at load (and by tests)
// while connections of other threads may read it.
extern std::atomic<t_LogFunc> g_LogFuncPtr;

// Used by the package: a statement line (preceded by an empty line) and an
// elapsed line in microseconds, each tagged with the connection.
void TraceStatement(const PGconn* connection, const AnsiString& text);
void TraceElapsed(const PGconn* connection, LARGE_INTEGER start, LARGE_INTEGER end);

// Microseconds between two counter readings.
int64_t ElapsedMicroseconds(LARGE_INTEGER start, LARGE_INTEGER end);

}  // namespace ZeltoPostgres

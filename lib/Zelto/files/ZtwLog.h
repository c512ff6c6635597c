#pragma once
// The library log: one text file per administration, "ztw.log" in its data
// folder, shared by every workstation. Each line carries the time, the
// workstation number and a level:
//   "[yyyy-mm-dd hh:nn.ss][TTY:007][L:2]: text"
// The file is opened and closed for every line, so other processes and
// workstations may write between lines; within the process one lock keeps
// lines whole.
//
// Beside it, the execution trace "c:\exectrace.dat" for debugging.
#include "rtl/AnsiString.h"

namespace ztlib {

// Only the numbers appear in the file; callers use 1 to 3.
enum t_LogLevel { LOG_INFO = 1, LOG_WAARSCHUWING = 2, LOG_FOUT = 3, LOG_DEBUG = 4 };

// Appends one line. Needs a selected administration and a registered
// workstation (their exceptions are raised before anything is written). When
// the log cannot be opened the line goes to "ztw.log" in the current folder,
// appended as well; when that fails too the line is lost without an error.
void WriteLog(t_LogLevel level, const AnsiString& text);
void WriteLog(int level, const AnsiString& text);

// Package start and stop: the log's lock is made at start (it then lives as
// long as the process); stop closes the execution trace.
void LogInit();
void TraceFree();

}  // namespace ztlib

// Appends "L<level>: <text>" to the execution trace when level is 5 or lower.
// The first call of a process empties the file; it then stays open. A trace
// that cannot be opened writes nothing.
void ZtTraceImpl(int level, const AnsiString& text);

#pragma once
// Named locks. A lock gives one workstation at a time, and within it one
// thread at a time, the right to change a set of shared files of the selected
// administration. It has two layers:
//  - in the process, a table from lock name to a recursive mutex and a hold
//    count, so threads exclude each other and one thread may nest its holds;
//  - between processes and workstations, the lock file "<name>.lck" in the
//    administration folder, which holds the holder's workstation number. It is
//    claimed when the hold count goes from 0 to 1 and released when it returns
//    to 0 (the claim and release of Bestanden.h, through ZtLockFile and
//    ZtUnlockFile).
//
// A lock name may hold a relative sub-folder ("ah\ah"); that folder must
// exist. The forms with an administration number use "..\adminNNN\<name>"
// (number 0: the selected administration, the name unchanged).
//
// The window forms (LockFile, UnlockFile and their multi forms) wait in the
// lock wait dialog and report failures in error boxes; they belong to the
// window thread. The NoGui forms show nothing and serve any thread. The
// global setting "DisableLocking" of section "Locking" switches all of it off.
//
// A lock must be given back by the thread that took it.
#include <cstdint>
#include <vector>

#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace ztlib {

// A lock could not be set or an unlock found no hold of this thread:
// -5 short write of the lock file, -6 lock file not creatable, -8 not held,
// -9 hold count already zero.
class LockException : public Exception {
public:
    LockException(const AnsiString& message, int code) : Exception(message), Code(code) {}
    const char* ClassName() const override { return "LockException"; }
    int Code;
};

// The lock file did not hold this workstation's number at release (-4).
class UnlockException : public Exception {
public:
    UnlockException(const AnsiString& message, int code) : Exception(message), Code(code) {}
    const char* ClassName() const override { return "UnlockException"; }
    int Code;
};

// Takes the lock for this workstation, waiting in the lock wait dialog while
// another holder keeps it. False after a cancelled wait or a lock error, both
// already shown to the user ("Lock: {1}").
bool LockFile(const AnsiString& name);
bool LockFile(int adminNr, const AnsiString& name);
// Gives one hold back. False after showing an unlock of a lock that was not
// held ("Unlock: {1}"); an UnlockException reaches the caller.
bool UnlockFile(const AnsiString& name);
bool UnlockFile(int adminNr, const AnsiString& name);
// LockFile on each name in order; on a failure the names already taken are
// given back, last first, and the result is false.
bool MultiLockFile(const std::vector<AnsiString>& names);
// UnlockFile on each name, first to last.
void MultiUnlockFile(const std::vector<AnsiString>& names);

// One attempt for workstation werkplek within timeout seconds (the wait for
// another thread of this process and then the claim of the file, so up to
// about twice the time-out). On false, holder is the workstation seen holding
// the lock (werkplek itself when another thread of this process has it). May
// raise LockException (-5, -6).
bool LockFileNoGui(const AnsiString& name, int werkplek, int& holder, int timeout);
// Repeats the attempt above for this workstation (60 s each) until it
// succeeds and returns true; false only when the waits were stopped
// (StopLockWaits or a terminated application).
bool LockFileNoGui(const AnsiString& name);
// Gives one hold back; LockException (-8, -9) or UnlockException (-4).
void UnlockFileNoGui(const AnsiString& name, int werkplek);
void UnlockFileNoGui(const AnsiString& name);
// LockFileNoGui on each name with a time-out of 20 s; on a failure or an
// exception the names already taken are given back, last first (the exception
// then passes on). The third argument is scratch space for the holder.
bool MultiLockFileNoGui(const std::vector<AnsiString>& names, int werkplek, int holder);
// Repeats the above for this workstation until all are taken; false only when
// the waits were stopped.
bool MultiLockFileNoGui(const std::vector<AnsiString>& names);
// UnlockFileNoGui on each name, last first.
void MultiUnlockFileNoGui(const std::vector<AnsiString>& names, int werkplek);
void MultiUnlockFileNoGui(const std::vector<AnsiString>& names);

// Forgets this process's holds of name after its lock file was cleared by
// hand; the lock file is not touched. A lock that another thread holds right
// now is left alone.
void VerwijderMemoryLock(const AnsiString& name);

// Ends the repeating NoGui forms at their next retry (they return false), for
// a process that is shutting down; false undoes it. A terminated application
// stops them too.
void StopLockWaits(bool stop = true);

// Package start: makes the table of in-process locks and its lock.
void LocksInit();

// The lock wait dialog of LockFile: retries every 10 ms from its timer and
// lets the user give up after 120 seconds.
class TLockForm : public TForm {
public:
    explicit TLockForm(TComponent* AOwner);

    TBevel* Bevel1;
    TLabel* Label2;
    TLabel* lblLock;
    TLabel* Label1;
    TLabel* lblWerkplek;
    TLabel* Label3;
    TLabel* lblEigenaar;
    TProgressBar* Progress;
    TButton* btnAfbreken;
    TTimer* Timer;

    // Set by the caller before ShowModal: the lock name (shown and retried)
    // and the holder's number.
    AnsiString Lock;
    int Eigenaar = 0;
    // After the dialog: 0 lock taken, -1 cancelled, -2 a lock error (Fout).
    int Resultaat = 0;
    AnsiString Fout;

private:
    void FormShow();
    void TimerTimer();

    bool m_Afbreken = false;
    uint32_t m_Start = 0;
};

}  // namespace ztlib

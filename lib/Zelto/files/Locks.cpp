#include "Zelto/files/Locks.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/settings/Werkplek.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "Zelto/translation/VertaalForm.h"
#include "system/Clock.h"
#include "system/Files.h"
#include "system/ScopeExit.h"
#include "system/Sync.h"

namespace ztlib {

namespace {

struct t_Lock {
    HANDLE mutex;
    int32_t count;
};

// Records stay until the process ends, so a record found under the lock may
// be used after leaving it.
using t_LockLst = std::map<AnsiString, t_Lock>;

struct LockTable {
    LockTable() { InitializeCriticalSection(&cs); }
    CRITICAL_SECTION cs;
    t_LockLst locks;
};

// Never freed: a static object of another unit may still unlock while the
// process ends.
LockTable& Table() {
    static LockTable* table = new LockTable;
    return *table;
}

class TableLock {
public:
    TableLock() { EnterCriticalSection(&Table().cs); }
    ~TableLock() { LeaveCriticalSection(&Table().cs); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

t_Lock* Find(const AnsiString& name) {
    TableLock guard;
    auto it = Table().locks.find(name);
    return it == Table().locks.end() ? nullptr : &it->second;
}

std::atomic<bool> g_StopWaits{false};

bool WaitsStopped() {
    return g_StopWaits.load() || (Application && Application->Terminated());
}

// ---------------------------------------------------------------- the switch

// Read on every lock: GlobalSettings keeps the files behind it until they
// change, so this costs a few stats.
bool LockingDisabled() {
    GlobalSettings settings("Locking");
    return settings.ReadBool("DisableLocking", false);
}

// ---------------------------------------------------------------- lock file

AnsiString LockFileName(const AnsiString& name) {
    return Administratie::Object()->Pad() + "\\" + name + ".lck";
}

AnsiString AdminLockName(int adminNr, const AnsiString& name) {
    if (adminNr == 0) return name;
    return "..\\admin" + Int2Str(adminNr, 3, '0', true) + "\\" + name;
}

[[noreturn]] void ThrowSetError(const AnsiString& name, int code) {
    throw LockException(
        _TAAL("Fout bij zetten van lock") + AnsiString(ZltFormat(_TAAL(" Lock: {1}")) << name), code);
}

// Claims the lock file, polling every 10 ms while a holder keeps it.
bool FileLock(const AnsiString& name, int werkplek, int timeout, int& holder, bool stoppable) {
    uint32_t start = GetTickCount();
    const AnsiString file = LockFileName(name);
    for (;;) {
        int32_t h = holder;
        int r = ZtLockFile(file, werkplek, h);
        holder = h;
        if (r == 0) return true;
        if (r == -3 || r == -4) {
            uint32_t elapsed = GetTickCount() - start;
            if (static_cast<int64_t>(elapsed / 1000) > timeout) return false;
            if (stoppable && WaitsStopped()) return false;
            Sleep(10);
            continue;
        }
        ThrowSetError(name, r == -5 ? -5 : -6);
    }
}

void FileUnlock(const AnsiString& name, int werkplek) {
    int32_t holder = 0;
    if (ZtUnlockFile(LockFileName(name), werkplek, holder) != 0)
        throw UnlockException(
            _TAAL("Lock was niet in bezit.") + AnsiString(ZltFormat(_TAAL(" Unlock: {1}")) << name), -4);
}

// ---------------------------------------------------------------- in process

// The calling thread took over the mutex of a thread that ended while holding
// it: that thread's holds and lock file are given up. When the lock file is not
// ours to release, the mutex goes back too, so no hold remains with the error.
void ResetAbandonedLock(const AnsiString& name, t_Lock& lock, int werkplek) {
    lock.count = 0;
    sys::ScopeExit giveBack([&] { ReleaseMutex(lock.mutex); });
    FileUnlock(name, werkplek);
    giveBack.Dismiss();
}

// 0 timed out, else the new hold count.
int MemoryLock(const AnsiString& name, int timeout, int werkplek, bool stoppable) {
    t_Lock* lock;
    {
        TableLock guard;
        auto it = Table().locks.find(name);
        if (it == Table().locks.end()) {
            Table().locks.emplace(name, t_Lock{CreateMutex(nullptr, 1, nullptr), 1});
            return 1;
        }
        lock = &it->second;
    }
    DWORD r;
    if (!stoppable) {
        r = WaitForSingleObject(lock->mutex, static_cast<DWORD>(timeout) * 1000);
    } else {
        // In slices, so a stop request ends the wait.
        uint32_t start = GetTickCount();
        for (;;) {
            r = WaitForSingleObject(lock->mutex, 100);
            if (r != WAIT_TIMEOUT) break;
            if (WaitsStopped() || GetTickCount() - start >= static_cast<uint32_t>(timeout) * 1000) break;
        }
    }
    if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return 0;
    if (r == WAIT_ABANDONED) ResetAbandonedLock(name, *lock, werkplek);
    return ++lock->count;
}

// The calling thread's hold count, or -1 when it holds nothing.
int MemoryHoldCount(const AnsiString& name, int werkplek) {
    t_Lock* lock = Find(name);
    if (!lock) return -1;
    DWORD r = WaitForSingleObject(lock->mutex, 0);
    if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return -1;
    if (r == WAIT_ABANDONED) ResetAbandonedLock(name, *lock, werkplek);
    int count = lock->count;
    ReleaseMutex(lock->mutex);
    return count;
}

// The new hold count, or -1 when the calling thread held nothing.
int MemoryUnlock(const AnsiString& name, int werkplek) {
    t_Lock* lock = Find(name);
    if (!lock) return -1;
    DWORD r = WaitForSingleObject(lock->mutex, 0);
    if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return -1;
    if (r == WAIT_ABANDONED) {
        ResetAbandonedLock(name, *lock, werkplek);
        ReleaseMutex(lock->mutex);
        return -1;
    }
    if (lock->count == 0) {
        ReleaseMutex(lock->mutex);
        return -1;
    }
    ReleaseMutex(lock->mutex);  // the probe
    int count = --lock->count;
    ReleaseMutex(lock->mutex);  // the hold
    return count;
}

bool LockAttempt(const AnsiString& name, int werkplek, int& holder, int timeout, bool stoppable) {
    if (LockingDisabled()) return true;
    int count = MemoryLock(name, timeout, werkplek, stoppable);
    if (count == 0) {
        holder = werkplek;  // another thread of this process
        return false;
    }
    if (count > 1) return true;
    // The calling thread owns the mutex, so giving it back cannot raise.
    sys::ScopeExit giveBack([&] { MemoryUnlock(name, werkplek); });
    if (!FileLock(name, werkplek, timeout, holder, stoppable)) return false;
    giveBack.Dismiss();
    return true;
}

void ReleaseTaken(const std::vector<AnsiString>& names, size_t taken, int werkplek) {
    while (taken > 0) UnlockFileNoGui(names[--taken], werkplek);
}

bool MultiAttempt(const std::vector<AnsiString>& names, int werkplek, int holder, bool stoppable) {
    size_t taken = 0;
    // When an attempt raises, the names taken go back and the caller sees that
    // first failure, not one met while giving back.
    sys::ScopeExit giveBack([&] {
        try {
            ReleaseTaken(names, taken, werkplek);
        } catch (const Exception&) {
        }
    });
    for (; taken < names.size(); ++taken) {
        if (!LockAttempt(names[taken], werkplek, holder, 20, stoppable)) {
            giveBack.Dismiss();
            ReleaseTaken(names, taken, werkplek);
            return false;
        }
    }
    giveBack.Dismiss();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- NoGui forms

bool LockFileNoGui(const AnsiString& name, int werkplek, int& holder, int timeout) {
    return LockAttempt(name, werkplek, holder, timeout, false);
}

bool LockFileNoGui(const AnsiString& name) {
    for (;;) {
        if (WaitsStopped()) return false;
        int holder = 0;
        if (LockAttempt(name, GetTtyNr(), holder, 60, true)) return true;
    }
}

void UnlockFileNoGui(const AnsiString& name, int werkplek) {
    if (LockingDisabled()) return;
    int count = MemoryHoldCount(name, werkplek);
    if (count == -1) throw LockException("Fout tijdens unlocken van geheugen lock, lock was niet gezet", -8);
    if (count == 0) throw LockException("Fout tijdens unlocken van geheugen lock, lockcount is al nul", -9);
    // The hold goes back also when the lock file was not ours: keeping it
    // would block every other thread of the process for good. The calling
    // thread owns the mutex here, so giving it back cannot raise.
    sys::ScopeExit giveBack([&] { MemoryUnlock(name, werkplek); });
    if (count == 1) FileUnlock(name, werkplek);
}

void UnlockFileNoGui(const AnsiString& name) {
    UnlockFileNoGui(name, GetTtyNr());
}

bool MultiLockFileNoGui(const std::vector<AnsiString>& names, int werkplek, int holder) {
    return MultiAttempt(names, werkplek, holder, false);
}

bool MultiLockFileNoGui(const std::vector<AnsiString>& names) {
    for (;;) {
        if (WaitsStopped()) return false;
        if (MultiAttempt(names, GetTtyNr(), 0, true)) return true;
    }
}

void MultiUnlockFileNoGui(const std::vector<AnsiString>& names, int werkplek) {
    for (size_t i = names.size(); i > 0; --i) UnlockFileNoGui(names[i - 1], werkplek);
}

void MultiUnlockFileNoGui(const std::vector<AnsiString>& names) {
    MultiUnlockFileNoGui(names, GetTtyNr());
}

void VerwijderMemoryLock(const AnsiString& name) {
    TableLock guard;
    auto it = Table().locks.find(name);
    if (it == Table().locks.end()) return;
    t_Lock& lock = it->second;
    // Another thread's hold stays: destroying its mutex would let a second
    // thread in beside it and make its own unlock fail.
    DWORD r = WaitForSingleObject(lock.mutex, 0);
    if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return;
    // Free, abandoned or held by the calling thread: every hold goes, and the
    // mutex ends unowned. It is kept rather than replaced, as a thread that
    // looked it up before may be about to wait on it.
    const bool held = lock.count > 0 || r == WAIT_ABANDONED;
    int holds = lock.count + 1;
    lock.count = 0;
    for (int i = 0; i < holds; ++i) ReleaseMutex(lock.mutex);
    if (held) ForgetLockFileHold(LockFileName(name));
}

void StopLockWaits(bool stop) {
    g_StopWaits = stop;
}

void LocksInit() {
    Table();
}

// ---------------------------------------------------------------- window forms

bool LockFile(const AnsiString& name) {
    AnsiString message;
    try {
        int holder = 0;
        if (LockFileNoGui(name, GetTtyNr(), holder, 4)) return true;
        Sleep(10);
        std::unique_ptr<TLockForm, TObjectFree> form(new TLockForm(Application->MainForm()));
        form->Lock = name;
        form->Eigenaar = holder;
        form->ShowModal();
        if (form->Resultaat == 0) return true;
        message = form->Resultaat == -2 ? form->Fout : "Kan " + name + " niet locken.";
    } catch (const LockException& e) {
        message = e.Message;
    }
    ErrorMsg(message, ZltFormat(_TAAL("Lock: {1}")) << name);
    return false;
}

bool LockFile(int adminNr, const AnsiString& name) {
    return LockFile(AdminLockName(adminNr, name));
}

bool UnlockFile(const AnsiString& name) {
    try {
        UnlockFileNoGui(name, GetTtyNr());
    } catch (const LockException& e) {
        ErrorMsg(e.Message, ZltFormat(_TAAL("Unlock: {1}")) << name);
        return false;
    }
    return true;
}

bool UnlockFile(int adminNr, const AnsiString& name) {
    return UnlockFile(AdminLockName(adminNr, name));
}

bool MultiLockFile(const std::vector<AnsiString>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (!LockFile(names[i])) {
            while (i > 0) UnlockFile(names[--i]);
            return false;
        }
    }
    return true;
}

void MultiUnlockFile(const std::vector<AnsiString>& names) {
    for (const AnsiString& name : names) UnlockFile(name);
}

// ---------------------------------------------------------------- TLockForm

namespace {

template <class T>
T* Place(TLockForm* form, const char* name, int left, int top, int width, int height) {
    T* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}

TLabel* FramedLabel(TLockForm* form, const char* name, int left, int top, int width, const char* caption) {
    TLabel* l = Place<TLabel>(form, name, left, top, width, 17);
    l->SetAutoSize(false);
    l->SetColor(14733520);
    l->SetCaption(caption);
    return l;
}

TLabel* TextLabel(TLockForm* form, const char* name, int left, int top, const char* caption) {
    TLabel* l = Place<TLabel>(form, name, left, top, 80, 13);
    l->SetCaption(caption);
    return l;
}

}  // namespace

TLockForm::TLockForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("LockForm");
    SetCaption("Lock");
    SetClientWidth(345);
    SetClientHeight(166);
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);

    Bevel1 = Place<TBevel>(this, "Bevel1", 8, 8, 329, 121);
    Label2 = TextLabel(this, "Label2", 72, 24, "Wacht op lock:");
    Label2->Font()->SetStyle({fsBold});
    lblLock = FramedLabel(this, "lblLock", 168, 23, 153, "");
    lblLock->Font()->SetStyle({fsBold});
    Label1 = TextLabel(this, "Label1", 86, 48, "Deze werkplek:");
    lblWerkplek = FramedLabel(this, "lblWerkplek", 168, 47, 33, "0");
    Label3 = TextLabel(this, "Label3", 89, 72, "Lock eigenaar:");
    lblEigenaar = FramedLabel(this, "lblEigenaar", 168, 71, 33, "0");
    Progress = Place<TProgressBar>(this, "Progress", 72, 96, 249, 17);
    Progress->SetSmooth(true);
    Progress->SetMax(120);
    btnAfbreken = Place<TButton>(this, "btnAfbreken", 262, 136, 75, 25);
    btnAfbreken->SetCaption("&Afbreken");
    btnAfbreken->SetEnabled(false);
    btnAfbreken->OnClick = [this](TObject*) { m_Afbreken = true; };
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetEnabled(false);
    Timer->SetInterval(10);
    Timer->SetOnTimer([this](TObject*) { TimerTimer(); });
    OnShow = [this](TObject*) { FormShow(); };
    DoCreate();
    _TAAL_ReplaceStrings(this);
}

void TLockForm::FormShow() {
    lblLock->SetCaption(Lock);
    SetCaption("Lock " + Lock);
    lblEigenaar->SetCaption(AnsiString(Eigenaar));
    lblWerkplek->SetCaption(AnsiString(GetTtyNr()));
    Resultaat = 0;
    m_Afbreken = false;
    m_Start = GetTickCount();
    Timer->SetEnabled(true);
}

void TLockForm::TimerTimer() {
    Timer->SetEnabled(false);
    for (;;) {
        int scratch = 0;
        try {
            if (LockFileNoGui(Lock, GetTtyNr(), scratch, 5)) {
                Resultaat = 0;
                SetModalResult(mrOk);
                return;
            }
        } catch (const LockException& e) {
            // Shown by LockFile once the dialog is gone.
            Resultaat = -2;
            Fout = e.Message;
            SetModalResult(mrCancel);
            return;
        }
        uint32_t now = GetTickCount();
        if (now < m_Start) m_Start = 0;
        uint32_t seconds = (now - m_Start) / 1000;
        if (!btnAfbreken->Enabled() && seconds > 120) btnAfbreken->SetEnabled(true);
        Progress->SetPosition(static_cast<int>(seconds % 120));
        Application->ProcessMessages();
        if (m_Afbreken || Application->Terminated()) {
            Resultaat = -1;
            SetModalResult(mrCancel);
            return;
        }
    }
}

}  // namespace ztlib

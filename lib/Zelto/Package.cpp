#include "Zelto/Package.h"

#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/articles/ExtraBarcodes.h"
#include "Zelto/branchdb/DBPool.h"
#include "Zelto/cardlayouts/BestVerwijderControle.h"
#include "Zelto/cardmirror/BestSourceFiliaal.h"
#include "Zelto/files/Locks.h"
#include "Zelto/files/ZtwLog.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltDatum.h"
#include "forms/Dialogs.h"

namespace ztlib {

namespace {

bool g_Started = false;

// The list of open record files makes its own lock on first use, so there is
// nothing left that can fail here.
bool RecordFileInit() {
    return true;
}

bool LogStart() {
    try {
        LogInit();
        return true;
    } catch (...) {
        return false;
    }
}

bool LockStart() {
    try {
        LocksInit();
        return true;
    } catch (...) {
        return false;
    }
}

void InitFailed(const char* text) {
    ::MessageBox(nullptr, text, "Init", MB_ICONERROR);
}

}  // namespace

namespace detail {

bool RunPackageStart(bool (*recordFileInit)(), bool (*logInit)(), bool (*lockInit)()) {
    bool records = recordFileInit();
    if (!records) InitFailed("RecordFileInit failed");
    bool log = logInit();
    if (!log) InitFailed("LogInit failed");
    lockInit();
    g_Started = records && log;
    return g_Started;
}

}  // namespace detail

bool PackageStarted() {
    return g_Started;
}

bool PackageStart() {
    // First, so the pool's lock and its thread-exit hook exist before anything can use them.
    DBPool::InitLock();
    const bool started = detail::RunPackageStart(&RecordFileInit, &LogStart, &LockStart);
    // A scope cut short by a stop is rolled back before anything reads it;
    // selecting an administration does the same for its folder.
    if (started && Administratie::Object()->Nummer() > 0)
        RecordJournal::Recover(Administratie::Object()->Pad());
    // The card files "voor", "best" and "medew" mirror themselves into the
    // branch database when branch management is active.
    RegistreerFiliaalSpiegels();
    return started;
}

void PackageStop() {
    // The locks of the named-lock table, the log and the record files live
    // as long as the process: static objects may still use them while it
    // ends. What is left to free is the trace and the current date.
    TraceFree();
    HuidigeDatum::Destroy();
}

}  // namespace ztlib

namespace {

__attribute__((constructor)) void ZeltoLoaded() {
    ztlib::PackageStart();
}
__attribute__((destructor)) void ZeltoUnloaded() {
    ztlib::PackageStop();
}

}  // namespace

extern "C" {

int ZtPackageStarted() {
    return ztlib::PackageStarted() ? 1 : 0;
}

void _BestVerwijderControle_zelto() {
    ztlib::BestVerwijderControleRegister::Register(new ztlib::ExtraBarcodesVerwCtrl());
    ztlib::BestVerwijderControleRegister::Register(new ztlib::ExtraGegevensVerwCtrl());
}

bool _ExtractStringEntry_zelto(t_TaalExtractFunc callback) {
    std::unique_ptr<ztlib::TLockForm, TObjectFree> form(new ztlib::TLockForm(nullptr));
    _TAAL_ExtractStrings(form.get(), callback);
    return true;
}
}

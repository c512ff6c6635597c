#pragma once
// Card and key readers: the abstract reader every driver implements, the
// reader exceptions, and the register that maps a driver id (the "Type" key
// of the reader's ini section) to the functions that create the driver and
// show its settings dialog.
//
// Card data reaches the till in one of two ways: through OnData, called in
// the thread where the device's event arrives (the window thread for control
// objects), or, for drivers that read in a thread of their own, as message
// 1027 (WM_USER + 3) posted to the main window with heap texts the receiver
// frees.
#include <functional>
#include <vector>

#include "Zelto/EZelto.h"
#include "ZeltoUtility/KeyValueStore.h"
#include "rtl/AnsiString.h"
#include "system/IniFiles.h"

class TComponent;

namespace Devudo {

ZT_EZELTO_CLASS(EMRMsr, ztlib::EMRuntime);

// "Er is geen MSR met naam <device> geinstalleerd."
class EMRMsrOpen : public EMRMsr {
public:
    EMRMsrOpen(const AnsiString& deviceName, const AnsiString& location);
    const char* ClassName() const override { return "EMRMsrOpen"; }
};

// "Kan geen toegang krijgen tot de MSR "
class EMRMsrClaim : public EMRMsr {
public:
    explicit EMRMsrClaim(const AnsiString& location);
    const char* ClassName() const override { return "EMRMsrClaim"; }
};

class MsrBase {
public:
    MsrBase() = default;
    virtual ~MsrBase() = default;
    MsrBase(const MsrBase&) = delete;
    MsrBase& operator=(const MsrBase&) = delete;

    virtual bool Open() = 0;
    virtual bool Claim() = 0;
    virtual void Disclaim() = 0;
    virtual void Close() = 0;
    virtual void Enable(bool on) = 0;

    // Open then Claim; a claim that answers false closes the reader again.
    bool Initialize();
    void Uninitialize();
    // Hands a read to OnData when it is set.
    void DoOnData(AnsiString track1, AnsiString track2, AnsiString track3);

    // Track 1, track 2 and track 3 of a read; set by the owner before
    // Initialize.
    std::function<void(AnsiString, AnsiString, AnsiString)> OnData;
};

// Stops a driver's reading thread and waits for it; null afterwards.
template <class T>
void StopReaderThread(T*& thread) {
    if (!thread) return;
    thread->Terminate();
    if (thread->Started()) thread->WaitFor();
    delete thread;
    thread = nullptr;
}

template <class TDialogFunc, class TCreateFunc>
struct BaseMsrInfo {
    using DialogFunc = TDialogFunc;
    using CreateFunc = TCreateFunc;
    AnsiString id;  // lower case; the "Type" key of the section
    AnsiString name;
    DialogFunc dialog;  // may be empty
    CreateFunc create;  // may be empty
    AnsiString description;
};

// Rows working on an ini section.
using MsrInfo =
    BaseMsrInfo<std::function<bool(TComponent* owner, TMemIniFile* ini, const AnsiString& section)>,
                std::function<MsrBase*(TMemIniFile* ini, const AnsiString& section)>>;
// Rows working on the settings as a key-value store.
using QMsrInfo = BaseMsrInfo<std::function<bool(TComponent* owner, ZeltoUtility::KeyValueStore& settings)>,
                             std::function<MsrBase*(const ZeltoUtility::KeyValueStore& settings)>>;

template <class Info>
struct DriverRegister {
    std::vector<Info> drivers;  // in registration order
};

// The process-wide registers, built on first use and never changed. The
// rows of the first are adapters around the second's functions; "sepcard"
// is its sixth row, with neither function.
DriverRegister<MsrInfo>* GetMsrDriverRegister();
DriverRegister<QMsrInfo>* QGetMsrDriverRegister();

// The adapters: the section is loaded into a store for the call; a
// confirmed dialog's store is written back into the section and the file
// flushed, a cancelled one writes nothing.
MsrBase* MsrCreateFromIni(const std::function<MsrBase*(const ZeltoUtility::KeyValueStore&)>& create,
                          TMemIniFile* ini, const AnsiString& section);
bool MsrDialogOnIni(const std::function<bool(TComponent*, ZeltoUtility::KeyValueStore&)>& dialog,
                    TComponent* owner, TMemIniFile* ini, const AnsiString& section);

}  // namespace Devudo

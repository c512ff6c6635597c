#include "DevudoHardware/Msr.h"

#include "Zelto/translation/Taal.h"

namespace Devudo {

EMRMsrOpen::EMRMsrOpen(const AnsiString& deviceName, const AnsiString& location)
    : EMRMsr(_TAAL("Er is geen MSR met naam") + " " + deviceName + " " + _TAAL("geinstalleerd."), location) {}

EMRMsrClaim::EMRMsrClaim(const AnsiString& location)
    : EMRMsr(_TAAL("Kan geen toegang krijgen tot de MSR") + " ", location) {}

bool MsrBase::Initialize() {
    if (!Open()) return false;
    if (Claim()) return true;
    Close();
    return false;
}

void MsrBase::Uninitialize() {
    Disclaim();
    Close();
}

void MsrBase::DoOnData(AnsiString track1, AnsiString track2, AnsiString track3) {
    if (OnData) OnData(std::move(track1), std::move(track2), std::move(track3));
}

MsrBase* MsrCreateFromIni(const std::function<MsrBase*(const ZeltoUtility::KeyValueStore&)>& create,
                          TMemIniFile* ini, const AnsiString& section) {
    ZeltoUtility::KeyValueStore store;
    store.LeesVan(ini, section);
    return create(store);
}

bool MsrDialogOnIni(const std::function<bool(TComponent*, ZeltoUtility::KeyValueStore&)>& dialog,
                    TComponent* owner, TMemIniFile* ini, const AnsiString& section) {
    ZeltoUtility::KeyValueStore store;
    store.LeesVan(ini, section);
    if (!dialog(owner, store)) return false;
    store.SchrijfNaar(ini, section);
    ini->UpdateFile();
    return true;
}

}  // namespace Devudo

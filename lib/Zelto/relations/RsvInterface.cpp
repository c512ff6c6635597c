#include "Zelto/relations/RsvInterface.h"

#include <cstdint>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/Packages.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

const char* const kPakket = "reservering.bpl";

// The entries take plain C arguments on the stack; the key travels as its
// two 32-bit integers.
using t_Dlg = void (*)(TComponent*);
using t_DlgInCheck = void (*)(TComponent*, int32_t, int32_t);

void RoepAan(const char* entry, TComponent* owner, const JaarNr& inCheck, bool metSleutel) {
    HMODULE module = nullptr;
    sys::ScopeExit unload([&] {
        if (module) UnloadPackage(module);
    });
    try {
        module = LoadPackage(kPakket);
        if (!module) return;
        FARPROC adres = GetProcAddress(module, entry);
        if (!adres) return;
        if (metSleutel)
            reinterpret_cast<t_DlgInCheck>(adres)(owner, inCheck.jaar, inCheck.nr);
        else
            reinterpret_cast<t_Dlg>(adres)(owner);
    } catch (...) {
        ErrorMsg(ZltFormat(_TAAL("Kan functie {1} in {2} niet registreren!")) << entry << kPakket,
                 _TAAL("InterfaceHotelReservering"));
    }
}

}  // namespace

void InterfaceHotelReserveringsOverzicht(TComponent* owner) {
    RoepAan("_ExternRsvDlgReserveringsOverzicht", owner, JaarNr(), false);
}

void InterfaceHotelReserveringsInCheck(TComponent* owner, JaarNr inCheck) {
    RoepAan("_ExternRsvDlgReserveringsIncheck", owner, inCheck, true);
}

void InterfaceHotelRsvDlgKamer(TComponent* owner) {
    RoepAan("_ExternRsvDlgKamer", owner, JaarNr(), false);
}

void InterfaceHotelRsvDlgKamerType(TComponent* owner) {
    RoepAan("_ExternRsvDlgKamerType", owner, JaarNr(), false);
}

void InterfaceHotelRsvDlgTariefSoort(TComponent* owner) {
    RoepAan("_ExternRsvDlgTariefSoort", owner, JaarNr(), false);
}

void InterfaceHotelRsvDlgPeriode(TComponent* owner) {
    RoepAan("_ExternRsvDlgPeriode", owner, JaarNr(), false);
}

}  // namespace ztlib

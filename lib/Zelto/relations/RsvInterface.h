#pragma once
// Opens the windows of the room reservation package: the package file
// "reservering.bpl" is loaded for the one call, its entry called by name and
// the package unloaded again. Each entry shows its window modally with the
// given owner and returns when it closes.
//
// A package that cannot be loaded, or a window that fails, shows the error
// "Kan functie {1} in {2} niet registreren!" (the entry name and the package
// file) and returns; a package without the entry is passed over silently.
#include "Zelto/storage/JaarNr.h"

class TComponent;

namespace ztlib {

// "_ExternRsvDlgReserveringsOverzicht": the reservations overview.
void InterfaceHotelReserveringsOverzicht(TComponent* owner);
// "_ExternRsvDlgReserveringsIncheck": the overview positioned on the
// reservation of the check-in; (0, 0) positions nowhere.
void InterfaceHotelReserveringsInCheck(TComponent* owner, JaarNr inCheck);
// "_ExternRsvDlgKamer", "_ExternRsvDlgKamerType", "_ExternRsvDlgTariefSoort",
// "_ExternRsvDlgPeriode": the editors of the master data.
void InterfaceHotelRsvDlgKamer(TComponent* owner);
void InterfaceHotelRsvDlgKamerType(TComponent* owner);
void InterfaceHotelRsvDlgTariefSoort(TComponent* owner);
void InterfaceHotelRsvDlgPeriode(TComponent* owner);

}  // namespace ztlib

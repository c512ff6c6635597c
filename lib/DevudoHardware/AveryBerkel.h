#pragma once
// The one connection of the process to the Avery Berkel scale server, shared
// by the scale, drawer and customer-display drivers.
#include "Metrology/Metrology.h"

namespace Devudo::AveryBerkel {

// The connection, made on first use; null when the server cannot be
// reached (the next call tries again).
Commetrolib_tlb::TMetrology* GetMetro();
// Disconnects and drops the connection; the next GetMetro connects anew.
// The package does this when it unloads.
void ReleaseMetro();

}  // namespace Devudo::AveryBerkel

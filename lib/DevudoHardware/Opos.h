#pragma once
// The OLE for Retail devices installed on the machine, one registry key per
// device class under HKEY_LOCAL_MACHINE "Software\OLEforRetail\ServiceOPOS\":
// each sub-key is a device profile named by its device name, each string
// value a logical device name whose data names the profile it stands for.
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Classes.h"

namespace Devudo {

struct OposDevice {
    AnsiString name;
    std::vector<AnsiString> logicalNames;
};

// The device names, then the logical names of the class, in the registry's
// order; empty when the class has no key.
void GetOposNames(const AnsiString& deviceClass, TStrings* names);
void GetOposPrinterNames(TStrings* names);
void GetOposLadeNames(TStrings* names);
void GetOposDisplayNames(TStrings* names);
void GetOposMsrNames(TStrings* names);
// The profiles of the class, each with the logical names whose data equals
// its name exactly.
void GetOposDevices(const AnsiString& deviceClass, std::vector<OposDevice>& devices);

}  // namespace Devudo

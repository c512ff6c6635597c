#pragma once
// Helpers for the package's dialogs built in code: a control named, parented and placed in
// one call, and the per-user registry key where a dialog keeps its settings.
#include "forms/Controls.h"
#include "system/Registry.h"

namespace ZeltoComp {

template <class T>
T* Maak(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// Opens Pad under HKEY_CURRENT_USER for writing, creating it; ERegistryException when it
// cannot be opened.
inline void OpenInstellingen(TRegistry& reg, const AnsiString& Pad) {
    reg.RootKey = HKEY_CURRENT_USER;
    if (!reg.OpenKey(Pad, true)) throw ERegistryException("Registersleutel kan niet worden geopend: " + Pad);
}

}  // namespace ZeltoComp

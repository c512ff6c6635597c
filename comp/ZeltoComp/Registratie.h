#pragma once
// The package's own duties: offering its components to a form designer (a palette of pages,
// each component made by its class name) and handing its forms to the translation tool.
#include <functional>
#include <vector>

#include "forms/Component.h"
#include "rtl/AnsiString.h"

namespace ZeltoComp {

struct TPaletteItem {
    AnsiString Pagina;
    AnsiString Klasse;
    std::function<TComponent*(TComponent* Owner)> Maak;
};

// The components registered so far, in registration order; a class registers once.
const std::vector<TPaletteItem>& ComponentPalette();
void RegisterComponent(const AnsiString& Pagina, const AnsiString& Klasse,
                       std::function<TComponent*(TComponent* Owner)> Maak);
// The palette item of a class, or null.
const TPaletteItem* FindPaletteItem(const AnsiString& Klasse);
// Every unit's registration, in the package's order.
void Register();

// The registration of each component unit.
namespace Framedlabel {
void Register();
}
namespace Editgetal {
void Register();
}
namespace Gridbase {
void Register();
}
namespace Unicodeedit {
void Register();
}
namespace Gridview {
void Register();
}
namespace Jaarnrdialog {
void Register();
}
namespace Jaarnrdialogex {
void Register();
}
namespace Gradientpanel {
void Register();
}
namespace Qgrid {
void Register();
}
namespace Zteventpanel {
void Register();
}
namespace Sysmenu {
void Register();
}

}  // namespace ZeltoComp

extern "C" {
// The translation tool's collector: a key and a text.
using t_ZeltoCompExtractFunc = void (*)(const AnsiString& Sleutel, const AnsiString& Tekst);
// Creates each of the package's forms in turn (TfrmNrDlgEx, TfrmNrDialoog, TZoekenDlg,
// TMargeDlg), hands it to the extract hook and frees it; always true.
bool ExtractStringEntry_zeltocomp(t_ZeltoCompExtractFunc Callback);
}

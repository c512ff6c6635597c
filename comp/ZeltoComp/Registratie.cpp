#include "ZeltoComp/Registratie.h"

#include <memory>

#include <mutex>
#include "ZeltoComp/EditGetal.h"
#include "ZeltoComp/FramedLabel.h"
#include "ZeltoComp/GradientPanel.h"
#include "ZeltoComp/GridView.h"
#include "ZeltoComp/JaarNrDialog.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/NrDialoog.h"
#include "ZeltoComp/QGrid.h"
#include "ZeltoComp/SysMenu.h"
#include "ZeltoComp/Taal.h"
#include "ZeltoComp/UnicodeEdit.h"
#include "ZeltoComp/ZoekenDlg.h"
#include "ZeltoComp/ZtEventPanel.h"

namespace ZeltoComp {

namespace {
const char* const kPagina = "Zelto";
const char* const kSysMenuPagina = "Zelto systeem";

struct Palet {
    std::mutex lock;
    std::vector<TPaletteItem> items;
};
Palet& palet() {
    static Palet p;
    return p;
}

template <class T>
void Registreer(const char* pagina, const char* klasse) {
    RegisterComponent(pagina, klasse, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
}  // namespace

const std::vector<TPaletteItem>& ComponentPalette() {
    return palet().items;
}

void RegisterComponent(const AnsiString& Pagina, const AnsiString& Klasse,
                       std::function<TComponent*(TComponent* Owner)> Maak) {
    std::lock_guard guard(palet().lock);
    for (TPaletteItem& i : palet().items)
        if (i.Klasse == Klasse) {
            i.Pagina = Pagina;
            i.Maak = std::move(Maak);
            return;
        }
    palet().items.push_back({Pagina, Klasse, std::move(Maak)});
}

const TPaletteItem* FindPaletteItem(const AnsiString& Klasse) {
    for (const TPaletteItem& i : palet().items)
        if (i.Klasse == Klasse) return &i;
    return nullptr;
}

namespace Framedlabel {
void Register() {
    Registreer<TFramedLabel>(kPagina, "TFramedLabel");
}
}  // namespace Framedlabel
namespace Editgetal {
void Register() {
    Registreer<TEditGetal>(kPagina, "TEditGetal");
}
}  // namespace Editgetal
namespace Gridbase {
void Register() {
    Registreer<TGridBase>(kPagina, "TGridBase");
}
}  // namespace Gridbase
namespace Unicodeedit {
void Register() {
    Registreer<TUnicodeEdit>(kPagina, "TUnicodeEdit");
}
}  // namespace Unicodeedit
namespace Gridview {
void Register() {
    Registreer<TGridView>(kPagina, "TGridView");
}
}  // namespace Gridview
namespace Jaarnrdialog {
void Register() {
    Registreer<JaarNrDialog>(kPagina, "JaarNrDialog");
}
}  // namespace Jaarnrdialog
namespace Jaarnrdialogex {
void Register() {
    Registreer<JaarNrDialogEx>(kPagina, "JaarNrDialogEx");
}
}  // namespace Jaarnrdialogex
namespace Gradientpanel {
void Register() {
    Registreer<ZltGradientPanel>(kPagina, "ZltGradientPanel");
}
}  // namespace Gradientpanel
namespace Qgrid {
void Register() {
    Registreer<TQGrid>(kPagina, "TQGrid");
}
}  // namespace Qgrid
namespace Zteventpanel {
void Register() {
    Registreer<TZtEventPanel>(kPagina, "TZtEventPanel");
}
}  // namespace Zteventpanel
namespace Sysmenu {
void Register() {
    Registreer<TfisSysMenu>(kSysMenuPagina, "TfisSysMenu");
}
}  // namespace Sysmenu

void Register() {
    Framedlabel::Register();
    Editgetal::Register();
    Gridbase::Register();
    Unicodeedit::Register();
    Gridview::Register();
    Jaarnrdialog::Register();
    Jaarnrdialogex::Register();
    Gradientpanel::Register();
    Qgrid::Register();
    Zteventpanel::Register();
    Sysmenu::Register();
}

}  // namespace ZeltoComp

namespace {
template <class T>
void Extraheer(t_ZeltoCompExtractFunc callback) {
    std::unique_ptr<T, TObjectFree> form(new T(nullptr));
    const AnsiString naam = form->Name();
    ZeltoComp::_TAAL_ExtractStrings(form.get(), [callback, naam](const AnsiString& tekst) {
        if (callback) callback(naam, tekst);
    });
}
}  // namespace

extern "C" bool ExtractStringEntry_zeltocomp(t_ZeltoCompExtractFunc Callback) {
    Extraheer<TfrmNrDlgEx>(Callback);
    Extraheer<TfrmNrDialoog>(Callback);
    Extraheer<TZoekenDlg>(Callback);
    Extraheer<TMargeDlg>(Callback);
    return true;
}

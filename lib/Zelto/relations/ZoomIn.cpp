#include "Zelto/relations/ZoomIn.h"

#include <memory>

#include "Zelto/storage/JaarNr.h"
#include "Zelto/translation/Taal.h"
#include "forms/Controls.h"
#include "forms/Forms.h"
#include "system/Messages.h"

namespace {

// False when the request could not be posted; it is freed then.
bool PostRequest(const AnsiString& bpl, const AnsiString& functie, intptr_t param1, int32_t param2) {
    auto msg = std::make_unique<t_ZoomInMsg>();
    msg->Bpl = bpl;
    msg->Functie = functie;
    msg->Param1 = param1;
    msg->Param2 = param2;
    TCustomForm* actief = Screen ? Screen->ActiveForm() : nullptr;
    msg->Wnd = actief ? actief->Handle() : nullptr;
    TCustomForm* hoofd = Application->MainForm();
    if (!hoofd) return false;
    const WPARAM adres = reinterpret_cast<WPARAM>(msg.get());
    return PostMessageWith(hoofd->Handle(), WM_APP, adres, std::move(msg));
}

}  // namespace

bool PostZoomIn(const AnsiString& bpl, const AnsiString& functie, intptr_t param1, int32_t param2) {
    return PostRequest(bpl, functie, param1, param2);
}

namespace ztlib {

AnsiString GvzReparatie::MenuNaam() {
    return _TAAL("Reparatie raadplegen");
}

void GvzReparatie::Zoom() {
    PostZoomIn("reparaties.bpl", "_RepAfhandelen", Jaar, Nr);
}

AnsiString GvzActiePerRel::MenuNaam() {
    return _TAAL("Acties van de relatie");
}

void GvzActiePerRel::Zoom() {
    auto sleutel = std::make_unique<JaarNr>(Jaar, Nr);
    // Once posted, the receiving entry owns the key.
    if (PostRequest("Acties.bpl", "_ActiesPerRelaties", reinterpret_cast<intptr_t>(sleutel.get()), Waarde))
        sleutel.release();
}

AnsiString GvzCompLijst::MenuNaam() {
    return _TAAL("Componentenlijst");
}

void GvzCompLijst::Zoom() {
    PostZoomIn("Componenten.bpl", "_CompLijstZoom", Sleutel, 0);
}

}  // namespace ztlib

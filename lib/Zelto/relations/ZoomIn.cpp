#include "Zelto/relations/ZoomIn.h"

#include <functional>
#include <memory>

#include "Zelto/storage/JaarNr.h"
#include "Zelto/translation/Taal.h"
#include "forms/Controls.h"
#include "forms/Forms.h"
#include "system/Messages.h"

namespace {

// Posts one request to the main form; false when it could not be posted.
// bijVerval runs when the request is freed without reaching a receiver (no
// main form, a refused post, or the main form went first), for a first value
// that points at memory the receiver would take over.
bool PostRequest(const AnsiString& bpl, const AnsiString& functie, intptr_t param1, int32_t param2,
                 std::function<void()> bijVerval = {}) {
    auto msg = std::make_unique<t_ZoomInMsg>();
    msg->Bpl = bpl;
    msg->Functie = functie;
    msg->Param1 = param1;
    msg->Param2 = param2;
    TCustomForm* actief = Screen ? Screen->ActiveForm() : nullptr;
    msg->Wnd = actief ? actief->Handle() : nullptr;
    TCustomForm* hoofd = Application->MainForm();
    if (!hoofd) {
        if (bijVerval) bijVerval();
        return false;
    }
    const WPARAM adres = reinterpret_cast<WPARAM>(msg.get());
    return PostMessageWith(hoofd->Handle(), WM_APP, adres, std::move(msg), std::move(bijVerval));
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
    // The receiving entry takes the key over; a request that reaches no one frees it.
    auto* sleutel = new JaarNr(Jaar, Nr);
    PostRequest("Acties.bpl", "_ActiesPerRelaties", reinterpret_cast<intptr_t>(sleutel), Waarde,
                [sleutel] { delete sleutel; });
}

AnsiString GvzCompLijst::MenuNaam() {
    return _TAAL("Componentenlijst");
}

void GvzCompLijst::Zoom() {
    PostZoomIn("Componenten.bpl", "_CompLijstZoom", Sleutel, 0);
}

}  // namespace ztlib

#pragma once
// Drill-down from an overview into another package: a request naming the
// package file and its exported entry, with two key values, posted to the
// application's main form. The main form's owner loads the package, calls
// the entry with the two values and frees the request.
//
// Ownership: PostZoomIn hands the request to the message queue with
// PostMessageWith (wParam: the request's address, lParam: the ticket). The
// receiver takes it with TakePayload<t_ZoomInMsg>(lParam) and so frees it;
// when there is no main form, or it is gone before the request is handled,
// the request is freed without reaching anyone (with the key a
// GvzActiePerRel request points at).
#include <cstdint>

#include "rtl/AnsiString.h"
#include "system/WinTypes.h"

struct t_ZoomInMsg {
    AnsiString Bpl;      // file name of the package to load
    AnsiString Functie;  // name of the exported entry to call
    intptr_t Param1 = 0;
    int32_t Param2 = 0;
    HWND Wnd = nullptr;  // the window active when the request was posted
};

// Posts one drill-down request to the main form and returns at once; false
// when there is no main form (the request is freed then).
bool PostZoomIn(const AnsiString& bpl, const AnsiString& functie, intptr_t param1, int32_t param2);

// The drill-down object a grid cell carries: the grid calls MenuNaam for its
// popup entry and Zoom when the user drills down. RefCount is the number of
// cells that refer to it; the grid frees it with the last one.
class GVZoomIn {
public:
    virtual ~GVZoomIn() = default;
    virtual AnsiString MenuNaam() = 0;
    virtual void Zoom() = 0;

    int32_t RefCount = 0;
};

namespace ztlib {

// A repair order: "_RepAfhandelen" of "reparaties.bpl" with year and number.
class GvzReparatie : public GVZoomIn {
public:
    GvzReparatie(int32_t jaar, int32_t nr) : Jaar(jaar), Nr(nr) {}
    AnsiString MenuNaam() override;
    void Zoom() override;

    int32_t Jaar;
    int32_t Nr;
};

// The actions of a relation: "_ActiesPerRelaties" of "Acties.bpl". Param1 is
// the address of a new JaarNr(Jaar, Nr) that the receiving entry frees after
// copying it; Param2 is Waarde.
class GvzActiePerRel : public GVZoomIn {
public:
    GvzActiePerRel(int32_t jaar, int32_t nr, int32_t waarde) : Jaar(jaar), Nr(nr), Waarde(waarde) {}
    AnsiString MenuNaam() override;
    void Zoom() override;

    int32_t Jaar;
    int32_t Nr;
    int32_t Waarde;
};

// A component list: "_CompLijstZoom" of "Componenten.bpl" with its key and 0.
class GvzCompLijst : public GVZoomIn {
public:
    explicit GvzCompLijst(intptr_t sleutel) : Sleutel(sleutel) {}
    AnsiString MenuNaam() override;
    void Zoom() override;

    intptr_t Sleutel;
};

}  // namespace ztlib

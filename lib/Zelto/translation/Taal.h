#pragma once
// Translation of user-visible texts. Every text is written in Dutch in the
// program and passes through _TAAL before a user sees it; the catalogues of
// the selected language are loaded by _TAAL_SetTaal.
#include <vector>

#include "rtl/AnsiString.h"

struct t_Vertaling {
    AnsiString Bron;       // the Dutch text as the program writes it
    AnsiString Vertaling;  // its translation
};
// Sorted by Bron in unsigned byte order after every load; duplicates kept.
using t_Vertalingen = std::vector<t_Vertaling>;

// The catalogue of one card file.
struct t_BestVertaling {
    AnsiString Naam;  // card-file name, lower case
    t_Vertalingen Vertalingen;
};
using t_BestVertalingen = std::vector<t_BestVertaling>;

using t_OnSetTaalFunc = void (*)(const AnsiString& taal);
using t_OnSetTaalFuncs = std::vector<t_OnSetTaalFunc>;

// The translation of text, or text itself. A text ending in ":" that is not
// listed falls back to its stem plus ":"; with the language "test" an
// unlisted text comes back as "<!" text "!>".
AnsiString _TAAL(const AnsiString& text);
// The same as a C string. The characters stay valid for the life of the
// process, also across language changes, so callers may keep the pointer.
const char* _TAALC(const AnsiString& text);
// The translation of text in the catalogue of card file bestand (any case).
AnsiString _TAALBEST(const AnsiString& bestand, const AnsiString& text);

AnsiString _TAAL_GetTaal();
// Selects the language, loads its catalogues from _TAAL_GetTaalPad() and then
// calls every registered callback with the code.
void _TAAL_SetTaal(const AnsiString& taal);
// The installation folder followed by "\Talen".
AnsiString _TAAL_GetTaalPad();

// A callback is held at most once; unknown ones are ignored on removal.
void _TAAL_RegisterOnSetTaal(t_OnSetTaalFunc func);
void _TAAL_UnregisterOnSetTaal(t_OnSetTaalFunc func);

// Set while texts are collected from forms; form translation then leaves
// forms untouched. Lookups translate alike either way.
void _TAAL_SetExtractMode(bool on);
bool _TAAL_GetExtractMode();

inline AnsiString TAAL(const AnsiString& text) {
    return _TAAL(text);
}
inline const char* TAALC(const AnsiString& text) {
    return _TAALC(text);
}
inline AnsiString TAALBEST(const AnsiString& bestand, const AnsiString& text) {
    return _TAALBEST(bestand, text);
}
inline void TAAL_SetTaal(const AnsiString& taal) {
    _TAAL_SetTaal(taal);
}
inline void TAAL_SetExtractMode(bool on) {
    _TAAL_SetExtractMode(on);
}

namespace ztlib::taal_detail {
// Replaces the whole catalogue state; the loader's only way in.
void Install(const AnsiString& taal, t_Vertalingen algemeen, t_BestVertalingen best);
// Calls the registered callbacks with the language code.
void CallOnSetTaal(const AnsiString& taal);
// Sorts a catalogue into lookup order.
void Sort(t_Vertalingen& vertalingen);
}  // namespace ztlib::taal_detail

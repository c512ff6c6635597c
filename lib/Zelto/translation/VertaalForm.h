#pragma once
// Translation of forms. A form's creation handler calls _TAAL_ReplaceStrings,
// which replaces every caption, hint, item list, memo line and tab of the form
// by its translation. The catalogue builder creates each form of a package
// while the extract flag of the translation layer is set (the forms then keep
// their Dutch texts) and hands it to _TAAL_ExtractStrings, which passes every
// translatable text with a key telling where it was found:
//   "<form name>: <component name or menu path>-><property>"
// Both walks visit the same texts in the same order. Window thread only.
#include "forms/Forms.h"
#include "rtl/AnsiString.h"

// Receives one text of a form and its key.
using t_TaalExtractFunc = void (*)(const AnsiString& sleutel, const AnsiString& tekst);

// Collects the texts of control (normally a form) and what it owns. A null
// control does nothing. A failure is shown in an error box titled "TAAL" and
// ends the walk; nothing is raised.
void _TAAL_ExtractStrings(TControl* control, t_TaalExtractFunc callback);

// Translates the texts of form in place and returns true; while the extract
// flag is set it changes nothing and returns false (the creation handler then
// skips the rest of its set-up). Failures reach the caller.
bool _TAAL_ReplaceStrings(TCustomForm* form);

// The same walks under the names without the leading underscore.
inline void TAAL_ExtractStrings(TControl* control, t_TaalExtractFunc callback) {
    _TAAL_ExtractStrings(control, callback);
}
inline bool TAAL_ReplaceStrings(TCustomForm* form) {
    return _TAAL_ReplaceStrings(form);
}

#pragma once
// Translation hooks of the component package. Every user-visible text of the package's
// forms and messages passes through one of these hooks. The package links no translation
// of its own: the defaults it installs leave every text as written, and a program that
// wants its components translated replaces the hooks at start-up.
#include <functional>

#include "rtl/AnsiString.h"

class TCustomForm;

namespace ZeltoComp {

// The translation tool's collector of form texts, handed to the extract hook as is.
using TExtractCallback = std::function<void(const AnsiString& Text)>;

struct TTaalHooks {
    // A text in, its translation out (the characters of the text itself by default).
    std::function<AnsiString(const AnsiString& Text)> Taal;
    // A text in, its translation written into Out (a copy by default).
    std::function<void(const AnsiString& Text, AnsiString& Out)> TaalStr;
    // Hands the texts of Form to Callback (nothing by default).
    std::function<void(TCustomForm* Form, const TExtractCallback& Callback)> ExtractStrings;
    // Replaces the texts of Form by their translations; false on failure (by default true,
    // the form left as it is).
    std::function<bool(TCustomForm* Form)> ReplaceStrings;
};

// The package's hook table, holding the defaults until someone replaces them.
TTaalHooks& TaalHooks();
// Puts the defaults back in every hook.
void ResetTaalHooks();

// The calls the package's code makes. A hook left empty acts as its default.
AnsiString _TAAL(const AnsiString& Text);
void _TAAL_Str(const AnsiString& Text, AnsiString& Out);
void _TAAL_ExtractStrings(TCustomForm* Form, const TExtractCallback& Callback);
bool _TAAL_ReplaceStrings(TCustomForm* Form);

}  // namespace ZeltoComp

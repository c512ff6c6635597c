#include "ZeltoComp/Taal.h"

namespace ZeltoComp {

namespace {
TTaalHooks defaults() {
    TTaalHooks h;
    h.Taal = [](const AnsiString& t) { return t; };
    h.TaalStr = [](const AnsiString& t, AnsiString& out) { out = t; };
    h.ExtractStrings = [](TCustomForm*, const TExtractCallback&) {};
    h.ReplaceStrings = [](TCustomForm*) { return true; };
    return h;
}
}  // namespace

TTaalHooks& TaalHooks() {
    static TTaalHooks hooks = defaults();
    return hooks;
}

void ResetTaalHooks() {
    TaalHooks() = defaults();
}

AnsiString _TAAL(const AnsiString& Text) {
    auto& h = TaalHooks().Taal;
    return h ? h(Text) : Text;
}

void _TAAL_Str(const AnsiString& Text, AnsiString& Out) {
    auto& h = TaalHooks().TaalStr;
    if (h)
        h(Text, Out);
    else
        Out = Text;
}

void _TAAL_ExtractStrings(TCustomForm* Form, const TExtractCallback& Callback) {
    auto& h = TaalHooks().ExtractStrings;
    if (h) h(Form, Callback);
}

bool _TAAL_ReplaceStrings(TCustomForm* Form) {
    auto& h = TaalHooks().ReplaceStrings;
    return h ? h(Form) : true;
}

}  // namespace ZeltoComp

#include "Zelto/translation/Taal.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_set>

#include "rtl/SysUtils.h"

namespace {

struct TaalState {
    std::shared_mutex mutex;
    AnsiString taal;
    bool testMode = false;
    t_Vertalingen algemeen;
    t_BestVertalingen best;
    t_OnSetTaalFuncs callbacks;
    std::atomic<bool> extractMode{false};
};

// Never destroyed: other packages translate from their own static
// destructors, which may run after ours.
TaalState& State() {
    static TaalState* state = new TaalState;
    return *state;
}

const t_Vertaling* Find(const t_Vertalingen& catalogue, std::string_view text) {
    // std::string_view compares characters as unsigned bytes.
    auto it = std::lower_bound(
        catalogue.begin(), catalogue.end(), text,
        [](const t_Vertaling& e, std::string_view t) { return std::string_view(e.Bron.str()) < t; });
    if (it != catalogue.end() && std::string_view(it->Bron.str()) == text) return &*it;
    return nullptr;
}

AnsiString Translate(const TaalState& s, const AnsiString& text) {
    const std::string& t = text.str();
    if (t.empty()) return text;
    if (s.algemeen.empty()) return text;
    if (const t_Vertaling* e = Find(s.algemeen, t)) return e->Vertaling;
    if (t.size() >= 2 && t.back() == ':') {
        if (const t_Vertaling* e = Find(s.algemeen, std::string_view(t).substr(0, t.size() - 1)))
            return e->Vertaling + ":";
    }
    if (s.testMode) return "<!" + text + "!>";
    return text;
}

}  // namespace

AnsiString _TAAL(const AnsiString& text) {
    TaalState& s = State();
    std::shared_lock lock(s.mutex);
    return Translate(s, text);
}

const char* _TAALC(const AnsiString& text) {
    // Results are interned and never freed: callers keep these pointers in
    // static tables, beyond the next language change. The pool holds each
    // distinct text once, so it grows only with the set of texts shown.
    static std::mutex* poolMutex = new std::mutex;
    static std::unordered_set<std::string>* pool = new std::unordered_set<std::string>;
    AnsiString result = _TAAL(text);
    std::lock_guard lock(*poolMutex);
    return pool->insert(std::move(result.str())).first->c_str();
}

AnsiString _TAALBEST(const AnsiString& bestand, const AnsiString& text) {
    TaalState& s = State();
    std::shared_lock lock(s.mutex);
    if (s.best.empty()) return text;
    const std::string naam = AnsiLowerCase(bestand).str();
    for (const t_BestVertaling& b : s.best) {
        if (b.Naam.str() != naam) continue;
        if (const t_Vertaling* e = Find(b.Vertalingen, text.str())) return e->Vertaling;
        return text;
    }
    return text;
}

AnsiString _TAAL_GetTaal() {
    TaalState& s = State();
    std::shared_lock lock(s.mutex);
    return s.taal;
}

void _TAAL_RegisterOnSetTaal(t_OnSetTaalFunc func) {
    TaalState& s = State();
    std::unique_lock lock(s.mutex);
    if (std::find(s.callbacks.begin(), s.callbacks.end(), func) == s.callbacks.end())
        s.callbacks.push_back(func);
}

void _TAAL_UnregisterOnSetTaal(t_OnSetTaalFunc func) {
    TaalState& s = State();
    std::unique_lock lock(s.mutex);
    s.callbacks.erase(std::remove(s.callbacks.begin(), s.callbacks.end(), func), s.callbacks.end());
}

void _TAAL_SetExtractMode(bool on) {
    State().extractMode = on;
}
bool _TAAL_GetExtractMode() {
    return State().extractMode;
}

namespace ztlib::taal_detail {

void Install(const AnsiString& taal, t_Vertalingen algemeen, t_BestVertalingen best) {
    TaalState& s = State();
    std::unique_lock lock(s.mutex);
    s.taal = taal;
    s.testMode = AnsiLowerCase(taal) == "test";
    s.algemeen = std::move(algemeen);
    s.best = std::move(best);
}

void CallOnSetTaal(const AnsiString& taal) {
    TaalState& s = State();
    t_OnSetTaalFuncs callbacks;
    {
        std::shared_lock lock(s.mutex);
        callbacks = s.callbacks;
    }
    // Called in registration order, without the lock: a callback translates.
    for (t_OnSetTaalFunc f : callbacks) f(taal);
}

void Sort(t_Vertalingen& vertalingen) {
    std::sort(vertalingen.begin(), vertalingen.end(), [](const t_Vertaling& a, const t_Vertaling& b) {
        return std::string_view(a.Bron.str()) < std::string_view(b.Bron.str());
    });
}

}  // namespace ztlib::taal_detail

#include "forms/Clipbrd.h"

#include <mutex>

namespace {
std::mutex clipLock;
WideString clipText;
bool clipHasText = false;
}  // namespace

AnsiString TClipboard::AsText() const {
    return AsWideText().ToAnsi();
}

void TClipboard::SetAsText(const AnsiString& v) {
    SetAsWideText(WideString(v));
}

WideString TClipboard::AsWideText() const {
    std::lock_guard<std::mutex> g(clipLock);
    return clipText;
}

void TClipboard::SetAsWideText(const WideString& v) {
    std::lock_guard<std::mutex> g(clipLock);
    clipText = v;
    clipHasText = true;
}

bool TClipboard::HasFormat(unsigned format) const {
    std::lock_guard<std::mutex> g(clipLock);
    return (format == CF_TEXT || format == CF_UNICODETEXT) && clipHasText;
}

void TClipboard::Clear() {
    std::lock_guard<std::mutex> g(clipLock);
    clipText = WideString();
    clipHasText = false;
}

TClipboard* Clipboard() {
    static TClipboard instance;
    return &instance;
}

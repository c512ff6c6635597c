#include "forms/Clipbrd.h"

#include <mutex>

namespace {
std::mutex clipLock;
AnsiString clipText;
bool clipHasText = false;
}  // namespace

AnsiString TClipboard::AsText() const {
    std::lock_guard<std::mutex> g(clipLock);
    return clipText;
}

void TClipboard::SetAsText(const AnsiString& v) {
    std::lock_guard<std::mutex> g(clipLock);
    clipText = v;
    clipHasText = true;
}

bool TClipboard::HasFormat(unsigned format) const {
    std::lock_guard<std::mutex> g(clipLock);
    return format == CF_TEXT && clipHasText;
}

void TClipboard::Clear() {
    std::lock_guard<std::mutex> g(clipLock);
    clipText = AnsiString();
    clipHasText = false;
}

TClipboard* Clipboard() {
    static TClipboard instance;
    return &instance;
}

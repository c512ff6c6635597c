#pragma once
// The clipboard: one process-wide text, shared by the edit controls' cut, copy and paste.
// It holds the text as UTF-16; the 8-bit form is the same text in the ANSI code page.
// (Exchange with other programs comes with the renderer's display connection.)
#include "rtl/AnsiString.h"

constexpr unsigned CF_TEXT = 1, CF_UNICODETEXT = 13;

class TClipboard {
public:
    AnsiString AsText() const;
    void SetAsText(const AnsiString& v);
    WideString AsWideText() const;
    void SetAsWideText(const WideString& v);
    bool HasFormat(unsigned format) const;
    void Clear();
};

TClipboard* Clipboard();

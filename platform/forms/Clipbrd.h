#pragma once
// The clipboard: one process-wide text, shared by the edit controls' cut, copy and paste.
// (Exchange with other programs comes with the renderer's display connection.)
#include "rtl/AnsiString.h"

constexpr unsigned CF_TEXT = 1;

class TClipboard {
public:
    AnsiString AsText() const;
    void SetAsText(const AnsiString& v);
    bool HasFormat(unsigned format) const;
    void Clear();
};

TClipboard* Clipboard();

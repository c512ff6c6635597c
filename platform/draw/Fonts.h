#pragma once
// The fonts every drawing surface measures and draws with: the installed fonts seen through
// the face-name aliases of Fonts.conf, in a font map of our own, so the system's font
// settings do not change what is drawn.
#include <mutex>
#include <string>

#include "rtl/AnsiString.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;

namespace draw {

// Pango and fontconfig are used by one thread at a time: hold this while calling them.
std::mutex& FontLock();
// The font map with the aliases loaded; made on first use.
PangoFontMap* FontMap();
// The family a face name is drawn with ("Arial" gives "Liberation Sans").
std::string ResolveFamily(const AnsiString& faceName);
// Text of a canvas (Windows-1252) as pango takes it (UTF-8). In the symbol font Wingdings the
// characters the screens use become the Unicode symbols they show (a left arrow for "ß").
std::string TextToUtf8(const AnsiString& text, const AnsiString& faceName);

}  // namespace draw

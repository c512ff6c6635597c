#include "draw/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <stdexcept>

#include "FontsConf.h"
#include "rtl/CodePage.h"

namespace draw {

std::mutex& FontLock() {
    static std::mutex m;
    return m;
}

namespace {

FcConfig* Config() {
    static FcConfig* config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        if (!c || !FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue))
            throw std::runtime_error("font aliases cannot be loaded");
        return c;
    }();
    return config;
}

}  // namespace

PangoFontMap* FontMap() {
    static PangoFontMap* map = [] {
        PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), Config());
        return m;
    }();
    return map;
}

std::string ResolveFamily(const AnsiString& faceName) {
    std::lock_guard lock(FontLock());
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(rtl::AnsiToUtf8(faceName.str()).c_str()));
    if (!pattern) return std::string();
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(Config(), pattern, &result);
    std::string family;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        family = reinterpret_cast<const char*>(name);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

std::string TextToUtf8(const AnsiString& text, const AnsiString& faceName) {
    if (faceName.LowerCase() != "wingdings") return rtl::AnsiToUtf8(text.str());
    std::u16string wide;
    for (unsigned char ch : text.str()) {
        switch (ch) {
            case 0xDF:  // a left arrow: the correction key of the keypads
                wide += u'\u2190';
                break;
            case 'q':  // a square with a shadow: the move handle
                wide += u'\u2751';
                break;
            case 0xE3:  // an arrow to the lower right: the resize handle
                wide += u'\u2198';
                break;
            default:
                wide += rtl::AnsiToWide(std::string(1, static_cast<char>(ch)));
        }
    }
    return rtl::WideToUtf8(wide);
}

}  // namespace draw

#include "screen/Keys.h"

#include "rtl/CodePage.h"

namespace screen {

WORD VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_CAPSLOCK:
            return VK_CAPITAL;
        case SDLK_PRINTSCREEN:
            return VK_SNAPSHOT;
        case SDLK_HELP:
            return VK_HELP;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDLK_KP_PLUS:
            return VK_ADD;
        case SDLK_KP_MINUS:
            return VK_SUBTRACT;
        case SDLK_KP_PERIOD:
            return VK_DECIMAL;
        case SDLK_KP_DIVIDE:
            return VK_DIVIDE;
        case SDLK_SEMICOLON:
            return VK_OEM_1;
        case SDLK_EQUALS:
        case SDLK_PLUS:
            return VK_OEM_PLUS;
        case SDLK_COMMA:
            return VK_OEM_COMMA;
        case SDLK_MINUS:
            return VK_OEM_MINUS;
        case SDLK_PERIOD:
            return VK_OEM_PERIOD;
        case SDLK_SLASH:
            return VK_OEM_2;
        case SDLK_BACKQUOTE:
            return VK_OEM_3;
        default:
            break;
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<WORD>(VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1));
    if (scancode == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    return 0;
}

TShiftState ShiftOf(Uint16 mod) {
    TShiftState s;
    if (mod & KMOD_SHIFT) s << ssShift;
    if (mod & KMOD_CTRL) s << ssCtrl;
    if (mod & KMOD_ALT) s << ssAlt;
    return s;
}

std::string TypedChars(std::string_view utf8) {
    std::string out;
    std::u16string wide = rtl::Utf8ToWide(utf8);
    for (size_t i = 0; i < wide.size(); ++i) {
        char16_t ch = wide[i];
        // A character beyond the first plane (two units) is never in the code page.
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        std::string one = rtl::WideToAnsi(std::u16string(1, ch));
        if (one.size() != 1 || (one[0] == '?' && ch != u'?')) continue;
        if (ch == 0xFFFD) continue;
        out += one;
    }
    return out;
}

char ControlCharOf(WORD vk, TShiftState shift) {
    if (shift.Contains(ssAlt)) return 0;
    if (shift.Contains(ssCtrl)) return vk >= 'A' && vk <= 'Z' ? static_cast<char>(vk - 'A' + 1) : 0;
    switch (vk) {
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        default:
            return 0;
    }
}

}  // namespace screen

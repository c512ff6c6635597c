#pragma once
// The keyboard as the forms see it: SDL keys as virtual-key codes, typed text as Windows-1252
// characters.
#include <SDL.h>

#include <string>
#include <string_view>

#include "forms/Types.h"

namespace screen {

// The virtual-key code of an SDL key, or 0 for a key that has none (it is then ignored).
WORD VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode);
// The shift state of SDL's modifier bits.
TShiftState ShiftOf(Uint16 mod);
// Typed UTF-8 text as Windows-1252 characters; a character the code page lacks is left out,
// never replaced, so no wrong character reaches a field.
std::string TypedChars(std::string_view utf8);
// The character a key gives by itself where SDL sends no text for it (Enter, Escape,
// Backspace, Tab, Ctrl with a letter), or 0.
char ControlCharOf(WORD vk, TShiftState shift);

}  // namespace screen

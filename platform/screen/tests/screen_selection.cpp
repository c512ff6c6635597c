#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "screen/Keys.h"
#include "screen/Screen.h"

namespace {

// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(ScreenSelection, TheScreenIsWantedWithADisplayUnlessAskedToRunHeadless) {
    struct Case {
        const char *display, *wayland, *mode;
        bool wanted;
        const char* why;
    } cases[] = {
        {nullptr, nullptr, nullptr, false, "no display named"},
        {"", "", nullptr, false, "empty names are no display"},
        {":5", nullptr, nullptr, true, "an X display"},
        {nullptr, "wayland-0", nullptr, true, "a Wayland display"},
        {":5", nullptr, "headless", false, "headless asked for"},
        {":5", nullptr, "screen", true, "any other mode keeps the screen"},
    };
    for (const Case& c : cases) {
        EnvGuard d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland), m("ZT_SCREEN", c.mode);
        EXPECT_EQ(screen::DisplayWanted(), c.wanted) << c.why;
    }
}

TEST(ScreenSelection, WithoutADisplayAProgramRunsHeadlessAndSaysSoOnce) {
    EnvGuard d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(screen::StartScreen(), nullptr);
    EXPECT_EQ(screen::StartScreen(), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "No display: running without a screen\n");
    EXPECT_EQ(Application->BackEnd(), nullptr);
}

TEST(ScreenKeys, SdlKeysBecomeVirtualKeysAndUnknownKeysNone) {
    struct Case {
        SDL_Keycode key;
        WORD vk;
    } cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_TAB, VK_TAB},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_COMMA, VK_OEM_COMMA},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_AUDIOMUTE, 0},
        {SDLK_F24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen::VirtualKeyOf(c.key, SDL_GetScancodeFromKey(c.key)), c.vk) << SDL_GetKeyName(c.key);
    EXPECT_EQ(screen::VirtualKeyOf(SDLK_KP_5, SDL_SCANCODE_KP_5), VK_NUMPAD0 + 5);
}

TEST(ScreenKeys, TypedTextKeepsWindows1252AndDropsWhatItLacks) {
    struct Case {
        const char* utf8;
        const char* ansi;
        const char* why;
    } cases[] = {
        {"\xE2\x82\xAC"
         "5,50",
         "\x80"
         "5,50",
         "euro sign is 0x80"},
        {"caf\xC3\xA9", "caf\xE9", "accented letters of Latin-1"},
        {"a\xE2\x9C\x93"
         "b",
         "ab", "a check mark has no place in 1252"},
        {"\xF0\x9F\x98\x80", "", "beyond the first plane"},
        {"?", "?", "a real question mark stays"},
        {"\xFF", "", "broken UTF-8 gives nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(screen::TypedChars(c.utf8), c.ansi) << c.why;
    EXPECT_EQ(screen::ControlCharOf(VK_RETURN, {}), '\r');
    EXPECT_EQ(screen::ControlCharOf('V', TShiftState{ssCtrl}), 22);
    EXPECT_EQ(screen::ControlCharOf('A', {}), 0) << "letters come as text";
}

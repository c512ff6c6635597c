#pragma once
// A screen on an X server of the test's own, with helpers that feed it input the way SDL
// delivers a user's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/Forms.h"
#include "screen/Screen.h"
#include "system/Messages.h"
#include "testsupport/Xvfb.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(x_.Name().empty());
        sys::SetMainThread();
        scr = std::make_unique<screen::ScreenBackEnd>();
    }
    void TearDown() override {
        Application->ProcessMessages();
        scr.reset();
    }

    // Runs the loop until everything queued (SDL events, messages) is handled, then paints.
    void settle() {
        Application->ProcessMessages();
        scr->Flush();
    }

    // Settles until a frame finds nothing to paint: the display server's late news of a new
    // window (exposure) is in.
    void quiet() {
        for (int i = 0; i < 50; ++i) {
            SDL_Delay(20);
            settle();
            if (scr->LastFrame().damage.empty()) return;
        }
        FAIL() << "the screen never came to rest";
    }

    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    void mouseButton(TCustomForm* f, TPoint client, bool down, int clicks = 1) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = scr->WindowIdOf(f);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        TPoint w = scr->WindowPointOf(f, client);
        e.button.x = w.X;
        e.button.y = w.Y;
        push(e);
    }
    void click(TControl* c) {
        TCustomForm* f = GetParentForm(c);
        TPoint p = f->ScreenToClient(c->ClientToScreen(TPoint{c->Width() / 2, c->Height() / 2}));
        mouseButton(f, p, true);
        mouseButton(f, p, false);
        settle();
    }
    void finger(Uint32 type, Uint32 windowId, float x, float y, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.windowID = windowId;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        push(e);
    }
    // A touch at a control's centre, in the window's normalized coordinates.
    void touch(TControl* c, SDL_FingerID id = 1) {
        TCustomForm* f = GetParentForm(c);
        TPoint w = scr->WindowPointOf(
            f, f->ScreenToClient(c->ClientToScreen(TPoint{c->Width() / 2, c->Height() / 2})));
        float x = static_cast<float>(w.X) / static_cast<float>(Screen->Width());
        float y = static_cast<float>(w.Y) / static_cast<float>(Screen->Height());
        finger(SDL_FINGERDOWN, scr->WindowIdOf(f), x, y, id);
        finger(SDL_FINGERUP, scr->WindowIdOf(f), x, y, id);
        settle();
    }
    void key(SDL_Keycode sym, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        push(e);
    }
    void press(SDL_Keycode sym, Uint16 mod = 0) {
        key(sym, true, mod);
        key(sym, false, mod);
    }
    void typeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push(e);
    }

    testsupport::XvfbDisplay x_;
    std::unique_ptr<screen::ScreenBackEnd> scr;
};

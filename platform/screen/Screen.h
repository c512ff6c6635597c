#pragma once
// The screen back end: the forms of the model drawn in real windows with SDL2 and cairo, and
// the windows' touch, mouse and keys fed into the application's input router.
//
// One SDL window per monitor (display) that shows forms covers that monitor and composites
// its forms back to front, each with its frame (border, caption bar with title, menu and close
// box). The forms' geometry, z-order, modality and focus stay the model's; the screen only
// draws them and delivers input. Each frame records what every painter draws (the display
// list), compares it with the last frame's and repaints only the rectangles that changed or
// were invalidated, at most once per display refresh.
//
// Everything here runs on the window thread that started the screen.
#include <memory>
#include <string>
#include <vector>

#include "forms/Dialogs.h"
#include "forms/Forms.h"

namespace screen {

// Whether the screen is wanted and possible: a display is named (DISPLAY or WAYLAND_DISPLAY)
// and ZT_SCREEN is not "headless".
bool DisplayWanted();

// What the last frame did, for tests and benchmarks.
struct FrameStats {
    int frames = 0;
    // Rectangles repainted by the last frame, in monitor coordinates.
    std::vector<TRect> damage;
    // Controls whose paint operations the last frame replayed (a form's frame and client
    // count as the form).
    std::vector<TControl*> painted;
};

class ScreenBackEnd : public TScreenBackEnd, public TDialogService {
public:
    // Opens the video system and installs itself as the application's back end and dialog
    // service; throws EInvalidOperation when the video system cannot start.
    ScreenBackEnd();
    ~ScreenBackEnd() override;
    ScreenBackEnd(const ScreenBackEnd&) = delete;
    ScreenBackEnd& operator=(const ScreenBackEnd&) = delete;

    // TScreenBackEnd
    bool ProcessInput() override;
    void WaitForInput(int64_t timeoutNs) override;
    void Invalidate(TControl* Control) override;
    void ShowPopup(TPopupMenu* Menu, int X, int Y) override;

    // TDialogService: message boxes, input boxes and the common dialogs as modal forms.
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) override;
    bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) override;
    bool Execute(TCommonDialog* Dialog) override;

    // Brings every window up to date now (windows made or dropped, changes repainted),
    // regardless of the refresh rate.
    void Flush();
    // Repaints everything on the next frame.
    void InvalidateAll();
    const FrameStats& LastFrame() const { return stats_; }
    // Frames per second the screen paints at most (the display's refresh rate).
    int RefreshRate() const { return refreshHz_; }
    // The SDL window showing form f (its monitor's), or 0 when f is not on screen.
    unsigned WindowIdOf(const TCustomForm* f) const;
    // Where a form-client point lies in its window (pixels), for input injected as a user's.
    TPoint WindowPointOf(const TCustomForm* f, TPoint client) const;

    // A screenshot as PNG: the form alone at its size (frame included), or with f null the
    // whole screen as the windows show it. Replaces the file whole; false on failure.
    bool Screenshot(TCustomForm* f, const std::string& nativePath);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    int refreshHz_ = 60;
    TDialogService* previousService_ = nullptr;
};

// The screen of a program: a ScreenBackEnd when a display is wanted and starts, otherwise
// null after saying once on standard error that the program runs without a screen.
std::unique_ptr<ScreenBackEnd> StartScreen();

}  // namespace screen

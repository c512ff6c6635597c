// The screen's repaint and input paths on a 1024 x 768 form of 200 buttons, under an X server
// of its own:
// - a full repaint against one cairo fill of a surface of the same size (ratio "vs_fill");
// - one invalidated button's repaint against the full repaint (ratio "vs_full");
// - the time from an SDL click to the button's OnClick, in frames of the display's refresh
//   ("frames", below 1: the input reaches its handler within one frame).
//   build/bin/bench_Screen
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "forms/StdCtrls.h"
#include "screen/Screen.h"
#include "system/Messages.h"
#include "testsupport/Xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    testsupport::XvfbDisplay x{1024, 768};
    std::unique_ptr<screen::ScreenBackEnd> scr;
    TForm* form = nullptr;
    std::vector<TButton*> buttons;
    int clicks = 0;

    Fixture() {
        if (x.Name().empty()) {
            std::fprintf(stderr, "bench_Screen: Xvfb did not start\n");
            std::abort();
        }
        sys::SetMainThread();
        scr = std::make_unique<screen::ScreenBackEnd>();
        form = new TForm(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 1024, 768);
        for (int i = 0; i < 200; ++i) {
            auto* b = new TButton(form);
            b->SetParent(form);
            b->SetBounds((i % 20) * 51 + 2, (i / 20) * 76 + 2, 48, 72);
            b->SetCaption(AnsiString("Art ") + AnsiString(std::to_string(i + 1)));
            b->OnClick = [this](TObject*) { ++clicks; };
            buttons.push_back(b);
        }
        form->Show();
        scr->Flush();
    }
};

Fixture& fx() {
    static Fixture* f = new Fixture;
    return *f;
}

double fullRepaint() {
    auto t0 = Clock::now();
    fx().scr->InvalidateAll();
    fx().scr->Flush();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double cairoFill(cairo_t* cr, cairo_surface_t* s) {
    auto t0 = Clock::now();
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_paint(cr);
    cairo_surface_flush(s);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_FullRepaintVsCairoFill(benchmark::State& state) {
    fx();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_t* cr = cairo_create(s);
    double full = 0, fill = 0;
    for (auto _ : state) {
        full += fullRepaint();
        fill += cairoFill(cr, s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    state.counters["vs_fill"] = fill > 0 ? full / fill : 0;
    state.counters["full_ms"] = full * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRepaintVsCairoFill)->Unit(benchmark::kMillisecond);

void BM_OneButtonVsFullRepaint(benchmark::State& state) {
    Fixture& f = fx();
    double one = 0, full = 0;
    size_t k = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.buttons[k++ % f.buttons.size()]->Invalidate();
        f.scr->Flush();
        one += std::chrono::duration<double>(Clock::now() - t0).count();
        full += fullRepaint();
    }
    state.counters["vs_full"] = full > 0 ? one / full : 0;
    state.counters["one_ms"] = one * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneButtonVsFullRepaint)->Unit(benchmark::kMillisecond);

void BM_InputToHandler(benchmark::State& state) {
    Fixture& f = fx();
    double total = 0;
    for (auto _ : state) {
        TButton* b = f.buttons[57];
        TPoint w = f.scr->WindowPointOf(f.form, TPoint{b->Left() + 20, b->Top() + 30});
        int before = f.clicks;
        auto t0 = Clock::now();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = f.scr->WindowIdOf(f.form);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = w.X;
        e.button.y = w.Y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        while (f.clicks == before) Application->HandleMessage();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        f.scr->Flush();
    }
    double frame = 1.0 / f.scr->RefreshRate();
    state.counters["frames"] = total / static_cast<double>(state.iterations()) / frame;
}
BENCHMARK(BM_InputToHandler)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

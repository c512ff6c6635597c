// Filling a grid view of 10 columns on the background path (fill thread, queue, timer ticks
// copying into the grid) against building the same cell texts in a plain vector. Report the
// ratio grid / vector.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZeltoComp/GridView.h"
#include "forms/Forms.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"
#include "system/Messages.h"
#include "system/Paths.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/TempDir.h"

namespace {

const int kRows = zttest::BenchSize(100000, 500);
constexpr int kCols = 10;

struct Fixture {
    Fixture() {
        sys::SetMainThread();
        sys::SetDriveRoot('C', dir.Path());
        std::string file = "[VOLGORDE KOLOMMEN]\r\n", sections;
        for (int c = 0; c < kCols; ++c) {
            const std::string n = "k" + std::to_string(c);
            file += n + "=1\r\n";
            sections += "[" + n + "]\r\ntype=" + (c % 2 ? "long" : "cstring") + "\r\n";
        }
        std::ofstream(dir / "bench.gvl") << file << sections;
    }
    zttest::TempDir dir;
};

Fixture& F() {
    static Fixture f;
    return f;
}

int Fill(TGridView* g) {
    char text[32];
    for (int r = 0; r < kRows && !g->StopVullen; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const AnsiString naam = "k" + IntToStr(c);
            if (c % 2) {
                int v = r * kCols + c;
                g->FillNewCol(naam, &v);
            } else {
                snprintf(text, sizeof text, "r%dc%d", r, c);
                g->FillNewCol(naam, text);
            }
        }
        g->EndGroup(0, true);
    }
    return 0;
}

void BM_GridView_BackgroundFill(benchmark::State& state) {
    F();
    sys::ManualClock clock;
    sys::ScopedClock scoped(clock);
    TForm form(nullptr);
    auto* grid = new TGridView(&form);
    grid->SetParent(&form);
    grid->ztIniPath = "c:\\";
    grid->Loaded();
    grid->CheckIniFileName("bench.gvl");
    for (auto _ : state) {
        grid->Execute(Fill, true, true);
        // Each tick of the timer is due at once on the manual clock.
        while (grid->Vullen()) {
            clock.Advance(100);
            Application->ProcessMessages();
        }
        benchmark::DoNotOptimize(grid->RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridView_BackgroundFill)->Unit(benchmark::kMillisecond);

void BM_PlainVector_SameCells(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        std::vector<std::vector<AnsiString>> cells;
        for (int r = 0; r < kRows; ++r) {
            std::vector<AnsiString> row(kCols);
            for (int c = 0; c < kCols; ++c) {
                if (c % 2) {
                    row[static_cast<size_t>(c)] = IntToStr(r * kCols + c);
                } else {
                    snprintf(text, sizeof text, "r%dc%d", r, c);
                    row[static_cast<size_t>(c)] = text;
                }
            }
            cells.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainVector_SameCells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include <cairo.h>

#include "ScreenFixture.h"
#include "forms/Grids.h"
#include "forms/StdCtrls.h"
#include "screen/Painters.h"
#include "testsupport/TempDir.h"

namespace {

class TRedLabel : public TLabel {
public:
    using TLabel::TLabel;
    void Paint() override {
        Canvas()->Brush()->Color = clRed;
        Canvas()->FillRect(ClientRect());
    }
};

class TLimeGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;

protected:
    void DrawCell(int, int, TRect Rect, TGridDrawState) override {
        Canvas()->Brush()->Color = clLime;
        Canvas()->FillRect(Rect);
    }
};

class TSwatch : public TWinControl {
public:
    using TWinControl::TWinControl;
};

uint32_t pixelAt(const std::string& png, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    cairo_surface_destroy(s);
    return v;
}

}  // namespace

TEST_F(ScreenTest, ControlsOfOtherPackagesPaintThemselvesAndARegisteredPainterWins) {
    screen::RegisterPainter<TSwatch>([](TControl* c, TCanvas* cv) {
        cv->Brush()->Color = clBlue;
        cv->FillRect(c->ClientRect());
    });
    TForm f(nullptr);
    f.SetBorderStyle(bsNone);
    f.SetBounds(0, 0, 400, 200);
    auto* lbl = new TRedLabel(&f);
    lbl->SetParent(&f);
    lbl->SetAutoSize(false);
    lbl->SetBounds(10, 10, 80, 30);
    auto* grid = new TLimeGrid(&f);
    grid->SetParent(&f);
    grid->SetBounds(100, 10, 150, 100);
    auto* sw = new TSwatch(&f);
    sw->SetParent(&f);
    sw->SetBounds(300, 10, 50, 50);
    f.Show();
    settle();
    zttest::TempDir tmp;
    std::string png = tmp / "own.png";
    ASSERT_TRUE(scr->Screenshot(&f, png));
    EXPECT_EQ(pixelAt(png, 50, 25), 0xFF0000u) << "the label's own Paint";
    TRect cell = grid->CellRect(1, 1);
    EXPECT_EQ(pixelAt(png, 100 + (cell.Left + cell.Right) / 2, 10 + (cell.Top + cell.Bottom) / 2), 0x00FF00u)
        << "the grid's own DrawCell";
    EXPECT_EQ(pixelAt(png, 325, 35), 0x0000FFu) << "the registered painter";
}

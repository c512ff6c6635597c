#include <gtest/gtest.h>

#include "forms/Graphics.h"

namespace {

// An A4 page on a 300 dpi printer: 2480 x 3508 dots, printable from (50, 50) on.
TDeviceCaps PrinterCaps() {
    TDeviceCaps caps;
    caps.dpiX = caps.dpiY = 300;
    caps.width = 2380;
    caps.height = 3408;
    caps.offsetX = caps.offsetY = 50;
    caps.paperWidth = 2480;
    caps.paperHeight = 3508;
    caps.technology = DT_RASPRINTER;
    return caps;
}

}  // namespace

TEST(CanvasMapping, LogicalUnitsBecomeDevicePixelsByTheMappingMode) {
    TRecordingDevice printer(PrinterCaps());
    TCanvas c;
    c.SetDevice(&printer);
    struct Row {
        const char* why;
        int mode;
        TSize window, viewport;
        TPoint logical, device;
    };
    const Row rows[] = {
        {"an inch of 0.01 mm is 300 dots", MM_ISOTROPIC, {2540, 2540}, {300, 300}, {2540, 2540}, {300, 300}},
        {"1 cm rounds to the nearest dot", MM_ISOTROPIC, {2540, 2540}, {300, 300}, {1000, 500}, {118, 59}},
        {"negative coordinates round away from zero",
         MM_ISOTROPIC,
         {2540, 2540},
         {300, 300},
         {-1000, 0},
         {-118, 0}},
        {"isotropic keeps the smaller scale on both axes",
         MM_ISOTROPIC,
         {2540, 2540},
         {600, 300},
         {2540, 2540},
         {300, 300}},
        {"anisotropic scales each axis on its own",
         MM_ANISOTROPIC,
         {2540, 2540},
         {600, 300},
         {2540, 2540},
         {600, 300}},
        {"twips at zoom 150 on 96 dpi: 144 for an inch",
         MM_ISOTROPIC,
         {1440, 1440},
         {144, 144},
         {1440, 720},
         {144, 72}},
        {"the metric mapping turns y upwards", MM_HIMETRIC, {0, 0}, {0, 0}, {2540, -2540}, {300, 300}},
        {"twips turn y upwards", MM_TWIPS, {0, 0}, {0, 0}, {1440, -720}, {300, 150}},
        {"MM_TEXT is one dot per unit", MM_TEXT, {2540, 2540}, {300, 300}, {1000, 500}, {1000, 500}},
    };
    for (const Row& row : rows) {
        c.SetMapMode(MM_TEXT);
        c.SetMapMode(row.mode);
        c.SetWindowExt(row.window.cx, row.window.cy);
        c.SetViewportExt(row.viewport.cx, row.viewport.cy);
        EXPECT_EQ(c.LogicalToDevice(row.logical), row.device) << row.why;
    }

    // The page of a layout: a rectangle over the printable area in 0.01 mm, a pen of 0.2 mm.
    c.SetMapMode(MM_ISOTROPIC);
    SetWindowExtEx(c.Handle(), 2540, 2540, nullptr);
    SetViewportExtEx(c.Handle(), GetDeviceCaps(c.Handle(), LOGPIXELSX), GetDeviceCaps(c.Handle(), LOGPIXELSY),
                     nullptr);
    c.Pen()->Width = 20;
    c.Pen()->Style = psDot;
    c.Brush()->Style = bsDiagCross;
    c.Rectangle(500, 500, 20500, 29200);
    ASSERT_EQ(printer.Ops().size(), 1u);
    EXPECT_EQ(printer.Ops()[0].rect, Rect(59, 59, 2421, 3449));
    EXPECT_NEAR(printer.Ops()[0].penWidth, 20 * 300 / 2540.0, 1e-9);
    EXPECT_EQ(printer.Ops()[0].pen.Style, psDot);
    EXPECT_EQ(printer.Ops()[0].brush.Style, bsDiagCross);

    // Origins move the page: a window origin of (1000, 0) puts logical 1000 at dot 0.
    TPoint previous;
    SetWindowOrgEx(c.Handle(), 1000, 0, &previous);
    EXPECT_EQ(previous, Point(0, 0));
    TPoint p{1000, 2540};
    LPtoDP(c.Handle(), &p, 1);
    EXPECT_EQ(p, Point(0, 300));
    SetViewportOrgEx(c.Handle(), 10, 20, nullptr);
    DPtoLP(c.Handle(), &p, 1);
    EXPECT_EQ(p, Point(915, 2371));  // (0 - 10) dots = -84.7 units, (300 - 20) dots = 2370.7 units
}

TEST(CanvasMapping, DeviceCapsAndFontsFollowTheDevice) {
    TRecordingDevice printer(PrinterCaps());
    TCanvas c;
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(c.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    c.SetDevice(&printer);
    struct Row {
        int index, value;
    };
    for (Row r : {Row{LOGPIXELSX, 300},
                  {LOGPIXELSY, 300},
                  {HORZRES, 2380},
                  {VERTRES, 3408},
                  {PHYSICALWIDTH, 2480},
                  {PHYSICALHEIGHT, 3508},
                  {PHYSICALOFFSETX, 50},
                  {PHYSICALOFFSETY, 50},
                  {TECHNOLOGY, DT_RASPRINTER},
                  {HORZSIZE, 201}})
        EXPECT_EQ(GetDeviceCaps(c.Handle(), r.index), r.value) << r.index;

    // A size in points converts with the device's resolution: 10 points under the 0.01 mm
    // mapping is a font size of 10 * 2540 / 300 = 84, an em of 350 units (3.5 mm).
    c.Font()->SetSize(10 * 2540 / 300);
    EXPECT_EQ(c.Font()->EmPixels(), 350);
    EXPECT_EQ(c.TextHeight("Pp"), 420);
    c.Font()->SetHeight(-MulDiv(423, 300, 72));
    EXPECT_EQ(c.Font()->Height(), -1763);
    // Back on its own recorder the canvas measures at 96 dpi again.
    c.SetDevice(nullptr);
    c.Font()->SetSize(8);
    EXPECT_EQ(c.TextHeight("0"), 13);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.Handle(), &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(5, 3, 2), 8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(CanvasText, AlignmentAndRotationPlaceTheCell) {
    // "Abc" in the 8 point design font is 18 wide and 13 high, 11 of it above the baseline.
    struct Row {
        const char* why;
        unsigned align;
        int orientation;
        TRect bounds;
    };
    const Row rows[] = {
        {"left top is the default", TA_LEFT | TA_TOP, 0, {100, 100, 118, 113}},
        {"right bottom ends at the point", TA_RIGHT | TA_BOTTOM, 0, {82, 87, 100, 100}},
        {"centre baseline", TA_CENTER | TA_BASELINE, 0, {91, 89, 109, 102}},
        {"90 degrees lies above the point", TA_LEFT | TA_TOP, 900, {100, 82, 113, 100}},
        {"180 degrees lies left of and above it", TA_LEFT | TA_TOP, 1800, {82, 87, 100, 100}},
        {"45 degrees", TA_LEFT | TA_TOP, 450, {100, 87, 122, 109}},
        {"270 degrees lies below, to the left", TA_LEFT | TA_TOP, 2700, {87, 100, 100, 118}},
    };
    for (const Row& row : rows) {
        TCanvas c;
        c.Font()->SetOrientation(row.orientation);
        SetTextAlign(c.Handle(), row.align);
        c.TextOut(100, 100, "Abc");
        ASSERT_EQ(c.Ops().size(), 1u) << row.why;
        EXPECT_EQ(c.Ops()[0].rect, row.bounds) << row.why;
        EXPECT_EQ(c.Ops()[0].escapement, row.orientation) << row.why;
    }
}

TEST(CanvasText, DrawTextFlagsTabsEllipsisClippingAndUpwardPages) {
    TCanvas c;
    // Tabs go to multiples of eight average characters (48); without the flag a tab is a character.
    EXPECT_EQ(c.LayoutLines("a\tb", 0, DT_EXPANDTABS), (std::vector<AnsiString>{"a\tb"}));
    TRect r{0, 0, 200, 20};
    c.DrawText("a\tb", r, DT_EXPANDTABS | DT_SINGLELINE);
    ASSERT_EQ(c.Ops().size(), 2u);
    EXPECT_EQ(c.Ops()[1].rect.Left, 48);
    TRect calc{0, 0, 200, 0};
    c.DrawText("a\tb", calc, DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(calc.Right, 54);

    // An ellipsis replaces what does not fit; a line that fits keeps all of it.
    EXPECT_EQ(c.LayoutLines("Totaalbedrag", 40, DT_END_ELLIPSIS | DT_SINGLELINE),
              (std::vector<AnsiString>{"Totaal..."}));
    EXPECT_EQ(c.LayoutLines("Totaal", 40, DT_END_ELLIPSIS | DT_SINGLELINE),
              (std::vector<AnsiString>{"Totaal"}));

    // DrawText clips to its rectangle unless DT_NOCLIP, and within an intersected clip.
    c.ClearOps();
    r = TRect{10, 10, 50, 30};
    c.DrawText("Totaalbedrag", r, DT_SINGLELINE);
    c.DrawText("Totaalbedrag", r, DT_SINGLELINE | DT_NOCLIP);
    c.IntersectClipRect(TRect{0, 0, 30, 30});
    c.DrawText("Totaalbedrag", r, DT_SINGLELINE);
    c.FillRect(TRect{0, 0, 100, 100});
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 30, 30));
    c.ResetClip();
    c.FillRect(TRect{0, 0, 100, 100});
    const auto& ops = c.Ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_TRUE(ops[0].clipped);
    EXPECT_EQ(ops[0].clip, r);
    EXPECT_FALSE(ops[1].clipped);
    EXPECT_EQ(ops[2].clip, Rect(10, 10, 30, 30));
    EXPECT_EQ(ops[3].clip, Rect(0, 0, 30, 30));
    EXPECT_FALSE(ops[4].clipped);

    // On a page whose y grows upwards the lines still run down the page.
    TRecordingDevice printer(PrinterCaps());
    c.SetDevice(&printer);
    c.SetMapMode(MM_HIMETRIC);
    c.Font()->SetSize(10 * 2540 / 300);
    TRect box{0, 0, 20000, -5000};
    int h = c.DrawText("een\r\ntwee", box, DT_CALCRECT | DT_LEFT);
    EXPECT_EQ(h, 840);
    EXPECT_EQ(box.Bottom, -840);
    box = TRect{0, 0, 20000, -5000};
    c.DrawText("een\r\ntwee", box, DT_LEFT | DT_NOCLIP);
    ASSERT_EQ(printer.Ops().size(), 2u);
    EXPECT_EQ(printer.Ops()[0].rect.Top, 0);
    EXPECT_EQ(printer.Ops()[1].rect.Top, 50);  // a line of 420 units is 49.6 dots
}

TEST(CanvasText, ExtTextOutFillsAndClipsAndTextRectFillsItsRectangle) {
    TCanvas c;
    c.Brush()->Color = clYellow;
    TRect r{0, 0, 30, 20};
    ExtTextOut(c.Handle(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "Totaalbedrag", 12, nullptr);
    ASSERT_EQ(c.Ops().size(), 2u);
    EXPECT_EQ(c.Ops()[0].kind, "FillRect");
    EXPECT_EQ(c.Ops()[0].rect, r);
    EXPECT_EQ(c.Ops()[0].color, clYellow);
    EXPECT_EQ(c.Ops()[1].kind, "ExtTextOut");
    EXPECT_TRUE(c.Ops()[1].clipped);
    EXPECT_EQ(c.Ops()[1].clip, r);

    // A transparent background leaves the cell unfilled; a clear brush does the same.
    c.ClearOps();
    SetBkMode(c.Handle(), TRANSPARENT);
    c.TextOut(0, 0, "a");
    SetBkMode(c.Handle(), OPAQUE);
    c.TextOut(0, 0, "a");
    c.Brush()->Style = bsClear;
    c.TextOut(0, 0, "a");
    c.TextRect(r, 1, 1, "a");
    c.Brush()->Style = bsSolid;
    c.TextRect(r, 1, 1, "a");
    ASSERT_EQ(c.Ops().size(), 5u);
    EXPECT_FALSE(c.Ops()[0].opaque);
    EXPECT_TRUE(c.Ops()[1].opaque);
    EXPECT_FALSE(c.Ops()[2].opaque);
    EXPECT_FALSE(c.Ops()[3].opaque);
    EXPECT_TRUE(c.Ops()[4].opaque);
    EXPECT_EQ(c.Ops()[4].rect, r);
    EXPECT_EQ(c.Ops()[4].origin, Point(1, 1));

    TSize size;
    ASSERT_TRUE(GetTextExtentPoint32(c.Handle(), "Abc", 3, &size));
    EXPECT_EQ(size, (TSize{18, 13}));
}

TEST(CanvasShapes, ShapesRecordTheirBoxesPensAndBrushes) {
    TCanvas c;
    c.Pen()->Color = clRed;
    c.Brush()->Color = clBlue;
    c.FrameRect(TRect{1, 2, 3, 4});
    c.RoundRect(0, 0, 50, 40, 10, 8);
    c.Ellipse(5, 5, 25, 15);
    c.Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    c.MoveTo(0, 5);
    c.LineTo(20, 5);
    const auto& ops = c.Ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, "FrameRect");
    EXPECT_EQ(ops[0].color, clBlue);
    EXPECT_EQ(ops[1].kind, "RoundRect");
    EXPECT_EQ(ops[1].points, (std::vector<TPoint>{{10, 8}}));
    EXPECT_EQ(ops[2].kind, "Ellipse");
    EXPECT_EQ(ops[2].rect, Rect(5, 5, 25, 15));
    EXPECT_EQ(ops[2].color, clRed);
    EXPECT_EQ(ops[3].kind, "Polyline");
    EXPECT_EQ(ops[3].rect, Rect(0, 0, 10, 10));
    EXPECT_EQ(ops[3].brush.Style, bsClear);
    EXPECT_EQ(ops[4].rect, Rect(0, 5, 20, 5));
    EXPECT_EQ(c.PenPos(), Point(20, 5));
}

TEST(SystemColours, ResolveThroughTheFixedTable) {
    struct Row {
        const char* why;
        TColor colour, rgb;
    };
    const Row rows[] = {
        {"button face is light grey", clBtnFace, 0xF0F0F0},
        {"window text is black", clWindowText, 0x000000},
        {"window is white", clWindow, 0xFFFFFF},
        {"highlight is blue, red in the low byte", clHighlight, 0xFF9933},
        {"info background is pale yellow", clInfoBk, 0xE1FFFF},
        {"plain colours stay as they are", clRed, clRed},
    };
    for (const Row& r : rows) EXPECT_EQ(ColorToRGB(r.colour), r.rgb) << r.why;
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
    EXPECT_EQ(GetSysColor(99), 0u);
}

#include "OrvUtil/KnopTekenen.h"

#include <gtest/gtest.h>

#include "Devudo/Verloop.h"
#include "devudo_fixture.h"
#include "draw/Bitmap.h"
#include "forms/TestDriver.h"

namespace {

TColor Rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

TEST(KnopKleuren, PressedAndDownShiftEachChannelBySixteenWithinRange) {
    TColor face = ColorToRGB(clBtnFace);
    auto shifted = [](TColor c, int d) {
        auto ch = [&](int s) { return std::clamp(((c >> s) & 0xFF) + d, 0, 255); };
        return Rgb(ch(0), ch(8), ch(16));
    };
    struct Case {
        const char* why;
        TColor got, want;
    } cases[] = {
        {"245 tops out, 100 rises", PressedColor(Rgb(245, 100, 240)), Rgb(255, 116, 255)},
        {"10 bottoms out, 100 falls", DownColor(Rgb(10, 100, 15)), Rgb(0, 84, 0)},
        {"a system colour is resolved first (pressed)", PressedColor(clBtnFace), shifted(face, 16)},
        {"a system colour is resolved first (down)", DownColor(clBtnFace), shifted(face, -16)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.why;
    EXPECT_GE(PressedColor(clBtnFace), 0) << "always a plain colour";
}

TEST(KnopKleuren, CaptionIsWhiteUpToLuminance128) {
    EXPECT_EQ(CaptionColor(Rgb(128, 128, 128)), clWhite);
    EXPECT_EQ(CaptionColor(Rgb(129, 129, 129)), clBlack);
    EXPECT_EQ(CaptionColor(clBtnFace), clBlack) << "the light scheme's button face";
    EXPECT_EQ(CaptionColor(Rgb(0, 0, 255)), clWhite);
    EXPECT_EQ(CaptionColor(Rgb(0, 255, 0)), clBlack);

    // The normal colour decides in every state, a pressed face that is light included.
    t_KnopKleuren k;
    k.normal = Rgb(128, 128, 128);
    k.pressed = clWhite;
    k.down = clWhite;
    for (t_KnopState s : {ksNormal, ksPressed, ksDown}) {
        TCanvas canvas;
        DrawKnop(&canvas, k, 0, 0, 80, 40, s, "OK", nullptr, 1, "Arial", 10, {});
        int texts = 0;
        for (const auto& op : canvas.Ops())
            if (op.kind == "DrawText") {
                ++texts;
                EXPECT_EQ(op.color, clWhite) << "state " << int(s);
            }
        EXPECT_EQ(texts, 1);
    }
}

TEST(KnopKleuren, ColourSetsAndTheirAssignment) {
    EXPECT_EQ(c_DefaultBtnColor.gradientBegin, 13883868);
    EXPECT_EQ(c_DefaultBtnColor.gradientEnd, 10267569);
    EXPECT_EQ(c_DefaultBtnDisabledColor.fontColor, clBtnShadow);
    EXPECT_EQ(c_DefaultOkColor.face, Rgb(64, 208, 64));
    EXPECT_EQ(c_DefaultAnnuleerColor.gradientEnd, Rgb(166, 40, 40));
    EXPECT_EQ(c_WachtrijBtnColor.gradientEnd, Rgb(208, 208, 0));
    EXPECT_EQ(c_BetaalWijzeColor.face, Rgb(0, 208, 208));
    EXPECT_EQ(c_BtnOranjeColor.face, 41215);
    EXPECT_EQ(c_BtnOranjeColor.gradientBegin, 49407);
    EXPECT_EQ(c_BtnBlauwColor.gradientBegin, Rgb(106, 218, 255));
    for (const ButtonColor* c : {&c_DefaultBtnColor, &c_DefaultOkColor, &c_BtnBlauwColor})
        EXPECT_EQ(c->gradientStyle, ButtonColor::gsVertical);
    ButtonColor standaard;
    EXPECT_EQ(standaard.face, clBtnFace);
    EXPECT_EQ(standaard.gradientStyle, ButtonColor::gsNone);
    EXPECT_EQ(standaard.fontColor, clBlack);

    struct Case {
        const char* why;
        int style;
        bool before, after;
        TGradientDirection direction;
    } cases[] = {
        {"style 0 switches the gradient off", 0, true, false, dVertical},
        {"style 1 horizontal", 1, false, true, dHorizontal},
        {"style 2 vertical", 2, false, true, dVertical},
        {"another style leaves the switch alone", 7, true, true, dVertical},
        {"another style leaves it off", 7, false, false, dVertical},
    };
    for (const auto& c : cases) {
        TCanvasButton b(nullptr);
        b.SetPaintGradient(c.before);
        ButtonColor set(Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), c.style, Rgb(10, 11, 12));
        set.AssignTo(&b);
        EXPECT_EQ(b.PaintGradient(), c.after) << c.why;
        EXPECT_EQ(b.Gradient()->Direction, c.direction) << c.why;
        EXPECT_EQ(b.Color(), Rgb(1, 2, 3)) << c.why;
        EXPECT_EQ(b.Gradient()->BeginColor, Rgb(4, 5, 6)) << c.why;
        EXPECT_EQ(b.Gradient()->EndColor, Rgb(7, 8, 9)) << c.why;
        EXPECT_EQ(b.Font()->Color(), Rgb(10, 11, 12)) << c.why;
    }
}

class AfbrekenTest : public ::testing::Test {
protected:
    // The width of a piece in the font Afbreken sets.
    int Breedte(const AnsiString& s) {
        canvas.Font()->SetName("Arial");
        canvas.Font()->SetSize(12);
        canvas.Font()->SetStyle({});
        return canvas.TextWidth(s);
    }
    AnsiString Breek(const AnsiString& text, int width) {
        return Afbreken(&canvas, text, width, "Arial", 12, {});
    }
    TCanvas canvas;
};

TEST_F(AfbrekenTest, BreaksAtTheLastPlaceThatFits) {
    struct Case {
        const char* why;
        AnsiString text;
        int width;
        AnsiString want;
    } cases[] = {
        {"fits: trimmed, otherwise unchanged", "  kort  en goed\t", Breedte("kort  en goed") + 1,
         "kort  en goed"},
        {"third word on its own line, the space dropped", "aap noot mies", Breedte("aap noot"),
         "aap noot\r\nmies"},
        {"a hyphen at the break is dropped", "zuurkool-stamppot", Breedte("zuurkool-"),
         "zuurkool\r\nstamppot"},
        {"a slash at the break stays", "koffie/thee", Breedte("koffie/"), "koffie/\r\nthee"},
        {"one long word has no place to break", "Hottentottententententoonstelling", 20,
         "Hottentottententententoonstelling"},
        // Cut without a break place, the separator that follows begins the next line.
        {"a word wider than the line gets its own line", "a Hottentottententententoonstelling b",
         Breedte("a Hotten"), "a\r\nHottentottententententoonstelling\r\n b"},
        {"accented letters are break places", "caf\xE9s", Breedte("caf"), "caf\xE9\r\ns"},
        {"the last piece is broken once more", "een twee drie vier", Breedte("een twee"),
         "een twee\r\ndrie\r\nvier"},
    };
    for (const auto& c : cases) EXPECT_EQ(Breek(c.text, c.width), c.want) << c.why;
    EXPECT_EQ(canvas.Font()->Size(), 12) << "the font stays set on the canvas";
    EXPECT_EQ(Breek("aap noot", -5), AnsiString("aap\r\n noot")) << "a width below zero ends";
}

TEST(DrawKnopCanvas, TwoLineCaptionIsCentredOnTwiceTheLineHeight) {
    TCanvas canvas;
    t_KnopKleuren k;
    DrawKnop(&canvas, k, 10, 20, 100, 60, ksNormal, "Twee\r\nregels", nullptr, 2, "Arial", 10, {});
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetSize(10);
    TSize extent;
    GetTextExtentPoint32(canvas.Handle(), "Twee\r\nregels", 12, &extent);
    int regel = extent.cy;
    std::vector<TCanvasOp> teksten;
    for (const auto& op : canvas.Ops())
        if (op.kind == "DrawText") teksten.push_back(op);
    ASSERT_EQ(teksten.size(), 2u);
    int top = 20 + 60 / 2 - (2 * regel + 1) / 2;
    EXPECT_EQ(teksten[0].rect.Top, top);
    EXPECT_EQ(teksten[1].rect.Top, top + regel);
    // The gradient fills from one pixel in, light at the top; the border follows.
    EXPECT_EQ(canvas.Ops().front().kind, "LineTo");
    EXPECT_EQ(canvas.Ops().front().rect, (TRect{11, 21, 110, 21}));
    EXPECT_EQ(canvas.Ops().front().color, Devudo::Lighten(clBtnFace, 0.8));
}

TEST(DrawKnopCanvas, DisabledCaptionHasAHighlightShadowAndPlainFace) {
    TCanvas canvas;
    t_KnopKleuren k;
    k.normal = clRed;
    DrawKnop(&canvas, k, 0, 0, 80, 40, ksDisabled, "Uit", nullptr, 1, "Arial", 10, {});
    std::vector<TCanvasOp> teksten;
    for (const auto& op : canvas.Ops())
        if (op.kind == "DrawText") teksten.push_back(op);
    ASSERT_EQ(teksten.size(), 2u);
    EXPECT_EQ(teksten[0].color, clBtnHighlight);
    EXPECT_EQ(teksten[1].color, clBtnShadow);
    EXPECT_EQ(teksten[0].rect.Left, teksten[1].rect.Left + 1);
    EXPECT_EQ(teksten[0].rect.Top, teksten[1].rect.Top + 1);
    EXPECT_EQ(canvas.Ops().front().color, Devudo::Lighten(clBtnFace, 0.8)) << "face of clBtnFace";

    // No caption without a font name, nor without a caption.
    TCanvas leeg;
    DrawKnop(&leeg, k, 0, 0, 80, 40, ksNormal, "Tekst", nullptr, 1, "", 10, {});
    DrawKnop(&leeg, k, 0, 0, 80, 40, ksNormal, "", nullptr, 1, "Arial", 10, {});
    for (const auto& op : leeg.Ops()) EXPECT_NE(op.kind, "DrawText");
}

TEST(DrawKnopCanvas, PictureKeepsItsAspectInsideTheBorder) {
    TCanvas canvas;
    Gdiplus::Bitmap plaatje(40, 20);
    DrawKnop(&canvas, t_KnopKleuren(), 0, 0, 100, 100, ksNormal, "", &plaatje, 10, "Arial", 10, {});
    const TCanvasOp* beeld = nullptr;
    for (const auto& op : canvas.Ops())
        if (op.pixels.data) beeld = &op;
    ASSERT_NE(beeld, nullptr);
    // Box 10..90: the picture is wider than the box's ratio, so it takes the box's width.
    EXPECT_EQ(beeld->rect, (TRect{10, 30, 90, 70}));
    EXPECT_EQ(beeld->source, (TRect{0, 0, 40, 20}));
    EXPECT_EQ(beeld->interpolation, TInterpolation::Bilinear);
}

TEST(DrawKnopCanvas, BorderLinesRaisedAndSunken) {
    auto lijnen = [](bool down, int width) {
        TCanvas c;
        DrawKnopRand(&c, 0, 0, 50, 30, down, clGray, clWhite, width);
        std::vector<TCanvasOp> l;
        for (const auto& op : c.Ops())
            if (op.kind == "LineTo") l.push_back(op);
        return l;
    };
    auto raised = lijnen(false, 2);
    ASSERT_EQ(raised.size(), 10u);  // highlight 2 x 2, shadow 2 x 2, the dark line 2
    EXPECT_EQ(raised[0].rect, (TRect{0, 29, 0, 0}));
    EXPECT_EQ(raised[0].color, clWhite);
    EXPECT_EQ(raised[4].rect, (TRect{49, 0, 49, 29}));
    EXPECT_EQ(raised[4].color, clGray);
    EXPECT_EQ(raised[8].rect, (TRect{50, 1, 50, 30}));
    EXPECT_EQ(raised[8].color, cl3DDkShadow);
    auto sunken = lijnen(true, 1);
    ASSERT_EQ(sunken.size(), 6u);
    EXPECT_EQ(sunken[0].rect, (TRect{0, 30, 0, 0}));
    EXPECT_EQ(sunken[0].color, clGray);
    EXPECT_EQ(sunken[2].rect, (TRect{1, 30, 1, 1}));
    EXPECT_EQ(sunken[2].color, cl3DDkShadow);
    EXPECT_EQ(sunken[4].rect, (TRect{50, 0, 50, 30}));
    EXPECT_EQ(sunken[4].color, clWhite);
}

// A button folder with the four images in it, found through the registry.
class KnopBeeldenTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        std::filesystem::create_directories(dir_ / "knoppen");
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("ButtonPath", (dir_ / "knoppen").c_str()));
        for (const char* naam : {"knop1_c.png", "knop1d_c.png", "knop1p_c.png"}) {
            TBitmap bmp(90, 52);
            bmp.Canvas()->Brush()->Color = Rgb(128, 128, 128);
            bmp.Canvas()->FillRect(TRect{0, 0, 90, 52});
            ASSERT_TRUE(bmp.SaveToPngFile(dir_ / ("knoppen/" + std::string(naam))));
        }
    }
};

TEST_F(KnopBeeldenTest, ButtonPathFromTheRegistry) {
    EXPECT_EQ(GetButtonPath(), AnsiString((dir_ / "knoppen").c_str()));
}

class ZonderKnopPad : public devudotest::AdminTest {};

TEST_F(ZonderKnopPad, ButtonPathElseUnderTheInstallation) {
    EXPECT_EQ(GetButtonPath(), "C:\\inst\\Buttons");
}

TEST_F(KnopBeeldenTest, OneTintedPainterPerColourAsPassed) {
    ButtonCache cache("knop1_c.png", 11, 79, 11, 41);
    ASSERT_NE(cache.Image(), nullptr);
    auto rood = cache.GetButtonForColor(clRed);
    EXPECT_EQ(cache.GetButtonForColor(clRed), rood) << "the same painter, shared";
    EXPECT_EQ(rood->RefCount(), 2) << "the cache's share and ours";
    ASSERT_NE(rood->GetImage(), nullptr);
    EXPECT_NE(rood->GetImage(), cache.Image()) << "its own tinted copy";
    auto* bmp = static_cast<Gdiplus::Bitmap*>(rood->GetImage());
    Gdiplus::Color px;
    bmp->GetPixel(45, 26, &px);
    EXPECT_GT(px.GetR(), px.GetB()) << "tinted red";
    // Black as a plain colour and a system colour that resolves to black are two entries.
    ASSERT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_NE(cache.GetButtonForColor(clBlack), cache.GetButtonForColor(clWindowText));
    EXPECT_EQ(cache.Count(), 3);

    ButtonCache ontbreekt("bestaat_niet.png", 1, 2, 1, 2);
    EXPECT_EQ(ontbreekt.Image(), nullptr);
    EXPECT_EQ(ontbreekt.GetButtonForColor(clRed)->GetImage(), nullptr) << "an empty painter, no crash";
}

TEST_F(KnopBeeldenTest, GdiplusButtonLayers) {
    auto teken = [](t_KnopState state, Gdiplus::Image* plaatje) {
        auto canvas = std::make_unique<TCanvas>();
        Gdiplus::Graphics g(canvas->Handle());
        t_KnopKleuren k;
        k.normal = clBlue;
        DrawKnop(&g, k, 5, 5, 120, 60, state, "Koffie", plaatje, 3, "Arial", 12, {fsBold});
        return canvas;
    };
    Gdiplus::Bitmap plaatje(10, 10);
    auto aantal = [](const TCanvas& c, const char* kind) {
        int n = 0;
        for (const auto& op : c.Ops()) n += op.kind == kind;
        return n;
    };
    auto normaal = teken(ksNormal, &plaatje);
    EXPECT_EQ(aantal(*normaal, "DrawText"), 1);
    const TCanvasOp* tekst = nullptr;
    for (const auto& op : normaal->Ops())
        if (op.kind == "DrawText") tekst = &op;
    EXPECT_EQ(tekst->color, clWhite) << "caption on blue";
    EXPECT_TRUE(tekst->fontStyle.Contains(fsBold));
    EXPECT_EQ(tekst->text, "Koffie");
    int beelden = 0;
    for (const auto& op : normaal->Ops()) beelden += op.pixels.data != nullptr;
    EXPECT_EQ(beelden, 9 + 1) << "nine pieces of the face and the picture";

    auto uit = teken(ksDisabled, &plaatje);
    EXPECT_EQ(aantal(*uit, "DrawText"), 0) << "no caption when disabled";
    int stukken = 0;
    for (const auto& op : uit->Ops()) stukken += op.pixels.data != nullptr;
    EXPECT_EQ(stukken, 9) << "the disabled face only, no picture";

    auto neer = teken(ksDown, nullptr);
    auto ingedrukt = teken(ksPressed, nullptr);
    int neerStukken = 0, ingedruktStukken = 0;
    for (const auto& op : neer->Ops()) neerStukken += op.pixels.data != nullptr;
    for (const auto& op : ingedrukt->Ops()) ingedruktStukken += op.pixels.data != nullptr;
    EXPECT_EQ(neerStukken, 18) << "face and the down overlay";
    EXPECT_EQ(ingedruktStukken, 18) << "face and the pressed overlay";
    EXPECT_EQ(ingedrukt->Ops().back().pixels.data != nullptr, true)
        << "the pressed overlay lies over the caption";
}

class PanelKnoppen : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 200);
        container = new TPanel(form);
        container->SetParent(form);
        container->SetBounds(0, 0, 400, 100);
        for (int tag : {-1, 0, 1, 2}) {
            auto* p = new TPanel(form);
            p->SetParent(container);
            p->SetBounds(10 + (tag + 1) * 90, 10, 80, 50);
            p->SetTag(tag);
            panels.push_back(p);
        }
        label = new TLabel(form);
        label->SetParent(panels[1]);
        label->SetBounds(10, 10, 40, 20);
        label->SetAutoSize(false);
        groep = std::make_unique<clBtnPnl>(container);
        groep->SetPanelSelect([this](TPanel* p, bool sel) { events.emplace_back(p->Tag(), sel); });
        form->Show();
    }
    void TearDown() override {
        groep.reset();
        delete form;
    }
    void Druk(TControl* c, int x, int y, int upX, int upY) {
        ASSERT_TRUE(c->OnMouseDown);
        c->OnMouseDown(c, mbLeft, {}, x, y);
        c->OnMouseUp(c, mbLeft, {}, upX, upY);
    }
    TestDriver driver;
    TForm* form = nullptr;
    TPanel* container = nullptr;
    std::vector<TPanel*> panels;
    TLabel* label = nullptr;
    std::unique_ptr<clBtnPnl> groep;
    std::vector<std::pair<intptr_t, bool>> events;
};

TEST_F(PanelKnoppen, PushToggleAndOtherTags) {
    EXPECT_FALSE(panels[0]->OnMouseDown) << "tag -1 is left alone";
    TPanel* push = panels[1];
    TPanel* toggle = panels[2];
    TPanel* anders = panels[3];

    driver.click(push);
    EXPECT_FALSE(groep->PanelIsDown(push)) << "a push button comes up at once";
    driver.click(label);
    driver.click(toggle);
    EXPECT_TRUE(groep->PanelIsDown(toggle));
    EXPECT_EQ(toggle->Color(), clYellow);
    driver.click(toggle);
    EXPECT_FALSE(groep->PanelIsDown(toggle));
    EXPECT_EQ(toggle->BevelOuter(), bvRaised);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (std::pair<intptr_t, bool>{0, true}));
    EXPECT_EQ(events[1], (std::pair<intptr_t, bool>{0, true})) << "a press on the label selects its panel";
    EXPECT_EQ(events[2], (std::pair<intptr_t, bool>{1, true}));
    EXPECT_EQ(events[3], (std::pair<intptr_t, bool>{1, false}));

    // Released outside: the toggle keeps its old look and nothing is called.
    events.clear();
    Druk(toggle, 5, 5, 200, 5);
    EXPECT_FALSE(groep->PanelIsDown(toggle));
    Druk(push, 5, 5, -1, 5);
    EXPECT_FALSE(groep->PanelIsDown(push));
    // Tag 2 flips its look on every press and never calls back.
    driver.click(anders);
    EXPECT_TRUE(groep->PanelIsDown(anders));
    driver.click(anders);
    EXPECT_FALSE(groep->PanelIsDown(anders));
    EXPECT_TRUE(events.empty());
    // The right button does nothing.
    toggle->OnMouseDown(toggle, mbRight, {}, 5, 5);
    EXPECT_FALSE(groep->PanelIsDown(toggle));
}

TEST_F(PanelKnoppen, WithoutBevelTheColourTellsTheLook) {
    groep->SetShowBevel(false);
    groep->SetBtnColor(clWhite, clLime);
    TPanel* toggle = panels[2];
    groep->SetPanelDown(toggle, true);
    EXPECT_EQ(toggle->BevelOuter(), bvRaised) << "no bevel feedback";
    EXPECT_TRUE(groep->PanelIsDown(toggle));
    EXPECT_TRUE(events.empty()) << "set by code: no callback";
    driver.click(toggle);
    EXPECT_EQ(toggle->Color(), clWhite);
    EXPECT_EQ(events.back(), (std::pair<intptr_t, bool>{1, false}));
}

}  // namespace

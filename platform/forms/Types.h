#pragma once
// Small value types of the screen model: points, rectangles, colours, key codes, shift states.
#include <cstdint>
#include <initializer_list>

using TColor = int32_t;
// System colours are negative, so they never equal an RGB value.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000), clBackground = clScrollBar | 1,
                 clActiveCaption = clScrollBar | 2, clInactiveCaption = clScrollBar | 3,
                 clWindow = clScrollBar | 5, clWindowText = clScrollBar | 8, clHighlight = clScrollBar | 13,
                 clHighlightText = clScrollBar | 14, clBtnFace = clScrollBar | 15,
                 clBtnShadow = clScrollBar | 16, clGrayText = clScrollBar | 17, clBtnText = clScrollBar | 18,
                 clInactiveCaptionText = clScrollBar | 19, clBtnHighlight = clScrollBar | 20,
                 cl3DDkShadow = clScrollBar | 21, clInfoBk = clScrollBar | 24, clNone = 0x1FFFFFFF,
                 clDefault = 0x20000000;

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}
inline TPoint Point(int x, int y) {
    return TPoint{x, y};
}

using WORD = uint16_t;

// Virtual key codes the screens test for.
enum : WORD {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_PRINT = 0x2A,
    VK_EXECUTE = 0x2B,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0,
};

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A small set of shift keys and mouse buttons: Contains, << and >>.
class TShiftState {
public:
    TShiftState() = default;
    TShiftState(std::initializer_list<TShiftStateItem> items) {
        for (auto i : items) bits_ |= bit(i);
    }
    bool Contains(TShiftStateItem i) const { return (bits_ & bit(i)) != 0; }
    TShiftState& operator<<(TShiftStateItem i) {
        bits_ |= bit(i);
        return *this;
    }
    TShiftState& operator>>(TShiftStateItem i) {
        bits_ &= static_cast<uint8_t>(~bit(i));
        return *this;
    }
    bool Empty() const { return bits_ == 0; }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;

private:
    static uint8_t bit(TShiftStateItem i) { return static_cast<uint8_t>(1u << static_cast<unsigned>(i)); }
    uint8_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A shortcut packs a virtual key (low byte) with scShift/scCtrl/scAlt in one WORD.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
inline TShortCut ShortCut(WORD key, TShiftState shift) {
    TShortCut s = key & 0xFF;
    if (shift.Contains(ssShift)) s |= scShift;
    if (shift.Contains(ssCtrl)) s |= scCtrl;
    if (shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

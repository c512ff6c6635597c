#include "screen/Painters.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "forms/Buttons.h"
#include "forms/CheckLst.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Grids.h"

namespace screen {

namespace {

struct Entry {
    std::function<bool(const TControl*)> matches;
    TPainter painter;
};

std::vector<Entry>& registry();

TColor sys(int index) {
    return static_cast<TColor>(GetSysColor(index));
}

// Flat borders: a one-pixel frame in the shadow colour, lighter for raised faces.
void frame(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->Color = color;
    c->Brush()->Style = bsSolid;
    c->FrameRect(r);
}

void fill(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->Color = color;
    c->Brush()->Style = bsSolid;
    c->FillRect(r);
}

void focusMark(TCanvas* c, const TRect& r) {
    c->Pen()->Color = clWindowText;
    c->Pen()->Style = psDot;
    c->Pen()->Width = 1;
    c->Brush()->Style = bsClear;
    c->Rectangle(r);
    c->Pen()->Style = psSolid;
    c->Brush()->Style = bsSolid;
}

void text(TCanvas* c, TControl* control, TRect r, const AnsiString& s, unsigned format,
          TColor color = clNone) {
    c->Font()->Assign(*control->Font());
    if (color != clNone) c->Font()->SetColor(color);
    if (!control->EnabledAllTheWay()) c->Font()->SetColor(clGrayText);
    c->SetBkMode(TRANSPARENT);
    c->Brush()->Style = bsClear;
    c->DrawText(s, r, format);
    c->Brush()->Style = bsSolid;
    c->SetBkMode(OPAQUE);
}

bool focused(TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    return w && w->Focused();
}

// Held down by the pointer, with the pointer still over it.
bool pressed(TControl* c) {
    if (Application->CaptureControl() != c) return false;
    TPoint p = c->ScreenToClient(Mouse->CursorPos());
    return c->ClientRect().Contains(p);
}

TRect inset(TRect r, int d) {
    return TRect{r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

void buttonFace(TCanvas* c, TControl* b, bool down, bool isDefault) {
    TRect r = b->ClientRect();
    fill(c, r, down ? sys(COLOR_BTNSHADOW) : b->Color());
    frame(c, r, isDefault || focused(b) ? clWindowText : sys(COLOR_BTNSHADOW));
    if (isDefault) frame(c, inset(r, 1), sys(COLOR_BTNSHADOW));
}

void checkMark(TCanvas* c, const TRect& box, TCheckBoxState state, bool enabled) {
    fill(c, box, enabled ? clWindow : clBtnFace);
    frame(c, box, sys(COLOR_BTNSHADOW));
    if (state == cbUnchecked) return;
    if (state == cbGrayed) {
        fill(c, inset(box, 3), clGrayText);
        return;
    }
    c->Pen()->Color = enabled ? clWindowText : clGrayText;
    c->Pen()->Width = 2;
    int l = box.Left, t = box.Top, s = box.Width();
    c->Polyline({TPoint{l + s / 5, t + s / 2}, TPoint{l + s * 2 / 5, t + s * 3 / 4},
                 TPoint{l + s * 4 / 5, t + s / 4}});
    c->Pen()->Width = 1;
}

void radioMark(TCanvas* c, const TRect& box, bool checked, bool enabled) {
    c->Pen()->Color = sys(COLOR_BTNSHADOW);
    c->Brush()->Color = enabled ? clWindow : clBtnFace;
    c->Ellipse(box.Left, box.Top, box.Right, box.Bottom);
    if (!checked) return;
    c->Brush()->Color = enabled ? clWindowText : clGrayText;
    c->Pen()->Color = c->Brush()->Color;
    TRect d = inset(box, 4);
    c->Ellipse(d.Left, d.Top, d.Right, d.Bottom);
}

// The box of a check or radio mark, the text beside it.
void markedControl(TCanvas* c, TControl* ctl, bool radio, TCheckBoxState state, bool leftText) {
    if (ctl->Color() != clNone) fill(c, ctl->ClientRect(), ctl->Color());
    int h = ctl->Height();
    int s = 13;
    int boxLeft = leftText ? ctl->Width() - s - 1 : 1;
    TRect box{boxLeft, (h - s) / 2, boxLeft + s, (h - s) / 2 + s};
    bool enabled = ctl->EnabledAllTheWay();
    if (radio)
        radioMark(c, box, state == cbChecked, enabled);
    else
        checkMark(c, box, state, enabled);
    TRect tr = leftText ? TRect{0, 0, boxLeft - 4, h} : TRect{box.Right + 4, 0, ctl->Width(), h};
    text(c, ctl, tr, ctl->Caption(), DT_SINGLELINE | DT_VCENTER | (leftText ? DT_RIGHT : DT_LEFT));
    if (focused(ctl) && !ctl->Caption().IsEmpty()) {
        TRect calc = tr;
        c->DrawText(ctl->Caption(), calc, DT_SINGLELINE | DT_CALCRECT);
        int top = (h - calc.Height()) / 2 - 1;
        int left = leftText ? tr.Right - calc.Width() - 1 : tr.Left - 1;
        focusMark(c, TRect{left, top, left + calc.Width() + 2, top + calc.Height() + 2});
    }
}

void sunkenBox(TCanvas* c, TControl* ctl, TColor background) {
    TRect r = ctl->ClientRect();
    fill(c, r, ctl->EnabledAllTheWay() ? background : clBtnFace);
    frame(c, r, focused(ctl) ? clHighlight : sys(COLOR_BTNSHADOW));
}

// A row of a list: the highlight when selected, the text inside.
void listRow(TCanvas* c, TControl* ctl, TRect r, const AnsiString& s, bool selected, bool focusedRow) {
    if (selected) fill(c, r, clHighlight);
    text(c, ctl, TRect{r.Left + 2, r.Top, r.Right - 2, r.Bottom}, s, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
         selected ? clHighlightText : clNone);
    if (focusedRow) focusMark(c, r);
}

void paintEdit(TCustomEdit* e, TCanvas* c, bool multiLine) {
    sunkenBox(c, e, e->Color());
    AnsiString shown = e->Text();
    if (!multiLine && e->PasswordChar())
        shown = AnsiString(std::string(static_cast<size_t>(shown.Length()), e->PasswordChar()));
    c->Font()->Assign(*e->Font());
    int lineH = c->TextHeight("0");
    int pad = 3;
    int selStart = e->SelStart(), selEnd = e->SelStart() + e->SelLength();
    bool hasFocus = e->Focused();
    // Lines as the text holds them (CR LF), each with its offset in the text.
    std::vector<std::pair<int, AnsiString>> lines;
    if (multiLine) {
        const std::string& s = shown.str();
        size_t start = 0;
        for (;;) {
            size_t end = s.find("\r\n", start);
            lines.emplace_back(
                static_cast<int>(start),
                AnsiString(s.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos) break;
            start = end + 2;
        }
    } else {
        lines.emplace_back(0, shown);
    }
    int y = multiLine ? pad : (e->Height() - lineH) / 2;
    // A single line scrolls so the caret stays in view.
    int scroll = 0;
    if (!multiLine && hasFocus) {
        int caretX = c->TextWidth(shown.SubString(1, selStart));
        int room = e->Width() - 2 * pad;
        if (caretX > room) scroll = caretX - room + 1;
    }
    c->SetBkMode(TRANSPARENT);
    for (auto& [offset, line] : lines) {
        int x = pad - scroll;
        int len = line.Length();
        int a = std::clamp(selStart - offset, 0, len), b = std::clamp(selEnd - offset, 0, len);
        if (hasFocus && b > a) {
            int x0 = x + c->TextWidth(line.SubString(1, a));
            int x1 = x + c->TextWidth(line.SubString(1, b));
            fill(c, TRect{x0, y, x1, y + lineH}, clHighlight);
        }
        c->Font()->SetColor(e->EnabledAllTheWay() ? e->Font()->Color() : clGrayText);
        if (hasFocus && b > a) {
            c->Brush()->Style = bsClear;
            c->TextOut(x, y, line.SubString(1, a));
            c->Font()->SetColor(clHighlightText);
            c->TextOut(x + c->TextWidth(line.SubString(1, a)), y, line.SubString(a + 1, b - a));
            c->Font()->SetColor(e->Font()->Color());
            c->TextOut(x + c->TextWidth(line.SubString(1, b)), y, line.SubString(b + 1, len - b));
        } else {
            c->Brush()->Style = bsClear;
            c->TextOut(x, y, line);
        }
        // The caret sits at the end of the selection the user moved.
        if (hasFocus && selEnd - offset >= 0 && selEnd - offset <= len && (e->SelLength() == 0)) {
            int cx = x + c->TextWidth(line.SubString(1, selEnd - offset));
            fill(c, TRect{cx, y, cx + 1, y + lineH}, clWindowText);
        }
        y += lineH;
        if (y > e->Height()) break;
    }
    c->Brush()->Style = bsSolid;
    c->SetBkMode(OPAQUE);
}

void paintTabs(TCanvas* c, TControl* ctl, int count, int active, const std::function<TRect(int)>& rectOf,
               const std::function<AnsiString(int)>& captionOf, int tabHeight) {
    fill(c, ctl->ClientRect(), clBtnFace);
    TRect body{0, tabHeight + 2, ctl->Width(), ctl->Height()};
    frame(c, body, sys(COLOR_BTNSHADOW));
    for (int i = 0; i < count; ++i) {
        TRect r = rectOf(i);
        if (i == active) r = TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1};
        fill(c, r, i == active ? clWindow : clBtnFace);
        frame(c, r, sys(COLOR_BTNSHADOW));
        if (i == active) fill(c, TRect{r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom + 1}, clWindow);
        text(c, ctl, r, captionOf(i), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (i == active && focused(ctl)) focusMark(c, inset(r, 2));
    }
}

// ---- the standard painters ----

void paintPlain(TControl* ctl, TCanvas* c) {
    if (ctl->Color() != clNone) fill(c, ctl->ClientRect(), ctl->Color());
}

void paintSelf(TControl* ctl, TCanvas*) {
    if (auto* g = dynamic_cast<TGraphicControl*>(ctl)) g->Paint();
    if (auto* w = dynamic_cast<TCustomControl*>(ctl)) w->Paint();
}

void paintLabel(TControl* ctl, TCanvas* c) {
    auto* l = static_cast<TCustomLabel*>(ctl);
    if (!l->Transparent()) fill(c, l->ClientRect(), l->Color());
    unsigned format = (l->WordWrap() ? DT_WORDBREAK : 0u) | (l->ShowAccelChar() ? 0u : DT_NOPREFIX);
    format |= l->Alignment() == taRightJustify ? DT_RIGHT : l->Alignment() == taCenter ? DT_CENTER : DT_LEFT;
    TRect r = l->ClientRect();
    if (l->Layout() != tlTop) {
        TRect calc = r;
        c->Font()->Assign(*l->Font());
        c->DrawText(l->Caption(), calc, format | DT_CALCRECT);
        int dy = r.Height() - calc.Height();
        r.Top += l->Layout() == tlCenter ? dy / 2 : dy;
    }
    text(c, l, r, l->Caption(), format);
}

void paintPanel(TControl* ctl, TCanvas* c) {
    auto* p = static_cast<TCustomPanel*>(ctl);
    p->Paint();
    TRect r = p->ClientRect();
    for (TBevelCut cut : {p->BevelOuter(), p->BevelInner()}) {
        if (cut == bvNone) continue;
        if (cut != bvSpace) frame(c, r, cut == bvRaised ? sys(COLOR_BTNSHADOW) : clWindowText);
        r = inset(r, p->BevelWidth());
    }
}

void paintBevel(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TBevel*>(ctl);
    TColor col = sys(COLOR_BTNSHADOW);
    int w = b->Width(), h = b->Height();
    switch (b->Shape()) {
        case bsBox:
        case bsFrame:
            frame(c, b->ClientRect(), col);
            break;
        case bsTopLine:
            fill(c, TRect{0, 0, w, 1}, col);
            break;
        case bsBottomLine:
            fill(c, TRect{0, h - 1, w, h}, col);
            break;
        case bsLeftLine:
            fill(c, TRect{0, 0, 1, h}, col);
            break;
        case bsRightLine:
            fill(c, TRect{w - 1, 0, w, h}, col);
            break;
        case bsSpacer:
            break;
    }
}

void paintButton(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TButton*>(ctl);
    bool down = pressed(b);
    buttonFace(c, b, down, b->Default());
    TRect r = b->ClientRect();
    if (down) r = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
    text(c, b, r, b->Caption(), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (b->Focused()) focusMark(c, inset(b->ClientRect(), 3));
}

void paintSpeedButton(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TSpeedButton*>(ctl);
    bool down = b->Down() || pressed(b);
    if (!b->Flat() || down) buttonFace(c, b, down, false);
    text(c, b, b->ClientRect(), b->Caption(), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void paintToolButton(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TToolButton*>(ctl);
    bool down = b->Down() || pressed(b);
    if (down) buttonFace(c, b, true, false);
    text(c, b, b->ClientRect(), b->Caption(), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void paintCheckBox(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TCustomCheckBox*>(ctl);
    markedControl(c, b, false, b->State(), b->Alignment() == taLeftJustify);
}

void paintRadio(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TRadioButton*>(ctl);
    markedControl(c, b, true, b->Checked() ? cbChecked : cbUnchecked, false);
}

void paintGroupBox(TControl* ctl, TCanvas* c) {
    fill(c, ctl->ClientRect(), ctl->Color());
    c->Font()->Assign(*ctl->Font());
    int th = c->TextHeight("0");
    frame(c, TRect{0, th / 2, ctl->Width(), ctl->Height()}, sys(COLOR_BTNSHADOW));
    if (!ctl->Caption().IsEmpty()) {
        int w = c->TextWidth(ctl->Caption());
        fill(c, TRect{6, 0, 10 + w, th}, ctl->Color());
        text(c, ctl, TRect{8, 0, 10 + w, th}, ctl->Caption(), DT_SINGLELINE);
    }
}

void paintEditControl(TControl* ctl, TCanvas* c) {
    paintEdit(static_cast<TCustomEdit*>(ctl), c, false);
}

void paintMemo(TControl* ctl, TCanvas* c) {
    paintEdit(static_cast<TCustomEdit*>(ctl), c, true);
}

void paintListBox(TControl* ctl, TCanvas* c) {
    auto* l = static_cast<TCustomListBox*>(ctl);
    sunkenBox(c, l, l->Color());
    auto* checks = dynamic_cast<TCheckListBox*>(l);
    for (int i = l->TopIndex(); i < l->Items()->GetCount(); ++i) {
        TRect r = l->ItemRect(i);
        if (r.Top >= l->Height()) break;
        r.Left += 1;
        r.Right -= 1;
        if (checks) {
            int s = std::min(13, r.Height() - 2);
            TRect box{r.Left + 2, r.Top + (r.Height() - s) / 2, r.Left + 2 + s,
                      r.Top + (r.Height() - s) / 2 + s};
            checkMark(c, box, checks->State(i), checks->ItemEnabled(i) && l->EnabledAllTheWay());
            r.Left = box.Right + 2;
        }
        listRow(c, l, r, l->Items()->Get(i), l->Selected(i), l->Focused() && i == l->ItemIndex());
    }
}

void paintComboBox(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TCustomComboBox*>(ctl);
    sunkenBox(c, b, b->Color());
    TRect btn{b->Width() - DropButtonWidth, 1, b->Width() - 1, b->Height() - 1};
    fill(c, btn, clBtnFace);
    // The arrow of the drop button.
    c->Brush()->Color = b->EnabledAllTheWay() ? clWindowText : clGrayText;
    c->Pen()->Color = c->Brush()->Color;
    int cx = (btn.Left + btn.Right) / 2, cy = (btn.Top + btn.Bottom) / 2;
    c->Polygon({TPoint{cx - 4, cy - 2}, TPoint{cx + 4, cy - 2}, TPoint{cx, cy + 2}});
    TRect tr{3, 0, btn.Left - 1, b->Height()};
    bool hot = b->Focused() && b->Style() == csDropDownList;
    if (hot) fill(c, TRect{2, 2, btn.Left - 1, b->Height() - 2}, clHighlight);
    text(c, b, tr, b->Text(), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, hot ? clHighlightText : clNone);
}

void paintGrid(TControl* ctl, TCanvas* c) {
    auto* g = static_cast<TCustomGrid*>(ctl);
    fill(c, g->ClientRect(), g->Color());
    // A grid class of another package draws its cells itself (DrawCell).
    auto* sg = typeid(*g) == typeid(TStringGrid) ? static_cast<TStringGrid*>(g) : nullptr;
    if (!sg || sg->OnDrawCell) {
        // The owner draws the cells.
        g->Paint();
    } else {
        for (int r = 0; r < g->RowCount(); ++r)
            for (int col = 0; col < g->ColCount(); ++col) {
                TRect rect = g->CellRect(col, r);
                if (rect.Width() <= 0 || rect.Height() <= 0) continue;
                bool fixed = col < g->FixedCols() || r < g->FixedRows();
                bool current = r == g->Row() && (col == g->Col() || g->Options().count(goRowSelect));
                TColor back = fixed ? clBtnFace : current ? clHighlight : g->Color();
                fill(c, rect, back);
                text(c, g, TRect{rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom}, sg->Cells(col, r),
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, current && !fixed ? clHighlightText : clNone);
            }
    }
    // Grid lines right and below every cell.
    int lw = std::max(1, g->GridLineWidth());
    for (int r = 0; r < g->RowCount(); ++r)
        for (int col = 0; col < g->ColCount(); ++col) {
            TRect rect = g->CellRect(col, r);
            if (rect.Width() <= 0 || rect.Height() <= 0) continue;
            fill(c, TRect{rect.Right, rect.Top, rect.Right + lw, rect.Bottom + lw}, sys(COLOR_BTNSHADOW));
            fill(c, TRect{rect.Left, rect.Bottom, rect.Right + lw, rect.Bottom + lw}, sys(COLOR_BTNSHADOW));
        }
    if (g->Focused()) {
        TRect cur = g->CellRect(g->Col(), g->Row());
        if (cur.Width() > 0) focusMark(c, cur);
    }
    frame(c, g->ClientRect(), sys(COLOR_BTNSHADOW));
}

void paintTreeView(TControl* ctl, TCanvas* c) {
    auto* t = static_cast<TCustomTreeView*>(ctl);
    sunkenBox(c, t, t->Color());
    int h = t->ItemHeight();
    int y = 0;
    std::vector<TTreeNode*> nodes = t->VisibleNodes();
    TTreeNode* top = t->TopItem();
    auto first = std::find(nodes.begin(), nodes.end(), top);
    if (first == nodes.end()) first = nodes.begin();
    for (auto it = first; it != nodes.end() && y < t->Height(); ++it, y += h) {
        TTreeNode* n = *it;
        int level = n->Level() + (t->ShowRoot() ? 1 : 0);
        int x = level * t->Indent();
        if (t->ShowButtons() && n->HasChildren() && (n->Level() > 0 || t->ShowRoot())) {
            int bx = x - t->Indent() / 2, by = y + h / 2;
            TRect box{bx - 4, by - 4, bx + 5, by + 5};
            fill(c, box, clWindow);
            frame(c, box, sys(COLOR_BTNSHADOW));
            fill(c, TRect{bx - 2, by, bx + 3, by + 1}, clWindowText);
            if (!n->Expanded()) fill(c, TRect{bx, by - 2, bx + 1, by + 3}, clWindowText);
        }
        c->Font()->Assign(*t->Font());
        int w = c->TextWidth(n->Text()) + 4;
        bool sel = n == t->Selected() && (t->Focused() || !t->HideSelection());
        listRow(c, t, TRect{x, y, x + w, y + h}, n->Text(), sel, false);
    }
}

void paintListView(TControl* ctl, TCanvas* c) {
    auto* l = static_cast<TCustomListView*>(ctl);
    sunkenBox(c, l, l->Color());
    bool report = l->ViewStyle() == vsReport;
    if (report) {
        int x = 0, hh = l->HeaderHeight();
        for (int i = 0; i < l->Columns()->Count(); ++i) {
            TListColumn* col = l->Columns()->Items(i);
            TRect r{x, 0, x + col->Width(), hh};
            fill(c, r, clBtnFace);
            frame(c, r, sys(COLOR_BTNSHADOW));
            text(c, l, TRect{r.Left + 4, 0, r.Right - 2, hh}, col->Caption(), DT_SINGLELINE | DT_VCENTER);
            x += col->Width();
        }
    }
    for (int i = 0; i < l->Items()->Count(); ++i) {
        TRect r = l->ItemRect(i);
        if (r.Top >= l->Height()) break;
        TListItem* item = l->Items()->Item(i);
        bool sel = item->Selected();
        int x = r.Left;
        if (l->Checkboxes()) {
            int s = std::min(13, r.Height() - 2);
            TRect box{x + 2, r.Top + (r.Height() - s) / 2, x + 2 + s, r.Top + (r.Height() - s) / 2 + s};
            checkMark(c, box, item->Checked() ? cbChecked : cbUnchecked, l->EnabledAllTheWay());
            x = box.Right + 2;
        }
        if (!report || l->Columns()->Count() == 0) {
            listRow(c, l, TRect{x, r.Top, r.Right, r.Bottom}, item->Caption(), sel, false);
            continue;
        }
        int colX = 0;
        for (int k = 0; k < l->Columns()->Count(); ++k) {
            int w = l->Columns()->Items(k)->Width();
            AnsiString s =
                k == 0 ? item->Caption()
                       : (k - 1 < item->SubItems()->GetCount() ? item->SubItems()->Get(k - 1) : AnsiString());
            bool hi = sel && (k == 0 || l->RowSelect());
            TRect cell{k == 0 ? x : colX, r.Top, colX + w, r.Bottom};
            listRow(c, l, cell, s, hi, false);
            colX += w;
        }
    }
}

void paintPageControl(TControl* ctl, TCanvas* c) {
    auto* p = static_cast<TPageControl*>(ctl);
    std::vector<TTabSheet*> tabs;
    for (int i = 0; i < p->PageCount(); ++i)
        if (p->Pages(i)->TabVisible()) tabs.push_back(p->Pages(i));
    int active = -1;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == p->ActivePage()) active = static_cast<int>(i);
    paintTabs(
        c, p, static_cast<int>(tabs.size()), active, [p](int i) { return p->TabRect(i); },
        [&tabs](int i) { return tabs[static_cast<size_t>(i)]->Caption(); }, p->TabHeight());
}

int tabControlTabHeight(const TTabControl* t) {
    return t->Font()->TextHeight("0") + 7;
}

std::vector<TRect> tabControlRects(TTabControl* t) {
    std::vector<TRect> rects;
    int x = 2, th = tabControlTabHeight(t);
    for (int i = 0; i < t->Tabs()->GetCount(); ++i) {
        int w = t->Font()->TextWidth(t->Tabs()->Get(i)) + 12;
        rects.push_back(TRect{x, 2, x + w, 2 + th});
        x += w;
    }
    return rects;
}

void paintTabControl(TControl* ctl, TCanvas* c) {
    auto* t = static_cast<TTabControl*>(ctl);
    std::vector<TRect> rects = tabControlRects(t);
    paintTabs(
        c, t, t->Tabs()->GetCount(), t->TabIndex(), [&rects](int i) { return rects[static_cast<size_t>(i)]; },
        [t](int i) { return t->Tabs()->Get(i); }, tabControlTabHeight(t));
}

void paintProgressBar(TControl* ctl, TCanvas* c) {
    auto* p = static_cast<TProgressBar*>(ctl);
    TRect r = p->ClientRect();
    fill(c, r, clWindow);
    frame(c, r, sys(COLOR_BTNSHADOW));
    int range = p->Max() - p->Min();
    double part = range > 0 ? std::clamp(double(p->Position() - p->Min()) / range, 0.0, 1.0) : 0.0;
    TRect in = inset(r, 2);
    if (p->Orientation() == pbHorizontal)
        in.Right = in.Left + static_cast<int>(in.Width() * part + 0.5);
    else
        in.Top = in.Bottom - static_cast<int>(in.Height() * part + 0.5);
    if (in.Width() > 0 && in.Height() > 0) fill(c, in, clHighlight);
}

void paintStatusBar(TControl* ctl, TCanvas* c) {
    auto* s = static_cast<TStatusBar*>(ctl);
    fill(c, s->ClientRect(), s->Color());
    fill(c, TRect{0, 0, s->Width(), 1}, sys(COLOR_BTNSHADOW));
    if (s->SimplePanel() || s->PanelCount() == 0) {
        text(c, s, TRect{4, 1, s->Width() - 4, s->Height()},
             s->SimplePanel() ? s->SimpleText() : s->Caption(), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return;
    }
    int x = 0;
    for (int i = 0; i < s->PanelCount(); ++i) {
        TStatusPanel* p = s->Panels(i);
        int w = i == s->PanelCount() - 1 ? s->Width() - x : p->Width();
        TRect r{x, 2, x + w - 2, s->Height()};
        frame(c, r, sys(COLOR_BTNSHADOW));
        unsigned a = p->Alignment() == taRightJustify ? DT_RIGHT
                     : p->Alignment() == taCenter     ? DT_CENTER
                                                      : DT_LEFT;
        text(c, s, TRect{r.Left + 3, r.Top, r.Right - 3, r.Bottom}, p->Text(),
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | a);
        x += w;
    }
}

// Six weeks of seven days under a title row and a row of day names, Monday first.
struct CalendarLayout {
    int titleH, dayNamesH, cellW, cellH;
    TDateTime firstCell;
};

CalendarLayout calendarLayout(const TControl* ctl, TDateTime date) {
    CalendarLayout l{};
    int th = ctl->Font()->TextHeight("0");
    l.titleH = th + 8;
    l.dayNamesH = th + 4;
    l.cellW = std::max(1, ctl->Width() / 7);
    l.cellH = std::max(1, (ctl->Height() - l.titleH - l.dayNamesH) / 6);
    Word y, m, d;
    DecodeDate(date, y, m, d);
    TDateTime first = EncodeDate(y, m, 1);
    int dow = (first.DayOfWeek() + 5) % 7;  // Monday 0 .. Sunday 6
    l.firstCell = TDateTime(first.Val - dow);
    return l;
}

void paintMonthCalendar(TControl* ctl, TCanvas* c) {
    auto* m = static_cast<TMonthCalendar*>(ctl);
    fill(c, m->ClientRect(), clWindow);
    frame(c, m->ClientRect(), sys(COLOR_BTNSHADOW));
    CalendarLayout l = calendarLayout(m, m->Date());
    Word year, month, day;
    DecodeDate(m->Date(), year, month, day);
    fill(c, TRect{1, 1, m->Width() - 1, l.titleH}, clActiveCaption);
    text(c, m, TRect{0, 0, m->Width(), l.titleH}, FormatDateTime("mmmm yyyy", m->Date()),
         DT_SINGLELINE | DT_CENTER | DT_VCENTER, clHighlightText);
    static const char* names[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
    for (int i = 0; i < 7; ++i)
        text(c, m, TRect{i * l.cellW, l.titleH, (i + 1) * l.cellW, l.titleH + l.dayNamesH}, names[i],
             DT_SINGLELINE | DT_CENTER | DT_VCENTER, clGrayText);
    for (int k = 0; k < 42; ++k) {
        TDateTime d(l.firstCell.Val + k);
        Word dy, dm, dd;
        DecodeDate(d, dy, dm, dd);
        int top = l.titleH + l.dayNamesH + (k / 7) * l.cellH;
        TRect r{(k % 7) * l.cellW, top, (k % 7 + 1) * l.cellW, top + l.cellH};
        bool today = dm == month && dd == day;
        if (today) fill(c, inset(r, 1), clHighlight);
        text(c, m, r, AnsiString(std::to_string(dd)), DT_SINGLELINE | DT_CENTER | DT_VCENTER,
             today         ? clHighlightText
             : dm == month ? clWindowText
                           : clGrayText);
    }
    if (m->Focused()) focusMark(c, inset(m->ClientRect(), 1));
}

void paintDateTimePicker(TControl* ctl, TCanvas* c) {
    auto* d = static_cast<TDateTimePicker*>(ctl);
    sunkenBox(c, d, clWindow);
    int x = 3;
    if (d->ShowCheckbox()) {
        int s = 13;
        checkMark(c, TRect{3, (d->Height() - s) / 2, 3 + s, (d->Height() - s) / 2 + s},
                  d->Checked() ? cbChecked : cbUnchecked, d->EnabledAllTheWay());
        x += s + 4;
    }
    AnsiString s = d->Kind() == dtkDate ? DateToStr(d->DateTime()) : TimeToStr(d->DateTime());
    text(c, d, TRect{x, 0, d->Width() - 3, d->Height()}, s, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void paintUpDown(TControl* ctl, TCanvas* c) {
    int w = ctl->Width(), h = ctl->Height();
    for (int half = 0; half < 2; ++half) {
        TRect r{0, half * h / 2, w, (half + 1) * h / 2};
        fill(c, r, clBtnFace);
        frame(c, r, sys(COLOR_BTNSHADOW));
        int cx = w / 2, cy = (r.Top + r.Bottom) / 2;
        c->Brush()->Color = ctl->EnabledAllTheWay() ? clWindowText : clGrayText;
        c->Pen()->Color = c->Brush()->Color;
        if (half == 0)
            c->Polygon({TPoint{cx - 3, cy + 1}, TPoint{cx + 3, cy + 1}, TPoint{cx, cy - 2}});
        else
            c->Polygon({TPoint{cx - 3, cy - 1}, TPoint{cx + 3, cy - 1}, TPoint{cx, cy + 2}});
    }
}

void registerStandard(std::vector<Entry>& r) {
    auto add = [&r](auto matcher, TPainter p) { r.push_back(Entry{matcher, std::move(p)}); };
#define ZT_PAINTER(T, fn) add([](const TControl* c) { return dynamic_cast<const T*>(c) != nullptr; }, fn)
    ZT_PAINTER(TControl, paintPlain);
    ZT_PAINTER(TGraphicControl, paintSelf);
    ZT_PAINTER(TCustomControl, [](TControl* ctl, TCanvas* c) {
        paintPlain(ctl, c);
        paintSelf(ctl, c);
    });
    // Labels and panels of other packages paint themselves (their Paint); the model's own get
    // the full look.
    ZT_PAINTER(TCustomLabel, [](TControl* ctl, TCanvas* c) {
        if (!static_cast<TCustomLabel*>(ctl)->Transparent()) fill(c, ctl->ClientRect(), ctl->Color());
        paintSelf(ctl, c);
    });
    add([](const TControl* c) { return typeid(*c) == typeid(TLabel) || typeid(*c) == typeid(TCustomLabel); },
        paintLabel);
    ZT_PAINTER(TCustomPanel, paintSelf);
    add([](const TControl* c) { return typeid(*c) == typeid(TPanel) || typeid(*c) == typeid(TCustomPanel); },
        paintPanel);
    ZT_PAINTER(TBevel, paintBevel);
    ZT_PAINTER(TButton, paintButton);
    ZT_PAINTER(TSpeedButton, paintSpeedButton);
    ZT_PAINTER(TToolButton, paintToolButton);
    ZT_PAINTER(TCustomCheckBox, paintCheckBox);
    ZT_PAINTER(TRadioButton, paintRadio);
    ZT_PAINTER(TGroupBox, paintGroupBox);
    ZT_PAINTER(TCustomEdit, paintEditControl);
    ZT_PAINTER(TCustomMemo, paintMemo);
    ZT_PAINTER(TCustomListBox, paintListBox);
    ZT_PAINTER(TCustomComboBox, paintComboBox);
    ZT_PAINTER(TCustomGrid, paintGrid);
    ZT_PAINTER(TCustomTreeView, paintTreeView);
    ZT_PAINTER(TCustomListView, paintListView);
    ZT_PAINTER(TPageControl, paintPageControl);
    ZT_PAINTER(TTabControl, paintTabControl);
    ZT_PAINTER(TProgressBar, paintProgressBar);
    ZT_PAINTER(TStatusBar, paintStatusBar);
    ZT_PAINTER(TMonthCalendar, paintMonthCalendar);
    ZT_PAINTER(TDateTimePicker, paintDateTimePicker);
    ZT_PAINTER(TUpDown, paintUpDown);
#undef ZT_PAINTER
}

std::vector<Entry>& registry() {
    static auto* r = [] {
        auto* v = new std::vector<Entry>;
        registerStandard(*v);
        return v;
    }();
    return *r;
}

}  // namespace

// The painter found for each class, so a frame finds a control's painter without trying every
// registered class. A registration forgets what was found.
static std::unordered_map<std::type_index, size_t>& found() {
    static auto* m = new std::unordered_map<std::type_index, size_t>;
    return *m;
}

void RegisterPainterFor(std::function<bool(const TControl*)> matches, TPainter painter) {
    registry().push_back(Entry{std::move(matches), std::move(painter)});
    found().clear();
}

const TPainter& PainterFor(const TControl* c) {
    auto& r = registry();
    std::type_index cls(typeid(*c));
    if (auto f = found().find(cls); f != found().end()) return r[f->second].painter;
    size_t index = 0;
    for (size_t i = r.size(); i-- > 0;)
        if (r[i].matches(c)) {
            index = i;
            break;
        }
    found().emplace(cls, index);
    return r[index].painter;
}

TCanvas* CanvasFor(TControl* c, TCanvas* shared) {
    if (auto* g = dynamic_cast<TGraphicControl*>(c)) return g->Canvas();
    if (auto* w = dynamic_cast<TCustomControl*>(c)) return w->Canvas();
    return shared;
}

// ---- form frames and menus ----

namespace {
constexpr int CloseBoxWidth = 24;
}

TRect CloseBoxRect(const TCustomForm* f) {
    int ch = f->CaptionHeight();
    if (ch == 0) return TRect{};
    int b = f->BorderSize();
    return TRect{f->Width() - b - CloseBoxWidth, b, f->Width() - b, b + ch};
}

// Menu items sit in the caption bar after the title.
static std::vector<std::pair<TMenuItem*, TRect>> menuBar(const TCustomForm* f) {
    std::vector<std::pair<TMenuItem*, TRect>> out;
    TMainMenu* m = f->Menu();
    if (!m || f->CaptionHeight() == 0) return out;
    int b = f->BorderSize();
    int x = b + 8 + f->Font()->TextWidth(f->Caption()) + 24;
    for (int i = 0; i < m->Items()->Count(); ++i) {
        TMenuItem* item = m->Items()->Items(i);
        if (!item->Visible()) continue;
        int w = f->Font()->TextWidth(item->Caption()) + 16;
        out.emplace_back(item, TRect{x, b, x + w, b + f->CaptionHeight()});
        x += w;
    }
    return out;
}

TMenuItem* MenuBarItemAt(const TCustomForm* f, TPoint p, TRect* itemRect) {
    for (auto& [item, r] : menuBar(f))
        if (r.Contains(p)) {
            if (itemRect) *itemRect = r;
            return item;
        }
    return nullptr;
}

void PaintFormFrame(TCustomForm* f, TCanvas* c) {
    int b = f->BorderSize(), ch = f->CaptionHeight();
    TRect all{0, 0, f->Width(), f->Height()};
    if (b > 0) {
        fill(c, all, clBtnFace);
        frame(c, all, sys(COLOR_BTNSHADOW));
    }
    if (ch == 0) return;
    bool active = f->Active();
    TRect bar{b, b, f->Width() - b, b + ch};
    fill(c, bar, active ? clActiveCaption : sys(COLOR_BTNSHADOW));
    c->Font()->Assign(*f->Font());
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Font()->SetColor(clHighlightText);
    c->SetBkMode(TRANSPARENT);
    c->Brush()->Style = bsClear;
    TRect tr{bar.Left + 6, bar.Top, bar.Right - CloseBoxWidth, bar.Bottom};
    c->DrawText(f->Caption(), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    c->Font()->SetStyle(TFontStyles{});
    for (auto& [item, r] : menuBar(f)) {
        TRect ir = r;
        c->Font()->SetColor(item->Enabled() ? clHighlightText : clGrayText);
        c->DrawText(item->Caption(), ir, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    // The close box: a cross.
    TRect x = CloseBoxRect(f);
    int cx = (x.Left + x.Right) / 2, cy = (x.Top + x.Bottom) / 2, s = std::max(3, ch / 4);
    c->Pen()->Color = clHighlightText;
    c->Pen()->Width = 2;
    c->MoveTo(cx - s, cy - s);
    c->LineTo(cx + s, cy + s);
    c->MoveTo(cx + s, cy - s);
    c->LineTo(cx - s, cy + s);
    c->Pen()->Width = 1;
    c->Brush()->Style = bsSolid;
    c->SetBkMode(OPAQUE);
}

// ---- drop-down lists, calendars, pop-up menus ----

int TabControlTabAt(const TControl* ctl, TPoint p) {
    auto* t = dynamic_cast<TTabControl*>(const_cast<TControl*>(ctl));
    if (!t) return -1;
    std::vector<TRect> rects = tabControlRects(t);
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) return static_cast<int>(i);
    return -1;
}

bool CalendarDateAt(const TControl* ctl, TPoint p, TDateTime& date) {
    auto* m = dynamic_cast<const TMonthCalendar*>(ctl);
    if (!m) return false;
    CalendarLayout l = calendarLayout(m, m->Date());
    int y = p.Y - l.titleH - l.dayNamesH;
    if (y < 0 || p.X < 0 || p.X >= 7 * l.cellW || y >= 6 * l.cellH) return false;
    date = TDateTime(l.firstCell.Val + (y / l.cellH) * 7 + p.X / l.cellW);
    return true;
}

static int dropRowHeight(const TControl* combo) {
    return combo->Font()->TextHeight("0") + 4;
}

TRect DropDownRect(const TControl* ctl) {
    auto* b = dynamic_cast<const TCustomComboBox*>(ctl);
    if (!b) return TRect{};
    int rows = std::clamp(b->Items()->GetCount(), 1, std::max(1, b->DropDownCount()));
    return TRect{0, b->Height(), b->Width(), b->Height() + rows * dropRowHeight(b) + 2};
}

int DropDownItemAt(const TControl* ctl, TPoint p) {
    auto* b = dynamic_cast<const TCustomComboBox*>(ctl);
    if (!b) return -1;
    TRect r = DropDownRect(b);
    if (!r.Contains(p)) return -1;
    int i = (p.Y - r.Top - 1) / dropRowHeight(b);
    return i >= 0 && i < b->Items()->GetCount() ? i : -1;
}

// The list is painted by the screen above every form, in the combo's coordinates.
void PaintDropDown(TControl* ctl, TCanvas* c) {
    auto* b = static_cast<TCustomComboBox*>(ctl);
    TRect r = DropDownRect(b);
    fill(c, r, clWindow);
    frame(c, r, clWindowText);
    int h = dropRowHeight(b);
    for (int i = 0; i < b->Items()->GetCount() && i < b->DropDownCount(); ++i) {
        TRect row{r.Left + 1, r.Top + 1 + i * h, r.Right - 1, r.Top + 1 + (i + 1) * h};
        listRow(c, b, row, b->Items()->Get(i), i == b->ItemIndex(), false);
    }
}

int PopupItemHeight() {
    TFont f;
    return f.TextHeight("0") + 8;
}

TRect PopupMenuRect(TMenuItem* items, TPoint at) {
    TFont f;
    int w = 120, n = 0;
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* it = items->Items(i);
        if (!it->Visible()) continue;
        w = std::max(w, f.TextWidth(it->Caption()) + 40);
        ++n;
    }
    return TRect{at.X, at.Y, at.X + w, at.Y + n * PopupItemHeight() + 2};
}

void PaintPopupMenu(TMenuItem* items, TCanvas* c, int hot) {
    TRect r = PopupMenuRect(items, TPoint{0, 0});
    fill(c, r, clWindow);
    frame(c, r, clWindowText);
    int y = 1, row = 0, h = PopupItemHeight();
    TFont font;
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* it = items->Items(i);
        if (!it->Visible()) continue;
        TRect ir{1, y, r.Right - 1, y + h};
        if (it->Caption() == "-") {
            fill(c, TRect{4, y + h / 2, r.Right - 4, y + h / 2 + 1}, sys(COLOR_BTNSHADOW));
        } else {
            if (row == hot && it->Enabled()) fill(c, ir, clHighlight);
            c->Font()->Assign(font);
            c->Font()->SetColor(!it->Enabled() ? clGrayText : row == hot ? clHighlightText : clWindowText);
            c->SetBkMode(TRANSPARENT);
            c->Brush()->Style = bsClear;
            TRect tr{ir.Left + 20, ir.Top, ir.Right - 4, ir.Bottom};
            c->DrawText(it->Caption(), tr, DT_SINGLELINE | DT_VCENTER);
            if (it->Checked()) {
                TRect mark{ir.Left + 4, ir.Top + 3, ir.Left + 4 + h - 6, ir.Bottom - 3};
                c->Brush()->Style = bsSolid;
                checkMark(c, mark, cbChecked, it->Enabled());
            }
            c->Brush()->Style = bsSolid;
            c->SetBkMode(OPAQUE);
        }
        y += h;
        ++row;
    }
}

}  // namespace screen

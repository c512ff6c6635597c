#include "forms/ToolBar.h"
#include "forms/Menus.h"

#include <algorithm>
#include <functional>

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 23, 22);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
    style_ = v;
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->ArrangeButtons();
}

void TToolButton::SetDown(bool v) {
    if (v == down_) return;
    down_ = v;
    if (v && grouped_ && Parent()) {
        // The other buttons of the group (adjacent grouped check buttons) come up.
        TWinControl* p = Parent();
        int me = -1;
        for (int i = 0; i < p->ControlCount(); ++i)
            if (p->Controls(i) == this) me = i;
        for (int dir : {-1, 1})
            for (int i = me + dir; i >= 0 && i < p->ControlCount(); i += dir) {
                auto* b = dynamic_cast<TToolButton*>(p->Controls(i));
                if (!b || !b->grouped_ || b->style_ != tbsCheck) break;
                b->down_ = false;
            }
    }
}

void TToolButton::SetMenuItem(TMenuItem* v) {
    menuItem_ = v;
    if (v) {
        SetCaption(v->Caption());
        SetEnabled(v->Enabled());
        SetHint(v->Hint());
        imageIndex_ = v->ImageIndex();
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
    dropdownMenu_ = v;
}

void TToolButton::SetParent(TWinControl* p) {
    TWinControl* old = Parent();
    TGraphicControl::SetParent(p);
    if (auto* bar = dynamic_cast<TToolBar*>(old)) bar->ArrangeButtons();
    if (auto* bar = dynamic_cast<TToolBar*>(p)) bar->ArrangeButtons();
}

void TToolButton::Click() {
    if (TMenuItem* m = menuItem_.get(); m && !OnClick) {
        m->Click();
        return;
    }
    TGraphicControl::Click();
}

void TToolButton::ClickedByUser() {
    if (style_ == tbsSeparator || style_ == tbsDivider) return;
    if (style_ == tbsCheck) {
        if (!down_)
            SetDown(true);
        else if (!grouped_ || allowAllUp_)
            SetDown(false);
    }
    if (style_ == tbsDropDown && !OnClick && !menuItem_) {
        if (TPopupMenu* pm = dropdownMenu_.get()) {
            TPoint p = ClientToScreen(TPoint{0, Height()});
            pm->SetPopupComponent(this);
            pm->Popup(p.X, p.Y);
            return;
        }
    }
    Click();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetButtonWidth(int v) {
    buttonWidth_ = v;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int v) {
    buttonHeight_ = v;
    ArrangeButtons();
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return n;
}

TToolButton* TToolBar::Buttons(int i) const {
    for (int k = 0; k < ControlCount(); ++k)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(k)); b && i-- == 0) return b;
    throw EListError("List index out of bounds");
}

void TToolBar::ArrangeButtons() {
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(Controls(i));
        if (!b || !b->Visible()) continue;
        int w = b->Style() == tbsSeparator || b->Style() == tbsDivider ? 8 : buttonWidth_;
        if (showCaptions_ && b->Style() != tbsSeparator && b->Style() != tbsDivider)
            w = std::max(buttonWidth_, Font()->TextWidth(b->Caption()) + 8);
        b->SetBounds(x, 2, w, buttonHeight_);
        x += w;
    }
}

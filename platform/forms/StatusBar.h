#pragma once
// Status bar with its panels.
#include <memory>
#include <vector>

#include "forms/StdCtrls.h"

class TStatusPanel {
public:
    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& v) { text_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }

private:
    AnsiString text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    TStatusPanel* AddPanel();
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Panels(int i) const;
    void ClearPanels() { panels_.clear(); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v) { simplePanel_ = v; }
    const AnsiString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& v) { simpleText_ = v; }

private:
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
};

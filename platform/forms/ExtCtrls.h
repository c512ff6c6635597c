#pragma once
// Panels, paint boxes and bevels.
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    // Borders and bevels narrow the area that aligned children share.
    TRect AdjustClientRect(TRect r) const override;
    void Paint() override;

private:
    TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvRaised;
    int bevelWidth_ = 1, borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};
class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    TNotifyEvent OnPaint;
    void Paint() override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape v) { shape_ = v; }
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle v) { style_ = v; }

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// A window-thread timer on the system clock: OnTimer runs from the application's loop once
// Interval milliseconds have passed, again and again while enabled. It
// runs only while Enabled, Interval > 0 and OnTimer is assigned; changing any of them
// starts the interval anew.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned v);
    void SetOnTimer(TNotifyEvent fn);
    const TNotifyEvent& OnTimer() const { return onTimer_; }

    // Called by the application's loop when the timer is due.
    virtual void Timer();
    bool Running() const { return running_; }
    int64_t DueNs() const { return dueNs_; }

private:
    friend class TApplication;
    void update();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    bool running_ = false;
    int64_t dueNs_ = 0;
};

// A group of radio buttons made from Items. Unlike list and combo boxes, setting ItemIndex
// fires OnClick (the button is checked, and the button's click reaches the group).
class TCustomRadioGroup : public TGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    TStrings* Items() { return items_; }
    const TStrings* Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    int Columns() const { return columns_; }
    void SetColumns(int v);
    // The radio button of item i (created from Items).
    TRadioButton* Buttons(int i) const { return buttons_.at(static_cast<size_t>(i)); }

protected:
    void Resized() override;

private:
    void rebuild();
    void arrange();
    TItemStrings* items_;
    std::vector<TRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};
class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

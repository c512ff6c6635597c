#pragma once
// Date-time picker and month calendar.
#include "forms/Controls.h"
#include "rtl/DateTime.h"

enum TDateTimeKind { dtkDate, dtkTime };
class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* AOwner);
    TDateTime DateTime() const { return value_; }
    // Setting the value fires nothing; a user's change fires OnChange.
    void SetDateTime(TDateTime v);
    TDateTime Date() const;
    void SetDate(TDateTime v);
    TDateTime Time() const;
    void SetTime(TDateTime v);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind v);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool v) { showCheckbox_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v) { minDate_ = v; }
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v) { maxDate_ = v; }
    const AnsiString& Format() const { return format_; }
    void SetFormat(const AnsiString& v);
    TNotifyEvent OnChange;
    // A user's choice (from the calendar or by typing); out-of-range values are refused.
    bool UserChange(TDateTime v);

private:
    void showValue();
    TDateTime value_;
    TDateTimeKind kind_ = dtkDate;
    bool showCheckbox_ = false, checked_ = true;
    TDateTime minDate_{0.0}, maxDate_{0.0};
    AnsiString format_;
};

// A month calendar holds one whole day; the time of day is never kept.
class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* AOwner);
    TDateTime Date() const { return date_; }
    // Setting the date fires nothing; a user's choice fires OnClick.
    void SetDate(TDateTime v);
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v) { minDate_ = v; }
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v) { maxDate_ = v; }
    // A user's choice of a day; days outside MinDate..MaxDate (when set) are refused.
    bool UserChange(TDateTime v);

private:
    TDateTime date_;
    TDateTime minDate_{0.0}, maxDate_{0.0};
};

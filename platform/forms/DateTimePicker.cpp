#include "forms/DateTimePicker.h"

#include <algorithm>
#include <functional>

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), value_(::Now()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
    showValue();
}

void TDateTimePicker::showValue() {
    AnsiString fmt = format_;
    TWinControl::SetText(fmt.IsEmpty() ? (kind_ == dtkDate ? DateToStr(value_) : TimeToStr(value_))
                                       : FormatDateTime(fmt, value_));
}

void TDateTimePicker::SetDateTime(TDateTime v) {
    value_ = v;
    showValue();
}

TDateTime TDateTimePicker::Date() const {
    return TDateTime(static_cast<double>(static_cast<long long>(value_.Val)));
}

void TDateTimePicker::SetDate(TDateTime v) {
    double frac = value_.Val - static_cast<double>(static_cast<long long>(value_.Val));
    SetDateTime(TDateTime(static_cast<double>(static_cast<long long>(v.Val)) + frac));
}

static TDateTime WholeDay(TDateTime v) {
    return TDateTime(static_cast<double>(static_cast<long long>(v.Val)));
}

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), date_(WholeDay(::Now())) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 225, 160);
}

void TMonthCalendar::SetDate(TDateTime v) {
    date_ = WholeDay(v);
}

bool TMonthCalendar::UserChange(TDateTime v) {
    TDateTime day = WholeDay(v);
    if (minDate_.Val != 0.0 && day.Val < WholeDay(minDate_).Val) return false;
    if (maxDate_.Val != 0.0 && day.Val > WholeDay(maxDate_).Val) return false;
    if (!Enabled()) return false;
    date_ = day;
    if (OnClick) OnClick(this);
    return true;
}

TDateTime TDateTimePicker::Time() const {
    return TDateTime(value_.Val - static_cast<double>(static_cast<long long>(value_.Val)));
}

void TDateTimePicker::SetTime(TDateTime v) {
    double frac = v.Val - static_cast<double>(static_cast<long long>(v.Val));
    SetDateTime(TDateTime(static_cast<double>(static_cast<long long>(value_.Val)) + frac));
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
    kind_ = v;
    showValue();
}

void TDateTimePicker::SetFormat(const AnsiString& v) {
    format_ = v;
    showValue();
}

bool TDateTimePicker::UserChange(TDateTime v) {
    if (minDate_.Val != 0.0 && v.Val < minDate_.Val) return false;
    if (maxDate_.Val != 0.0 && v.Val > maxDate_.Val) return false;
    SetDateTime(v);
    if (OnChange) OnChange(this);
    return true;
}

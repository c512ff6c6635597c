#pragma once
// The service runtime's date-and-time value: days since 30-12-1899 with the
// time of day as the fraction, the same numeric form as TDateTime.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "rtl/DateTime.h"

class EZLTDatumEncode : public std::runtime_error {
public:
    explicit EZLTDatumEncode(const std::string& message) : std::runtime_error(message) {}
};

enum t_DatumFormat : uint8_t { DagMaandJaar = 0, MaandDagJaar = 1, JaarMaandDag = 2 };

class Datum {
public:
    struct t_ParseResult {
        uint8_t kind = 19;
        std::string text;
    };

    static const int32_t sc_DatumDelta = 693594;
    static const int32_t sc_D1 = 365;
    static const int32_t sc_D4 = 1461;
    static const int32_t sc_D100 = 36524;
    static const int32_t sc_D400 = 146097;
    static const int32_t sc_Dagen[2][12];
    static const int32_t sc_SecsPerDay = 86400;
    static const int32_t sc_MSecsPerDay = 86400000;
    // Filled once, translated, when the package loads.
    static const char* sc_ShortDayNames[7];
    static const char* sc_LongDayNames[7];
    static const char* sc_ShortMonthNames[12];
    static const char* sc_LongMonthNames[12];

    Datum() = default;
    Datum(int32_t year, int32_t month, int32_t day);
    Datum(int32_t hour, int32_t minute, int32_t second, int32_t msec);
    Datum(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
          int32_t msec);
    explicit Datum(int32_t days) : value_(days) {}
    explicit Datum(double value) : value_(value) {}
    Datum(const TDateTime& value) : value_(static_cast<double>(value)) {}

    double Value() const { return value_; }
    operator double() const { return value_; }

    // A value outside the years 1 to 9999 (or NaN) decodes as year, month and
    // day 0. NaN, the infinities and values beyond 1e8 days also decode as
    // time 0:00:00.000 and day of the week 0. A time never decodes to hour 24.
    void DecodeDate(int32_t& year, int32_t& month, int32_t& day) const;
    void DecodeTime(int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec) const;
    bool DoEncodeDate(int32_t year, int32_t month, int32_t day);
    void EncodeDate(int32_t year, int32_t month, int32_t day);
    bool EncodeDate(const std::string& text, t_DatumFormat format);
    bool DoEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec);
    void EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec);
    std::string FormatString(std::string picture) const;
    int32_t DayOfWeek() const;
    int32_t WeekOfYear() const;
    int32_t DayOfYear() const;
    bool IsLeapYear() const;

    static t_ParseResult ParseFormat(std::string& picture);
    static int32_t FindAmPm(const std::string& picture);
    static bool IsLeapYear(int32_t year);
    static Datum CurrentDate();
    static Datum CurrentDateTime();
    static Datum CurrentTime();

private:
    double value_ = 0;
};

#pragma once
// AnsiString: 8-bit text in the ANSI code page (Windows-1252), indexed from 1
// (an index out of range raises ERangeError). WideString: UTF-16 text over
// char16_t.
#include <compare>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(const char* s, int length)
        : s_(s ? std::string(s, static_cast<size_t>(length < 0 ? 0 : length)) : std::string()) {}
    AnsiString(const std::string& s) : s_(s) {}
    AnsiString(std::string&& s) noexcept : s_(std::move(s)) {}
    AnsiString(std::string_view s) : s_(s) {}
    AnsiString(char c) : s_(1, c) {}
    // Numbers become their text, as IntToStr and FloatToStr give it.
    AnsiString(int v);
    AnsiString(unsigned v);
    AnsiString(long v);
    AnsiString(unsigned long v);
    AnsiString(long long v);
    AnsiString(unsigned long long v);
    AnsiString(double v);
    AnsiString(short v) : AnsiString(static_cast<int>(v)) {}
    AnsiString(unsigned short v) : AnsiString(static_cast<int>(v)) {}

    operator const std::string&() const { return s_; }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }

    const char* c_str() const { return s_.c_str(); }
    // A writable pointer to the characters, never null (an empty text gives "").
    char* data() { return s_.data(); }
    const char* data() const { return s_.data(); }
    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }

    // 1-based; an index of 0 or beyond Length() raises ERangeError.
    char& operator[](int index);
    char operator[](int index) const;

    // Characters from 1-based index, at most count; out-of-range parts are cut, never raised.
    AnsiString SubString(int index, int count) const;
    // 1-based position of the first occurrence, 0 when absent (also for an empty needle).
    int Pos(const AnsiString& sub) const;
    int AnsiPos(const AnsiString& sub) const { return Pos(sub); }
    // 1-based position of the last character that occurs in delimiters, 0 when none.
    int LastDelimiter(const AnsiString& delimiters) const;
    bool IsDelimiter(const AnsiString& delimiters, int index) const;
    char* LastChar();

    AnsiString& Insert(const AnsiString& str, int index);
    AnsiString& Delete(int index, int count);
    AnsiString& SetLength(int newLength);
    AnsiString& Unique() { return *this; }

    // Trim removes characters <= ' ' at the ends (control characters and blanks).
    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    // Windows-1252 aware (accented letters too).
    AnsiString UpperCase() const;
    AnsiString LowerCase() const;
    int AnsiCompare(const AnsiString& rhs) const;
    int AnsiCompareIC(const AnsiString& rhs) const;

    int ToInt() const;
    int ToIntDef(int defaultValue) const;
    double ToDouble() const;

    // printf-style in the C locale ("%.2f" gives a point).
    AnsiString& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& cat_sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& vprintf(const char* format, va_list args);
    AnsiString& cat_vprintf(const char* format, va_list args);

    static AnsiString StringOfChar(char ch, int count);
    static AnsiString IntToHex(int value, int digits);

    AnsiString& operator+=(const AnsiString& rhs) {
        s_ += rhs.s_;
        return *this;
    }
    AnsiString& operator+=(const char* rhs) {
        s_ += rhs ? rhs : "";
        return *this;
    }
    AnsiString& operator+=(char rhs) {
        s_ += rhs;
        return *this;
    }

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
    friend AnsiString operator+(const AnsiString& a, const char* b) {
        return AnsiString(a.s_ + (b ? b : ""));
    }
    friend AnsiString operator+(const char* a, const AnsiString& b) {
        return AnsiString((a ? a : "") + b.s_);
    }
    friend AnsiString operator+(const AnsiString& a, char b) { return AnsiString(a.s_ + b); }
    friend AnsiString operator+(char a, const AnsiString& b) { return AnsiString(a + b.s_); }
    friend AnsiString operator+(const AnsiString& a, const std::string& b) { return AnsiString(a.s_ + b); }
    friend AnsiString operator+(const std::string& a, const AnsiString& b) { return AnsiString(a + b.s_); }

    // Comparison is byte-wise, bytes read as unsigned, whatever the locale.
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator==(const AnsiString& a, const std::string& b) { return a.s_ == b; }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) {
        int c = a.s_.compare(b.s_);
        return c < 0   ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }
    friend std::strong_ordering operator<=>(const AnsiString& a, const char* b) {
        return a <=> AnsiString(b);
    }

private:
    std::string s_;
};

std::ostream& operator<<(std::ostream& os, const AnsiString& s);

template <>
struct std::hash<AnsiString> {
    size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// UTF-16 text; conversions to and from AnsiString go through Windows-1252
// ("?" for characters it lacks).
class WideString {
public:
    WideString() = default;
    WideString(const char16_t* s) : s_(s ? s : u"") {}
    WideString(const char16_t* s, int length) : s_(s, static_cast<size_t>(length < 0 ? 0 : length)) {}
    WideString(const std::u16string& s) : s_(s) {}
    WideString(std::u16string&& s) noexcept : s_(std::move(s)) {}
    WideString(const AnsiString& s);
    WideString(const char* s) : WideString(AnsiString(s)) {}

    AnsiString ToAnsi() const;
    operator AnsiString() const { return ToAnsi(); }
    const std::u16string& str() const { return s_; }
    std::u16string& str() { return s_; }
    const char16_t* c_bstr() const { return s_.c_str(); }
    const char16_t* c_str() const { return s_.c_str(); }
    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    char16_t& operator[](int index);
    char16_t operator[](int index) const;
    WideString SubString(int index, int count) const;
    int Pos(const WideString& sub) const;
    WideString& SetLength(int newLength) {
        s_.resize(static_cast<size_t>(newLength < 0 ? 0 : newLength));
        return *this;
    }

    WideString& operator+=(const WideString& rhs) {
        s_ += rhs.s_;
        return *this;
    }
    friend WideString operator+(const WideString& a, const WideString& b) { return WideString(a.s_ + b.s_); }
    friend bool operator==(const WideString& a, const WideString& b) { return a.s_ == b.s_; }
    friend auto operator<=>(const WideString& a, const WideString& b) { return a.s_ <=> b.s_; }

private:
    std::u16string s_;
};

using String = AnsiString;

// Namespaces System and Sysutils, so the qualified names callers write
// (System::TDateTime, Sysutils::FloatToStr) resolve.
namespace System {
using ::AnsiString;
using ::String;
using ::WideString;
}  // namespace System

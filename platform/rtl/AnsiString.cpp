#include "rtl/AnsiString.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

[[noreturn]] void RangeError() {
    throw ERangeError("Range check error");
}

std::string VFormat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

}  // namespace

AnsiString::AnsiString(int v) : s_(IntToStr(v).str()) {}
AnsiString::AnsiString(unsigned v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(double v) : s_(FloatToStr(v).str()) {}

char& AnsiString::operator[](int index) {
    if (index < 1 || index > Length()) RangeError();
    return s_[static_cast<size_t>(index - 1)];
}

char AnsiString::operator[](int index) const {
    if (index < 1 || index > Length()) RangeError();
    return s_[static_cast<size_t>(index - 1)];
}

AnsiString AnsiString::SubString(int index, int count) const {
    if (index < 1) {
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > Length()) return AnsiString();
    return AnsiString(s_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const {
    if (sub.IsEmpty()) return 0;
    size_t p = s_.find(sub.s_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int AnsiString::LastDelimiter(const AnsiString& delimiters) const {
    size_t p = s_.find_last_of(delimiters.s_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

bool AnsiString::IsDelimiter(const AnsiString& delimiters, int index) const {
    if (index < 1 || index > Length()) return false;
    return delimiters.s_.find(s_[static_cast<size_t>(index - 1)]) != std::string::npos;
}

char* AnsiString::LastChar() {
    return s_.empty() ? nullptr : &s_.back();
}

AnsiString& AnsiString::Insert(const AnsiString& str, int index) {
    if (index < 1) index = 1;
    if (index > Length() + 1) index = Length() + 1;
    s_.insert(static_cast<size_t>(index - 1), str.s_);
    return *this;
}

AnsiString& AnsiString::Delete(int index, int count) {
    if (index < 1 || index > Length() || count <= 0) return *this;
    s_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

AnsiString& AnsiString::SetLength(int newLength) {
    s_.resize(static_cast<size_t>(newLength < 0 ? 0 : newLength));
    return *this;
}

AnsiString AnsiString::Trim() const {
    return ::Trim(*this);
}
AnsiString AnsiString::TrimLeft() const {
    return ::TrimLeft(*this);
}
AnsiString AnsiString::TrimRight() const {
    return ::TrimRight(*this);
}
AnsiString AnsiString::UpperCase() const {
    return AnsiUpperCase(*this);
}
AnsiString AnsiString::LowerCase() const {
    return AnsiLowerCase(*this);
}
int AnsiString::AnsiCompare(const AnsiString& rhs) const {
    return AnsiCompareStr(*this, rhs);
}
int AnsiString::AnsiCompareIC(const AnsiString& rhs) const {
    return AnsiCompareText(*this, rhs);
}

int AnsiString::ToInt() const {
    return StrToInt(*this);
}
int AnsiString::ToIntDef(int defaultValue) const {
    return StrToIntDef(*this, defaultValue);
}
double AnsiString::ToDouble() const {
    return StrToFloat(*this);
}

AnsiString& AnsiString::vprintf(const char* format, va_list args) {
    s_ = VFormat(format, args);
    return *this;
}

AnsiString& AnsiString::cat_vprintf(const char* format, va_list args) {
    s_ += VFormat(format, args);
    return *this;
}

AnsiString& AnsiString::sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    return *this;
}

AnsiString& AnsiString::cat_sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    cat_vprintf(format, args);
    va_end(args);
    return *this;
}

int AnsiString::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    return Length();
}

AnsiString AnsiString::StringOfChar(char ch, int count) {
    return AnsiString(std::string(static_cast<size_t>(count < 0 ? 0 : count), ch));
}

AnsiString AnsiString::IntToHex(int value, int digits) {
    return ::IntToHex(static_cast<uint32_t>(value), digits);
}

std::ostream& operator<<(std::ostream& os, const AnsiString& s) {
    return os << s.str();
}

WideString::WideString(const AnsiString& s) : s_(rtl::AnsiToWide(s.str())) {}

AnsiString WideString::ToAnsi() const {
    return AnsiString(rtl::WideToAnsi(s_));
}

char16_t& WideString::operator[](int index) {
    if (index < 1 || index > Length()) RangeError();
    return s_[static_cast<size_t>(index - 1)];
}

char16_t WideString::operator[](int index) const {
    if (index < 1 || index > Length()) RangeError();
    return s_[static_cast<size_t>(index - 1)];
}

WideString WideString::SubString(int index, int count) const {
    if (index < 1) {
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > Length()) return WideString();
    return WideString(s_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int WideString::Pos(const WideString& sub) const {
    if (sub.IsEmpty()) return 0;
    size_t p = s_.find(sub.s_);
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

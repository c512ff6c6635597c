#include "ZeltoUtility/Conversions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "forms/ComCtrls.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"

namespace ZeltoUtility {

int str_to_int(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    if (end == begin) throw EConvertError("Could not convert " + text + " to integer");
    // The tills' long is 32 bits: out-of-range numbers stop at its limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double str_to_dbl(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin) throw EConvertError("Could not convert " + text + " to double");
    return value;
}

std::string int_to_str(int value) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", value);
    return std::string(buf, static_cast<size_t>(n));
}

std::string bedrag_to_str(double amount) {
    // Amounts fit in 31 characters; anything longer is cut rather than overrunning.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return std::string(buf);
}

int StringReverseFind(const AnsiString& text, char c, int start) {
    if (start == -1) start = text.Length();
    // Indexing past the end raises ERangeError, as the text's own indexing does.
    while (start > 0 && text[start] != c) --start;
    return start;
}

bool AlleTabsOnzichtbaar(TPageControl* pageControl) {
    for (int i = 0; i < pageControl->PageCount(); ++i)
        if (pageControl->Pages(i)->TabVisible()) return false;
    return true;
}

std::string WideToUTF8(const WideString& text) {
    if (text.IsEmpty()) return std::string();
    std::string utf8 = rtl::WideToUtf8(text.str());
    if (utf8.empty()) throw Exception("Conversion from widechar string to utf8 failed.");
    return utf8;
}

WideString UTF8ToWide(const std::string& text) {
    if (text.empty()) return WideString();
    std::u16string wide = rtl::Utf8ToWide(text);
    if (wide.empty()) throw Exception("Conversion from utf8 to widechar string failed.");
    return WideString(std::move(wide));
}

}  // namespace ZeltoUtility

ZeltoDateTime& ZeltoDateTime::operator=(const TDateTime moment) {
    Word y, m, d, h, n, s, ms;
    DecodeDate(moment, y, m, d);
    DecodeTime(moment, h, n, s, ms);
    year = y;
    month = m;
    day = d;
    hour = h;
    minute = n;
    second = s;
    return *this;
}

ZeltoDate& ZeltoDate::operator=(const TDateTime moment) {
    Word y, m, d;
    DecodeDate(moment, y, m, d);
    year = y;
    month = m;
    day = d;
    return *this;
}

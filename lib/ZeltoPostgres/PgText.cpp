#include "ZeltoPostgres/PgText.h"

#include <cstring>
#include <string_view>

#include "rtl/CodePage.h"

namespace ZeltoPostgres {

namespace {

bool IsAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

boost::shared_array<char> ToArray(const char* bytes, size_t n) {
    boost::shared_array<char> array(new char[n + 1]);
    std::memcpy(array.get(), bytes, n);
    array[n] = '\0';
    return array;
}

}  // namespace

boost::shared_array<char> AnsiToUtf8Array(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    // ASCII reads the same in both code pages, and it is most of what is sent.
    if (IsAscii(text, n)) return ToArray(text, n);
    const std::string utf8 = rtl::AnsiToUtf8(std::string(text, n));
    return ToArray(utf8.data(), utf8.size());
}

boost::shared_array<char> WideToUtf8Array(const WideString& text) {
    const std::string utf8 = rtl::WideToUtf8(text.str());
    return ToArray(utf8.data(), utf8.size());
}

AnsiString Utf8BytesToAnsi(const char* utf8, size_t length) {
    if (IsAscii(utf8, length)) return AnsiString(utf8, static_cast<int>(length));
    return AnsiString(rtl::Utf8ToAnsi(std::string_view(utf8, length)));
}

WideString Utf8BytesToWide(const char* utf8, size_t length) {
    return WideString(rtl::Utf8ToWide(std::string_view(utf8, length)));
}

}  // namespace ZeltoPostgres

#include "ZeltoUtility/TextModeFile.h"

#include <cstdarg>
#include <string>

#include "system/Paths.h"

namespace ZeltoUtility::detail {

void WriteText(std::FILE* file, std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            std::fwrite(text.data() + start, 1, text.size() - start, file);
            return;
        }
        if (lf > start) std::fwrite(text.data() + start, 1, lf - start, file);
        std::fwrite("\r\n", 1, 2, file);
        start = lf + 1;
    }
}

void PrintText(std::FILE* file, const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(again);
        WriteText(file, std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    big.resize(static_cast<size_t>(n));
    WriteText(file, big);
}

std::string NativeFileName(const AnsiString& path) {
    std::string native;
    return sys::MapPath(path, native) ? native : path.str();
}

std::FILE* OpenFile(const AnsiString& path, const char* mode) {
    return std::fopen(NativeFileName(path).c_str(), mode);
}

}  // namespace ZeltoUtility::detail

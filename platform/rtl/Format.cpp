// Format: the specifiers of SysUtils.h applied to a list of arguments.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace rtl {
namespace {

[[noreturn]] void Invalid(const AnsiString& format) {
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

[[noreturn]] void Missing(const AnsiString& format) {
    throw EConvertError("No argument for format '" + format + "'");
}

// Widths and precisions beyond this count as this: a picture from a layout
// or settings file must not overflow the count nor allocate without bound.
constexpr int kMaxWidth = 1 << 16;

std::string PadDigits(std::string digits, int minimum) {
    if (minimum > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(minimum) - digits.size(), '0');
    return digits;
}

}  // namespace

AnsiString FormatArgs(const AnsiString& format, std::initializer_list<FormatArg> list) {
    std::vector<const FormatArg*> args;
    for (const FormatArg& a : list) args.push_back(&a);
    const std::string& f = format.str();
    std::string out;
    size_t next = 0;  // the argument the next specifier takes
    size_t i = 0;
    auto take = [&]() -> const FormatArg& {
        if (next >= args.size()) Missing(format);
        return *args[next++];
    };
    auto readNumber = [&](int& value) -> bool {
        if (i < f.size() && f[i] == '*') {
            const FormatArg& a = take();
            if (a.kind() != FormatArg::Kind::Integer) Invalid(format);
            value = static_cast<int>(std::clamp<int64_t>(a.integer(), -kMaxWidth, kMaxWidth));
            ++i;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            value = std::min(value * 10 + (f[i++] - '0'), kMaxWidth);
            any = true;
        }
        return any;
    };
    while (i < f.size()) {
        char c = f[i++];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i < f.size() && f[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // [index:][-][width][.precision]type
        int number = 0;
        bool haveNumber = readNumber(number);
        if (haveNumber && i < f.size() && f[i] == ':') {
            next = static_cast<size_t>(number);
            ++i;
            haveNumber = false;
        }
        bool left = false;
        if (i < f.size() && f[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        if (!haveNumber) haveNumber = readNumber(number);
        if (haveNumber) width = number;
        int precision = -1;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!readNumber(precision)) precision = 0;
        }
        if (i >= f.size()) Invalid(format);
        char type = static_cast<char>(f[i++] | 0x20);
        const FormatArg& a = take();
        std::string text;
        bool isInteger = a.kind() == FormatArg::Kind::Integer || a.kind() == FormatArg::Kind::Unsigned;
        switch (type) {
            case 'd':
            case 'u': {
                if (!isInteger) Invalid(format);
                std::string digits;
                bool negative = false;
                if (a.kind() == FormatArg::Kind::Unsigned) {
                    digits = std::to_string(a.unsignedValue());
                } else if (type == 'u' && a.integer() < 0) {
                    digits = std::to_string(static_cast<uint32_t>(a.integer()));
                } else {
                    negative = a.integer() < 0;
                    digits = std::to_string(a.integer());
                    if (negative) digits.erase(0, 1);
                }
                text = (negative ? "-" : "") + PadDigits(digits, precision);
                break;
            }
            case 'x': {
                if (!isInteger) Invalid(format);
                uint64_t v = a.kind() == FormatArg::Kind::Unsigned ? a.unsignedValue()
                                                                   : static_cast<uint64_t>(a.integer());
                if (a.kind() == FormatArg::Kind::Integer && a.integer() >= INT32_MIN &&
                    a.integer() <= INT32_MAX)
                    v = static_cast<uint32_t>(a.integer());
                char buf[24];
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
                text = PadDigits(buf, precision);
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm': {
                if (a.kind() != FormatArg::Kind::Float) Invalid(format);
                double v = a.floating();
                switch (type) {
                    case 'e':
                        text = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3).str();
                        break;
                    case 'f':
                        text = FloatToStrF(v, ffFixed, 15, precision < 0 ? 2 : precision).str();
                        break;
                    case 'g':
                        text = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3).str();
                        break;
                    case 'n':
                        text = FloatToStrF(v, ffNumber, 15, precision < 0 ? 2 : precision).str();
                        break;
                    default:
                        text = FloatToStrF(v, ffCurrency, 15,
                                           precision < 0 ? FormatSettings.CurrencyDecimals : precision)
                                   .str();
                        break;
                }
                break;
            }
            case 'p': {
                if (a.kind() != FormatArg::Kind::Pointer) Invalid(format);
                char buf[24];
                std::snprintf(buf, sizeof buf, "%016llX",
                              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a.pointer())));
                text = buf;
                break;
            }
            case 's':
                if (a.kind() != FormatArg::Kind::Text) Invalid(format);
                text = a.text().str();
                if (precision >= 0 && static_cast<size_t>(precision) < text.size())
                    text.resize(static_cast<size_t>(precision));
                break;
            default:
                Invalid(format);
        }
        if (static_cast<int>(text.size()) < width) {
            std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return AnsiString(std::move(out));
}

}  // namespace rtl

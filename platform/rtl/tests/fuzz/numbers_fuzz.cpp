// Number texts both ways: FormatFloat pictures, Format texts, FloatToStrF and
// the StrTo* readers. The first byte picks the operation, the second a value
// or a setting, the rest is the picture or the text.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "testsupport/FuzzTarget.h"

namespace {

double Pick(uint8_t b) {
    static const double kValues[] = {0.0,
                                     1.0,
                                     -1.0,
                                     1234.5,
                                     -0.005,
                                     999.995,
                                     1e15,
                                     1.2345678901234567e18,
                                     1e-20,
                                     1e300,
                                     -DBL_MAX,
                                     DBL_MIN,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     0.5};
    return kValues[b % (sizeof kValues / sizeof kValues[0])];
}

void Numbers(uint8_t op, uint8_t b, const std::string& text) {
    switch (op % 4) {
        case 0: {
            const std::string out = FormatFloat(AnsiString(text), Pick(b)).str();
            // One character per picture character at most, plus the number's own digits.
            ztfuzz::Require(out.size() <= 2 * text.size() + 800, "FormatFloat text out of bounds");
            break;
        }
        case 1:
            try {
                const std::string out =
                    Format(AnsiString(text), 42, Pick(b), "tekst", static_cast<int64_t>(b) << 33).str();
                ztfuzz::Require(out.size() <= (text.size() + 1) * ((1u << 16) + 800),
                                "Format text out of bounds");
            } catch (const EConvertError&) {
            }
            break;
        case 2: {
            const AnsiString s(text);
            int i = 0;
            if (TryStrToInt(s, i)) ztfuzz::Require(StrToInt(IntToStr(i)) == i, "integer text round trip");
            int64_t l = 0;
            if (TryStrToInt64(s, l)) ztfuzz::Require(StrToInt64(IntToStr(l)) == l, "int64 text round trip");
            double d = 0;
            if (TryStrToFloat(s, d)) {
                ztfuzz::Require(std::isfinite(d), "StrToFloat gave no finite number");
                double back = 0;
                if (std::fabs(d) < 1e300) {
                    ztfuzz::Require(TryStrToFloat(FloatToStr(d), back), "FloatToStr text unreadable");
                    ztfuzz::Require(std::fabs(back - d) <= std::fabs(d) * 1e-14, "float text round trip");
                }
            }
            bool v = false;
            TryStrToBool(s, v);
            StrToIntDef(s, 0);
            StrToFloatDef(s, 0);
            break;
        }
        default: {
            // Format, precision and digits from the text's first bytes, the value from the next eight.
            if (text.size() < 11) return;
            double value;
            std::memcpy(&value, text.data() + 3, sizeof value);
            const auto format = static_cast<TFloatFormat>(static_cast<uint8_t>(text[0]) % 5);
            const std::string out = FloatToStrF(value, format, static_cast<signed char>(text[1]),
                                                static_cast<signed char>(text[2]))
                                        .str();
            ztfuzz::Require(out.size() <= 400, "FloatToStrF text out of bounds");
            break;
        }
    }
}

}  // namespace

ZT_FUZZ_TARGET(numbers) {
    if (size < 2) return;
    Numbers(data[0], data[1], std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
}

// Dates from outside: texts through EncodeDate in every order, and any eight
// bytes as a value through the decoders and a picture. The first byte picks
// the form; a text that encodes must decode to the date it named.
#include <cmath>
#include <cstring>
#include <string>

#include "ZeltoService/Datum.h"
#include "testsupport/FuzzTarget.h"

namespace {

void CheckDecoded(const Datum& d) {
    int32_t y, m, day, h, n, s, z;
    d.DecodeDate(y, m, day);
    d.DecodeTime(h, n, s, z);
    ztfuzz::Require(y == 0 ? m == 0 && day == 0 : y >= 1 && y <= 9999, "year outside 1..9999");
    if (y != 0) {
        ztfuzz::Require(m >= 1 && m <= 12 && day >= 1 && day <= 31, "month or day out of range");
        // The date encodes back to the whole days it came from.
        ztfuzz::Require(Datum(y, m, day).Value() == std::trunc(d.Value()), "decoded date encodes elsewhere");
    }
    ztfuzz::Require(h >= 0 && h <= 23 && n >= 0 && n <= 59 && s >= 0 && s <= 59 && z >= 0 && z <= 999,
                    "time out of range");
    const int32_t weekday = d.DayOfWeek();
    ztfuzz::Require(weekday >= -5 && weekday <= 7, "day of the week out of range");
    try {
        d.WeekOfYear();
    } catch (const EZLTDatumEncode&) {
        ztfuzz::Require(y == 0, "a decodable date has no week");
    }
}

}  // namespace

ZT_FUZZ_TARGET(datum) {
    if (size < 1) return;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        Datum d;
        const auto format = static_cast<t_DatumFormat>((data[0] >> 1) % 4);
        const double before = d.Value();
        if (d.EncodeDate(rest, format)) {
            ztfuzz::Require(format <= JaarMaandDag, "an unknown order encoded");
            CheckDecoded(d);
            int32_t y, m, day;
            d.DecodeDate(y, m, day);
            ztfuzz::Require(y >= 1, "an encoded text decodes as no date");
        } else {
            ztfuzz::Require(d.Value() == before, "a refused text changed the value");
        }
        return;
    }
    if (rest.size() < sizeof(double)) return;
    double value;
    std::memcpy(&value, rest.data(), sizeof value);
    const Datum d(value);
    CheckDecoded(d);
    const std::string picture = rest.substr(sizeof value);
    ztfuzz::Require(d.FormatString(picture).size() <= 12 * picture.size() + 16, "picture text out of bounds");
}

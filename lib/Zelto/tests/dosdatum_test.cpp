#include "Zelto/storage/DosDatum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace {

using ztlib::DOS_datum_type;
using ztlib::DOS_datumtijd_type;
using ztlib::DOS_tijd_type;

template <class T>
std::vector<uint8_t> Bytes(const T& value) {
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

template <class T>
T FromBytes(std::vector<uint8_t> bytes) {
    T value;
    EXPECT_EQ(bytes.size(), sizeof(T));
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

TEST(DosDatum, StoredDatesReadAsZeroWhenEmptyOrInvalid) {
    struct Case {
        std::vector<uint8_t> bytes;
        double expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0.0},        {{29, 2, 0xE8, 0x07}, EncodeDate(2024, 2, 29)},
        {{31, 2, 0xE8, 0x07}, 0.0}, {{1, 13, 0xE8, 0x07}, 0.0},
        {{0, 3, 0xE8, 0x07}, 0.0},  // day 0 with a month given
        {{1, 1, 0, 0}, 0.0},        {{31, 12, 0x0F, 0x27}, EncodeDate(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        auto datum = FromBytes<DOS_datum_type>(c.bytes);
        EXPECT_EQ(ztlib::DatumToDate(datum).Val, c.expected) << int(c.bytes[0]) << "-" << int(c.bytes[1]);
        EXPECT_EQ(ztlib::DatumToDate(datum.dag, datum.maand, datum.jaar).Val, c.expected);
    }
    EXPECT_EQ(ztlib::DatumToDate(-1, 2, 2024).Val, 0.0);
    EXPECT_EQ(ztlib::DatumToDate(1, 1, 65536 + 2024).Val, 0.0);  // no wrap round to 2024
}

TEST(DosDatum, DatesAreStoredDayMonthYearLittleEndian) {
    EXPECT_EQ(Bytes(ztlib::DateToDatum(EncodeDate(2024, 3, 1))), (std::vector<uint8_t>{1, 3, 0xE8, 0x07}));
    EXPECT_EQ(Bytes(ztlib::DateToDatum(EncodeDateTime(2024, 3, 1, 23, 59, 59, 999))),
              (std::vector<uint8_t>{1, 3, 0xE8, 0x07}));
    EXPECT_EQ(Bytes(ztlib::DateToDatum(TDateTime(0.0))), (std::vector<uint8_t>{0, 0, 0, 0}));
    for (double d = EncodeDate(1900, 1, 1); d < EncodeDate(2101, 1, 1); d += 13) {
        ASSERT_EQ(ztlib::DatumToDate(ztlib::DateToDatum(TDateTime(d + 0.5))).Val, d);
    }
}

TEST(DosDatum, DateAndTimeAreCutToTheSecond) {
    EXPECT_EQ(Bytes(ztlib::DateToDatumTijd(EncodeDateTime(2024, 3, 1, 10, 30, 59, 999))),
              (std::vector<uint8_t>{1, 3, 0xE8, 0x07, 10, 30, 59}));
    EXPECT_EQ(Bytes(ztlib::DateToDatumTijd(TDateTime(0.0))), (std::vector<uint8_t>(7, 0)));

    auto stored = FromBytes<DOS_datumtijd_type>({29, 2, 0xE8, 0x07, 10, 30, 15});
    EXPECT_EQ(ztlib::DatumTijdToDate(stored).Val, EncodeDateTime(2024, 2, 29, 10, 30, 15, 0).Val);
    EXPECT_EQ(ztlib::DatumTijdToDate(FromBytes<DOS_datumtijd_type>({0, 0, 0, 0, 10, 30, 0})).Val, 0.0);
    EXPECT_EQ(ztlib::DatumTijdToDate(FromBytes<DOS_datumtijd_type>({1, 3, 0xE8, 0x07, 24, 0, 0})).Val, 0.0);
    EXPECT_EQ(ztlib::DatumTijdToDate(FromBytes<DOS_datumtijd_type>({31, 2, 0xE8, 0x07, 10, 0, 0})).Val, 0.0);
    EXPECT_EQ(ztlib::DatumTijdToDate(FromBytes<DOS_datumtijd_type>({1, 3, 0xE8, 0x07, 0, 0, 0})).Val,
              EncodeDate(2024, 3, 1).Val);

    TDateTime moment = EncodeDateTime(2031, 7, 14, 8, 5, 9, 0);
    EXPECT_EQ(ztlib::DatumTijdToDate(ztlib::DateToDatumTijd(moment)).Val, moment.Val);

    // The out-parameter form overwrites every byte of the field.
    auto veld = FromBytes<DOS_datumtijd_type>({9, 9, 9, 9, 9, 9, 9});
    ztlib::DateToDatumTijd(veld, EncodeDateTime(2024, 3, 1, 10, 30, 59, 999));
    EXPECT_EQ(Bytes(veld), (std::vector<uint8_t>{1, 3, 0xE8, 0x07, 10, 30, 59}));
    ztlib::DateToDatumTijd(veld, TDateTime(0.0));
    EXPECT_EQ(Bytes(veld), (std::vector<uint8_t>(7, 0)));
}

TEST(DosDatum, TimesOfDay) {
    EXPECT_EQ(ztlib::TijdToTime(FromBytes<DOS_tijd_type>({10, 30, 15})).Val, EncodeTime(10, 30, 15, 0).Val);
    EXPECT_EQ(ztlib::TijdToTime(DOS_tijd_type{}).Val, 0.0);
    EXPECT_THROW(ztlib::TijdToTime(FromBytes<DOS_tijd_type>({24, 0, 0})), EConvertError);
    EXPECT_THROW(ztlib::TijdToTime(FromBytes<DOS_tijd_type>({10, 60, 0})), EConvertError);
    EXPECT_EQ(Bytes(ztlib::TimeToTijd(EncodeDateTime(2024, 3, 1, 23, 59, 58, 500))),
              (std::vector<uint8_t>{23, 59, 58}));
    EXPECT_EQ(Bytes(ztlib::TimeToTijd(TDateTime(0.0))), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(DosDatum, SixByteDiskDateKeepsTheWholeDay) {
    ztlib::stDatumDisk disk;
    disk = EncodeDateTime(2024, 3, 1, 14, 0, 0, 0);
    EXPECT_EQ(Bytes(disk), (std::vector<uint8_t>{1, 0, 3, 0, 0xE8, 0x07}));
    EXPECT_EQ(TDateTime(disk).Val, EncodeDate(2024, 3, 1).Val);
    ztlib::stDatumDisk copy(EncodeDate(1999, 12, 31));
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{31, 0, 12, 0, 0xCF, 0x07}));

    EXPECT_EQ(TDateTime(ztlib::stDatumDisk()).Val, 0.0);
    disk = TDateTime(0.0);
    EXPECT_EQ(Bytes(disk), (std::vector<uint8_t>(6, 0)));
    EXPECT_EQ(TDateTime(FromBytes<ztlib::stDatumDisk>({31, 0, 2, 0, 0xE8, 0x07})).Val, 0.0);
}

}  // namespace

// Conversion tables of the result getters on results built in memory; the
// server round trips are in pgresult_pg_test.cpp.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgRow.h"

using namespace ZeltoPostgres;

namespace {

const char* const kNull = nullptr;

// One result with the given column names and rows; a null pointer is SQL NULL.
boost::shared_ptr<PgResult> Make(const std::vector<const char*>& names,
                                 const std::vector<std::vector<const char*>>& rows) {
    PGresult* r = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
    std::vector<PGresAttDesc> attrs(names.size());
    for (size_t i = 0; i < names.size(); i++) {
        attrs[i] = PGresAttDesc{};
        attrs[i].name = const_cast<char*>(names[i]);
        attrs[i].typid = 25;
        attrs[i].typlen = -1;
        attrs[i].atttypmod = -1;
    }
    PQsetResultAttrs(r, static_cast<int>(attrs.size()), attrs.data());
    for (size_t row = 0; row < rows.size(); row++)
        for (size_t c = 0; c < rows[row].size(); c++) {
            const char* v = rows[row][c];
            PQsetvalue(r, static_cast<int>(row), static_cast<int>(c), const_cast<char*>(v),
                       v ? static_cast<int>(std::strlen(v)) : -1);
        }
    return boost::make_shared<PgResult>(r);
}

// One text cell in a column named "v".
boost::shared_ptr<PgResult> Cell(const char* value) {
    return Make({"v"}, {{value}});
}

std::string ConvertMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const PgConvertError& e) {
        return e.Message.str();
    }
    return "no error";
}

const std::string kPrefix = "Conversie fout tijdens opvragen gegevens. ";

}  // namespace

TEST(PgResultInt, ConversionTable) {
    // Each getter accepts exactly the texts whose value fits its own type; a
    // value outside that range is a conversion error, never a clipped number.
    struct Case {
        const char* text;
        bool intOk;    // GetAsInt and GetAsLong (32 bits)
        bool shortOk;  // GetAsShort (16 bits)
        int value;
        const char* reason;
    } cases[] = {
        {"42", true, true, 42, "plain"},
        {" 42", true, true, 42, "leading blanks are skipped"},
        {"42 ", false, false, 0, "trailing blanks are left over"},
        {"-7", true, true, -7, "sign"},
        {"+7", true, true, 7, "plus sign"},
        {"32767", true, true, 32767, "largest short"},
        {"-32768", true, true, -32768, "smallest short"},
        {"32768", true, false, 32768, "one above the short range"},
        {"70000", true, false, 70000, "would wrap to 4464 in 16 bits"},
        {"2147483647", true, false, 2147483647, "largest int"},
        {"-2147483648", true, false, -2147483647 - 1, "smallest int"},
        {"2147483648", false, false, 0, "one above the int range"},
        {"99999999999", false, false, 0, "would saturate to 2147483647"},
        {"-99999999999", false, false, 0, "would saturate to -2147483648"},
        {"99999999999999999999999", false, false, 0, "beyond 64 bits as well"},
        {"12a", false, false, 0, "letters"},
        {"1.5", false, false, 0, "fraction"},
        {"0x10", false, false, 0, "hexadecimal"},
        {"", false, false, 0, "empty"},
        {kNull, false, false, 0, "NULL"},
    };
    for (const auto& c : cases) {
        auto r = Cell(c.text);
        const std::string raw = c.text ? c.text : "";
        if (c.intOk) {
            EXPECT_EQ(r->GetAsInt(0, 0), c.value) << c.reason;
            EXPECT_EQ(r->GetAsLong(0, 0), c.value) << c.reason;
        } else {
            EXPECT_EQ(ConvertMessage([&] { r->GetAsInt(0, 0); }),
                      kPrefix + "GetAsInt waarde: [" + raw + "] kolom: [v]")
                << c.reason;
            EXPECT_EQ(ConvertMessage([&] { r->GetAsLong(0, "v"); }),
                      kPrefix + "GetAsLong waarde: [" + raw + "] kolom: [v]")
                << c.reason;
        }
        if (c.shortOk)
            EXPECT_EQ(r->GetAsShort(0, 0), c.value) << c.reason;
        else
            EXPECT_EQ(ConvertMessage([&] { r->GetAsShort(0, 0); }),
                      kPrefix + "GetAsShort waarde: [" + raw + "] kolom: [v]")
                << c.reason;
    }
    // The default and optional shapes and the row cursor read through the
    // same check.
    EXPECT_EQ(ConvertMessage([&] { Cell("70000")->GetAsShortN(0, 0); }),
              kPrefix + "GetAsShort waarde: [70000] kolom: [v]");
    EXPECT_EQ(ConvertMessage([&] { Cell("99999999999")->GetAsInt(0, "v", 5); }),
              kPrefix + "GetAsInt waarde: [99999999999] kolom: [v]");
    EXPECT_EQ(ConvertMessage([&] { PgRow(0, Cell("99999999999")).GetAsLong(0); }),
              kPrefix + "GetAsLong waarde: [99999999999] kolom: [v]");
}

TEST(PgResultInt, ConversionErrorNamesValueAndColumn) {
    auto r = Make({"aantal"}, {{"12a"}});
    EXPECT_EQ(ConvertMessage([&] { r->GetAsInt(0, "aantal"); }),
              "Conversie fout tijdens opvragen gegevens. GetAsInt waarde: [12a] kolom: [aantal]");
    // The raw cell goes into the message as the server's UTF-8 bytes.
    auto u = Make({"prijs"}, {{"\xE2\x82\xAC 5"}});
    EXPECT_EQ(ConvertMessage([&] { u->GetAsDouble(0, 0); }),
              kPrefix + "GetAsDouble waarde: [\xE2\x82\xAC 5] kolom: [prijs]");
}

TEST(PgResultInt, Int64) {
    auto r = Make({"a", "b", "c", "d"},
                  {{"9223372036854775807", "-9223372036854775808", "9223372036854775808", ""}});
    EXPECT_EQ(r->GetAsInt64(0, 0), INT64_MAX);
    EXPECT_EQ(r->GetAsInt64(0, "b"), INT64_MIN);
    EXPECT_EQ(ConvertMessage([&] { r->GetAsInt64(0, 2); }),
              kPrefix + "GetAsInt64 waarde: [9223372036854775808] kolom: [c]");
    EXPECT_EQ(ConvertMessage([&] { r->GetAsInt64(0, 3); }), kPrefix + "GetAsInt64 waarde: [] kolom: [d]");
    EXPECT_EQ(Cell(" -42")->GetAsInt64(0, 0), -42);
    EXPECT_EQ(Cell("+42")->GetAsInt64(0, 0), 42);
    for (const char* bad : {"-", "+", "4 2", "42x", "-92233720368547758090"})
        EXPECT_EQ(ConvertMessage([&] { Cell(bad)->GetAsInt64(0, 0); }),
                  kPrefix + "GetAsInt64 waarde: [" + bad + "] kolom: [v]");
}

TEST(PgResultDouble, ConversionTable) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5e3", true, 1500}, {"-0.25", true, -0.25}, {" 3", true, 3},
        {"3 ", false, 0},      {"1,5", false, 0},      {"", false, 0},
        {"abc", false, 0},     {kNull, false, 0},      {"12345.678901", true, 12345.678901},
    };
    for (const auto& c : cases) {
        auto r = Cell(c.text);
        if (c.ok)
            EXPECT_DOUBLE_EQ(r->GetAsDouble(0, 0), c.value) << c.text;
        else
            EXPECT_NE(ConvertMessage([&] { r->GetAsDouble(0, 0); }).find("GetAsDouble waarde: ["),
                      std::string::npos)
                << c.text;
    }
    EXPECT_TRUE(std::isnan(Cell("NaN")->GetAsDouble(0, 0)));
    EXPECT_TRUE(std::isinf(Cell("Infinity")->GetAsDouble(0, 0)));
}

TEST(PgResultBool, OnlyTAndF) {
    EXPECT_TRUE(Cell("t")->GetAsBool(0, 0));
    EXPECT_FALSE(Cell("f")->GetAsBool(0, 0));
    for (const char* bad : {"true", "T", "F", "", "1", " t"})
        EXPECT_EQ(ConvertMessage([&] { Cell(bad)->GetAsBool(0, 0); }),
                  kPrefix + "GetAsBool waarde: [" + bad + "] kolom: [v]");
    EXPECT_THROW(Cell(kNull)->GetAsBool(0, 0), PgConvertError);
    EXPECT_TRUE(boost::logic::indeterminate(Cell(kNull)->GetAsTriBool(0, 0)));
    EXPECT_TRUE(bool(Cell("t")->GetAsTriBool(0, "v")));
    EXPECT_TRUE(bool(!Cell("f")->GetAsTriBool(0, 0)));
    EXPECT_EQ(ConvertMessage([&] { Cell("x")->GetAsTriBool(0, 0); }),
              kPrefix + "GetAsBool waarde: [x] kolom: [v]");
}

TEST(PgResultDate, DatesTimestampsAndTimes) {
    auto date = [](const char* s) { return Cell(s)->GetAsDate(0, 0); };
    EXPECT_EQ(static_cast<double>(date("2024-02-29")), static_cast<double>(EncodeDate(2024, 2, 29)));
    EXPECT_EQ(static_cast<double>(date("2024/02/29")), static_cast<double>(EncodeDate(2024, 2, 29)));
    EXPECT_EQ(static_cast<double>(date("1899-12-30")), 0.0);
    for (const char* bad : {"2023-02-29", "2024-2-29", "2024-02-29 ", "", "abcd-ef-gh", "2024-13-01"})
        EXPECT_EQ(ConvertMessage([&] { date(bad); }), kPrefix + "GetAsDate waarde: [" + bad + "] kolom: [v]");

    auto stamp = [](const char* s) { return static_cast<double>(Cell(s)->GetAsDateTime(0, 0)); };
    const double expected = EncodeDate(2024, 5, 1) + EncodeTime(13, 45, 10, 0);
    EXPECT_EQ(stamp("2024-05-01 13:45:10.123+02"), expected);
    EXPECT_EQ(stamp("2024-05-01 13:45:10"), expected);
    EXPECT_EQ(stamp("2024-05-01T13:45:10Z"), expected);
    for (const char* bad : {"2024-05-01 13:45", "2024-05-01 25:00:00", "2024-05-01 13:45:1x", ""})
        EXPECT_EQ(ConvertMessage([&] { stamp(bad); }),
                  kPrefix + "GetAsDateTime waarde: [" + bad + "] kolom: [v]");

    struct TimeCase {
        const char* text;
        int h, m, s, ms;
    } times[] = {
        {"08:05:03", 8, 5, 3, 0},
        {"23:59:59.5", 23, 59, 59, 500},
        {"12:00:00.123456", 12, 0, 0, 123},
        {"7:5:3", 7, 5, 3, 0},
        {"13:45:10.5", 13, 45, 10, 500},
        {"00:00:00.05", 0, 0, 0, 50},
        {"10:11:12.999999", 10, 11, 12, 999},
    };
    for (const auto& t : times)
        EXPECT_EQ(static_cast<double>(Cell(t.text)->GetAsTime(0, 0)),
                  static_cast<double>(EncodeTime(static_cast<Word>(t.h), static_cast<Word>(t.m),
                                                 static_cast<Word>(t.s), static_cast<Word>(t.ms))))
            << t.text;
    for (const char* bad : {"24:00:00", "12:00:00+02", "13:45", "1345", "", "ab:cd:ef"})
        EXPECT_EQ(ConvertMessage([&] { Cell(bad)->GetAsTime(0, 0); }),
                  kPrefix + "GetAsTime waarde: [" + bad + "] kolom: [v]");
}

TEST(PgResultShapes, DefaultAndOptionalShapesTestNullFirst) {
    auto r = Make({"n", "x", "bad"}, {{kNull, "5", "zz"}});
    EXPECT_EQ(ConvertMessage([&] { r->GetAsInt(0, 0); }), kPrefix + "GetAsInt waarde: [] kolom: [n]");
    EXPECT_EQ(r->GetAsInt(0, 0, 7), 7);
    EXPECT_EQ(r->GetAsInt(0, "n", 7), 7);
    EXPECT_FALSE(r->GetAsIntN(0, 0));
    EXPECT_FALSE(r->GetAsIntN(0, "n"));
    EXPECT_TRUE(r->GetIsNull(0, 0));
    EXPECT_EQ(r->GetValue(0, 0), "");
    EXPECT_EQ(r->GetAsInt(0, 1, 7), 5);
    EXPECT_EQ(*r->GetAsIntN(0, "x"), 5);
    // A non-NULL cell fails in every shape as in the plain one.
    EXPECT_THROW(r->GetAsInt(0, 2, 7), PgConvertError);
    EXPECT_THROW(r->GetAsIntN(0, 2), PgConvertError);
    EXPECT_EQ(r->GetAsDouble(0, 0, 1.5), 1.5);
    EXPECT_EQ(r->GetAsBool(0, "n", true), true);
    EXPECT_EQ(r->GetAsShort(0, 0, short(3)), 3);
    EXPECT_EQ(r->GetAsLong(0, 0, 4L), 4);
    EXPECT_EQ(r->GetAsInt64(0, 0, int64_t(5)), 5);
    EXPECT_EQ(static_cast<double>(r->GetAsDate(0, 0, TDateTime(2.0))), 2.0);
    EXPECT_FALSE(r->GetAsDateTimeN(0, 0));
    EXPECT_FALSE(r->GetAsTimeN(0, "n"));
    EXPECT_EQ(r->GetAsBigDecimal(0, 0, BigDecimal::ONE).ToString(), "1");
    EXPECT_FALSE(r->GetAsBigDecimalN(0, 0));
    EXPECT_EQ(r->GetAsUTF8String(0, "n", "leeg"), "leeg");
    EXPECT_FALSE(r->GetAsUTF8StringN(0, 0));
    EXPECT_FALSE(r->GetAsAnsiStringN(0, 0));
    EXPECT_FALSE(r->GetAsWideStringN(0, "n"));
    EXPECT_EQ(r->GetAsString(0, "n"), "");
    EXPECT_EQ(r->GetAsAnsiString(0, 0), "");
}

TEST(PgResultColumns, LookupByName) {
    auto r = Make({"naam", "Hoofd", "naam", "x"}, {{"a", "b", "c", "d"}});
    EXPECT_EQ(r->GetFieldNumber("Naam"), 0);
    EXPECT_EQ(r->GetFieldNumber("\"Naam\""), -1);
    EXPECT_EQ(r->GetFieldNumber("\"Hoofd\""), 1);
    EXPECT_EQ(r->GetFieldNumber("hoofd"), -1);
    EXPECT_EQ(r->GetFieldNumber("ontbreekt"), -1);
    EXPECT_EQ(r->GetFieldNumberChk("x"), 3);
    try {
        r->GetFieldNumberChk(AnsiString("Ontbreekt"));
        ADD_FAILURE();
    } catch (const PgColumnNotFoundError& e) {
        EXPECT_EQ(e.Message, "Kolom niet gevonden: Ontbreekt");
        EXPECT_EQ(e.GetColumnName(), "Ontbreekt");
    }
    // Every by-name shape resolves the name first, NULL or not.
    EXPECT_THROW(r->GetAsInt(0, "y", 1), PgColumnNotFoundError);
    EXPECT_THROW(r->GetAsIntN(0, "y"), PgColumnNotFoundError);
    EXPECT_THROW(r->GetIsNull(0, "y"), PgColumnNotFoundError);
    EXPECT_THROW(r->GetValue(0, "y"), PgColumnNotFoundError);
    EXPECT_THROW(r->GetAsString(0, "y"), PgColumnNotFoundError);
    EXPECT_THROW(r->GetAsUTF8String(0, "y", "d"), PgColumnNotFoundError);
    EXPECT_THROW(r->GetAsStringLst(0, "y"), PgColumnNotFoundError);

    EXPECT_EQ(r->GetFieldName(1), "Hoofd");
    EXPECT_EQ(r->GetFieldName(9), "");
    EXPECT_EQ(r->GetFieldType(0), 25u);
    EXPECT_EQ(r->GetFieldType(9), 0u);
    EXPECT_EQ(r->GetFieldCount(), 4);

    std::map<AnsiString, int> numbers{{"naam", -1}, {"x", -1}, {"X", -1}};
    r->GetFieldNumbers(0, 3, numbers, false);
    EXPECT_EQ(numbers["naam"], 2);  // the later of two equal names
    EXPECT_EQ(numbers["x"], 3);
    EXPECT_EQ(numbers["X"], -1);  // exact, case-sensitive
    std::map<AnsiString, int> partial{{"x", -1}, {"zz", -1}, {"aa", -1}};
    try {
        r->GetFieldNumbers(0, 2, partial, true);
        ADD_FAILURE();
    } catch (const PgColumnNotFoundError& e) {
        EXPECT_EQ(e.GetColumnName(), "aa");
    }
}

TEST(PgResultCells, OutsideTheResult) {
    auto r = Make({"a"}, {{"1"}});
    EXPECT_TRUE(r->GetIsNull(5, 0));
    EXPECT_TRUE(r->GetIsNull(0, 5));
    EXPECT_EQ(r->GetValue(5, 0), "");
    EXPECT_EQ(r->GetAsString(0, 5), "");
    EXPECT_EQ(r->GetAsUTF8String(5, 0), "");
    EXPECT_EQ(r->GetAsInt(5, 0, 9), 9);
    EXPECT_FALSE(r->GetAsIntN(0, 5));
    EXPECT_TRUE(r->GetAsUuid(5, 0).IsNull());
    EXPECT_TRUE(r->GetAsBinary(5, 0).empty());
    EXPECT_TRUE(r->GetAsStringLst(5, 0).empty());
    EXPECT_TRUE(r->GetAsIntSet(5, 0).empty());
    EXPECT_TRUE(r->GetAsIntVector(0, 5).empty());
    EXPECT_TRUE(r->GetAsUuidVector(5, 0).empty());
}

TEST(PgResultText, CodePages) {
    // UTF-8 from the server: é, €, and a character Windows-1252 lacks.
    auto r = Make({"t"}, {{"caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x88\x9A"}});
    EXPECT_EQ(r->GetValue(0, 0), "caf\xE9 \x80 5 ?");
    EXPECT_EQ(r->GetAsAnsiString(0, "t"), "caf\xE9 \x80 5 ?");
    EXPECT_EQ(r->GetAsString(0, "t"), "caf\xE9 \x80 5 ?");
    EXPECT_EQ(r->GetAsWideString(0, "t").str(), u"caf\u00E9 \u20AC 5 \u221A");
    EXPECT_EQ(r->GetAsUTF8String(0, 0), "caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x88\x9A");
    EXPECT_EQ(*r->GetAsAnsiStringN(0, 0), "caf\xE9 \x80 5 ?");
}

TEST(PgResultBinary, HexFormat) {
    EXPECT_EQ(Cell("\\x00ff10")->GetAsBinary(0, 0), (std::vector<unsigned char>{0, 255, 16}));
    EXPECT_EQ(Cell("\\xABcd")->GetAsBinary(0, 0), (std::vector<unsigned char>{0xAB, 0xCD}));
    EXPECT_TRUE(Cell(kNull)->GetAsBinary(0, 0).empty());
    // The server's empty bytea is an empty value.
    EXPECT_TRUE(Cell("\\x")->GetAsBinary(0, 0).empty());
    EXPECT_EQ(ConvertMessage([] { Cell("\\x001")->GetAsBinary(0, 0); }),
              kPrefix + "GetAsBinary: incorrecte lengte waarde: [\\x001] kolom: [v]");
    EXPECT_EQ(ConvertMessage([] { Cell("\\x0")->GetAsBinary(0, 0); }),
              kPrefix + "GetAsBinary: start marker mist waarde: [\\x0] kolom: [v]");
    EXPECT_EQ(ConvertMessage([] { Cell("0x00ff")->GetAsBinary(0, 0); }),
              kPrefix + "GetAsBinary: start marker mist waarde: [0x00ff] kolom: [v]");
    EXPECT_EQ(ConvertMessage([] { Cell("\\x0g")->GetAsBinary(0, 0); }),
              kPrefix + "GetAsBinary: ongeldige data");
}

TEST(PgResultArrays, TextArrays) {
    using V = std::vector<AnsiString>;
    struct Case {
        const char* text;
        V expected;
    } cases[] = {
        {"{a,\"b c\",NULL}", V{"a", "b c", "NULL"}},
        {"{\"x\\ny\"}", V{"x\ny"}},
        {"{\"t\\tr\\rq\\\"b\\\\\"}", V{"t\tr\rq\"b\\"}},
        {"{}", V{}},
        {"{\"\"}", V{""}},
        {"{a,b}", V{"a", "b"}},
        {"{\"a,b}\",c}", V{"a,b}", "c"}},
        {"{ a , b }", V{" a ", " b "}},
        {"{{1,2},{3}}", V{"{1", "2"}},
        {"abc", V{}},
        {"", V{}},
        {kNull, V{}},
        {"{\xC3\xA9\xE2\x82\xAC}", V{"\xE9\x80"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.text)->GetAsStringLst(0, 0), c.expected) << (c.text ? c.text : "NULL");
    EXPECT_THROW(Cell("{a,b")->GetAsStringLst(0, 0), ERangeError);
    EXPECT_THROW(Cell("{\"a")->GetAsStringLst(0, 0), ERangeError);
    // Elements before the missing brace have been written already.
    std::vector<AnsiString> out;
    EXPECT_THROW(Cell("{a,b")->GetAsArrayOfAnsiString(0, 0, std::back_inserter(out)), ERangeError);
    EXPECT_EQ(out, V{"a"});
}

TEST(PgResultArrays, IntegerAndUuidArrays) {
    EXPECT_EQ(Cell("{3,1,NULL,3}")->GetAsIntSet(0, 0), (std::set<int>{1, 3}));
    EXPECT_EQ(Cell("{3,1,NULL,3}")->GetAsIntVector(0, 0), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(Cell("{5,NULL,2,5}")->GetAsIntSet(0, 0), (std::set<int>{2, 5}));
    EXPECT_TRUE(Cell("{NULL}")->GetAsIntVector(0, 0).empty());
    EXPECT_TRUE(Cell(kNull)->GetAsIntSet(0, 0).empty());
    // The server's empty array is empty, not a conversion failure.
    EXPECT_TRUE(Cell("{}")->GetAsIntSet(0, 0).empty());
    EXPECT_TRUE(Cell("{}")->GetAsIntVector(0, 0).empty());
    EXPECT_TRUE(Cell("{}")->GetAsUuidVector(0, 0).empty());
    EXPECT_EQ(Cell("{-4,7}")->GetAsIntVector(0, 0), (std::vector<int>{-4, 7}));
    EXPECT_EQ(Cell("{1,2")->GetAsIntVector(0, 0), (std::vector<int>{1}));  // no separator after the last
    EXPECT_THROW(Cell("{1,x}")->GetAsIntSet(0, 0), EConvertError);
    try {
        Cell("{1,x}")->GetAsIntVector(0, 0);
    } catch (const PgConvertError&) {
        ADD_FAILURE() << "an element error is StrToInt's EConvertError, not PgConvertError";
    } catch (const EConvertError&) {
    }

    auto uuids = Cell("{0123abcd-0045-e6f7-089a-bc0def012345,NULL,ffffffff-ffff-ffff-ffff-ffffffffffff}")
                     ->GetAsUuidVector(0, 0);
    ASSERT_EQ(uuids.size(), 2u);
    EXPECT_EQ(uuids[0].ToString(), "0123ABCD0045E6F7089ABC0DEF012345");
    EXPECT_EQ(uuids[1].ToString(), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    EXPECT_THROW(Cell("{12}")->GetAsUuidVector(0, 0), Exception);
}

TEST(PgResultDecimalAndUuid, Conversions) {
    EXPECT_EQ(Cell("-12.340")->GetAsBigDecimal(0, 0).ToString(), "-12.340");
    EXPECT_TRUE(Cell("NaN")->GetAsBigDecimal(0, 0).IsNaN());
    EXPECT_EQ(ConvertMessage([] { Cell("")->GetAsBigDecimal(0, 0); }),
              kPrefix + "GetAsBigDecimal waarde: [] kolom: [v]");
    EXPECT_THROW(Cell(kNull)->GetAsBigDecimal(0, 0), PgConvertError);
    EXPECT_THROW(Cell("1,5")->GetAsBigDecimal(0, 0), ENumericInvalidTextRepresentation);

    EXPECT_EQ(Cell("0123abcd-0045-e6f7-089a-bc0def012345")->GetAsUuid(0, "v").ToString(),
              "0123ABCD0045E6F7089ABC0DEF012345");
    EXPECT_TRUE(Cell(kNull)->GetAsUuid(0, 0).IsNull());
    try {
        Cell("0123")->GetAsUuid(0, 0);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Ongeldige UUID");
    }
}

TEST(PgRow, MovesWithinTheResult) {
    auto r = Make({"n"}, {{"0"}, {"1"}, {"2"}});
    PgRow row(0, r);
    EXPECT_TRUE(row.NextRow());
    EXPECT_EQ(row.GetAsInt(0), 1);
    EXPECT_TRUE(row.NextRow());
    EXPECT_FALSE(row.NextRow());
    EXPECT_EQ(row.GetAsInt("n"), 2);
    EXPECT_TRUE(row.PrevRow());
    EXPECT_TRUE(row.PrevRow());
    EXPECT_FALSE(row.PrevRow());
    EXPECT_EQ(row.GetAsInt(0), 0);

    auto one = Make({"n"}, {{"5"}});
    PgRow before(-1, one);
    EXPECT_TRUE(before.NextRow());
    EXPECT_EQ(before.GetAsLong("n"), 5);
    EXPECT_FALSE(before.NextRow());

    PgRow empty(-1, Make({"n"}, {}));
    EXPECT_FALSE(empty.NextRow());
}

TEST(PgRow, KeepsTheResultAlive) {
    auto r = Make({"t", "i"}, {{"13:45:10", kNull}});
    PgRow row(0, r);
    PgRow copy = row;
    r.reset();
    { PgRow gone = row; }
    row = copy;
    EXPECT_EQ(static_cast<double>(*copy.GetAsTimeN("t")), static_cast<double>(EncodeTime(13, 45, 10, 0)));
    EXPECT_FALSE(copy.GetAsTimeN(1));
    EXPECT_EQ(copy.GetAsInt("i", 3), 3);
    EXPECT_THROW(copy.GetAsInt("ontbreekt", 3), PgColumnNotFoundError);
    EXPECT_THROW(copy.GetAsInt("ontbreekt"), PgColumnNotFoundError);
    EXPECT_EQ(copy.GetFieldCount(), 2);
    EXPECT_EQ(copy.GetFieldName(1), "i");
    EXPECT_EQ(copy.GetFieldNumber("I"), 1);
    EXPECT_TRUE(copy.GetIsNull("i"));
    EXPECT_EQ(copy.GetValue(0), "13:45:10");
}

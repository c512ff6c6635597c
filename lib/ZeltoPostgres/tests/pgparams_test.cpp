#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "rtl/SysUtils.h"

using namespace ZeltoPostgres;

namespace {

void ExpectStored(const PgParams& p, int i, bool isNull, const std::string& text, unsigned int oid) {
    SCOPED_TRACE("parameter " + std::to_string(i));
    EXPECT_EQ(p.IsNull(i), isNull);
    EXPECT_EQ(p.GetText(i), text);
    EXPECT_EQ(p.GetOid(i), oid);
}

TEST(PgParams, PlainFormsStoreTheirTextForm) {
    PgParams p;
    p.Add("caf\xE9", 1043);        // ANSI é becomes two UTF-8 bytes
    p.Add(std::string(""), 1043);  // empty text, not NULL
    p.Add(AnsiString("x"), 25);
    p.Add(WideString(u"\u20AC"), 1043);  // euro sign
    p.AddUTF8("\xC3\xA9", 25);           // unchanged
    p.Add(true, 16);
    p.Add(static_cast<short>(-5), 21);
    p.Add(42, 23);
    p.Add(-7L, 23);
    p.Add(-9000000000LL, 20);
    p.Add(2.5, 1700);
    p.Add(1.0 / 3, 1700);
    p.Add(BigDecimal("12.340"), 1700);
    const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 999);
    p.Add(moment, 1114);
    p.AddDate(moment, 1082);
    p.AddTime(moment, 1083);
    ASSERT_EQ(p.Count(), 16);
    ExpectStored(p, 0, false, "caf\xC3\xA9", 1043);
    ExpectStored(p, 1, false, "", 1043);
    ExpectStored(p, 2, false, "x", 25);
    ExpectStored(p, 3, false, "\xE2\x82\xAC", 1043);
    ExpectStored(p, 4, false, "\xC3\xA9", 25);
    ExpectStored(p, 5, false, "TRUE", 16);
    ExpectStored(p, 6, false, "-5", 21);
    ExpectStored(p, 7, false, "42", 23);
    ExpectStored(p, 8, false, "-7", 23);
    ExpectStored(p, 9, false, "-9000000000", 20);
    ExpectStored(p, 10, false, "2.50000", 1700);
    ExpectStored(p, 11, false, "0.33333", 1700);
    ExpectStored(p, 12, false, "12.340", 1700);
    ExpectStored(p, 13, false, "2024-03-05 07:08:09", 1114);
    ExpectStored(p, 14, false, "2024-03-05", 1082);
    ExpectStored(p, 15, false, "07:08:09", 1083);
}

TEST(PgParams, DoubleUsesAPointWhateverTheRegionalSettings) {
    const char saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = ',';
    PgParams p;
    p.Add(-1234.567891, 1700);
    p << 0.000004;
    FormatSettings.DecimalSeparator = saved;
    EXPECT_EQ(p.GetText(0), "-1234.56789");
    EXPECT_EQ(p.GetText(1), "0.00000");
}

TEST(PgParams, NullsFromUuidByteaTriboolOptionalAndNullValues) {
    PgParams p;
    p.Add(ZeltoUtility::Uuid(), 2950);
    p.Add(ZeltoUtility::Uuid("0123456789abcdef0123456789ABCDEF"), 2950);
    const unsigned char bytes[] = {0x00, 0xAB};
    p.AddBytea(bytes, 2, 17);
    p.AddBytea(bytes, 0, 17);
    p.AddBytea(nullptr, 5, 17);
    p.Add(std::vector<unsigned char>(), 17);
    p.Add(boost::logic::tribool(boost::logic::indeterminate), 16);
    p.Add(boost::logic::tribool(false), 16);
    p.Add(boost::optional<int>(), 23);
    p.Add(boost::optional<int>(3), 23);
    p.AddDate(boost::optional<TDateTime>(), 1082);
    p.AddN(0, 0, 23);
    p.AddN(5, 0, 23);
    p.AddN(std::nan(""), 0.0, 1700);
    p.AddN(1.5, std::numeric_limits<double>::quiet_NaN(), 1700);
    p.AddN("abc", "abc", 1043);
    p.AddN("abc", "ABC", 1043);
    p.AddN(BigDecimal("1.0"), BigDecimal("1.00"), 1700);
    p.AddDateN(TDateTime(0.0), TDateTime(0.0), 1082);
    p.AddNull();
    ExpectStored(p, 0, true, "", 2950);
    ExpectStored(p, 1, false, "0123456789ABCDEF0123456789ABCDEF", 2950);
    ExpectStored(p, 2, false, "\\x00AB", 17);
    ExpectStored(p, 3, false, "\\x", 17);
    ExpectStored(p, 4, true, "", 17);
    ExpectStored(p, 5, false, "\\x", 17);
    ExpectStored(p, 6, true, "", 16);
    ExpectStored(p, 7, false, "FALSE", 16);
    ExpectStored(p, 8, true, "", 23);
    ExpectStored(p, 9, false, "3", 23);
    ExpectStored(p, 10, true, "", 1082);
    ExpectStored(p, 11, true, "", 23);
    ExpectStored(p, 12, false, "5", 23);
    ExpectStored(p, 13, true, "", 1700);
    ExpectStored(p, 14, true, "", 1700);  // unordered counts as equal
    ExpectStored(p, 15, true, "", 1043);
    ExpectStored(p, 16, false, "abc", 1043);
    ExpectStored(p, 17, true, "", 1700);
    ExpectStored(p, 18, true, "", 1082);
    ExpectStored(p, 19, true, "", 0);
}

TEST(PgParams, MixedNullValuesAndUnsignedCounts) {
    PgParams p;
    const long nr = 0;
    const long long big = 7;
    p.AddN(nr, 0, 23);
    p.AddN(big, 0, 20);
    p.AddN(2.0, 2, 1700);
    p.Add(static_cast<size_t>(12), 23);
    p.Add(4000000000u, 20);
    ExpectStored(p, 0, true, "", 23);
    ExpectStored(p, 1, false, "7", 20);
    ExpectStored(p, 2, true, "", 1700);
    ExpectStored(p, 3, false, "12", 23);
    ExpectStored(p, 4, false, "4000000000", 20);
}

TEST(PgParams, StreamFormsUseFixedOids) {
    PgParams p;
    p << "a" << std::string("b") << AnsiString("c") << WideString(u"d") << true << static_cast<short>(1) << 2
      << 3L << 4LL << 1.5 << BigDecimal("2.5") << ZeltoUtility::Uuid() << 5000000000L;
    const unsigned int oids[] = {1043, 1043, 1043, 1043, 16, 21, 23, 23, 20, 1700, 1700, 2950, 20};
    ASSERT_EQ(p.Count(), 13);
    for (int i = 0; i < p.Count(); i++) EXPECT_EQ(p.GetOid(i), oids[i]) << i;
    EXPECT_TRUE(p.IsNull(11));
    EXPECT_EQ(p.GetText(12), "5000000000");
}

TEST(PgParams, ListingAndSingleEntries) {
    PgParams p;
    EXPECT_EQ(p.ToString(), "");
    p << 42;
    p.AddNull();
    p.Add("O'Brien", 1043);
    EXPECT_EQ(p.ToString(), "$1: 42 (23)\n$2: <NULL>\n$3: O'Brien (1043)");
    EXPECT_EQ(p.GetAsString(1), "<NULL>");
    EXPECT_EQ(p.GetAsString(2), "O'Brien (1043)");
}

TEST(PgParams, ValuePointerArrayFollowsEveryChange) {
    PgParams p;
    const char* const* empty = p.GetValues();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(p.GetLengths(), nullptr);

    p << 1;
    p.AddNull(23);
    const char* const* first = p.GetValues();
    EXPECT_STREQ(first[0], "1");
    EXPECT_EQ(first[1], nullptr);

    p << std::string("three");
    const char* const* second = p.GetValues();
    EXPECT_STREQ(second[0], "1");
    EXPECT_EQ(second[1], nullptr);
    EXPECT_STREQ(second[2], "three");
    EXPECT_EQ(p.GetOids()[2], 1043u);

    // A copy never shares the original's array.
    const PgParams copy(p);
    const char* const* copied = copy.GetValues();
    EXPECT_NE(copied, second);
    EXPECT_STREQ(copied[2], "three");
    EXPECT_NE(copied[2], second[2]);

    PgParams assigned;
    assigned << 9;
    assigned.GetValues();
    assigned = p;
    assigned = assigned;
    EXPECT_EQ(assigned.ToString(), p.ToString());
    EXPECT_STREQ(assigned.GetValues()[2], "three");

    p.Clear();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.ToString(), "");
}

TEST(PgParams, ArrayTexts) {
    // The array forms do not use the connection; no server is needed here.
    PgConnection none;
    PgParams p;
    p.Add(none, std::vector<int>{3, 1, 2});
    p.Add(none, std::set<int>{3, 1, 2});
    p.Add(none, std::set<int>());
    p.Add(none, std::vector<long long>{-9000000000LL, 7});
    p.Add(none, std::vector<AnsiString>{"a\"b"});
    p.Add(none, std::vector<AnsiString>{"O'Brien", "back\\slash", "caf\xE9"});
    p.Add(none, std::vector<ZeltoUtility::Uuid>{ZeltoUtility::Uuid("0123456789abcdef0123456789abcdef"),
                                                ZeltoUtility::Uuid()});
    p.Add(&none, std::set<int64_t>{5000000000L, -1L});
    ExpectStored(p, 0, false, "{3,1,2}", 1007);
    ExpectStored(p, 1, false, "{1,2,3}", 1007);
    ExpectStored(p, 2, false, "{}", 1007);
    ExpectStored(p, 3, false, "{-9000000000,7}", 1016);
    ExpectStored(p, 4, false, "{\"a\\\"b\"}", 1015);
    EXPECT_EQ(p.GetText(4).size(), 8u);
    ExpectStored(p, 5, false, "{\"O'Brien\",\"back\\\\slash\",\"caf\xC3\xA9\"}", 1015);
    ExpectStored(p, 6, false, "{0123456789ABCDEF0123456789ABCDEF,}", 2951);
    ExpectStored(p, 7, false, "{-1,5000000000}", 1016);
}

TEST(PgParams, CastTable) {
    const std::pair<unsigned int, const char*> casts[] = {{16, "::boolean"},
                                                          {17, "::bytea"},
                                                          {18, "::char"},
                                                          {20, "::bigint"},
                                                          {21, "::smallint"},
                                                          {23, "::integer"},
                                                          {25, "::text"},
                                                          {142, "::xml"},
                                                          {701, "::double precision"},
                                                          {1007, "::integer[]"},
                                                          {1015, "::varchar[]"},
                                                          {1016, "::bigint[]"},
                                                          {1042, "::text"},
                                                          {1043, "::varchar"},
                                                          {1082, "::date"},
                                                          {1083, "::timetz"},
                                                          {1114, "::timestamp"},
                                                          {1184, "::timestamptz"},
                                                          {1700, "::numeric"},
                                                          {2950, "::uuid"},
                                                          {2951, "::uuid[]"},
                                                          {0, ""},
                                                          {3500, ""},
                                                          {700, ""}};
    for (const auto& [oid, cast] : casts) EXPECT_STREQ(PgCastText(oid), cast) << oid;
}

}  // namespace

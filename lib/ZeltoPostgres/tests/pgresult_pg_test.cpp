// Every getter once on what the server really sends for its types.
#include <gtest/gtest.h>

#include <iterator>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgRow.h"
#include "testsupport/PgTestDb.h"

using namespace ZeltoPostgres;

TEST(PgResultServer, EveryGetterOnServerTypes) {
    zttest::PgTestDb db;
    PgConnection conn;
    conn.Connect(db.ConnInfo().c_str());
    conn.Query("SET client_encoding = 'UTF-8'");
    auto r = conn.Query(
        "SELECT 70000::int4 AS i4, (-12)::int2 AS i2, 9223372036854775807::int8 AS i8, 1.5e3::float8 AS f8,"
        " true AS b, false AS bf, NULL::bool AS bn, DATE '2024-02-29' AS d,"
        " TIMESTAMP '2024-05-01 13:45:10.123' AS ts, TIMESTAMPTZ '2024-05-01 13:45:10+02' AS tz,"
        " TIME '23:59:59.5' AS t, TIME '12:00:00.123456' AS tu, 'caf\xE9 \x80'::text AS txt,"
        " 123456789.987654321::numeric(20,9) AS num, 'NaN'::numeric AS nan,"
        " '0123abcd-0045-e6f7-089a-bc0def012345'::uuid AS u, NULL::uuid AS un,"
        " '\\x00ff10'::bytea AS by, ''::bytea AS byempty,"
        " ARRAY['a', 'b c', NULL, 'x\"y', '{}']::text[] AS ta, ARRAY[3, 1, NULL, 3]::int[] AS ia,"
        " '{}'::int[] AS iempty, ARRAY['0123abcd-0045-e6f7-089a-bc0def012345'::uuid, NULL] AS ua,"
        " NULL::int AS n");
    ASSERT_EQ(r->GetRowCount(), 1);
    EXPECT_EQ(r->GetFieldType(r->GetFieldNumber("num")), 1700u);
    EXPECT_EQ(r->GetAsInt(0, "i4"), 70000);
    EXPECT_THROW(r->GetAsShort(0, "i4"), PgConvertError);  // 70000 does not fit 16 bits
    EXPECT_EQ(r->GetAsShort(0, "i2"), -12);
    EXPECT_EQ(r->GetAsLong(0, "i4"), 70000);
    EXPECT_THROW(r->GetAsInt(0, "i8"), PgConvertError);  // a bigint beyond 32 bits
    EXPECT_EQ(r->GetAsInt64(0, "i8"), INT64_MAX);
    EXPECT_EQ(r->GetAsDouble(0, "f8"), 1500.0);
    EXPECT_TRUE(r->GetAsBool(0, "b"));
    EXPECT_FALSE(r->GetAsBool(0, "bf"));
    EXPECT_TRUE(boost::logic::indeterminate(r->GetAsTriBool(0, "bn")));
    EXPECT_EQ(static_cast<double>(r->GetAsDate(0, "d")), static_cast<double>(EncodeDate(2024, 2, 29)));
    const double stamp = EncodeDate(2024, 5, 1) + EncodeTime(13, 45, 10, 0);
    EXPECT_EQ(static_cast<double>(r->GetAsDateTime(0, "ts")), stamp);
    // A zoned time stamp arrives in the session's zone (Europe/Amsterdam: +02 in May).
    EXPECT_EQ(static_cast<double>(r->GetAsDateTime(0, "tz")), stamp);
    EXPECT_EQ(static_cast<double>(r->GetAsTime(0, "t")), static_cast<double>(EncodeTime(23, 59, 59, 500)));
    EXPECT_EQ(static_cast<double>(r->GetAsTime(0, "tu")), static_cast<double>(EncodeTime(12, 0, 0, 123)));
    EXPECT_EQ(r->GetAsAnsiString(0, "txt"), "caf\xE9 \x80");
    EXPECT_EQ(r->GetAsString(0, "txt"), "caf\xE9 \x80");
    EXPECT_EQ(r->GetAsWideString(0, "txt").str(), u"caf\u00E9 \u20AC");
    EXPECT_EQ(r->GetAsUTF8String(0, "txt"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(r->GetValue(0, "txt"), "caf\xE9 \x80");
    EXPECT_EQ(r->GetAsBigDecimal(0, "num").ToString(), "123456789.987654321");
    EXPECT_TRUE(r->GetAsBigDecimal(0, "nan").IsNaN());
    EXPECT_EQ(r->GetAsUuid(0, "u").ToString(), "0123ABCD0045E6F7089ABC0DEF012345");
    EXPECT_TRUE(r->GetAsUuid(0, "un").IsNull());
    EXPECT_EQ(r->GetAsBinary(0, "by"), (std::vector<unsigned char>{0, 255, 16}));
    EXPECT_TRUE(r->GetAsBinary(0, "byempty").empty());
    EXPECT_EQ(r->GetAsStringLst(0, "ta"), (std::vector<AnsiString>{"a", "b c", "NULL", "x\"y", "{}"}));
    std::vector<AnsiString> viaIterator;
    r->GetAsArrayOfAnsiString(0, r->GetFieldNumber("ta"), std::back_inserter(viaIterator));
    EXPECT_EQ(viaIterator.size(), 5u);
    EXPECT_EQ(r->GetAsIntSet(0, "ia"), (std::set<int>{1, 3}));
    EXPECT_EQ(r->GetAsIntVector(0, "ia"), (std::vector<int>{3, 1, 3}));
    EXPECT_TRUE(r->GetAsIntSet(0, "iempty").empty());
    const auto uuids = r->GetAsUuidVector(0, "ua");
    ASSERT_EQ(uuids.size(), 1u);
    EXPECT_EQ(uuids[0].ToString(), "0123ABCD0045E6F7089ABC0DEF012345");
    EXPECT_EQ(r->GetAsInt(0, "n", -1), -1);
    EXPECT_FALSE(r->GetAsIntN(0, "n"));
    EXPECT_THROW(r->GetAsInt(0, "n"), PgConvertError);

    PgRow row(0, r);
    EXPECT_EQ(row.GetAsInt64("i8"), INT64_MAX);
    EXPECT_EQ(row.GetAsStringLst("ta").size(), 5u);
    EXPECT_EQ(row.GetAsUuid("u").ToString(), "0123ABCD0045E6F7089ABC0DEF012345");
    EXPECT_EQ(row.GetAsBigDecimal("num", BigDecimal::ZERO).ToString(), "123456789.987654321");
    EXPECT_FALSE(row.NextRow());

    // Tuples affected by a command.
    conn.Query("CREATE TABLE t (n int); INSERT INTO t SELECT generate_series(1, 5)");
    EXPECT_EQ(conn.Query("UPDATE t SET n = n + 1 WHERE n <= 3")->GetTuplesAffected(), 3);
}

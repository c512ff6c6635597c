#include "OrvEftAtos/VicMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>

namespace {

using Dralo::t_Bytes;

t_Bytes B(std::initializer_list<int> bytes) {
    t_Bytes out;
    for (int b : bytes) out.push_back(static_cast<unsigned char>(b));
    return out;
}

t_Bytes operator+(t_Bytes a, const t_Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

t_Bytes Text(const std::string& s) {
    return t_Bytes(s.begin(), s.end());
}

const t_Bytes kHead = B({0x01, 0x07, 'P', 'D'});

TEST(VicRequest, PaymentRequestGoldenBytes) {
    const t_Bytes expected = B({0x01, 0x07, 'V', 'D'}) +
                             // fields 3, 11, 12, 16, 20, 21, 23, 25 | 143, 144 | 179
                             B({0xA0, 0x31, 0x1A, 0x80, 0, 0, 0, 0}) + B({0x80, 0, 0, 0, 0, 0, 0, 0}) +
                             B({0x00, 0x03, 0, 0, 0, 0, 0x20, 0x00}) +
                             B({0x00, 0x04, 0xD2}) +              // 3: 1234 cents
                             Text(std::string(24, ' ')) +         // 11
                             B({0x04, 0x01, 0x00, 0x1E}) +        // 12, 16, 20
                             B({0x00, 0x00, 0x00, 0x07}) +        // 21
                             B({0x09, 0x78, 0x01, 0x00, 0x01}) +  // 23, 25, 143
                             Text("  ") + B({0x11});              // 144, 179
    ASSERT_EQ(expected.size(), 71u);
    EXPECT_EQ(Dralo::MakePaymentRequest(12.34, 7), expected);

    t_Bytes refund = expected;
    refund[68] = '1';
    refund[69] = '1';
    EXPECT_EQ(Dralo::MakePaymentRequest(-12.34, 7), refund) << "same amount bytes, function_cc \"11\"";
}

TEST(VicRequest, AmountIsRoundedToCentsFirst) {
    struct Case {
        double amount;
        int cents;
        const char* reason;
    };
    const Case cases[] = {
        {0.005, 1, "half a cent goes up"},
        {0.004, 0, "less than half a cent goes down"},
        {1.005, 101, "1.005 is stored as 1.00499..., the receipt says 1.01"},
        {-2.675, 268, "a refund rounds its magnitude the same way"},
        {167772.15, 16777215, "the largest amount three bytes hold"},
    };
    for (const Case& c : cases) {
        const t_Bytes msg = Dralo::MakePaymentRequest(c.amount, 1);
        EXPECT_EQ((msg[28] << 16) | (msg[29] << 8) | msg[30], c.cents) << c.reason;
    }
    EXPECT_THROW(Dralo::MakePaymentRequest(167772.16, 1), ERangeError) << "would wrap to another amount";
    EXPECT_THROW(Dralo::MakePaymentRequest(std::numeric_limits<double>::quiet_NaN(), 1), ERangeError);
}

TEST(VicRequest, StatusRequestAndBitmaps) {
    EXPECT_EQ(Dralo::MakeStatusRequest(), B({0x01, 0x07, 'V', 'C', 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Dralo::MakeBitmap({31}), B({0, 0, 0, 0x02, 0, 0, 0, 0}));
    EXPECT_EQ(
        Dralo::MakeBitmap({3, 11, 12, 16, 20, 21, 23, 25, 143, 144, 179}),
        B({0xA0, 0x31, 0x1A, 0x80, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x03, 0, 0, 0, 0, 0x20, 0}));
    EXPECT_EQ(Dralo::MakeBitmap({64, 65}), B({0x80, 0, 0, 0, 0, 0, 0, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Dralo::MakeBitmap({}).empty());
}

TEST(VicDecode, ErrorsTable) {
    struct Case {
        t_Bytes data;
        const char* message;
        const char* reason;
    };
    const Case cases[] = {
        {B({0x01, 0x07, 'P'}), "Bericht te kort", "three bytes: the code needs four"},
        {B({}), "Bericht te kort", "empty"},
        {kHead + B({0x20, 0, 0}), "Bericht te kort", "cut inside the bitmap"},
        {kHead + B({0x80, 0, 0, 0, 0, 0, 0, 0, 0x10}), "Bericht te kort",
         "cut inside the second bitmap block"},
        {kHead + B({0x30, 0, 0, 0, 0, 0, 0, 0}) + B({0x00, 0x04, 0xD2, 0x40}), "Bericht te kort",
         "field 3 complete, field 4 cut"},
        {kHead + B({0, 0x04, 0, 0, 0, 0, 0, 0}), "Onbekend veld in bericht. Veldnr 14",
         "no row for field 14"},
        {B({0x01, 0x03, 'P', 'D', 0, 0, 0, 0, 0, 0, 0, 0}), "Niet ondersteunde protocol versie.",
         "version 1.03"},
        {B({0x02, 0x07, 'P', 'D'}), "Niet ondersteunde protocol versie.", "major version 2"},
        {kHead + B({0, 0, 0, 0, 0x10, 0, 0, 0}) + B({0x99, 0x99, 0x01}), "Bericht te kort",
         "type 5 count 9999 with one byte behind it"},
    };
    for (const Case& c : cases) {
        Dralo::ParsePacket p;
        try {
            p.Parse(c.data);
            ADD_FAILURE() << c.reason << ": no exception";
        } catch (const Dralo::EVic& e) {
            EXPECT_EQ(e.Message, c.message) << c.reason;
            EXPECT_STREQ(e.ClassName(), "EVic");
        }
    }
}

TEST(VicDecode, FieldsOfEveryType) {
    // Fields 3, 4, 9, 11 (block 1); 144, 145, 171, 173, 178 (block 3); 65 and
    // 129 set as continuation bits only.
    t_Bytes bitmap = Dralo::MakeBitmap({3, 4, 9, 11, 144, 145, 171, 173, 178});
    ASSERT_EQ(bitmap.size(), 24u);
    t_Bytes msg = kHead + bitmap;
    msg = msg + B({0x00, 0x04, 0xD2});                    // 3: 1234
    msg = msg + B({0x40, 0x09});                          // 4: BCD 4009
    msg = msg + B({0x80, 0x00, 0x20, 0x01});              // 9: bits 0, 18, 31
    msg = msg + Text("1234 56XX XXXX 7890      ");        // 11: 24 characters...
    msg.pop_back();                                       // ...exactly
    msg = msg + Text("11");                               // 144
    msg = msg + B({0x00, 0x03}) + B({0xAA, 0xBB, 0xCC});  // 145: BCD count 3
    t_Bytes brand(16, 0);
    brand[15] = 0x30;
    msg = msg + brand;                                          // 171
    msg = msg + B({0x20, 0x24, 0x02, 0x29, 0x13, 0x45, 0x30});  // 173: 29-02-2024 13:45:30
    msg = msg + B({0x04}) + Text("VISA");                       // 178: BCD count 4
    const Dralo::VicMessage m = Dralo::ParsePacket().Parse(msg);
    EXPECT_EQ(m.Code, "PD");
    EXPECT_EQ(m.Bitmap.size(), 192u);
    EXPECT_EQ(m.vic_tx_amt, 1234);
    EXPECT_EQ(m.iep_tx_inc, 4009);
    ASSERT_EQ(m.pdv_state.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(m.pdv_state[i], i == 0 || i == 18 || i == 31) << i;
    EXPECT_EQ(m.card_id_disp, "1234 56XX XXXX 7890     ");
    EXPECT_EQ(m.function_cc, "11");
    EXPECT_EQ(m.ticket_data, B({0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(m.vic_bit_map_application_id, brand);
    EXPECT_EQ(m.Date_and_time.Val, EncodeDateTime(2024, 2, 29, 13, 45, 30, 0).Val);
    EXPECT_EQ(m.brand_name, "VISA");
    EXPECT_TRUE(m.HasField(65)) << "set as continuation bit";
    EXPECT_EQ(m.term_id, 0) << "absent";
    EXPECT_FALSE(m.HasField(2));
    EXPECT_TRUE(m.HasField(178));
}

TEST(VicDecode, DecodingEdges) {
    {
        // 30 February: the date-time is 0.
        t_Bytes msg = kHead + Dralo::MakeBitmap({173}) + B({0x20, 0x24, 0x02, 0x30, 0x10, 0x00, 0x00});
        EXPECT_EQ(Dralo::ParsePacket().Parse(msg).Date_and_time.Val, 0.0);
    }
    {
        // A one-block bitmap: field 200 lies beyond it.
        t_Bytes msg = kHead + Dralo::MakeBitmap({4}) + B({0x00, 0x00});
        Dralo::VicMessage m = Dralo::ParsePacket().Parse(msg);
        EXPECT_FALSE(m.HasField(200));
        EXPECT_FALSE(m.HasField(0));
        EXPECT_TRUE(m.HasField(4));
    }
    {
        // Fields 180 and above end decoding: 181 (no row) and its missing data are ignored.
        t_Bytes bitmap = Dralo::MakeBitmap({4, 181});
        ASSERT_EQ(bitmap.size(), 24u);
        t_Bytes msg = kHead + bitmap + B({0x12, 0x34});
        EXPECT_EQ(Dralo::ParsePacket().Parse(msg).iep_tx_inc, 1234);
    }
    {
        // BCD nibbles above 9 pass without error.
        t_Bytes msg = kHead + Dralo::MakeBitmap({4}) + B({0x0A, 0x0B});
        EXPECT_EQ(Dralo::ParsePacket().Parse(msg).iep_tx_inc, 10 * 100 + 11);
    }
    EXPECT_EQ(Dralo::BcdToInt(B({0x12, 0x34, 0x56}).data(), 3), 123456);
    EXPECT_EQ(Dralo::BinToInt(B({0x01, 0x00, 0xFF}).data(), 3), 0x0100FF);
}

// Each row's member has the kind its type and length call for.
TEST(VicDecode, FieldTableIsSortedAndTyped) {
    int previous = 0;
    int rows = 0;
    for (int nr = 1; nr <= 255; ++nr) {
        const Dralo::t_VeldDefinitie* d = Dralo::FindFieldDef(nr);
        if (!d) continue;
        ++rows;
        EXPECT_EQ(d->VeldNr, nr);
        EXPECT_GT(nr, previous);
        previous = nr;
        size_t want;  // variant index: text, bits, bytes, int8, int16, int32, int64, date-time
        const int len = d->Lengte;
        switch (d->Type) {
            case 0:
            case 4:
                want = 0;
                break;
            case 1:
                want = 1;
                break;
            case 5:
                want = 2;
                break;
            case 6:
                want = 7;
                break;
            case 2:
                want = len <= 2 ? 3 : len <= 4 ? 4 : len <= 8 ? 5 : 6;
                break;
            default:
                want = len >= 17 ? 2 : len <= 2 ? 3 : len <= 4 ? 4 : len <= 8 ? 5 : 6;
                break;
        }
        EXPECT_EQ(d->Doel.index(), want) << d->Naam;
    }
    EXPECT_EQ(rows, 51);
    EXPECT_EQ(Dralo::FindFieldDef(14), nullptr);
    EXPECT_STREQ(Dralo::FindFieldDef(125)->Naam, "<tx>vic_tx_amt");
}

TEST(VicTexts, ResultText) {
    EXPECT_EQ(Dralo::ResultText(1, 0), "Betaling Akkoord\n(0000)");
    EXPECT_EQ(Dralo::ResultText(1, 4009), "Terminal niet klaar (bezig)\nOnzekere transactie\n(4009)");
    EXPECT_EQ(Dralo::ResultText(0, 1234), "Technical problem\n(1234)");
    EXPECT_EQ(Dralo::ResultText(2, 5002),
              "Transaction refus\xE9"
              "e par le host\n(5002)");
    EXPECT_EQ(Dralo::ResultText(7, 5006), "Stop customer\n(5006)") << "unknown language: English";
}

TEST(VicTexts, BrandName) {
    struct Case {
        t_Bytes field;
        const char* brand;
        const char* reason;
    };
    auto withByte = [](size_t i, int value) {
        t_Bytes f(16, 0);
        f[i] = static_cast<unsigned char>(value);
        return f;
    };
    t_Bytes unnamedFirst = withByte(13, 0x08 | 0x04);  // bits 19 and 18: unnamed, then "aurora"
    t_Bytes unnamedAndGiro(16, 0);
    unnamedAndGiro[13] = 0x08;  // bit 19: unnamed
    unnamedAndGiro[9] = 0x04;   // bit 50: "GIRO"
    const Case cases[] = {
        {withByte(15, 0x30), "visa", "bit 4 comes before bit 5"},
        {withByte(9, 0x04), "GIRO", "byte 9, bit 0x04"},
        {withByte(8, 0x40), "bc/mc emv", "highest named bit"},
        {withByte(8, 0x80), "", "an unnamed brand alone"},
        {unnamedAndGiro, "GIRO", "the first named brand, past an unnamed one"},
        {unnamedFirst, "aurora", "bit 18 before bit 19"},
        {t_Bytes(8, 0xFF), "", "a short field: the last 8 bytes are missing"},
        {t_Bytes(16, 0), "", "no bit set"},
        {t_Bytes(), "", "empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dralo::BrandName(c.field), c.brand) << c.reason;
}

}  // namespace

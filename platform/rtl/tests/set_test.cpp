#include "rtl/Set.h"

#include <gtest/gtest.h>

#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace {
enum Option { optA, optB, optC, optD, optE, optF };
enum Wide { w3 = 3, w9 = 9, w17 = 17 };
}  // namespace

TEST(SystemSet, BitsAndOperations) {
    using Options = System::Set<Option, 0, 5>;
    static_assert(sizeof(Options) == 1);
    Options s;
    EXPECT_TRUE(s.Empty());
    s << optA << optC << optF;
    EXPECT_EQ(*s.Data(), 0x25);
    EXPECT_TRUE(s.Contains(optC));
    EXPECT_FALSE(s.Contains(optB));
    s >> optC;
    EXPECT_EQ(*s.Data(), 0x21);
    Options t{optA, optB};
    EXPECT_EQ(*(s + t).Data(), 0x23);
    EXPECT_EQ(*(s * t).Data(), 0x01);
    EXPECT_EQ(*(s - t).Data(), 0x20);
    EXPECT_TRUE(s != t);
    EXPECT_TRUE((s - t) == Options{optF});
    EXPECT_TRUE(s.Clear().Empty());

    using WideSet = System::Set<Wide, 3, 17>;  // bytes 0..2
    static_assert(sizeof(WideSet) == 3);
    WideSet w;
    w << w3 << w9 << w17;
    EXPECT_EQ(w.Data()[0], 0x08);
    EXPECT_EQ(w.Data()[1], 0x02);
    EXPECT_EQ(w.Data()[2], 0x02);
    w << static_cast<Wide>(40);  // outside the range: ignored
    EXPECT_FALSE(w.Contains(static_cast<Wide>(40)));
}

TEST(SystemSet, SystemAndSysutilsQualifiedNamesResolve) {
    System::TDateTime d = Sysutils::EncodeDate(2024, 1, 2);
    EXPECT_EQ(Sysutils::FloatToStr(2.5), "2,5");
    EXPECT_EQ(Sysutils::FormatDateTime("dd-mm", d), "02-01");
    Classes::TStrings* list = new Classes::TStringList;
    list->Add(System::AnsiString("x"));
    EXPECT_EQ(list->Count, 1);
    delete list;
    EXPECT_THROW(Sysutils::StrToInt("x"), Sysutils::EConvertError);
}

#include "rtl/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, ClassNameAndCatchByBase) {
    try {
        throw EFOpenError("Kan bestand niet openen");
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message, "Kan bestand niet openen");
        EXPECT_STREQ(e.what(), "Kan bestand niet openen");
        EXPECT_STREQ(e.ClassName(), "EFOpenError");
    }
}

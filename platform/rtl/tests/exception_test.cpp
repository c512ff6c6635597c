#include "rtl/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, CarriesMessageAndClassName) {
    try {
        throw Exception("Kan niet");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Kan niet");
        EXPECT_STREQ(dynamic_cast<const Exception&>(e).ClassName(), "Exception");
    }
}

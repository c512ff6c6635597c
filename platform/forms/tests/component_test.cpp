#include "forms/Component.h"

#include <gtest/gtest.h>

TEST(Component, OwnerFreesOwnedAndChildLeavesOwner) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    new TComponent(owner);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;
}

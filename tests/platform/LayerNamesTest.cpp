/*
 * Checks that a layer name gets its number on the first NameToLayer call and keeps it, even once
 * the table is full.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LayerNames.h"

namespace {

TEST(LayerNamesTest, NamesGetStableNumbersUntilAllThirtyTwoAreTaken) {
    platform::LayerNames layers;
    EXPECT_EQ(layers.Find("Default"), 0);
    EXPECT_EQ(layers.Find("Player"), -1);  // looking does not number it
    const int player = layers.NameToLayer("Player");
    EXPECT_GT(player, 0);
    EXPECT_EQ(layers.NameToLayer("Player"), player);
    EXPECT_EQ(layers.LayerToName(player), "Player");
    // Adds names until one is refused with -1; the bound of 40 ends the loop should that not
    // happen.
    for (int i = 0; layers.NameToLayer("Extra" + std::to_string(i)) >= 0; ++i) ASSERT_LT(i, 40);
    EXPECT_EQ(layers.NameToLayer("OneTooMany"), -1);
    EXPECT_EQ(layers.Find("Player"), player);
    EXPECT_EQ(layers.LayerToName(32), "");
}

}  // namespace

/*
 * Checks the texts and the fill level that show a position in a list, including the empty list,
 * where the fraction is 0.
 */
#include "core/position_text.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

TEST(PositionText, CountsFromOne) {
    EXPECT_EQ(position_text(0, 587), "1/587");
    EXPECT_EQ(position_text(586, 587), "587/587");
}

TEST(PositionFraction, FillsToTheCurrentCardAndNeverPastTheEnd) {
    EXPECT_EQ(position_fraction(0, 0), 0.0f);
    EXPECT_EQ(position_fraction(0, 4), 0.25f);
    EXPECT_EQ(position_fraction(3, 4), 1.0f);
    EXPECT_EQ(position_fraction(9, 4), 1.0f) << "a position past the end";
}

// 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to 12 and 38.
TEST(PercentText, RoundsHalvesToEven) {
    const struct {
        float fraction;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.5f, "50%"}, {0.994f, "99%"}, {1.0f, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(percent_text(c.fraction), c.text) << c.fraction;
}

}  // namespace
}  // namespace tavorin

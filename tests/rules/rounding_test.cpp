#include "rules/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RoundHalfUp, HalvesRoundUpAndNegativesTruncate) {
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, 0},
        {0.5, 1},
        {0.49999, 0},
        {0.49999999999999994, 0}, // largest double below one half: adding 0.5 first would give 1
        {2.5, 3},
        {2.4999, 2},
        {2345.5, 2346},
        {4503599627370497.0, 4503599627370497.0}, // 2^52 + 1: adding 0.5 first would round to even
        {-0.5, 0},
        {-2.5, -2},
        {-2.7, -2},
        {-3.9, -3},
        {95 * 12.34, 1172},
        // Nothing is cut to a 64-bit range.
        {1e30, 1e30},
        {-1e30, -1e30},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
    EXPECT_TRUE(std::isnan(RoundHalfUp(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundHalfUp(1172.5) / 100, 11.73);
}

TEST(AmountExceeds, ComparesAmountsAsTheyAreStored) {
    const struct {
        double amount, bound;
        bool exceeds;
    } cases[] = {
        // A remainder built up by additions meets the figure shown for it.
        {31704.06, 31704.05999999999, false},
        {999.7, 1000 - 0.1 - 0.2, false},
        {100, 100, false},
        {99.996, 100, false},
        {100.01, 100, true},
        {100.000001, 100, true}, // the sixth place still counts
        {100.0000004, 100, false},
        {0, -0.0000001, false},
        {-5, -5.01, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountExceeds(c.amount, c.bound), c.exceeds) << c.amount << " > " << c.bound;
}

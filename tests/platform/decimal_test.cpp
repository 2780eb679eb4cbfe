/*
 * Checks how typed text becomes a number: ReadDecimal accepts only plain decimals of at most 15
 * significant digits, and it can apply a DecimalRule that sets an empty value, whole-number-only
 * and a range. IsKeepableAmount is tested on its own for the finite values below 1e15 in magnitude
 * that an amount may take.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/harness.h"

// Significant digits are counted once leading fraction zeros and trailing zeros drop:
// "12345678901234.50000" keeps 15 and is read, while "123456789012345.6" has 16 and is refused.
// Exponents, hex, separators, full-width digits and nan or inf spellings are all refused.
TEST(ReadDecimal, TakesPlainDecimalsOnly) {
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {" -3.5 ", -3.5},
        {"+7", 7},
        {".5", 0.5},
        {"2.", 2},
        {"-0", 0},
        {"007.50", 7.5},
        {"999999999999999", 999999999999999.0},         // 15 digits
        {"0.000000000000001234", 0.000000000000001234}, // leading zeros of a fraction do not count
        {"12345678901234.50000", 12345678901234.5},     // nor do trailing ones
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"-9.5x", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1e308", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {QString::fromUtf16(u"１２"), std::nullopt}, // full-width digits
        {"1000000000000000", std::nullopt},          // 16 digits
        {"123456789012345.6", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {QString(400, QLatin1Char('9')), std::nullopt},
        {"0." + QString(400, QLatin1Char('1')), std::nullopt},
    };
    // The text goes into each failure message so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text.toStdString();
}

TEST(ReadDecimal, AppliesTheRuleOfTheBox) {
    // Whole numbers from 0 to 100, both ends included; "95.0" passes because its value is whole.
    const DecimalRule percent = DecimalRule().wholeOnly().within(0, 100);
    const struct {
        QString text;
        DecimalRule rule;
        std::optional<double> value;
    } cases[] = {
        {"", DecimalRule().emptyIs(0), 0},
        {"  ", DecimalRule().emptyIs(100), 100},
        {"abc", DecimalRule().emptyIs(0), std::nullopt},
        {"0", percent, 0},
        {"100", percent, 100},
        {"95.0", percent, 95},
        {"9.5", percent, std::nullopt},
        {"150", percent, std::nullopt},
        {"-1", percent, std::nullopt},
        {"", percent, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDecimal(c.text, c.rule), c.value) << c.text.toStdString();
}

// -1e300 * 10 overflows to minus infinity and 999999999999999 * 10 lies past 1e15, so neither
// passes, and neither does NaN.
TEST(IsKeepableAmount, RefusesWhatTheBooksCannotHold) {
    EXPECT_TRUE(IsKeepableAmount(0));
    EXPECT_TRUE(IsKeepableAmount(-999999999999999.0));
    EXPECT_FALSE(IsKeepableAmount(1e15));
    EXPECT_FALSE(IsKeepableAmount(-1e300 * 10));
    EXPECT_FALSE(IsKeepableAmount(std::nan("")));
    EXPECT_FALSE(IsKeepableAmount(999999999999999.0 * 10));
}

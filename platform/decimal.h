#pragma once

#include <QString>
#include <optional>

// Numbers typed by the user. The books store doubles, which keep about 15 significant decimal digits
// exactly: a number with more, NaN and infinity never reach them.

// Amounts, typed or computed, stay below this in size.
inline constexpr double kAmountLimit = 1e15;

// What a box accepts besides a plain decimal: DecimalRule().emptyIs(0).wholeOnly().within(0, 100).
struct DecimalRule {
    std::optional<double> empty; // the value of an empty box; without it an empty box is refused
    bool whole = false;          // a whole number only
    std::optional<double> min;   // bounds, both inclusive
    std::optional<double> max;

    DecimalRule& emptyIs(double value) {
        empty = value;
        return *this;
    }
    DecimalRule& wholeOnly() {
        whole = true;
        return *this;
    }
    DecimalRule& within(double low, double high) {
        min = low;
        max = high;
        return *this;
    }
};

// The number in a decimal text: an optional sign, digits with at most one point, at most 15 significant
// digits; blanks around it are ignored. Exponents, "nan", "inf", separators and anything else give nothing,
// as does a number outside the rule.
std::optional<double> ReadDecimal(const QString& text, const DecimalRule& rule = {});

// A computed amount (a product, a sum) the books can keep: finite and below kAmountLimit in size.
bool IsKeepableAmount(double value);

// The system's refusal of a box that holds no valid number: "请输入有效【label】".
QString InvalidNumberText(const QString& label);

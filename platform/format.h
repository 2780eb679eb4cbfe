#pragma once

#include <QString>

// Number formats of the grids and footers: "0.00", "0", "#,##0.00", "记录:0", "0.00%" — digits
// pattern with literal text around it ("%" is literal: rates are already in percent).
QString FormatFloat(const QString& format, double value);
// The general number text: only the decimals needed (1, 2.5, 0.01), at most 15 significant digits.
QString GeneralNumber(double value);
// An amount as a box proposes it: rounded to six places as amounts are stored and compared, only the decimals
// needed, never an exponent, and cut toward zero to the 15 significant digits a box reads, so that the figure
// a user accepts untouched never goes beyond the amount it stands for.
QString AmountText(double value);
// "%.6f" (and "%.2f") rounding used before money and quantities are stored. It never cuts a number: doubles
// beyond 2^53, which are whole, NaN and infinity come back unchanged.
double RoundTo6(double value);
double RoundTo2(double value);

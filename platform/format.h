#pragma once

#include <QString>

// Number formats of the grids and footers: "0.00", "0", "#,##0.00", "记录:0", "0.00%" — digits
// pattern with literal text around it ("%" is literal: rates are already in percent).
QString FormatFloat(const QString& format, double value);
// The general number text: only the decimals needed (1, 2.5, 0.01), at most 15 significant digits.
QString GeneralNumber(double value);
// "%.6f" (and "%.2f") rounding used before money and quantities are stored. It never cuts a number: doubles
// beyond 2^53, which are whole, NaN and infinity come back unchanged.
double RoundTo6(double value);
double RoundTo2(double value);

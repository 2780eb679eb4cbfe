#include "platform/format.h"

#include <QtMath>
#include <cmath>
#include <cstdio>

QString FormatFloat(const QString& format, double value) {
    int first = -1, last = -1;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) first = i;
            last = i;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && first >= 0) {
            last = i;
        }
    }
    if (first < 0) return format;
    const QString prefix = format.left(first);
    const QString pattern = format.mid(first, last - first + 1);
    const QString suffix = format.mid(last + 1);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    int minDec = 0, maxDec = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == QLatin1Char('0')) ++minDec, ++maxDec;
            else if (pattern[i] == QLatin1Char('#')) ++maxDec;
        }
    }
    const bool thousands = pattern.left(dot < 0 ? pattern.size() : dot).contains(QLatin1Char(','));
    // Half away from zero, as the formats of the grids round.
    const double scale = std::pow(10.0, maxDec);
    double rounded = std::round(std::abs(value) * scale * (1 + 1e-15)) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    if (maxDec > minDec) {
        while (digits.endsWith(QLatin1Char('0')) && digits.size() - digits.indexOf(QLatin1Char('.')) - 1 > minDec)
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
    }
    if (thousands) {
        int intEnd = digits.indexOf(QLatin1Char('.'));
        if (intEnd < 0) intEnd = digits.size();
        for (int i = intEnd - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    }
    const bool negative = value < 0 && rounded != 0.0;
    return prefix + (negative ? QStringLiteral("-") : QString()) + digits + suffix;
}

QString GeneralNumber(double value) {
    return QString::number(value, 'g', 15);
}

QString AmountText(double value) {
    if (!std::isfinite(value)) return GeneralNumber(value);
    char buf[400]; // the largest double has 309 digits before the point
    std::snprintf(buf, sizeof buf, "%.6f", std::fabs(value));
    QString digits = QString::fromLatin1(buf);
    int significant = 0;
    for (QChar& c : digits) {
        if (c == QLatin1Char('.') || (significant == 0 && c == QLatin1Char('0'))) continue;
        if (++significant > 15) c = QLatin1Char('0');
    }
    if (significant == 0) return QStringLiteral("0");
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
    return (value < 0 ? QStringLiteral("-") : QString()) + digits;
}

namespace {

double RoundToDecimals(double value, int decimals) {
    // Beyond 2^53 every double is whole: nothing to round, and its text would not fit the buffer. NaN and
    // infinity pass unchanged, so that the caller's checks still see them.
    if (!std::isfinite(value) || std::fabs(value) >= 9007199254740992.0) return value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // A residue just under zero rounds to "-0.000000": stored and shown as 0, never as -0.
    return std::strtod(buf, nullptr) + 0.0;
}

} // namespace

double RoundTo6(double value) {
    return RoundToDecimals(value, 6);
}

double RoundTo2(double value) {
    return RoundToDecimals(value, 2);
}

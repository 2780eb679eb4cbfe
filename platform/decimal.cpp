#include "platform/decimal.h"

#include <cmath>

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits from the first non-zero one to the last one that matters: trailing zeros of the fraction do not.
int SignificantDigits(QStringView whole, QStringView fraction) {
    // Whole "007" with fraction "500" becomes "7" and "5", giving 2. Whole "0" with fraction
    // "0012" becomes "" and "12", also giving 2, since leading zeros of the fraction are dropped
    // only when no whole digit is left.
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    if (whole.isEmpty())
        while (!fraction.isEmpty() && fraction.front() == QLatin1Char('0'))
            fraction = fraction.mid(1);
    return int(whole.size() + fraction.size());
}

} // namespace

std::optional<double> ReadDecimal(const QString& text, const DecimalRule& rule) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return rule.empty;
    QStringView body(t);
    if (body.front() == QLatin1Char('-') || body.front() == QLatin1Char('+')) body = body.mid(1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? body : body.left(point);
    const QStringView fraction = point < 0 ? QStringView() : body.mid(point + 1);
    // A bare sign or point is refused, while "5." and ".5" pass with one part empty. A second
    // point falls into the fraction and fails the digit check.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (!IsDigit(c)) return std::nullopt;
    if (SignificantDigits(whole, fraction) > 15) return std::nullopt;

    bool ok = false;
    double value = t.toDouble(&ok);
    if (!ok || !IsKeepableAmount(value)) return std::nullopt;
    value += 0.0; // "-0" is 0
    // With wholeOnly, "3.0" passes as 3 and "3.5" is refused.
    if (rule.whole && std::trunc(value) != value) return std::nullopt;
    if (rule.min && value < *rule.min) return std::nullopt;
    if (rule.max && value > *rule.max) return std::nullopt;
    return value;
}

bool IsKeepableAmount(double value) {
    return std::isfinite(value) && std::fabs(value) < kAmountLimit;
}

QString InvalidNumberText(const QString& label) {
    return QStringLiteral("请输入有效【") + label + QStringLiteral("】");
}

#include "app/rounding.h"

#include <cmath>
#include <limits>

qint64 RoundHalfUp(double x) {
    // Converting a value outside the 64-bit range is undefined in C++; give the nearest end instead.
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    if (x < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    const qint64 whole = qint64(x);
    const double fraction = x - double(whole);
    return fraction >= 0.5 ? whole + 1 : whole;
}

/*
 * Whole-number rounding for the checkout and six-place comparison of amounts.
 */
#include "rules/rounding.h"

#include <cmath>

#include "platform/format.h"

double RoundHalfUp(double x) {
    const double whole = std::trunc(x);
    if (!std::isfinite(x) || whole == x) return x;
    // 2.5 leaves 0.5 and gives 3; -2.5 leaves -0.5 and gives -2.
    return x - whole >= 0.5 ? whole + 1 : whole + 0.0; // -0.4 gives 0, not -0
}

bool AmountExceeds(double amount, double bound) {
    return RoundTo6(amount) > RoundTo6(bound);
}

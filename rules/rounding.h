#pragma once

// The checkout's rounding to a whole number: a fraction of one half or more rounds up; negative values are
// truncated toward zero (-2.5 and -2.7 both give -2). The whole number comes back as a double, so that no
// value is cut to a 64-bit range and dividing by 100 gives cents; NaN and infinity come back unchanged.
double RoundHalfUp(double x);

// Whether an amount goes beyond a bound, both compared as amounts are stored, rounded to six places: a figure
// a box proposes from a sum built up by additions (31704.06 for 31704.05999999999) meets that sum, and 100.01
// still goes beyond 100. Two amounts of money are never compared raw.
bool AmountExceeds(double amount, double bound);

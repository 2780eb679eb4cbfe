#pragma once

// The checkout's rounding to a whole number: a fraction of one half or more rounds up; negative values are
// truncated toward zero (-2.5 and -2.7 both give -2). The whole number comes back as a double, so that no
// value is cut to a 64-bit range and dividing by 100 gives cents; NaN and infinity come back unchanged.
double RoundHalfUp(double x);

#pragma once

#include <QtGlobal>

// The checkout's rounding: a fraction of one half or more rounds up; negative values are truncated
// toward zero (-2.5 and -2.7 both give -2).
qint64 RoundHalfUp(double x);

#pragma once

#include "ui/picks.h"

class QWidget;

// The picks of the windows that open pickers with a mode value alone (the counter and the retail return),
// written into the boxes their modes name; other picks are not written.
void WriteModePick(QWidget* opener, const Pick& pick);

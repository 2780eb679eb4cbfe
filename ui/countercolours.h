#pragma once

class QColor;
class QWidget;

// The counter's colours: the background of its panels, boxes, buttons and labels, and the text colour of
// its buttons, message line and labels. The counter applies them when shown; the settings dialog at once.
void PaintCounterBackground(QWidget* counter, const QColor& colour);
void PaintCounterText(QWidget* counter, const QColor& colour);

// The colours config.ini keeps: [YANSE] for the background (each part 255 when empty), [ZTYANSE] for the
// text (each part 0 when empty), as red HONGSE, green LVSE and blue LANGSE.
QColor CounterBackgroundSetting();
QColor CounterTextSetting();

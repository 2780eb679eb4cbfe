/*
 * Paints the counter window's colours onto its named child widgets through their palettes, and
 * reads the two colours from config.ini. Widgets are looked up by object name among all
 * descendants. A name that matches nothing is skipped, so both painters can run on any window.
 */
#include "ui/countercolours.h"

#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include "platform/decimal.h"
#include "rules/settings.h"

namespace {

// Nineteen buttons: rzbtbtn1 to rzbtbtn13 and RzBitBtn1 to RzBitBtn6.
QStringList CounterButtons() {
    QStringList names;
    for (int i = 1; i <= 13; ++i)
        names << QStringLiteral("rzbtbtn%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        names << QStringLiteral("RzBitBtn%1").arg(i);
    return names;
}

// The captions 会员 … 数量; cxlbl5 is the title, which keeps its own colours.
QStringList CounterLabels() {
    QStringList names;
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19})
        names << QStringLiteral("cxlbl%1").arg(i);
    return names;
}

// A background role needs fill, or the widget does not paint its own Window colour; text roles
// pass false.
void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& c, bool fill) {
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    if (fill) w->setAutoFillBackground(true);
}

// An empty part reads as the given default, and so does a part ReadDecimal gives no value for.
// Accepted values are whole numbers from 0 to 255.
int ColourPart(const IniFile& ini, const char* section, const char* key, int empty) {
    const QString text = ini.readString(QLatin1String(section), QLatin1String(key)).trimmed();
    return int(ReadDecimal(text, DecimalRule().emptyIs(empty).wholeOnly().within(0, 255)).value_or(empty));
}

// For example, [YANSE] with HONGSE=240 and the other two keys empty gives QColor(240, 255, 255).
QColor ColourSetting(const char* section, int empty) {
    const IniFile ini = ConfigIni();
    return QColor(ColourPart(ini, section, "HONGSE", empty), ColourPart(ini, section, "LVSE", empty),
                  ColourPart(ini, section, "LANGSE", empty));
}

} // namespace

// Panels and labels take the colour as Window with fill, the two boxes as Base, and the buttons as
// Button.
void PaintCounterBackground(QWidget* counter, const QColor& colour) {
    if (!counter) return;
    auto find = [counter](const QString& name) { return counter->findChild<QWidget*>(name); };
    for (int i = 2; i <= 6; ++i)
        SetRole(find(QStringLiteral("pnl%1").arg(i)), QPalette::Window, colour, true);
    for (const QString& n : {QStringLiteral("cxtxtdt8"), QStringLiteral("cxtxtdt9")})
        SetRole(find(n), QPalette::Base, colour, false);
    SetRole(find(QStringLiteral("lbl4")), QPalette::Window, colour, true);
    for (const QString& n : CounterButtons())
        SetRole(find(n), QPalette::Button, colour, false);
    for (const QString& n : CounterLabels())
        SetRole(find(n), QPalette::Window, colour, true);
}

void PaintCounterText(QWidget* counter, const QColor& colour) {
    if (!counter) return;
    auto find = [counter](const QString& name) { return counter->findChild<QWidget*>(name); };
    for (const QString& n : CounterButtons())
        SetRole(find(n), QPalette::ButtonText, colour, false);
    SetRole(find(QStringLiteral("lbl4")), QPalette::WindowText, colour, false);
    for (const QString& n : CounterLabels())
        SetRole(find(n), QPalette::WindowText, colour, false);
}

QColor CounterBackgroundSetting() { return ColourSetting("YANSE", 255); }

QColor CounterTextSetting() { return ColourSetting("ZTYANSE", 0); }

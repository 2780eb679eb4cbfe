/*
 * Provides two widgets that fit data texts into whatever width a layout gives. One is a label that
 * cuts its single line with an ellipsis and shows the whole text as a tooltip. The other is a
 * check box that paints its own indicator and word-wrapped caption. The check box reports a height
 * for each width, so a layout that narrows it makes it taller instead of cutting the caption.
 */
#include "platform/fittext.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

ElidedLabel::ElidedLabel(const QString& name, QWidget* parent, const QString& text) : QLabel(text, parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("……")), QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::isElided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin() - 2 * qMax(indent(), 0);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (text().contains(QLatin1Char('\n')) || wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    // A tooltip set by the caller takes precedence; the full text pops up only when the label
    // actually cuts it.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

WrappingCheckBox::WrappingCheckBox(const QString& name, const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {
    setObjectName(name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textLeft() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect WrappingCheckBox::textRect(int width) const {
    const int left = textLeft();
    // The 10000-pixel-tall box lets the caption wrap onto any number of lines, and the width is
    // kept at least 1.
    return fontMetrics().boundingRect(QRect(left, 0, qMax(1, width - left), 10000),
                                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
}

QSize WrappingCheckBox::sizeHint() const {
    // The preferred width is the caption on one line plus 2, and the height taken at a very wide
    // width is one line's height.
    return {textLeft() + fontMetrics().horizontalAdvance(text()) + 2, heightForWidth(10000)};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    // A fixed six-character sample keeps the caption from being squeezed narrower than a few
    // characters per line.
    return {textLeft() + fontMetrics().horizontalAdvance(QStringLiteral("启用启用启用")), heightForWidth(10000)};
}

int WrappingCheckBox::heightForWidth(int width) const {
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return qMax(indicator, textRect(width).height()) + 2;
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int firstLine = fontMetrics().height();
    option.rect = QRect(0, 1 + qMax(0, (firstLine - indicator) / 2),
                        style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), indicator);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    const QRect area(textLeft(), 1, width() - textLeft(), height() - 1);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame follows the wrapped text. It is shifted down 1 like the drawn text and
        // widened by 1 pixel on each side.
        focus.rect = textRect(width()).translated(0, 1).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

/*
 * Draws a one-line label cut to its width with a trailing ellipsis, and offers the whole text as a
 * tooltip when it is cut; text() keeps the full string.
 */
#include "platform/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(const QString& name, QWidget* parent, const QString& text) : QLabel(text, parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    // Ignored horizontally, so the layout alone sets the width and a long text never widens its
    // window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("……")), QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::isElided() const {
    // The usable width is the contents rect minus margin and indent on both sides; the default
    // negative indent counts as 0.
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
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

/*
 * An editable combo box that never shows a list. With an arrow callback it looks like a normal
 * combo, and its arrow runs the callback. Without one it paints as a sunken line edit and
 * stretches its text box over the whole frame, refitting it after each resize and each showing.
 */
#include "masterdata/listlesscombo.h"

#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QStylePainter>

ListlessCombo::ListlessCombo(const char* name, QWidget* parent, std::function<void()> arrow)
    : QComboBox(parent), m_arrow(std::move(arrow)) {
    setObjectName(QLatin1String(name));
    setEditable(true);
    // NoInsert keeps Enter from adding the typed text as a list item.
    setInsertPolicy(QComboBox::NoInsert);
}

void ListlessCombo::showPopup() {
    if (m_arrow) m_arrow();
}

void ListlessCombo::paintEvent(QPaintEvent* event) {
    if (m_arrow) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_PanelLineEdit, frame);
}

void ListlessCombo::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    fillWithText();
}

void ListlessCombo::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    fillWithText();
}

void ListlessCombo::fillWithText() {
    if (m_arrow || !lineEdit()) return;
    QStyleOptionFrame frame;
    frame.initFrom(this);
    const int margin = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this) + 1;
    // The inset is the frame width plus one, with one pixel more on the left; with a frame width
    // of 1 the text box starts 3 pixels in from the left and 2 from the other edges.
    lineEdit()->setGeometry(rect().adjusted(margin + 1, margin, -margin, -margin));
}

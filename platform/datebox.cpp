/*
 * A line edit for a date, or a date with a time, that reads what the user types in several forms
 * and shows it in the program's format. Text goes through ReadTypedDateTime to become dateTime(),
 * and setDateTime writes it back through format(). m_time holds the time of day that typed text
 * without a time is given, midnight for a date-only box. A calendar popup, the arrow keys and
 * Delete also change the text, each followed by a textEdited signal. CheckDateBoxes checks every
 * date box of a window before its values are used.
 */
#include "platform/datebox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/messages.h"

// Accepts a year of four digits with month and day split by "-", "/", "." or 年/月 (日 is dropped),
// or run together as "20240305", then an optional "H:m[:s]". For example, "2024年3月5日 8:30" becomes
// "2024-3-5 8:30", which gives 2024-03-05 08:30:00. Empty or unmatched text and impossible dates
// give an invalid QDateTime.
QDateTime ReadTypedDateTime(const QString& text, const QTime& time) {
    QString t = text.trimmed();
    for (const QChar sep : {u'/', u'.', u'年', u'月'}) t.replace(sep, QLatin1Char('-'));
    t.remove(u'日');
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})(?:-(\\d{1,2})-(\\d{1,2})|(\\d{2})(\\d{2}))"
                       "(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = pattern.match(t);
    if (!m.hasMatch()) return {};
    // Only the split form fills capture 2, so it decides which pair of captures holds the month
    // and the day.
    const bool separated = m.capturedLength(2) > 0;
    const QDate d(m.captured(1).toInt(), m.captured(separated ? 2 : 4).toInt(),
                  m.captured(separated ? 3 : 5).toInt());
    QTime tm = time;
    // Missing seconds read as 0, because an empty capture converts to 0.
    if (m.capturedLength(6) > 0) tm = QTime(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(8).toInt());
    if (!d.isValid() || !tm.isValid()) return {};
    return QDateTime(d, tm);
}

DateBox::DateBox(const QString& name, const QString& caption, QWidget* parent, Kind kind)
    : QLineEdit(parent), m_kind(kind), m_caption(caption), m_time(0, 0) {
    setObjectName(name);
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(name + QStringLiteral("Calendar"));
    open->setToolTip(QStringLiteral("选择日期"));
    connect(open, &QAction::triggered, this, &DateBox::showCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateBox::tidy);
}

QString DateBox::format() const {
    return m_kind == WithTime ? ShortDateFormat() + QStringLiteral(" HH:mm:ss") : ShortDateFormat();
}

QDateTime DateBox::dateTime() const { return ReadTypedDateTime(text(), m_time); }

void DateBox::setDate(const QDate& date) {
    setDateTime(date.isValid() ? QDateTime(date, m_time) : QDateTime());
}

void DateBox::setDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        clear();
        return;
    }
    // A date-only box always keeps midnight, so dateTime() does not carry a time the text cannot
    // show.
    m_time = m_kind == WithTime ? dateTime.time() : QTime(0, 0);
    setText(dateTime.toString(format()));
}

// An empty box counts as readable only when it may be null.
bool DateBox::readable() const { return isEmpty() ? m_nullable : dateTime().isValid(); }

// A date typed in any accepted form is shown in the program's format once the user leaves the box.
void DateBox::tidy() {
    const QDateTime value = dateTime();
    // Text that does not parse is left as typed, so that CheckDateBoxes can point to it.
    if (value.isValid() && text() != value.toString(format())) setDateTime(value);
}

void DateBox::showCalendar() {
    // While a calendar is set, another request does not open a second popup.
    if (m_calendar) return;
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setObjectName(objectName() + QStringLiteral("Calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate shown = date().isValid() ? date() : Today();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, popup](const QDate& picked) {
        setDate(picked);
        // textEdited is emitted by hand because text set by code does not emit it.
        emit textEdited(text());
        popup->close();
        setFocus(Qt::PopupFocusReason);
    });
    // Enter or a double-click on a day picks it, the same as a click.
    connect(m_calendar, &QCalendarWidget::activated, m_calendar, &QCalendarWidget::clicked);
    popup->adjustSize();
    // Below the box, or above it when the screen ends first.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // The right edge is kept on screen. The qMax keeps the bound no less than the left edge
        // when the popup is wider than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    // Up moves a day later and Down a day earlier, keeping the time. An unreadable text falls
    // through to the line edit.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && dateTime().isValid()) {
        setDateTime(dateTime().addDays(key == Qt::Key_Up ? 1 : -1));
        emit textEdited(text());
        return;
    }
    // In a box that may not be null, Delete works as usual.
    if (key == Qt::Key_Delete && m_nullable) {
        clear();
        emit textEdited(text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QSize DateBox::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    // A sample with two-digit fields gives the widest text. 14 covers the frame, and height()
    // stands for the square button.
    const QString sample = QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)).toString(format());
    // Text, the frame and margins, and the calendar button.
    const int wanted = fontMetrics().horizontalAdvance(sample) + 14 + height();
    size.setWidth(qMax(size.width(), wanted));
    return size;
}

// Hidden and disabled boxes are skipped. The first unreadable box shows a message with today's
// date as an example and gets the focus with its text selected.
bool CheckDateBoxes(QWidget* window) {
    for (DateBox* box : window->findChildren<DateBox*>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->readable()) continue;
        Msg().showMessage(QStringLiteral("请输入有效【") + box->caption() + QStringLiteral("】，如 ") +
                          DateToStr(Today()));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

#pragma once

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

#include <QCalendarWidget>

// A date box: shows the program's date format ("yyyy-MM-dd", with " HH:mm:ss" for a date-time box), takes a
// date typed as "2024-03-31", "2024/3/31", "2024.3.31", "2024年3月31日" or "20240331", and opens a calendar
// at its date (today when it holds none) from its button, F4 or Alt+Down. A nullable box may be empty and
// Delete empties it. A text the box cannot read stays as typed so the user can mend it, reads as no date,
// and CheckDateBoxes refuses it with a message.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    enum Kind { DateOnly, WithTime };
    DateBox(const QString& name, const QString& caption, QWidget* parent = nullptr, Kind kind = DateOnly);

    void setNullable(bool nullable) { m_nullable = nullable; }
    bool nullable() const { return m_nullable; }
    // The field's name in the refusal message.
    const QString& caption() const { return m_caption; }

    // Invalid when the box is empty or cannot be read.
    QDate date() const { return dateTime().date(); }
    QDateTime dateTime() const;
    // An invalid date empties the box. A date-time box keeps its time when given a bare date.
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& dateTime);
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // Holds a date, or is empty where that is allowed.
    bool readable() const;

    void showCalendar();
    // The open calendar, or nullptr.
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QSize minimumSizeHint() const override;

private:
    QString format() const;
    void tidy();

    Kind m_kind;
    QString m_caption;
    bool m_nullable = false;
    QTime m_time; // a date typed without a time keeps this one
    QPointer<QCalendarWidget> m_calendar;
};

// Reads a typed date or date-time; invalid when the text is none. A bare date gets the time given.
QDateTime ReadTypedDateTime(const QString& text, const QTime& time = QTime(0, 0));

// Shows "请输入有效【caption】" for the first visible date box in the window whose text cannot be read, puts
// the cursor there and returns false; true when every date box can be read.
bool CheckDateBoxes(QWidget* window);

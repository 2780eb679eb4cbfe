/*
 * Keeps the program's clock and its date and time texts in file-level state. Now returns the fixed
 * test time while one is set, otherwise the current time cut to whole seconds. Every text function
 * below formats or parses with the two stored formats.
 */
#include "platform/clock.h"

static QDateTime g_testNow;
static QString g_dateFormat = QStringLiteral("yyyy-MM-dd");
static QString g_timeFormat = QStringLiteral("H:mm:ss");

QDateTime Now() {
    if (g_testNow.isValid()) return g_testNow;
    return WholeSecond(QDateTime::currentDateTime());
}

QDate Today() { return Now().date(); }

QDateTime WholeSecond(const QDateTime& t) {
    // Subtracting the time's milliseconds leaves the whole second, so 10:00:05.750 becomes
    // 10:00:05.000.
    return t.addMSecs(-t.time().msec());
}

void SetTestNow(const QDateTime& now) { g_testNow = now; }

void SetDateFormats() {
    g_dateFormat = QStringLiteral("yyyy-MM-dd");
    g_timeFormat = QStringLiteral("H:mm:ss");
}

QString ShortDateFormat() { return g_dateFormat; }
QString LongTimeFormat() { return g_timeFormat; }
QString DateToStr(const QDate& d) { return d.toString(g_dateFormat); }
QString TimeToStr(const QTime& t) { return t.toString(g_timeFormat); }

QString DateTimeToStr(const QDateTime& dt) {
    if (dt.time() == QTime(0, 0)) return DateToStr(dt.date());
    return DateToStr(dt.date()) + QLatin1Char(' ') + TimeToStr(dt.time());
}

QDate StrToDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, g_dateFormat);
    // The strict full-text parse fails when a time follows the date; the first ten characters as
    // an ISO date still yield the date.
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

QString DateTimeStamp(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

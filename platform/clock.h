#pragma once

#include <QDateTime>
#include <QString>

// The program's clock; tests fix it.
QDateTime Now();
QDate Today();
void SetTestNow(const QDateTime& now); // invalid: the real clock again
// The time without its fraction of a second: stored times and reminders compare whole seconds.
QDateTime WholeSecond(const QDateTime& t);

// The program's own date and time texts. SetDateFormats gives them "yyyy-MM-dd" and "H:mm:ss";
// nothing system-wide changes.
void SetDateFormats();
QString ShortDateFormat();
QString LongTimeFormat();
QString DateToStr(const QDate& d);
QString TimeToStr(const QTime& t);
// Date and time separated by a blank; the time is left out at exact midnight.
QString DateTimeToStr(const QDateTime& dt);
// Parses a date text in the program's format (or ISO); invalid date when it is not one.
QDate StrToDate(const QString& text);
// "yyyy-mm-dd hh:mm:ss", the text the status bar clock and stored times use.
QString DateTimeStamp(const QDateTime& dt);

#pragma once

class DataSet;
class QDate;

// The birthday list on a data set: members whose birth date has the month and day of today, tomorrow or the
// day after, whatever the year.
void ReopenBirthdayList(DataSet& query, const QDate& today);

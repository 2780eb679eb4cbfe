#pragma once

#include <QString>
#include <QStringList>

#include "ui/reportdescription.h"

// One row per goods of the posted lines of some business types in the period, with the summed quantity (sl)
// and amount (je) over the shared query detaildetail; a double click opens the drill's line list, which reads
// the goods of the current row.
ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill);

#pragma once

#include <QList>

#include "ui/reportdescription.h"

// The ten document-type boxes of the register and the line journals, in the order their conditions join:
// 购进入库 takes the opening stock-in as well, and the two transfer boxes select the business types of
// another name. No box ticked lists every type, those without a box included.
QList<ReportKindBox> DocumentTypeBoxes();

// The nine fields the line journals search the lines by.
QList<ReportSearchField> DocumentLineSearchFields();

// What the line journal and goods tracking share: the lines in the period, chosen by the type boxes
// and the line search, and the columns of a line (the colour after the goods, or after the time).
ReportDescription DocumentLinesDescription(const QString& title, const QString& searchKey, bool colourWithGoods);

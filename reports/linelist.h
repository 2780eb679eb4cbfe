#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/reportwindow.h"

using LineListOpening = ReportOpening;

// One kind of line list: the posted lines of some business types, one row each, with the goods search and the
// goods-class tree. The members differ by this description.
struct LineListKind {
    QString title;
    QStringList types; // business types ywlx
    int* mode = nullptr;
    QString templateName;
    QString printCaption; // the X of "<X>打印"; the template name when empty
    QString searchKey;    // [CHAXUN]
    bool saveFirstSearchField = false; // with no field saved, the first is chosen and saved
    QString searchCaption;
    QString toolCaption;     // btn1; none when empty
    bool commission = false; // the 奖金提成 column and its footer
    // The columns after the goods columns and the footers; the sales lines' when empty.
    QList<GridColumn> columns;
    QList<GridFooter> footers;
    EmptyIdSearch emptyId = EmptyIdSearch::NoCondition;
    QString openingWait; // the wait box of the opening query; none when empty
    QList<LineListOpening> openings;
};

// 供应商 or 采购单位 (the partner caption given), 流水号, 生效日期, 颜色, 备注: how every line list ends.
QList<GridColumn> LineListTail(const QString& partnerCaption);

// A line list over t_detail, driven by its kind; "查询" and the tree always list the kind's types over the
// pickers' period, whatever the mode.
class LineListWindow : public ReportWindow {
    Q_OBJECT
public:
    LineListWindow(LineListKind kind, QWidget* parent = nullptr);

    static ReportDescription Description(const LineListKind& kind);

protected:
    const LineListKind& kind() const { return m_kind; }

private:
    LineListKind m_kind;
};

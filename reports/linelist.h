#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/reportwindow.h"

// How a line list opened in one mode finds its first rows: the key its opener hands over and the period.
struct LineListOpening {
    enum class Period {
        Today,    // today, with the period condition
        Opener,   // the opener's period, with the period condition
        KeyDay,   // the pickers on the key's day; the key is a date and no period condition applies
        AllDates, // today in the pickers, no period condition
    };
    int mode = 0;
    Period period = Period::Today;
    QString condition; // on the key as :c, e.g. "goodsid=:c"; empty: no key
    // The key: a column of the current row of a shared query of t_dm, or the text of a box of the opener.
    QString query;
    QString column;
    QString openerBox;
};

// One kind of line list: the posted lines of some business types, one row each, with the goods search and the
// goods-class tree. The members differ by this description.
struct LineListKind {
    QString title;
    QStringList types; // business types ywlx
    int* mode = nullptr;
    QString templateName;
    QString printCaption; // the X of "<X>打印"; the template name when empty
    QString searchKey;    // [CHAXUN]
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
    void firstQuery() override;
    const LineListKind& kind() const { return m_kind; }

private:
    LineListKind m_kind;
};

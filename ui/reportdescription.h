#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "rules/rights.h"
#include "rules/trees.h"
#include "platform/grid.h"

class DataSet;

// A choice of the field search: the combo's text ("按[拼音码]") and the column it searches. An id field takes
// digits only and compares the column with the number.
struct ReportSearchField {
    QString text;
    QString column;
    bool id = false;
};

// Columns of another table joined to each row by an id the row holds (rowKey), from the first stored row of
// that id in table (key): an id stored twice names its row once, and an id that names no row leaves them
// null. A search on one of these columns keeps the rows whose id is found in table, so that the statement
// needs no join for it; a row whose id names no row of table is never found, whatever the text.
struct ReportNames {
    QString table;
    QString key;
    QString rowKey;
    QStringList columns;
};

// What an id search does with an empty (or not numeric) box: no goods condition, or "id=0" always, or only
// with 精确查询, or only with 精确查询 on a click on the tree; ZeroIntoBoxExactOnTree puts "0" into the box on
// "查询" and on a click on the tree compares with 0 only with 精确查询.
enum class EmptyIdSearch { NoCondition, CompareWithZero, ZeroIntoBox, ExactZero, ExactZeroOnTree, ZeroIntoBoxExactOnTree };

// A double click opens the target window after the right check, with its mode value set first.
struct ReportDrill {
    QString window; // class name of a registered window; empty: no drill-down
    QString right;
    RefusalEnding ending = RefusalEnding::A;
    int* mode = nullptr;
    int modeValue = 0;
    // The rows a double click reacts to (the shared query stands on the row); every row when empty.
    std::function<bool(const DataSet&)> when = {};
};

// A box of the kind bar. Ticked boxes select the rows whose kind column holds one of their values; while no
// box is ticked every kind shows, those without a box included.
struct ReportKindBox {
    QString name; // control name, e.g. "cxchckbx4"
    QString caption;
    QStringList values;
};

// A button of the title strip, left of "导出"; the window connects what it does, if anything.
struct ReportToolButton {
    QString name; // control name, e.g. "btn1"
    QString caption;
};

// How a report opened in one mode finds its first rows: the key its opener hands over and the period.
struct ReportOpening {
    enum class Period {
        Today,    // today, with the period condition
        Opener,   // the opener's period, with the period condition
        KeyDay,   // the pickers on the key's day; the key is a date and no period condition applies
        AllDates, // today in the pickers, no period condition
    };
    int mode = 0;
    Period period = Period::Today;
    QString condition = {}; // on the key as :c, e.g. "goodsid=:c"; empty: no key
    // The key: a column of the current row of a shared query of t_dm, or the text of a box of the opener.
    QString query = {};
    QString column = {};
    QString openerBox = {};
};

// The description of one report window; everything else is the pattern.
struct ReportDescription {
    QString title; // the title label and the window caption
    QString gridHint; // shown over the grid
    QString query; // the shared query of t_dm the window owns while open
    // The statement in three pieces, so that the filters of the window go into its where clause and nowhere
    // else: sql is "select … from …" (sub-selects welcome), where its fixed conditions (the period
    // "(fsrq between :a and :b)" and the like; :a and :b are the period), tail what follows the conditions
    // ("group by …", "having …", "order by …").
    QString sql;
    QString where;
    QString tail;
    // The names of the rows' ids, joined to the statement's rows for the rows shown only (ReportQuery::rows):
    // the count, the sums and the groups read the statement alone.
    QList<ReportNames> names;
    QList<GridColumn> columns;
    QList<GridFooter> footers;
    QString templateName; // prints/<templateName>.frf
    QString printCaption;  // the X of "<X>设计" and "<X>打印"; the template name when empty
    ReportDrill drill;

    // Field search: the [CHAXUN] key that remembers the chosen field (e.g. "BUYDETAILCHAXUN") and the fields.
    QString searchKey;
    QList<ReportSearchField> searchFields;
    QString searchParam = QStringLiteral("c");
    QString searchCaption;                        // the label lbl5 before the field combo; none when empty
    QString searchLabel = QStringLiteral("lbl2"); // control name of the label "编码" before the search box
    bool largeSearchLabel = false;                // "编码" in 黑体, 20 pixels
    EmptyIdSearch emptyId = EmptyIdSearch::NoCondition;
    bool searchWaits = false; // "查询" shows the wait box of the chosen match, fuzzy or exact
    bool saveFirstSearchField = false; // with no field saved, the first is chosen and saved

    // Class tree at the left: the tree and the query's column that holds the node name (the tree's own when
    // empty). A click filters by the node and everything below it.
    const TreeKind* tree = nullptr;
    QString treeColumn;
    bool treeWithoutSearch = false; // a click on the tree lists the node's rows whatever the search box holds

    // Kind bar above the period bar: its caption, the column its boxes test and the boxes left to right.
    QString kindCaption;
    QString kindColumn;
    QList<ReportKindBox> kindBoxes;

    QList<ReportToolButton> toolButtons;

    QString tipPanel;   // the main window's tip panel shown while the window is open
    QString openingWait = QStringLiteral("正在查询数据！请稍候..."); // the wait box of the first query; none when empty
    QString startFocus; // the control that holds the focus once the window has opened
    int daysBack = 0;   // the first period starts this many days before today (6: the last 7 days)
    std::optional<GridGrouping> grouping; // the grid's rows in groups with their sums, always expanded
    bool periodBar = true; // false: a list of rows that have no date; the period bar is hidden
    // false: every row read in one pass, the footers summed from them. A grouped statement sorts before its first
    // row, so paged it would run twice: once for the count and totals, once for the rows.
    bool paged = true;

    // The first query by the mode value the opener set: the opening of that value, and nothing for a value
    // without one. Without a mode value the first opening applies; without openings the first query is "查询".
    int* mode = nullptr;
    QList<ReportOpening> openings;
    QString allDatesWhere; // the fixed conditions of an opening over all dates: the where without its period
};

// Short forms for descriptions.
GridColumn ReportText(const QString& field, const QString& caption, int width = 80);
GridColumn ReportNumber(const QString& field, const QString& caption, const QString& format = QStringLiteral("0.00"),
                        int width = 80);
GridColumn ReportRate(const QString& field, const QString& caption, int width = 70); // "0.00%"
// 代号, 商品名称, 规格, 单位, 厂家/产地: the goods of a line as every goods report shows them.
QList<GridColumn> ReportGoodsColumns();
// 按[拼音码], 按[代号], 按[商品名称], 按[条码], 按[自编码]: the field search of every goods report.
QList<ReportSearchField> ReportGoodsSearchFields();
GridFooter ReportCount(const QString& column);                                      // "记录:0"
GridFooter ReportSum(const QString& column, const QString& format = QStringLiteral("0.00"));
// "(ywlx='零售出库' or ywlx='零售退回')": for a description's own constants, never user input.
QString ReportTypeCondition(const QStringList& types);

#pragma once

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/database.h"

class QAbstractItemDelegate;
class QLabel;
class QMenu;
class QTimer;

// A grid column: the field it shows, its caption, width in pixels and format: a number format ("0.00"),
// "date" (yyyy-MM-dd), "datetime", "check" (a yes/no column as a check mark), or empty = by the column's
// declared type: yes/no as a check mark, a date-time as the program's date-time text (the time left out at
// midnight), anything else as stored. The width grows where the caption or a date would not fit.
struct GridColumn {
    QString field = {};
    QString caption = {};
    int width = 80;
    QString format = {};
    bool visible = true;
    bool merge = false; // a cell equal to the one above it merges with it
    // The cells' own colours (invalid: the grid's) and a number column drawn left-aligned.
    QColor textColor = {};
    QColor background = {};
    bool alignLeft = false;
    // Typed into in place (an editable data set only); the row's typed cells, trimmed, are written to it when
    // the row is left.
    bool editable = false;
};

// The column with equal neighbouring cells merged.
inline GridColumn Merged(GridColumn column) {
    column.merge = true;
    return column;
}

// A footer cell under a column: a sum of a field, a count of rows, or a value the window computes.
struct GridFooter {
    enum class Kind { Sum, Count, Custom };
    GridFooter(QString column_, Kind kind_ = Kind::Sum, QString format_ = QStringLiteral("0.00"),
               QString sourceField_ = {}, std::function<double(const DataSet&)> compute_ = {})
        : column(std::move(column_)), kind(kind_), format(std::move(format_)), sourceField(std::move(sourceField_)),
          compute(std::move(compute_)) {}
    QString column; // the field of the column it stands under
    Kind kind = Kind::Sum;
    QString format = QStringLiteral("0.00");
    QString sourceField; // summed field; empty = the column's field
    std::function<double(const DataSet&)> compute;
};

// Grid model over a data set; the data set keeps the rows and the current row.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return m_ds; }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed cell waits with the other typed cells of its row until postEdits writes them to the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    int editedRow() const { return m_editedRow; }
    // Writes the waiting cells to their row; throws AppError (the cells are dropped) when it cannot.
    void postEdits();

    QString displayText(int row, int column) const;
    // The format a column is shown in: its own, or the one its declared type gives.
    QString effectiveFormat(int column) const { return m_format.value(column); }

signals:
    void cellEdited();

private:
    void refreshColumns();

    QPointer<DataSet> m_ds;
    QList<GridColumn> m_columns;
    int m_editedRow = -1;
    QHash<int, QString> m_edits; // by column
    QStringList m_format;
    QVector<int> m_fieldColumn; // grid column -> data set column, -1 when the data set lacks it
};

// Rows fall into groups by the value of one field, in the order the groups first appear. Each group opens with
// a row "caption : value" that shows the group's sums and closes with a footer row of the same sums under
// their columns; groups are always expanded.
struct GridGrouping {
    QString field;   // e.g. "szlb"; need not be a column of the grid
    QString caption; // e.g. "收支类别"
    QStringList sums; // the fields summed per group
    QString format = QStringLiteral("0.00");
};

// The group rows over the (sorted) rows of a grid. Group rows map to no source row. Where the rows come
// grouped already, sqlGroups gives each group's count and sums and no row is read; otherwise every row's
// group and values are read through value.
class GroupRowsProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    using SqlGroups = std::function<std::optional<QList<GroupTotal>>(const QStringList& sums)>;
    GroupRowsProxy(GridGrouping grouping, std::function<QVariant(int sourceRow, const QString& field)> value,
                   QObject* parent = nullptr, SqlGroups sqlGroups = {});
    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool isGroupRow(int row) const { return row >= 0 && row < int(m_rows.size()) && m_rows[row].source < 0; }
    bool isGroupHead(int row) const { return isGroupRow(row) && m_rows[row].head; }
    const GridGrouping& grouping() const { return m_grouping; }

private:
    struct Row {
        int source = -1; // -1: a group's head or footer
        int group = 0;
        bool head = false;
        int number = 0; // the data row's place among the data rows, from 1
    };
    struct Group {
        QString value;
        QList<double> sums;
    };
    void rebuild();
    bool rebuildFromSql(int rows);
    QString sumText(const Group& g, int i) const;

    GridGrouping m_grouping;
    std::function<QVariant(int, const QString&)> m_value;
    SqlGroups m_sqlGroups;
    std::vector<Row> m_rows;
    std::vector<int> m_fromSource;
    QList<Group> m_groups;
};

// Numbers the rows by their place in the grid, not by the data set row behind them.
class RowOrderProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts in the source instead (a paged data set sorts in SQL); true when it did.
    std::function<bool(int column, Qt::SortOrder order)> sortInSource;
};

// Paints one indicator cell: the header "序号" (row < 0) or the row number row + 1, bold when selected.
void DrawRowNumberIndicator(QPainter* painter, const QRect& rect, int row, bool selected, const QWidget* widget);

class RowNumberHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowNumberHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// A read-only data grid with the indicator column "序号", formatted columns, a footer and sorting by header.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(const QString& name, const QString& viewName = {}, QWidget* parent = nullptr);

    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return m_model->dataSet(); }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_model->columns(); }
    void setColumnVisible(const QString& field, bool visible);
    void setFooters(const QList<GridFooter>& footers);
    void setFooterVisible(bool visible);
    void setGrouping(const GridGrouping& grouping);
    // A group's head or footer row (no data set row behind it).
    bool isGroupRow(int row) const;

    QTableView* view() const { return m_view; }
    int rowCount() const;
    // Text as shown, row in the grid's present order.
    QString cellText(int row, const QString& field) const;
    QString footerText(const QString& column) const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The data set row of a grid row (they differ after sorting).
    int sourceRow(int row) const;
    // Writes the cells typed into the current row to the data set now; a failure is shown and the row keeps
    // what it holds.
    void postEdits();
    // The cell shows as one with the cell above it: its column merges and both show the same text. A group
    // row merges with nothing, so it ends a run.
    bool mergedWithAbove(int row, int column) const;
    // A cell of a merging column as the grid draws it: the first and last row of its run of equal
    // neighbouring cells among the rows in view, and the run's text once over those rows (viewport
    // coordinates), so that a run whose first row is scrolled out of view still reads as its value. A cell
    // that merges with no neighbour in view is a run of one row.
    struct MergedCell {
        int first = -1;
        int last = -1;
        QRect textRect;
        QString text;
    };
    MergedCell mergedCell(int row, int column) const;
    // The rows in view, first and last; an empty grid gives last < first.
    std::pair<int, int> rowsInView() const;

    void refreshFooters();

    // The user's column layout (order, widths, hidden columns), kept across queries. A file holds one line
    // per column: "field=visual index,width,shown". Saving creates the folder; false when it cannot write.
    bool saveLayout(const QString& path) const;
    // False when there is no readable layout; the columns stay as they are then.
    bool loadLayout(const QString& path);
    // Widens every column to what it shows now and keeps those widths as the layout.
    void fitColumnsToContent();
    // The header's menu that hides and shows columns; off by default.
    void setColumnChooser(bool on) { m_chooser = on; }
    bool columnChooser() const { return m_chooser; }
    // One checkable item per column, ticked while it shows.
    QMenu* columnMenu();

signals:
    void rowActivated(int dataSetRow); // double click or Enter on a row
    // The user moved, sized, hid or showed a column; a drag's many steps arrive as one.
    void layoutEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncCurrentFromView();
    bool focusInView() const;
    void syncViewFromCurrent(int row);
    void layoutFooters();
    int fittedWidth(int column) const;
    QAbstractItemModel* shown() const;
    void spanGroupHeads();
    void applyLayout();
    void captureLayout();

    QTableView* m_view;
    DataSetModel* m_model;
    void announceTotals();

    RowOrderProxy* m_proxy;
    GroupRowsProxy* m_groups = nullptr;
    QAbstractItemDelegate* m_merged = nullptr;
    QWidget* m_footerBar;
    QList<GridFooter> m_footers;
    QList<QLabel*> m_footerLabels;
    bool m_syncing = false;

    struct ColumnLayout {
        int position = 0;
        int width = 0;
        bool shown = true;
    };
    QHash<QString, ColumnLayout> m_layout; // by field; empty while the user has laid out nothing
    bool m_applying = false;
    bool m_chooser = false;
    QMenu* m_columnMenu = nullptr;
    QTimer* m_layoutEdit = nullptr;
};

/*
 * Turns a DataSet into a table view with sorting, optional group rows, row numbers, merged cells,
 * footer totals and a column layout that can be saved. DataSetModel reads cells from the data set
 * and holds the cells typed into one row until postEdits writes them. RowOrderProxy sorts above
 * it, and GroupRowsProxy can sit on top to add head and foot rows for each group. DataGrid stacks
 * model, sort proxy and group proxy under a QTableView. It keeps the view's current row and the
 * data set's current record in step in both directions, with m_syncing stopping the two from
 * echoing each other, and it writes pending edits when the row or the focus is left.
 */
#include "platform/grid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/messages.h"

namespace {

// The footer bar's height, and the least height refreshFooters allows when a label's text is
// taller.
constexpr int kFooterHeight = 22;

} // namespace

void DataSetModel::setDataSet(DataSet* ds) {
    // Wrapped in a reset so the view drops every index into the old data set before m_ds changes.
    beginResetModel();
    // Signals from the previous data set must stop reaching this model, or its resets and row
    // changes would repaint the wrong rows.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (m_ds) {
        // The pending edits are keyed by row number, so a reset of the data set throws them away
        // along with the old rows.
        connect(m_ds, &DataSet::dataReset, this, [this] {
            beginResetModel();
            m_editedRow = -1;
            m_edits.clear();
            refreshColumns();
            endResetModel();
        });
        // A changed record repaints its whole row, from column 0 to the last one.
        connect(m_ds, &DataSet::rowChanged, this, [this](int row) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    // Binds the columns to the new data set's fields, or builds default columns if none were
    // given.
    refreshColumns();
    endResetModel();
}

void DataSetModel::setColumns(const QList<GridColumn>& columns) {
    // A reset, not dataChanged, because the number and meaning of the columns may change.
    beginResetModel();
    m_columns = columns;
    refreshColumns();
    endResetModel();
}

void DataSetModel::refreshColumns() {
    // Fills in columns only while none are set. Once filled they stay, so a later data set with
    // other fields keeps these columns until setColumns replaces them.
    if (m_columns.isEmpty() && m_ds && m_ds->active()) {
        for (const QString& name : m_ds->fieldNames()) m_columns.append({name, name, 80, {}, true});
    }
    m_fieldColumn.clear();
    m_format.clear();
    for (const auto& c : m_columns) {
        // -1 when the data set is inactive or has no such field. Such a column shows nothing, has
        // no edit value and is never editable.
        const int field = m_ds && m_ds->active() ? m_ds->fieldIndex(c.field) : -1;
        m_fieldColumn << field;
        QString format = c.format;
        // An explicit format always wins. Otherwise a declared type starting with "BOOL" (e.g.
        // "BOOLEAN") becomes a check box and "DATETIME" becomes "shortdatetime". Any other type
        // keeps an empty format.
        if (format.isEmpty() && field >= 0) {
            const QString type = m_ds->declaredType(field);
            if (type.startsWith(QLatin1String("BOOL"))) format = QStringLiteral("check");
            else if (type == QLatin1String("DATETIME")) format = QStringLiteral("shortdatetime");
        }
        // m_format and m_fieldColumn always have one entry per column, by position, so data() can
        // index them with the column number.
        m_format << format;
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A flat table: child indexes have no rows.
    if (parent.isValid() || !m_ds || !m_ds->active()) return 0;
    return m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

// The checks run in order: a pending typed value first, so the cell shows what was typed before it
// is posted; then null; then the formats. A "check" column shows no text, because its box comes
// from CheckStateRole.
QString DataSetModel::displayText(int row, int column) const {
    if (!m_ds || column < 0 || column >= m_columns.size() || m_fieldColumn[column] < 0) return {};
    if (row == m_editedRow && m_edits.contains(column)) return m_edits.value(column);
    const QVariant v = m_ds->rawAt(row, m_fieldColumn[column]);
    if (v.isNull() || !v.isValid()) return {};
    const QString& fmt = m_format[column];
    if (fmt == QLatin1String("check")) return {};
    if (fmt == QLatin1String("date")) return Field(v).asDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (fmt == QLatin1String("datetime")) return Field(v).asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (fmt == QLatin1String("shortdatetime")) {
        const QDateTime dt = Field(v).asDateTime();
        // A value that does not parse as a date and time is shown as its plain text instead of an
        // empty cell.
        return dt.isValid() ? DateTimeToStr(dt) : Field(v).asString();
    }
    // Number formats apply only to values held as double or 64-bit integer. A number stored as
    // text or as a 32-bit int skips FormatFloat and is shown as plain text.
    if (!fmt.isEmpty() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return FormatFloat(fmt, v.toDouble());
    return Field(v).asString();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return displayText(index.row(), index.column());
    // The edit value is the raw stored value (or the pending text). DataGrid also sorts by this
    // role, so sorting compares values, not formatted text.
    if (role == Qt::EditRole) {
        if (!m_ds || m_fieldColumn[index.column()] < 0) return {};
        if (index.row() == m_editedRow && m_edits.contains(index.column()))
            return m_edits.value(index.column());
        return m_ds->rawAt(index.row(), m_fieldColumn[index.column()]);
    }
    // Column styling is checked before the format roles. alignLeft therefore beats the right
    // alignment a number format would give.
    const GridColumn& column = m_columns[index.column()];
    if (role == Qt::ForegroundRole && column.textColor.isValid()) return column.textColor;
    if (role == Qt::BackgroundRole && column.background.isValid()) return column.background;
    if (role == Qt::TextAlignmentRole && column.alignLeft) return int(Qt::AlignLeft | Qt::AlignVCenter);
    const QString& fmt = m_format[index.column()];
    // The check state comes from the stored value, not from a pending edit. Every role other than
    // check state and alignment is empty for such a column.
    if (fmt == QLatin1String("check")) {
        if (role == Qt::CheckStateRole && m_ds && m_fieldColumn[index.column()] >= 0)
            return Field(m_ds->rawAt(index.row(), m_fieldColumn[index.column()])).asBoolean() ? Qt::Checked
                                                                                               : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    // Any non-empty format without "date" in its name is taken as numeric and right-aligned.
    // "date", "datetime" and "shortdatetime" keep the default alignment.
    if (role == Qt::TextAlignmentRole && !fmt.isEmpty() && !fmt.contains(QLatin1String("date")))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editable only when the column allows it, the data set allows it, and the column is bound to
    // a field.
    if (index.isValid() && m_columns[index.column()].editable && m_ds && m_ds->editable() &&
        m_fieldColumn[index.column()] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags() means an unbound or read-only cell refuses the value.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // The grid writes a row's cells before the next row is typed into.
    if (m_editedRow >= 0 && m_editedRow != index.row()) return false;
    // Trimmed before comparing, so typing " 5 " over a stored 5 counts as no change and drops that
    // cell's pending edit.
    const QString typed = value.toString().trimmed();
    if (typed == Field(m_ds->rawAt(index.row(), m_fieldColumn[index.column()])).asString())
        m_edits.remove(index.column());
    else
        m_edits.insert(index.column(), typed);
    // When the last differing cell goes back to its stored text, the row stops counting as edited.
    m_editedRow = m_edits.isEmpty() ? -1 : index.row();
    emit dataChanged(index, index);
    // Lets DataGrid write the row at once when the focus has already left the view.
    emit cellEdited();
    return true;
}

// Moves the data set onto the edited row, puts it into edit mode, sets each typed field by name,
// then posts.
void DataSetModel::postEdits() {
    if (m_editedRow < 0) return;
    const int row = m_editedRow;
    // The pending state is cleared before writing, so a failed post does not leave the same edits
    // to be posted again.
    const QHash<int, QString> edits = std::exchange(m_edits, {});
    m_editedRow = -1;
    try {
        m_ds->setCurrentIndex(row);
        m_ds->edit();
        for (auto it = edits.cbegin(); it != edits.cend(); ++it)
            m_ds->setField(m_columns[it.key()].field, *it);
        m_ds->post();
    } catch (const AppError&) {
        m_ds->cancel();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        throw;
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The field behind a column, for the models stacked on this one.
    if (role == Qt::UserRole && orientation == Qt::Horizontal)
        return section < m_columns.size() ? m_columns[section].field : QVariant();
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < m_columns.size() ? m_columns[section].caption : QVariant();
    // Rows are numbered from 1.
    return section + 1;
}

// value reads one field of a source row; sqlGroups, when set, can return whole groups with their
// totals at once.
GroupRowsProxy::GroupRowsProxy(GridGrouping grouping, std::function<QVariant(int, const QString&)> value,
                               QObject* parent, SqlGroups sqlGroups)
    : QAbstractProxyModel(parent), m_grouping(std::move(grouping)), m_value(std::move(value)),
      m_sqlGroups(std::move(sqlGroups)) {}

// Uses the groups the sqlGroups callback returns only if their counts add up to the rows shown.
// Any other result, or an AppError, returns false and rebuild reads the rows itself.
bool GroupRowsProxy::rebuildFromSql(int rows) {
    if (!m_sqlGroups) return false;
    std::optional<QList<GroupTotal>> groups;
    try {
        groups = m_sqlGroups(m_grouping.sums);
    } catch (const AppError&) {
        return false;
    }
    if (!groups) return false;
    int counted = 0;
    for (const GroupTotal& g : *groups) counted += g.count;
    if (counted != rows) return false; // not the rows shown: read them instead
    // Expects each group's source rows to be consecutive, in the order the groups come. Example:
    // groups A with 2 rows and B with 1 give head A, source 0 (#1), source 1 (#2), foot A, head B,
    // source 2 (#3), foot B.
    int source = 0;
    for (const GroupTotal& t : *groups) {
        const int g = int(m_groups.size());
        m_groups.append({Field(t.value).asString(), t.totals});
        // Each group gets a head row, its members, then a foot row. Both group rows have source -1
        // and number 0.
        m_rows.push_back({-1, g, true, 0});
        for (int i = 0; i < t.count; ++i, ++source) {
            m_fromSource[source] = int(m_rows.size());
            m_rows.push_back({source, g, false, source + 1});
        }
        m_rows.push_back({-1, g, false, 0});
    }
    return true;
}

void GroupRowsProxy::setSourceModel(QAbstractItemModel* source) {
    // Connections to the previous source are dropped so its changes no longer trigger rebuilds.
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    // Any change of the rows below moves the groups: build them again.
    const auto again = [this] { rebuild(); };
    // Every change, even one cell's dataChanged, resets the whole proxy. Group membership and sums
    // may depend on any row.
    connect(source, &QAbstractItemModel::modelReset, this, again);
    connect(source, &QAbstractItemModel::layoutChanged, this, again);
    connect(source, &QAbstractItemModel::rowsInserted, this, again);
    connect(source, &QAbstractItemModel::rowsRemoved, this, again);
    connect(source, &QAbstractItemModel::dataChanged, this, again);
    rebuild();
}

void GroupRowsProxy::rebuild() {
    // m_fromSource is sized to the source rows before trying the SQL path, because rebuildFromSql
    // fills it.
    beginResetModel();
    m_rows.clear();
    m_groups.clear();
    QAbstractItemModel* src = sourceModel();
    const int n = src ? src->rowCount() : 0;
    m_fromSource.assign(n, -1);
    if (rebuildFromSql(n)) {
        endResetModel();
        return;
    }
    m_rows.clear();
    m_groups.clear();
    m_fromSource.assign(n, -1);
    QList<QList<int>> members;
    // Groups appear in the order their first row does, found by a linear search of the group
    // values. Rows of one value are gathered even when they are not adjacent.
    for (int r = 0; r < n; ++r) {
        const QString value = Field(m_value(r, m_grouping.field)).asString();
        int g = 0;
        while (g < m_groups.size() && m_groups[g].value != value) ++g;
        if (g == m_groups.size()) {
            m_groups.append({value, QList<double>(m_grouping.sums.size(), 0.0)});
            members.append(QList<int>());
        }
        members[g] << r;
        // Each sum is the total of its field read as a float, kept per group, in the order of
        // m_grouping.sums.
        for (int i = 0; i < m_grouping.sums.size(); ++i)
            m_groups[g].sums[i] += Field(m_value(r, m_grouping.sums[i])).asFloat();
    }
    // Data rows are numbered in the order they are shown, not by source row. Values A, B, A give
    // head A, row 0 (#1), row 2 (#2), foot A, head B, row 1 (#3), foot B.
    int number = 0;
    for (int g = 0; g < m_groups.size(); ++g) {
        m_rows.push_back({-1, g, true, 0});
        for (int r : members[g]) {
            m_fromSource[r] = int(m_rows.size());
            m_rows.push_back({r, g, false, ++number});
        }
        m_rows.push_back({-1, g, false, 0});
    }
    endResetModel();
}

QModelIndex GroupRowsProxy::index(int row, int column, const QModelIndex& parent) const {
    // Rows and columns out of range give an invalid index rather than an index that data() would
    // read past the end of m_rows.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column);
}

int GroupRowsProxy::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GroupRowsProxy::columnCount(const QModelIndex& parent) const {
    // Columns are the source's own; the proxy only adds rows.
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex GroupRowsProxy::mapToSource(const QModelIndex& proxy) const {
    // Group rows have no source row, so they map to an invalid index.
    if (!proxy.isValid() || isGroupRow(proxy.row())) return {};
    return sourceModel()->index(m_rows[proxy.row()].source, proxy.column());
}

QModelIndex GroupRowsProxy::mapFromSource(const QModelIndex& source) const {
    // Looks up where rebuild placed the source row; an unknown row maps to an invalid index.
    if (!source.isValid() || source.row() >= int(m_fromSource.size())) return {};
    return index(m_fromSource[source.row()], source.column());
}

QString GroupRowsProxy::sumText(const Group& g, int i) const { return FormatFloat(m_grouping.format, g.sums[i]); }

QVariant GroupRowsProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Row& row = m_rows[index.row()];
    // Data rows pass straight through to the source; only group rows are built here.
    if (row.source >= 0) return QAbstractProxyModel::data(index, role);
    const Group& g = m_groups[row.group];
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole) return {};
    // The head row holds all its text in column 0, which DataGrid spans over every column.
    // Example: "Area : North  Amount:…" for each sum. The caption is the column's header when a
    // column shows that field, otherwise the field name.
    if (row.head) {
        if (index.column() != 0) return {};
        QString text = m_grouping.caption + QStringLiteral(" : ") + g.value;
        for (int i = 0; i < m_grouping.sums.size(); ++i) {
            const int col = [&] {
                for (int c = 0; c < columnCount(); ++c)
                    if (sourceModel()->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == m_grouping.sums[i]) return c;
                return -1;
            }();
            const QString name = col >= 0 ? sourceModel()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()
                                          : m_grouping.sums[i];
            text += QStringLiteral("  ") + name + QLatin1Char(':') + sumText(g, i);
        }
        return text;
    }
    // The foot row puts each group sum under the column that shows its field. Other columns stay
    // empty.
    const QString field = sourceModel()->headerData(index.column(), Qt::Horizontal, Qt::UserRole).toString();
    const int i = m_grouping.sums.indexOf(field);
    return i >= 0 ? sumText(g, i) : QVariant();
}

QVariant GroupRowsProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section < 0 || section >= rowCount()) return {};
        // RowNumberHeader subtracts 1 from this, so a group row's 0 becomes -1 and gets no number.
        return m_rows[section].number; // 0: a group row, which has no number
    }
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

QVariant RowOrderProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    // Numbers rows by position, so they run 1, 2, 3 whatever order the sort gives.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void RowOrderProxy::sort(int column, Qt::SortOrder order) {
    // When the data set sorts itself, the local sort is turned off with -1 so the rows keep the
    // order the data set now delivers.
    if (column >= 0 && sortInSource && sortInSource(column, order)) {
        QSortFilterProxyModel::sort(-1);
        return;
    }
    // Sorting here happens when there is no sortInSource, the data set declines, or the column is
    // -1.
    QSortFilterProxyModel::sort(column, order);
}

// A negative row draws the corner cell over the row numbers, with its caption text. Any other row
// draws its number, row + 1, in bold when the row is selected.
void DrawRowNumberIndicator(QPainter* painter, const QRect& rect, int row, bool selected, const QWidget* widget) {
    const QPalette pal = widget ? widget->palette() : QApplication::palette();
    painter->save();
    painter->fillRect(rect, pal.color(QPalette::Button));
    // Header-styled frame: all four borders for the header, no top border for a row cell.
    painter->setPen(pal.color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(pal.color(QPalette::Dark));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Only the corner gets a top border; row cells share the line drawn by the cell above.
    if (row < 0) painter->drawLine(rect.topLeft(), rect.topRight());
    QFont font = painter->font();
    font.setBold(row >= 0 && selected);
    painter->setFont(font);
    painter->setPen(row < 0 ? pal.color(QPalette::WindowText) : QColor(Qt::black));
    const QString text = row < 0 ? QStringLiteral("序号") : QString::number(row + 1);
    painter->drawText(rect.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
}

RowNumberHeader::RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // Fixed row heights, with a least width so the corner caption and short numbers fit.
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultSectionSize(22);
    setMinimumWidth(36);
}

void RowNumberHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // selected is looked up by logical row, and the plain number by visual position.
    const bool selected = selectionModel() && selectionModel()->isRowSelected(logicalIndex, QModelIndex());
    int row = visualIndex(logicalIndex);
    // Group rows carry no number: the data rows are numbered among themselves.
    if (qobject_cast<const GroupRowsProxy*>(model())) {
        // With group rows, the number comes from GroupRowsProxy's vertical header, where a group
        // row gives 0, so row becomes -1.
        row = model()->headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toInt() - 1;
        if (row < 0) {
            // A group row gets only the button background, without frame or number.
            painter->fillRect(rect, palette().color(QPalette::Button));
            return;
        }
    }
    DrawRowNumberIndicator(painter, rect, row, selected, this);
}

// The models are stacked as DataSetModel, then RowOrderProxy, then the view; setGrouping later
// puts a GroupRowsProxy between the proxy and the view.
DataGrid::DataGrid(const QString& name, const QString& viewName, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new QTableView(this);
    // With no view name given, the view's object name is derived from the grid's.
    m_view->setObjectName(viewName.isEmpty() ? name + QStringLiteral("DBTableView1") : viewName);
    m_model = new DataSetModel(this);
    m_proxy = new RowOrderProxy(this);
    m_proxy->setSourceModel(m_model);
    // Sorts by the raw stored values that DataSetModel gives for EditRole.
    m_proxy->setSortRole(Qt::EditRole);
    // Sorting a paged data set here would read every row.
    m_proxy->sortInSource = [this](int column, Qt::SortOrder order) {
        DataSet* ds = dataSet();
        const auto& cols = m_model->columns();
        if (!ds || !ds->paged() || !ds->active() || column >= cols.size()) return false;
        bool sorted = false;
        try {
            sorted = ds->sortBy(cols[column].field, order == Qt::AscendingOrder);
        } catch (const AppError&) {
        }
        return sorted;
    };
    m_view->setModel(m_proxy);
    m_view->setVerticalHeader(new RowNumberHeader(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing until setColumns finds an editable column.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows start in the order the query gives them; a header click sorts.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setAlternatingRowColors(true);
    layout->addWidget(m_view, 1);
    m_footerBar = new QWidget(this);
    m_footerBar->setObjectName(name + QStringLiteral("Footer"));
    m_footerBar->setFixedHeight(kFooterHeight);
    m_footerBar->setAutoFillBackground(true);
    m_footerBar->hide();
    layout->addWidget(m_footerBar);

    // The view's first button child, painted by eventFilter as the corner over the row numbers.
    // The viewport is watched for resizes that move the footers.
    if (auto* corner = m_view->findChild<QAbstractButton*>()) corner->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    // setGrouping makes the same connection again, because setModel gives the view a new selection
    // model.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { syncCurrentFromView(); });
    // A cell typed into as the focus goes elsewhere: the row is left with it.
    connect(m_model, &DataSetModel::cellEdited, this, [this] {
        if (!focusInView()) postEdits();
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
        // Group rows are never activated. The signal carries the DataSetModel row, not the view
        // row.
        if (idx.isValid() && !isGroupRow(idx.row())) emit rowActivated(sourceRow(idx.row()));
    });
    QHeaderView* header = m_view->horizontalHeader();
    // Bursts of resizes and moves end in one layoutEdited, 300 ms after the last one.
    m_layoutEdit = new QTimer(this);
    m_layoutEdit->setSingleShot(true);
    m_layoutEdit->setInterval(300);
    connect(m_layoutEdit, &QTimer::timeout, this, &DataGrid::layoutEdited);
    const auto edited = [this] {
        // Changes this class makes itself, with m_applying set, are not taken as the user's edits
        // of the layout.
        if (m_applying) return;
        captureLayout();
        m_layoutEdit->start();
    };
    connect(header, &QHeaderView::sectionResized, this, [this, edited] {
        layoutFooters();
        edited();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this, edited] {
        layoutFooters();
        edited();
    });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        // The column menu opens only when m_chooser is set.
        if (m_chooser) columnMenu()->popup(header->mapToGlobal(at));
    });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutFooters(); });
    // After a reset, columns get their fitted widths and their visibility. The captured or loaded
    // layout is then applied on top, so it wins. Last, the view moves back to the data set's
    // current record.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        refreshFooters();
        const auto& cols = m_model->columns();
        m_applying = true;
        for (int i = 0; i < cols.size(); ++i) {
            m_view->setColumnWidth(i, fittedWidth(i));
            m_view->setColumnHidden(i, !cols[i].visible);
        }
        m_applying = false;
        applyLayout();
        if (DataSet* ds = dataSet(); ds && ds->currentIndex() >= 0) syncViewFromCurrent(ds->currentIndex());
    });
}

// The designed width, or more where the caption or a date would be cut: the font here is wider than the one
// the widths were designed for.
int DataGrid::fittedWidth(int column) const {
    const GridColumn& c = m_model->columns()[column];
    const QHeaderView* header = m_view->horizontalHeader();
    // Room for the header's margins on both sides plus 6. With a margin metric of 4 and a 50-pixel
    // caption, a column designed at 60 is widened to 64.
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    int width = qMax(c.width, header->fontMetrics().horizontalAdvance(c.caption) + headerMargin);
    const QString format = m_model->effectiveFormat(column);
    QString sample;
    // A sample date measured in the view's font, plus 10, sets the least width of a date column.
    if (format == QLatin1String("date") || format == QLatin1String("shortdatetime")) sample = QStringLiteral("2000-12-28");
    else if (format == QLatin1String("datetime")) sample = QStringLiteral("2000-12-28 23:59:59");
    if (!sample.isEmpty()) width = qMax(width, m_view->fontMetrics().horizontalAdvance(sample) + 10);
    return width;
}

// Keyed by field name, so the layout still applies after the columns are rebuilt or reordered.
void DataGrid::captureLayout() {
    const QHeaderView* header = m_view->horizontalHeader();
    const auto& cols = m_model->columns();
    QHash<QString, ColumnLayout> layout;
    for (int i = 0; i < cols.size(); ++i) {
        const bool hidden = m_view->isColumnHidden(i);
        // A hidden section has no width of its own; it comes back at the width it had.
        const int width = hidden ? m_layout.value(cols[i].field, {0, fittedWidth(i), false}).width
                                 : header->sectionSize(i);
        layout.insert(cols[i].field, {header->visualIndex(i), width, !hidden});
    }
    m_layout = layout;
}

void DataGrid::applyLayout() {
    // With no layout captured or loaded, the widths and visibility already set stay as they are.
    if (m_layout.isEmpty()) return;
    m_applying = true;
    QHeaderView* header = m_view->horizontalHeader();
    const auto& cols = m_model->columns();
    QList<std::pair<int, int>> wanted; // visual index, column
    for (int i = 0; i < cols.size(); ++i) {
        const auto it = m_layout.constFind(cols[i].field);
        // A column whose field the layout does not name keeps its place, width and visibility.
        if (it == m_layout.constEnd()) continue;
        wanted.append({it->position, i});
        // A width of 0 keeps the current width.
        if (it->width > 0) m_view->setColumnWidth(i, it->width);
        m_view->setColumnHidden(i, !it->shown);
    }
    // Sections are moved in ascending target order, so each lands on its position after the ones
    // before it are placed. Example: (0, column 2) then (1, column 0) puts column 2 first and
    // column 0 second.
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [position, column] : wanted)
        if (position >= 0 && position < cols.size()) header->moveSection(header->visualIndex(column), position);
    m_applying = false;
    layoutFooters();
}

bool DataGrid::saveLayout(const QString& path) const {
    const QHeaderView* header = m_view->horizontalHeader();
    const auto& cols = m_model->columns();
    // A section header with the grid's name, then one line per field of the form
    // field=position,width,shown, e.g. "Code=2,90,1". A hidden column is written with its
    // remembered width and 0.
    QByteArray text = "[" + objectName().toUtf8() + "]\n";
    for (int i = 0; i < cols.size(); ++i) {
        const bool hidden = m_view->isColumnHidden(i);
        const int width = hidden ? m_layout.value(cols[i].field, {0, fittedWidth(i), false}).width
                                 : header->sectionSize(i);
        text += cols[i].field.toUtf8() + "=" + QByteArray::number(header->visualIndex(i)) + "," +
                QByteArray::number(width) + "," + (hidden ? "0" : "1") + "\n";
    }
    // The folder is created first. QSaveFile writes to a temporary file and replaces the target
    // only on commit, so a failed write leaves the old file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    return file.commit();
}

bool DataGrid::loadLayout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QHash<QString, ColumnLayout> layout;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Section lines and lines without a field name before '=' are skipped. The section name is
        // not compared, so entries under any section are read.
        if (line.startsWith(QLatin1Char('[')) || eq <= 0) continue;
        const QStringList parts = line.mid(eq + 1).split(QLatin1Char(','));
        bool positionOk = false, widthOk = false;
        const ColumnLayout c{parts.value(0).toInt(&positionOk), parts.value(1).toInt(&widthOk),
                             parts.value(2) != QLatin1String("0")};
        // Takes a line only with exactly three parts, both numbers valid and a width of 0 or more.
        // Any third part other than "0" counts as shown.
        if (parts.size() == 3 && positionOk && widthOk && c.width >= 0)
            layout.insert(line.left(eq).trimmed(), c);
    }
    // A file with no usable line leaves the current layout untouched and returns false.
    if (layout.isEmpty()) return false;
    m_layout = layout;
    applyLayout();
    return true;
}

void DataGrid::fitColumnsToContent() {
    m_applying = true;
    // m_applying keeps these programmatic resizes from being taken as the user's edits.
    m_view->resizeColumnsToContents();
    // Never narrower than designed, so the footers under an empty grid still fit.
    for (int i = 0; i < m_model->columns().size(); ++i)
        m_view->setColumnWidth(i, qMax(m_view->columnWidth(i), fittedWidth(i)));
    m_applying = false;
    // The fitted widths become the layout that a later save writes.
    captureLayout();
    layoutFooters();
}

QMenu* DataGrid::columnMenu() {
    // The menu is built again on each request, so its checks reflect the columns as they are now;
    // the previous one is deleted.
    delete m_columnMenu;
    m_columnMenu = new QMenu(this);
    m_columnMenu->setObjectName(objectName() + QStringLiteral("Columns"));
    const auto& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        QAction* a = m_columnMenu->addAction(cols[i].caption);
        a->setObjectName(cols[i].field);
        a->setCheckable(true);
        a->setChecked(!m_view->isColumnHidden(i));
        connect(a, &QAction::toggled, this, [this, i](bool shown) {
            // The layout is captured first if none exists, so the column being hidden keeps its
            // width: captureLayout takes a hidden column's width from m_layout.
            if (m_layout.isEmpty()) captureLayout();
            m_applying = true;
            m_view->setColumnHidden(i, !shown);
            m_applying = false;
            captureLayout();
            layoutFooters();
            // Emitted at once, not through the timer that resizes and moves use.
            emit layoutEdited();
        });
    }
    return m_columnMenu;
}

void DataGrid::setDataSet(DataSet* ds) {
    // Only connections from the old data set to this grid are dropped; the model drops its own in
    // DataSetModel::setDataSet.
    if (DataSet* old = dataSet()) disconnect(old, nullptr, this, nullptr);
    m_model->setDataSet(ds);
    // A grouping set earlier is passed on to the new data set.
    if (ds && m_groups) ds->setGroupField(m_groups->grouping().field);
    announceTotals();
    if (ds) {
        // Both connections fire for the data set's own moves and changes; syncViewFromCurrent
        // ignores them while m_syncing is set.
        connect(ds, &DataSet::currentRowChanged, this, [this](int row) { syncViewFromCurrent(row); });
        connect(ds, &DataSet::rowChanged, this, [this] { refreshFooters(); });
    }
}

namespace {

// Paints a cell of a merging column: the cells of a run as one, without the lines between them, and the run's
// text once over the part of the run in view. Each cell draws its own share of that text, so the run reads
// whole whichever of its rows is painted again.
class MergedCellDelegate : public QStyledItemDelegate {
public:
    MergedCellDelegate(const DataGrid* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const DataGrid::MergedCell cell = m_grid->mergedCell(index.row(), index.column());
        // A run of one row is painted the ordinary way.
        if (cell.first == cell.last) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // The text is cleared so the style paints only the background; the run's text is drawn by
        // hand below.
        o.text.clear();
        // One cell over several rows: neither the selection of one of them nor their alternating colours.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.features &= ~QStyleOptionViewItem::Alternate;
        // Every row after the run's first covers the grid line above it, so the run looks like one
        // cell.
        if (index.row() > cell.first) o.rect.adjust(0, -1, 0, 0); // over the line to the row above
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Over the row's own background, which the view paints first.
        painter->fillRect(o.rect,
                          o.backgroundBrush.style() != Qt::NoBrush ? o.backgroundBrush : o.palette.base());
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);

        painter->save();
        // Each cell draws only the part of the run's text inside its own rectangle. Painted
        // together, the parts read as one text centred on the run.
        painter->setClipRect(o.rect);
        painter->setFont(o.font);
        painter->setPen(o.palette.color(QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // textRect spans the whole run in view, not just this cell.
        const QRect text = cell.textRect.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment horizontal = o.displayAlignment & Qt::AlignHorizontal_Mask;
        painter->drawText(text, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                          o.fontMetrics.elidedText(cell.text, Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    const DataGrid* m_grid;
};

} // namespace

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
    // Edit triggers are turned on only when at least one column is editable.
    const bool typed =
        std::any_of(columns.begin(), columns.end(), [](const GridColumn& c) { return c.editable; });
    m_view->setEditTriggers(typed ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < columns.size(); ++c) {
        // One delegate serves every merging column. It is created, and the repaints are connected,
        // only once per grid.
        if (columns[c].merge && !m_merged) {
            m_merged = new MergedCellDelegate(this, this);
            // Where a run's text stands depends on the rows in view and on its neighbours' values: a scroll
            // or a changed row repaints every row, not only the ones uncovered or changed.
            const auto repaint = [this] { m_view->viewport()->update(); };
            connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
            connect(m_model, &QAbstractItemModel::dataChanged, this, repaint);
        }
        // Columns without merge go back to the view's default delegate.
        m_view->setItemDelegateForColumn(c, columns[c].merge ? m_merged : nullptr);
    }
}

bool DataGrid::mergedWithAbove(int row, int column) const {
    const auto& cols = m_model->columns();
    // Row 0, rows out of range and columns that do not merge never join the row above.
    if (row <= 0 || row >= rowCount() || column < 0 || column >= cols.size() || !cols[column].merge)
        return false;
    // A group row always breaks a run.
    if (isGroupRow(row) || isGroupRow(row - 1)) return false;
    const QAbstractItemModel* m = shown();
    // Cells join when the model the view shows gives equal display values, so runs follow the
    // sorted and grouped order.
    return m->index(row, column).data(Qt::DisplayRole) == m->index(row - 1, column).data(Qt::DisplayRole);
}

std::pair<int, int> DataGrid::rowsInView() const {
    const int n = rowCount();
    // An empty grid gives the empty range 0 to -1.
    if (n == 0) return {0, -1};
    const int top = m_view->rowAt(0);
    const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
    // rowAt gives -1 past the last row. A viewport taller than the rows therefore counts through
    // to the last row.
    return {top < 0 ? 0 : top, bottom < 0 ? n - 1 : bottom};
}

// Grows the run up and down from row, but only inside the rows in view, so the text stands in the
// middle of the visible part. Example: rows 3 to 9 equal, rows 5 to 12 in view give first 5 and
// last 9.
DataGrid::MergedCell DataGrid::mergedCell(int row, int column) const {
    MergedCell cell{row, row, {}, {}};
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_model->columns().size()) return cell;
    const auto [top, bottom] = rowsInView();
    while (cell.first > top && mergedWithAbove(cell.first, column))
        --cell.first;
    while (cell.last < bottom && mergedWithAbove(cell.last + 1, column))
        ++cell.last;
    // All rows of a run show the same text, so the row's own text stands for the run.
    cell.text = shown()->index(row, column).data(Qt::DisplayRole).toString();
    const QRect first = m_view->visualRect(shown()->index(cell.first, column));
    const QRect last = m_view->visualRect(shown()->index(cell.last, column));
    cell.textRect = first.united(last);
    return cell;
}

// Matches the field without regard to case. It resets the model, so a captured or loaded layout
// naming this field overrides visible in applyLayout.
void DataGrid::setColumnVisible(const QString& field, bool visible) {
    const auto& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0) {
            QList<GridColumn> copy = cols;
            copy[i].visible = visible;
            m_model->setColumns(copy);
            return;
        }
    }
}

void DataGrid::setFooters(const QList<GridFooter>& footers) {
    // Replacing footers deletes the previous labels; a grid without footers hides the bar.
    qDeleteAll(m_footerLabels);
    m_footerLabels.clear();
    m_footers = footers;
    for (int i = 0; i < footers.size(); ++i) {
        auto* label = new QLabel(m_footerBar);
        label->setObjectName(objectName() + QStringLiteral("Footer") + QString::number(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footerLabels << label;
    }
    m_footerBar->setVisible(!footers.isEmpty());
    announceTotals();
    refreshFooters();
}

// Tells the data set which fields the Sum footers need totals for, using sourceField when set,
// else the footer's column name.
void DataGrid::announceTotals() {
    DataSet* ds = dataSet();
    if (!ds) return;
    QStringList fields;
    for (const GridFooter& f : m_footers)
        if (f.kind == GridFooter::Kind::Sum) fields << (f.sourceField.isEmpty() ? f.column : f.sourceField);
    ds->setTotalFields(fields);
}

void DataGrid::setFooterVisible(bool visible) { m_footerBar->setVisible(visible); }

void DataGrid::setGrouping(const GridGrouping& grouping) {
    delete m_groups;
    // The previous group proxy is deleted, and its connections with it.
    m_groups = new GroupRowsProxy(
        grouping,
        [this](int sortedRow, const QString& field) {
            DataSet* ds = dataSet();
            // The value callback gets a row of the sort proxy and maps it back to the data set's
            // row before reading the field.
            const int row = m_proxy->mapToSource(m_proxy->index(sortedRow, 0)).row();
            return ds && ds->active() && row >= 0 ? ds->fieldAt(row, field).value() : QVariant();
        },
        this, [this](const QStringList& sums) -> std::optional<QList<GroupTotal>> {
            // Sorted in the grid rather than in SQL, the rows no longer come in their groups.
            DataSet* ds = dataSet();
            // Totals from the data set are asked for only while the grid has no local sort column.
            // Otherwise rebuild reads the rows one by one.
            if (!ds || !ds->active() || m_proxy->sortColumn() >= 0) return std::nullopt;
            return ds->groups(sums);
        });
    if (DataSet* ds = dataSet()) ds->setGroupField(grouping.field);
    // The group proxy sits over the sort proxy, so groups follow the current sort order.
    m_groups->setSourceModel(m_proxy);
    m_view->setModel(m_groups);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { syncCurrentFromView(); });
    // Spans refer to row numbers, so every rebuild of the groups lays them out again.
    connect(m_groups, &QAbstractItemModel::modelReset, this, [this] { spanGroupHeads(); });
    spanGroupHeads();
}

void DataGrid::spanGroupHeads() {
    // Old spans are cleared first, since group heads move whenever the proxy is rebuilt.
    m_view->clearSpans();
    if (!m_groups) return;
    for (int r = 0; r < m_groups->rowCount(); ++r)
        if (m_groups->isGroupHead(r)) m_view->setSpan(r, 0, 1, m_groups->columnCount());
    if (DataSet* ds = dataSet(); ds && ds->currentIndex() >= 0) syncViewFromCurrent(ds->currentIndex());
}

QAbstractItemModel* DataGrid::shown() const {
    return m_groups ? static_cast<QAbstractItemModel*>(m_groups) : m_proxy;
}

bool DataGrid::isGroupRow(int row) const { return m_groups && m_groups->isGroupRow(row); }

int DataGrid::rowCount() const { return shown()->rowCount(); }

// Goes from a row the view shows, through the group proxy and the sort proxy, to the DataSetModel
// row. A group row gives -1.
int DataGrid::sourceRow(int row) const {
    QModelIndex idx = shown()->index(row, 0);
    if (m_groups) idx = m_groups->mapToSource(idx);
    return idx.isValid() ? m_proxy->mapToSource(idx).row() : -1;
}

QString DataGrid::cellText(int row, const QString& field) const {
    const auto& cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].field.compare(field, Qt::CaseInsensitive) != 0) continue;
        // A group row gives the group proxy's text. A data row gives the model's formatted text,
        // including a pending typed value.
        if (isGroupRow(row)) return m_groups->index(row, c).data().toString();
        return m_model->displayText(sourceRow(row), c);
    }
    return {};
}

QString DataGrid::footerText(const QString& column) const {
    for (int i = 0; i < m_footers.size(); ++i)
        if (m_footers[i].column.compare(column, Qt::CaseInsensitive) == 0) return m_footerLabels[i]->text();
    return {};
}

int DataGrid::currentRow() const { return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1; }

void DataGrid::setCurrentRow(int row) {
    // Rows out of range are ignored and leave the current row as it is.
    if (row < 0 || row >= rowCount()) return;
    m_view->setCurrentIndex(shown()->index(row, 0));
    m_view->selectRow(row);
}

void DataGrid::syncCurrentFromView() {
    // m_syncing stops this from running while the view is being moved to follow the data set.
    if (m_syncing) return;
    DataSet* ds = dataSet();
    const int row = currentRow();
    // Leaving a row writes what was typed into it.
    if (m_model->editedRow() >= 0 && m_model->editedRow() != sourceRow(row)) postEdits();
    // Group rows move the view only; the data set stays on its record.
    if (!ds || row < 0 || isGroupRow(row)) return;
    m_syncing = true;
    ds->setCurrentIndex(sourceRow(row));
    m_syncing = false;
}

void DataGrid::syncViewFromCurrent(int row) {
    // A negative row, or a move this grid started, leaves the view where it is.
    if (m_syncing || row < 0) return;
    m_syncing = true;
    // Maps the data set's row up through the sort proxy and, if grouping is on, the group proxy.
    QModelIndex idx = m_proxy->mapFromSource(m_model->index(row, 0));
    if (m_groups) idx = m_groups->mapFromSource(idx);
    if (idx.isValid()) {
        m_view->setCurrentIndex(idx);
        m_view->selectRow(idx.row());
    }
    m_syncing = false;
}

void DataGrid::postEdits() {
    if (m_model->editedRow() < 0) return;
    // The previous flag is saved and restored, because this can run inside syncCurrentFromView
    // while m_syncing is already set.
    const bool syncing = m_syncing;
    m_syncing = true; // the data set steps onto the row and back without moving the view
    try {
        m_model->postEdits();
    } catch (const AppError& e) {
        Msg().showMessage(e.message());
    }
    m_syncing = syncing;
}

bool DataGrid::focusInView() const {
    const QWidget* focus = QApplication::focusWidget();
    // Counts any widget inside the view, such as a cell editor, as focus in the view.
    return focus && (focus == m_view || m_view->isAncestorOf(focus));
}

void DataGrid::refreshFooters() {
    DataSet* ds = dataSet();
    for (int i = 0; i < m_footers.size(); ++i) {
        const GridFooter& f = m_footers[i];
        double value = 0;
        if (ds && ds->active()) {
            // An inactive or missing data set gives 0 for every footer. A Sum whose total throws
            // an AppError also shows 0.
            if (f.kind == GridFooter::Kind::Count) {
                value = ds->recordCount();
            } else if (f.kind == GridFooter::Kind::Custom) {
                value = f.compute ? f.compute(*ds) : 0.0;
            } else {
                try {
                    value = ds->total(f.sourceField.isEmpty() ? f.column : f.sourceField);
                } catch (const AppError&) {
                }
            }
        }
        m_footerLabels[i]->setText(FormatFloat(f.format, value));
    }
    // As high as its tallest text: a format may end in a line break.
    int height = kFooterHeight;
    // Each label's height plus 4, but never lower than kFooterHeight.
    for (const QLabel* label : m_footerLabels)
        height = qMax(height, label->sizeHint().height() + 4);
    m_footerBar->setFixedHeight(height);
    layoutFooters();
}

void DataGrid::layoutFooters() {
    const auto& cols = m_model->columns();
    // Labels are placed relative to the view's left edge, past the row-number header and the
    // frame.
    const int offset = m_view->verticalHeader()->width() + m_view->frameWidth();
    for (int i = 0; i < m_footers.size(); ++i) {
        int col = -1;
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].field.compare(m_footers[i].column, Qt::CaseInsensitive) == 0) col = c;
        QLabel* label = m_footerLabels[i];
        // A footer under an unknown or hidden column is hidden.
        if (col < 0 || m_view->isColumnHidden(col)) {
            label->hide();
            continue;
        }
        // Under the part of the column the view shows; nothing for a column scrolled out of sight.
        const QRect shown(offset, 0, m_view->viewport()->width(), m_footerBar->height());
        // The column as the view places it, 2 pixels narrower, cut to the visible viewport. A
        // column scrolled out of sight gives an empty rectangle and a hidden label.
        const QRect cell(offset + m_view->columnViewportPosition(col), 0, m_view->columnWidth(col) - 2,
                         m_footerBar->height());
        const QRect at = cell.intersected(shown);
        label->setGeometry(at);
        label->setVisible(!at.isEmpty());
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the grid leaves its row too.
    if (watched == m_view && event->type() == QEvent::FocusOut && !focusInView()) postEdits();
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Return or Enter on a data row activates it, as a double-click does, and the key goes no
        // further. On a group row the key goes on to the view.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && currentRow() >= 0 &&
            !isGroupRow(currentRow())) {
            emit rowActivated(sourceRow(currentRow()));
            return true;
        }
    }
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize) layoutFooters();
        // Viewport events are passed on after a resize has moved the footers.
        return QWidget::eventFilter(watched, event);
    }
    // The only other watched object is the corner button. Its paint is replaced with the
    // header-styled corner, its rectangle cut by 1 so the right and bottom lines fall inside.
    if (watched != m_view && event->type() == QEvent::Paint) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter p(corner);
        DrawRowNumberIndicator(&p, corner->rect().adjusted(0, 0, -1, -1), -1, false, corner);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

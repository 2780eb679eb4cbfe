#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/grid.h"
#include "ui/formrows.h"
#include "ui/treeeditor.h"

class AppError;
class DataSet;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;

// The pieces the list window is built from.
namespace listparts {

using formrows::Box;
using formrows::Button;
// The blue underlined heading of the partner and staff lists.
QLabel* Heading(const QString& text, QWidget* parent);
// tv1: the class tree on the left.
QTreeWidget* ClassTree(QWidget* parent);

// pnl19, the class panel, is shared with the stock windows.
using ::BuildClassPanel;
using ::ClassPanel;
// In a picker the class panel is maintenance too: each press asks allowed() first (a failure shows).
void GatePanel(TreeEditor* editor, QPushButton* add, QPushButton* modify, QPushButton* remove,
               QWidget* context, const std::function<bool()>& allowed);

// pm1 with design and print of the list's table and of its contacts table.
QMenu* PrintMenu(QWidget* window, const QString& listCaption, const QString& listTemplate, DataSet* list,
                 const QString& contactsCaption, const QString& contactsTemplate, DataSet* contacts);

// A column of buttons at the right of a grid, pushed to the top.
void AddButtonColumn(QBoxLayout* layout, const QList<QPushButton*>& buttons);

// The contacts below the partner and staff lists: lbl1 with 刷新 btn3, the grid cxgrd1 over the contacts
// query, and its buttons btn4 新增, btn16 修改, btn17 删除.
struct ContactsPanel {
    QWidget* panel;
    QLabel* heading;
    QPushButton* refresh;
    DataGrid* grid;
    QPushButton* add;
    QPushButton* modify;
    QPushButton* remove;
};
ContactsPanel BuildContactsPanel(QWidget* parent, DataSet* contacts, const QList<GridColumn>& columns);

bool HasRows(const DataSet& ds);
// A delete that did not happen: says so and reads the list again, back on the row whose keyColumn holds key
// (the current row when key is empty), so that it shows what the database holds.
void DeleteFailed(DataSet& ds, const QString& keyColumn, const QVariant& key, const AppError& e);

} // namespace listparts

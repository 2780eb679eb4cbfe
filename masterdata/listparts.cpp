/*
 * Builds the shared pieces of the list windows: a styled heading, the class tree, the print menu,
 * button columns and the contacts panel, each widget created under a parent given by the caller.
 * GatePanel rewires the class panel's three buttons so that every press first runs a permission
 * check. BuildContactsPanel only creates and lays out its widgets and returns pointers to them;
 * the caller connects their signals. HasRows is the check that callers make before acting on a
 * current row, and DeleteFailed reports a failed delete and reloads the data set.
 */
#include "masterdata/listparts.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QTableView>
#include <QHeaderView>

#include "ui/treeeditor.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "ui/guarded.h"
#include "ui/reportbuttons.h"

namespace listparts {

// 21 bold, underlined pixels in blue; ListWindow picks this heading only when its title size is
// exactly 21.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setPixelSize(21);
    font.setBold(true);
    font.setUnderline(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: blue;"));
    return title;
}

QTreeWidget* ClassTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("tv1"));
    tree->setHeaderHidden(true);
    // Names cannot be edited in the tree itself.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

void GatePanel(TreeEditor* editor, QPushButton* add, QPushButton* modify, QPushButton* remove,
               QWidget* context, const std::function<bool()>& allowed) {
    // Pairs each button with the TreeEditor member it triggers, so that a single loop wires all
    // three buttons.
    const std::pair<QPushButton*, void (TreeEditor::*)()> actions[] = {
        {add, &TreeEditor::addClick}, {modify, &TreeEditor::modifyClick}, {remove, &TreeEditor::deleteClick}};
    for (const auto& [button, action] : actions) {
        // Drops any connection from this button's clicked signal to the editor, so the action runs
        // only through the gated lambda below and not a second time without the check.
        QObject::disconnect(button, &QAbstractButton::clicked, editor, nullptr);
        // The action is captured as a copy because C++17 lambdas cannot capture structured
        // bindings; with context as the receiver, the connection ends when context is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, context, [editor, allowed, action = action] {
            bool ok = false;
            // ok starts false and is set only when allowed() returns, so a check that throws also
            // skips the action.
            Guarded([&] { ok = allowed(); });
            if (ok) (editor->*action)();
        });
    }
}

QMenu* PrintMenu(QWidget* window, const QString& listCaption, const QString& listTemplate, DataSet* list,
                 const QString& contactsCaption, const QString& contactsTemplate, DataSet* contacts) {
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("pm1"));
    // Adds one named entry whose triggered signal runs action, with window as the receiver.
    const auto item = [&](const char* name, const QString& caption, auto action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, window, action);
    };
    // Wraps each caption in angle brackets, e.g. caption X gives "<X>", before the suffix is
    // appended.
    const QString listTable = QStringLiteral("<") + listCaption + QStringLiteral(">");
    const QString contactsTable = QStringLiteral("<") + contactsCaption + QStringLiteral(">");
    // The lambdas capture by value, so the template names and data set pointers remain valid after
    // this function returns.
    item("N1", listTable + QStringLiteral("设计"), [=] { DesignReportTemplate(listTemplate, list, window); });
    item("N4", contactsTable + QStringLiteral("设计"),
         [=] { DesignReportTemplate(contactsTemplate, contacts, window); });
    // Entries end up ordered N1, N4, separator N2, N3, N5: the two design entries above the line
    // and the two print entries below it.
    menu->addSeparator()->setObjectName(QStringLiteral("N2"));
    item("N3", listTable + QStringLiteral("打印"), [=] { PrintReportTemplate(listTemplate, list, window); });
    item("N5", contactsTable + QStringLiteral("打印"),
         [=] { PrintReportTemplate(contactsTemplate, contacts, window); });
    return menu;
}

void AddButtonColumn(QBoxLayout* layout, const QList<QPushButton*>& buttons) {
    auto* column = new QVBoxLayout;
    // Tight: the member list's twenty buttons fit its designed height.
    column->setSpacing(1);
    for (QPushButton* b : buttons) column->addWidget(b);
    // The stretch below the buttons keeps them at the top of the column.
    column->addStretch();
    layout->addLayout(column);
}

ContactsPanel BuildContactsPanel(QWidget* parent, DataSet* contacts, const QList<GridColumn>& columns) {
    ContactsPanel c;
    c.panel = new QWidget(parent);
    // Grid: row 0 holds the header in column 0; row 1 holds the contacts grid in column 0 and the
    // button column in column 1.
    auto* layout = new QGridLayout(c.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    c.heading = new QLabel(c.panel);
    c.heading->setObjectName(QStringLiteral("lbl1"));
    c.refresh = Button(QStringLiteral("btn3"), QStringLiteral("刷新"), c.panel);
    header->addWidget(c.heading, 1);
    header->addWidget(c.refresh);
    layout->addLayout(header, 0, 0);
    c.grid = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), c.panel);
    c.grid->setDataSet(contacts);
    c.grid->setColumns(columns);
    // The last column widens to fill whatever space the grid has left.
    c.grid->view()->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(c.grid, 1, 0);
    c.add = Button(QStringLiteral("btn4"), QStringLiteral("新增"), c.panel);
    c.modify = Button(QStringLiteral("btn16"), QStringLiteral("修改"), c.panel);
    c.remove = Button(QStringLiteral("btn17"), QStringLiteral("删除"), c.panel);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {c.add, c.modify, c.remove}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1);
    return c;
}

bool HasRows(const DataSet& ds) {
    // All three must hold: an open data set, at least one row, and a current row; an open set with
    // no current row fails.
    return ds.active() && !ds.isEmpty() && ds.currentIndex() >= 0;
}

void DeleteFailed(DataSet& ds, const QString& keyColumn, const QVariant& key, const AppError& e) {
    Msg().messageBox(QStringLiteral("删除失败！\n") + e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    // The reload runs inside Guarded, so a failed refresh or locate is handled here and does not
    // escape the caller's catch block; an invalid key skips the locate.
    Guarded([&] {
        ds.refresh(keyColumn);
        if (key.isValid()) ds.locate(keyColumn, key);
    });
}

} // namespace listparts

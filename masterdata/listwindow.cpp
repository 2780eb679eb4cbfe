/*
 * ListWindow builds an entire list window from a ListDescription. The constructor looks up the
 * shared queries, and buildControls lays out the title, the search row, the button row and a body
 * made of an optional class tree in a splitter, the main grid and an optional contacts panel.
 * showEvent calls FormShow unless nothing has changed since the last showing; FormShow reloads the
 * tree and then lists rows for picking or for listing. Each user action runs inside Guarded and
 * ends with refreshGrids so the footers match the rows. ContactsListWindow supplies one concrete
 * layout.
 */
#include "masterdata/listwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "rules/rights.h"
#include "ui/tippanels.h"
#include "data/f_dm.h"
#include "masterdata/listparts.h"
#include "ui/treeview.h"
#include "platform/fittext.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/reportbuttons.h"

using namespace listparts;

QList<ListButton> ToolButtons() {
    // The four title-bar tools: export, print, calculator and help.
    return {{QStringLiteral("btn14"), QStringLiteral("导出"), ListAction::Export},
            {QStringLiteral("btn13"), QStringLiteral("打印"), ListAction::Print},
            {QStringLiteral("btn12"), QStringLiteral("计算"), ListAction::Calculator},
            {QStringLiteral("btn10"), QStringLiteral("帮助"), ListAction::Help}};
}

ListDescription ContactsListWindow::Layout() {
    ListDescription d;
    d.titleButtons = ToolButtons();
    d.grid = QStringLiteral("cxgrd2");
    d.gridView = QStringLiteral("cxgrdbtblvw2");
    ListSearch search;
    // With like or AllRows, an empty id search lists every row; this layout's exact search with an
    // empty id looks for id 0.
    search.emptyId = ListEmptyId::AllWhenLike;
    // This order becomes the left-to-right order of the search row.
    search.row = {SearchPiece::ModeLabel, SearchPiece::Fields, SearchPiece::Like, SearchPiece::Exact,
                  SearchPiece::CodeLabel, SearchPiece::Text,   SearchPiece::Go,   SearchPiece::Exit};
    search.atBottom = true;
    d.search = search;
    ListTree tree;
    tree.expand = true;
    d.tree = tree;
    // Rows load on show only in mode 2 (see listing()).
    d.listModes = {2};
    return d;
}

ListWindow::ListWindow(ListDescription description, QWidget* parent)
    : Tt_base_1(parent), Picker(description.pickDefaults), m_d(std::move(description)) {
    // A missing data module or an unknown query throws before any widget is built.
    m_data = t_dm ? t_dm->query(m_d.query) : nullptr;
    if (!m_data) throw AppError(QStringLiteral("没有共享查询: ") + m_d.query);
    // m_hold is set here and reset in done(), so it spans the whole life of the window around
    // m_data.
    m_hold.emplace(m_data);
    if (m_d.contacts) {
        m_contacts = t_dm->query(m_d.contacts->query);
        if (!m_contacts) throw AppError(QStringLiteral("没有共享查询: ") + m_d.contacts->query);
    }
    // Runs last, because the grids are bound to m_data and m_contacts.
    buildControls();
}

void ListWindow::done(int result) {
    if (m_contactsGrid) m_contactsGrid->postEdits(); // a contact typed into and not left yet
    m_hold.reset();
    Tt_base_1::done(result);
}

int ListWindow::mode() const {
    // An unset mode counts as 0.
    return m_d.mode ? *m_d.mode : 0;
}

bool ListWindow::picking() const {
    return request().has_value();
}

bool ListWindow::listing() const {
    // With no listModes, rows are listed whenever the window is not picking; otherwise only for
    // listed modes, e.g. {2} with mode 0 gives false.
    return m_d.listModes.isEmpty() ? !picking() : m_d.listModes.contains(mode());
}

void ListWindow::buildControls() {
    setObjectName(m_d.objectName);
    setWindowTitle(m_d.caption);
    if (m_d.size.isValid()) resize(m_d.size);

    auto* root = new QVBoxLayout(this);
    if (!m_d.title.isEmpty()) {
        // Size 21 uses Heading's blue underlined style; any other size is only bold. titleName
        // replaces the object name Heading sets.
        QLabel* title = m_d.titlePixels == 21 ? Heading(m_d.title, this) : new QLabel(m_d.title, this);
        title->setObjectName(m_d.titleName);
        if (m_d.titlePixels != 21) {
            QFont font = title->font();
            font.setPixelSize(m_d.titlePixels);
            font.setBold(true);
            title->setFont(font);
        }
        auto* top = new QHBoxLayout;
        top->addWidget(title);
        if (!m_d.titleButtons.isEmpty()) {
            // The stretch pushes the title buttons to the right edge.
            top->addStretch();
            for (const ListButton& b : m_d.titleButtons) top->addWidget(makeButton(b, this));
        }
        root->addLayout(top);
    }
    // The search row goes above the body, or below it when atBottom is set.
    if (m_d.search && !m_d.search->atBottom) root->addWidget(buildSearchRow());
    // Buttons set to appear beside the grid are placed by buildGridBlock instead.
    if (!m_d.buttonsBeside && !m_d.buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const ListButton& b : m_d.buttons) row->addWidget(makeButton(b, this));
        row->addStretch();
        root->addLayout(row);
    }
    root->addWidget(buildBody(), 1);
    if (m_d.search && m_d.search->atBottom) root->addWidget(buildSearchRow());

    // A window with contacts builds its own two-table menu; without one, Print falls back to
    // PopupPrintMenu.
    if (m_d.contacts)
        m_printMenu = PrintMenu(this, m_d.printCaption, m_d.templateName, m_data, m_d.contacts->printCaption,
                                m_d.contacts->templateName, m_contacts);
    if (!m_d.tipPanel.isEmpty()) AttachTipPanel(this, m_d.tipPanel);

    connect(m_grid->view(), &QTableView::clicked, this, [this] { rowClick(); });
    // Activating a row picks it while picking; otherwise it opens the editor only if
    // doubleClickModifies is set.
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (picking())
            pick();
        else if (m_d.doubleClickModifies)
            modify();
    });
}

QWidget* ListWindow::buildSearchRow() {
    const ListSearch& s = *m_d.search;
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (SearchPiece piece : s.row) {
        switch (piece) {
        case SearchPiece::ModeLabel:
            layout->addWidget(new QLabel(QStringLiteral("查询方式"), row));
            break;
        case SearchPiece::CodeLabel: {
            auto* label = new QLabel(QStringLiteral("编码"), row);
            label->setObjectName(QStringLiteral("lblCode"));
            layout->addWidget(label);
            break;
        }
        case SearchPiece::Fields:
            m_fields = new QComboBox(row);
            m_fields->setObjectName(s.combo);
            for (const ListSearchField& f : s.fields) m_fields->addItem(f.caption);
            layout->addWidget(m_fields);
            break;
        case SearchPiece::Like:
            m_like = new QRadioButton(QStringLiteral("模糊查询"), row);
            m_like->setObjectName(QStringLiteral("rb1"));
            m_like->setChecked(true);
            layout->addWidget(m_like);
            break;
        case SearchPiece::Exact: {
            auto* exact = new QRadioButton(QStringLiteral("精确查询"), row);
            exact->setObjectName(QStringLiteral("rb2"));
            layout->addWidget(exact);
            break;
        }
        case SearchPiece::Text:
            m_text = Box(QStringLiteral("cxtxtdt1"), row);
            layout->addWidget(m_text, 1);
            break;
        case SearchPiece::Go: {
            QAbstractButton* go;
            // With no goCaption, the search button is an icon-only tool button.
            if (s.goCaption.isEmpty()) {
                go = new QToolButton(row);
                go->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            } else {
                go = Button(QString(), s.goCaption, row);
            }
            go->setObjectName(QStringLiteral("btn8"));
            go->setToolTip(QStringLiteral("模糊查询"));
            layout->addWidget(go);
            connect(go, &QAbstractButton::clicked, this, [this] { search(); });
            break;
        }
        case SearchPiece::Exit: {
            QPushButton* exit = Button(QStringLiteral("btn9"), QStringLiteral("退出"), row);
            layout->addWidget(exit);
            connectButton(exit, ListAction::Exit);
            break;
        }
        }
    }
    // When several fields are marked as id, the last one wins; with none, idItem stays -1.
    int idItem = -1;
    for (int i = 0; i < s.fields.size(); ++i)
        if (s.fields[i].id) idItem = i;
    // Built after the loop because it needs the combo and the text box.
    m_searchBar.emplace(m_fields, m_text, s.iniKey, idItem);
    // Connected after the items are added, so the index change caused by the first addItem never
    // reaches fieldChanged.
    connect(m_fields, &QComboBox::currentIndexChanged, this, [this] { m_searchBar->fieldChanged(); });
    return row;
}

QWidget* ListWindow::buildBody() {
    QWidget* right;
    QSplitter* body = nullptr;
    // A splitter is made only when there is a tree; otherwise the grid parts are parented directly
    // to the window.
    if (m_d.tree) body = new QSplitter(this);
    QWidget* owner = body ? static_cast<QWidget*>(body) : this;
    QWidget* left = m_d.tree ? buildTreeColumn(owner) : nullptr;
    if (m_d.contacts) {
        auto* split = new QSplitter(Qt::Vertical, owner);
        split->addWidget(buildGridBlock(split));
        const ListContacts& c = *m_d.contacts;
        const ContactsPanel panel = BuildContactsPanel(split, m_contacts, c.columns);
        m_contactsHeading = panel.heading;
        m_contactsGrid = panel.grid;
        connect(panel.refresh, &QPushButton::clicked, this, [this] { contactRefresh(); });
        connect(panel.add, &QPushButton::clicked, this, [this] { contactAdd(); });
        connect(panel.modify, &QPushButton::clicked, this, [this] { contactModify(); });
        connect(panel.remove, &QPushButton::clicked, this, [this] { contactRemove(); });
        split->addWidget(panel.panel);
        // The grid and the contacts panel share the height in a 3:2 ratio.
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        right = split;
    } else {
        right = buildGridBlock(owner);
    }
    if (!body) return right;
    body->addWidget(left);
    body->addWidget(right);
    body->setStretchFactor(1, 1);
    // The tree gets its set width and the rest goes to the right side, e.g. a window 800 wide with
    // a tree of 200 gives 200 and 600.
    body->setSizes({m_d.tree->width, width() - m_d.tree->width});
    return body;
}

QWidget* ListWindow::buildTreeColumn(QWidget* parent) {
    const ListTree& t = *m_d.tree;
    auto* left = new QWidget(parent);
    if (!t.panelName.isEmpty()) left->setObjectName(t.panelName);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = ClassTree(left);
    layout->addWidget(m_tree, 1);
    const ClassPanel panel = BuildClassPanel(left, t.addButton);
    m_classPanel = panel.panel;
    layout->addWidget(m_classPanel);
    QWidget* barOwner = left;
    // With barName, the toggle button sits in its own named bar; otherwise it goes straight into
    // the tree column's layout.
    if (!t.barName.isEmpty()) {
        auto* bar = new QWidget(left);
        bar->setObjectName(t.barName);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(0, 0, 0, 0);
        barOwner = bar;
        layout->addWidget(bar);
    }
    QPushButton* toggle = Button(QStringLiteral("btn11"), QStringLiteral("分类操作"), barOwner);
    barOwner->layout()->addWidget(toggle);
    connect(toggle, &QPushButton::clicked, this, [this] { toggleClassPanel(); });

    m_editor = new TreeEditor(m_tree, panel.name, panel.parentName, panel.remark, panel.add, panel.modify,
                              panel.remove, this);
    m_editor->setKind(*t.kind);
    m_editor->setOptions(t.editing);
    // Reloading after a class edit reruns the whole FormShow.
    m_editor->setReload([this] { FormShow(); });
    // Called after the TreeEditor is built, so the disconnect inside GatePanel finds the editor's
    // own connections.
    GatePanel(m_editor, panel.add, panel.modify, panel.remove, this, [this] { return maintenanceAllowed(); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { treeClick(node); });
    return left;
}

QWidget* ListWindow::buildGridBlock(QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gridColumn = new QVBoxLayout;
    m_grid = new DataGrid(m_d.grid, m_d.gridView, block);
    m_grid->setDataSet(m_data);
    m_grid->setColumns(m_d.columns);
    m_grid->setFooters(m_d.footers);
    gridColumn->addWidget(m_grid, 1);
    if (!m_d.statusLine.isEmpty()) {
        gridColumn->addWidget(new ElidedLabel(m_d.statusLine, block));
    }
    layout->addLayout(gridColumn, 1);
    // Stops here when the buttons belong in the row above, or when there are no buttons.
    if (!m_d.buttonsBeside || m_d.buttons.isEmpty()) return block;

    QWidget* owner = block;
    // A named button panel gets its own column layout; otherwise the column is added to the
    // block's row layout.
    if (!m_d.buttonPanel.isEmpty()) {
        owner = new QWidget(block);
        owner->setObjectName(m_d.buttonPanel);
        layout->addWidget(owner);
    }
    QList<QPushButton*> buttons;
    for (const ListButton& b : m_d.buttons) buttons << makeButton(b, owner);
    if (owner == block) {
        AddButtonColumn(layout, buttons);
    } else {
        auto* column = new QVBoxLayout(owner);
        column->setContentsMargins(0, 0, 0, 0);
        AddButtonColumn(column, buttons);
    }
    return block;
}

QPushButton* ListWindow::makeButton(const ListButton& button, QWidget* owner) {
    QPushButton* b = Button(button.name, button.caption, owner);
    if (!button.hint.isEmpty()) b->setToolTip(button.hint);
    connectButton(b, button.action);
    return b;
}

void ListWindow::connectButton(QAbstractButton* b, ListAction action) {
    const auto on = [this, b](auto handler) { connect(b, &QAbstractButton::clicked, this, handler); };
    switch (action) {
    // Own buttons get no connection; the caller can find them by name through button() and wire
    // them.
    case ListAction::Own:
        break;
    case ListAction::Add:
        on([this] { add(); });
        break;
    case ListAction::Modify:
        on([this] { modify(); });
        break;
    case ListAction::Copy:
        on([this] { copy(); });
        break;
    case ListAction::Delete:
        on([this] { remove(); });
        break;
    case ListAction::Pick:
        // Remembered so FormShow can show this button only while picking.
        m_pickButton = b;
        on([this] { pick(); });
        break;
    case ListAction::Export:
        on(GuardedSlot([this] { ExportGridByExtension(m_grid); }));
        break;
    case ListAction::Print:
        // Pops the window's own menu at the cursor, or otherwise the shared print menu for the
        // button.
        on(GuardedSlot([this, b] {
            if (m_printMenu)
                m_printMenu->popup(QCursor::pos());
            else
                PopupPrintMenu(b, m_d.printCaption, m_d.templateName, m_data);
        }));
        break;
    case ListAction::Calculator:
        on(GuardedSlot([] { StartCalculator(); }));
        break;
    case ListAction::Help:
        on([] { OpenHelpFile(); });
        break;
    case ListAction::Exit:
        on([this] { reject(); });
        break;
    }
}

QAbstractButton* ListWindow::button(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

void ListWindow::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Shown again with nothing changed: the rows, the search and the place in the list stay.
    const qint64 stamp = t_dm->con1.changeStamp();
    // The first showing has no stamp, so it always reloads; later showings reload only when the
    // stamp, the mode or the open state of the data has changed.
    if (m_shownStamp && *m_shownStamp == stamp && m_shownMode == mode() && m_data->active()) return;
    FormShow();
    // The stamp is read again after FormShow, so any change that loading makes counts as already
    // seen.
    m_shownStamp = t_dm->con1.changeStamp();
    m_shownMode = mode();
}

void ListWindow::FormShow() {
    // Restored before loading, so the field combo is set before any rows are listed.
    if (m_searchBar) m_searchBar->restore();
    if (m_tree) {
        Guarded([&] { LoadTree(m_tree, *m_d.tree->kind); });
        if (m_d.tree->expand) m_tree->expandAll();
        // Each showing starts with the class panel hidden and its boxes locked.
        m_classPanel->hide();
        m_editor->lockBoxes();
    }
    const bool pickingNow = picking();
    if (m_pickButton) m_pickButton->setVisible(pickingNow);
    if (pickingNow) {
        if (!m_d.pickCaption.isEmpty()) setWindowTitle(m_d.pickCaption);
        Guarded([&] { pickerList(); });
        m_grid->view()->setFocus();
    } else if (listing()) {
        Guarded([&] { listAll(); });
        if (m_text)
            m_text->setFocus();
        else
            m_grid->view()->setFocus();
    }
    shown();
    // Runs last so the footers match the rows that were just loaded.
    refreshGrids();
}

void ListWindow::pickerList() {
    listAll();
}

void ListWindow::listAll() {
    m_data->reopen(QStringLiteral("select * from ") + m_d.table);
}

void ListWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // The base class may already have handled the key; a key of 0 means handled.
    if (key == 0) return;
    const bool enter = formrows::IsEnterKey(key);
    QWidget* focus = QApplication::focusWidget();
    if (m_text && focus == m_text) {
        if (!enter) return;
        key = 0;
        search();
    } else if (focus == m_grid->view()) {
        if (picking()) {
            // Qt numbers the keys without a character from 0x01000000 on; Backspace counts as typing.
            const bool typed = (key > 0 && key < 0x01000000) || key == Qt::Key_Backspace;
            if (!enter && !(m_d.pickOnAnyKey && typed)) return;
            key = 0;
            pick();
        } else if (enter) {
            key = 0;
            // Enter in the list, when not picking, moves to the search box only if the description
            // asks for it.
            if (listing() && m_d.enterInListFocusesSearch && m_text) m_text->setFocus();
        }
    }
}

void ListWindow::refreshGrids() {
    m_grid->refreshFooters();
    if (m_contactsGrid) m_contactsGrid->refreshFooters();
}

bool ListWindow::hasRows() const {
    return HasRows(*m_data);
}

bool ListWindow::maintenanceAllowed() {
    // Rights are checked only while picking and only when a right is named.
    if (!picking() || m_d.maintenanceRight.isEmpty()) return true;
    return CheckRight(m_d.maintenanceRight);
}

void ListWindow::openWindow(const QString& className) {
    if (!OpenWindow(className, this)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    refreshGrids();
}

void ListWindow::openEditor(const ListEditor& editor, int mode) {
    *editor.mode = mode;
    openWindow(editor.window);
}

void ListWindow::search() {
    Guarded([&] {
        const ListSearch& s = *m_d.search;
        const int item = m_fields->currentIndex();
        // An index outside the field list searches nothing.
        if (item < 0 || item >= s.fields.size()) return;
        const ListSearchField& field = s.fields[item];
        const QString text = m_text->text().trimmed();
        const bool like = m_like->isChecked();
        QString condition;
        QVariant value;
        if (field.id) {
            if (text.isEmpty()) {
                // An empty id lists every row in like mode or with AllRows; otherwise the search
                // looks for id 0.
                if (like || s.emptyId == ListEmptyId::AllRows) {
                    listAll();
                    refreshGrids();
                    return;
                }
                value = 0;
            } else {
                const auto id = WholeNumber(text);
                // Text that is not a whole number shows badId and leaves the list as it was.
                if (!id) {
                    Msg().showMessage(s.badId);
                    return;
                }
                value = *id;
            }
            // Without wildcards "like" finds the same id, so both kinds compare.
            condition = field.column + QStringLiteral("=:a");
        } else if (!like && field.exactByLike) {
            value = text;
            condition = field.column + QStringLiteral(" like :a");
        } else {
            condition = TextCondition(field.column, text, like, value);
        }
        // The text is bound as :a, never pasted into the SQL.
        m_data->reopen(QStringLiteral("select * from ") + m_d.table + QStringLiteral(" where ") + condition,
                       {{QStringLiteral("a"), value}});
        refreshGrids();
    });
}

void ListWindow::pick() {
    Guarded([&] {
        // Does nothing while not picking.
        if (!picking()) return;
        if (!hasRows()) {
            if (!m_d.emptyPick.isEmpty()) Msg().showMessage(m_d.emptyPick);
            return;
        }
        // If choice() yields nothing, nothing is handed over.
        if (const std::optional<Pick> p = choice()) HandOver(this, *p);
    });
}

void ListWindow::add() {
    Guarded([&] {
        // Adding needs no current row; modify and copy do.
        if (mayChange(ListAction::Add) && maintenanceAllowed()) openEditor(m_d.editor, m_d.editor.add);
    });
}

void ListWindow::modify() {
    Guarded([&] {
        if (hasRows() && mayChange(ListAction::Modify) && maintenanceAllowed())
            openEditor(m_d.editor, m_d.editor.modify);
    });
}

void ListWindow::copy() {
    Guarded([&] {
        if (hasRows() && mayChange(ListAction::Copy) && maintenanceAllowed())
            openEditor(m_d.editor, m_d.editor.copy);
    });
}

void ListWindow::remove() {
    Guarded([&] {
        if (!hasRows() || !mayChange(ListAction::Delete) || !maintenanceAllowed()) return;
        // The name and key are read before removeRow, because the row is removed from the data set
        // inside it.
        removeRow(*m_data, m_d.key, m_d.remove, m_data->field(m_d.nameColumn).asString(),
                  m_data->field(m_d.key).value());
    });
}

void ListWindow::removeRow(DataSet& ds, const QString& keyColumn, const ListDelete& d, const QString& name,
                           const QVariant& key) {
    // The prompt is before + name + after; answering no leaves the data untouched and skips the
    // refresh.
    if (!Msg().askYesNo(d.before + name + d.after, QStringLiteral("小提示"))) return;
    // Without saysFailure, a failed remove is not caught here and reaches the caller's Guarded.
    if (!d.saysFailure) {
        ds.remove();
    } else {
        // A failed commit finds the row already gone from the list.
        const QVariant stoodOn = ds.field(keyColumn).value();
        try {
            Transaction tr(t_dm->con1);
            // Each extra statement runs with the key bound as :a inside the same transaction,
            // before the row itself is removed; commit comes last.
            for (const QString& sql : d.alsoDelete) t_dm->con1.execute(sql, {{QStringLiteral("a"), key}});
            ds.remove();
            tr.commit();
        } catch (const AppError& e) {
            // Reports the error and reloads, back on the row the cursor was on before the delete.
            DeleteFailed(ds, keyColumn, stoodOn, e);
        }
    }
    if (!d.done.isEmpty()) Msg().showMessage(d.done);
    refreshGrids();
}

void ListWindow::contactAdd() {
    Guarded([&] {
        // A contact can be added only when a main row is selected, not a contact row.
        if (hasRows() && maintenanceAllowed()) openEditor(m_d.contacts->editor, m_d.contacts->editor.add);
    });
}

void ListWindow::contactModify() {
    Guarded([&] {
        if (HasRows(*m_contacts) && maintenanceAllowed())
            openEditor(m_d.contacts->editor, m_d.contacts->editor.modify);
    });
}

void ListWindow::contactRemove() {
    Guarded([&] {
        if (!HasRows(*m_contacts) || !maintenanceAllowed()) return;
        const ListContacts& c = *m_d.contacts;
        // Contacts are removed by their name column and with an empty key.
        removeRow(*m_contacts, c.nameColumn, c.remove, m_contacts->field(c.nameColumn).asString(), {});
    });
}

void ListWindow::contactRefresh() {
    Guarded([&] {
        // Lists every contact in the table, not only those of the current row.
        m_contacts->reopen(QStringLiteral("select * from ") + m_d.contacts->table);
        refreshGrids();
    });
}

void ListWindow::treeClick(QTreeWidgetItem* node) {
    if (!node) return;
    Guarded([&] {
        SqlParams params;
        // NodeFilter returns the where text for the clicked node and fills params with its values.
        const QString filter = NodeFilter(m_d.tree->column, ReadChilTree(node), params);
        m_data->reopen(QStringLiteral("select * from ") + m_d.table + QStringLiteral(" where ") + filter, params);
        refreshGrids();
        // The editor shows the clicked node after the list reloads.
        m_editor->showNode(node);
    });
}

void ListWindow::toggleClassPanel() {
    m_classPanel->setVisible(!m_classPanel->isVisible());
}

void ListWindow::rowClick() {
    Guarded([&] {
        // rowClicked runs only when there is a current row.
        if (hasRows()) rowClicked();
    });
}

void ListWindow::rowClicked() {
    if (!m_d.contacts) return;
    // Loads the contacts whose key matches the current row, and the heading shows that row's name
    // in quotes.
    m_contacts->reopen(QStringLiteral("select * from ") + m_d.contacts->table + QStringLiteral(" where ") +
                           m_d.key + QStringLiteral("=:a"),
                       {{QStringLiteral("a"), m_data->field(m_d.key).value()}});
    m_contactsHeading->setText(QLatin1Char('"') + m_data->field(m_d.nameColumn).asString() +
                               QStringLiteral("\"联系信息:"));
    refreshGrids();
}

ContactsListWindow::ContactsListWindow(ListDescription description, QWidget* parent)
    : ListWindow(std::move(description), parent) {
    NAMED(lblTitle);
    NAMED(btn14);
    NAMED(btn13);
    NAMED(btn12);
    NAMED(btn10);
    NAMED(tv1);
    NAMED(pnl19);
    NAMED(edt11);
    NAMED(edt17);
    NAMED(edt18);
    NAMED(btn18);
    NAMED(btn19);
    NAMED(btn11);
    NAMED(cxgrd2);
    NAMED(btn5);
    NAMED(btn6);
    NAMED(btn7);
    NAMED(btn21);
    NAMED(lbl1);
    NAMED(btn3);
    NAMED(cxgrd1);
    NAMED(btn4);
    NAMED(btn16);
    NAMED(btn17);
    NAMED(cbb2);
    NAMED(rb1);
    NAMED(rb2);
    NAMED(cxtxtdt1);
    NAMED(btn8);
    NAMED(btn9);
    NAMED(pm1);
}

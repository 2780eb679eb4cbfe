#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/f_base_1.h"
#include "masterdata/listsearch.h"
#include "ui/treeeditor.h"
#include "platform/grid.h"

class DataSet;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What a button of a list window does: one of the pattern's actions, or the window's own (Own: the window
// connects it).
enum class ListAction { Own, Add, Modify, Copy, Delete, Pick, Export, Print, Calculator, Help, Exit };

struct ListButton {
    ListButton(QString name_, QString caption_, ListAction action_ = ListAction::Own, QString hint_ = {})
        : name(std::move(name_)), caption(std::move(caption_)), action(action_), hint(std::move(hint_)) {}
    QString name;
    QString caption;
    ListAction action;
    QString hint;
};

// A choice of the search combo and the column it searches. An id field takes digits only and compares the
// column with the number.
struct ListSearchField {
    ListSearchField(QString caption_, QString column_, bool id_ = false, bool exactByLike_ = false)
        : caption(std::move(caption_)), column(std::move(column_)), id(id_), exactByLike(exactByLike_) {}
    QString caption; // "按[拼音码]"
    QString column;
    bool id;
    bool exactByLike; // 精确查询 compares by "like" without wildcards
};

// What an id search does with an empty box: list every row, or only with 模糊查询 (精确查询 then looks for
// the id 0).
enum class ListEmptyId { AllRows, AllWhenLike };

// The pieces of the search row, left to right.
enum class SearchPiece { ModeLabel, CodeLabel, Fields, Like, Exact, Text, Go, Exit };

struct ListSearch {
    QString combo = QStringLiteral("cbb2");
    QString iniKey; // [CHAXUN] key that remembers the chosen field
    QList<ListSearchField> fields;
    ListEmptyId emptyId = ListEmptyId::AllRows;
    QString badId = QStringLiteral("请输入正确的代号！");
    QList<SearchPiece> row;
    QString goCaption; // the search button: a glyph when empty
    bool atBottom = false;
};

// The class tree at the left, its editing panel pnl19 and the button 分类操作 btn11.
struct ListTree {
    const TreeKind* kind = nullptr;
    QString column; // the list's column that names the node
    QString addButton; // the panel's 新增
    TreeEditor::Options editing;
    bool expand = false;
    QString panelName; // the left column's object name, for the windows that show or hide it as a whole
    QString barName;   // the object name of the bar that carries 分类操作, when the window has one
    int width = 160;
};

// An editor opened from the list with its mode value for a new, a changed and a copied row.
struct ListEditor {
    ListEditor() = default;
    ListEditor(QString window_, int* mode_, int add_ = 1, int modify_ = 2, int copy_ = 3)
        : window(std::move(window_)), mode(mode_), add(add_), modify(modify_), copy(copy_) {}
    QString window;
    int* mode = nullptr;
    int add = 1;
    int modify = 2;
    int copy = 3;
};

// Deleting the current row: the question before + name + after (yes/no, "小提示"), the statements that go
// with it in one transaction (":a" is the row's key), and a message afterwards. A failure either says
// "删除失败！" and reads the rows again, or reaches the error box.
struct ListDelete {
    ListDelete() = default;
    ListDelete(QString before_, QString after_, QStringList alsoDelete_ = {}, bool saysFailure_ = false,
               QString done_ = {})
        : before(std::move(before_)), after(std::move(after_)), alsoDelete(std::move(alsoDelete_)),
          saysFailure(saysFailure_), done(std::move(done_)) {}
    QString before;
    QString after;
    QStringList alsoDelete;
    bool saysFailure = false;
    QString done;
};

// The contacts below the list (lbl1, btn3 刷新, grid cxgrd1, btn4 新增, btn16 修改, btn17 删除): the rows of the
// contacts table with the list's key.
struct ListContacts {
    QString query;
    QString table;
    QList<GridColumn> columns;
    ListEditor editor;
    ListDelete remove;
    QString nameColumn; // the contact row's column the delete question names
    QString printCaption;
    QString templateName;
};

// The description of one list window; everything else is the pattern. The list doubles as the picker of the
// windows that pass it a request.
struct ListDescription {
    // The shared query of t_dm the grid shows, its table, key and the column that names a row.
    QString query;
    QString table;
    QString key;
    QString nameColumn;

    QString objectName;
    QString caption;     // the window caption
    QString pickCaption; // the caption while picking; the caption stays when empty
    QSize size;          // the base window's size when empty
    QString title;       // the title label; none when empty
    QString titleName = QStringLiteral("lblTitle");
    int titlePixels = 21; // a blue underlined heading at 21 pixels, bold otherwise
    QList<ListButton> titleButtons; // beside the title, right-aligned

    QString grid = QStringLiteral("cxgrd1");
    QString gridView = QStringLiteral("cxgrdbtblvw1");
    QList<GridColumn> columns;
    QList<GridFooter> footers;
    QString statusLine; // a label under the grid

    QList<ListButton> buttons;
    bool buttonsBeside = true; // a column at the right of the grid, else a row above it
    QString buttonPanel;       // the object name of the button column's panel, when the window has one

    std::optional<ListSearch> search;
    std::optional<ListTree> tree;
    std::optional<ListContacts> contacts;
    ListEditor editor;
    ListDelete remove;

    int* mode = nullptr;
    QList<int> listModes; // the modes that list every row on show; empty: every mode that does not pick
    // The default request of a mode value set alone (DefaultRequestOf<…>); the list picks when its opener
    // passed a request or its mode has a default one.
    DefaultRequestFn pickDefaults = nullptr;
    QString maintenanceRight; // what a picker's maintenance buttons check (the list's opener checked it)
    bool enterInListFocusesSearch = true;
    bool pickOnAnyKey = false; // a typed key in the grid picks, not only Enter
    bool doubleClickModifies = false;
    QString emptyPick; // the refusal of a pick from an empty list; silence when empty

    QString printCaption; // "<X>设计" and "<X>打印"
    QString templateName;
    QString tipPanel;
};

// 导出 btn14, 打印 btn13, 计算 btn12, 帮助 btn10: the tools of the report pattern.
QList<ListButton> ToolButtons();

// The list window: grid over one shared query, search, class tree, contacts, the editors' doors, delete,
// export, print, calculator and help, and the pick that hands a typed result to the opener. A concrete
// window passes its description, points its named members at the controls (NAMED) and overrides only what
// differs.
class ListWindow : public Tt_base_1, public Picker {
    Q_OBJECT
public:
    explicit ListWindow(ListDescription description, QWidget* parent = nullptr);

    const ListDescription& description() const { return m_d; }
    DataSet& data() const { return *m_data; }
    int mode() const;
    bool picking() const;
    bool listing() const;

    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    // The pattern's actions, as the buttons run them.
    void search();
    void pick();
    void add();
    void modify();
    void copy();
    void remove();
    void contactAdd();
    void contactModify();
    void contactRemove();
    void contactRefresh();
    void treeClick(QTreeWidgetItem* node);
    void toggleClassPanel();
    void rowClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

    // What a picker lists on show; every row by default.
    virtual void pickerList();
    // The pick of the current row, or a refusal (shown here) and nothing.
    virtual std::optional<Pick> choice() = 0;
    // After the pattern's show, for what a window shows or hides by mode.
    virtual void shown() {}
    // A window's own refusal of a change to the current row, after the row check.
    virtual bool mayChange(ListAction) { return true; }
    // A click on a row: the contacts of the row by default.
    virtual void rowClicked();

    void listAll();
    bool hasRows() const;
    // In a picker the maintenance buttons ask the right; the list's opener asked it already.
    bool maintenanceAllowed();
    void openEditor(const ListEditor& editor, int mode);
    // Opens a window of another part of the program; says so when it is not there.
    void openWindow(const QString& className);
    void refreshGrids();
    QAbstractButton* button(const QString& name) const;

private:
    void buildControls();
    QWidget* buildSearchRow();
    QWidget* buildBody();
    QWidget* buildTreeColumn(QWidget* parent);
    QWidget* buildGridBlock(QWidget* parent);
    QPushButton* makeButton(const ListButton& button, QWidget* owner);
    void connectButton(QAbstractButton* b, ListAction action);
    void removeRow(DataSet& ds, const QString& keyColumn, const ListDelete& d, const QString& name,
                   const QVariant& key);

    ListDescription m_d;
    DataSet* m_data;
    DataSet* m_contacts = nullptr;
    DataGrid* m_grid = nullptr;
    DataGrid* m_contactsGrid = nullptr;
    QLabel* m_contactsHeading = nullptr;
    QComboBox* m_fields = nullptr;
    QRadioButton* m_like = nullptr;
    QLineEdit* m_text = nullptr;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_classPanel = nullptr;
    TreeEditor* m_editor = nullptr;
    QMenu* m_printMenu = nullptr;
    QAbstractButton* m_pickButton = nullptr;
    std::optional<SearchBar> m_searchBar;
    std::optional<PagedHold> m_hold; // a list may hold a whole table: rows are read as the grid shows them
    std::optional<qint64> m_shownStamp; // the database as of the last show
    int m_shownMode = 0;
};

// The partner and staff lists: the tools beside the title, the list grid cxgrd2 above the contacts, the search
// bar at the bottom with an id field, the class tree unfolded; mode 2 is the list.
class ContactsListWindow : public ListWindow {
    Q_OBJECT
public:
    // The description's shared part, for the window to fill in.
    static ListDescription Layout();

    QLabel* lblTitle;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QTreeWidget* tv1;
    QWidget* pnl19;
    QLineEdit* edt11;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QPushButton* btn18;
    QPushButton* btn19;
    QPushButton* btn11;
    DataGrid* cxgrd2;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn7;
    QPushButton* btn21;
    QLabel* lbl1;
    QPushButton* btn3;
    DataGrid* cxgrd1;
    QPushButton* btn4;
    QPushButton* btn16;
    QPushButton* btn17;
    QComboBox* cbb2;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* cxtxtdt1;
    QToolButton* btn8;
    QPushButton* btn9;
    QMenu* pm1;

    void tv1Click(QTreeWidgetItem* node) { treeClick(node); }
    void btn21Click() { pick(); }

protected:
    explicit ContactsListWindow(ListDescription description, QWidget* parent = nullptr);
};

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/grid.h"
#include "rules/counterticket.h"
#include "ui/f_base_1.h"
#include "ui/lineeditor.h"
#include "ui/openers.h"
#include "ui/picks.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A read-only box of the member's, in the head after 会员.
enum class MemberBox { Card, Points, Level, Discount };

// Where a group of the ticket editor's controls stands.
enum class TicketPlace {
    ButtonColumn, // the column right of the grid
    UnderEntry,   // a row under the entry bar
    Foot,         // the window's last row
};

// How a window lays out what the ticket editor builds.
struct TicketLayout {
    QList<MemberBox> memberBoxes; // after 会员, left to right
    // 共计 and 品规: in a row under the entry bar, or at the head of the button column.
    TicketPlace totals = TicketPlace::UnderEntry;
    QColor totalsColour;     // of their large figures
    bool settleFirst = true; // the settle button above edit, delete and void, else below them
    // 开钱箱(F4) to 会员消费: in the button column, where the window names them, or under the entry bar
    // before the after-settling switches.
    TicketPlace reports = TicketPlace::ButtonColumn;
    // 退出: at the foot of the button column, or at the window's with 帮助 beside it.
    TicketPlace exit = TicketPlace::ButtonColumn;
};

// What the counter and the retail return do not share: their texts, the [SALE] keys they remember, the
// columns of their lines, the requests of the pickers and of the line editor their boxes and buttons open,
// the mode values of their report buttons, and where the shared controls stand.
struct TicketProfile {
    TicketKind kind;
    QString title;     // the title label cxlbl5
    QString tipPanel;  // the main window's tip panel shown while the window is open
    QString keyPrefix; // of the [SALE] keys: PINTS, YUNYIN, KAIQIANXIANG, CHAXUN, JIAGECELUE
    QString settle, edit, remove, voidAll, add; // captions of rzbtbtn1, rzbtbtn2, rzbtbtn5, rzbtbtn4, rzbtbtn7
    QList<GridColumn> columns;                  // of the grid over the lines
    MemberPickRequest member;                   // 会员's picker; the filter is the member box's
    StrategyPickRequest strategy; // 价格策略's picker, which remembers the pick under the window's key
    StaffPickRequest salesperson; // 销售员's picker
    LineEditorProfile lineEditor; // the strategy is the strategy box's
    int registerMode = 0;         // storeinfo_mode of 票据查询
    int memberLedgerMode = 0;     // membergz_mode of 会员跟踪
    int memberSalesMode = 0;      // memberxsdetail_mode of 会员消费
    TicketLayout layout;
};
const TicketProfile& TicketProfileOf(TicketKind kind);

// The ticket editor the counter and the retail return are built on: the member, strategy, salesperson and
// date boxes, the grid of the open lines over their work table, the totals, the entry bar (lookup mode, code,
// quantity, price and the add button), the settle, edit, delete and void buttons, the drawer and report
// buttons and the after-settling switches; the settings they restore, their keys, and adding, deleting and
// voiding lines. Each window adds its own boxes and buttons and says where they stand, looks codes up and
// settles in its own way.
class TicketEditor : public Tt_base_1, public LineEditorCaller {
    Q_OBJECT
public:
    TicketEditor(TicketKind kind, QWidget* parent);
    ~TicketEditor() override;

    QLabel* cxlbl5; // title
    QWidget* pnl2;  // the boxes of the ticket's head
    QLabel* cxlbl1;
    QLineEdit* cxtxtdt1; // 会员
    QPushButton* btn2;
    QLabel* cxlbl6;
    QLineEdit* cxtxtdt7; // 卡号
    QLabel* cxlbl2;
    QLineEdit* cxclcdt3; // 积分
    QLabel* cxlbl3;
    QLineEdit* cxtxtdt6; // 等级
    QLabel* cxlbl4;
    QLineEdit* cxclcdt4; // 折扣
    QLabel* cxlbl7;
    QLineEdit* cxtxtdt3; // 价格策略
    QPushButton* btn3;
    QLabel* cxlbl9;
    QLineEdit* cxtxtdt5; // 销售员
    QPushButton* btn9;
    QLabel* cxlbl10;
    QDateEdit* cxdtdt1; // 发生日期
    DataGrid* cxgrd1;
    QWidget* pnl5;          // the button column
    QPushButton* rzbtbtn1;  // settle (F8)
    QPushButton* rzbtbtn2;  // edit the current line (F9)
    QPushButton* rzbtbtn5;  // delete it (F10)
    QPushButton* rzbtbtn4;  // void the ticket (F11)
    QPushButton* RzBitBtn3; // 开钱箱(F4)
    QPushButton* RzBitBtn5; // 日统计(F5)
    QPushButton* RzBitBtn6; // 票据查询
    QPushButton* rzbtbtn8;  // 会员跟踪
    QPushButton* rzbtbtn9;  // 会员消费
    QPushButton* rzbtbtn3;  // 帮助
    QPushButton* btn1;      // 退出
    QWidget* pnl3;          // the entry bar
    QComboBox* cbb1;        // lookup mode
    QLabel* cxlbl17;
    QLineEdit* cxtxtdt4; // 编码
    QPushButton* btn4;   // 执行查询
    QLabel* cxlbl19;
    QLineEdit* cxclcdt1; // 数量
    QLabel* cxlbl18;
    QLineEdit* cxclcdt2;   // 单价
    QPushButton* rzbtbtn7; // add the picked goods
    QLabel* lbl2;          // hidden: the counter's goods number, the return's message of the pick
    QLabel* lbl3;          // hidden: the counter's warehouse, the return's goods number
    QWidget* pnl4;         // totals
    QLabel* cxlbl13;
    QLineEdit* cxtxtdt8; // 共计
    QLabel* cxlbl16;
    QLineEdit* cxtxtdt9;  // 品规
    QWidget* pnl6;        // the after-settling switches
    QCheckBox* cxchckbx1; // 打印票据
    QCheckBox* cxchckbx2; // 语音报价
    QCheckBox* cxchckbx3; // 开钱箱

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    virtual void FormShow();
    virtual void btn4Click() = 0;     // 执行查询, Enter in a filled code box
    virtual void rzbtbtn1Click() = 0; // settle
    void rzbtbtn7Click();             // add the picked goods
    void rzbtbtn2Click();             // the line editor on the current line
    void rzbtbtn5Click();             // delete the current line
    void rzbtbtn4Click();             // void the ticket
    void btn2Click();                 // member picker
    void btn3Click();                 // strategy picker
    void btn9Click();                 // salesperson picker
    virtual void cxtxtdt1Change() = 0;
    void cbb1Change();
    void RzBitBtn3Click(); // opens the drawer
    void RzBitBtn5Click(); // day report
    void RzBitBtn6Click(); // document register
    void rzbtbtn8Click();  // member ledger
    void rzbtbtn9Click();  // member sales

    // 共计 and 品规 from the lines.
    void RefreshTotals();
    void lineSaved() override { RefreshTotals(); }

protected:
    void showEvent(QShowEvent* event) override;
    // The window's own field in the second row of the head, after 价格策略, spanning columns of the grid.
    void addHeadField(QLabel* caption, QWidget* field, int span = 1);
    // A button of the button column, placed by fillButtonColumn.
    QPushButton* columnButton(const char* name, const QString& caption);
    // The button column: the totals at its head when the profile puts them there, settle, edit, delete and
    // void in the profile's order, top, a gap, bottom, and 退出 at its foot when the profile puts it there.
    void fillButtonColumn(std::initializer_list<QWidget*> top, std::initializer_list<QWidget*> bottom);
    // What Enter does where the cursor stands in box (or in a part of it); the window's own rules replace
    // the shared ones.
    void onEnter(QWidget* box, std::function<void()> action);
    // Enter in a box a picker fills: the picker while it is empty, else the cursor to the box after it.
    std::function<void()> pickOrMoveOn(QLineEdit* box, void (TicketEditor::*picker)(),
                                       QWidget* TicketEditor::*next);
    // What a function key does; an empty action swallows the key.
    void onKey(int key, std::function<void()> action);
    // The settings the window keeps in config.ini, read only when the file exists; the window's own after
    // the shared ones, while the lookup mode's change writes nothing back.
    virtual void readOwnSettings() {}
    // A line was added, before the entry bar is emptied.
    virtual void lineAdded() {}
    // 等级, 卡号, 积分 and 折扣 of a member; none: empty, points and discount "0".
    void showMemberDetails(const std::optional<CounterMember>& member);
    // 会员 and the four boxes after it; the name goes first, as its change shows what the name finds, which
    // the boxes after it then overwrite.
    void showMember(const std::optional<CounterMember>& member);
    void run(const WindowAction& action);

    const TicketProfile& m_profile;
    CounterTicket m_ticket;
    QHBoxLayout* m_titleRow;
    QBoxLayout* m_totalsRow; // a row under the entry bar, or a column at the head of the button column
    QHBoxLayout* m_switchRow;
    QLabel* m_goodsNumber;         // the label a pick leaves the goods number in
    QList<QLabel*> m_pickLabels;   // emptied and hidden once the picked goods is added
    QWidget* m_afterStrategy;      // where Enter in a filled 价格策略 moves
    QWidget* m_afterSalesperson;   // where Enter in a filled 销售员 and a salesperson's pick move
    bool m_loading = false;

private:
    void buildHead();
    void buildEntry();
    void buildFooter();
    void readSettings();

    QGridLayout* m_head;
    int m_headColumn = 2;
    QVBoxLayout* m_buttons;
    QList<std::pair<QWidget*, std::function<void()>>> m_enter;
    QList<std::pair<int, std::function<void()>>> m_keys;
};

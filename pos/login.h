#pragma once

#include <QDate>

#include "rules/counterticket.h"
#include "rules/heldtickets.h"
#include "rules/reminders.h"
#include "ui/f_base_1.h"
#include "ui/lineeditor.h"
#include "ui/openers.h"

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

// What the checkout and its posting take from the counter's boxes.
struct CounterSale {
    QDate date;          // 发生日期 cxdtdt1
    QString card;        // 卡号 cxtxtdt7, trimmed
    QString salesperson; // 销售员 cxtxtdt5, trimmed
    QString remark;      // 摘要 cxtxtdt2, trimmed
    QString strategy;    // 价格策略 cxtxtdt3, trimmed
    bool print = false;  // 打印票据 cxchckbx1
    bool drawer = false; // 开钱箱 cxchckbx3
};

// The counter: the cashier's sales window over the open ticket t_sale. The windows it opens (checkout, held
// tickets, promotion, line editor, the stock-by-store lookup) are its children and reach it through
// CounterOf(this).
class TFrmLogin : public Tt_base_1, public LineEditorCaller {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);
    ~TFrmLogin() override;

    QLabel* cxlbl5; // title
    QWidget* pnl2;  // member, strategy, salesperson, date, remark
    QLabel* cxlbl1;
    QLineEdit* cxtxtdt1; // 会员
    QToolButton* btn2;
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
    QToolButton* btn3;
    QLabel* cxlbl9;
    QLineEdit* cxtxtdt5; // 销售员
    QToolButton* btn9;
    QLabel* cxlbl10;
    QDateEdit* cxdtdt1; // 发生日期
    QLabel* cxlbl8;
    QLineEdit* cxtxtdt2; // 摘要
    DataGrid* cxgrd1;
    QMenu* pm1;
    QAction* N1; // 修改(F9)
    QAction* N2; // 删除(F10)
    QAction* N3; // 整单作废(F11)
    QAction* N5; // 满额促销
    QAction* N6; // 设为赠品
    QWidget* pnl5; // the button column
    QPushButton* rzbtbtn1;  // 零售结算(F8)
    QPushButton* rzbtbtn2;  // 修改数量、单价/折扣(F9)
    QPushButton* rzbtbtn5;  // 删除单行(F10)
    QPushButton* rzbtbtn4;  // 整单作废(F11)
    QPushButton* RzBitBtn1; // 挂单(F2)
    QPushButton* RzBitBtn2; // 取单(F3)
    QPushButton* RzBitBtn3; // 开钱箱(F4)
    QPushButton* RzBitBtn5; // 日统计(F5)
    QPushButton* RzBitBtn4; // 退货(F6)
    QPushButton* RzBitBtn6; // 票据查询
    QPushButton* rzbtbtn8;  // 会员跟踪
    QPushButton* rzbtbtn9;  // 会员消费
    QPushButton* rzbtbtn10; // 会员赠品
    QPushButton* rzbtbtn11; // 满额促销
    QPushButton* rzbtbtn6;  // 收银设置
    QPushButton* rzbtbtn13; // 日程提醒
    QPushButton* rzbtbtn12; // 无码销售, hidden
    QPushButton* rzbtbtn3;  // 帮助
    QToolButton* btn23;     // 报时
    QToolButton* btn1;      // 退出
    QWidget* pnl3;          // the entry line
    QComboBox* cbb1;        // lookup mode
    QLabel* cxlbl17;
    QLineEdit* cxtxtdt4; // 编码
    QToolButton* btn4;
    QLabel* cxlbl19;
    QLineEdit* cxclcdt1; // 数量
    QLabel* cxlbl18;
    QLineEdit* cxclcdt2; // 单价
    QPushButton* rzbtbtn7; // 加入零售单
    QLabel* lbl2;          // goods number picked in the lookup, hidden
    QLabel* lbl3;          // its warehouse, hidden
    QWidget* pnl4;         // totals
    QLabel* cxlbl13;
    QLineEdit* cxtxtdt8; // 共计
    QLabel* cxlbl16;
    QLineEdit* cxtxtdt9; // 品规
    QLabel* cxlbl11;
    QLabel* lbl5; // 上笔小计
    QLabel* cxlbl12;
    QLabel* lbl6; // 上笔找零
    QWidget* pnl6; // message line and switches
    QLabel* lbl4;  // message line
    QCheckBox* cxchckbx1; // 打印票据
    QCheckBox* cxchckbx2; // 语音报价
    QCheckBox* cxchckbx3; // 开钱箱
    QTimer* tmr1;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormShow();
    void btn4Click();     // the goods lookup: scanner road or the stock-by-store window
    void rzbtbtn7Click(); // 加入零售单
    void btn2Click();     // member picker
    void btn3Click();     // strategy picker
    void btn9Click();     // salesperson picker
    void cxtxtdt1Change();
    void cbb1Change();
    void RzBitBtn1Click(); // hold
    void RzBitBtn2Click(); // recall
    void RzBitBtn3Click(); // open the drawer
    void RzBitBtn5Click(); // day report
    void RzBitBtn4Click(); // return
    void RzBitBtn6Click(); // document register
    void rzbtbtn1Click();  // checkout
    void rzbtbtn2Click();  // line editor
    void rzbtbtn5Click();  // delete the current line
    void rzbtbtn4Click();  // void the ticket
    void rzbtbtn8Click();
    void rzbtbtn9Click();
    void rzbtbtn10Click();
    void rzbtbtn11Click(); // promotion
    void rzbtbtn6Click();  // settings
    void rzbtbtn13Click(); // schedule
    void rzbtbtn12Click(); // sale without a barcode
    void btn23Click();     // speaks the time
    void N6Click();        // gift
    void tmr1Timer();

    // 共计 and 品规 from the ticket.
    void RefreshCounterTotals();
    void lineSaved() override { RefreshCounterTotals(); }
    CounterSale ReadCounterSale() const;
    // What the goods lookup reads: code, strategy, card and lookup mode.
    ScanInput ReadScanInput() const;
    // A pick in the stock-by-store lookup, ready for 加入零售单: quantity "1", selected, takes the cursor.
    void ShowLookupPick(const LookupPick& pick);
    // 会员 cxtxtdt1, 等级 cxtxtdt6, 卡号 cxtxtdt7, 积分 cxclcdt3, 折扣 cxclcdt4; no member: empty, points and
    // discount "0".
    void ShowCounterMember(const std::optional<CounterMember>& member);
    // A recalled ticket's member (by its card; none when no member holds it), strategy and salesperson.
    void ShowRecalled(const HeldHeader& header);
    // After a checkout or a hold: no member, and 摘要 and 销售员 emptied; strategy and date stay.
    void ClearCounterCustomer();
    // After a sale: the last ticket's amount due and change, an empty ticket and no customer; the cursor in
    // the code box.
    void ShowSaleDone(const QString& due, const QString& change);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader();
    void buildButtons();
    void buildEntry();
    void buildFooter();
    void readSettings();
    void remind(const ReminderSpan& span);
    void run(const WindowAction& action);
    // The member's boxes but the name: what a change of the name shows.
    void showMemberDetails(const std::optional<CounterMember>& member);

    CounterTicket m_ticket;
    ReminderClock m_clock;
    bool m_reminding = false;
    bool m_loading = false;
};

// The counter that opened a window, when one did.
TFrmLogin* CounterOf(QWidget* window);

#pragma once

#include <QDate>

#include "pos/ticketeditor.h"
#include "rules/heldtickets.h"
#include "rules/reminders.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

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

// The counter: the cashier's sales window over the open ticket t_sale, on the ticket editor. The windows of
// the point of sale it opens (checkout, held tickets, promotion, sale without a barcode) are its children and
// reach it through CounterOf(this); the pickers, the goods lookup and the line editor go by their requests.
class TFrmLogin : public TicketEditor {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);
    ~TFrmLogin() override;

    QToolButton* btn23; // 报时
    QLabel* cxlbl8;
    QLineEdit* cxtxtdt2; // 摘要
    QMenu* pm1;
    QAction* N1; // 修改(F9)
    QAction* N2; // 删除(F10)
    QAction* N3; // 整单作废(F11)
    QAction* N5; // 满额促销
    QAction* N6; // 设为赠品
    QPushButton* RzBitBtn1; // 挂单(F2)
    QPushButton* RzBitBtn2; // 取单(F3)
    QPushButton* RzBitBtn4; // 退货(F6)
    QPushButton* rzbtbtn10; // 会员赠品
    QPushButton* rzbtbtn11; // 满额促销
    QPushButton* rzbtbtn6;  // 收银设置
    QPushButton* rzbtbtn13; // 日程提醒
    QPushButton* rzbtbtn12; // 无码销售, hidden
    QLabel* cxlbl11;
    QLabel* lbl5; // 上笔小计
    QLabel* cxlbl12;
    QLabel* lbl6; // 上笔找零
    QLabel* lbl4; // message line
    QTimer* tmr1;

    void FormShow() override;
    void btn4Click() override; // the goods lookup: scanner road or the stock-by-store window
    void rzbtbtn1Click() override; // checkout
    void cxtxtdt1Change() override;
    void RzBitBtn1Click(); // hold
    void RzBitBtn2Click(); // recall
    void RzBitBtn4Click(); // return
    void rzbtbtn10Click();
    void rzbtbtn11Click(); // promotion
    void rzbtbtn6Click();  // settings
    void rzbtbtn13Click(); // schedule
    void rzbtbtn12Click(); // sale without a barcode
    void btn23Click();     // speaks the time
    void N6Click();        // gift
    void tmr1Timer();

    // 共计 and 品规 from the ticket, as the windows the counter opens ask for them.
    void RefreshCounterTotals() { RefreshTotals(); }
    CounterSale ReadCounterSale() const;
    // What the goods lookup reads: code, strategy, card and lookup mode.
    ScanInput ReadScanInput() const;
    // A pick in the stock-by-store lookup, ready for 加入零售单: quantity "1", selected, takes the cursor.
    void ShowLookupPick(const StockLookupPick& pick);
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
    void readOwnSettings() override;
    void lineAdded() override;

private:
    // The stock-by-store window as the counter's goods lookup; its pick stands ready for 加入零售单.
    void lookUp();
    void remind(const ReminderSpan& span);

    ReminderClock m_clock;
    bool m_reminding = false;
};

// The counter that opened a window, when one did.
TFrmLogin* CounterOf(QWidget* window);

/*
 * A retail checkout dialog. On show it takes the ticket total from the shared sale. The cashier
 * types a whole-ticket discount, a manual rounding and the amounts paid by 充值卡, 银联卡 and cash, and
 * the dialog keeps due, received and change in step. Rules run only on textEdited, so text that
 * one rule writes never sets off another. Settling posts the sale and then runs the display, the
 * announcement, the drawer and the receipt, each guarded on its own. done() resets the display and
 * gives focus back to the counter.
 */
#include "pos/f_lsjs.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "pos/login.h"
#include "rules/receipt.h"
#include "pos/yybj.h"
#include "rules/cashdrawer.h"
#include "rules/customerdisplay.h"
#include "rules/retailsale.h"
#include "rules/rounding.h"
#include "rules/session.h"
#include "ui/boxkeys.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/openers.h"

namespace {

// What a box holds as a number; text that is none counts as 0 until the posting refuses it.
double Value(const QLineEdit* box) {
    return ReadDecimal(box->text().trimmed()).value_or(0);
}

// The whole-ticket discount: none (100) for an empty box, 0 or more than 100.
double Discount(const QLineEdit* box) {
    const double zk = Value(box);
    return zk == 0 || zk > 100 ? 100.0 : zk;
}

QString Fixed2(double value) {
    const QString text = QString::asprintf("%.2f", value);
    // A tiny negative such as -0.001 would print as "-0.00", so it is shown as "0.00".
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

void ZeroWhenEmpty(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
}

// In the money boxes, an empty box reads as 0 and a value must lie within 0 and kAmountLimit.
const DecimalRule kMoneyBox = DecimalRule().emptyIs(0).within(0, kAmountLimit);

} // namespace

Tt_lsjs::Tt_lsjs(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_lsjs"));
    setWindowTitle(QString());
    resize(400, 420);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    QFont big = font();
    big.setPixelSize(20);
    big.setBold(true);
    int row = 0;
    // Each call adds one row to the grid, a caption and a right-aligned box both in the big font,
    // and returns the box.
    const auto add = [&](const char* name, const QString& caption) {
        QLineEdit* box = formrows::Box(QLatin1String(name), this);
        box->setFont(big);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(180);
        QLabel* label = new QLabel(caption, this);
        label->setFont(big);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        ++row;
        return box;
    };
    cxclcdt6 = add("cxclcdt6", QStringLiteral("合计"));
    cxtxtdt1 = add("cxtxtdt1", QStringLiteral("整单折扣"));
    cxclcdt5 = add("cxclcdt5", QStringLiteral("应收"));
    cxclcdt4 = add("cxclcdt4", QStringLiteral("手动抹零金额"));
    cxclcdt7 = add("cxclcdt7", QStringLiteral("充值卡"));
    cxclcdt3 = add("cxclcdt3", QStringLiteral("银联卡"));
    cxclcdt2 = add("cxclcdt2", QStringLiteral("实收"));
    cxclcdt1 = add("cxclcdt1", QStringLiteral("找零"));
    // Boxes the window writes; the cursor may still rest on 合计 and 应收.
    for (QLineEdit* box : {cxclcdt6, cxclcdt5, cxclcdt1})
        box->setReadOnly(true);
    // 找零 is only ever written, so it takes no focus at all. 合计 and 应收 stay focusable, so Enter on
    // them moves to the settle button.
    cxclcdt1->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* box : {cxclcdt4, cxclcdt7})
        box->setText(QStringLiteral("0"));
    RestrictBoxKeys(cxtxtdt1, BoxKeys::Digits);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    btn1 = formrows::AddButton(buttons, "btn1", QStringLiteral("结算(F2)"), this);
    btn2 = formrows::AddButton(buttons, "btn2", QStringLiteral("取消(Esc)"), this);
    for (QPushButton* b : {btn1, btn2}) {
        b->setFont(big);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    formrows::ChainTabOrder({cxclcdt6, cxtxtdt1, cxclcdt5, cxclcdt4, cxclcdt7, cxclcdt3, cxclcdt2, btn1, btn2});

    // Only the cashier's typing runs a box's rule; what a rule writes into another box does not.
    connect(cxtxtdt1, &QLineEdit::textEdited, this, GuardedSlot([this] { cxtxtdt1Change(); }));
    connect(cxclcdt4, &QLineEdit::textEdited, this, GuardedSlot([this] { cxclcdt4Change(); }));
    connect(cxclcdt7, &QLineEdit::textEdited, this, GuardedSlot([this] { paidPartChange(cxclcdt7); }));
    connect(cxclcdt3, &QLineEdit::textEdited, this, GuardedSlot([this] { paidPartChange(cxclcdt3); }));
    connect(cxclcdt2, &QLineEdit::textEdited, this, GuardedSlot([this] { cxclcdt2Change(); }));
    // Leaving a box for another control of the window; not the window closing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus moving to another window or to nothing is ignored, and so is anything once done()
        // has begun. This keeps closing the dialog from running the exit rules.
        if (!now || now->window() != this || m_closing) return;
        if (old == cxtxtdt1) Guarded([this] { cxtxtdt1Exit(); });
        if (old == cxclcdt2) Guarded([this] { cxclcdt2Exit(); });
    });
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_lsjs::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_lsjs::FormShow() {
    cxtxtdt1->setText(QStringLiteral("100"));
    cxclcdt3->setText(QStringLiteral("0"));
    cxclcdt1->setText(QStringLiteral("0"));
    // 实收, 应收 and 合计 all start at the ticket total, so the change starts at 0.
    const QString total =
        FormatFloat(QStringLiteral("0.00"), FooterAmount(t_dm->con1, QStringLiteral("t_sale")));
    for (QLineEdit* box : {cxclcdt2, cxclcdt5, cxclcdt6})
        box->setText(total);
    // The preset received amount is selected, so the cashier's first keys replace it.
    cxclcdt2->selectAll();
    cxclcdt2->setFocus();
    ShowOnDisplay(DisplayLamp::Total, cxclcdt6->text().trimmed());
}

void Tt_lsjs::recalculateChange() {
    // Change is received + bank card + 充值卡 + rounding − due. For example, due 98.50 paid with 100
    // cash and nothing else gives 1.50.
    cxclcdt1->setText(
        Fixed2(Value(cxclcdt2) + Value(cxclcdt3) + Value(cxclcdt7) + Value(cxclcdt4) - Value(cxclcdt5)));
}

void Tt_lsjs::applyDiscount() {
    // The discount is a percentage. For example, 85 on a total of 120.00 gives 85 × 120 = 10200,
    // which divided by 100 is 102.
    const QString due = GeneralNumber(RoundHalfUp(Discount(cxtxtdt1) * Value(cxclcdt6)) / 100);
    cxclcdt5->setText(due);
    // A new discount resets rounding and bank card and sets received to the new due. The change
    // then equals what 充值卡 still holds.
    cxclcdt4->setText(QStringLiteral("0"));
    cxclcdt3->setText(QStringLiteral("0"));
    cxclcdt2->setText(due);
    recalculateChange();
}

void Tt_lsjs::cxtxtdt1Change() {
    // An emptied box shows 100 at once. A 0, or anything over 100, stays as typed but counts as
    // 100 through Discount until the exit rule writes 100 back.
    if (cxtxtdt1->text().isEmpty()) cxtxtdt1->setText(QStringLiteral("100"));
    applyDiscount();
}

void Tt_lsjs::cxtxtdt1Exit() {
    const double typed = Value(cxtxtdt1);
    // Only a discount that counts as none is rewritten on leaving. A valid one was already applied
    // while it was typed.
    if (cxtxtdt1->text().trimmed().isEmpty() || typed == 0 || typed > 100) {
        cxtxtdt1->setText(QStringLiteral("100"));
        applyDiscount();
    }
}

void Tt_lsjs::cxclcdt4Change() {
    ZeroWhenEmpty(cxclcdt4);
    // Rounding lowers the received amount. For example, due 102.35 with rounding 0.35 gives 102.00
    // received, and the change stays 0.
    cxclcdt2->setText(Fixed2(Value(cxclcdt5) - Value(cxclcdt4)));
    recalculateChange();
}

void Tt_lsjs::paidPartChange(QLineEdit* box) {
    ZeroWhenEmpty(box);
    ZeroWhenEmpty(cxclcdt4);
    recalculateChange();
}

void Tt_lsjs::cxclcdt2Change() {
    ZeroWhenEmpty(cxclcdt2);
    recalculateChange();
}

void Tt_lsjs::cxclcdt2Exit() {
    ZeroWhenEmpty(cxclcdt2);
    // The received amount goes to the display only when the cashier leaves the box, not on each
    // key.
    ShowOnDisplay(DisplayLamp::Received, cxclcdt2->text().trimmed());
}

void Tt_lsjs::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // The base handling may already have used the key by setting it to 0.
    if (key == 0 || !formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* next = nullptr;
    if (focus == cxtxtdt1 || focus == cxclcdt4 || focus == cxclcdt3)
        next = cxclcdt2;
    else if (focus == cxclcdt6 || focus == cxclcdt5 || focus == cxclcdt2)
        next = btn1;
    else if (focus == cxclcdt7)
        next = cxclcdt3;
    // Enter on either button clicks it and consumes the key, so it is not handled a second time.
    if (focus == btn1 || focus == btn2) {
        key = 0;
        static_cast<QPushButton*>(focus)->click();
        return;
    }
    // Enter on any other control keeps its usual handling.
    if (!next) return;
    key = 0;
    next->setFocus();
}

std::optional<RetailPayment> Tt_lsjs::readPayment() {
    RetailPayment pay;
    pay.discount = Discount(cxtxtdt1);
    pay.total = Value(cxclcdt6);
    pay.due = Value(cxclcdt5);
    // Each box is paired with the RetailPayment field it fills. The labels below follow the same
    // order, for ReadNumberBox.
    const std::pair<QLineEdit*, double RetailPayment::*> money[] = {
        {cxclcdt4, &RetailPayment::rounding},
        {cxclcdt7, &RetailPayment::wallet},
        {cxclcdt3, &RetailPayment::bankCard},
        {cxclcdt2, &RetailPayment::received},
    };
    const QString labels[] = {QStringLiteral("手动抹零金额"), QStringLiteral("充值卡"), QStringLiteral("银联卡"),
                              QStringLiteral("实收")};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = ReadNumberBox(money[i].first, labels[i], kMoneyBox);
        // The first box that fails its rule ends the read with nothing, so btn1Click posts
        // nothing.
        if (!v) return std::nullopt;
        pay.*money[i].second = *v;
    }
    // Taken from the boxes it adds up, so a change that was never refreshed cannot be posted.
    pay.change = RoundTo2(pay.received + pay.bankCard + pay.wallet + pay.rounding - pay.due);
    // The box is refreshed, so it shows exactly the change being posted.
    cxclcdt1->setText(Fixed2(pay.change));
    return pay;
}

void Tt_lsjs::btn1Click() {
    const std::optional<RetailPayment> pay = readPayment();
    if (!pay) return;
    TFrmLogin* counter = CounterOf(this);
    RetailCustomer customer;
    if (counter) {
        const CounterSale sale = counter->ReadCounterSale();
        // Without a counter the customer stays default-constructed.
        customer = {sale.card, sale.salesperson, sale.remark, sale.date};
    }
    const PostingOutcome outcome = PostRetailSale(t_dm->con1, *pay, customer, ShowWait);
    // When this returns false the dialog stays open and finishSale does not run.
    if (!ShowPostingOutcome(outcome, {{HeaderRole::Received, cxclcdt2}, {HeaderRole::Wallet, cxclcdt7}})) return;
    finishSale(outcome.bseqid);
}

void Tt_lsjs::finishSale(int bseqid) {
    const QString change = cxclcdt1->text().trimmed();
    // The sale is final: what the devices do now is reported on its own and undoes nothing.
    Guarded([&] { ShowOnDisplay(DisplayLamp::Change, change); });
    Guarded([&] { TYyBJ::Announce(Value(cxclcdt2), Value(cxclcdt1)); });
    TFrmLogin* counter = CounterOf(this);
    const CounterSale sale = counter ? counter->ReadCounterSale() : CounterSale{};
    // Without a counter the sale is default, so the drawer stays shut.
    if (sale.drawer) Guarded([] { OpenCashDrawer(t_dm->con1); });

    // The receipt reads the customer before the counter forgets them, and prints last, so that a failing
    // printer never leaves this customer on the next ticket.
    ReceiptInput receipt;
    receipt.bseqid = bseqid;
    receipt.total = cxclcdt6->text();
    receipt.discount = cxtxtdt1->text();
    receipt.due = cxclcdt5->text();
    receipt.received = cxclcdt2->text();
    receipt.change = cxclcdt1->text();
    if (counter) {
        receipt.member = counter->cxtxtdt1->text();
        receipt.card = counter->cxtxtdt7->text();
        // The counter is told of the sale before accept() closes the dialog.
        counter->ShowSaleDone(cxclcdt5->text().trimmed(), change);
    }
    receipt.operatorCaption = Login().operatorCaption();
    // accept() runs done(), which resets the display and focuses the counter. The receipt uses
    // only the values already copied above.
    accept();
    if (sale.print) Guarded([&] { PrintReceipt(t_dm->con1, receipt); });
}

void Tt_lsjs::done(int result) {
    // This is set before the base done(), so the focus changes made while closing do not run the
    // exit rules.
    m_closing = true;
    Tt_base_1::done(result);
    // The display goes back to idle on every close, whether the sale was settled or cancelled.
    Guarded([] { ShowDisplayIdle(); });
    if (TFrmLogin* counter = CounterOf(this)) counter->cxtxtdt4->setFocus();
}

REGISTER_WINDOW(Tt_lsjs)

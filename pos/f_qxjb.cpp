/*
 * Settles the cash drawer. Each show reads the unsettled takings through ReadDrawerTakings and
 * fills the display-only boxes. 本次出款 is pre-filled with the whole drawer amount, so the balance
 * starts at 0. Editing 本次出款 or 本次入款 recomputes 钱箱结余. 结款 rebuilds a DrawerSettlement from the boxes
 * and stores it with SettleDrawer behind a wait box. The history button opens Tt_qxjb_detail.
 */
#include "pos/f_qxjb.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "rules/posting.h"
#include "rules/rounding.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

namespace {

// Always two decimals. Example: 150.5 gives "150.50".
QString Fixed2(double v) {
    return QString::asprintf("%.2f", v);
}

// A box the window fills; empty or not a number reads as 0.
double Value(const QLineEdit* box) {
    return ReadDecimal(box->text().trimmed()).value_or(0);
}

// Writing "0" back keeps a cleared box from being read or shown blank.
void ZeroWhenEmpty(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
}

} // namespace

Tt_qxjb::Tt_qxjb(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_qxjb"));
    setWindowTitle(QStringLiteral("钱箱款出入"));
    auto* root = new QVBoxLayout(this);
    auto* title = formrows::Label(QStringLiteral("cxlbl1"), QStringLiteral("钱箱款出入"), this);
    QFont big = title->font();
    big.setPixelSize(20);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    root->addWidget(title);
    auto* grid = new QGridLayout();
    root->addLayout(grid);
    // Every box goes in a caption-and-box grid cell. Boxes not marked editable become
    // display-only.
    const auto box = [&](const char* name, const QString& caption, int row, int col, bool editable) {
        QLineEdit* e = formrows::Box(QLatin1String(name), this);
        if (!editable) formrows::ShowOnly(e);
        formrows::Place(grid, row, col, caption, e);
        return e;
    };
    cxclcdt1 = box("cxclcdt1", QStringLiteral("钱箱金额"), 0, 0, false);
    cxclcdt2 = box("cxclcdt2", QStringLiteral("现金收益"), 1, 0, false);
    cxclcdt12 = box("cxclcdt12", QStringLiteral("银联"), 2, 0, false);
    cxclcdt11 = box("cxclcdt11", QStringLiteral("充值"), 3, 0, false);
    cxclcdt7 = box("cxclcdt7", QStringLiteral("客单"), 4, 0, false);
    cxclcdt8 = box("cxclcdt8", QStringLiteral("优惠"), 5, 0, false);
    cxclcdt9 = box("cxclcdt9", QStringLiteral("抹零"), 6, 0, false);
    cxclcdt10 = box("cxclcdt10", QStringLiteral("实收"), 7, 0, false);
    cxclcdt13 = box("cxclcdt13", QStringLiteral("找零"), 8, 0, false);
    cxclcdt3 = box("cxclcdt3", QStringLiteral("上次结余"), 0, 1, false);
    cxtxtdt1 = box("cxtxtdt1", QStringLiteral("截止流水"), 1, 1, false);
    cxclcdt4 = box("cxclcdt4", QStringLiteral("本次出款"), 2, 1, true);
    cxclcdt5 = box("cxclcdt5", QStringLiteral("本次入款"), 3, 1, true);
    cxtxtdt8 = box("cxtxtdt8", QStringLiteral("备注"), 4, 1, true);
    cxclcdt6 = box("cxclcdt6", QStringLiteral("钱箱结余"), 5, 1, false);
    auto* buttons = new QHBoxLayout();
    root->addLayout(buttons);
    rzbtbtn3 = formrows::AddButton(buttons, "rzbtbtn3", QStringLiteral("钱箱款出入历史"), this);
    buttons->addStretch(1);
    rzbtbtn1 = formrows::AddButton(buttons, "rzbtbtn1", QStringLiteral("结款(F2)"), this);
    rzbtbtn2 = formrows::AddButton(buttons, "rzbtbtn2", QStringLiteral("退出(Esc)"), this);
    // Tab moves only among the three editable boxes and the two closing buttons.
    formrows::ChainTabOrder({cxclcdt4, cxclcdt5, cxtxtdt8, rzbtbtn1, rzbtbtn2});

    // textEdited fires on typing but not on setText, so FormShow's filling does not trigger a
    // recalculation.
    connect(cxclcdt4, &QLineEdit::textEdited, this, GuardedSlot([this] { recalculate(cxclcdt4); }));
    connect(cxclcdt5, &QLineEdit::textEdited, this, GuardedSlot([this] { recalculate(cxclcdt5); }));
    connect(rzbtbtn1, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn1Click(); }));
    connect(rzbtbtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(rzbtbtn3, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn3Click(); }));
    AttachTipPanel(this, QStringLiteral("rzgrpbx23"));
}

void Tt_qxjb::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Every show reloads the takings, so reopening the window reflects sales made since.
    Guarded([this] { FormShow(); });
}

void Tt_qxjb::FormShow() {
    const DrawerTakings t = ReadDrawerTakings(t_dm->con1);
    // With a settings row the drawer holds the previous balance plus the cash. Example: 200 +
    // 350.5 gives "550.50". Without one it is the cash alone, in GeneralNumber form.
    const QString drawer = t.settingsRow ? Fixed2(t.previousBalance + t.cash) : GeneralNumber(t.cash);
    cxclcdt1->setText(drawer);
    // Pre-filling 本次出款 with the whole drawer matches the "0" balance set below: 550.50 − 550.50 +
    // 0.
    cxclcdt4->setText(drawer);
    cxclcdt3->setText(t.settingsRow ? Fixed2(t.previousBalance) : QStringLiteral("0"));
    cxtxtdt1->setText(QString::number(t.cutoff));
    cxclcdt2->setText(Fixed2(t.cash));
    // The customer count is shown with no decimals.
    cxclcdt7->setText(QString::asprintf("%.0f", t.customers));
    const std::pair<QLineEdit*, double> sums[] = {{cxclcdt8, t.discount}, {cxclcdt9, t.rounding},
                                                  {cxclcdt10, t.tendered}, {cxclcdt12, t.bankCard},
                                                  {cxclcdt13, t.change},  {cxclcdt11, t.wallet}};
    for (const auto& [box, value] : sums)
        box->setText(Fixed2(value));
    cxclcdt5->setText(QStringLiteral("0"));
    cxclcdt6->setText(QStringLiteral("0"));
    // Selecting all lets typing replace the pre-filled amount outright.
    cxclcdt4->selectAll();
    cxclcdt4->setFocus();
}

void Tt_qxjb::recalculate(QLineEdit* changed) {
    // Clearing the edited box puts "0" in it rather than leaving it empty.
    ZeroWhenEmpty(changed);
    ZeroWhenEmpty(cxclcdt6);
    // Example: 钱箱金额 550.50, 出款 500, 入款 100 gives 150.50. A box that is not a number counts as 0.
    cxclcdt6->setText(Fixed2(Value(cxclcdt1) - Value(cxclcdt4) + Value(cxclcdt5)));
}

void Tt_qxjb::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // A key the base already consumed (set to 0) is not handled again.
    if (key == 0 || !formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* next = nullptr;
    // Enter walks 出款 → 入款 → 备注 → 结款, and Enter on 结款 presses it.
    if (focus == cxclcdt4)
        next = cxclcdt5;
    else if (focus == cxclcdt5)
        next = cxtxtdt8;
    else if (focus == cxtxtdt8)
        next = rzbtbtn1;
    if (next) {
        key = 0;
        next->setFocus();
    } else if (focus == rzbtbtn1) {
        key = 0;
        rzbtbtn1->click();
    }
}

void Tt_qxjb::rzbtbtn1Click() {
    // The entry time is taken first, before any checks or the wait box.
    const QDateTime at = EntryTime();
    // Blank boxes become "0" so none of them is read as blank below.
    for (QLineEdit* box : {cxclcdt1, cxclcdt4, cxclcdt5, cxclcdt3, cxclcdt2, cxclcdt7, cxclcdt8, cxclcdt9,
                           cxclcdt10, cxclcdt12, cxclcdt13, cxclcdt11})
        ZeroWhenEmpty(box);
    const std::optional<double> paidOut = ReadNumberBox(cxclcdt4, QStringLiteral("本次出款"));
    // A refused amount stops here, with nothing stored.
    if (!paidOut) return;
    const std::optional<double> paidIn = ReadNumberBox(cxclcdt5, QStringLiteral("本次入款"));
    if (!paidIn) return;
    DrawerSettlement s;
    s.takings.cash = Value(cxclcdt2);
    s.takings.bankCard = Value(cxclcdt12);
    s.takings.wallet = Value(cxclcdt11);
    s.takings.customers = Value(cxclcdt7);
    s.takings.discount = Value(cxclcdt8);
    s.takings.rounding = Value(cxclcdt9);
    s.takings.tendered = Value(cxclcdt10);
    s.takings.change = Value(cxclcdt13);
    // toLongLong gives 0 when the cutoff text is not a whole number.
    s.takings.cutoff = cxtxtdt1->text().trimmed().toLongLong();
    s.previousBalance = Value(cxclcdt3);
    s.paidOut = *paidOut;
    s.paidIn = *paidIn;
    // From the boxes it adds up, so a balance that was never refreshed cannot be stored.
    s.balance = RoundTo2(Value(cxclcdt1) - s.paidOut + s.paidIn);
    // The box is updated to show the balance that is about to be stored.
    cxclcdt6->setText(Fixed2(s.balance));
    s.remark = cxtxtdt8->text();
    try {
        // The wait box lasts only while SettleDrawer runs.
        const WaitBox wait(QStringLiteral("正在处理钱箱金额，请稍候..."));
        SettleDrawer(t_dm->con1, s, at);
    } catch (const std::exception& e) {
        // A full disk or a busy file is something the cashier can act on, so it is named.
        Msg().showMessage(FailureMessage(e, QStringLiteral("结算失败")));
        // The window stays open so the cashier can retry.
        return;
    }
    // Said only once the settlement is stored.
    Msg().showMessage(QStringLiteral("结算成功"));
    accept();
}

void Tt_qxjb::rzbtbtn3Click() {
    // This opens the settlement history through the registered Tt_qxjb_detail window.
    RunWindowAction({QStringLiteral("钱箱出入款历史"), RefusalEnding::B, {}, nullptr, 0,
                     QStringLiteral("Tt_qxjb_detail")},
                    this);
}

REGISTER_WINDOW(Tt_qxjb)

/*
 * A dialog for a spend-X-save-Y offer on the counter's ticket. The X box (满) and the Y box (元 折)
 * both start at "0", and leaving either one empty or at zero turns it into "1". F2 or the 确定
 * button reads both amounts within 0 to kAmountLimit. It then applies them, with a remark, through
 * CounterTicket on t_dm->sale. Finally it refreshes the counter's totals, closes the dialog and
 * puts the cursor in the counter's cxtxtdt4.
 */
#include "pos/f_mecx.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/numberbox.h"
#include "pos/login.h"
#include "rules/counterticket.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

namespace {

// An empty box or one reading "0" stands for 1.
bool CountsAsOne(const QString& text) {
    const QString t = text.trimmed();
    // ReadDecimal's result holds a value equal to 0 only for a zero number, so text that is not a
    // number is left as it stands.
    return t.isEmpty() || ReadDecimal(t) == 0.0;
}

} // namespace

Tt_mecx::Tt_mecx(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_mecx"));
    setWindowTitle(QStringLiteral("满额促销"));
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    cxclcdt1 = formrows::Box(QStringLiteral("cxclcdt1"), this);
    cxclcdt6 = formrows::Box(QStringLiteral("cxclcdt6"), this);
    row->addWidget(new QLabel(QStringLiteral("满"), this));
    row->addWidget(cxclcdt1);
    row->addWidget(new QLabel(QStringLiteral("元 折"), this));
    row->addWidget(cxclcdt6);
    row->addWidget(new QLabel(QStringLiteral("元"), this));
    root->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btn1 = formrows::AddButton(buttons, "btn1", QStringLiteral("确定(F2)"), this);
    btn2 = formrows::AddButton(buttons, "btn2", QStringLiteral("取消(Esc)"), this);
    root->addLayout(buttons);
    // The filter is what lets eventFilter see each box lose focus.
    for (QLineEdit* box : {cxclcdt1, cxclcdt6}) {
        box->setText(QStringLiteral("0"));
        box->installEventFilter(this);
    }
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    // Cancelling closes without touching the ticket.
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    AttachTipPanel(this, QStringLiteral("rzgrpbx21"));
}

void Tt_mecx::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    cxclcdt1->setFocus();
}

bool Tt_mecx::eventFilter(QObject* watched, QEvent* event) {
    // Example: leaving the X box at "0" or blank sets it to "1". Other text, including text that
    // is not a number, is kept.
    if (event->type() == QEvent::FocusOut && (watched == cxclcdt1 || watched == cxclcdt6)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (CountsAsOne(box->text())) box->setText(QStringLiteral("1"));
    }
    // Passing the event on keeps the base class's own filtering running.
    return Tt_base_1::eventFilter(watched, event);
}

void Tt_mecx::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == Qt::Key_F2) {
        // Zeroing the key consumes it so nothing else acts on F2.
        key = 0;
        Guarded([this] { btn1Click(); });
        return;
    }
    // Enter walks X → Y → 确定. Enter anywhere else is left for the caller.
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == cxclcdt1) {
        key = 0;
        cxclcdt6->setFocus();
    } else if (focus == cxclcdt6) {
        key = 0;
        btn1->setFocus();
    }
}

void Tt_mecx::btn1Click() {
    // This repeats the focus-out rule, because F2 pressed inside a box fires no FocusOut and a "0"
    // there would otherwise go through.
    for (QLineEdit* box : {cxclcdt1, cxclcdt6})
        if (CountsAsOne(box->text())) box->setText(QStringLiteral("1"));
    const DecimalRule positive = DecimalRule().within(0, kAmountLimit);
    const std::optional<double> over = ReadNumberBox(cxclcdt1, QStringLiteral("满额"), positive);
    // A refused amount stops here, with nothing applied and the dialog still open.
    if (!over) return;
    const std::optional<double> off = ReadNumberBox(cxclcdt6, QStringLiteral("优惠金额"), positive);
    if (!off) return;
    TFrmLogin* counter = CounterOf(this);
    // Without a counter the strategy passed on is empty.
    const QString strategy = counter ? counter->ReadCounterSale().strategy : QString();
    // The remark uses the boxes' trimmed text rather than the parsed numbers. Example: X "100", Y
    // "10" gives "惠:满100元折10元".
    CounterTicket(t_dm->con1, t_dm->sale)
        .applySpendAndSave(*over, *off,
                           QStringLiteral("惠:满") + cxclcdt1->text().trimmed() + QStringLiteral("元折") +
                               cxclcdt6->text().trimmed() + QStringLiteral("元"),
                           strategy);
    if (counter) counter->RefreshCounterTotals();
    accept();
    if (counter) counter->cxtxtdt4->setFocus();
}

REGISTER_WINDOW(Tt_mecx)

/*
 * Puts a goods item without a barcode onto the counter's ticket by its name, quantity and price.
 * Enter moves the focus from name to quantity to price and then to the confirm button, and the
 * remark box also hands over to the button. The confirm defaults and checks the boxes and passes
 * them to CounterTicket::addByName. When that fails, the name is registered with the entered price
 * and the dialog stays open. When it succeeds, the price goes to the customer display, the boxes
 * clear and the dialog accepts. The counter window that opened it refreshes its totals either way.
 */
#include "pos/f_sale_wm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "pos/login.h"
#include "rules/counterticket.h"
#include "rules/customerdisplay.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/openers.h"

Tt_sale_wm::Tt_sale_wm(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_sale_wm"));
    setWindowTitle(QStringLiteral("无码商品"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    cxtxtdt1 = formrows::Box(QStringLiteral("cxtxtdt1"), this);
    cxclcdt1 = formrows::Box(QStringLiteral("cxclcdt1"), this);
    cxclcdt2 = formrows::Box(QStringLiteral("cxclcdt2"), this);
    cxtxtdt2 = formrows::Box(QStringLiteral("cxtxtdt2"), this);
    formrows::Place(g, 0, 0, QStringLiteral("无码商品"), cxtxtdt1);
    formrows::Place(g, 1, 0, QStringLiteral("数量"), cxclcdt1);
    formrows::Place(g, 1, 1, QStringLiteral("价格"), cxclcdt2);
    formrows::Place(g, 2, 0, QStringLiteral("备注"), cxtxtdt2);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    rzbtbtn1 = formrows::AddButton(buttons, "rzbtbtn1", QStringLiteral("确定"), this);
    rzbtbtn2 = formrows::AddButton(buttons, "rzbtbtn2", QStringLiteral("退出(Esc)"), this);
    root->addLayout(buttons);
    // Both number boxes start at 0, so an untouched quantity is turned into 1 by the confirm.
    cxclcdt1->setText(QStringLiteral("0"));
    cxclcdt2->setText(QStringLiteral("0"));
    connect(rzbtbtn1, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn1Click(); }));
    connect(rzbtbtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_sale_wm::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    cxtxtdt1->setFocus();
}

void Tt_sale_wm::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* next = focus == cxtxtdt1   ? static_cast<QWidget*>(cxclcdt1)
                    : focus == cxclcdt1 ? static_cast<QWidget*>(cxclcdt2)
                    : focus == cxclcdt2 || focus == cxtxtdt2 ? static_cast<QWidget*>(rzbtbtn1)
                                                              : nullptr;
    if (focus == rzbtbtn1) next = nullptr;
    if (!next) return;
    // Zeroing the key passed by reference marks this Enter as handled for the caller.
    key = 0;
    next->setFocus();
}

void Tt_sale_wm::rzbtbtn1Click() {
    // An empty price becomes 0, so the goods can go onto the ticket at price 0.
    if (cxclcdt2->text().trimmed().isEmpty()) cxclcdt2->setText(QStringLiteral("0"));
    // A quantity that reads as 0 becomes 1, and so does an empty box (emptyIs(0)): "" or "0" both
    // turn into "1".
    if (ReadDecimal(cxclcdt1->text(), DecimalRule().emptyIs(0)) == 0.0) cxclcdt1->setText(QStringLiteral("1"));
    const QString name = cxtxtdt1->text().trimmed();
    // A goods item with no name could never be found again by its name.
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入有效【无码商品】"));
        cxtxtdt1->setFocus();
        return;
    }
    const std::optional<double> quantity = ReadNumberBox(cxclcdt1, QStringLiteral("数量"));
    if (!quantity) return;
    const std::optional<double> price = ReadNumberBox(cxclcdt2, QStringLiteral("价格"));
    // The amount is quantity times price (3 at 2.5 checks 7.5), and a refusal is reported against
    // the quantity box.
    if (!price || !AmountFitsBox(*quantity * *price, cxclcdt1, QStringLiteral("数量"))) return;
    // This can be null, so every use below is checked.
    TFrmLogin* counter = CounterOf(this);
    CounterTicket ticket(t_dm->con1, t_dm->sale);
    // A name no goods has is registered with the entered price, and the boxes keep their values.
    if (!ticket.addByName(name, *quantity, *price)) {
        CounterTicket::RegisterGoodsWithoutBarcode(t_dm->con1, name, *price);
        if (counter) counter->RefreshCounterTotals();
        return;
    }
    ShowOnDisplay(DisplayLamp::Price, cxclcdt2->text().trimmed());
    for (QLineEdit* box : {cxtxtdt1, cxclcdt1, cxclcdt2, cxtxtdt2})
        box->clear();
    if (counter) counter->RefreshCounterTotals();
    accept();
    // The focus goes to the counter's box after accept, once the dialog has closed.
    if (counter) counter->cxtxtdt4->setFocus();
}

REGISTER_WINDOW(Tt_sale_wm)

/*
 * Lists held retail tickets and recalls one onto the counter. The left grid shows t_dm->salegdqd1,
 * one row per hold time. The right grid shows t_dm->salegdqd2, the lines of the list's current
 * row, reloaded each time that row changes. A recall reads the chosen row's hold time and header,
 * asks first if the counter ticket already has lines, and moves the held ticket back through
 * HeldTickets. It then reopens the ticket, hands the header to the counter and reloads the list.
 */
#include "pos/f_sale_gdqd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "pos/login.h"
#include "rules/counterticket.h"
#include "rules/heldtickets.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/openers.h"

Tt_sale_gdqd::Tt_sale_gdqd(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_sale_gdqd"));
    setWindowTitle(QStringLiteral("零售挂单"));
    resize(760, 420);
    auto* root = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout();
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), {}, this);
    // The list shows only the hold time. The header fields are read from the same rows at recall.
    cxgrd1->setColumns({{QStringLiteral("fssj"), QStringLiteral("业务发生时间"), 150, QStringLiteral("datetime")}});
    cxgrd1->setDataSet(&t_dm->salegdqd1);
    cxgrd1->setFixedWidth(220);
    cxgrd2 = new DataGrid(QStringLiteral("cxgrd2"), {}, this);
    cxgrd2->setColumns({{QStringLiteral("goodsid"), QStringLiteral("代号"), 50, {}},
                        {QStringLiteral("goods"), QStringLiteral("商品名称"), 150, {}},
                        {QStringLiteral("spec"), QStringLiteral("规格"), 60, {}},
                        {QStringLiteral("unit"), QStringLiteral("单位"), 40, {}},
                        {QStringLiteral("company"), QStringLiteral("厂家/产地"), 90, {}},
                        {QStringLiteral("price"), QStringLiteral("销售价"), 60, QStringLiteral("0.00")},
                        {QStringLiteral("total"), QStringLiteral("数量"), 55, QStringLiteral("0.00")},
                        {QStringLiteral("amount"), QStringLiteral("金额"), 70, QStringLiteral("0.00")},
                        {QStringLiteral("dpzk"), QStringLiteral("单品折扣"), 60, {}}});
    // The footers total the quantity and amount and count the lines.
    cxgrd2->setFooters({{QStringLiteral("total"), GridFooter::Kind::Sum, QStringLiteral("0.00")},
                        {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                        {QStringLiteral("amount"), GridFooter::Kind::Sum, QStringLiteral("0.00")}});
    cxgrd2->setDataSet(&t_dm->salegdqd2);
    grids->addWidget(cxgrd1);
    grids->addWidget(cxgrd2, 1);
    root->addLayout(grids, 1);
    auto* bottom = new QHBoxLayout();
    lbl1 = formrows::Label(QStringLiteral("lbl1"), QStringLiteral("或双击[业务发生时间}取单"), this);
    bottom->addWidget(lbl1);
    bottom->addStretch(1);
    RzBitBtn1 = formrows::AddButton(bottom, "RzBitBtn1", QStringLiteral("取单"), this);
    RzBitBtn3 = formrows::AddButton(bottom, "RzBitBtn3", QStringLiteral("帮助"), this);
    RzBitBtn2 = formrows::AddButton(bottom, "RzBitBtn2", QStringLiteral("退出"), this);
    root->addLayout(bottom);

    // Each change of the list's current row reloads the right grid.
    connect(&t_dm->salegdqd1, &DataSet::currentRowChanged, this, GuardedSlot([this] { showLines(); }));
    // Activating a list row recalls it, the same as 取单.
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { RzBitBtn1Click(); }));
    connect(RzBitBtn1, &QPushButton::clicked, this, GuardedSlot([this] { RzBitBtn1Click(); }));
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_sale_gdqd::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
    // Focus goes to the list after it is loaded, ready for arrow keys and activation.
    cxgrd1->view()->setFocus();
}

void Tt_sale_gdqd::FormShow() {
    // Grouping gives one row per held ticket. fsrq is renamed fssj, the name the grid column and
    // both methods read.
    t_dm->salegdqd1.reopen(QStringLiteral("select fsrq as fssj,cxyname,jgcl,card from t_sale_gdqd "
                                          "group by fsrq,cxyname,jgcl,card"));
    // Reloading the lines here keeps the right grid in step with the freshly reopened list.
    showLines();
}

void Tt_sale_gdqd::showLines() {
    DataSet& list = t_dm->salegdqd1;
    // With no list row, a null is bound, and fsrq = null matches no row, so the lines come back
    // empty.
    const QVariant held = list.active() && !list.isEmpty() ? list.field(QStringLiteral("fssj")).value() : QVariant();
    t_dm->salegdqd2.reopen(QStringLiteral("select * from t_sale_gdqd where fsrq=:a"), {{QStringLiteral("a"), held}});
}

void Tt_sale_gdqd::RzBitBtn1Click() {
    DataSet& list = t_dm->salegdqd1;
    // An empty or closed list means there is nothing to recall.
    if (!list.active() || list.isEmpty()) return;
    const QDateTime held = list.field(QStringLiteral("fssj")).asDateTime();
    // The header is captured before the recall, since the list is reloaded afterwards.
    const HeldHeader header{list.field(QStringLiteral("card")).asString(), list.field(QStringLiteral("jgcl")).asString(),
                            list.field(QStringLiteral("cxyname")).asString()};
    CounterTicket ticket(t_dm->con1, t_dm->sale);
    // Opening the ticket here only serves to check whether it already has lines.
    ticket.open();
    // If the cashier declines, nothing changes.
    if (ticket.hasLines() && !Msg().askYesNo(QStringLiteral("[零售出库单]中有未销单商品,是否继续取单"), QString()))
        return;
    try {
        const WaitBox wait(QStringLiteral("正在处理取单数据！请稍候..."));
        HeldTickets(t_dm->con1).recall(held);
    } catch (const AppError&) {
        Msg().showMessage(QStringLiteral("取单失败！"));
        return;
    }
    // Reopening the ticket picks up the recalled lines.
    ticket.open();
    // Without a counter the recall still happens, but no header is shown and no totals are
    // refreshed.
    if (TFrmLogin* counter = CounterOf(this)) {
        counter->ShowRecalled(header);
        counter->RefreshCounterTotals();
    }
    // The list is reloaded from the table after the recall.
    FormShow();
}

REGISTER_WINDOW(Tt_sale_gdqd)

#include "pos/f_sale_ls_th.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/f_dm.h"
#include "rules/cashdrawer.h"
#include "rules/posting.h"
#include "rules/receipt.h"
#include "rules/retailsale.h"
#include "rules/session.h"
#include "ui/f_base.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"

Tt_sale_ls_th::Tt_sale_ls_th(QWidget* parent) : TicketEditor(TicketKind::Return, parent) {
    setObjectName(QStringLiteral("t_sale_ls_th"));
    resize(960, 620);
    cbb2 = new DropDownCombo(pnl2);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    btn5 = formrows::PickButton("btn5", pnl2, QStringLiteral("查询仓库信息"));
    addHeadField(formrows::Label({}, QStringLiteral("退回仓库"), pnl2), formrows::FieldRow(cbb2, {btn5}, false));
    addHeadField(cxlbl9, formrows::FieldRow(cxtxtdt5, {btn9}, false));
    addHeadField(cxlbl10, cxdtdt1, 2);
    fillButtonColumn({}, {});
    cxchckbx2->setVisible(false);
    m_switchRow->insertWidget(m_switchRow->indexOf(cxchckbx1),
                              formrows::Label({}, QStringLiteral("结算后:"), pnl6));
    formrows::ChainTabOrder({cxtxtdt1, cxtxtdt3, cbb2, cxtxtdt5, cxdtdt1, cbb1, cxtxtdt4, cxclcdt1, cxclcdt2, rzbtbtn7});

    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(cbb2, &DropDownCombo::droppingDown, this,
            GuardedSlot([this] { FillComboFromQuery(cbb2, QStringLiteral("select store from t_store_info")); }));
    m_afterStrategy = cbb2;
    m_afterSalesperson = cxtxtdt3;
    onEnter(cbb2, [this] { cbb2->currentText().isEmpty() ? btn5Click() : cxtxtdt4->setFocus(); });
}

void Tt_sale_ls_th::btn4Click() {
    GoodsPickRequest r;
    r.mode = 8;
    r.field = GoodsSearch(cbb1->currentIndex());
    // The id search with an empty code searches the id 0, and the code box says so.
    if (r.field == GoodsSearch::Id && cxtxtdt4->text().trimmed().isEmpty())
        cxtxtdt4->setText(QStringLiteral("0"));
    r.code = cxtxtdt4->text().trimmed();
    r.refusals = {GoodsRefusal::Stopped};
    // The return proposes the goods' price under its strategy, whatever the member.
    r.price = GoodsPriceRule::Strategy;
    r.strategy = cxtxtdt3->text().trimmed();
    const std::optional<GoodsPick> pick = RunPicker(r, this);
    if (!pick) return;
    lbl2->show();
    lbl2->setText(QStringLiteral("正在入库商品：[") + QString::number(pick->id) + QLatin1Char(']') +
                  pick->name + QStringLiteral("..."));
    lbl3->setText(QString::number(pick->id));
    if (pick->price) cxclcdt2->setText(*pick->price);
    cxclcdt1->setFocus();
}

void Tt_sale_ls_th::rzbtbtn1Click() {
    const RetailReturn ret{cbb2->currentText().trimmed(), cxtxtdt7->text().trimmed(),
                           cxtxtdt5->text().trimmed(), cxdtdt1->date()};
    const PostingOutcome outcome = PostRetailReturn(t_dm->con1, ret, ShowWait);
    if (!ShowPostingOutcome(outcome, {{HeaderRole::Warehouse, cbb2}})) return;
    // The return is final: the drawer and the printer report their failures on their own and undo nothing.
    if (cxchckbx3->isChecked()) Guarded([] { OpenCashDrawer(t_dm->con1); });
    m_ticket.open();
    if (cxchckbx1->isChecked()) {
        ReceiptInput receipt;
        receipt.kind = ReceiptKind::Return;
        receipt.bseqid = outcome.bseqid;
        receipt.member = cxtxtdt1->text();
        receipt.card = cxtxtdt7->text();
        receipt.points = cxclcdt3->text();
        receipt.operatorCaption = Login().operatorCaption();
        try {
            PrintReceipt(t_dm->con1, receipt);
        } catch (const AppError& e) {
            // The boxes stay as they were, so the cashier sees which return the failed receipt was for.
            ShowErrorBox(e);
            return;
        }
    }
    cxtxtdt8->setText(QStringLiteral("0"));
    cxtxtdt9->setText(QStringLiteral("0"));
    // The member's name, points and discount stay for the next return, which books no card until the member
    // is picked again.
    for (QLineEdit* box : {cxtxtdt5, cxtxtdt6, cxtxtdt7})
        box->clear();
    cxtxtdt4->setFocus();
}

void Tt_sale_ls_th::btn5Click() {
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{13, PickTree::Warehouses}, this);
    if (!pick) return;
    // Without a node the box stays as it is; the cursor moves on all the same.
    if (pick->name) SetPickedText(cbb2, *pick->name);
    cxtxtdt4->setFocus();
}

void Tt_sale_ls_th::cxtxtdt1Change() {
    if (cxtxtdt1->text().isEmpty()) showMemberDetails(std::nullopt);
}

REGISTER_WINDOW(Tt_sale_ls_th)

/*
 * Edits one price of a goods item: mode 1 adds a row, and mode 2 changes the current row of the
 * shared query goodsprice, which the price list also shows. FormShow fills the goods id and name
 * from the opener's PriceEditRequest. In mode 2 it loads the current row's strategy, price,
 * summary and strategy id, and locks the strategy. In mode 1 the strategy comes from the strategy
 * picker, which also stores its id in the hidden cxtxtdt4. btn5Click checks the strategy name and
 * the price, refuses a strategy the goods already has, and posts the row, cancelling it if the
 * post fails.
 */
#include "masterdata/f_goods_price_wh.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_goods_price.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "ui/formrows.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/tippanels.h"

using namespace formrows;

namespace {

// A row that could not be written is dropped from the query, so the next operation does not post it again.
void PostOrCancel(DataSet& q) {
    // The error is rethrown after the cancel, so the caller still sees the failure and skips its
    // success message.
    try {
        q.post();
    } catch (const AppError&) {
        q.cancel();
        throw;
    }
}

} // namespace

Tt_goods_price_wh::Tt_goods_price_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_goods_price_wh"));
    resize(560, 240);
    AttachTipPanel(this, QStringLiteral("rzgrpbx9"));

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    cxtxtdt1 = Box("cxtxtdt1", this);
    // The goods id and name come from the opener and cannot be typed.
    cxtxtdt1->setReadOnly(true);
    cxtxtdt3 = Box("cxtxtdt3", this);
    cxtxtdt3->setReadOnly(true);
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    btn8 = Button("btn8", QStringLiteral("选择策略"), this);
    cxtxtdt4 = Box("cxtxtdt4", this);
    cxtxtdt4->hide();
    cxclcdt1 = Box("cxclcdt1", this);
    // Accepts an optional minus, digits and one decimal part, e.g. "-12.5" or "3."; ReadNumberBox
    // checks the value again on save.
    cxclcdt1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*(\\.\\d*)?")), cxclcdt1));
    cxtxtdt2 = Box("cxtxtdt2", this);

    grid->addWidget(new QLabel(QStringLiteral("商品ID"), this), 0, 0);
    grid->addWidget(cxtxtdt1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品名称"), this), 0, 2);
    grid->addWidget(cxtxtdt3, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("价格策略"), this), 1, 0);
    auto* strategyRow = new QHBoxLayout;
    strategyRow->addWidget(cbb2, 1);
    strategyRow->addWidget(btn8);
    grid->addLayout(strategyRow, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("策略价格"), this), 2, 0);
    grid->addWidget(cxclcdt1, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("策略摘要"), this), 3, 0);
    grid->addWidget(cxtxtdt2, 3, 1, 1, 3);
    root->addLayout(grid);
    auto* bar = new QHBoxLayout;
    btn5 = Button("btn5", QStringLiteral("保存"), this);
    btn6 = Button("btn6", QStringLiteral("退出(Esc)"), this);
    bar->addStretch(1);
    bar->addWidget(btn5);
    bar->addWidget(btn6);
    root->addLayout(bar);

    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_goods_price_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_goods_price_wh::FormShow() {
    // Any mode other than 2 gets the add title and keeps the strategy picker.
    setWindowTitle(goodspricewh_mode == 2 ? QStringLiteral("修改") : QStringLiteral("新增"));
    // Without a request, the goods fields stay as they were.
    if (const std::optional<PriceEditRequest>& goods = openerRequest()) {
        cxtxtdt1->setText(QString::number(goods->goodsid));
        cxtxtdt3->setText(goods->goods);
    }
    if (goodspricewh_mode != 2) return;
    // The strategy of an existing price stays; only its price and summary change.
    btn8->hide();
    cbb2->setEnabled(false);
    const DataSet& q = t_dm->goodsprice;
    // With no current row the fields stay empty, and a save then stops at the empty strategy
    // message.
    if (q.isEmpty() || q.currentIndex() < 0) return;
    cbb2->clear();
    cbb2->addItem(q.field(QStringLiteral("jgcl")).asString());
    cxclcdt1->setText(q.field(QStringLiteral("price")).asString());
    cxtxtdt2->setText(q.field(QStringLiteral("bz")).asString());
    cxtxtdt4->setText(QString::number(q.field(QStringLiteral("jgclid")).asLargeInt()));
}

void Tt_goods_price_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0 || !IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    // Enter moves from strategy to price to summary to the save button; on an empty strategy it
    // opens the picker instead of moving on.
    if (focus == cbb2) {
        key = 0;
        if (cbb2->currentText().trimmed().isEmpty())
            Guarded([this] { btn8Click(); });
        else
            cxclcdt1->setFocus();
    } else if (focus == cxclcdt1) {
        key = 0;
        cxtxtdt2->setFocus();
    } else if (focus == cxtxtdt2) {
        key = 0;
        btn5->setFocus();
    }
}

void Tt_goods_price_wh::btn8Click() {
    const std::optional<StrategyPick> pick = RunPicker(StrategyPickRequest{1, true}, this);
    // A cancelled pick leaves the current strategy and its id unchanged.
    if (!pick) return;
    // The combo holds only the picked strategy, so its name never drifts from the hidden id.
    cbb2->clear();
    // A pick with an empty name leaves the combo empty, which a save refuses.
    if (!pick->name.isEmpty()) cbb2->addItem(pick->name);
    cxtxtdt4->setText(QString::number(pick->id));
}

void Tt_goods_price_wh::btn5Click() {
    const QString strategy = cbb2->currentText().trimmed();
    if (strategy.isEmpty()) {
        Msg().showMessage(QStringLiteral("策略名称不能为空值！"));
        return;
    }
    // An empty price box reads as 0; text that ReadNumberBox refuses gives no value and stops the
    // save.
    const std::optional<double> read =
        ReadNumberBox(cxclcdt1, QStringLiteral("策略价格"), DecimalRule().emptyIs(0));
    if (!read) return;
    const double price = *read;
    DataSet& q = t_dm->goodsprice;
    if (goodspricewh_mode == 1) {
        const qint64 goodsid = cxtxtdt1->text().toLongLong();
        const qint64 strategyId = cxtxtdt4->text().toLongLong();
        // Prices are looked up by name, so a row of the same name counts as well as one of the same id.
        const QVariant taken = t_dm->con1.scalar(
            QStringLiteral("select count(*) from t_goods_price where goodsid=:b and (jgclid=:a or jgcl=:c)"),
            {{QStringLiteral("a"), strategyId},
             {QStringLiteral("b"), goodsid},
             {QStringLiteral("c"), strategy}});
        // Any count above zero blocks the add, whether the match was by id or by name.
        if (taken.toLongLong() > 0) {
            Msg().showMessage(QStringLiteral("价格策略重复！"));
            return;
        }
        // Appended on this goods' own prices, so the list and the next change or delete stay on this goods.
        q.reopen(QStringLiteral("select * from t_goods_price where goodsid=:a order by rowid"),
                 {{QStringLiteral("a"), goodsid}});
        q.append();
        q.setField(QStringLiteral("goodsid"), goodsid);
        q.setField(QStringLiteral("jgclid"), strategyId);
        q.setField(QStringLiteral("jgcl"), strategy);
        q.setField(QStringLiteral("price"), price);
        q.setField(QStringLiteral("bz"), cxtxtdt2->text().trimmed());
        PostOrCancel(q);
        Msg().showMessage(QStringLiteral("新增成功"));
    } else if (goodspricewh_mode == 2) {
        // Without a current goodsprice row there is nothing to change.
        if (q.isEmpty() || q.currentIndex() < 0) return;
        q.edit();
        // jgcl is written back unchanged, because the combo is disabled and holds only the row's
        // own strategy.
        q.setField(QStringLiteral("jgcl"), strategy);
        q.setField(QStringLiteral("price"), price);
        q.setField(QStringLiteral("bz"), cxtxtdt2->text().trimmed());
        PostOrCancel(q);
        Msg().showMessage(QStringLiteral("修改成功"));
    }
}

REGISTER_WINDOW(Tt_goods_price_wh)

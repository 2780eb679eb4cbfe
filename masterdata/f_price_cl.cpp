/*
 * Lists the price strategies of t_price_cl in a grid bound to t_dm->adopricecl. FormShow shows the
 * pick bar only when a StrategyPickRequest came with the window, and the edit panel only when that
 * request asks for upkeep. Clicking a row copies its name, summary and id into the edit boxes;
 * add, rename and delete each run in a transaction on con1 and, when that fails, read the query
 * again through Resync before rethrowing or reporting. btn1Click, also reached by Enter or a
 * double click on a row, hands the current row to the opener and stores its name under the
 * request's config section when one is given.
 */
#include "masterdata/f_price_cl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "data/numbering.h"
#include "masterdata/f_goods_price.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

using namespace formrows;

namespace {

// Re-read on every show so that rows added on other workstations appear.
const QString kAllStrategies = QStringLiteral("select * from t_price_cl");

// The two basic strategies can never be deleted, and no other strategy may be renamed to either of
// them.
bool IsBasicStrategy(const QString& name) {
    return name == QStringLiteral("零售价") || name == QStringLiteral("会员价");
}

// Builds the duplicate message with the name in quotes.
QString AlreadyExists(const QString& name) {
    return QLatin1Char('"') + name + QStringLiteral("\"已经存在,请重新输入");
}

// After a failed write the query may hold rows the database does not: read it again, on the same strategy.
void Resync(DataSet& q, const QVariant& strategyId) {
    q.refresh(QStringLiteral("jgclid"));
    // Add passes an invalid id, so after a failed add the current row is wherever refresh leaves
    // it; rename and delete return to the row they worked on.
    if (strategyId.isValid()) q.locate(QStringLiteral("jgclid"), strategyId);
}

} // namespace

Tt_price_cl::Tt_price_cl(QWidget* parent)
    : Tt_base_1(parent), Picker(&DefaultRequestOf<StrategyPickRequest>) {
    setObjectName(QStringLiteral("t_price_cl"));
    setWindowTitle(QStringLiteral("价格策略"));
    resize(520, 420);

    auto* root = new QVBoxLayout(this);
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* top = new QHBoxLayout(pnl1);
    top->setContentsMargins(0, 0, 0, 0);
    btn1 = Button("btn1", QStringLiteral("策略选择"), pnl1);
    top->addWidget(btn1);
    top->addStretch(1);
    root->addWidget(pnl1);

    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->adopricecl);
    cxgrd1->setColumns({
        {QStringLiteral("jgcl"), QStringLiteral("价格策略"), 160, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 260, {}},
    });
    root->addWidget(cxgrd1, 1);

    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto* edit = new QGridLayout(pnl2);
    edit->setContentsMargins(0, 0, 0, 0);
    cbb1 = new QComboBox(pnl2);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->setEditable(true);
    cxtxtdt1 = Box("cxtxtdt1", pnl2);
    cxtxtdt2 = Box("cxtxtdt2", pnl2);
    // Filled only by row clicks; the rename reads its id from the grid's current row instead.
    cxtxtdt2->hide();
    edit->addWidget(new QLabel(QStringLiteral("价格策略"), pnl2), 0, 0);
    edit->addWidget(cbb1, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("策略摘要"), pnl2), 1, 0);
    edit->addWidget(cxtxtdt1, 1, 1);
    auto* buttons = new QHBoxLayout;
    btn5 = Button("btn5", QStringLiteral("新增"), pnl2);
    btn6 = Button("btn6", QStringLiteral("修改"), pnl2);
    btn7 = Button("btn7", QStringLiteral("删除"), pnl2);
    btn4 = Button("btn4", QStringLiteral("退出(Esc)"), pnl2);
    for (QPushButton* b : {btn5, btn6, btn7, btn4})
        buttons->addWidget(b);
    edit->addLayout(buttons, 2, 0, 1, 2);
    root->addWidget(pnl2);

    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, GuardedSlot([this] { btn6Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
    // A single click fills the name, summary and hidden id boxes from the clicked row.
    connect(cxgrd1->view(), &QAbstractItemView::clicked, this, GuardedSlot([this] { cxgrd1CellClick(); }));
    // Enter and a double click on a row pick it.
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { btn1Click(); }));
}

void Tt_price_cl::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_price_cl::FormShow() {
    const std::optional<StrategyPickRequest> request = requestAs<StrategyPickRequest>();
    pnl1->setVisible(request.has_value());
    // The edit panel needs both a request and its upkeep flag, so a window opened without a
    // request shows the grid alone.
    pnl2->setVisible(request && request->upkeep);
    t_dm->adopricecl.reopen(kAllStrategies);
    cxgrd1->view()->setFocus();
}

void Tt_price_cl::cxgrd1CellClick() {
    const DataSet& q = t_dm->adopricecl;
    // An empty list or no current row leaves the edit boxes as they are.
    if (q.isEmpty() || q.currentIndex() < 0) return;
    cbb1->setEditText(q.field(QStringLiteral("jgcl")).asString());
    cxtxtdt1->setText(q.field(QStringLiteral("bz")).asString());
    cxtxtdt2->setText(QString::number(q.field(QStringLiteral("jgclid")).asLargeInt()));
}

void Tt_price_cl::clearNameAndSummary() {
    cbb1->setEditText(QString());
    cxtxtdt1->clear();
}

void Tt_price_cl::btn5Click() {
    // The name is the combo's edit text, trimmed; a blank name is refused before any query.
    const QString name = cbb1->currentText().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入价格策略名称"));
        cbb1->setFocus();
        return;
    }
    // The duplicate check looks in t_price_cl_detail by name and leaves t_dm->pricecldetail
    // holding that name's rows.
    DataSet& existing = t_dm->pricecldetail;
    existing.reopen(QStringLiteral("select * from t_price_cl_detail where jgcl=:a"),
                    {{QStringLiteral("a"), name}});
    if (!existing.isEmpty()) {
        Msg().showMessage(AlreadyExists(existing.field(QStringLiteral("jgcl")).asString()));
        return;
    }
    DataSet& q = t_dm->adopricecl;
    try {
        // The id is drawn in the transaction that stores it, so two workstations never share one.
        Transaction tr(t_dm->con1);
        q.append();
        q.setField(QStringLiteral("jgclid"), NextPriceStrategyId(t_dm->con1));
        q.setField(QStringLiteral("jgcl"), name);
        q.setField(QStringLiteral("bz"), cxtxtdt1->text().trimmed());
        q.post();
        tr.commit();
    } catch (const AppError&) {
        // The failed new row is dropped by re-reading, then the error goes on to the GuardedSlot
        // that called this; the name and summary stay in their boxes for another try.
        Resync(q, {});
        throw;
    }
    // The boxes are cleared only after the commit succeeded.
    clearNameAndSummary();
}

void Tt_price_cl::btn6Click() {
    const QString name = cbb1->currentText().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入价格策略名称"));
        cbb1->setFocus();
        return;
    }
    // The row renamed is the one chosen in the grid; the id box only follows clicks and may be stale.
    DataSet& q = t_dm->adopricecl;
    if (q.isEmpty() || q.currentIndex() < 0) return;
    const QVariant id = q.field(QStringLiteral("jgclid")).value();
    const QString oldName = q.field(QStringLiteral("jgcl")).asString();
    // A row may keep its own name, so a basic strategy can still have its summary changed;
    // example: renaming 批发 to 会员价 is refused, while saving 零售价 as 零售价 passes.
    if (name != oldName && IsBasicStrategy(name)) {
        Msg().showMessage(QLatin1Char('"') + name + QStringLiteral("\"是基本的价格策略名称,请重新输入"));
        return;
    }
    // Any other row with the new name blocks the rename, including rows without an id; an invalid
    // result means no such row was found.
    const QVariant other = t_dm->con1.scalar(
        QStringLiteral("select jgcl from t_price_cl where jgcl=:a and (jgclid<>:b or jgclid is null)"),
        {{QStringLiteral("a"), name}, {QStringLiteral("b"), id}});
    if (other.isValid()) {
        Msg().showMessage(AlreadyExists(other.toString()));
        return;
    }
    try {
        // Prices are found by name: the strategy and every price of it change together or not at all.
        Transaction tr(t_dm->con1);
        q.edit();
        q.setField(QStringLiteral("jgcl"), name);
        q.setField(QStringLiteral("bz"), cxtxtdt1->text().trimmed());
        q.post();
        // Also the prices written under the name alone, which a lookup by the new name would miss.
        t_dm->con1.execute(
            QStringLiteral("update t_goods_price set jgcl=:a where jgclid=:b or jgcl=:c"),
            {{QStringLiteral("a"), name}, {QStringLiteral("b"), id}, {QStringLiteral("c"), oldName}});
        tr.commit();
    } catch (const AppError&) {
        // The re-read returns to the same id, so the grid stays on the strategy that was being
        // renamed.
        Resync(q, id);
        throw;
    }
    clearNameAndSummary();
}

void Tt_price_cl::btn7Click() {
    DataSet& q = t_dm->adopricecl;
    if (q.isEmpty() || q.currentIndex() < 0) return;
    const QString name = q.field(QStringLiteral("jgcl")).asString();
    // The basic strategies are refused before the confirmation is asked.
    if (IsBasicStrategy(name)) {
        Msg().showMessage(QStringLiteral("零售价和会员价是基本的价格策略,不能删除"));
        return;
    }
    if (!Msg().askYesNo(QStringLiteral("确定删除价格策略\"") + name +
                            QStringLiteral("\"信息吗?所有已有该策略的价格信息将同时删除"),
                        QStringLiteral("小提示")))
        return;
    // The id is read before the row is removed, since the prices are deleted with it in the same
    // transaction.
    const QVariant id = q.field(QStringLiteral("jgclid")).value();
    try {
        Transaction tr(t_dm->con1);
        // By id as well: a later strategy may be given this id again and must not inherit leftover prices.
        t_dm->con1.execute(QStringLiteral("delete from t_goods_price where jgcl=:a or jgclid=:b"),
                           {{QStringLiteral("a"), name}, {QStringLiteral("b"), id}});
        q.remove();
        tr.commit();
    } catch (const AppError& e) {
        // Unlike add and rename, a failed delete is reported here and not rethrown.
        Resync(q, id);
        Msg().showMessage(FailureMessage(e, QStringLiteral("删除价格策略失败")));
    }
}

void Tt_price_cl::btn1Click() {
    const std::optional<StrategyPickRequest> request = requestAs<StrategyPickRequest>();
    // Without a request nothing is handed over; the pick bar is hidden then, but Enter and a
    // double click on a row still reach this.
    if (!request) return;
    const DataSet& q = t_dm->adopricecl;
    // The pick starts as id 0 with an empty name and keeps them when the list has no current row.
    StrategyPick pick{request->mode, 0, {}};
    if (!q.isEmpty() && q.currentIndex() >= 0) {
        pick.id = q.field(QStringLiteral("jgclid")).asLargeInt();
        pick.name = q.field(QStringLiteral("jgcl")).asString();
    }
    // An empty list picks the empty name, and that becomes the default too.
    if (!request->section.isEmpty()) ConfigIni().writeString(request->section, request->key, pick.name);
    // The pick goes back to the opener through HandOver.
    HandOver(this, pick);
}

REGISTER_WINDOW(Tt_price_cl)

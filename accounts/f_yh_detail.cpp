/*
 * Shows every money account from t_yh_detail with opening amount, income, expense and balance. It
 * serves both as the account list and, when opened with an AccountPickRequest, as an account
 * picker. A side panel adds 新增, 修改 and 删除, shown only to holders of the 账户管理 right, and 账户选择,
 * which hands the current name to HandOver. Editing goes through Tt_yh_wh with yhwh_mode set
 * first. In the list, a double click opens Tt_sz_detail in mode 2.
 */
#include "accounts/f_yh_detail.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/builtins.h"
#include "rules/money.h"
#include "rules/rights.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

const QString kAllAccounts = QStringLiteral("select * from t_yh_detail");
// firstQuery loads the accounts only in this mode or while picking.
constexpr int kListMode = 1; // the main window's 账户管理

} // namespace

ReportDescription Tt_yh_detail::Description() {
    ReportDescription d;
    d.title = QStringLiteral("账户管理");
    d.query = QStringLiteral("yhdetail");
    d.sql = kAllAccounts;
    d.columns = {
        ReportText(QStringLiteral("yhname"), QStringLiteral("账户名称"), 120),
        ReportNumber(QStringLiteral("qcje"), QStringLiteral("期初金额")),
        ReportNumber(QStringLiteral("sr"), QStringLiteral("收入")),
        ReportNumber(QStringLiteral("zc"), QStringLiteral("支出")),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("余额")),
        ReportText(QStringLiteral("bz"), QStringLiteral("摘要"), 160),
    };
    d.footers = {
        GridFooter(QStringLiteral("yhname"), GridFooter::Kind::Count, QStringLiteral("0")),
        ReportSum(QStringLiteral("qcje")),
        ReportSum(QStringLiteral("sr")),
        ReportSum(QStringLiteral("zc")),
        ReportSum(QStringLiteral("amount")),
    };
    d.templateName = QStringLiteral("账户管理");
    d.tipPanel = QStringLiteral("rzgrpbx22");
    d.startFocus = QStringLiteral("cxgrdbtblvwGrid1DBTableView1");
    d.periodBar = false;
    return d;
}

Tt_yh_detail::Tt_yh_detail(QWidget* parent)
    : ReportWindow(Description(), parent), Picker(&DefaultRequestOf<AccountPickRequest>) {
    QVBoxLayout* side = sidePanel(QStringLiteral("pnl1"));
    btn7 = formrows::AddButton(side, "btn7", QStringLiteral("新增"), this);
    btn5 = formrows::AddButton(side, "btn5", QStringLiteral("修改"), this);
    btn6 = formrows::AddButton(side, "btn6", QStringLiteral("删除"), this);
    side->addStretch(1);
    btn21 = formrows::AddButton(side, "btn21", QStringLiteral("账户选择"), this);
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, GuardedSlot([this] { btn6Click(); }));
    connect(btn21, &QPushButton::clicked, this, [this] { btn21Click(); });
}

bool Tt_yh_detail::picking() const {
    return requestAs<AccountPickRequest>().has_value();
}

QString Tt_yh_detail::currentName() const {
    return data().field(QStringLiteral("yhname")).asString();
}

void Tt_yh_detail::firstQuery() {
    // The list's opener checked the right already; a picker shows the maintenance only to those who hold it.
    const bool keeps = RequireRight(t_dm->con1, QStringLiteral("账户管理"));
    for (QPushButton* b : {btn7, btn5, btn6})
        b->setVisible(keeps);
    // In any other mode no query is opened and the grid stays empty.
    if (picking() || yhdetail_mode == kListMode) openQuery(kAllAccounts, {});
}

void Tt_yh_detail::btn21Click() {
    // Does nothing unless picking with at least one row; the pick carries pickMode() and the
    // current account name.
    if (!picking() || !hasRows()) return;
    HandOver(this, AccountPick{pickMode(), currentName()});
}

void Tt_yh_detail::drillDown() {
    if (picking()) {
        btn21Click();
        return;
    }
    // Outside the list mode, or with no rows, a double click does nothing.
    if (yhdetail_mode != kListMode || !hasRows()) return;
    if (!CheckRight(QStringLiteral("收支一览表"))) return;
    // szdetail_mode is set before opening, since Tt_sz_detail's firstQuery reads it.
    szdetail_mode = 2;
    OpenWindow(QStringLiteral("Tt_sz_detail"), this);
}

void Tt_yh_detail::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    ReportWindow::FormKeyDown(key, shift);
    // Only Enter on the grid's view is handled here.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || QApplication::focusWidget() != cxgrd1->view()) return;
    // Enter picks; in the list it leaves the focus where it is.
    key = 0;
    if (picking()) btn21Click();
}

// The dialog reads the shared query again after each save and stands on the saved account.
void Tt_yh_detail::btn7Click() {
    // yhwh_mode is set before opening: 1 for 新增, and 2 for 修改 of the current row.
    yhwh_mode = 1;
    OpenWindow(QStringLiteral("Tt_yh_wh"), this);
}

void Tt_yh_detail::btn5Click() {
    if (!hasRows()) return;
    yhwh_mode = 2;
    OpenWindow(QStringLiteral("Tt_yh_wh"), this);
}

void Tt_yh_detail::btn6Click() {
    if (!hasRows()) return;
    const QString name = currentName();
    // The account named kCashAccount is refused before any question is asked.
    if (name == kCashAccount) {
        Msg().showMessage(QStringLiteral("\"") + kCashAccount + QStringLiteral("\"账户不能删除"));
        return;
    }
    if (!Msg().askYesNo(QStringLiteral("确定删除账户\"") + name + QStringLiteral("\"信息吗?"), QStringLiteral("小提示")))
        return;
    DeleteMoneyAccount(t_dm->con1, name);
    // The old row index is kept so the cursor stays near the deleted account, clamped to the last
    // row. For example, deleting row 4 of 5 leaves 4 rows, so the cursor lands on row 3. A failed
    // requery or an empty list stops here.
    const int row = data().currentIndex();
    if (!openQuery(kAllAccounts, {}) || data().isEmpty()) return;
    data().setCurrentIndex(qMin(row, data().recordCount() - 1));
}

REGISTER_WINDOW(Tt_yh_detail)

/*
 * A settlement window lists one ledger side's open items from a shared t_dm query and settles the
 * current one with the account, handler, amount, date and remark typed below. Tt_ysjs_detail and
 * Tt_yfjs_detail only hand over a SettlementKind, which picks the query, the side, the pickers and
 * the windows opened from here. The first show loads the items; a click fills the amount with the
 * item's open sum, the pickers fill account and handler, and btn8 or F8 posts through
 * SettleOpenItem and reloads near the same row. items() looks the query up on each use.
 */
#include "accounts/settlementwindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/moneyform.h"
#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "rules/rights.h"
#include "rules/settlement.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/reportbuttons.h"
#include "ui/reportdescription.h"

namespace {

// The item's rowid rides along: the open items have no key of their own.
const QString kItemKey = QStringLiteral("itemrowid");

} // namespace

SettlementWindow::SettlementWindow(SettlementKind kind, QWidget* parent) : Tt_base_1(parent), m_kind(std::move(kind)) {
    setWindowTitle(m_kind.title);
    resize(860, 560);
    auto* root = new QVBoxLayout(this);

    cxlbl5 = formrows::TitleLabel(QStringLiteral("cxlbl5"), m_kind.title, this);
    root->addWidget(cxlbl5);

    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvwGrid1DBTableView1"), this);
    cxgrd1->view()->verticalHeader()->setFixedWidth(30);
    cxgrd1->setColumns({
        Merged(ReportText(QStringLiteral("ywlx"), QStringLiteral("单据类型"))),
        ReportText(QStringLiteral("bseqid"), QStringLiteral("流水"), 60),
        ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 140),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("票据金额")),
        ReportNumber(QStringLiteral("yjs"), QStringLiteral("已结算")),
        ReportNumber(QStringLiteral("wjs"), QStringLiteral("未结算")),
        GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 130, QStringLiteral("datetime")},
        ReportNumber(QStringLiteral("yhje"), QStringLiteral("优惠金额")),
    });
    // The grid binds to the shared dataset, so construction throws AppError if m_kind.query names
    // none.
    cxgrd1->setDataSet(&items());
    cxgrd1->setFooters({ReportCount(QStringLiteral("companyinfo")), ReportSum(QStringLiteral("amount")),
                        ReportSum(QStringLiteral("yjs")),
                        // Followed by a line break, so the footer stands two lines high.
                        ReportSum(QStringLiteral("wjs"), QStringLiteral("0.00\n")),
                        ReportSum(QStringLiteral("yhje"))});
    root->addWidget(cxgrd1, 1);

    auto* form = new QGridLayout;
    cxtxtdt5 = moneyform::PickerBox("cxtxtdt5", this);
    btn13 = formrows::PickButton("btn13", this, QStringLiteral("选择账户"));
    cxtxtdt3 = moneyform::PickerBox("cxtxtdt3", this);
    btn3 = formrows::PickButton("btn3", this, QStringLiteral("选择经办人"));
    cxclcdt3 = moneyform::AmountBox("cxclcdt3", this);
    cxtxtdt7 = formrows::Box(QStringLiteral("cxtxtdt7"), this);
    cxtxtdt2 = formrows::Box(QStringLiteral("cxtxtdt2"), this);
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), this);
    cxdtdt1->setNullable(true);
    formrows::Place(form, 0, 0, m_kind.accountCaption, formrows::FieldRow(cxtxtdt5, {btn13}, false));
    formrows::Place(form, 0, 1, QStringLiteral("经办人"), formrows::FieldRow(cxtxtdt3, {btn3}, false));
    formrows::Place(form, 0, 2, QStringLiteral("结算金额"), cxclcdt3);
    formrows::Place(form, 1, 0, QStringLiteral("结算票号"), cxtxtdt7);
    formrows::Place(form, 1, 1, QStringLiteral("摘要"), cxtxtdt2);
    formrows::Place(form, 1, 2, QStringLiteral("发生日期"), cxdtdt1);
    root->addLayout(form);

    auto* buttons = new QHBoxLayout;
    btn5 = formrows::AddButton(buttons, "btn5", QStringLiteral("  结算票据"), this);
    btn7 = formrows::AddButton(buttons, "btn7", m_kind.historyCaption, this);
    buttons->addStretch(1);
    btn8 = formrows::AddButton(buttons, "btn8", QStringLiteral("审核结算(F8)"), this);
    btn8->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    btn12 = formrows::AddButton(buttons, "btn12", QStringLiteral("报表设计"), this);
    btn10 = formrows::AddButton(buttons, "btn10", QStringLiteral("帮助"), this);
    btn1 = formrows::AddButton(buttons, "btn1", QStringLiteral("退出"), this);
    root->addLayout(buttons);

    connect(cxgrd1->view(), &QTableView::clicked, this, [this] { cxgrdbtblvwGrid1DBTableView1CellClick(); });
    // editingFinished also fires when the box loses focus, so leaving the amount box runs the same
    // check as Enter.
    connect(cxclcdt3, &QLineEdit::editingFinished, this, [this] { cxclcdt3Exit(); });
    connect(btn13, &QPushButton::clicked, this, GuardedSlot([this] { btn13Click(); }));
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([this] { btn3Click(); }));
    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([this] { btn12Click(); }));
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
}

DataSet& SettlementWindow::items() const {
    DataSet* ds = t_dm->query(m_kind.query);
    // Throws rather than returning null, so callers never test the pointer.
    if (!ds) throw AppError(QStringLiteral("没有共享查询: ") + m_kind.query);
    return *ds;
}

bool SettlementWindow::hasItems() const {
    const DataSet& ds = items();
    // False on a closed or empty query or with no current row; the cell click, btn5 and btn8 check
    // this first.
    return ds.active() && !ds.isEmpty() && ds.currentIndex() >= 0;
}

void SettlementWindow::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimized; they and
    // any later shows leave the form as it is.
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    FormShow();
}

void SettlementWindow::FormShow() {
    Guarded([this] { reload(0); });
    cxdtdt1->setDate(Today());
    cxtxtdt5->setFocus();
}

void SettlementWindow::reload(int row) {
    DataSet& ds = items();
    // Each row carries the table's rowid as itemrowid, the key SettleOpenItem gets.
    ds.reopen(QStringLiteral("select rowid as ") + kItemKey + QStringLiteral(", * from ") +
              OpenItemTable(m_kind.side));
    // The row is clamped into range: with 4 items and row 3 settled in full, 3 remain and
    // qBound(0, 3, 2) puts the cursor on row 2. An empty result skips the positioning.
    if (!ds.isEmpty()) ds.setCurrentIndex(qBound(0, row, ds.recordCount() - 1));
}

void SettlementWindow::cxgrdbtblvwGrid1DBTableView1CellClick() {
    // Clicking any cell of a row copies its open amount, made positive by fabs, which matches the
    // positive-only rule of cxclcdt3Exit.
    if (!hasItems()) return;
    // The open amount as the settlement compares it: taken untouched, it posts and closes the item.
    cxclcdt3->setText(AmountText(std::fabs(items().field(QStringLiteral("wjs")).asFloat())));
}

void SettlementWindow::cxclcdt3Exit() {
    // An emptied box goes back to "0"; text that is no number passes here and reaches the posting
    // as no amount.
    if (cxclcdt3->text().trimmed().isEmpty()) {
        cxclcdt3->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<double> amount = moneyform::AmountOf(cxclcdt3);
    // Only a negative number is refused here; the focus returns to the box.
    if (amount && *amount < 0) {
        Msg().showMessage(QStringLiteral("结算金额输入正数即可"));
        cxclcdt3->setFocus();
    }
}

void SettlementWindow::btn13Click() {
    // When RunPicker returns nothing, box and focus stay as they are.
    if (const std::optional<AccountPick> pick = RunPicker(m_kind.account, this)) {
        cxtxtdt5->setText(pick->name);
        cxtxtdt3->setFocus();
    }
}

void SettlementWindow::btn3Click() {
    if (const std::optional<StaffPick> pick = RunPicker(m_kind.staff, this)) {
        cxtxtdt3->setText(pick->name);
        cxclcdt3->setFocus();
    }
}

void SettlementWindow::btn8Click() {
    if (!hasItems() || !CheckDateBoxes(this)) return;
    DataSet& ds = items();
    // The row is taken before posting so reload can land on it or its neighbour afterwards.
    const int row = ds.currentIndex();
    SettlementInput in;
    in.side = m_kind.side;
    in.item = ds.field(kItemKey).asLargeInt();
    in.account = cxtxtdt5->text().trimmed();
    // Left optional: an unreadable amount goes to SettleOpenItem as none.
    in.amount = moneyform::AmountOf(cxclcdt3);
    in.handler = cxtxtdt3->text().trimmed();
    in.date = cxdtdt1->date();
    in.remark = cxtxtdt2->text().trimmed();
    // A refusal naming the account, paid amount or handler focuses that box.
    if (!moneyform::ShowOutcome(
            SettleOpenItem(t_dm->con1, in),
            {{HeaderRole::Account, cxtxtdt5}, {HeaderRole::Paid, cxclcdt3}, {HeaderRole::Handler, cxtxtdt3}}))
        return;
    // The grid shows the item as it is now, or a neighbour when it is settled in full.
    reload(row);
}

void SettlementWindow::btn5Click() {
    if (!hasItems()) {
        Msg().showMessage(QStringLiteral("请单击选择一张需要查询明细的单据"));
        cxgrd1->view()->setFocus();
        return;
    }
    if (!CheckRight(QStringLiteral("单据目录"))) return;
    // storeinfo_mode becomes registerMode, 9 from Tt_ysjs_detail and 8 from Tt_yfjs_detail, before
    // the register opens.
    storeinfo_mode = m_kind.registerMode;
    OpenWindowOrSayMissing(QStringLiteral("Tt_store_info"), this);
}

void SettlementWindow::btn7Click() {
    if (!CheckRight(m_kind.historyRight)) return;
    *m_kind.historyMode = 3;
    OpenWindowOrSayMissing(m_kind.historyWindow, this);
}

void SettlementWindow::btn12Click() {
    // Designs the template named templateName over the open items.
    DesignReportTemplate(m_kind.templateName, &items(), this);
}

void SettlementWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == Qt::Key_F8) {
        // F8 is consumed and posts like btn8, whatever has the focus.
        key = 0;
        Guarded([this] { btn8Click(); });
        return;
    }
    // Enter walks the form: an empty account or handler box opens its picker, a filled one moves
    // on to the handler or the amount, and the amount moves to the ticket number box; elsewhere
    // Enter is left alone.
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == cxtxtdt5) {
        key = 0;
        moneyform::PickerBoxEnter(cxtxtdt5, GuardedSlot([this] { btn13Click(); }), cxtxtdt3);
    } else if (focus == cxtxtdt3) {
        key = 0;
        moneyform::PickerBoxEnter(cxtxtdt3, GuardedSlot([this] { btn3Click(); }), cxclcdt3);
    } else if (focus == cxclcdt3) {
        key = 0;
        cxtxtdt7->setFocus();
    }
}

Tt_ysjs_detail::Tt_ysjs_detail(QWidget* parent) : SettlementWindow(Kind(), parent) {}

SettlementKind Tt_ysjs_detail::Kind() {
    // Values in SettlementKind's field order; historyRight matches the 应收明细 report title and
    // templateName the window title.
    return {LedgerSide::Receivable,
            QStringLiteral("应收结算"),
            QStringLiteral("ysjsdetail"),
            QStringLiteral("应收账户"),
            {7},
            {12},
            9,
            QStringLiteral("  应收历史"),
            QStringLiteral("应收明细"),
            QStringLiteral("Tt_ys_detail"),
            &ysdetail_mode,
            QStringLiteral("应收结算")};
}

Tt_yfjs_detail::Tt_yfjs_detail(QWidget* parent) : SettlementWindow(Kind(), parent) {}

SettlementKind Tt_yfjs_detail::Kind() {
    return {LedgerSide::Payable,
            QStringLiteral("应付结算"),
            QStringLiteral("yfjsdetail"),
            QStringLiteral("应付账户"),
            {6},
            {11},
            8,
            QStringLiteral("  应付历史"),
            QStringLiteral("应付明细"),
            QStringLiteral("Tt_yf_detail"),
            &yfdetail_mode,
            QStringLiteral("应付结算")};
}

REGISTER_WINDOW(Tt_ysjs_detail)
REGISTER_WINDOW(Tt_yfjs_detail)

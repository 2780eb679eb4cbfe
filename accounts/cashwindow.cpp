/*
 * Builds one dialog, set up by a CashKind, that records a single money movement, and five window
 * classes that differ only in the CashKind their static Kind() returns. The constructor lays out
 * boxes, radio buttons and buttons from m_kind. When accountPartner is set it leaves out the
 * separate account box, and cxtxtdt1 then holds the account. The radio buttons pick the CashChoice
 * that labels the boxes and supplies the movement. save() copies the boxes into a CashOperation
 * and gives PostCashOperation a callback that runs check(), whose ordered steps come from
 * m_kind.checks. FormKeyDown follows m_kind.enterMoves by object name, so those names must match
 * the names given here.
 */
#include "accounts/cashwindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "accounts/moneyform.h"
#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/decimal.h"
#include "platform/messages.h"
#include "rules/rights.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/windowrequests.h"

// m_kind is initialized before the body runs, so every step below can read it. After the body,
// cxtxtdt5 and btn13 are still nullptr in windows without a partner box.
CashWindow::CashWindow(CashKind kind, QWidget* parent) : Tt_base_1(parent), m_kind(std::move(kind)) {
    setWindowTitle(m_kind.title);
    resize(560, 300);
    auto* root = new QVBoxLayout(this);
    cxlbl5 = formrows::TitleLabel(QStringLiteral("cxlbl5"), m_kind.title, this);
    root->addWidget(cxlbl5);

    auto* choices = new QHBoxLayout;
    // QList::value gives a default CashChoice when the index is missing, so a single-choice kind
    // gets an rb2 with an empty caption instead of an out-of-range read.
    rb1 = new QRadioButton(m_kind.choices.value(0).caption, this);
    rb1->setObjectName(QStringLiteral("rb1"));
    // rb1 starts checked, so choice() yields index 0 until rb2 is clicked.
    rb1->setChecked(true);
    rb2 = new QRadioButton(m_kind.choices.value(1).caption, this);
    rb2->setObjectName(QStringLiteral("rb2"));
    choices->addWidget(rb1);
    choices->addWidget(rb2);
    choices->addStretch(1);
    root->addLayout(choices);
    // With one choice both buttons are hidden; with two, both show.
    rb1->setVisible(m_kind.choices.size() > 1);
    rb2->setVisible(m_kind.choices.size() > 1);

    // partnerBox is true for the loan and other kinds and false for Tt_yh_cq, whose Kind sets
    // accountPartner.
    const bool partnerBox = !m_kind.accountPartner;
    auto* form = new QGridLayout;
    cxtxtdt2 = moneyform::PickerBox("cxtxtdt2", this);
    btn3 = formrows::PickButton("btn3", this, QStringLiteral("选择经办人"));
    cxtxtdt1 = moneyform::PickerBox("cxtxtdt1", this);
    btn2 = formrows::PickButton("btn2", this, QStringLiteral("选择往来单位"));
    // cxtxtdt5 and btn13 exist only with a partner box; account(), the btn13 connect and
    // FormKeyDown rely on them otherwise staying nullptr.
    if (partnerBox) {
        cxtxtdt5 = moneyform::PickerBox("cxtxtdt5", this);
        btn13 = formrows::PickButton("btn13", this, QStringLiteral("选择账户"));
    }
    // The amount box's object name must match the kind's enterMoves: cxclcdt3 in the loan and
    // other kinds, cxclcdt1 in Tt_yh_cq.
    amountBox = moneyform::AmountBox(partnerBox ? "cxclcdt3" : "cxclcdt1", this);
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), this);
    cxdtdt1->setNullable(true);
    cxtxtdt3 = formrows::Box(QStringLiteral("cxtxtdt3"), this);
    cxtxtdt4 = formrows::Box(QStringLiteral("cxtxtdt4"), this);

    // row counts grid rows. With a partner box, row 0 holds handler and partner, row 1 holds
    // account and amount (row is not advanced for the amount), row 2 holds date and 结算票号, and row
    // 3 the summary. Without one, row 0 holds handler and the account in cxtxtdt1, row 1 holds
    // only the amount in column 1, and rows 2 and 3 are as before.
    int row = 0;
    formrows::Place(form, row, 0, QStringLiteral("经办人"), formrows::FieldRow(cxtxtdt2, {btn3}, false));
    if (partnerBox) {
        formrows::Place(form, row, 1, QStringLiteral("对方单位"), formrows::FieldRow(cxtxtdt1, {btn2}, false));
        // The account and amount labels get empty text here; rbClick fills them from the current
        // choice.
        accountLabel = formrows::Place(form, ++row, 0, QString(), formrows::FieldRow(cxtxtdt5, {btn13}, false));
    } else {
        accountLabel = formrows::Place(form, row, 1, QString(), formrows::FieldRow(cxtxtdt1, {btn2}, false));
    }
    accountLabel->setObjectName(QStringLiteral("lbl1"));
    amountLabel = formrows::Place(form, partnerBox ? row : ++row, 1, QString(), amountBox);
    amountLabel->setObjectName(QStringLiteral("lbl2"));
    formrows::Place(form, ++row, 0, QStringLiteral("发生日期"), cxdtdt1);
    formrows::Place(form, row, 1, QStringLiteral("结算票号"), cxtxtdt4);
    formrows::Place(form, ++row, 0, m_kind.summaryCaption, cxtxtdt3);
    root->addLayout(form);

    auto* buttons = new QHBoxLayout;
    rzbtbtn1 = formrows::AddButton(buttons, "rzbtbtn1", QStringLiteral("明细"), this);
    btn12 = formrows::AddButton(buttons, "btn12", QStringLiteral("报表设计"), this);
    btn10 = formrows::AddButton(buttons, "btn10", QStringLiteral("帮助"), this);
    buttons->addStretch(1);
    // The save button's object name comes from m_kind.saveControl: btn4 by default and rzbtbtnbtn4
    // in the loan kinds. That is the name their enterMoves send the focus to.
    saveButton = formrows::Button(m_kind.saveControl, QStringLiteral("保存"), this);
    buttons->addWidget(saveButton);
    btn1 = formrows::AddButton(buttons, "btn1", QStringLiteral("退出"), this);
    root->addLayout(buttons);
    // rbClick runs once before the signals are connected, so the labels show rb1's choice from the
    // start; it needs accountLabel and amountLabel set above.
    rbClick();

    connect(rb1, &QRadioButton::clicked, this, &CashWindow::rbClick);
    connect(rb2, &QRadioButton::clicked, this, &CashWindow::rbClick);
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([this] { btn3Click(); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] { btn2Click(); }));
    // btn13 is connected only when it was built.
    if (btn13) connect(btn13, &QPushButton::clicked, this, GuardedSlot([this] { btn13Click(); }));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(rzbtbtn1, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn1Click(); }));
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    // Exit closes the dialog as rejected, so nothing is posted.
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
}

// Spontaneous show events come from outside the application, such as a restore after minimizing.
// Those, and every show after the first, skip FormShow, so the date and focus are set once per
// window.
void CashWindow::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    FormShow();
}

// Sets the date box to Today() and focuses the child whose object name is m_kind.startFocus; if no
// child has that name, the focus stays where it is.
void CashWindow::FormShow() {
    cxdtdt1->setDate(Today());
    if (auto* w = findChild<QWidget*>(m_kind.startFocus)) w->setFocus();
}

// Returns index 1 only when rb2 is checked and a second choice exists, otherwise 0. For example,
// in Tt_dwjc with rb2 checked it returns the 收回 choice. A kind must hold at least one choice, as
// each Kind here does.
const CashChoice& CashWindow::choice() const {
    return m_kind.choices[rb2->isChecked() && m_kind.choices.size() > 1 ? 1 : 0];
}

// The account is cxtxtdt5 where a partner box exists, and cxtxtdt1 in Tt_yh_cq.
QLineEdit* CashWindow::account() const {
    return cxtxtdt5 ? cxtxtdt5 : cxtxtdt1;
}

// Relabels both boxes from the current choice; in Tt_dwjr, clicking rb2 shows 还款账户 and 还款金额.
void CashWindow::rbClick() {
    accountLabel->setText(choice().accountLabel);
    amountLabel->setText(choice().amountLabel);
}

// Fills the handler box only when the staff picker returns a pick; a cancelled picker leaves the
// box and the focus unchanged.
void CashWindow::btn3Click() {
    if (const std::optional<StaffPick> pick = RunPicker(m_kind.staff, this)) {
        cxtxtdt2->setText(pick->name);
        cxtxtdt2->setFocus();
    }
}

// Where accountPartner is set, cxtxtdt1 is the account box, so btn2 opens the account picker
// through btn13Click instead of the partner picker. Otherwise a partner pick fills cxtxtdt1
// without moving the focus.
void CashWindow::btn2Click() {
    if (m_kind.accountPartner) {
        btn13Click();
        return;
    }
    if (const std::optional<PartnerPick> pick = RunPicker(m_kind.partner, this))
        cxtxtdt1->setText(pick->name);
}

void CashWindow::btn13Click() {
    // account() sends the name to whichever box holds the account in this kind, then the focus
    // moves on to the amount.
    if (const std::optional<AccountPick> pick = RunPicker(m_kind.account, this)) {
        account()->setText(pick->name);
        amountBox->setFocus();
    }
}

// Runs the steps of m_kind.checks in their order and returns the first failure as a Refusal naming
// the box's HeaderRole, or nullopt when every step passes. Box texts are trimmed, so a box holding
// only spaces counts as empty. The order decides which message is shown: the loan kinds report an
// empty partner before an empty handler.
std::optional<Refusal> CashWindow::check(const CashChoice& c) const {
    const auto empty = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    for (const CashCheck step : m_kind.checks) {
        switch (step) {
        case CashCheck::Handler:
            if (empty(cxtxtdt2)) return Refusal{QStringLiteral("请选择有效【经办人】"), HeaderRole::Handler};
            break;
        case CashCheck::Partner:
            if (empty(cxtxtdt1)) return Refusal{QStringLiteral("请选择有效【对方单位】"), HeaderRole::Partner};
            break;
        // The trimmed account text is looked up through t_dm->con1. The message comes from the
        // current choice, e.g. 请选择有效【取出账户】 when rb2 is checked in Tt_yh_cq.
        case CashCheck::Account:
            // An account that is gone is refused like an empty box.
            if (!MoneyAccountExists(t_dm->con1, account()->text().trimmed()))
                return Refusal{c.accountMessage, HeaderRole::Account};
            break;
        case CashCheck::Amount: {
            // Text that AmountOf cannot read as a number is refused with a message built from the
            // amount label's current text. A value of exactly 0 gets the choice's amountMessage.
            // Only these two cases are refused here.
            const std::optional<double> amount = moneyform::AmountOf(amountBox);
            if (!amount) return Refusal{InvalidNumberText(amountLabel->text()), HeaderRole::Paid};
            if (*amount == 0) return Refusal{c.amountMessage, HeaderRole::Paid};
            break;
        }
        }
    }
    return std::nullopt;
}

void CashWindow::save() {
    // The date boxes are checked before anything is read; on failure the dialog stays open.
    if (!CheckDateBoxes(this)) return;
    // c refers into m_kind.choices, which lives as long as the window, so the check lambda below
    // may hold it by reference.
    const CashChoice& c = choice();
    CashOperation op;
    op.movement = c.movement;
    op.accountPartner = m_kind.accountPartner;
    // Only windows with a partner box store a partner; Tt_yh_cq leaves op.partner at its default.
    if (!m_kind.accountPartner) op.partner = cxtxtdt1->text().trimmed();
    op.handler = cxtxtdt2->text().trimmed();
    op.account = account()->text().trimmed();
    // Text that is not a number becomes 0 here; the Amount step of check is what refuses it.
    op.amount = moneyform::AmountOf(amountBox).value_or(0);
    op.date = cxdtdt1->date();
    op.remark = cxtxtdt3->text().trimmed();
    // Maps each HeaderRole a Refusal can name to its box, for ShowOutcome. In Tt_yh_cq both
    // Partner and Account resolve to cxtxtdt1.
    const RoleBoxes boxes{{HeaderRole::Handler, cxtxtdt2},
                          {HeaderRole::Partner, cxtxtdt1},
                          {HeaderRole::Account, account()},
                          {HeaderRole::Paid, amountBox}};
    // check() is reached only through the lambda given to PostCashOperation. If ShowOutcome
    // returns false, the dialog stays open with the boxes as they were.
    if (!moneyform::ShowOutcome(PostCashOperation(t_dm->con1, op, [this, &c] { return check(c); }), boxes))
        return;
    Msg().showMessage(QStringLiteral("操作成功"));
    // accept() closes the dialog as accepted after the success message.
    accept();
}

// Needs a non-empty cxtxtdt1 (the partner, or the account in Tt_yh_cq) and the 收支一览表 right. The
// request carries m_kind.historyMode and the trimmed text, which Tt_sz_detail's firstQuery reads
// as partner.
void CashWindow::rzbtbtn1Click() {
    if (cxtxtdt1->text().trimmed().isEmpty()) return;
    if (!CheckRight(QStringLiteral("收支一览表"))) return;
    OpenWithRequest(CashJournalRequest{m_kind.historyMode, cxtxtdt1->text().trimmed()}, this);
}

// The base handler runs first, then only Enter is handled. The focused widget's object name is
// looked up in m_kind.enterMoves. On a match, key is set to 0 so the key goes no further, and the
// target is found by findChild. If nothing matches, the key is left as it was. For example, in
// Tt_dwjr, Enter in cxtxtdt1 goes through PickerBoxEnter with btn2Click and cxtxtdt5 as next.
void CashWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    for (const auto& [from, to] : m_kind.enterMoves) {
        if (focus->objectName() != from) continue;
        key = 0;
        QWidget* next = findChild<QWidget*>(to);
        // Picker boxes go through PickerBoxEnter with their picker slot. cxtxtdt5 is nullptr in
        // Tt_yh_cq, so it never equals the non-null focus there. A plain widget whose target is
        // not found keeps the focus.
        if (focus == cxtxtdt2)
            moneyform::PickerBoxEnter(cxtxtdt2, GuardedSlot([this] { btn3Click(); }), next);
        else if (focus == cxtxtdt1)
            moneyform::PickerBoxEnter(cxtxtdt1, GuardedSlot([this] { btn2Click(); }), next);
        else if (focus == cxtxtdt5)
            moneyform::PickerBoxEnter(cxtxtdt5, GuardedSlot([this] { btn13Click(); }), next);
        else if (next)
            next->setFocus();
        return;
    }
}

namespace {

// Turns UTF-8 literals into a CashChoice in the field order of the struct; the inner braces build
// the CashMovement from jslx, ywlx, flow and szxm. The two messages default to the generic account
// and amount prompts.
CashChoice Choice(const char* caption, const char* accountLabel, const char* amountLabel, const char* jslx,
                  const char* ywlx, MoneyFlow flow, const char* szxm, const char* accountMessage = "请选择有效【账户】",
                  const char* amountMessage = "请输入操作金额") {
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {s(caption), s(accountLabel), s(amountLabel), {s(jslx), s(ywlx), flow, s(szxm)}, s(accountMessage),
            s(amountMessage)};
}

// Object names are converted with QLatin1String, so these names must stay Latin-1.
QList<QPair<QString, QString>> Moves(std::initializer_list<std::pair<const char*, const char*>> moves) {
    QList<QPair<QString, QString>> list;
    for (const auto& [from, to] : moves) list.append({QLatin1String(from), QLatin1String(to)});
    return list;
}

// Borrowing and lending share their boxes, order and keys.
CashKind LoanKind(const char* title, CashChoice first, CashChoice second, int mode, int staffMode, int historyMode) {
    CashKind k;
    k.title = QString::fromUtf8(title);
    k.choices = {std::move(first), std::move(second)};
    // The staff picker gets staffMode; the partner and account pickers share mode.
    k.staff = {staffMode};
    k.partner = {mode};
    k.account = {mode};
    k.historyMode = historyMode;
    k.saveControl = QStringLiteral("rzbtbtnbtn4");
    // Loan windows start in the partner box, and their checks test it first.
    k.startFocus = QStringLiteral("cxtxtdt1");
    k.checks = {CashCheck::Partner, CashCheck::Handler, CashCheck::Account, CashCheck::Amount};
    // Enter runs cxtxtdt1, cxtxtdt5, cxclcdt3, cxtxtdt2, cxtxtdt3, then the save button. From the
    // date box it goes to cxtxtdt3, and from cxtxtdt4 to the save button.
    k.enterMoves = Moves({{"cxtxtdt2", "cxtxtdt3"}, {"cxtxtdt1", "cxtxtdt5"}, {"cxtxtdt5", "cxclcdt3"},
                          {"cxclcdt3", "cxtxtdt2"}, {"cxtxtdt3", "rzbtbtnbtn4"}, {"cxtxtdt4", "rzbtbtnbtn4"},
                          {"cxdtdt1", "cxtxtdt3"}});
    return k;
}

// Other income and expense share theirs.
CashKind OtherKind(const char* title, CashChoice only, int mode, int staffMode, int historyMode,
                   const char* summaryCaption) {
    CashKind k;
    k.title = QString::fromUtf8(title);
    // One choice, so both radio buttons are hidden and choice() always returns it.
    k.choices = {std::move(only)};
    k.staff = {staffMode};
    k.partner = {mode};
    k.account = {mode};
    k.historyMode = historyMode;
    // summaryCaption labels the cxtxtdt3 row, e.g. 收入摘要.
    k.summaryCaption = QString::fromUtf8(summaryCaption);
    k.startFocus = QStringLiteral("cxtxtdt2");
    k.checks = {CashCheck::Handler, CashCheck::Partner, CashCheck::Account, CashCheck::Amount};
    // Enter runs cxtxtdt2, cxtxtdt1, cxtxtdt3, cxtxtdt5, cxclcdt3, then btn4, the default save
    // button name.
    k.enterMoves = Moves({{"cxtxtdt2", "cxtxtdt1"}, {"cxtxtdt1", "cxtxtdt3"}, {"cxtxtdt5", "cxclcdt3"},
                          {"cxclcdt3", "btn4"}, {"cxtxtdt3", "cxtxtdt5"}, {"cxtxtdt4", "btn4"},
                          {"cxdtdt1", "cxtxtdt2"}});
    return k;
}

} // namespace

// Kind() is static, so it can build the CashKind before the base is constructed.
Tt_yh_cq::Tt_yh_cq(QWidget* parent) : CashWindow(Kind(), parent) {}

CashKind Tt_yh_cq::Kind() {
    CashKind k;
    k.title = QStringLiteral("账户存取");
    // No partner box: cxtxtdt1 takes the account, the partner picker request stays default, and
    // btn2 opens the account picker.
    k.accountPartner = true;
    k.choices = {Choice("存入", "存入账户", "存入金额", "存入", "银行存取", MoneyFlow::In, "账户存入",
                        "请选择有效【存入账户】", "请输入存入金额"),
                 Choice("取出", "取出账户", "取出金额", "取出", "银行存取", MoneyFlow::Out, "账户取出",
                        "请选择有效【取出账户】", "请输入取出金额")};
    k.staff = {18};
    k.account = {14};
    k.historyMode = 3;
    k.startFocus = QStringLiteral("cxtxtdt2");
    // There is no Partner step, since there is no partner box.
    k.checks = {CashCheck::Handler, CashCheck::Account, CashCheck::Amount};
    // There is no move from cxtxtdt5, which this window lacks. Enter runs cxtxtdt2, cxtxtdt1,
    // cxclcdt1, cxtxtdt3, cxtxtdt4, then btn4.
    k.enterMoves = Moves({{"cxtxtdt2", "cxtxtdt1"}, {"cxtxtdt1", "cxclcdt1"}, {"cxclcdt1", "cxtxtdt3"},
                          {"cxtxtdt3", "cxtxtdt4"}, {"cxtxtdt4", "btn4"}, {"cxdtdt1", "cxtxtdt1"}});
    return k;
}

Tt_dwjr::Tt_dwjr(QWidget* parent) : CashWindow(Kind(), parent) {}

CashKind Tt_dwjr::Kind() {
    // rb1 is 借入 with MoneyFlow::In and rb2 is 还款 with MoneyFlow::Out. 10 serves both pickers, 19
    // the staff picker, and 4 is historyMode.
    return LoanKind("对外借入单", Choice("借入", "收款账户", "借入金额", "借入", "对外借入", MoneyFlow::In, "账户借入"),
                    Choice("还款", "还款账户", "还款金额", "还款", "对外借入", MoneyFlow::Out, "账户还款"), 10, 19, 4);
}

Tt_dwjc::Tt_dwjc(QWidget* parent) : CashWindow(Kind(), parent) {}

CashKind Tt_dwjc::Kind() {
    // The directions are reversed from Tt_dwjr: 借出 flows Out and 收回 flows In.
    return LoanKind("对外借出单", Choice("借出", "借出账户", "借出金额", "借出", "对外借出", MoneyFlow::Out, "账户借出"),
                    Choice("收回", "收回账户", "收回金额", "收回", "对外借出", MoneyFlow::In, "账户收款"), 11, 20, 5);
}

Tt_qtsr::Tt_qtsr(QWidget* parent) : CashWindow(Kind(), parent) {}

CashKind Tt_qtsr::Kind() {
    // The empty caption is never seen, since single-choice kinds hide the radio buttons.
    return OtherKind("其它收入单", Choice("", "收入账户", "收入金额", "收入", "其它收入", MoneyFlow::In, "其它收入"), 12,
                     21, 6, "收入摘要");
}

Tt_qtzc::Tt_qtzc(QWidget* parent) : CashWindow(Kind(), parent) {}

CashKind Tt_qtzc::Kind() {
    return OtherKind("其它支出单", Choice("", "支出账户", "支出金额", "支出", "其它支出", MoneyFlow::Out, "其它支出"), 13,
                     22, 7, "支出摘要");
}

REGISTER_WINDOW(Tt_yh_cq)
REGISTER_WINDOW(Tt_dwjr)
REGISTER_WINDOW(Tt_dwjc)
REGISTER_WINDOW(Tt_qtsr)
REGISTER_WINDOW(Tt_qtzc)

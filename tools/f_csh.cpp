/*
 * Builds the data initialisation dialog from the list InitActions returns. Each action gets a
 * button in one of three groups, and actions over a period also get a from picker and a to picker.
 * A click runs runAction, which checks the period and asks the action's confirmation. It then
 * passes the connection, the period and the current user id to RunInitAction behind a wait box and
 * reports the action's own success or failure text. A second page shows t_log_detail, which is
 * reopened on every show, and each show also resets the pickers to the whole of today.
 */
#include "tools/f_csh.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "rules/initialisation.h"
#include "rules/session.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/openers.h"
#include "ui/period.h"
#include "ui/reportdescription.h"
#include "ui/tippanels.h"

namespace {

// The button of each action.
struct ActionButton {
    InitActionId action;
    const char* button;
};
constexpr ActionButton kButtons[] = {
    {InitActionId::System, "rzbtbtn1"},          {InitActionId::Goods, "rzbtbtn2"},
    {InitActionId::Partners, "rzbtbtn3"},        {InitActionId::Users, "rzbtbtn4"},
    {InitActionId::Members, "rzbtbtn5"},         {InitActionId::PurchaseLines, "rzbtbtn6"},
    {InitActionId::SaleLines, "rzbtbtn7"},       {InitActionId::StockTakeLines, "rzbtbtn8"},
    {InitActionId::GainLines, "rzbtbtn9"},       {InitActionId::StockStatus, "rzbtbtn10"},
    {InitActionId::StockSpread, "rzbtbtn11"},    {InitActionId::ZeroStockStatus, "rzbtbtn12"},
    {InitActionId::ZeroStockSpread, "rzbtbtn13"},
};

const char* buttonOf(InitActionId action) {
    for (const ActionButton& b : kButtons)
        if (b.action == action) return b.button;
    // An action missing from kButtons gets an empty object name.
    return "";
}

} // namespace

Tt_csh::Tt_csh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_csh"));
    setWindowTitle(QStringLiteral("数据初始化"));
    auto* root = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1);

    auto* page = new QWidget(RzPageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* pageLayout = new QHBoxLayout(page);
    QGroupBox* groups[] = {new QGroupBox(QStringLiteral("数据初始化"), page),
                           new QGroupBox(QStringLiteral("批量初始化"), page),
                           new QGroupBox(QStringLiteral("库存初始化"), page)};
    QGridLayout* grids[3];
    for (int i = 0; i < 3; ++i) {
        groups[i]->setObjectName(QStringLiteral("RzGroupBox%1").arg(i + 1));
        grids[i] = new QGridLayout(groups[i]);
        // The middle group, which holds the period actions and their pickers, gets twice the width
        // of each of the other two.
        pageLayout->addWidget(groups[i], i == 1 ? 2 : 1);
    }
    QList<DateBox*> dates;
    for (int i = 1; i <= 8; ++i)
        dates << new DateBox(QStringLiteral("dtp%1").arg(i), i % 2 ? QStringLiteral("起止") : QStringLiteral("终止"),
                             groups[1], DateBox::WithTime);
    dtp1 = dates[0], dtp2 = dates[1], dtp3 = dates[2], dtp4 = dates[3];
    dtp5 = dates[4], dtp6 = dates[5], dtp7 = dates[6], dtp8 = dates[7];

    int row[3] = {0, 0, 0};
    for (const InitAction& action : InitActions()) {
        // The five whole tables first, then the periods, then the stock.
        const int g = action.dated ? 1 : buttons.size() < 5 ? 0 : 2;
        QPushButton* b = formrows::Button(QLatin1String(buttonOf(action.id)), action.caption, groups[g]);
        buttons << b;
        if (action.dated) {
            // The button beside its two pickers, one above the other.
            const auto [from, to] = period(action);
            // The button spans two rows: with row[g] at 0, the from picker sits on row 0, the to
            // picker on row 1, and the next action starts on row 2.
            grids[g]->addWidget(b, row[g], 0, 2, 1);
            grids[g]->addWidget(new QLabel(from->caption(), groups[g]), row[g], 1);
            grids[g]->addWidget(from, row[g]++, 2);
            grids[g]->addWidget(new QLabel(to->caption(), groups[g]), row[g], 1);
            grids[g]->addWidget(to, row[g], 2);
        } else {
            grids[g]->addWidget(b, row[g], 0);
        }
        ++row[g];
        // The action is captured by reference, so each button runs runAction with its own entry
        // from the list.
        connect(b, &QPushButton::clicked, this, [this, &action] { runAction(action); });
    }
    for (QGridLayout* grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
    RzPageControl1->addTab(page, QStringLiteral("系统初始化"));

    cxGrid1 = new DataGrid(QStringLiteral("cxGrid1"), QStringLiteral("cxgrdbtblvwGrid1DBTableView1"));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({ReportText(QStringLiteral("czrq"), QStringLiteral("时间"), 150),
                         ReportText(QStringLiteral("name"), QStringLiteral("操作员"), 100),
                         ReportText(QStringLiteral("czzy"), QStringLiteral("操作内容"), 400)});
    // The footer counts rows by the time column.
    cxGrid1->setFooters({ReportCount(QStringLiteral("czrq"))});
    RzPageControl1->addTab(cxGrid1, QStringLiteral("日志"));

    auto* strip = new QHBoxLayout;
    strip->addStretch();
    btn1 = formrows::AddButton(strip, "btn1", QStringLiteral("退出(Esc)"), this);
    root->addLayout(strip);
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
    AttachTipPanel(this, QStringLiteral("rzgrpbx15"));
}

void Tt_csh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_csh::FormShow() {
    try {
        // If the reload fails, its message is shown and the pickers below are still reset.
        t_dm->log_detail.reopen(QStringLiteral("select * from t_log_detail"));
        cxGrid1->setDataSet(&t_dm->log_detail);
    } catch (const AppError& e) {
        Msg().showMessage(e.message());
    }
    const QDate today = Today();
    // From pickers get the start of today and to pickers its end, so a run with the default period
    // covers today only.
    for (DateBox* from : {dtp1, dtp3, dtp5, dtp7})
        from->setDateTime(DayStart(today));
    for (DateBox* to : {dtp2, dtp4, dtp6, dtp8})
        to->setDateTime(DayEnd(today));
}

// Only the four line actions have pickers, and any other action gets two null pointers, so this
// may be called only for dated actions.
std::pair<DateBox*, DateBox*> Tt_csh::period(const InitAction& action) const {
    switch (action.id) {
    case InitActionId::PurchaseLines:
        return {dtp1, dtp2};
    case InitActionId::SaleLines:
        return {dtp3, dtp4};
    case InitActionId::StockTakeLines:
        return {dtp5, dtp6};
    case InitActionId::GainLines:
        return {dtp7, dtp8};
    default:
        return {nullptr, nullptr};
    }
}

void Tt_csh::runAction(const InitAction& action) {
    QDateTime from, to;
    if (action.dated) {
        const auto [fromBox, toBox] = period(action);
        from = fromBox->dateTime();
        to = toBox->dateTime();
        // The message does not say which picker is wrong, so focus goes to the invalid one, or to
        // the from picker when both are invalid.
        if (!from.isValid() || !to.isValid()) {
            Msg().showMessage(QStringLiteral("请输入正确的起止日期"));
            (from.isValid() ? toBox : fromBox)->setFocus();
            return;
        }
    }
    // Declining the confirmation leaves the data untouched.
    if (!Msg().askYesNo(action.confirm, QStringLiteral("小提示"))) return;
    try {
        // The wait box lives inside the try, so it closes before either message box, on failure
        // too.
        WaitBox wait(action.wait);
        // Undated actions pass the default-constructed, invalid times from above.
        RunInitAction(t_dm->con1, action, from, to, Login().userId());
    } catch (const AppError&) {
        Msg().showMessage(action.failure);
        return;
    }
    Msg().showMessage(action.success);
}

REGISTER_WINDOW(Tt_csh)

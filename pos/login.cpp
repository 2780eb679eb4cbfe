/*
 * The cashier's sale counter, built on TicketEditor with the sale profile. The constructor adds
 * the remark box, the last sale's due and change, a context menu over the grid, more buttons in
 * the column, and the F2 to F7 keys, then opens the customer display. Scanning, holding, recalling
 * and checkout all go through m_ticket, and the totals are refreshed from it afterwards. A
 * one-second timer keeps the sound queue playing and opens the schedule window for reminders that
 * fall due. CounterOf gives the windows this counter opens a way back to it through their parent
 * widget.
 */
#include "pos/login.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "rules/customerdisplay.h"
#include "rules/settings.h"
#include "rules/speaktime.h"
#include "ui/countercolours.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/picks.h"
#include "ui/windowrequests.h"

// Runs after the TicketEditor constructor has built the head, grid, entry row and totals panel.
// The counter only adds widgets to the layouts the base exposes (m_titleRow, pnl2, m_totalsRow,
// m_switchRow) and fills the button column, which the base constructor leaves empty.
TFrmLogin::TFrmLogin(QWidget* parent) : TicketEditor(TicketKind::Sale, parent) {
    setObjectName(QStringLiteral("FrmLogin"));
    resize(1000, 680);
    btn23 = new QToolButton(this);
    btn23->setObjectName(QStringLiteral("btn23"));
    btn23->setText(QStringLiteral("报时"));
    btn23->setToolTip(QStringLiteral("报时"));
    btn23->setFocusPolicy(Qt::NoFocus);
    m_titleRow->addWidget(btn23);

    cxlbl8 = formrows::Label(QStringLiteral("cxlbl8"), QStringLiteral("摘要"), pnl2);
    cxtxtdt2 = formrows::Box(QStringLiteral("cxtxtdt2"), pnl2);
    // The salesperson, date and remark fields continue the head's second row after the strategy,
    // in this order from left to right. Each caption is followed by its field, and the field spans
    // the given number of columns.
    addHeadField(cxlbl9, formrows::FieldRow(cxtxtdt5, {btn9}, false));
    addHeadField(cxlbl10, cxdtdt1, 2);
    addHeadField(cxlbl8, cxtxtdt2, 3);

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    const auto item = [this](const char* name, const QString& caption) {
        QAction* a = pm1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    N1 = item("N1", QStringLiteral("修改(F9)"));
    N2 = item("N2", QStringLiteral("删除(F10)"));
    N3 = item("N3", QStringLiteral("整单作废(F11)"));
    pm1->addSeparator();
    N5 = item("N5", QStringLiteral("满额促销"));
    N6 = item("N6", QStringLiteral("设为赠品"));
    // With a custom context menu policy, the view emits customContextMenuRequested, and the
    // connection further down pops pm1 at the clicked point.
    cxgrd1->view()->setContextMenuPolicy(Qt::CustomContextMenu);

    RzBitBtn1 = columnButton("RzBitBtn1", QStringLiteral("挂单(F2)"));
    RzBitBtn2 = columnButton("RzBitBtn2", QStringLiteral("取单(F3)"));
    RzBitBtn4 = columnButton("RzBitBtn4", QStringLiteral("退货(F6)"));
    rzbtbtn10 = columnButton("rzbtbtn10", QStringLiteral("会员赠品"));
    rzbtbtn11 = columnButton("rzbtbtn11", QStringLiteral("满额促销"));
    rzbtbtn6 = columnButton("rzbtbtn6", QStringLiteral("收银设置"));
    rzbtbtn13 = columnButton("rzbtbtn13", QStringLiteral("日程提醒"));
    rzbtbtn12 = columnButton("rzbtbtn12", QStringLiteral("无码销售"));
    // The button still gets its place and its click handler below; it just starts hidden.
    rzbtbtn12->setVisible(false);
    // The ticket buttons (settle, edit, delete, void) go first. The top list follows, then a small
    // gap, then the bottom list. RzBitBtn3, RzBitBtn5, RzBitBtn6, rzbtbtn8, rzbtbtn9 and rzbtbtn3
    // were created by the base constructor.
    fillButtonColumn({RzBitBtn1, RzBitBtn2, RzBitBtn3, RzBitBtn5, RzBitBtn4},
                     {RzBitBtn6, rzbtbtn8, rzbtbtn9, rzbtbtn10, rzbtbtn11, rzbtbtn6, rzbtbtn13, rzbtbtn12, rzbtbtn3});

    cxlbl11 = formrows::Label(QStringLiteral("cxlbl11"), QStringLiteral("上笔小计:"), pnl4);
    lbl5 = formrows::Label(QStringLiteral("lbl5"), QString(), pnl4);
    cxlbl12 = formrows::Label(QStringLiteral("cxlbl12"), QStringLiteral("上笔找零:"), pnl4);
    lbl6 = formrows::Label(QStringLiteral("lbl6"), QString(), pnl4);
    // These labels are filled only by ShowSaleDone, with the due and change of the ticket just
    // settled.
    for (QLabel* l : {lbl5, lbl6}) {
        formrows::SetPixelFont(l, 18, true);
        l->setMinimumWidth(90);
    }
    m_totalsRow->addWidget(cxlbl11);
    m_totalsRow->addWidget(lbl5);
    m_totalsRow->addSpacing(12);
    m_totalsRow->addWidget(cxlbl12);
    m_totalsRow->addWidget(lbl6);
    // The message line goes first in the switch row and takes its stretch. Because it is in
    // m_pickLabels, adding a line through rzbtbtn7Click clears and hides it together with lbl2 and
    // lbl3.
    lbl4 = formrows::Label(QStringLiteral("lbl4"), QString(), pnl6);
    lbl4->setStyleSheet(QStringLiteral("color: red"));
    m_switchRow->insertWidget(0, lbl4, 1);
    m_pickLabels << lbl4;
    formrows::ChainTabOrder({cxtxtdt1, cxtxtdt3, cxtxtdt5, cxdtdt1, cxtxtdt2, cbb1, cxtxtdt4, cxclcdt1, cxclcdt2, rzbtbtn7});

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    // The timer starts in showEvent and stops in hideEvent, so reminders are checked only while
    // the counter is visible.
    tmr1->setInterval(1000);

    connect(btn23, &QToolButton::clicked, this, &TFrmLogin::btn23Click);
    const std::pair<QPushButton*, void (TFrmLogin::*)()> buttons[] = {
        {RzBitBtn1, &TFrmLogin::RzBitBtn1Click}, {RzBitBtn2, &TFrmLogin::RzBitBtn2Click},
        {RzBitBtn4, &TFrmLogin::RzBitBtn4Click}, {rzbtbtn10, &TFrmLogin::rzbtbtn10Click},
        {rzbtbtn11, &TFrmLogin::rzbtbtn11Click}, {rzbtbtn6, &TFrmLogin::rzbtbtn6Click},
        {rzbtbtn13, &TFrmLogin::rzbtbtn13Click}, {rzbtbtn12, &TFrmLogin::rzbtbtn12Click},
    };
    // The handler is copied into the closure; GuardedSlot wraps each click.
    for (const auto& [b, handler] : buttons)
        connect(b, &QPushButton::clicked, this, GuardedSlot([this, handler = handler] { (this->*handler)(); }));
    // The menu items reuse the base's edit (F9), delete (F10) and void (F11) handlers and the
    // counter's promotion handler, so menu and keys behave the same.
    connect(N1, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(N2, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn5Click(); }));
    connect(N3, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn4Click(); }));
    connect(N5, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn11Click(); }));
    connect(N6, &QAction::triggered, this, GuardedSlot([this] { N6Click(); }));
    connect(cxgrd1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm1->popup(cxgrd1->view()->viewport()->mapToGlobal(at)); });
    connect(tmr1, &QTimer::timeout, this, GuardedSlot([this] { tmr1Timer(); }));

    onKey(Qt::Key_F2, [this] { RzBitBtn1Click(); });
    onKey(Qt::Key_F3, [this] { RzBitBtn2Click(); });
    onKey(Qt::Key_F4, [this] { RzBitBtn3Click(); });
    onKey(Qt::Key_F5, [this] { RzBitBtn5Click(); });
    onKey(Qt::Key_F6, [this] { RzBitBtn4Click(); });
    // An empty action still registers the key: FormKeyDown finds it, sets the key to 0 and runs
    // nothing, so F7 is swallowed here.
    onKey(Qt::Key_F7, {});
    // Enter in the remark box or in the grid sends the cursor back to the code box, ready for the
    // next scan.
    for (QWidget* w : {static_cast<QWidget*>(cxtxtdt2), static_cast<QWidget*>(cxgrd1->view())})
        onEnter(w, [this] { cxtxtdt4->setFocus(); });

    // The display is opened once, here; hideEvent closes it.
    Guarded([] { OpenCustomerDisplay(t_dm->con1); });
}

TFrmLogin::~TFrmLogin() = default;

void TFrmLogin::showEvent(QShowEvent* event) {
    TicketEditor::showEvent(event);
    // Reminders are counted from the moment the counter is shown. The base showEvent has already
    // run FormShow by this point.
    m_clock.start(Now());
    tmr1->start();
}

void TFrmLogin::hideEvent(QHideEvent* event) {
    // The timer is stopped before the display is closed, so no tick runs against a closed display.
    tmr1->stop();
    CloseCustomerDisplay();
    TicketEditor::hideEvent(event);
}

void TFrmLogin::FormShow() {
    // This counts the rows of the held-ticket table, not the tickets. For example, 3 held rows
    // give "您有3条挂单商品…", and 0 rows give an empty message line.
    const int held = t_dm->con1.scalar(QStringLiteral("select count(*) as gdsl from t_sale_gdqd")).toInt();
    lbl4->setText(held > 0 ? QStringLiteral("您有%1条挂单商品,请即时销单！").arg(held) : QString());
    lbl4->setVisible(true);
    // The base FormShow reads settings (which ends in readOwnSettings), resets the date, reopens
    // the ticket, refreshes the totals and focuses the code box.
    TicketEditor::FormShow();
    ShowDisplayIdle();
}

void TFrmLogin::readOwnSettings() {
    const QString shop = ShopName(t_dm->con1);
    // When ShopName returns kNoShopName, the title becomes that text, then "-", then the profile
    // title; otherwise the title is the shop name alone.
    cxlbl5->setText(shop == kNoShopName ? shop + QLatin1Char('-') + m_profile.title : shop);
    PaintCounterBackground(this, CounterBackgroundSetting());
    PaintCounterText(this, CounterTextSetting());
}

CounterSale TFrmLogin::ReadCounterSale() const {
    // Values are given in CounterSale's declared order. The voice switch cxchckbx2 is not part of
    // it.
    return {cxdtdt1->date(),        cxtxtdt7->text().trimmed(), cxtxtdt5->text().trimmed(),
            cxtxtdt2->text().trimmed(), cxtxtdt3->text().trimmed(), cxchckbx1->isChecked(),
            cxchckbx3->isChecked()};
}

ScanInput TFrmLogin::ReadScanInput() const {
    // The text is taken untrimmed, in ScanInput's order: code, strategy, card, lookup mode.
    return {cxtxtdt4->text(), cxtxtdt3->text(), cxtxtdt7->text(), cbb1->currentText()};
}

void TFrmLogin::ShowLookupPick(const StockLookupPick& pick) {
    // For the sale kind, lbl2 is m_goodsNumber and lbl3 is the store; rzbtbtn7Click reads both
    // when the line is added.
    lbl2->setText(QString::number(pick.goodsid));
    lbl3->setText(pick.store);
    cxclcdt2->setText(pick.price);
    lbl4->setText(pick.message);
    lbl4->setVisible(true);
    // Quantity "1" is selected, so the cashier's first keystroke replaces it.
    cxclcdt1->setText(QStringLiteral("1"));
    cxclcdt1->selectAll();
    cxclcdt1->setFocus();
}

void TFrmLogin::ShowCounterMember(const std::optional<CounterMember>& member) {
    showMember(member);
}

void TFrmLogin::ShowRecalled(const HeldHeader& header) {
    // A card that no member holds yields nullopt, which shows an empty member with points and
    // discount "0".
    ShowCounterMember(MemberByCard(t_dm->con1, header.card));
    cxtxtdt3->setText(header.strategy);
    cxtxtdt5->setText(header.salesperson);
}

void TFrmLogin::ClearCounterCustomer() {
    ShowCounterMember(std::nullopt);
    // The strategy, the date and the switches are left as they are for the next customer.
    cxtxtdt2->clear();
    cxtxtdt5->clear();
}

void TFrmLogin::ShowSaleDone(const QString& due, const QString& change) {
    lbl5->setText(due);
    lbl6->setText(change);
    // The total boxes are set to "0" directly rather than through RefreshTotals.
    cxtxtdt8->setText(QStringLiteral("0"));
    cxtxtdt9->setText(QStringLiteral("0"));
    ClearCounterCustomer();
    cxtxtdt4->setFocus();
}

void TFrmLogin::btn4Click() {
    const ScanResult r = m_ticket.scan(ReadScanInput());
    // Any message from the scan is shown before the cursor moves.
    if (!r.message.isEmpty()) Msg().showMessage(r.message);
    switch (r.step) {
    case ScanStep::NoStrategy:
        cxtxtdt3->setFocus();
        return;
    case ScanStep::UnknownStrategy:
        cxtxtdt3->clear();
        cxtxtdt3->setFocus();
        return;
    case ScanStep::Lookup:
        lookUp();
        return;
    case ScanStep::NotInStock:
    case ScanStep::SaleForbidden:
        cxtxtdt4->setFocus();
        cxtxtdt4->selectAll();
        return;
    // Only Added and NoGoods fall through to the totals refresh; every other step returns without
    // one.
    case ScanStep::Added:
        cxtxtdt4->clear();
        cxtxtdt4->setFocus();
        break;
    case ScanStep::NoGoods:
        break;
    }
    RefreshTotals();
}

void TFrmLogin::lookUp() {
    const ScanInput input = ReadScanInput();
    // The first argument 3 is passed as given. The pick, if any, fills the entry row but does not
    // add a line yet.
    const std::optional<StockLookupPick> pick =
        RunPicker(StockLookupRequest{3, input.lookupMode, input.code, input.strategy, input.card}, this);
    if (pick) ShowLookupPick(*pick);
}

// rzbtbtn7Click calls this before it clears the entry boxes, so the price box still holds the
// added line's price.
void TFrmLogin::lineAdded() { ShowOnDisplay(DisplayLamp::Price, cxclcdt2->text().trimmed()); }

void TFrmLogin::cxtxtdt1Change() {
    const QString name = cxtxtdt1->text();
    // Each change of the member name looks up a member by name. Only the details are written,
    // through showMemberDetails, so the name box is not set again.
    showMemberDetails(MemberByName(t_dm->con1, name));
}

void TFrmLogin::RzBitBtn1Click() {
    // Reopening reloads the work table, so an empty ticket holds nothing and shows no wait box.
    m_ticket.open();
    if (!m_ticket.hasLines()) return;
    const CounterSale sale = ReadCounterSale();
    try {
        // The wait box lives inside the try block, so it is gone before any failure message
        // appears.
        const WaitBox wait(QStringLiteral("正在挂单数据！请稍候..."));
        HeldTickets(t_dm->con1).hold({sale.card, sale.strategy, sale.salesperson}, Now());
    } catch (const AppError&) {
        Msg().showMessage(QStringLiteral("挂单失败！"));
        // On failure the ticket is reloaded and the customer boxes stay filled, so the hold can
        // simply be tried again.
        m_ticket.open();
        RefreshTotals();
        return;
    }
    // Only a hold that has committed takes the customer away from the counter.
    m_ticket.open();
    ClearCounterCustomer();
    RefreshTotals();
}

void TFrmLogin::RzBitBtn2Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_sale_gdqd")}); }

void TFrmLogin::RzBitBtn4Click() {
    run({QStringLiteral("零售退回"), RefusalEnding::B, {}, nullptr, 0, QStringLiteral("Tt_sale_ls_th")});
}

void TFrmLogin::rzbtbtn1Click() {
    // Reopening first makes hasLines reflect the table as stored; with no lines no checkout window
    // opens.
    m_ticket.open();
    RefreshTotals();
    if (!m_ticket.hasLines()) return;
    run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_lsjs")});
    // The grid shows the ticket as the checkout left it: emptied by a sale, unchanged otherwise.
    m_ticket.open();
    RefreshTotals();
}

void TFrmLogin::rzbtbtn10Click() {
    OpenWithRequest(GiftRedemptionRequest{2, cxtxtdt7->text()}, this);
}

void TFrmLogin::rzbtbtn11Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_mecx")}); }

void TFrmLogin::rzbtbtn6Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_jcsz")}); }

// The schedule window is opened with rc_mode 1 from this button. remind opens it with 2.
void TFrmLogin::rzbtbtn13Click() { run({{}, RefusalEnding::A, {}, &rc_mode, 1, QStringLiteral("Tt_rc")}); }

void TFrmLogin::rzbtbtn12Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_sale_wm")}); }

void TFrmLogin::btn23Click() { SpeakTime(); }

void TFrmLogin::N6Click() {
    // With an empty ticket there is no current line to mark.
    if (!m_ticket.hasLines()) return;
    m_ticket.makeCurrentGift();
    RefreshTotals();
}

void TFrmLogin::tmr1Timer() {
    // The sound queue advances on every tick, even while a reminder window is open.
    if (SoundPlayerStopped()) PlayNextSound();
    // One reminder at a time: the span stays open until it has been shown, so none is lost meanwhile.
    if (m_reminding) return;
    // The clock hands out the interval since its last span. An empty interval (upTo not after
    // after) ends the tick without a query.
    const ReminderSpan span = m_clock.next(Now());
    if (span.upTo <= span.after) return;
    ReopenDueReminders(t_dm->rccx, span);
    // rccx holds the reminders ReopenDueReminders found for the span; the window opens only when
    // there is at least one.
    if (!t_dm->rccx.isEmpty()) remind(span);
}

void TFrmLogin::remind(const ReminderSpan& span) {
    m_reminding = true;
    // The scope guard clears m_reminding even when run throws, so later ticks can remind again.
    const auto done = qScopeGuard([this] { m_reminding = false; });
    PlayReminderSound();
    // The span is stored before the schedule window opens in mode 2.
    reminder_span = span;
    run({{}, RefusalEnding::A, {}, &rc_mode, 2, QStringLiteral("Tt_rc")});
}

TFrmLogin* CounterOf(QWidget* window) {
    // A null window gives null, and so does a parent that is not a TFrmLogin.
    return window ? qobject_cast<TFrmLogin*>(window->parentWidget()) : nullptr;
}

REGISTER_WINDOW(TFrmLogin)

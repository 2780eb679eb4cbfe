/*
 * The shared body of the sale and return counters, driven by a TicketProfile: a title row, a head
 * with member, strategy and salesperson, a line grid on the kind's work table with sum and count
 * footers, a button column, an entry row, totals and switches. Function keys and Enter go through
 * FormKeyDown: registered keys first, then Enter rules matched by the focused widget. Showing runs
 * FormShow, which reads settings, resets the date, reopens m_ticket and refreshes the totals. A
 * picked goods becomes a line through rzbtbtn7Click. Subclasses place head fields and fill the
 * button column, and supply btn4Click, readOwnSettings and lineAdded.
 */
#include "pos/ticketeditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "rules/cashdrawer.h"
#include "rules/pricelookup.h"
#include "rules/settings.h"
#include "ui/boxkeys.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/tippanels.h"

namespace {

// The ini section for every counter setting, which is also handed to both strategy pickers.
const QString kSale = QStringLiteral("SALE");

// The designed colours of the panels, kept while the counter's settings name none.
const QColor kPanelColour(0xA6, 0xCA, 0xF0);

// Money columns get the "0.00" format; others get none.
GridColumn Column(const char* field, const char* caption, int width, bool money = false) {
    return {QLatin1String(field), QString::fromUtf8(caption), width, money ? QStringLiteral("0.00") : QString()};
}

// Any kind other than Sale uses the return work table.
DataSet& LinesOf(TicketKind kind) { return kind == TicketKind::Sale ? t_dm->sale : t_dm->salelsth; }

void FixWidths(std::initializer_list<std::pair<QWidget*, int>> widths) {
    for (const auto& [w, width] : widths)
        w->setFixedWidth(width);
}

// The line editor's profile of both: the work table, the remark box and no reference prices.
LineEditorProfile TicketLines(int mode, DataSet Tt_dm::*lines, LineRemark remark, bool lineStore) {
    LineEditorProfile p;
    p.mode = mode;
    p.lines = lines;
    p.remark = remark;
    p.lineStore = lineStore;
    p.referencePrices = false;
    p.refresh = LineRefresh::AfterMessage;
    return p;
}

} // namespace

// Both profiles are function-local statics built on first call, so the returned reference stays
// valid for the program's life. Any kind other than Sale gets the return profile.
const TicketProfile& TicketProfileOf(TicketKind kind) {
    static const TicketProfile sale{
        TicketKind::Sale,
        QStringLiteral("POS零售出库单"),
        QStringLiteral("RzGroupBox8"),
        QString(),
        QStringLiteral("零售结算(F8)"),
        QStringLiteral("修改数量、单价/折扣(F9)"),
        QStringLiteral("删除单行(F10)"),
        QStringLiteral("整单作废(F11)"),
        QStringLiteral("加入零售单"),
        {Column("goodsid", "代号", 50), Column("goods", "商品名称", 170), Column("spec", "规格", 70),
         Column("unit", "单位", 40), Column("bqj", "标签价", 60, true), Column("price", "实销价", 60, true),
         Column("total", "数量", 55, true), Column("amount", "金额", 70, true), Column("dpzk", "单品折扣", 60),
         Column("bz", "备注", 120)},
        MemberPickRequest{2},
        StrategyPickRequest{3, false, kSale, QStringLiteral("JIAGECELUE")},
        StaffPickRequest{9},
        TicketLines(7, &Tt_dm::sale, LineRemark::Discount, true),
        2,
        2,
        4,
        {.memberBoxes = {MemberBox::Card, MemberBox::Points, MemberBox::Level, MemberBox::Discount},
         .totals = TicketPlace::UnderEntry,
         .totalsColour = Qt::red,
         .settleFirst = true,
         .reports = TicketPlace::ButtonColumn,
         .exit = TicketPlace::ButtonColumn}};
    static const TicketProfile ret{
        TicketKind::Return,
        QStringLiteral("POS零售退回单"),
        QStringLiteral("RzGroupBox9"),
        QStringLiteral("TH"),
        QStringLiteral("退回结算(F8)"),
        QStringLiteral("修改(F9)"),
        QStringLiteral("删除(F10)"),
        QStringLiteral("作废(F11)"),
        QStringLiteral("加入退回单"),
        {Merged(Column("goodsid", "代号", 50)), Column("goods", "商品名称", 170), Column("spec", "规格", 70),
         Column("unit", "单位", 40), Column("company", "厂家/产地", 90), Column("price", "退回价", 60, true),
         Column("total", "数量", 55, true), Column("amount", "金额", 70, true), Column("bz", "备注", 120)},
        MemberPickRequest{3},
        StrategyPickRequest{4, false, kSale, QStringLiteral("THJIAGECELUE")},
        StaffPickRequest{10},
        TicketLines(8, &Tt_dm::salelsth, LineRemark::GoodsRemark, false),
        3,
        4,
        5,
        {.memberBoxes = {MemberBox::Points, MemberBox::Level, MemberBox::Card, MemberBox::Discount},
         .totals = TicketPlace::ButtonColumn,
         .totalsColour = Qt::blue,
         .settleFirst = false,
         .reports = TicketPlace::UnderEntry,
         .exit = TicketPlace::Foot}};
    return kind == TicketKind::Sale ? sale : ret;
}

TicketEditor::TicketEditor(TicketKind kind, QWidget* parent)
    : Tt_base_1(parent), m_profile(TicketProfileOf(kind)), m_ticket(t_dm->con1, LinesOf(kind), kind) {
    setWindowTitle(m_profile.title);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);
    m_titleRow = new QHBoxLayout();
    cxlbl5 = formrows::Label(QStringLiteral("cxlbl5"), m_profile.title, this);
    formrows::SetPixelFont(cxlbl5, 22, true);
    cxlbl5->setStyleSheet(QStringLiteral("color: blue"));
    cxlbl5->setAlignment(Qt::AlignCenter);
    m_titleRow->addWidget(cxlbl5, 1);
    root->addLayout(m_titleRow);

    // buildHead runs before buildEntry, and buildFooter runs after the column buttons exist,
    // because buildFooter may place the report buttons.
    buildHead();
    root->addWidget(pnl2);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(3);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrd1DBTableView1"), this);
    cxgrd1->setColumns(m_profile.columns);
    cxgrd1->setFooters({{QStringLiteral("total"), GridFooter::Kind::Sum, QStringLiteral("0.00")},
                        {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                        {QStringLiteral("amount"), GridFooter::Kind::Sum, QStringLiteral("0.00")}});
    cxgrd1->setDataSet(&LinesOf(kind));
    cxgrd1->view()->setFocusPolicy(Qt::ClickFocus);
    middle->addWidget(cxgrd1, 1);
    pnl5 = formrows::Panel(QStringLiteral("pnl5"), this);
    pnl5->setFixedWidth(150);
    m_buttons = new QVBoxLayout(pnl5);
    m_buttons->setContentsMargins(2, 2, 2, 2);
    m_buttons->setSpacing(1);
    // The buttons get pnl5 as parent but no place yet. fillButtonColumn, or buildFooter for the
    // report buttons, puts them in a layout.
    rzbtbtn1 = columnButton("rzbtbtn1", m_profile.settle);
    rzbtbtn1->setFocusPolicy(Qt::TabFocus);
    rzbtbtn1->setMinimumHeight(40);
    formrows::SetPixelFont(rzbtbtn1, 16, true);
    rzbtbtn1->setStyleSheet(QStringLiteral("color: red"));
    rzbtbtn2 = columnButton("rzbtbtn2", m_profile.edit);
    rzbtbtn5 = columnButton("rzbtbtn5", m_profile.remove);
    rzbtbtn4 = columnButton("rzbtbtn4", m_profile.voidAll);
    RzBitBtn3 = columnButton("RzBitBtn3", QStringLiteral("开钱箱(F4)"));
    RzBitBtn5 = columnButton("RzBitBtn5", QStringLiteral("日统计(F5)"));
    RzBitBtn6 = columnButton("RzBitBtn6", QStringLiteral("票据查询"));
    rzbtbtn8 = columnButton("rzbtbtn8", QStringLiteral("会员跟踪"));
    rzbtbtn9 = columnButton("rzbtbtn9", QStringLiteral("会员消费"));
    rzbtbtn3 = columnButton("rzbtbtn3", QStringLiteral("帮助"));
    btn1 = columnButton("btn1", QStringLiteral("退出"));
    middle->addWidget(pnl5);
    root->addLayout(middle, 1);

    buildEntry();
    root->addWidget(pnl3);
    // Both point at the code box. pickOrMoveOn reads these members when Enter is pressed, so a
    // subclass can move them after construction.
    m_afterStrategy = m_afterSalesperson = cxtxtdt4;
    buildFooter();
    const TicketLayout& layout = m_profile.layout;
    // When the totals go in the column, pnl4 stays out of the root layout and fillButtonColumn
    // places it instead.
    if (layout.totals == TicketPlace::UnderEntry) root->addWidget(pnl4);
    root->addWidget(pnl6);
    if (layout.exit == TicketPlace::Foot) {
        auto* foot = new QHBoxLayout();
        foot->addStretch(1);
        foot->addWidget(rzbtbtn3);
        foot->addWidget(btn1);
        root->addLayout(foot);
    }
    // The panels fill their background with the designed colour.
    for (QWidget* w : {pnl2, pnl3, pnl4, pnl5, pnl6}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, kPanelColour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }

    const std::pair<QAbstractButton*, void (TicketEditor::*)()> clicks[] = {
        {btn2, &TicketEditor::btn2Click},         {btn3, &TicketEditor::btn3Click},
        {btn9, &TicketEditor::btn9Click},         {btn4, &TicketEditor::btn4Click},
        {rzbtbtn7, &TicketEditor::rzbtbtn7Click}, {rzbtbtn1, &TicketEditor::rzbtbtn1Click},
        {rzbtbtn2, &TicketEditor::rzbtbtn2Click}, {rzbtbtn5, &TicketEditor::rzbtbtn5Click},
        {rzbtbtn4, &TicketEditor::rzbtbtn4Click}, {RzBitBtn3, &TicketEditor::RzBitBtn3Click},
        {RzBitBtn5, &TicketEditor::RzBitBtn5Click}, {RzBitBtn6, &TicketEditor::RzBitBtn6Click},
        {rzbtbtn8, &TicketEditor::rzbtbtn8Click}, {rzbtbtn9, &TicketEditor::rzbtbtn9Click},
    };
    // The handlers are pointers to virtual members, so calling one dispatches to the subclass
    // override, such as the counter's btn4Click or rzbtbtn1Click.
    for (const auto& [b, handler] : clicks)
        connect(b, &QAbstractButton::clicked, this, GuardedSlot([this, handler = handler] { (this->*handler)(); }));
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a grid row opens the line editor, the same as F9.
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(cxtxtdt1, &QLineEdit::textChanged, this, GuardedSlot([this] { cxtxtdt1Change(); }));
    connect(cbb1, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { cbb1Change(); }));
    // Each switch writes its state as soon as it is clicked, under the profile's key prefix.
    // clicked is not emitted by setChecked, so readSettings does not write the values back.
    const std::pair<QCheckBox*, const char*> switches[] = {
        {cxchckbx1, "PINTS"}, {cxchckbx2, "YUNYIN"}, {cxchckbx3, "KAIQIANXIANG"}};
    for (const auto& [box, key] : switches)
        connect(box, &QCheckBox::clicked, this,
                GuardedSlot([box = box, key = m_profile.keyPrefix + QLatin1String(key)] {
                    ConfigIni().writeBool(kSale, key, box->isChecked());
                }));

    onKey(Qt::Key_F8, [this] { rzbtbtn1Click(); });
    onKey(Qt::Key_F9, [this] { rzbtbtn2Click(); });
    onKey(Qt::Key_F10, [this] { rzbtbtn5Click(); });
    onKey(Qt::Key_F11, [this] { rzbtbtn4Click(); });
    // Enter with a code runs the lookup. Enter in an empty code box reloads the ticket and moves
    // to settle only if there are lines.
    onEnter(cxtxtdt4, [this] {
        if (!cxtxtdt4->text().isEmpty()) {
            btn4Click();
            return;
        }
        m_ticket.open();
        if (m_ticket.hasLines()) rzbtbtn1->setFocus();
    });
    onEnter(cxtxtdt1, [this] { btn2Click(); });
    // An empty strategy or salesperson box opens its picker; a filled one moves on to the box
    // named by m_afterStrategy or m_afterSalesperson.
    onEnter(cxtxtdt3, pickOrMoveOn(cxtxtdt3, &TicketEditor::btn3Click, &TicketEditor::m_afterStrategy));
    onEnter(cxtxtdt5, pickOrMoveOn(cxtxtdt5, &TicketEditor::btn9Click, &TicketEditor::m_afterSalesperson));
    onEnter(cxdtdt1, [this] { cxtxtdt4->setFocus(); });
    // Enter moves quantity to price, with the price selected for overwrite, and then to the add
    // button.
    onEnter(cxclcdt1, [this] {
        cxclcdt2->setFocus();
        cxclcdt2->selectAll();
    });
    onEnter(cxclcdt2, [this] { rzbtbtn7->setFocus(); });
    // Enter on a focused add or settle button clicks it.
    for (QPushButton* b : {rzbtbtn7, rzbtbtn1})
        onEnter(b, [b] { b->click(); });

    AttachTipPanel(this, m_profile.tipPanel);
}

TicketEditor::~TicketEditor() = default;

void TicketEditor::buildHead() {
    pnl2 = formrows::Panel(QStringLiteral("pnl2"), this);
    m_head = new QGridLayout(pnl2);
    m_head->setContentsMargins(6, 4, 6, 4);
    m_head->setHorizontalSpacing(4);
    m_head->setVerticalSpacing(4);
    const auto caption = [this](const char* name, const char* text) {
        return formrows::Label(QLatin1String(name), QString::fromUtf8(text), pnl2);
    };
    const auto box = [this](const char* name) { return formrows::Box(QLatin1String(name), pnl2); };
    const auto shown = [&](const char* name) {
        QLineEdit* e = box(name);
        formrows::ShowOnly(e, false);
        return e;
    };
    cxlbl1 = caption("cxlbl1", "会员");
    cxtxtdt1 = box("cxtxtdt1");
    btn2 = formrows::PickButton("btn2", pnl2, QStringLiteral("选择会员"));
    cxlbl6 = caption("cxlbl6", "卡号");
    cxtxtdt7 = shown("cxtxtdt7");
    cxlbl2 = caption("cxlbl2", "积分");
    cxclcdt3 = shown("cxclcdt3");
    cxlbl3 = caption("cxlbl3", "等级");
    cxtxtdt6 = shown("cxtxtdt6");
    cxlbl4 = caption("cxlbl4", "折扣");
    cxclcdt4 = shown("cxclcdt4");
    cxlbl7 = caption("cxlbl7", "价格策略");
    cxtxtdt3 = box("cxtxtdt3");
    btn3 = formrows::PickButton("btn3", pnl2, QStringLiteral("选择零售策略"));
    cxlbl9 = caption("cxlbl9", "销售员");
    cxtxtdt5 = box("cxtxtdt5");
    btn9 = formrows::PickButton("btn9", pnl2, QStringLiteral("选择销售员"));
    cxlbl10 = caption("cxlbl10", "发生日期");
    cxdtdt1 = new QDateEdit(Today(), pnl2);
    cxdtdt1->setObjectName(QStringLiteral("cxdtdt1"));
    cxdtdt1->setDisplayFormat(ShortDateFormat());
    cxdtdt1->setCalendarPopup(true);
    // The member detail boxes are display-only (ShowOnly), and the three picked boxes accept only
    // the keys RestrictBoxKeys allows for pickers.
    FixWidths({{cxtxtdt1, 150}, {cxtxtdt7, 110}, {cxclcdt3, 70}, {cxtxtdt6, 90}, {cxclcdt4, 60}, {cxtxtdt3, 150},
               {cxtxtdt5, 110}});
    for (QLineEdit* picked : {cxtxtdt1, cxtxtdt3, cxtxtdt5})
        RestrictBoxKeys(picked, BoxKeys::PickerOnly);

    m_head->addWidget(cxlbl1, 0, 0);
    m_head->addWidget(formrows::FieldRow(cxtxtdt1, {btn2}, false), 0, 1);
    // The member detail boxes follow the member field in the profile's order, two columns each.
    // For the sale: card 2-3, points 4-5, level 6-7, discount 8-9; column 10 takes the spare
    // width.
    int column = 2;
    for (MemberBox b : m_profile.layout.memberBoxes) {
        const auto [label, shownBox] = [&]() -> std::pair<QLabel*, QWidget*> {
            switch (b) {
            case MemberBox::Card:
                return {cxlbl6, cxtxtdt7};
            case MemberBox::Points:
                return {cxlbl2, cxclcdt3};
            case MemberBox::Level:
                return {cxlbl3, cxtxtdt6};
            case MemberBox::Discount:
                break;
            }
            // Discount, and any value the switch does not list, lands here.
            return {cxlbl4, cxclcdt4};
        }();
        m_head->addWidget(label, 0, column++);
        m_head->addWidget(shownBox, 0, column++);
    }
    // The strategy starts the second row; addHeadField continues that row.
    m_head->addWidget(cxlbl7, 1, 0);
    m_head->addWidget(formrows::FieldRow(cxtxtdt3, {btn3}, false), 1, 1);
    m_head->setColumnStretch(10, 1);
}

QPushButton* TicketEditor::columnButton(const char* name, const QString& caption) {
    return formrows::QuietButton(QLatin1String(name), caption, pnl5);
}

void TicketEditor::addHeadField(QLabel* caption, QWidget* field, int span) {
    // The caption takes one column and the field spans span columns, then the cursor moves past
    // both. Starting at column c with span 2: caption at c, field at c+1 to c+2, next field at
    // c+3.
    m_head->addWidget(caption, 1, m_headColumn);
    m_head->addWidget(field, 1, m_headColumn + 1, 1, span);
    m_headColumn += 1 + span;
}

void TicketEditor::fillButtonColumn(std::initializer_list<QWidget*> top, std::initializer_list<QWidget*> bottom) {
    const TicketLayout& layout = m_profile.layout;
    // Totals in the column sit above the ticket buttons.
    if (layout.totals == TicketPlace::ButtonColumn) m_buttons->addWidget(pnl4);
    QList<QWidget*> ticket{rzbtbtn2, rzbtbtn5, rzbtbtn4};
    if (layout.settleFirst)
        ticket.prepend(rzbtbtn1);
    else
        ticket.append(rzbtbtn1);
    for (QWidget* b : ticket)
        m_buttons->addWidget(b);
    for (QWidget* b : top)
        m_buttons->addWidget(b);
    m_buttons->addSpacing(4);
    for (QWidget* b : bottom)
        m_buttons->addWidget(b);
    // The stretch pushes the exit button to the bottom of the column.
    m_buttons->addStretch(1);
    if (layout.exit == TicketPlace::ButtonColumn) m_buttons->addWidget(btn1);
}

void TicketEditor::buildEntry() {
    pnl3 = formrows::Panel(QStringLiteral("pnl3"), this);
    auto* h = new QHBoxLayout(pnl3);
    h->setContentsMargins(6, 4, 6, 4);
    h->setSpacing(4);
    cbb1 = formrows::Combo("cbb1", pnl3, false);
    cbb1->addItems(CounterLookupModes());
    // No lookup mode is selected until readSettings picks one. cbb1's change signal is not
    // connected yet at this point, so this fires no handler.
    cbb1->setCurrentIndex(-1);
    cxlbl17 = formrows::Label(QStringLiteral("cxlbl17"), QStringLiteral("编码"), pnl3);
    cxtxtdt4 = formrows::Box(QStringLiteral("cxtxtdt4"), pnl3);
    for (QWidget* w : {static_cast<QWidget*>(cxlbl17), static_cast<QWidget*>(cxtxtdt4)})
        formrows::SetPixelFont(w, 21, true);
    btn4 = formrows::PickButton("btn4", pnl3, QStringLiteral("执行查询"));
    cxlbl19 = formrows::Label(QStringLiteral("cxlbl19"), QStringLiteral("数量"), pnl3);
    cxclcdt1 = formrows::Box(QStringLiteral("cxclcdt1"), pnl3);
    cxlbl18 = formrows::Label(QStringLiteral("cxlbl18"), QStringLiteral("单价"), pnl3);
    cxclcdt2 = formrows::Box(QStringLiteral("cxclcdt2"), pnl3);
    FixWidths({{cxclcdt1, 70}, {cxclcdt2, 80}});
    rzbtbtn7 = formrows::QuietButton(QStringLiteral("rzbtbtn7"), m_profile.add, pnl3);
    rzbtbtn7->setFocusPolicy(Qt::TabFocus);
    lbl2 = formrows::Label(QStringLiteral("lbl2"), QString(), pnl3);
    lbl3 = formrows::Label(QStringLiteral("lbl3"), QString(), pnl3);
    lbl2->setStyleSheet(QStringLiteral("color: red"));
    for (QLabel* l : {lbl2, lbl3}) {
        l->hide();
        m_pickLabels << l;
    }
    // rzbtbtn7Click reads the goods id from this label. For the sale it is lbl2, with lbl3
    // carrying the store; for the return it is lbl3.
    m_goodsNumber = m_profile.kind == TicketKind::Sale ? lbl2 : lbl3;
    h->addWidget(cbb1);
    h->addWidget(cxlbl17);
    h->addWidget(cxtxtdt4, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{btn4, cxlbl19, cxclcdt1, cxlbl18, cxclcdt2, rzbtbtn7, lbl2, lbl3})
        h->addWidget(w);
}

void TicketEditor::buildFooter() {
    const TicketLayout& layout = m_profile.layout;
    const bool inColumn = layout.totals == TicketPlace::ButtonColumn;
    pnl4 = formrows::Panel(QStringLiteral("pnl4"), this);
    // In the column the totals stack vertically; under the entry row they sit side by side.
    if (inColumn) {
        m_totalsRow = new QVBoxLayout(pnl4);
        m_totalsRow->setContentsMargins(0, 0, 0, 4);
    } else {
        m_totalsRow = new QHBoxLayout(pnl4);
        m_totalsRow->setContentsMargins(6, 4, 6, 4);
    }
    cxlbl13 = formrows::Label(QStringLiteral("cxlbl13"), QStringLiteral("共计"), pnl4);
    cxtxtdt8 = formrows::Box(QStringLiteral("cxtxtdt8"), pnl4);
    cxlbl16 = formrows::Label(QStringLiteral("cxlbl16"), QStringLiteral("品规"), pnl4);
    cxtxtdt9 = formrows::Box(QStringLiteral("cxtxtdt9"), pnl4);
    // In the column the figures take its width.
    if (!inColumn) FixWidths({{cxtxtdt8, 180}, {cxtxtdt9, 130}});
    for (QLabel* l : {cxlbl13, cxlbl16})
        formrows::SetPixelFont(l, 21, true);
    // The totals boxes are display-only, large and right-aligned, in the profile's colour.
    for (QLineEdit* e : {cxtxtdt8, cxtxtdt9}) {
        formrows::ShowOnly(e, false);
        formrows::SetPixelFont(e, 28, true);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("color: ") + layout.totalsColour.name());
    }
    m_totalsRow->addWidget(cxlbl13);
    m_totalsRow->addWidget(cxtxtdt8);
    if (!inColumn) m_totalsRow->addSpacing(12);
    m_totalsRow->addWidget(cxlbl16);
    m_totalsRow->addWidget(cxtxtdt9);
    if (!inColumn) m_totalsRow->addStretch(1);

    pnl6 = formrows::Panel(QStringLiteral("pnl6"), this);
    m_switchRow = new QHBoxLayout(pnl6);
    m_switchRow->setContentsMargins(6, 2, 6, 2);
    const auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), pnl6);
        c->setObjectName(QLatin1String(name));
        c->setFocusPolicy(Qt::NoFocus);
        m_switchRow->addWidget(c);
        return c;
    };
    // For the return, the report buttons come before the switches in this row, so they are removed
    // from the button column's reach.
    if (layout.reports == TicketPlace::UnderEntry) {
        for (QWidget* b : {RzBitBtn3, RzBitBtn5, RzBitBtn6, rzbtbtn8, rzbtbtn9})
            m_switchRow->addWidget(b);
        m_switchRow->addStretch(1);
    }
    cxchckbx1 = check("cxchckbx1", "打印票据");
    cxchckbx2 = check("cxchckbx2", "语音报价");
    cxchckbx3 = check("cxchckbx3", "开钱箱");
}

void TicketEditor::onEnter(QWidget* box, std::function<void()> action) {
    // A second rule for the same widget replaces the first, so a subclass can override the base's
    // Enter behaviour for a box.
    for (auto& rule : m_enter) {
        if (rule.first != box) continue;
        rule.second = std::move(action);
        return;
    }
    m_enter.append({box, std::move(action)});
}

std::function<void()> TicketEditor::pickOrMoveOn(QLineEdit* box, void (TicketEditor::*picker)(),
                                                 QWidget* TicketEditor::*next) {
    // The box's text and the target behind next are read at press time, not when the rule is made.
    return [this, box, picker, next] {
        if (box->text().isEmpty())
            (this->*picker)();
        else
            (this->*next)->setFocus();
    };
}

// Rules are appended, and FormKeyDown takes the first match, so a later onKey for the same key
// never runs.
void TicketEditor::onKey(int key, std::function<void()> action) { m_keys.append({key, std::move(action)}); }

void TicketEditor::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // A key the base handler already consumed (set to 0) is not matched again here.
    if (key == 0) return;
    for (const auto& [k, action] : m_keys) {
        if (key != k) continue;
        // The key is consumed even when the action is empty.
        key = 0;
        if (action) Guarded(action);
        return;
    }
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // The box itself first, then the box a part of which has the cursor (the date box's text).
    for (bool inside : {false, true}) {
        for (const auto& [box, action] : m_enter) {
            if (inside ? !box->isAncestorOf(focus) : box != focus) continue;
            key = 0;
            Guarded(action);
            return;
        }
    }
}

void TicketEditor::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // FormShow runs inside Guarded, so an error while loading does not escape the show event.
    Guarded([this] { FormShow(); });
}

void TicketEditor::FormShow() {
    // Without an ini file the switches and lookup mode keep their construction state: unchecked,
    // with no mode selected.
    if (ConfigIni().exists()) readSettings();
    cxdtdt1->setDate(Today());
    m_ticket.open();
    RefreshTotals();
    cxtxtdt4->setFocus();
}

void TicketEditor::readSettings() {
    // While m_loading is set, cbb1Change neither clears the code box nor writes the mode back.
    m_loading = true;
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    const IniFile ini = ConfigIni();
    const auto key = [this](const char* name) { return m_profile.keyPrefix + QLatin1String(name); };
    cxchckbx1->setChecked(ini.readBool(kSale, key("PINTS"), true));
    cxchckbx2->setChecked(ini.readBool(kSale, key("YUNYIN"), true));
    cxchckbx3->setChecked(ini.readBool(kSale, key("KAIQIANXIANG"), true));
    const QString mode = ini.readString(kSale, key("CHAXUN"));
    // No stored mode selects the first mode. A stored name not in the list makes findText return
    // -1, which leaves nothing selected.
    cbb1->setCurrentIndex(mode.isEmpty() ? 0 : cbb1->findText(mode));
    const QString strategy = ini.readString(kSale, key("JIAGECELUE"));
    // A stored strategy that no longer exists in the database leaves the box empty.
    cxtxtdt3->setText(PriceStrategyExists(t_dm->con1, strategy) ? strategy : QString());
    readOwnSettings();
}

void TicketEditor::RefreshTotals() {
    const TicketTotals t = m_ticket.totals();
    cxtxtdt8->setText(t.amount);
    cxtxtdt9->setText(t.quantity);
}

void TicketEditor::showMemberDetails(const std::optional<CounterMember>& member) {
    // With no member, level and card are empty and points and discount read "0".
    const CounterMember none{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")};
    const CounterMember& m = member ? *member : none;
    cxtxtdt6->setText(m.level);
    cxtxtdt7->setText(m.card);
    cxclcdt3->setText(m.points);
    cxclcdt4->setText(m.discount);
}

void TicketEditor::showMember(const std::optional<CounterMember>& member) {
    // Setting the name emits textChanged, which runs cxtxtdt1Change. The details are written
    // afterwards, so they come from member.
    cxtxtdt1->setText(member ? member->name : QString());
    showMemberDetails(member);
}

void TicketEditor::rzbtbtn7Click() {
    // With no goods picked, no line is added and the cursor goes back to the code box.
    if (m_goodsNumber->text().isEmpty()) {
        Msg().showMessage(QStringLiteral("请重新选择商品信息！"));
        cxtxtdt4->setFocus();
        return;
    }
    if (cxclcdt2->text().trimmed().isEmpty()) cxclcdt2->setText(QStringLiteral("0"));
    // An empty price counts as 0, and an empty or zero quantity becomes 1. For example, both boxes
    // empty add one unit at price 0.
    if (ReadDecimal(cxclcdt1->text(), DecimalRule().emptyIs(0)) == 0.0) cxclcdt1->setText(QStringLiteral("1"));
    const std::optional<double> price = ReadNumberBox(cxclcdt2, QStringLiteral("单价"));
    if (!price) return;
    const std::optional<double> quantity = ReadNumberBox(cxclcdt1, QStringLiteral("数量"));
    // The line is refused when quantity times price does not fit the quantity box; ReadNumberBox
    // already rejected unreadable numbers.
    if (!quantity || !AmountFitsBox(*quantity * *price, cxclcdt1, QStringLiteral("数量"))) return;
    bool numeric = false;
    const qint64 goodsid = m_goodsNumber->text().trimmed().toLongLong(&numeric);
    // The counter sells from the warehouse its lookup found; the return names its warehouse when it settles.
    const QString store = m_profile.kind == TicketKind::Sale ? lbl3->text() : QString();
    // A goods number that does not parse, or a refused addPicked, leaves the entry boxes filled
    // for correction.
    if (!numeric || !m_ticket.addPicked(goodsid, store, *quantity, *price)) {
        Msg().showMessage(QStringLiteral("请检查商品信息后重新录入！"));
        RefreshTotals();
        return;
    }
    // lineAdded runs before the boxes are cleared, so it still sees the added line's values.
    lineAdded();
    for (QLineEdit* e : {cxclcdt1, cxclcdt2, cxtxtdt4})
        e->clear();
    for (QLabel* l : m_pickLabels) {
        l->clear();
        l->hide();
    }
    cxtxtdt4->setFocus();
    RefreshTotals();
}

void TicketEditor::rzbtbtn2Click() {
    if (!m_ticket.hasLines()) return;
    LineEditorProfile editor = m_profile.lineEditor;
    // The line editor gets a copy of the profile's editor settings plus the current strategy text.
    editor.strategy = cxtxtdt3->text().trimmed();
    RunLineEditor(editor, this);
}

void TicketEditor::rzbtbtn5Click() {
    if (!m_ticket.hasLines()) return;
    // The confirmation names the goods of the grid's current line, which is the line deleteCurrent
    // removes.
    const QString goods = m_ticket.lines().field(QStringLiteral("goods")).asString();
    if (!Msg().askYesNo(QStringLiteral("确定删除品种:") + goods + QStringLiteral("吗？"), QStringLiteral("小提示")))
        return;
    m_ticket.deleteCurrent();
    RefreshTotals();
}

void TicketEditor::rzbtbtn4Click() {
    // The void is asked for even when the ticket is empty.
    if (!Msg().askYesNo(QStringLiteral("确定作废本次零售单据吗？"), QStringLiteral("小提示"))) return;
    m_ticket.voidAll();
    RefreshTotals();
}

void TicketEditor::run(const WindowAction& action) { RunWindowAction(action, this); }

void TicketEditor::btn2Click() {
    MemberPickRequest request = m_profile.member;
    // The member box's current text filters the picker's list.
    request.filter = cxtxtdt1->text().trimmed();
    const std::optional<MemberPick> pick = RunPicker(request, this);
    if (!pick) return;
    showMember(CounterMember{pick->name, pick->level, pick->card, GeneralNumber(pick->points),
                             GeneralNumber(pick->discount)});
    cxtxtdt4->setFocus();
}

void TicketEditor::btn3Click() {
    // The picker remembers the strategy under the window's key itself.
    if (const std::optional<StrategyPick> pick = RunPicker(m_profile.strategy, this))
        cxtxtdt3->setText(pick->name);
}

void TicketEditor::btn9Click() {
    const std::optional<StaffPick> pick = RunPicker(m_profile.salesperson, this);
    if (!pick) return;
    cxtxtdt5->setText(pick->name);
    // After a pick the cursor goes to the box named by m_afterSalesperson, the code box unless a
    // subclass has moved it.
    m_afterSalesperson->setFocus();
}

void TicketEditor::cbb1Change() {
    // The key restriction follows the mode even while loading: digits only for lookup by goods id.
    RestrictBoxKeys(cxtxtdt4, cbb1->currentIndex() == kByGoodsId ? BoxKeys::Digits : BoxKeys::Any);
    if (m_loading) return;
    cxtxtdt4->clear();
    // The chosen mode is stored under the profile's prefixed CHAXUN key.
    ConfigIni().writeString(kSale, m_profile.keyPrefix + QStringLiteral("CHAXUN"), cbb1->currentText());
}

void TicketEditor::RzBitBtn3Click() { OpenCashDrawer(t_dm->con1); }

void TicketEditor::RzBitBtn5Click() {
    run({QStringLiteral("零售日统计"), RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_rxs_ls_detail")});
}

void TicketEditor::RzBitBtn6Click() {
    // The register, member ledger and member sales windows take their mode value from the profile,
    // so the sale and return counters open them differently.
    run({QStringLiteral("单据目录"), RefusalEnding::B, QStringLiteral("票据查询"), &storeinfo_mode,
         m_profile.registerMode, QStringLiteral("Tt_store_info")});
}

void TicketEditor::rzbtbtn8Click() {
    run({QStringLiteral("会员跟踪"), RefusalEnding::B, {}, &membergz_mode, m_profile.memberLedgerMode,
         QStringLiteral("Tt_member_gz")});
}

void TicketEditor::rzbtbtn9Click() {
    run({QStringLiteral("会员消费明细"), RefusalEnding::B, {}, &memberxsdetail_mode, m_profile.memberSalesMode,
         QStringLiteral("Tt_member_xs_detail")});
}

#include "pos/login.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/cashdrawer.h"
#include "rules/customerdisplay.h"
#include "rules/settings.h"
#include "rules/speaktime.h"
#include "ui/boxkeys.h"
#include "ui/countercolours.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/tippanels.h"

namespace {

const QString kTitle = QStringLiteral("POS零售出库单");
const QString kAsk = QStringLiteral("小提示");

// The designed colours, kept while no settings file exists.
const QColor kPanelColour(0xA6, 0xCA, 0xF0);

QLabel* Caption(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* Box(const char* name, QWidget* parent, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (width > 0) e->setFixedWidth(width);
    return e;
}

// A box the counter fills itself.
QLineEdit* ShowBox(const char* name, QWidget* parent, int width) {
    QLineEdit* e = Box(name, parent, width);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The "…" beside a box that opens its picker.
QToolButton* PickButton(const char* name, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Buttons take no focus from a click, so the code box keeps the cursor for the next scan.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* Panel(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

void SetPixelFont(QWidget* w, int pixels, bool bold) {
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

TFrmLogin::TFrmLogin(QWidget* parent) : Tt_base_1(parent), m_ticket(t_dm->con1, t_dm->sale) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(kTitle);
    resize(1000, 680);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);
    auto* top = new QHBoxLayout();
    cxlbl5 = Caption("cxlbl5", kTitle, this);
    SetPixelFont(cxlbl5, 22, true);
    cxlbl5->setStyleSheet(QStringLiteral("color: blue"));
    cxlbl5->setAlignment(Qt::AlignCenter);
    btn23 = new QToolButton(this);
    btn23->setObjectName(QStringLiteral("btn23"));
    btn23->setText(QStringLiteral("报时"));
    btn23->setToolTip(QStringLiteral("报时"));
    btn23->setFocusPolicy(Qt::NoFocus);
    top->addWidget(cxlbl5, 1);
    top->addWidget(btn23);
    root->addLayout(top);

    buildHeader();
    root->addWidget(pnl2);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(3);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrd1DBTableView1"), this);
    cxgrd1->setColumns({{QStringLiteral("goodsid"), QStringLiteral("代号"), 50, {}},
                        {QStringLiteral("goods"), QStringLiteral("商品名称"), 170, {}},
                        {QStringLiteral("spec"), QStringLiteral("规格"), 70, {}},
                        {QStringLiteral("unit"), QStringLiteral("单位"), 40, {}},
                        {QStringLiteral("bqj"), QStringLiteral("标签价"), 60, QStringLiteral("0.00")},
                        {QStringLiteral("price"), QStringLiteral("实销价"), 60, QStringLiteral("0.00")},
                        {QStringLiteral("total"), QStringLiteral("数量"), 55, QStringLiteral("0.00")},
                        {QStringLiteral("amount"), QStringLiteral("金额"), 70, QStringLiteral("0.00")},
                        {QStringLiteral("dpzk"), QStringLiteral("单品折扣"), 60, {}},
                        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}}});
    cxgrd1->setFooters({{QStringLiteral("total"), GridFooter::Kind::Sum, QStringLiteral("0.00")},
                        {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                        {QStringLiteral("amount"), GridFooter::Kind::Sum, QStringLiteral("0.00")}});
    cxgrd1->setDataSet(&t_dm->sale);
    cxgrd1->view()->setFocusPolicy(Qt::ClickFocus);
    cxgrd1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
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
    middle->addWidget(cxgrd1, 1);
    buildButtons();
    middle->addWidget(pnl5);
    root->addLayout(middle, 1);

    buildEntry();
    root->addWidget(pnl3);
    buildFooter();
    root->addWidget(pnl4);
    root->addWidget(pnl6);

    for (QWidget* w : {pnl2, pnl3, pnl4, pnl5, pnl6}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, kPanelColour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    setTabOrder(cxtxtdt1, cxtxtdt3);
    setTabOrder(cxtxtdt3, cxtxtdt5);
    setTabOrder(cxtxtdt5, cxdtdt1);
    setTabOrder(cxdtdt1, cxtxtdt2);
    setTabOrder(cxtxtdt2, cbb1);
    setTabOrder(cbb1, cxtxtdt4);
    setTabOrder(cxtxtdt4, cxclcdt1);
    setTabOrder(cxclcdt1, cxclcdt2);
    setTabOrder(cxclcdt2, rzbtbtn7);

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(1000);

    connect(btn2, &QToolButton::clicked, this, &TFrmLogin::btn2Click);
    connect(btn3, &QToolButton::clicked, this, &TFrmLogin::btn3Click);
    connect(btn9, &QToolButton::clicked, this, &TFrmLogin::btn9Click);
    connect(btn4, &QToolButton::clicked, this, GuardedSlot([this] { btn4Click(); }));
    connect(btn23, &QToolButton::clicked, this, &TFrmLogin::btn23Click);
    connect(btn1, &QToolButton::clicked, this, &TFrmLogin::reject);
    connect(cxtxtdt1, &QLineEdit::textChanged, this, GuardedSlot([this] { cxtxtdt1Change(); }));
    connect(cbb1, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { cbb1Change(); }));
    connect(rzbtbtn7, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn7Click(); }));
    const std::pair<QPushButton*, void (TFrmLogin::*)()> buttons[] = {
        {RzBitBtn1, &TFrmLogin::RzBitBtn1Click}, {RzBitBtn2, &TFrmLogin::RzBitBtn2Click},
        {RzBitBtn3, &TFrmLogin::RzBitBtn3Click}, {RzBitBtn5, &TFrmLogin::RzBitBtn5Click},
        {RzBitBtn4, &TFrmLogin::RzBitBtn4Click}, {RzBitBtn6, &TFrmLogin::RzBitBtn6Click},
        {rzbtbtn1, &TFrmLogin::rzbtbtn1Click},   {rzbtbtn2, &TFrmLogin::rzbtbtn2Click},
        {rzbtbtn5, &TFrmLogin::rzbtbtn5Click},   {rzbtbtn4, &TFrmLogin::rzbtbtn4Click},
        {rzbtbtn8, &TFrmLogin::rzbtbtn8Click},   {rzbtbtn9, &TFrmLogin::rzbtbtn9Click},
        {rzbtbtn10, &TFrmLogin::rzbtbtn10Click}, {rzbtbtn11, &TFrmLogin::rzbtbtn11Click},
        {rzbtbtn6, &TFrmLogin::rzbtbtn6Click},   {rzbtbtn13, &TFrmLogin::rzbtbtn13Click},
        {rzbtbtn12, &TFrmLogin::rzbtbtn12Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, GuardedSlot([this, handler = handler] { (this->*handler)(); }));
    connect(N1, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(N2, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn5Click(); }));
    connect(N3, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn4Click(); }));
    connect(N5, &QAction::triggered, this, GuardedSlot([this] { rzbtbtn11Click(); }));
    connect(N6, &QAction::triggered, this, GuardedSlot([this] { N6Click(); }));
    connect(cxgrd1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm1->popup(cxgrd1->view()->viewport()->mapToGlobal(at)); });
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    const std::pair<QCheckBox*, const char*> switches[] = {
        {cxchckbx1, "PINTS"}, {cxchckbx2, "YUNYIN"}, {cxchckbx3, "KAIQIANXIANG"}};
    for (const auto& [box, key] : switches)
        connect(box, &QCheckBox::clicked, this, GuardedSlot([box = box, key = key] {
                    ConfigIni().writeBool(QStringLiteral("SALE"), QLatin1String(key), box->isChecked());
                }));
    connect(tmr1, &QTimer::timeout, this, GuardedSlot([this] { tmr1Timer(); }));

    AttachTipPanel(this, QStringLiteral("RzGroupBox8"));
    Guarded([] { OpenCustomerDisplay(t_dm->con1); });
}

TFrmLogin::~TFrmLogin() = default;

void TFrmLogin::buildHeader() {
    pnl2 = Panel("pnl2", this);
    auto* g = new QGridLayout(pnl2);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(4);
    cxlbl1 = Caption("cxlbl1", QStringLiteral("会员"), pnl2);
    cxtxtdt1 = Box("cxtxtdt1", pnl2, 150);
    btn2 = PickButton("btn2", QStringLiteral("选择会员"), pnl2);
    cxlbl6 = Caption("cxlbl6", QStringLiteral("卡号"), pnl2);
    cxtxtdt7 = ShowBox("cxtxtdt7", pnl2, 110);
    cxlbl2 = Caption("cxlbl2", QStringLiteral("积分"), pnl2);
    cxclcdt3 = ShowBox("cxclcdt3", pnl2, 70);
    cxlbl3 = Caption("cxlbl3", QStringLiteral("等级"), pnl2);
    cxtxtdt6 = ShowBox("cxtxtdt6", pnl2, 90);
    cxlbl4 = Caption("cxlbl4", QStringLiteral("折扣"), pnl2);
    cxclcdt4 = ShowBox("cxclcdt4", pnl2, 60);
    cxlbl7 = Caption("cxlbl7", QStringLiteral("价格策略"), pnl2);
    cxtxtdt3 = Box("cxtxtdt3", pnl2, 150);
    btn3 = PickButton("btn3", QStringLiteral("选择零售策略"), pnl2);
    cxlbl9 = Caption("cxlbl9", QStringLiteral("销售员"), pnl2);
    cxtxtdt5 = Box("cxtxtdt5", pnl2, 110);
    btn9 = PickButton("btn9", QStringLiteral("选择销售员"), pnl2);
    cxlbl10 = Caption("cxlbl10", QStringLiteral("发生日期"), pnl2);
    cxdtdt1 = new QDateEdit(Today(), pnl2);
    cxdtdt1->setObjectName(QStringLiteral("cxdtdt1"));
    cxdtdt1->setDisplayFormat(ShortDateFormat());
    cxdtdt1->setCalendarPopup(true);
    cxlbl8 = Caption("cxlbl8", QStringLiteral("摘要"), pnl2);
    cxtxtdt2 = Box("cxtxtdt2", pnl2);
    for (QLineEdit* picked : {cxtxtdt1, cxtxtdt3, cxtxtdt5})
        RestrictBoxKeys(picked, BoxKeys::PickerOnly);

    const auto pair = [](QWidget* box, QWidget* button) {
        auto* h = new QHBoxLayout();
        h->setSpacing(0);
        h->addWidget(box, 1);
        h->addWidget(button);
        return h;
    };
    g->addWidget(cxlbl1, 0, 0);
    g->addLayout(pair(cxtxtdt1, btn2), 0, 1);
    g->addWidget(cxlbl6, 0, 2);
    g->addWidget(cxtxtdt7, 0, 3);
    g->addWidget(cxlbl2, 0, 4);
    g->addWidget(cxclcdt3, 0, 5);
    g->addWidget(cxlbl3, 0, 6);
    g->addWidget(cxtxtdt6, 0, 7);
    g->addWidget(cxlbl4, 0, 8);
    g->addWidget(cxclcdt4, 0, 9);
    g->addWidget(cxlbl7, 1, 0);
    g->addLayout(pair(cxtxtdt3, btn3), 1, 1);
    g->addWidget(cxlbl9, 1, 2);
    g->addLayout(pair(cxtxtdt5, btn9), 1, 3);
    g->addWidget(cxlbl10, 1, 4);
    g->addWidget(cxdtdt1, 1, 5, 1, 2);
    g->addWidget(cxlbl8, 1, 7);
    g->addWidget(cxtxtdt2, 1, 8, 1, 3);
    g->setColumnStretch(10, 1);
}

void TFrmLogin::buildButtons() {
    pnl5 = Panel("pnl5", this);
    pnl5->setFixedWidth(150);
    auto* v = new QVBoxLayout(pnl5);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);
    rzbtbtn1 = Button("rzbtbtn1", QStringLiteral("零售结算(F8)"), pnl5);
    rzbtbtn1->setFocusPolicy(Qt::TabFocus);
    rzbtbtn1->setMinimumHeight(40);
    SetPixelFont(rzbtbtn1, 16, true);
    rzbtbtn1->setStyleSheet(QStringLiteral("color: red"));
    rzbtbtn2 = Button("rzbtbtn2", QStringLiteral("修改数量、单价/折扣(F9)"), pnl5);
    rzbtbtn5 = Button("rzbtbtn5", QStringLiteral("删除单行(F10)"), pnl5);
    rzbtbtn4 = Button("rzbtbtn4", QStringLiteral("整单作废(F11)"), pnl5);
    RzBitBtn1 = Button("RzBitBtn1", QStringLiteral("挂单(F2)"), pnl5);
    RzBitBtn2 = Button("RzBitBtn2", QStringLiteral("取单(F3)"), pnl5);
    RzBitBtn3 = Button("RzBitBtn3", QStringLiteral("开钱箱(F4)"), pnl5);
    RzBitBtn5 = Button("RzBitBtn5", QStringLiteral("日统计(F5)"), pnl5);
    RzBitBtn4 = Button("RzBitBtn4", QStringLiteral("退货(F6)"), pnl5);
    RzBitBtn6 = Button("RzBitBtn6", QStringLiteral("票据查询"), pnl5);
    rzbtbtn8 = Button("rzbtbtn8", QStringLiteral("会员跟踪"), pnl5);
    rzbtbtn9 = Button("rzbtbtn9", QStringLiteral("会员消费"), pnl5);
    rzbtbtn10 = Button("rzbtbtn10", QStringLiteral("会员赠品"), pnl5);
    rzbtbtn11 = Button("rzbtbtn11", QStringLiteral("满额促销"), pnl5);
    rzbtbtn6 = Button("rzbtbtn6", QStringLiteral("收银设置"), pnl5);
    rzbtbtn13 = Button("rzbtbtn13", QStringLiteral("日程提醒"), pnl5);
    rzbtbtn12 = Button("rzbtbtn12", QStringLiteral("无码销售"), pnl5);
    rzbtbtn12->setVisible(false);
    rzbtbtn3 = Button("rzbtbtn3", QStringLiteral("帮助"), pnl5);
    btn1 = new QToolButton(pnl5);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("退出"));
    btn1->setFocusPolicy(Qt::NoFocus);
    btn1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    v->addWidget(rzbtbtn1);
    for (QPushButton* b : {rzbtbtn2, rzbtbtn5, rzbtbtn4, RzBitBtn1, RzBitBtn2, RzBitBtn3, RzBitBtn5, RzBitBtn4})
        v->addWidget(b);
    v->addSpacing(4);
    for (QPushButton* b : {RzBitBtn6, rzbtbtn8, rzbtbtn9, rzbtbtn10, rzbtbtn11, rzbtbtn6, rzbtbtn13, rzbtbtn12, rzbtbtn3})
        v->addWidget(b);
    v->addStretch(1);
    v->addWidget(btn1);
}

void TFrmLogin::buildEntry() {
    pnl3 = Panel("pnl3", this);
    auto* h = new QHBoxLayout(pnl3);
    h->setContentsMargins(6, 4, 6, 4);
    h->setSpacing(4);
    cbb1 = new QComboBox(pnl3);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems(CounterLookupModes());
    cbb1->setCurrentIndex(-1);
    cxlbl17 = Caption("cxlbl17", QStringLiteral("编码"), pnl3);
    SetPixelFont(cxlbl17, 21, true);
    cxtxtdt4 = Box("cxtxtdt4", pnl3);
    SetPixelFont(cxtxtdt4, 21, true);
    btn4 = PickButton("btn4", QStringLiteral("执行查询"), pnl3);
    cxlbl19 = Caption("cxlbl19", QStringLiteral("数量"), pnl3);
    cxclcdt1 = Box("cxclcdt1", pnl3, 70);
    cxlbl18 = Caption("cxlbl18", QStringLiteral("单价"), pnl3);
    cxclcdt2 = Box("cxclcdt2", pnl3, 80);
    rzbtbtn7 = Button("rzbtbtn7", QStringLiteral("加入零售单"), pnl3);
    rzbtbtn7->setFocusPolicy(Qt::TabFocus);
    lbl2 = Caption("lbl2", QString(), pnl3);
    lbl3 = Caption("lbl3", QString(), pnl3);
    lbl2->hide();
    lbl3->hide();
    h->addWidget(cbb1);
    h->addWidget(cxlbl17);
    h->addWidget(cxtxtdt4, 1);
    h->addWidget(btn4);
    h->addWidget(cxlbl19);
    h->addWidget(cxclcdt1);
    h->addWidget(cxlbl18);
    h->addWidget(cxclcdt2);
    h->addWidget(rzbtbtn7);
    h->addWidget(lbl2);
    h->addWidget(lbl3);
}

void TFrmLogin::buildFooter() {
    pnl4 = Panel("pnl4", this);
    auto* h = new QHBoxLayout(pnl4);
    h->setContentsMargins(6, 4, 6, 4);
    cxlbl13 = Caption("cxlbl13", QStringLiteral("共计"), pnl4);
    cxtxtdt8 = ShowBox("cxtxtdt8", pnl4, 180);
    cxlbl16 = Caption("cxlbl16", QStringLiteral("品规"), pnl4);
    cxtxtdt9 = ShowBox("cxtxtdt9", pnl4, 130);
    for (QWidget* w : {static_cast<QWidget*>(cxlbl13), static_cast<QWidget*>(cxlbl16)})
        SetPixelFont(w, 21, true);
    for (QLineEdit* e : {cxtxtdt8, cxtxtdt9}) {
        SetPixelFont(e, 28, true);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("color: red"));
    }
    cxlbl11 = Caption("cxlbl11", QStringLiteral("上笔小计:"), pnl4);
    lbl5 = Caption("lbl5", QString(), pnl4);
    cxlbl12 = Caption("cxlbl12", QStringLiteral("上笔找零:"), pnl4);
    lbl6 = Caption("lbl6", QString(), pnl4);
    for (QLabel* l : {lbl5, lbl6}) {
        SetPixelFont(l, 18, true);
        l->setMinimumWidth(90);
    }
    h->addWidget(cxlbl13);
    h->addWidget(cxtxtdt8);
    h->addSpacing(12);
    h->addWidget(cxlbl16);
    h->addWidget(cxtxtdt9);
    h->addStretch(1);
    h->addWidget(cxlbl11);
    h->addWidget(lbl5);
    h->addSpacing(12);
    h->addWidget(cxlbl12);
    h->addWidget(lbl6);

    pnl6 = Panel("pnl6", this);
    auto* s = new QHBoxLayout(pnl6);
    s->setContentsMargins(6, 2, 6, 2);
    lbl4 = Caption("lbl4", QString(), pnl6);
    lbl4->setStyleSheet(QStringLiteral("color: red"));
    cxchckbx1 = new QCheckBox(QStringLiteral("打印票据"), pnl6);
    cxchckbx1->setObjectName(QStringLiteral("cxchckbx1"));
    cxchckbx2 = new QCheckBox(QStringLiteral("语音报价"), pnl6);
    cxchckbx2->setObjectName(QStringLiteral("cxchckbx2"));
    cxchckbx3 = new QCheckBox(QStringLiteral("开钱箱"), pnl6);
    cxchckbx3->setObjectName(QStringLiteral("cxchckbx3"));
    s->addWidget(lbl4, 1);
    for (QCheckBox* c : {cxchckbx1, cxchckbx2, cxchckbx3}) {
        c->setFocusPolicy(Qt::NoFocus);
        s->addWidget(c);
    }
}

void TFrmLogin::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
    m_clock.start(Now());
    tmr1->start();
}

void TFrmLogin::hideEvent(QHideEvent* event) {
    tmr1->stop();
    CloseCustomerDisplay();
    Tt_base_1::hideEvent(event);
}

void TFrmLogin::FormShow() {
    const int held = t_dm->con1.scalar(QStringLiteral("select count(*) as gdsl from t_sale_gdqd")).toInt();
    lbl4->setText(held > 0 ? QStringLiteral("您有%1条挂单商品,请即时销单！").arg(held) : QString());
    lbl4->setVisible(true);
    if (ConfigIni().exists()) readSettings();
    cxdtdt1->setDate(Today());
    m_ticket.open();
    RefreshCounterTotals();
    ShowDisplayIdle();
    cxtxtdt4->setFocus();
}

void TFrmLogin::readSettings() {
    m_loading = true;
    const IniFile ini = ConfigIni();
    const QString shop = ShopName(t_dm->con1);
    cxlbl5->setText(shop == kNoShopName ? shop + QLatin1Char('-') + kTitle : shop);
    cxchckbx1->setChecked(ini.readBool(QStringLiteral("SALE"), QStringLiteral("PINTS"), true));
    cxchckbx2->setChecked(ini.readBool(QStringLiteral("SALE"), QStringLiteral("YUNYIN"), true));
    cxchckbx3->setChecked(ini.readBool(QStringLiteral("SALE"), QStringLiteral("KAIQIANXIANG"), true));
    const QString mode = ini.readString(QStringLiteral("SALE"), QStringLiteral("CHAXUN"));
    cbb1->setCurrentIndex(mode.isEmpty() ? 0 : cbb1->findText(mode));
    const QString strategy = ini.readString(QStringLiteral("SALE"), QStringLiteral("JIAGECELUE"));
    const bool known = !strategy.isEmpty() &&
                       t_dm->con1
                           .scalar(QStringLiteral("select 1 from t_price_cl where jgcl=:a limit 1"),
                                   {{QStringLiteral("a"), strategy}})
                           .isValid();
    cxtxtdt3->setText(known ? strategy : QString());
    PaintCounterBackground(this, CounterBackgroundSetting());
    PaintCounterText(this, CounterTextSetting());
    m_loading = false;
}

void TFrmLogin::RefreshCounterTotals() {
    const TicketTotals t = m_ticket.totals();
    cxtxtdt8->setText(t.amount);
    cxtxtdt9->setText(t.quantity);
}

CounterSale TFrmLogin::ReadCounterSale() const {
    return {cxdtdt1->date(),        cxtxtdt7->text().trimmed(), cxtxtdt5->text().trimmed(),
            cxtxtdt2->text().trimmed(), cxtxtdt3->text().trimmed(), cxchckbx1->isChecked(),
            cxchckbx3->isChecked()};
}

ScanInput TFrmLogin::ReadScanInput() const {
    return {cxtxtdt4->text(), cxtxtdt3->text(), cxtxtdt7->text(), cbb1->currentText()};
}

void TFrmLogin::ShowLookupPick(const LookupPick& pick) {
    lbl2->setText(QString::number(pick.goodsid));
    lbl3->setText(pick.store);
    cxclcdt2->setText(pick.price);
    lbl4->setText(pick.message);
    lbl4->setVisible(true);
    cxclcdt1->setText(QStringLiteral("1"));
    cxclcdt1->selectAll();
    cxclcdt1->setFocus();
}

void TFrmLogin::ShowCounterMember(const std::optional<CounterMember>& member) {
    // The name goes first: its change shows what the name finds, which the boxes after it then overwrite.
    cxtxtdt1->setText(member ? member->name : QString());
    showMemberDetails(member);
}

void TFrmLogin::showMemberDetails(const std::optional<CounterMember>& member) {
    const CounterMember none{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")};
    const CounterMember& m = member ? *member : none;
    cxtxtdt6->setText(m.level);
    cxtxtdt7->setText(m.card);
    cxclcdt3->setText(m.points);
    cxclcdt4->setText(m.discount);
}

void TFrmLogin::ShowRecalled(const HeldHeader& header) {
    ShowCounterMember(MemberByCard(t_dm->con1, header.card));
    cxtxtdt3->setText(header.strategy);
    cxtxtdt5->setText(header.salesperson);
}

void TFrmLogin::ClearCounterCustomer() {
    ShowCounterMember(std::nullopt);
    cxtxtdt2->clear();
    cxtxtdt5->clear();
}

void TFrmLogin::ShowSaleDone(const QString& due, const QString& change) {
    lbl5->setText(due);
    lbl6->setText(change);
    cxtxtdt8->setText(QStringLiteral("0"));
    cxtxtdt9->setText(QStringLiteral("0"));
    ClearCounterCustomer();
    cxtxtdt4->setFocus();
}

void TFrmLogin::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    const std::pair<int, void (TFrmLogin::*)()> functionKeys[] = {
        {Qt::Key_F2, &TFrmLogin::RzBitBtn1Click},  {Qt::Key_F3, &TFrmLogin::RzBitBtn2Click},
        {Qt::Key_F4, &TFrmLogin::RzBitBtn3Click},  {Qt::Key_F5, &TFrmLogin::RzBitBtn5Click},
        {Qt::Key_F6, &TFrmLogin::RzBitBtn4Click},  {Qt::Key_F8, &TFrmLogin::rzbtbtn1Click},
        {Qt::Key_F9, &TFrmLogin::rzbtbtn2Click},   {Qt::Key_F10, &TFrmLogin::rzbtbtn5Click},
        {Qt::Key_F11, &TFrmLogin::rzbtbtn4Click},
    };
    for (const auto& [k, handler] : functionKeys) {
        if (key != k) continue;
        key = 0;
        Guarded([this, handler = handler] { (this->*handler)(); });
        return;
    }
    if (key == Qt::Key_F7) {
        key = 0;
        return;
    }
    if (!IsEnter(key)) return;
    QWidget* focus = QApplication::focusWidget();
    const auto enter = [&](auto action) {
        key = 0;
        Guarded(action);
    };
    if (focus == cxtxtdt4) {
        enter([this] {
            if (!cxtxtdt4->text().isEmpty()) {
                btn4Click();
                return;
            }
            m_ticket.open();
            if (m_ticket.hasLines()) rzbtbtn1->setFocus();
        });
    } else if (focus == cxtxtdt1) {
        enter([this] { btn2Click(); });
    } else if (focus == cxtxtdt3) {
        enter([this] { cxtxtdt3->text().isEmpty() ? btn3Click() : cxtxtdt4->setFocus(); });
    } else if (focus == cxtxtdt5) {
        enter([this] { cxtxtdt5->text().isEmpty() ? btn9Click() : cxtxtdt4->setFocus(); });
    } else if (focus == cxtxtdt2 || (focus && (focus == cxdtdt1 || cxdtdt1->isAncestorOf(focus)))) {
        enter([this] { cxtxtdt4->setFocus(); });
    } else if (focus == cxclcdt1) {
        enter([this] {
            cxclcdt2->setFocus();
            cxclcdt2->selectAll();
        });
    } else if (focus == cxclcdt2) {
        enter([this] { rzbtbtn7->setFocus(); });
    } else if (focus == rzbtbtn7 || focus == rzbtbtn1) {
        enter([focus] { static_cast<QPushButton*>(focus)->click(); });
    } else if (focus == cxgrd1->view()) {
        enter([this] { cxtxtdt4->setFocus(); });
    }
}

void TFrmLogin::btn4Click() {
    const ScanResult r = m_ticket.scan(ReadScanInput());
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
        run({{}, RefusalEnding::A, {}, &storefb_mode, 3, QStringLiteral("Tt_store_fb")});
        return;
    case ScanStep::NotInStock:
    case ScanStep::SaleForbidden:
        cxtxtdt4->setFocus();
        cxtxtdt4->selectAll();
        return;
    case ScanStep::Added:
        cxtxtdt4->clear();
        cxtxtdt4->setFocus();
        break;
    case ScanStep::NoGoods:
        break;
    }
    RefreshCounterTotals();
}

void TFrmLogin::rzbtbtn7Click() {
    if (lbl2->text().isEmpty()) {
        Msg().showMessage(QStringLiteral("请重新选择商品信息！"));
        cxtxtdt4->setFocus();
        return;
    }
    if (cxclcdt2->text().trimmed().isEmpty()) cxclcdt2->setText(QStringLiteral("0"));
    if (ReadDecimal(cxclcdt1->text(), DecimalRule().emptyIs(0)) == 0.0) cxclcdt1->setText(QStringLiteral("1"));
    const std::optional<double> price = ReadNumberBox(cxclcdt2, QStringLiteral("单价"));
    if (!price) return;
    const std::optional<double> quantity = ReadNumberBox(cxclcdt1, QStringLiteral("数量"));
    if (!quantity || !AmountFitsBox(*quantity * *price, cxclcdt1, QStringLiteral("数量"))) return;
    bool numeric = false;
    const qint64 goodsid = lbl2->text().trimmed().toLongLong(&numeric);
    if (!numeric || !m_ticket.addPicked(goodsid, lbl3->text(), *quantity, *price)) {
        Msg().showMessage(QStringLiteral("请检查商品信息后重新录入！"));
        RefreshCounterTotals();
        return;
    }
    ShowOnDisplay(DisplayLamp::Price, cxclcdt2->text().trimmed());
    for (QLineEdit* e : {cxclcdt1, cxclcdt2, cxtxtdt4})
        e->clear();
    for (QLabel* l : {lbl2, lbl3, lbl4}) {
        l->clear();
        l->hide();
    }
    cxtxtdt4->setFocus();
    RefreshCounterTotals();
}

void TFrmLogin::run(const WindowAction& action) { RunWindowAction(action, this); }

void TFrmLogin::btn2Click() { run({{}, RefusalEnding::A, {}, &member_mode, 2, QStringLiteral("Tt_member")}); }

void TFrmLogin::btn3Click() { run({{}, RefusalEnding::A, {}, &pricecl_mode, 3, QStringLiteral("Tt_price_cl")}); }

void TFrmLogin::btn9Click() { run({{}, RefusalEnding::A, {}, &userinfo_mode, 9, QStringLiteral("Tt_user_info")}); }

void TFrmLogin::cxtxtdt1Change() {
    const QString name = cxtxtdt1->text();
    showMemberDetails(MemberByName(t_dm->con1, name));
}

void TFrmLogin::cbb1Change() {
    RestrictBoxKeys(cxtxtdt4, cbb1->currentIndex() == kByGoodsId ? BoxKeys::Digits : BoxKeys::Any);
    if (m_loading) return;
    cxtxtdt4->clear();
    ConfigIni().writeString(QStringLiteral("SALE"), QStringLiteral("CHAXUN"), cbb1->currentText());
}

void TFrmLogin::RzBitBtn1Click() {
    m_ticket.open();
    if (!m_ticket.hasLines()) return;
    const CounterSale sale = ReadCounterSale();
    try {
        const WaitBox wait(QStringLiteral("正在挂单数据！请稍候..."));
        HeldTickets(t_dm->con1).hold({sale.card, sale.strategy, sale.salesperson}, Now());
    } catch (const AppError&) {
        Msg().showMessage(QStringLiteral("挂单失败！"));
        m_ticket.open();
        RefreshCounterTotals();
        return;
    }
    // Only a hold that has committed takes the customer away from the counter.
    m_ticket.open();
    ClearCounterCustomer();
    RefreshCounterTotals();
}

void TFrmLogin::RzBitBtn2Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_sale_gdqd")}); }

void TFrmLogin::RzBitBtn3Click() { OpenCashDrawer(t_dm->con1); }

void TFrmLogin::RzBitBtn5Click() {
    run({QStringLiteral("零售日统计"), RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_rxs_ls_detail")});
}

void TFrmLogin::RzBitBtn4Click() {
    run({QStringLiteral("零售退回"), RefusalEnding::B, {}, nullptr, 0, QStringLiteral("Tt_sale_ls_th")});
}

void TFrmLogin::RzBitBtn6Click() {
    run({QStringLiteral("单据目录"), RefusalEnding::B, QStringLiteral("票据查询"), &storeinfo_mode, 2,
         QStringLiteral("Tt_store_info")});
}

void TFrmLogin::rzbtbtn1Click() {
    m_ticket.open();
    RefreshCounterTotals();
    if (!m_ticket.hasLines()) return;
    run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_lsjs")});
    // The grid shows the ticket as the checkout left it: emptied by a sale, unchanged otherwise.
    m_ticket.open();
    RefreshCounterTotals();
}

void TFrmLogin::rzbtbtn2Click() {
    if (m_ticket.hasLines()) run({{}, RefusalEnding::A, {}, &xg_mode, 7, QStringLiteral("Tt_xg")});
}

void TFrmLogin::rzbtbtn5Click() {
    if (!m_ticket.hasLines()) return;
    const QString goods = t_dm->sale.field(QStringLiteral("goods")).asString();
    if (!Msg().askYesNo(QStringLiteral("确定删除品种:") + goods + QStringLiteral("吗？"), kAsk)) return;
    m_ticket.deleteCurrent();
    RefreshCounterTotals();
}

void TFrmLogin::rzbtbtn4Click() {
    if (!Msg().askYesNo(QStringLiteral("确定作废本次零售单据吗？"), kAsk)) return;
    m_ticket.voidAll();
    RefreshCounterTotals();
}

void TFrmLogin::rzbtbtn8Click() {
    run({QStringLiteral("会员跟踪"), RefusalEnding::B, {}, &membergz_mode, 2, QStringLiteral("Tt_member_gz")});
}

void TFrmLogin::rzbtbtn9Click() {
    run({QStringLiteral("会员消费明细"), RefusalEnding::B, {}, &memberxsdetail_mode, 4,
         QStringLiteral("Tt_member_xs_detail")});
}

void TFrmLogin::rzbtbtn10Click() {
    run({{}, RefusalEnding::A, {}, &memberzp_mode, 2, QStringLiteral("Tt_member_zp")});
}

void TFrmLogin::rzbtbtn11Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_mecx")}); }

void TFrmLogin::rzbtbtn6Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_jcsz")}); }

void TFrmLogin::rzbtbtn13Click() { run({{}, RefusalEnding::A, {}, &rc_mode, 1, QStringLiteral("Tt_rc")}); }

void TFrmLogin::rzbtbtn12Click() { run({{}, RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_sale_wm")}); }

void TFrmLogin::btn23Click() { SpeakTime(); }

void TFrmLogin::N6Click() {
    if (!m_ticket.hasLines()) return;
    m_ticket.makeCurrentGift();
    RefreshCounterTotals();
}

void TFrmLogin::tmr1Timer() {
    if (SoundPlayerStopped()) PlayNextSound();
    // One reminder at a time: the span stays open until it has been shown, so none is lost meanwhile.
    if (m_reminding) return;
    const ReminderSpan span = m_clock.next(Now());
    if (span.upTo <= span.after) return;
    ReopenDueReminders(t_dm->rccx, span);
    if (!t_dm->rccx.isEmpty()) remind(span);
}

void TFrmLogin::remind(const ReminderSpan& span) {
    m_reminding = true;
    const auto done = qScopeGuard([this] { m_reminding = false; });
    PlayReminderSound();
    reminder_span = span;
    run({{}, RefusalEnding::A, {}, &rc_mode, 2, QStringLiteral("Tt_rc")});
}

TFrmLogin* CounterOf(QWidget* window) {
    return window ? qobject_cast<TFrmLogin*>(window->parentWidget()) : nullptr;
}

REGISTER_WINDOW(TFrmLogin)

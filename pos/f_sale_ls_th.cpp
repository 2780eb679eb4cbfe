#include "pos/f_sale_ls_th.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "rules/cashdrawer.h"
#include "rules/receipt.h"
#include "rules/retailsale.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/boxkeys.h"
#include "ui/f_base.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/tippanels.h"

namespace {

const QString kTitle = QStringLiteral("POS零售退回单");
const QString kAsk = QStringLiteral("小提示");
const QString kSale = QStringLiteral("SALE");

QToolButton* PickerButton(const char* name, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Buttons leave the cursor where it is, so the code box keeps it for the next goods.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    QPushButton* b = formrows::Button(QLatin1String(name), caption, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* ShownBox(const char* name, QWidget* parent) {
    QLineEdit* e = formrows::Box(QLatin1String(name), parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QHBoxLayout* WithButton(QWidget* box, QWidget* button) {
    auto* h = new QHBoxLayout();
    h->setSpacing(0);
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
}

} // namespace

Tt_sale_ls_th::Tt_sale_ls_th(QWidget* parent)
    : Tt_base_1(parent), m_lines(t_dm->con1, t_dm->salelsth, TicketKind::Return) {
    setObjectName(QStringLiteral("t_sale_ls_th"));
    setWindowTitle(kTitle);
    resize(960, 620);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    cxlbl5 = formrows::Label(QStringLiteral("cxlbl5"), kTitle, this);
    QFont titleFont = cxlbl5->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    cxlbl5->setFont(titleFont);
    cxlbl5->setStyleSheet(QStringLiteral("color: blue"));
    cxlbl5->setAlignment(Qt::AlignCenter);
    root->addWidget(cxlbl5);

    auto* header = new QGridLayout();
    root->addLayout(header);
    cxtxtdt1 = formrows::Box(QStringLiteral("cxtxtdt1"), this);
    btn2 = PickerButton("btn2", QStringLiteral("选择会员"), this);
    cxclcdt3 = ShownBox("cxclcdt3", this);
    cxtxtdt6 = ShownBox("cxtxtdt6", this);
    cxtxtdt7 = ShownBox("cxtxtdt7", this);
    cxclcdt4 = ShownBox("cxclcdt4", this);
    cxtxtdt3 = formrows::Box(QStringLiteral("cxtxtdt3"), this);
    btn3 = PickerButton("btn3", QStringLiteral("选择零售策略"), this);
    cbb2 = new DropDownCombo(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    btn5 = PickerButton("btn5", QStringLiteral("查询仓库信息"), this);
    cxtxtdt5 = formrows::Box(QStringLiteral("cxtxtdt5"), this);
    btn9 = PickerButton("btn9", QStringLiteral("选择销售员"), this);
    cxdtdt1 = new QDateEdit(Today(), this);
    cxdtdt1->setObjectName(QStringLiteral("cxdtdt1"));
    cxdtdt1->setDisplayFormat(ShortDateFormat());
    cxdtdt1->setCalendarPopup(true);
    for (QLineEdit* picked : {cxtxtdt1, cxtxtdt3, cxtxtdt5})
        RestrictBoxKeys(picked, BoxKeys::PickerOnly);
    const auto place = [&](int row, int col, const QString& caption, QWidget* box) {
        header->addWidget(new QLabel(caption, this), row, col * 2);
        header->addWidget(box, row, col * 2 + 1);
    };
    const auto placePair = [&](int row, int col, const QString& caption, QWidget* box, QWidget* button) {
        header->addWidget(new QLabel(caption, this), row, col * 2);
        header->addLayout(WithButton(box, button), row, col * 2 + 1);
    };
    placePair(0, 0, QStringLiteral("会员"), cxtxtdt1, btn2);
    place(0, 1, QStringLiteral("积分"), cxclcdt3);
    place(0, 2, QStringLiteral("等级"), cxtxtdt6);
    place(0, 3, QStringLiteral("卡号"), cxtxtdt7);
    place(0, 4, QStringLiteral("折扣"), cxclcdt4);
    placePair(1, 0, QStringLiteral("价格策略"), cxtxtdt3, btn3);
    placePair(1, 1, QStringLiteral("退回仓库"), cbb2, btn5);
    placePair(1, 2, QStringLiteral("销售员"), cxtxtdt5, btn9);
    place(1, 3, QStringLiteral("发生日期"), cxdtdt1);

    auto* middle = new QHBoxLayout();
    root->addLayout(middle, 1);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrd1DBTableView1"), this);
    cxgrd1->setColumns({{QStringLiteral("goodsid"), QStringLiteral("代号"), 50, {}},
                        {QStringLiteral("goods"), QStringLiteral("商品名称"), 170, {}},
                        {QStringLiteral("spec"), QStringLiteral("规格"), 70, {}},
                        {QStringLiteral("unit"), QStringLiteral("单位"), 40, {}},
                        {QStringLiteral("company"), QStringLiteral("厂家/产地"), 90, {}},
                        {QStringLiteral("price"), QStringLiteral("退回价"), 60, QStringLiteral("0.00")},
                        {QStringLiteral("total"), QStringLiteral("数量"), 55, QStringLiteral("0.00")},
                        {QStringLiteral("amount"), QStringLiteral("金额"), 70, QStringLiteral("0.00")},
                        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}}});
    cxgrd1->setFooters({{QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                        {QStringLiteral("total"), GridFooter::Kind::Sum, QStringLiteral("0.00")},
                        {QStringLiteral("amount"), GridFooter::Kind::Sum, QStringLiteral("0.00")}});
    cxgrd1->setDataSet(&t_dm->salelsth);
    cxgrd1->view()->setFocusPolicy(Qt::ClickFocus);
    middle->addWidget(cxgrd1, 1);
    auto* side = new QVBoxLayout();
    middle->addLayout(side);
    QFont big = font();
    big.setPixelSize(24);
    big.setBold(true);
    side->addWidget(new QLabel(QStringLiteral("共计"), this));
    cxtxtdt8 = ShownBox("cxtxtdt8", this);
    side->addWidget(cxtxtdt8);
    side->addWidget(new QLabel(QStringLiteral("品规"), this));
    cxtxtdt9 = ShownBox("cxtxtdt9", this);
    side->addWidget(cxtxtdt9);
    for (QLineEdit* total : {cxtxtdt8, cxtxtdt9}) {
        total->setFont(big);
        total->setAlignment(Qt::AlignRight);
        total->setStyleSheet(QStringLiteral("color: blue"));
        total->setFixedWidth(160);
    }
    rzbtbtn2 = Button("rzbtbtn2", QStringLiteral("修改(F9)"), this);
    rzbtbtn5 = Button("rzbtbtn5", QStringLiteral("删除(F10)"), this);
    rzbtbtn4 = Button("rzbtbtn4", QStringLiteral("作废(F11)"), this);
    rzbtbtn1 = Button("rzbtbtn1", QStringLiteral("退回结算(F8)"), this);
    rzbtbtn1->setFocusPolicy(Qt::TabFocus);
    rzbtbtn1->setMinimumHeight(40);
    rzbtbtn1->setStyleSheet(QStringLiteral("color: red"));
    for (QPushButton* b : {rzbtbtn2, rzbtbtn5, rzbtbtn4, rzbtbtn1})
        side->addWidget(b);
    side->addStretch(1);

    auto* entry = new QHBoxLayout();
    root->addLayout(entry);
    cbb1 = formrows::Combo("cbb1", this, false);
    cbb1->addItems(CounterLookupModes());
    cbb1->setCurrentIndex(-1);
    cxtxtdt4 = formrows::Box(QStringLiteral("cxtxtdt4"), this);
    btn4 = PickerButton("btn4", QStringLiteral("执行查询"), this);
    cxclcdt1 = formrows::Box(QStringLiteral("cxclcdt1"), this);
    cxclcdt2 = formrows::Box(QStringLiteral("cxclcdt2"), this);
    rzbtbtn7 = formrows::Button(QStringLiteral("rzbtbtn7"), QStringLiteral("加入退回单"), this);
    lbl2 = formrows::Label(QStringLiteral("lbl2"), QString(), this);
    lbl3 = formrows::Label(QStringLiteral("lbl3"), QString(), this);
    lbl2->setStyleSheet(QStringLiteral("color: red"));
    lbl2->hide();
    lbl3->hide();
    entry->addWidget(cbb1);
    entry->addWidget(new QLabel(QStringLiteral("编码"), this));
    entry->addLayout(WithButton(cxtxtdt4, btn4), 1);
    entry->addWidget(new QLabel(QStringLiteral("数量"), this));
    entry->addWidget(cxclcdt1);
    entry->addWidget(new QLabel(QStringLiteral("单价"), this));
    entry->addWidget(cxclcdt2);
    entry->addWidget(rzbtbtn7);
    entry->addWidget(lbl2);
    entry->addWidget(lbl3);

    auto* bar = new QHBoxLayout();
    root->addLayout(bar);
    RzBitBtn3 = Button("RzBitBtn3", QStringLiteral("开钱箱(F4)"), this);
    RzBitBtn5 = Button("RzBitBtn5", QStringLiteral("日统计(F5)"), this);
    RzBitBtn6 = Button("RzBitBtn6", QStringLiteral("票据查询"), this);
    rzbtbtn8 = Button("rzbtbtn8", QStringLiteral("会员跟踪"), this);
    rzbtbtn9 = Button("rzbtbtn9", QStringLiteral("会员消费"), this);
    for (QPushButton* b : {RzBitBtn3, RzBitBtn5, RzBitBtn6, rzbtbtn8, rzbtbtn9})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("结算后:"), this));
    cxchckbx1 = new QCheckBox(QStringLiteral("打印票据"), this);
    cxchckbx1->setObjectName(QStringLiteral("cxchckbx1"));
    cxchckbx3 = new QCheckBox(QStringLiteral("开钱箱"), this);
    cxchckbx3->setObjectName(QStringLiteral("cxchckbx3"));
    cxchckbx2 = new QCheckBox(QStringLiteral("语音报价"), this);
    cxchckbx2->setObjectName(QStringLiteral("cxchckbx2"));
    cxchckbx2->setVisible(false);
    for (QCheckBox* c : {cxchckbx1, cxchckbx3, cxchckbx2}) {
        c->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(c);
    }
    auto* bottom = new QHBoxLayout();
    root->addLayout(bottom);
    bottom->addStretch(1);
    rzbtbtn3 = Button("rzbtbtn3", QStringLiteral("帮助"), this);
    btn1 = Button("btn1", QStringLiteral("退出"), this);
    bottom->addWidget(rzbtbtn3);
    bottom->addWidget(btn1);
    formrows::ChainTabOrder({cxtxtdt1, cxtxtdt3, cbb2, cxtxtdt5, cxdtdt1, cbb1, cxtxtdt4, cxclcdt1, cxclcdt2, rzbtbtn7});

    const std::pair<QAbstractButton*, void (Tt_sale_ls_th::*)()> clicks[] = {
        {btn2, &Tt_sale_ls_th::btn2Click},         {btn3, &Tt_sale_ls_th::btn3Click},
        {btn5, &Tt_sale_ls_th::btn5Click},         {btn9, &Tt_sale_ls_th::btn9Click},
        {btn4, &Tt_sale_ls_th::btn4Click},         {rzbtbtn7, &Tt_sale_ls_th::rzbtbtn7Click},
        {rzbtbtn1, &Tt_sale_ls_th::rzbtbtn1Click}, {rzbtbtn2, &Tt_sale_ls_th::rzbtbtn2Click},
        {rzbtbtn5, &Tt_sale_ls_th::rzbtbtn5Click}, {rzbtbtn4, &Tt_sale_ls_th::rzbtbtn4Click},
        {RzBitBtn3, &Tt_sale_ls_th::RzBitBtn3Click}, {RzBitBtn5, &Tt_sale_ls_th::RzBitBtn5Click},
        {RzBitBtn6, &Tt_sale_ls_th::RzBitBtn6Click}, {rzbtbtn8, &Tt_sale_ls_th::rzbtbtn8Click},
        {rzbtbtn9, &Tt_sale_ls_th::rzbtbtn9Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this,
                GuardedSlot([this, handler = handler] { (this->*handler)(); }));
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbb2, &DropDownCombo::droppingDown, this,
            GuardedSlot([this] { FillComboFromQuery(cbb2, QStringLiteral("select store from t_store_info")); }));
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(cxtxtdt1, &QLineEdit::textChanged, this, GuardedSlot([this] { cxtxtdt1Change(); }));
    connect(cbb1, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { cbb1Change(); }));
    const std::pair<QCheckBox*, const char*> switches[] = {
        {cxchckbx1, "THPINTS"}, {cxchckbx2, "THYUNYIN"}, {cxchckbx3, "THKAIQIANXIANG"}};
    for (const auto& [box, key] : switches)
        connect(box, &QCheckBox::clicked, this, GuardedSlot([box = box, key = key] {
                    ConfigIni().writeBool(kSale, QLatin1String(key), box->isChecked());
                }));
    AttachTipPanel(this, QStringLiteral("RzGroupBox9"));
}

void Tt_sale_ls_th::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_sale_ls_th::FormShow() {
    if (ConfigIni().exists()) readSettings();
    cxdtdt1->setDate(Today());
    m_lines.open();
    RefreshTotals();
    cxtxtdt4->setFocus();
}

void Tt_sale_ls_th::readSettings() {
    m_loading = true;
    const IniFile ini = ConfigIni();
    cxchckbx1->setChecked(ini.readBool(kSale, QStringLiteral("THPINTS"), true));
    cxchckbx3->setChecked(ini.readBool(kSale, QStringLiteral("THKAIQIANXIANG"), true));
    cxchckbx2->setChecked(ini.readBool(kSale, QStringLiteral("THYUNYIN"), true));
    const QString mode = ini.readString(kSale, QStringLiteral("THCHAXUN"));
    cbb1->setCurrentIndex(mode.isEmpty() ? 0 : cbb1->findText(mode));
    const QString strategy = ini.readString(kSale, QStringLiteral("THJIAGECELUE"));
    const bool known = !strategy.isEmpty() &&
                       t_dm->con1
                           .scalar(QStringLiteral("select 1 from t_price_cl where jgcl=:a limit 1"),
                                   {{QStringLiteral("a"), strategy}})
                           .isValid();
    cxtxtdt3->setText(known ? strategy : QString());
    m_loading = false;
}

void Tt_sale_ls_th::RefreshTotals() {
    const TicketTotals t = CounterTotals(t_dm->salelsth);
    cxtxtdt8->setText(t.amount);
    cxtxtdt9->setText(t.quantity);
}

void Tt_sale_ls_th::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    const std::pair<int, void (Tt_sale_ls_th::*)()> functionKeys[] = {
        {Qt::Key_F8, &Tt_sale_ls_th::rzbtbtn1Click},
        {Qt::Key_F9, &Tt_sale_ls_th::rzbtbtn2Click},
        {Qt::Key_F10, &Tt_sale_ls_th::rzbtbtn5Click},
        {Qt::Key_F11, &Tt_sale_ls_th::rzbtbtn4Click},
    };
    for (const auto& [k, handler] : functionKeys) {
        if (key != k) continue;
        key = 0;
        Guarded([this, handler = handler] { (this->*handler)(); });
        return;
    }
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = QApplication::focusWidget();
    const auto enter = [&](auto action) {
        key = 0;
        Guarded(action);
    };
    const auto next = [](QWidget* box) { return [box] { box->setFocus(); }; };
    if (focus == cxtxtdt4) {
        enter([this] {
            if (!cxtxtdt4->text().isEmpty()) {
                btn4Click();
                return;
            }
            m_lines.open();
            if (m_lines.hasLines()) rzbtbtn1->setFocus();
        });
    } else if (focus == cxtxtdt1) {
        enter([this] { btn2Click(); });
    } else if (focus == cxtxtdt3) {
        enter([this] { cxtxtdt3->text().isEmpty() ? btn3Click() : cbb2->setFocus(); });
    } else if (focus == cbb2) {
        enter([this] { cbb2->currentText().isEmpty() ? btn5Click() : cxtxtdt4->setFocus(); });
    } else if (focus == cxtxtdt5) {
        enter([this] { cxtxtdt5->text().isEmpty() ? btn9Click() : cxtxtdt3->setFocus(); });
    } else if (focus && (focus == cxdtdt1 || cxdtdt1->isAncestorOf(focus))) {
        enter(next(cxtxtdt4));
    } else if (focus == cxclcdt1) {
        enter([this] {
            cxclcdt2->setFocus();
            cxclcdt2->selectAll();
        });
    } else if (focus == cxclcdt2) {
        enter(next(rzbtbtn7));
    } else if (focus == rzbtbtn7 || focus == rzbtbtn1) {
        enter([focus] { static_cast<QPushButton*>(focus)->click(); });
    }
}

void Tt_sale_ls_th::run(const WindowAction& action) { RunWindowAction(action, this); }

void Tt_sale_ls_th::btn4Click() {
    run({{}, RefusalEnding::A, {}, &goodsinfo_mode, 8, QStringLiteral("Tt_goods_info")});
}

void Tt_sale_ls_th::rzbtbtn7Click() {
    if (lbl3->text().isEmpty()) {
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
    const qint64 goodsid = lbl3->text().trimmed().toLongLong(&numeric);
    if (!numeric || !m_lines.addReturned(goodsid, *quantity, *price)) {
        Msg().showMessage(QStringLiteral("请检查商品信息后重新录入！"));
        RefreshTotals();
        return;
    }
    for (QLineEdit* e : {cxclcdt1, cxclcdt2, cxtxtdt4})
        e->clear();
    for (QLabel* l : {lbl2, lbl3}) {
        l->clear();
        l->hide();
    }
    cxtxtdt4->setFocus();
    RefreshTotals();
}

void Tt_sale_ls_th::rzbtbtn1Click() {
    const RetailReturn ret{cbb2->currentText().trimmed(), cxtxtdt7->text().trimmed(), cxtxtdt5->text().trimmed(),
                           cxdtdt1->date()};
    const PostingOutcome outcome = PostRetailReturn(t_dm->con1, ret, ShowWait);
    if (!ShowPostingOutcome(outcome, {{HeaderRole::Warehouse, cbb2}})) return;
    // The return is final: the drawer and the printer report their failures on their own and undo nothing.
    if (cxchckbx3->isChecked()) Guarded([] { OpenCashDrawer(t_dm->con1); });
    ReceiptInput receipt;
    receipt.kind = ReceiptKind::Return;
    receipt.bseqid = outcome.bseqid;
    receipt.member = cxtxtdt1->text();
    receipt.card = cxtxtdt7->text();
    receipt.points = cxclcdt3->text();
    receipt.operatorCaption = Login().operatorCaption();
    m_lines.open();
    cxtxtdt8->setText(QStringLiteral("0"));
    cxtxtdt9->setText(QStringLiteral("0"));
    // The member's boxes go together, so the next return never shows one member while booking none.
    cxtxtdt1->clear();
    cxtxtdt5->clear();
    cxtxtdt4->setFocus();
    if (cxchckbx1->isChecked()) Guarded([&] { PrintReceipt(t_dm->con1, receipt); });
}

void Tt_sale_ls_th::rzbtbtn2Click() {
    if (m_lines.hasLines()) run({{}, RefusalEnding::A, {}, &xg_mode, 8, QStringLiteral("Tt_xg")});
}

void Tt_sale_ls_th::rzbtbtn5Click() {
    if (!m_lines.hasLines()) return;
    const QString goods = t_dm->salelsth.field(QStringLiteral("goods")).asString();
    if (!Msg().askYesNo(QStringLiteral("确定删除品种:") + goods + QStringLiteral("吗？"), kAsk)) return;
    m_lines.deleteCurrent();
    RefreshTotals();
}

void Tt_sale_ls_th::rzbtbtn4Click() {
    if (!Msg().askYesNo(QStringLiteral("确定作废本次零售单据吗？"), kAsk)) return;
    m_lines.voidAll();
    RefreshTotals();
}

void Tt_sale_ls_th::btn2Click() { run({{}, RefusalEnding::A, {}, &member_mode, 3, QStringLiteral("Tt_member")}); }

void Tt_sale_ls_th::btn3Click() {
    run({{}, RefusalEnding::A, {}, &pricecl_mode, 4, QStringLiteral("Tt_price_cl")});
}

void Tt_sale_ls_th::btn5Click() { run({{}, RefusalEnding::A, {}, &flwh_mode, 13, QStringLiteral("Tt_flwh")}); }

void Tt_sale_ls_th::btn9Click() {
    run({{}, RefusalEnding::A, {}, &userinfo_mode, 10, QStringLiteral("Tt_user_info")});
}

void Tt_sale_ls_th::RzBitBtn3Click() { OpenCashDrawer(t_dm->con1); }

void Tt_sale_ls_th::RzBitBtn5Click() {
    run({QStringLiteral("零售日统计"), RefusalEnding::A, {}, nullptr, 0, QStringLiteral("Tt_rxs_ls_detail")});
}

void Tt_sale_ls_th::RzBitBtn6Click() {
    run({QStringLiteral("单据目录"), RefusalEnding::B, QStringLiteral("票据查询"), &storeinfo_mode, 3,
         QStringLiteral("Tt_store_info")});
}

void Tt_sale_ls_th::rzbtbtn8Click() {
    run({QStringLiteral("会员跟踪"), RefusalEnding::B, {}, &membergz_mode, 4, QStringLiteral("Tt_member_gz")});
}

void Tt_sale_ls_th::rzbtbtn9Click() {
    run({QStringLiteral("会员消费明细"), RefusalEnding::B, {}, &memberxsdetail_mode, 5,
         QStringLiteral("Tt_member_xs_detail")});
}

void Tt_sale_ls_th::cxtxtdt1Change() {
    if (!cxtxtdt1->text().isEmpty()) return;
    cxtxtdt6->clear();
    cxtxtdt7->clear();
    cxclcdt3->setText(QStringLiteral("0"));
    cxclcdt4->setText(QStringLiteral("0"));
}

void Tt_sale_ls_th::cbb1Change() {
    RestrictBoxKeys(cxtxtdt4, cbb1->currentIndex() == kByGoodsId ? BoxKeys::Digits : BoxKeys::Any);
    if (m_loading) return;
    cxtxtdt4->clear();
    ConfigIni().writeString(kSale, QStringLiteral("THCHAXUN"), cbb1->currentText());
}

REGISTER_WINDOW(Tt_sale_ls_th)

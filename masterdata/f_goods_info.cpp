#include "masterdata/f_goods_info.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/f_dm.h"
#include "masterdata/listparts.h"
#include "masterdata/listsearch.h"
#include "masterdata/treeeditor.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/pricelookup.h"
#include "rules/rights.h"
#include "rules/settings.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/reportbuttons.h"
#include "ui/tippanels.h"
#include "ui/treeview.h"

using namespace listparts;

namespace {

const QString kListSql = QStringLiteral("select * from t_goods_info");

enum class PriceRule { None, Strategy, LastPurchase, CostBasis };

struct Refusal {
    const char* column;
    const char* text;
};

// One caller of the picker: whether its search keeps to its store, what the pick refuses and how it prices.
struct PickMode {
    int mode;
    bool storeSearch;
    Refusal refusals[2];
    PriceRule price;
};

constexpr Refusal kNone{nullptr, nullptr};
constexpr Refusal kStopped{"ty", "已停用"};

constexpr PickMode kPickModes[] = {
    {1, false, {{"spjr", "已禁入"}, kStopped}, PriceRule::None},
    {3, true, {kNone, kNone}, PriceRule::LastPurchase},
    {4, true, {{"spjx", "已禁销"}, kNone}, PriceRule::Strategy},
    {5, false, {kStopped, kNone}, PriceRule::Strategy},
    {6, true, {kStopped, kNone}, PriceRule::None},
    {7, true, {kStopped, kNone}, PriceRule::None},
    {8, false, {kStopped, kNone}, PriceRule::Strategy},
    {9, false, {kStopped, kNone}, PriceRule::None},
    {10, false, {kStopped, kNone}, PriceRule::CostBasis},
    {11, false, {kStopped, kNone}, PriceRule::CostBasis},
    {12, false, {kStopped, kNone}, PriceRule::None},
    {13, false, {kStopped, kNone}, PriceRule::None},
};

const PickMode* PickModeEntry(int mode) {
    for (const PickMode& m : kPickModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The caller's search fields, by the item of its search combo: column and whether it is a "like" search.
struct SearchField {
    const char* column;
    bool like;
};
constexpr SearchField kCallerFields[] = {
    {"tm", false}, {"pym", true}, {"goods", true}, {"zbtm", false}, {"goodsid", false}};
// The list's own search fields, in the order of cbb2.
constexpr const char* kListFields[] = {"pym", "goodsid", "goods", "tm", "zbtm"};
constexpr int kIdItem = 1;

// Prices are handed over as the shortest text that gives the number back.
QString DecimalText(double v) {
    return QString::number(v, 'g', 15);
}

// The default price a mode proposes for the goods; none keeps the caller's price box as it is.
std::optional<QString> ProposedPrice(PriceRule rule, qint64 id, const GoodsQuery& query) {
    Connection& con = t_dm->con1;
    const SqlParams byGoods{{QStringLiteral("a"), id}};
    const QString lastPurchase = QStringLiteral("select coalesce(zjjj, 0) from t_packno where goodsid=:a");
    switch (rule) {
    case PriceRule::None:
        return std::nullopt;
    case PriceRule::Strategy:
        return GoodsPriceText(id, query.strategy);
    case PriceRule::LastPurchase: {
        if (!query.lastPurchase) return QStringLiteral("0");
        // Without a purchase yet the caller's price stays as it is.
        const QVariant price = con.scalar(lastPurchase, byGoods);
        if (!price.isValid()) return std::nullopt;
        return DecimalText(price.toDouble());
    }
    case PriceRule::CostBasis:
        if (query.costBasis == 0) {
            const QVariant cost =
                con.scalar(QStringLiteral("select coalesce(price, 0) from t_store where store=:a and goodsid=:b"),
                           {{QStringLiteral("a"), query.store}, {QStringLiteral("b"), id}});
            if (cost.isValid()) return QString::asprintf("%.2f", cost.toDouble());
        } else if (query.costBasis == 1) {
            const QVariant price = con.scalar(lastPurchase, byGoods);
            if (price.isValid()) return DecimalText(price.toDouble());
        }
        return QStringLiteral("0");
    }
    return std::nullopt;
}

} // namespace

Tt_goods_info::Tt_goods_info(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_goods_info"));
    setWindowTitle(QStringLiteral("商品信息"));
    resize(960, 600);

    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("商品信息"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    layout->addWidget(lblTitle);

    auto* search = new QHBoxLayout;
    lblCode = new QLabel(QStringLiteral("编码"), this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    cxtxtdt1 = Box(QStringLiteral("cxtxtdt1"), this);
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("按[拼音码]"), QStringLiteral("按[代号]"), QStringLiteral("按[商品名称]"),
                    QStringLiteral("按[条码]"), QStringLiteral("按[自编码]")});
    rb1 = new QRadioButton(QStringLiteral("模糊查询"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("精确查询"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setChecked(true);
    btn8 = new QToolButton(this);
    btn8->setObjectName(QStringLiteral("btn8"));
    btn8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btn8->setToolTip(QStringLiteral("模糊查询"));
    search->addWidget(lblCode);
    search->addWidget(cxtxtdt1, 1);
    search->addWidget(cbb2);
    search->addWidget(rb1);
    search->addWidget(rb2);
    search->addWidget(btn8);
    layout->addLayout(search);

    auto* buttons = new QHBoxLayout;
    btn5 = Button(QStringLiteral("btn5"), QStringLiteral("新增"), this);
    btn6 = Button(QStringLiteral("btn6"), QStringLiteral("修改"), this);
    btn1 = Button(QStringLiteral("btn1"), QStringLiteral("复制"), this);
    btn7 = Button(QStringLiteral("btn7"), QStringLiteral("删除"), this);
    btn2 = Button(QStringLiteral("btn2"), QStringLiteral("价格维护"), this);
    btn3 = Button(QStringLiteral("btn3"), QStringLiteral("价格一览"), this);
    btn4 = Button(QStringLiteral("btn4"), QStringLiteral("库存分布"), this);
    btn15 = Button(QStringLiteral("btn15"), QStringLiteral("库存信息"), this);
    btn21 = Button(QStringLiteral("btn21"), QStringLiteral("商品选择"), this);
    btn14 = Button(QStringLiteral("btn14"), QStringLiteral("导出"), this);
    btn13 = Button(QStringLiteral("btn13"), QStringLiteral("打印"), this);
    btn12 = Button(QStringLiteral("btn12"), QStringLiteral("计算"), this);
    btn10 = Button(QStringLiteral("btn10"), QStringLiteral("帮助"), this);
    btn9 = Button(QStringLiteral("btn9"), QStringLiteral("退出"), this);
    for (QPushButton* b :
         {btn5, btn6, btn1, btn7, btn2, btn3, btn4, btn15, btn21, btn14, btn13, btn12, btn10, btn9})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tv1 = ClassTree(left);
    leftLayout->addWidget(tv1, 1);

    const ClassPanel classPanel = BuildClassPanel(left, QStringLiteral("btn17"));
    pnl19 = classPanel.panel;
    edt11 = classPanel.name;
    edt17 = classPanel.parentName;
    edt18 = classPanel.remark;
    btn17 = classPanel.add;
    btn18 = classPanel.modify;
    btn19 = classPanel.remove;
    leftLayout->addWidget(pnl19);

    pnl7 = new QWidget(left);
    pnl7->setObjectName(QStringLiteral("pnl7"));
    auto* bar = new QHBoxLayout(pnl7);
    bar->setContentsMargins(0, 0, 0, 0);
    btn11 = Button(QStringLiteral("btn11"), QStringLiteral("分类操作"), pnl7);
    bar->addWidget(btn11);
    leftLayout->addWidget(pnl7);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), right);
    cxgrd1->setDataSet(&t_dm->goodsinfo);
    cxgrd1->setColumns({
        {QStringLiteral("class"), QStringLiteral("分类"), 80, {}},
        {QStringLiteral("tm"), QStringLiteral("条码"), 110, {}},
        {QStringLiteral("goodsid"), QStringLiteral("代号"), 50, {}},
        {QStringLiteral("goods"), QStringLiteral("商品名称"), 150, {}},
        {QStringLiteral("spec"), QStringLiteral("规格"), 70, {}},
        {QStringLiteral("unit"), QStringLiteral("单位"), 50, {}},
        {QStringLiteral("company"), QStringLiteral("厂家/产地"), 100, {}},
        {QStringLiteral("color"), QStringLiteral("颜色"), 50, {}},
        {QStringLiteral("jjtc"), QStringLiteral("奖金提成"), 60, {}},
        {QStringLiteral("kcsx"), QStringLiteral("上限"), 60, QStringLiteral("0.00")},
        {QStringLiteral("kcxx"), QStringLiteral("下限"), 60, QStringLiteral("0.00")},
        {QStringLiteral("dpjf"), QStringLiteral("单品积分"), 60, {}},
        {QStringLiteral("dpjfqy"), QStringLiteral("启用积分"), 60, {}},
        {QStringLiteral("spjr"), QStringLiteral("禁入"), 40, {}},
        {QStringLiteral("spjx"), QStringLiteral("禁销"), 40, {}},
        {QStringLiteral("ckjj"), QStringLiteral("参考进价"), 70, QStringLiteral("0.00")},
        {QStringLiteral("cksj"), QStringLiteral("参考售价"), 70, QStringLiteral("0.00")},
        {QStringLiteral("gtbh"), QStringLiteral("货架编号"), 70, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    });
    cxgrd1->setFooters(
        {GridFooter(QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0"))});
    rightLayout->addWidget(cxgrd1, 1);
    lblStock = new QLabel(this);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    rightLayout->addWidget(lblStock);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 760});
    layout->addWidget(splitter, 1);

    AttachTipPanel(this, QStringLiteral("RzGroupBox10"));
    m_search.emplace(cbb2, cxtxtdt1, QStringLiteral("GOODSINFOCHAXUN"), kIdItem);

    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn17, btn18, btn19, this);
    m_editor->setKind(GoodsCategoryTree());
    m_editor->setReload([this] { FormShow(); });

    connect(btn5, &QPushButton::clicked, this, &Tt_goods_info::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &Tt_goods_info::btn6Click);
    connect(btn1, &QPushButton::clicked, this, &Tt_goods_info::btn1Click);
    connect(btn7, &QPushButton::clicked, this, &Tt_goods_info::btn7Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_goods_info::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_goods_info::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_goods_info::btn4Click);
    connect(btn15, &QPushButton::clicked, this, &Tt_goods_info::btn15Click);
    connect(btn21, &QPushButton::clicked, this, &Tt_goods_info::btn21Click);
    connect(btn8, &QToolButton::clicked, this, &Tt_goods_info::btn8Click);
    connect(btn11, &QPushButton::clicked, this, &Tt_goods_info::btn11Click);
    connect(btn14, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd1); }));
    connect(btn13, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            PopupPrintMenu(btn13, QStringLiteral("商品信息表"), QStringLiteral("商品信息"), &t_dm->goodsinfo);
        });
    });
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn9, &QPushButton::clicked, this, &Tt_goods_info::reject);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &Tt_goods_info::cbb2Change);
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tv1Click(node); });
    connect(cxgrd1->view(), &QTableView::clicked, this, &Tt_goods_info::cxgrd1CellClick);
    connect(cxgrd1, &DataGrid::rowActivated, this, [this] {
        // A double click picks; in the list it does nothing.
        if (PickModeEntry(goodsinfo_mode)) btn21Click();
    });
}

void Tt_goods_info::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_goods_info::FormShow() {
    m_search->restore();

    Guarded([&] { LoadTree(tv1, GoodsCategoryTree()); });
    pnl19->hide();
    m_editor->lockBoxes();

    const int mode = goodsinfo_mode;
    const bool picking = PickModeEntry(mode) != nullptr;
    btn21->setVisible(picking);
    pnl7->setVisible(!picking);
    if (mode == 2) {
        Guarded([] { t_dm->goodsinfo.reopen(kListSql); });
        cxtxtdt1->setFocus();
    } else if (picking) {
        Guarded([&] { callerSearch(mode); });
        cxgrd1->view()->setFocus();
    }
    cxgrd1->refreshFooters();
}

void Tt_goods_info::callerSearch(int mode) {
    PickOpener* opener = OpenerOf(this);
    const GoodsQuery query = opener ? opener->goodsQuery(mode) : GoodsQuery{};
    if (query.field < 0 || query.field >= int(std::size(kCallerFields))) {
        t_dm->goodsinfo.close();
        return;
    }
    const SearchField field = kCallerFields[query.field];
    const QString column = QLatin1String(field.column);
    QVariant value;
    if (column == QLatin1String("goodsid")) {
        const auto id = WholeNumber(query.code);
        // A code that is no whole number finds nothing (a null id matches no row).
        if (!id)
            Msg().showMessage(QStringLiteral("请输入正确的商品代号！"));
        else
            value = *id;
    } else {
        value = field.like ? QStringLiteral("%") + query.code + QStringLiteral("%") : query.code;
    }
    const QString condition = column + (field.like ? QStringLiteral(" like :a") : QStringLiteral("=:a"));
    SqlParams params{{QStringLiteral("a"), value}};
    QString sql;
    if (PickModeEntry(mode)->storeSearch) {
        sql = QStringLiteral(
                  "select * from t_goods_info where goodsid in(select goodsid from t_store_detail where "
                  "store=:c  and ") +
              condition + QLatin1Char(')');
        params.append({QStringLiteral("c"), query.store});
    } else {
        sql = QStringLiteral("select * from t_goods_info where ") + condition;
    }
    t_dm->goodsinfo.reopen(sql, params);
}

void Tt_goods_info::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == cxtxtdt1) {
        key = 0;
        btn8Click();
    } else if (focus == cxgrd1->view()) {
        key = 0;
        if (PickModeEntry(goodsinfo_mode))
            btn21Click();
        else if (goodsinfo_mode == 2)
            cxtxtdt1->setFocus();
    }
}

bool Tt_goods_info::listHasRows() const {
    return t_dm->goodsinfo.active() && !t_dm->goodsinfo.isEmpty();
}

// The main window checks 商品信息 before it opens the list; a picker was opened by a document window, so its
// maintenance buttons check the right themselves.
bool Tt_goods_info::maintenanceAllowed() {
    if (!PickModeEntry(goodsinfo_mode)) return true;
    return CheckRight(QStringLiteral("商品信息"));
}

void Tt_goods_info::openTarget(const QString& className) {
    if (!OpenWindow(className, this)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
}

void Tt_goods_info::openGoodsEditor(int mode) {
    goodswh_mode = mode;
    openTarget(QStringLiteral("Tt_goods_wh"));
}

void Tt_goods_info::btn5Click() {
    Guarded([&] {
        if (maintenanceAllowed()) openGoodsEditor(1);
    });
}

void Tt_goods_info::btn6Click() {
    Guarded([&] {
        if (maintenanceAllowed() && listHasRows()) openGoodsEditor(2);
    });
}

void Tt_goods_info::btn1Click() {
    Guarded([&] {
        if (maintenanceAllowed() && listHasRows()) openGoodsEditor(3);
    });
}

void Tt_goods_info::btn7Click() {
    Guarded([&] {
        if (!maintenanceAllowed() || !listHasRows()) return;
        DataSet& q = t_dm->goodsinfo;
        const QString text = QStringLiteral("确定删除商品\"") + q.field(QStringLiteral("goods")).asString() +
                             QStringLiteral("\"信息吗?其它窗口所有关于该商品的记录也将不再显示！");
        if (!Msg().askYesNo(text, QStringLiteral("小提示"))) return;
        q.remove();
        cxgrd1->refreshFooters();
    });
}

void Tt_goods_info::btn2Click() {
    Guarded([&] {
        if (!CheckRight(QStringLiteral("价格维护"), RefusalEnding::B) || !listHasRows()) return;
        goodsprice_mode = 1;
        openTarget(QStringLiteral("Tt_goods_price"));
    });
}

void Tt_goods_info::btn3Click() {
    Guarded([&] {
        if (CheckRight(QStringLiteral("价格查询"))) openTarget(QStringLiteral("Tt_goods_price_detail"));
    });
}

void Tt_goods_info::btn4Click() {
    Guarded([&] {
        if (!listHasRows() || !CheckRight(QStringLiteral("库存分布"))) return;
        storefb_mode = 4;
        openTarget(QStringLiteral("Tt_store_fb"));
    });
}

void Tt_goods_info::btn15Click() {
    Guarded([&] {
        t_dm->goodsinfo.reopen(
            QStringLiteral("select * from t_goods_info where goodsid in(select goodsid from t_stock)"));
        cxgrd1->refreshFooters();
    });
}

void Tt_goods_info::btn21Click() {
    Guarded([&] {
        const PickMode* m = PickModeEntry(goodsinfo_mode);
        if (!m || !listHasRows()) return;
        DataSet& q = t_dm->goodsinfo;
        GoodsPick pick{goodsinfo_mode, q.field(QStringLiteral("goodsid")).asLargeInt(),
                       q.field(QStringLiteral("goods")).asString(), std::nullopt};
        for (const Refusal& r : m->refusals) {
            if (r.column && q.field(QLatin1String(r.column)).asBoolean()) {
                Msg().showMessage(QStringLiteral("商品:") + pick.name + QString::fromUtf8(r.text));
                return;
            }
        }
        PickOpener* opener = OpenerOf(this);
        const GoodsQuery query = opener ? opener->goodsQuery(goodsinfo_mode) : GoodsQuery{};
        pick.price = ProposedPrice(m->price, pick.id, query);
        HandOver(this, pick);
    });
}

void Tt_goods_info::btn8Click() {
    Guarded([&] {
        const int item = cbb2->currentIndex();
        if (item < 0) return;
        const QString column = QLatin1String(kListFields[item]);
        const QString text = cxtxtdt1->text().trimmed();
        const bool like = rb1->isChecked();
        QString condition;
        QVariant value;
        if (item == kIdItem) {
            if (text.isEmpty()) {
                t_dm->goodsinfo.reopen(kListSql);
                cxgrd1->refreshFooters();
                return;
            }
            const auto id = WholeNumber(text);
            if (!id) {
                Msg().showMessage(QStringLiteral("请输入正确的商品代号！"));
                return;
            }
            value = *id;
            // The id follows the chosen kind of search too; without wildcards "like" finds the same id.
            condition = column + (like ? QStringLiteral(" like :a") : QStringLiteral("=:a"));
        } else {
            condition = TextCondition(column, text, like, value);
        }
        t_dm->goodsinfo.reopen(kListSql + QStringLiteral(" where ") + condition,
                               {{QStringLiteral("a"), value}});
        cxgrd1->refreshFooters();
    });
}

void Tt_goods_info::cbb2Change() {
    m_search->fieldChanged();
}

void Tt_goods_info::btn11Click() {
    pnl19->setVisible(!pnl19->isVisible());
}

void Tt_goods_info::tv1Click(QTreeWidgetItem* node) {
    if (!node) return;
    Guarded([&] {
        SqlParams params;
        const QString filter = NodeFilter(QStringLiteral("class"), ReadChilTree(node), params);
        t_dm->goodsinfo.reopen(kListSql + QStringLiteral(" where ") + filter, params);
        cxgrd1->refreshFooters();
        m_editor->showNode(node);
    });
}

void Tt_goods_info::cxgrd1CellClick() {
    Guarded([&] {
        if (!listHasRows()) return;
        const DataSet& goods = t_dm->goodsinfo;
        DataSet& stock = t_dm->stockdetail;
        stock.reopen(QStringLiteral("select * from t_stock_detail where goodsid=:a"),
                     {{QStringLiteral("a"), goods.field(QStringLiteral("goodsid")).asLargeInt()}});
        if (stock.isEmpty()) {
            lblStock->setText(QLatin1Char('"') + goods.field(QStringLiteral("goods")).asString() +
                              QStringLiteral("\"无库存记录"));
            return;
        }
        lblStock->setText(QLatin1Char('"') + stock.field(QStringLiteral("goods")).asString() +
                          QStringLiteral("\"库存综合数量:") +
                          QString::asprintf("%.2f", stock.field(QStringLiteral("total")).asFloat()) +
                          stock.field(QStringLiteral("unit")).asString());
    });
}

REGISTER_WINDOW(Tt_goods_info)

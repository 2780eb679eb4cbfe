/*
 * Describes the goods list for ListWindow and adds what a goods picker needs. When opened with a
 * GoodsPickRequest, pickerList loads the goods that match the opener's search. choice then refuses
 * goods whose forbidden or stopped flag is set, and proposes a price by the request's rule. The
 * buttons open the price, price overview and stock distribution windows after a rights check, or
 * reload the list with goods in t_stock. rowClicked fills the stock line for the clicked row from
 * t_dm->stockdetail.
 */
#include "masterdata/f_goods_info.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "rules/rights.h"
#include "data/f_dm.h"
#include "rules/pricelookup.h"
#include "rules/trees.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"

namespace {

// The flag each refusal tests and what it says after "商品:" + name.
struct RefusalTest {
    // The boolean column on the goods row that is checked.
    const char* column;
    // The text appended to the message when that column is set.
    const char* text;
};

// Stopped, and any value not listed, checks ty.
RefusalTest TestOf(GoodsRefusal refusal) {
    switch (refusal) {
    case GoodsRefusal::PurchaseForbidden:
        return {"spjr", "已禁入"};
    case GoodsRefusal::SaleForbidden:
        return {"spjx", "已禁销"};
    case GoodsRefusal::Stopped:
        break;
    }
    return {"ty", "已停用"};
}

// The opener's search fields, by GoodsSearch: column and whether it is a "like" search.
struct SearchField {
    // The goods column searched.
    const char* column;
    // Whether the search wraps the code in % and uses like.
    bool like;
};
// Indexed by int(GoodsSearch), so the order must match that enumeration. pickerList treats an
// index outside the array as no search.
constexpr SearchField kCallerFields[] = {
    {"tm", false}, {"pym", true}, {"goods", true}, {"zbtm", false}, {"goodsid", false}};
// Prices are handed over as the shortest text that gives the number back.
QString DecimalText(double v) {
    // For example 12.5 gives "12.5" and 3.0 gives "3".
    return QString::number(v, 'g', 15);
}

// The price the request's rule proposes for the goods; none keeps the opener's price box as it is.
std::optional<QString> ProposedPrice(qint64 id, const GoodsPickRequest& request) {
    // None keeps the opener's box. LastPurchase gives "0" when the request does not want the last
    // purchase, and no text when there is no row. CostBasis tries its source and gives "0" when
    // that finds nothing.
    Connection& con = t_dm->con1;
    const SqlParams byGoods{{QStringLiteral("a"), id}};
    const QString lastPurchase = QStringLiteral("select coalesce(zjjj, 0) from t_packno where goodsid=:a");
    switch (request.price) {
    case GoodsPriceRule::None:
        return std::nullopt;
    case GoodsPriceRule::Strategy:
        // The strategy rule leaves the text entirely to PriceLookup.
        return PriceLookup(con).priceText(id, request.strategy);
    case GoodsPriceRule::LastPurchase: {
        if (!request.lastPurchase) return QStringLiteral("0");
        // Without a purchase yet the opener's price stays as it is.
        const QVariant price = con.scalar(lastPurchase, byGoods);
        if (!price.isValid()) return std::nullopt;
        return DecimalText(price.toDouble());
    }
    case GoodsPriceRule::CostBasis:
        // The moving average is the t_store price of this goods in the request's store, with two
        // decimals: 7.456 becomes "7.46".
        if (request.costBasis == CostBasis::MovingAverage) {
            const QVariant cost = con.scalar(
                QStringLiteral("select coalesce(price, 0) from t_store where store=:a and goodsid=:b"),
                {{QStringLiteral("a"), request.store}, {QStringLiteral("b"), id}});
            if (cost.isValid()) return QString::asprintf("%.2f", cost.toDouble());
        } else if (request.costBasis == CostBasis::LatestPurchase) {
            const QVariant price = con.scalar(lastPurchase, byGoods);
            if (price.isValid()) return DecimalText(price.toDouble());
        }
        // A cost basis other than the two tested, or a missing row, proposes 0.
        return QStringLiteral("0");
    }
    // Reached only for a rule value not listed in the switch.
    return std::nullopt;
}

} // namespace

// Unlike the partner list, this starts from an empty description and builds the search and the
// tree as locals before assigning them.
ListDescription Tt_goods_info::Description() {
    ListDescription d;
    d.query = QStringLiteral("goodsinfo");
    d.table = QStringLiteral("t_goods_info");
    d.key = QStringLiteral("goodsid");
    d.nameColumn = QStringLiteral("goods");
    d.objectName = QStringLiteral("t_goods_info");
    d.caption = QStringLiteral("商品信息");
    d.size = QSize(960, 600);
    d.title = QStringLiteral("商品信息");
    d.titlePixels = 19;
    d.columns = {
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
    };
    d.footers = {GridFooter(QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0"))};
    d.statusLine = QStringLiteral("lblStock");
    d.buttonsBeside = false;
    d.buttons = {
        {QStringLiteral("btn5"), QStringLiteral("新增"), ListAction::Add},
        {QStringLiteral("btn6"), QStringLiteral("修改"), ListAction::Modify},
        {QStringLiteral("btn1"), QStringLiteral("复制"), ListAction::Copy},
        {QStringLiteral("btn7"), QStringLiteral("删除"), ListAction::Delete},
        {QStringLiteral("btn2"), QStringLiteral("价格维护")},
        {QStringLiteral("btn3"), QStringLiteral("价格一览")},
        {QStringLiteral("btn4"), QStringLiteral("库存分布")},
        {QStringLiteral("btn15"), QStringLiteral("库存信息")},
        {QStringLiteral("btn21"), QStringLiteral("商品选择"), ListAction::Pick},
    };
    // The tool buttons and the exit button follow the list's own buttons.
    d.buttons << ToolButtons() << ListButton(QStringLiteral("btn9"), QStringLiteral("退出"), ListAction::Exit);
    ListSearch search;
    search.iniKey = QStringLiteral("GOODSINFOCHAXUN");
    search.fields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                     {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true},
                     {QStringLiteral("按[商品名称]"), QStringLiteral("goods")},
                     {QStringLiteral("按[条码]"), QStringLiteral("tm")},
                     {QStringLiteral("按[自编码]"), QStringLiteral("zbtm")}};
    search.badId = QStringLiteral("请输入正确的商品代号！");
    search.row = {SearchPiece::CodeLabel, SearchPiece::Text, SearchPiece::Fields,
                  SearchPiece::Like,      SearchPiece::Exact, SearchPiece::Go};
    d.search = search;
    ListTree tree;
    tree.kind = &GoodsCategoryTree();
    tree.column = QStringLiteral("class");
    tree.addButton = QStringLiteral("btn17");
    tree.barName = QStringLiteral("pnl7");
    tree.width = 200;
    d.tree = tree;
    d.editor = {QStringLiteral("Tt_goods_wh"), &goodswh_mode};
    d.remove = {QStringLiteral("确定删除商品\""),
                QStringLiteral("\"信息吗?其它窗口所有关于该商品的记录也将不再显示！")};
    d.mode = &goodsinfo_mode;
    d.listModes = {2};
    d.pickDefaults = &DefaultRequestOf<GoodsPickRequest>;
    d.maintenanceRight = QStringLiteral("商品信息");
    d.printCaption = QStringLiteral("商品信息表");
    d.templateName = QStringLiteral("商品信息");
    d.tipPanel = QStringLiteral("RzGroupBox10");
    return d;
}

// Only the four buttons without a ListAction are connected here. The base handles the others.
Tt_goods_info::Tt_goods_info(QWidget* parent) : ListWindow(Description(), parent) {
    NAMED(lblTitle);
    NAMED(lblCode);
    NAMED(cxtxtdt1);
    NAMED(cbb2);
    NAMED(rb1);
    NAMED(rb2);
    NAMED(btn8);
    NAMED(btn5);
    NAMED(btn6);
    NAMED(btn1);
    NAMED(btn7);
    NAMED(btn2);
    NAMED(btn3);
    NAMED(btn4);
    NAMED(btn15);
    NAMED(btn21);
    NAMED(btn14);
    NAMED(btn13);
    NAMED(btn12);
    NAMED(btn10);
    NAMED(btn9);
    NAMED(tv1);
    NAMED(pnl7);
    NAMED(btn11);
    NAMED(pnl19);
    NAMED(edt11);
    NAMED(edt17);
    NAMED(edt18);
    NAMED(btn17);
    NAMED(btn18);
    NAMED(btn19);
    NAMED(cxgrd1);
    NAMED(lblStock);
    connect(btn2, &QPushButton::clicked, this, &Tt_goods_info::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_goods_info::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_goods_info::btn4Click);
    connect(btn15, &QPushButton::clicked, this, &Tt_goods_info::btn15Click);
}

// Runs on every show, so the same window hides or shows the category bar as the request changes.
void Tt_goods_info::shown() {
    // The category panel is maintenance: a picker hides its bar.
    pnl7->setVisible(!picking());
}

// The opener's search.
void Tt_goods_info::pickerList() {
    // With no request, or a search field outside kCallerFields, the list is closed and shows
    // nothing.
    const std::optional<GoodsPickRequest> request = requestAs<GoodsPickRequest>();
    const int field = request ? int(request->field) : -1;
    if (field < 0 || field >= int(std::size(kCallerFields))) {
        data().close();
        return;
    }
    const SearchField searched = kCallerFields[field];
    const QString column = QLatin1String(searched.column);
    QVariant value;
    if (request->field == GoodsSearch::Id) {
        // An empty code searches the id 0.
        const auto id = WholeNumber(request->code.isEmpty() ? QStringLiteral("0") : request->code);
        // A code that is no whole number finds nothing (a null id matches no row).
        if (!id)
            Msg().showMessage(QStringLiteral("请输入正确的商品代号！"));
        else
            value = *id;
    } else {
        // For example, code ab with a like field searches %ab%, so it matches any name containing
        // ab.
        value = searched.like ? QStringLiteral("%") + request->code + QStringLiteral("%") : request->code;
    }
    const QString condition = column + (searched.like ? QStringLiteral(" like :a") : QStringLiteral("=:a"));
    SqlParams params{{QStringLiteral("a"), value}};
    QString sql;
    // Limits the goods to those with a t_store_detail row in the request's store, with the same
    // condition applied inside the subquery.
    if (request->storeOnly) {
        sql = QStringLiteral(
                  "select * from t_goods_info where goodsid in(select goodsid from t_store_detail where "
                  "store=:c  and ") +
              condition + QLatin1Char(')');
        params.append({QStringLiteral("c"), request->store});
    } else {
        sql = QStringLiteral("select * from t_goods_info where ") + condition;
    }
    data().reopen(sql, params);
}

// Refusals are checked in the request's order. The first flag that is set shows its message, and
// nothing is picked.
std::optional<Pick> Tt_goods_info::choice() {
    const std::optional<GoodsPickRequest> request = requestAs<GoodsPickRequest>();
    if (!request) return std::nullopt;
    const DataSet& q = data();
    GoodsPick pick{request->mode, q.field(QStringLiteral("goodsid")).asLargeInt(),
                   q.field(QStringLiteral("goods")).asString(), std::nullopt};
    for (const GoodsRefusal refusal : request->refusals) {
        const RefusalTest r = TestOf(refusal);
        if (q.field(QLatin1String(r.column)).asBoolean()) {
            Msg().showMessage(QStringLiteral("商品:") + pick.name + QString::fromUtf8(r.text));
            return std::nullopt;
        }
    }
    // The price is worked out only after every refusal has passed, so a refused goods never
    // touches the price tables.
    pick.price = ProposedPrice(pick.id, *request);
    return pick;
}

// Needs the 价格维护 right and a current row. goodsprice_mode is set before the window opens so that
// the window reads 1.
void Tt_goods_info::btn2Click() {
    Guarded([&] {
        if (!CheckRight(QStringLiteral("价格维护"), RefusalEnding::B) || !hasRows()) return;
        goodsprice_mode = 1;
        openWindow(QStringLiteral("Tt_goods_price"));
    });
}

// The price overview needs only its right, not a current row.
void Tt_goods_info::btn3Click() {
    Guarded([&] {
        if (CheckRight(QStringLiteral("价格查询"))) openWindow(QStringLiteral("Tt_goods_price_detail"));
    });
}

// The row check comes first, so an empty list opens nothing and asks no right. storefb_mode 4 is
// set before opening.
void Tt_goods_info::btn4Click() {
    Guarded([&] {
        if (!hasRows() || !CheckRight(QStringLiteral("库存分布"))) return;
        storefb_mode = 4;
        openWindow(QStringLiteral("Tt_store_fb"));
    });
}

// Replaces the list with every goods that appears in t_stock, then refreshes the grids to show it.
void Tt_goods_info::btn15Click() {
    Guarded([&] {
        data().reopen(QStringLiteral("select * from t_goods_info where goodsid in(select goodsid from t_stock)"));
        refreshGrids();
    });
}

// The stock line of the clicked goods.
void Tt_goods_info::rowClicked() {
    // Reads the stock row of the clicked goods by goodsid. With no row, the name comes from the
    // goods list. Otherwise the line shows the stock row's name, its total with two decimals, and
    // its unit.
    const DataSet& goods = data();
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
}

REGISTER_WINDOW(Tt_goods_info)

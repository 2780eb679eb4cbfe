/*
 * Lists stock per warehouse from t_store_detail, with a warehouse tree and a hidden upkeep panel
 * that edits that tree. Description fixes the report's columns, footers, search fields and tool
 * buttons. The constructor adds the panel, wires a TreeEditor whose every action reloads the
 * window, and loads the saved grid layout. firstQuery picks the rows. A StockLookupRequest runs
 * the counter's lookup; otherwise storefb_mode takes the goods of another dataset's current row,
 * or all rows. In lookup mode a row picked by button, drill-down or a key typed in the grid is
 * priced and handed back to the requester.
 */
#include "pos/f_store_fb.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "rules/counterticket.h"
#include "rules/rights.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/treeeditor.h"

namespace {

const QString kAll = QStringLiteral("select * from t_store_detail");
// :a is bound in firstQuery to the goods id of the caller's current row.
const QString kOfGoods = QStringLiteral("select * from t_store_detail where goodsid=:a");

// The goods of the current row of the opener's shared query; 0 when it stands on none.
qint64 CurrentGoods(const DataSet& source) {
    // An inactive or empty source binds 0 into kOfGoods.
    return source.active() && !source.isEmpty() ? source.field(QStringLiteral("goodsid")).asLargeInt() : 0;
}

} // namespace

ReportDescription Tt_store_fb::Description() {
    ReportDescription d;
    d.title = QStringLiteral("库存分布");
    d.query = QStringLiteral("storedetail");
    d.sql = kAll;
    d.columns = {ReportText(QStringLiteral("store"), QStringLiteral("仓库"), 90)};
    d.columns << ReportGoodsColumns();
    d.columns << ReportNumber(QStringLiteral("total"), QStringLiteral("数量"))
              << ReportNumber(QStringLiteral("price"), QStringLiteral("成本"))
              << ReportNumber(QStringLiteral("amount"), QStringLiteral("金额"))
              << ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 120);
    // The footers count the goods and sum quantity and amount, and the unit cost gets no footer.
    d.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
                 ReportSum(QStringLiteral("amount"))};
    d.templateName = QStringLiteral("库存分布");
    d.searchKey = QStringLiteral("STOREFBCHAXUN");
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true},
                      {QStringLiteral("按[商品名称]"), QStringLiteral("goods")},
                      {QStringLiteral("按[条码]"), QStringLiteral("tm")},
                      {QStringLiteral("按[自编码]"), QStringLiteral("zbtm")}};
    d.emptyId = EmptyIdSearch::ExactZero;
    d.tree = &WarehouseTree();
    d.treeColumn = QStringLiteral("store");
    d.treeWithoutSearch = true;
    d.toolButtons = {{QStringLiteral("btn1"), QStringLiteral("选择商品")},
                     {QStringLiteral("btn7"), QStringLiteral("价格信息")},
                     {QStringLiteral("btn11"), QStringLiteral("分类操作")}};
    d.openingWait = QStringLiteral("正在查询库存，请稍候...");
    d.periodBar = false;
    return d;
}

Tt_store_fb::Tt_store_fb(QWidget* parent)
    : ReportWindow(Description(), parent), Picker(&DefaultRequestOf<StockLookupRequest>) {
    NAMED(btn1);
    NAMED(btn7);
    NAMED(btn11);
    btn8->setToolTip(QStringLiteral("模糊查询"));

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* g = new QGridLayout(pnl1);
    edt11 = formrows::Box(QStringLiteral("edt11"), pnl1);
    edt17 = formrows::Box(QStringLiteral("edt17"), pnl1);
    edt18 = formrows::Box(QStringLiteral("edt18"), pnl1);
    formrows::Place(g, 0, 0, QStringLiteral("仓库名称"), edt11);
    formrows::Place(g, 0, 1, QStringLiteral("上级仓库"), edt17);
    formrows::Place(g, 1, 0, QStringLiteral("备注"), edt18);
    auto* buttons = new QHBoxLayout();
    btn17 = formrows::AddButton(buttons, "btn17", QStringLiteral("新增"), pnl1);
    btn18 = formrows::AddButton(buttons, "btn18", QStringLiteral("修改"), pnl1);
    btn19 = formrows::AddButton(buttons, "btn19", QStringLiteral("删除"), pnl1);
    g->addLayout(buttons, 1, 2, 1, 2);
    // Between the grid and the exit strip.
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The cast requires ReportWindow's layout to be a QVBoxLayout that holds pnl2.
    root->insertWidget(root->indexOf(pnl2), pnl1);
    // The panel stays hidden until btn11 toggles it, and firstQuery hides it again on every query.
    pnl1->hide();

    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn17, btn18, btn19, this);
    m_editor->setKind(WarehouseTree());
    m_editor->setOptions({.topUnderRoot = false, .refuseDeleteRoot = false});
    // Every upkeep action opens the window afresh: tree, search field and the mode's rows.
    m_editor->setReload([this] { FormShow(); });

    // A clicked node is loaded into the panel's three boxes for change or delete.
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { m_editor->showNode(node); });
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    // Unlike the other two buttons this one is not guarded, because it only toggles visibility.
    connect(btn11, &QPushButton::clicked, this, [this] { btn11Click(); });

    // The column chooser depends on the right to 库存分布. The check runs under Guarded, so the
    // constructor goes on after a refusal.
    Guarded([this] { cxgrd1->setColumnChooser(RequireRight(t_dm->con1, QStringLiteral("[库存分布]"))); });
    // Remembers whether a saved layout was loaded. Without one, the first query fits the columns
    // to their content once.
    m_hasLayout = cxgrd1->loadLayout(LayoutFile());
    // Each layout edit is written at once, and done writes it again on closing.
    connect(cxgrd1, &DataGrid::layoutEdited, this, [this] { saveLayout(); });
}

QString Tt_store_fb::LayoutFile() {
    return programFile(QStringLiteral("Layout/Tt_store_fbcxgrd1.ini"));
}

void Tt_store_fb::saveLayout() {
    // The layout is a convenience: a folder that cannot be written keeps the designed columns.
    cxgrd1->saveLayout(LayoutFile());
}

// The layout is saved whatever the result, before the base class closes the window.
void Tt_store_fb::done(int result) {
    saveLayout();
    ReportWindow::done(result);
}

void Tt_store_fb::firstQuery() {
    pnl1->hide();
    // Runs on every reload as well, so after an upkeep action the panel is closed and its boxes
    // locked again.
    m_editor->lockBoxes();
    const std::optional<StockLookupRequest> request = requestAs<StockLookupRequest>();
    // Tree upkeep is offered only outside the counter's lookup.
    btn11->setVisible(!request);
    if (request) {
        cxlbl5->setText(QStringLiteral("商品信息"));
        setWindowTitle(cxlbl5->text());
        // When the counter's lookup finds nothing, no query is opened.
        if (const std::optional<StockLookup> found = CounterStockLookup(request->lookupMode, request->code))
            openQuery(found->sql, found->params);
    } else if (storefb_mode == 1) {
        openQuery(kOfGoods, {{QStringLiteral("a"), CurrentGoods(t_dm->stockdetail)}});
    } else if (storefb_mode == 2) {
        // A storefb_mode other than 1, 2 or 4 opens no query.
        openQuery(kAll, {});
    } else if (storefb_mode == 4) {
        openQuery(kOfGoods, {{QStringLiteral("a"), CurrentGoods(t_dm->goodsinfo)}});
    }
    if (!m_hasLayout) {
        cxgrd1->fitColumnsToContent();
        m_hasLayout = true;
    }
    // In lookup mode the grid takes the focus, so the first key typed there picks a row.
    if (request)
        cxgrd1->view()->setFocus(Qt::OtherFocusReason);
    else cxtxtdt1->setFocus(Qt::OtherFocusReason);
}

void Tt_store_fb::drillDown() { btn1Click(); }

// Only the counter's lookup picks; in the other modes the button does nothing.
void Tt_store_fb::btn1Click() {
    const std::optional<StockLookupRequest> request = requestAs<StockLookupRequest>();
    if (!request) return;
    DataSet& rows = data();
    // A closed, empty or unpositioned dataset has no row to price.
    if (!rows.active() || rows.isEmpty() || rows.currentIndex() < 0) {
        Msg().showMessage(QStringLiteral("请选择有效商品！"));
        cxtxtdt1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The row's goods, warehouse and name are priced under the request's strategy and card. The
    // pick is handed back with the request's own mode, so the requester can tell which of its
    // lookups answered.
    const LookupPick pick =
        PriceLookupPick(t_dm->con1, rows.field(QStringLiteral("goodsid")).asLargeInt(),
                        rows.field(QStringLiteral("store")).asString(),
                        rows.field(QStringLiteral("goods")).asString(), request->strategy, request->card);
    HandOver(this, StockLookupPick{request->mode, pick.goodsid, pick.store, pick.price, pick.message});
}

void Tt_store_fb::btn7Click() {
    if (!data().active() || data().isEmpty()) return;
    // The price window changes prices: only for those who may.
    if (!CheckRight(QStringLiteral("价格维护"), RefusalEnding::B)) return;
    // goodsprice_mode is set before the price window opens.
    goodsprice_mode = 3;
    OpenWindowOrSayMissing(QStringLiteral("Tt_goods_price"), this);
}

void Tt_store_fb::btn11Click() { pnl1->setVisible(!pnl1->isVisible()); }

void Tt_store_fb::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    ReportWindow::FormKeyDown(key, shift);
    // A key the base already consumed (0), or one pressed outside the grid, is left alone.
    if (key == 0 || QApplication::focusWidget() != cxgrd1->view()) return;
    // Any character typed in the grid picks, Enter included.
    if (key < Qt::Key_Escape || formrows::IsEnterKey(key)) {
        key = 0;
        Guarded([this] { btn1Click(); });
    }
}

REGISTER_WINDOW(Tt_store_fb)

/*
 * Builds 库存状况, a stock list with no period over the goods class tree, and adds two panels in code.
 * One is the class upkeep under the tree, driven by a TreeEditor; the other is a side column of
 * buttons that open other windows or filter by stock limits. firstQuery restores the two alarm
 * boxes from the configuration file, hides the class panel and locks its boxes, then opens the
 * full list. The limit buttons reopen the same statement with one extra condition.
 */
#include "reports/f_stock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/treeeditor.h"

namespace {

// The configuration section and the two keys that remember the alarm boxes.
const QString kAlarms = QStringLiteral("BAOJING");
const QString kLower = QStringLiteral("XIAXIAN");
const QString kUpper = QStringLiteral("SHANGXIAN");

} // namespace

ReportDescription Tt_stock::Description() {
    ReportDescription d;
    d.title = QStringLiteral("库存状况");
    d.query = QStringLiteral("stockdetail");
    d.sql = QStringLiteral("select * from t_stock_detail");
    d.columns = {ReportText(QStringLiteral("class"), QStringLiteral("分类"))};
    d.columns << ReportGoodsColumns();
    // Index 1 is the first goods column, because the class column was put in front of them.
    d.columns[1].merge = true;
    d.columns << ReportNumber(QStringLiteral("total"), QStringLiteral("数量"))
              << ReportNumber(QStringLiteral("price"), QStringLiteral("成本"))
              << ReportNumber(QStringLiteral("amount"), QStringLiteral("金额"))
              << ReportNumber(QStringLiteral("kcxx"), QStringLiteral("下限"), QStringLiteral("0.##"), 60)
              << ReportNumber(QStringLiteral("kcsx"), QStringLiteral("上限"), QStringLiteral("0.##"), 60)
              << ReportText(QStringLiteral("color"), QStringLiteral("颜色"))
              << ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160);
    d.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
                 ReportSum(QStringLiteral("amount"))};
    d.templateName = QStringLiteral("库存状况");
    d.searchKey = QStringLiteral("STOCKCHAXUN");
    d.searchFields = ReportGoodsSearchFields();
    d.searchCaption = QStringLiteral("查询方式");
    d.emptyId = EmptyIdSearch::ExactZero;
    d.tree = &GoodsCategoryTree();
    d.treeWithoutSearch = true;
    d.tipPanel = QStringLiteral("rzgrpbx6");
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    d.periodBar = false;
    return d;
}

Tt_stock::Tt_stock(QWidget* parent) : ReportWindow(Description(), parent) {
    btn8->setToolTip(QStringLiteral("模糊查询"));

    QVBoxLayout* left = treeColumn();
    btn11 = formrows::AddButton(left, "btn11", QStringLiteral("分类操作"), this);
    const ClassPanel panel = BuildClassPanel(this, QStringLiteral("btn17"));
    pnl19 = panel.panel;
    edt11 = panel.name;
    edt17 = panel.parentName;
    edt18 = panel.remark;
    btn17 = panel.add;
    btn18 = panel.modify;
    btn19 = panel.remove;
    left->addWidget(pnl19);
    // The editor works on the tree, on the panel's name, parent and remark boxes, and on its add,
    // modify and remove buttons.
    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn17, btn18, btn19, this);
    m_editor->setKind(GoodsCategoryTree());
    m_editor->setOptions({.topUnderRoot = false, .refuseDeleteRoot = false});
    // After a saved change the editor reloads through FormShow, which repeats the opening.
    m_editor->setReload([this] { FormShow(); });
    // A click on a class node fills the editor's boxes with that node.
    connect(tv1, &QTreeWidget::itemClicked, m_editor, [this](QTreeWidgetItem* node) { m_editor->showNode(node); });

    QVBoxLayout* side = sidePanel(QStringLiteral("pnl1"));
    btn5 = formrows::AddButton(side, "btn5", QStringLiteral("库存新增"), this);
    btn6 = formrows::AddButton(side, "btn6", QStringLiteral("库存分布"), this);
    btn7 = formrows::AddButton(side, "btn7", QStringLiteral("价格维护"), this);
    btn1 = formrows::AddButton(side, "btn1", QStringLiteral("商品跟踪"), this);
    side->addSpacing(12);
    btn2 = formrows::AddButton(side, "btn2", QStringLiteral("下限报警"), this);
    cxchckbx1 = new QCheckBox(QStringLiteral("0下限不报警"), this);
    cxchckbx1->setObjectName(QStringLiteral("cxchckbx1"));
    side->addWidget(cxchckbx1);
    btn4 = formrows::AddButton(side, "btn4", QStringLiteral("上限报警"), this);
    cxchckbx2 = new QCheckBox(QStringLiteral("0上限不报警"), this);
    cxchckbx2->setObjectName(QStringLiteral("cxchckbx2"));
    side->addWidget(cxchckbx2);
    side->addStretch(1);

    connect(btn11, &QPushButton::clicked, this, &Tt_stock::btn11Click);
    connect(btn5, &QPushButton::clicked, this, &Tt_stock::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &Tt_stock::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &Tt_stock::btn7Click);
    connect(btn1, &QPushButton::clicked, this, &Tt_stock::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_stock::btn2Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_stock::btn4Click);
    // Clicks only: the boxes taking their settings on opening write nothing.
    connect(cxchckbx1, &QCheckBox::clicked, this, &Tt_stock::cxchckbx1Click);
    connect(cxchckbx2, &QCheckBox::clicked, this, &Tt_stock::cxchckbx2Click);
}

void Tt_stock::firstQuery() {
    // Also the end of every saved class change, which repeats the whole opening.
    guarded([this] {
        const IniFile ini = ConfigIni();
        const bool file = ini.exists();
        // Without a configuration file both boxes start unticked; with one, a missing key counts
        // as ticked.
        cxchckbx1->setChecked(file && ini.readBool(kAlarms, kLower, true));
        cxchckbx2->setChecked(file && ini.readBool(kAlarms, kUpper, true));
    });
    // Each opening starts with the class panel hidden and its boxes locked.
    pnl19->hide();
    m_editor->lockBoxes();
    openQuery(statement({}), {});
}

bool Tt_stock::hasRows() const { return data().active() && !data().isEmpty(); }

void Tt_stock::btn11Click() { pnl19->setVisible(!pnl19->isVisible()); }

void Tt_stock::btn5Click() {
    // Stock-in opens with no row check and no right check, unlike the buttons below it.
    RunWindowAction({.mode = &goodswh_mode, .modeValue = 4, .target = QStringLiteral("Tt_goods_wh")}, this);
}

void Tt_stock::btn6Click() {
    // Stock by store needs loaded rows.
    if (!hasRows()) return;
    RunWindowAction({.right = QStringLiteral("库存分布"), .mode = &storefb_mode, .modeValue = 1,
                     .target = QStringLiteral("Tt_store_fb")},
                    this);
}

void Tt_stock::btn7Click() {
    guarded([this] {
        // The right is checked first; after that, at least one row must be loaded.
        if (!CheckRight(QStringLiteral("价格维护"), RefusalEnding::B) || !hasRows()) return;
        RunWindowAction({.mode = &goodsprice_mode, .modeValue = 2, .target = QStringLiteral("Tt_goods_price")}, this);
    });
}

void Tt_stock::btn1Click() {
    // kcfb_mode 1 reads goodsid from stockdetail, this window's query, so the tracking follows the
    // current row.
    RunWindowAction({.right = QStringLiteral("商品跟踪"), .mode = &kcfb_mode, .modeValue = 1,
                     .target = QStringLiteral("Tt_kcfb")},
                    this);
}

void Tt_stock::limitList(const QString& condition) {
    // The wait box stays up only while openQuery runs and closes when it goes out of scope.
    WaitBox wait(QStringLiteral("正在查询数据！请稍候..."));
    openQuery(statement({condition}), {});
}

// At or below the lower limit; a ticked box leaves out the goods without one.
void Tt_stock::btn2Click() {
    // Example: a goods item with no lower limit (0) and a stock of -2 gives 0>=-2, so it is listed
    // unless the box is ticked.
    limitList(cxchckbx1->isChecked() ? QStringLiteral("kcxx>=total and kcxx<>0") : QStringLiteral("kcxx>=total"));
}

// Above the upper limit, strictly.
void Tt_stock::btn4Click() {
    // Example: no upper limit (0) and a stock of 5 gives 0<5, so it is listed unless the box is
    // ticked; stock equal to the limit is never listed.
    limitList(cxchckbx2->isChecked() ? QStringLiteral("kcsx<total and kcsx<>0") : QStringLiteral("kcsx<total"));
}

void Tt_stock::cxchckbx1Click() {
    // Each click writes the box's new state to the configuration file at once.
    guarded([this] { ConfigIni().writeBool(kAlarms, kLower, cxchckbx1->isChecked()); });
}

void Tt_stock::cxchckbx2Click() {
    guarded([this] { ConfigIni().writeBool(kAlarms, kUpper, cxchckbx2->isChecked()); });
}

REGISTER_WINDOW(Tt_stock)

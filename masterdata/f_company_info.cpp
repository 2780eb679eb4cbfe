#include "masterdata/f_company_info.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/operations.h"
#include "data/f_dm.h"
#include "masterdata/listparts.h"
#include "masterdata/listsearch.h"
#include "masterdata/treeeditor.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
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

const QString kListSql = QStringLiteral("select * from t_company_info");

// The search fields in the order of cbb2.
constexpr const char* kFields[] = {"pym", "companyid", "companyinfo", "sf", "khh"};
constexpr int kIdItem = 1;

// The modes of the openers that pick a partner; 2 is the list.
bool PickMode(int mode) {
    return mode == 1 || (mode >= 3 && mode <= 15);
}

} // namespace

Tt_company_info::Tt_company_info(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_company_info"));
    setWindowTitle(QString());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblTitle = Heading(QStringLiteral("客户信息"), this);
    top->addWidget(lblTitle);
    top->addStretch();
    btn14 = Button(QStringLiteral("btn14"), QStringLiteral("导出"), this);
    btn13 = Button(QStringLiteral("btn13"), QStringLiteral("打印"), this);
    btn12 = Button(QStringLiteral("btn12"), QStringLiteral("计算"), this);
    btn10 = Button(QStringLiteral("btn10"), QStringLiteral("帮助"), this);
    for (QPushButton* b : {btn14, btn13, btn12, btn10})
        top->addWidget(b);
    layout->addLayout(top);

    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tv1 = ClassTree(left);
    leftLayout->addWidget(tv1, 1);

    const ClassPanel classPanel = BuildClassPanel(left, QStringLiteral("btn20"));
    pnl19 = classPanel.panel;
    edt11 = classPanel.name;
    edt17 = classPanel.parentName;
    edt18 = classPanel.remark;
    btn20 = classPanel.add;
    btn18 = classPanel.modify;
    btn19 = classPanel.remove;
    leftLayout->addWidget(pnl19);
    btn11 = Button(QStringLiteral("btn11"), QStringLiteral("分类操作"), left);
    leftLayout->addWidget(btn11);

    auto* right = new QSplitter(Qt::Vertical, splitter);
    auto* upper = new QWidget(right);
    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    cxgrd2 = new DataGrid(QStringLiteral("cxgrd2"), QStringLiteral("cxgrdbtblvw2"), upper);
    cxgrd2->setDataSet(&t_dm->qrycompanyinfo);
    cxgrd2->setColumns({
        {QStringLiteral("khmc"), QStringLiteral("分类"), 60, {}},
        {QStringLiteral("companyid"), QStringLiteral("代号"), 40, {}},
        {QStringLiteral("companyinfo"), QStringLiteral("单位名称"), 150, {}},
        {QStringLiteral("address"), QStringLiteral("地址"), 120, {}},
        {QStringLiteral("khh"), QStringLiteral("开户银行"), 80, {}},
        {QStringLiteral("zh"), QStringLiteral("账号"), 100, {}},
        {QStringLiteral("khxm"), QStringLiteral("开户名称"), 80, {}},
        {QStringLiteral("sh"), QStringLiteral("税号"), 80, {}},
        {QStringLiteral("sf"), QStringLiteral("省份"), 80, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    });
    cxgrd2->setFooters(
        {GridFooter(QStringLiteral("companyinfo"), GridFooter::Kind::Count, QStringLiteral("记录:0"))});
    upperLayout->addWidget(cxgrd2, 1);
    btn5 = Button(QStringLiteral("btn5"), QStringLiteral("新增"), upper);
    btn6 = Button(QStringLiteral("btn6"), QStringLiteral("修改"), upper);
    btn1 = Button(QStringLiteral("btn1"), QStringLiteral("复制"), upper);
    btn7 = Button(QStringLiteral("btn7"), QStringLiteral("删除"), upper);
    btn2 = Button(QStringLiteral("btn2"), QStringLiteral("采购汇总"), upper);
    btn22 = Button(QStringLiteral("btn22"), QStringLiteral("销售汇总"), upper);
    btn21 = Button(QStringLiteral("btn21"), QStringLiteral("客户选择"), upper);
    AddButtonColumn(upperLayout, {btn5, btn6, btn1, btn7, btn2, btn22, btn21});

    const ContactsPanel contacts = BuildContactsPanel(right, &t_dm->companyfz, {
        {QStringLiteral("companyid"), QStringLiteral("代号"), 40, {}},
        {QStringLiteral("name"), QStringLiteral("联系人"), 70, {}},
        {QStringLiteral("bgdh"), QStringLiteral("办公电话"), 90, {}},
        {QStringLiteral("czdh"), QStringLiteral("传真电话"), 90, {}},
        {QStringLiteral("yddh"), QStringLiteral("移动电话"), 90, {}},
        {QStringLiteral("zzdh"), QStringLiteral("住宅电话"), 90, {}},
        {QStringLiteral("bm"), QStringLiteral("部门"), 70, {}},
        {QStringLiteral("zw"), QStringLiteral("职务"), 70, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    });
    lbl1 = contacts.heading;
    btn3 = contacts.refresh;
    cxgrd1 = contacts.grid;
    btn4 = contacts.add;
    btn16 = contacts.modify;
    btn17 = contacts.remove;
    right->addWidget(upper);
    right->addWidget(contacts.panel);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 650});
    layout->addWidget(splitter, 1);

    const SearchRow searchRow = AddSearchRow(layout, this,
                                             {QStringLiteral("按[拼音码]"), QStringLiteral("按[代号]"),
                                              QStringLiteral("按[单位名称]"), QStringLiteral("按[省份]"),
                                              QStringLiteral("按[开户银行]")});
    cbb2 = searchRow.fields;
    rb1 = searchRow.like;
    rb2 = searchRow.exact;
    cxtxtdt1 = searchRow.text;
    btn8 = searchRow.search;
    btn9 = searchRow.exit;

    pm1 = PrintMenu(this, QStringLiteral("客户信息表"), QStringLiteral("客户信息"), &t_dm->qrycompanyinfo,
                    QStringLiteral("客户联系表"), QStringLiteral("客户联系信息"), &t_dm->companyfz);

    AttachTipPanel(this, QStringLiteral("rzgrpbx10"));
    m_search.emplace(cbb2, cxtxtdt1, QStringLiteral("COMPANYINFOCHAXUN"), kIdItem);

    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn20, btn18, btn19, this);
    m_editor->setKind(PartnerClassTree());
    m_editor->setOptions({.topUnderRoot = true, .refuseDeleteRoot = true});
    m_editor->setReload([this] { FormShow(); });
    GatePanel(m_editor, btn20, btn18, btn19, this, [this] { return maintenanceAllowed(); });

    connect(btn5, &QPushButton::clicked, this, &Tt_company_info::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &Tt_company_info::btn6Click);
    connect(btn1, &QPushButton::clicked, this, &Tt_company_info::btn1Click);
    connect(btn7, &QPushButton::clicked, this, &Tt_company_info::btn7Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_company_info::btn2Click);
    connect(btn22, &QPushButton::clicked, this, &Tt_company_info::btn22Click);
    connect(btn21, &QPushButton::clicked, this, &Tt_company_info::btn21Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_company_info::btn4Click);
    connect(btn16, &QPushButton::clicked, this, &Tt_company_info::btn16Click);
    connect(btn17, &QPushButton::clicked, this, &Tt_company_info::btn17Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_company_info::btn3Click);
    connect(btn8, &QToolButton::clicked, this, &Tt_company_info::btn8Click);
    connect(btn11, &QPushButton::clicked, this, &Tt_company_info::btn11Click);
    connect(btn13, &QPushButton::clicked, this, &Tt_company_info::btn13Click);
    connect(btn14, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd2); }));
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn9, &QPushButton::clicked, this, &Tt_company_info::reject);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &Tt_company_info::cbb2Change);
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tv1Click(node); });
    connect(cxgrd2->view(), &QTableView::clicked, this, &Tt_company_info::cxgrd2CellClick);
    connect(cxgrd2, &DataGrid::rowActivated, this, [this] {
        if (PickMode(companyinfo_mode)) btn21Click();
    });
}

void Tt_company_info::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_company_info::FormShow() {
    m_search->restore();

    Guarded([&] { LoadTree(tv1, PartnerClassTree()); });
    tv1->expandAll();
    pnl19->hide();
    m_editor->lockBoxes();

    const int mode = companyinfo_mode;
    const bool picking = PickMode(mode);
    btn21->setVisible(picking);
    if (picking) {
        setWindowTitle(QStringLiteral("客户选择"));
        Guarded([] { t_dm->qrycompanyinfo.reopen(kListSql); });
        cxgrd2->view()->setFocus();
    } else if (mode == 2) {
        Guarded([] { t_dm->qrycompanyinfo.reopen(kListSql); });
        cxtxtdt1->setFocus();
    }
    refreshGrids();
}

void Tt_company_info::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == cxtxtdt1) {
        key = 0;
        btn8Click();
    } else if (focus == cxgrd2->view()) {
        key = 0;
        if (PickMode(companyinfo_mode))
            btn21Click();
        else if (companyinfo_mode == 2)
            cxtxtdt1->setFocus();
    }
}

void Tt_company_info::refreshGrids() {
    cxgrd2->refreshFooters();
    cxgrd1->refreshFooters();
}

bool Tt_company_info::listHasRows() const {
    return HasRows(t_dm->qrycompanyinfo);
}

bool Tt_company_info::contactsHaveRows() const {
    return HasRows(t_dm->companyfz);
}

// The main window checks 客户管理 before it opens the list; a picker was opened by a document window, so its
// maintenance buttons check the right themselves.
bool Tt_company_info::maintenanceAllowed() {
    if (!PickMode(companyinfo_mode)) return true;
    return CheckRight(QStringLiteral("客户管理"));
}

void Tt_company_info::cbb2Change() {
    m_search->fieldChanged();
}

void Tt_company_info::btn8Click() {
    Guarded([&] {
        const int item = cbb2->currentIndex();
        if (item < 0 || item >= int(std::size(kFields))) return;
        const QString column = QLatin1String(kFields[item]);
        const QString text = cxtxtdt1->text().trimmed();
        const bool like = rb1->isChecked();
        QString condition;
        QVariant value;
        if (item == kIdItem) {
            if (text.isEmpty()) {
                if (like) {
                    t_dm->qrycompanyinfo.reopen(kListSql);
                    refreshGrids();
                    return;
                }
                value = 0;
            } else {
                const auto id = WholeNumber(text);
                if (!id) {
                    Msg().showMessage(QStringLiteral("请输入正确的代号！"));
                    return;
                }
                value = *id;
            }
            // An id is found by equality in both kinds of search.
            condition = column + QStringLiteral("=:a");
        } else {
            condition = TextCondition(column, text, like, value);
        }
        t_dm->qrycompanyinfo.reopen(kListSql + QStringLiteral(" where ") + condition,
                                    {{QStringLiteral("a"), value}});
        refreshGrids();
    });
}

void Tt_company_info::tv1Click(QTreeWidgetItem* node) {
    if (!node) return;
    Guarded([&] {
        SqlParams params;
        const QString filter = NodeFilter(QStringLiteral("khmc"), ReadChilTree(node), params);
        t_dm->qrycompanyinfo.reopen(kListSql + QStringLiteral(" where ") + filter, params);
        refreshGrids();
        m_editor->showNode(node);
    });
}

void Tt_company_info::btn11Click() {
    pnl19->setVisible(!pnl19->isVisible());
}

void Tt_company_info::cxgrd2CellClick() {
    Guarded([&] {
        if (!listHasRows()) return;
        const DataSet& q = t_dm->qrycompanyinfo;
        t_dm->companyfz.reopen(QStringLiteral("select * from t_company_fz where companyid=:a"),
                               {{QStringLiteral("a"), q.field(QStringLiteral("companyid")).value()}});
        lbl1->setText(QLatin1Char('"') + q.field(QStringLiteral("companyinfo")).asString() +
                      QStringLiteral("\"联系信息:"));
        refreshGrids();
    });
}

void Tt_company_info::openPartnerEditor(int mode) {
    companywh_mode = mode;
    if (!OpenWindow(QStringLiteral("Tt_company_wh"), this))
        Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    refreshGrids();
}

void Tt_company_info::openContactEditor(int mode) {
    companyfz_mode = mode;
    if (!OpenWindow(QStringLiteral("Tt_company_fz"), this))
        Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    refreshGrids();
}

void Tt_company_info::btn5Click() {
    Guarded([&] {
        if (maintenanceAllowed()) openPartnerEditor(1);
    });
}

void Tt_company_info::btn6Click() {
    Guarded([&] {
        if (listHasRows() && maintenanceAllowed()) openPartnerEditor(2);
    });
}

void Tt_company_info::btn1Click() {
    Guarded([&] {
        if (listHasRows() && maintenanceAllowed()) openPartnerEditor(3);
    });
}

void Tt_company_info::btn7Click() {
    Guarded([&] {
        if (!listHasRows() || !maintenanceAllowed()) return;
        DataSet& q = t_dm->qrycompanyinfo;
        const QString text = QStringLiteral("确定删除\"") +
                             q.field(QStringLiteral("companyinfo")).asString() + QStringLiteral("\"信息吗?");
        if (!Msg().askYesNo(text, QStringLiteral("小提示"))) return;
        try {
            Transaction tr(t_dm->con1);
            t_dm->con1.execute(QStringLiteral("delete from t_company_fz where companyid=:a"),
                               {{QStringLiteral("a"), q.field(QStringLiteral("companyid")).value()}});
            q.remove();
            tr.commit();
        } catch (const AppError& e) {
            DeleteFailed(q, e);
        }
        refreshGrids();
    });
}

void Tt_company_info::btn4Click() {
    Guarded([&] {
        if (listHasRows() && maintenanceAllowed()) openContactEditor(1);
    });
}

void Tt_company_info::btn16Click() {
    Guarded([&] {
        if (contactsHaveRows() && maintenanceAllowed()) openContactEditor(2);
    });
}

void Tt_company_info::btn17Click() {
    Guarded([&] {
        if (!contactsHaveRows() || !maintenanceAllowed()) return;
        DataSet& q = t_dm->companyfz;
        const QString text = QStringLiteral("确定删除客户\"") +
                             q.field(QStringLiteral("company")).asString() + QStringLiteral("\"联系信息吗?");
        if (!Msg().askYesNo(text, QStringLiteral("小提示"))) return;
        try {
            q.remove();
        } catch (const AppError& e) {
            DeleteFailed(q, e);
        }
        refreshGrids();
    });
}

void Tt_company_info::btn3Click() {
    Guarded([&] {
        t_dm->companyfz.reopen(QStringLiteral("select  * from t_company_fz"));
        refreshGrids();
    });
}

void Tt_company_info::btn21Click() {
    Guarded([&] {
        if (!PickMode(companyinfo_mode) || !listHasRows()) return;
        const DataSet& q = t_dm->qrycompanyinfo;
        HandOver(this, PartnerPick{companyinfo_mode, q.field(QStringLiteral("companyid")).asLargeInt(),
                                   q.field(QStringLiteral("companyinfo")).asString()});
    });
}

void Tt_company_info::btn2Click() {
    RunNamedOperation(QStringLiteral("N509Click"), this);
}

void Tt_company_info::btn22Click() {
    RunNamedOperation(QStringLiteral("N510Click"), this);
}

void Tt_company_info::btn13Click() {
    pm1->popup(QCursor::pos());
}

REGISTER_WINDOW(Tt_company_info)

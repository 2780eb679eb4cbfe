#include "masterdata/f_user_info.h"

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

#include "data/f_dm.h"
#include "masterdata/listparts.h"
#include "masterdata/listsearch.h"
#include "masterdata/treeeditor.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/rights.h"
#include "rules/session.h"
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

const QString kListSql = QStringLiteral("select * from t_user_info");

// The search fields in the order of cbb2.
constexpr const char* kFields[] = {"pym", "userid", "name"};
constexpr int kIdItem = 1;

// The modes of the openers that pick a staff member; 2 is the list.
bool PickMode(int mode) {
    return mode == 1 || (mode >= 3 && mode <= 23);
}

// The pickers of the windows outside the document family (log-in, counter, money) show only the list.
bool PlainPicker(int mode) {
    return mode >= 8 && mode <= 23;
}

} // namespace

Tt_user_info::Tt_user_info(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_user_info"));
    setWindowTitle(QString());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblTitle = Heading(QStringLiteral("用户信息"), this);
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
    pnlLeft = new QWidget(splitter);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tv1 = ClassTree(pnlLeft);
    leftLayout->addWidget(tv1, 1);

    const ClassPanel classPanel = BuildClassPanel(pnlLeft, QStringLiteral("btn1"));
    pnl19 = classPanel.panel;
    edt11 = classPanel.name;
    edt17 = classPanel.parentName;
    edt18 = classPanel.remark;
    btn1 = classPanel.add;
    btn18 = classPanel.modify;
    btn19 = classPanel.remove;
    leftLayout->addWidget(pnl19);
    btn11 = Button(QStringLiteral("btn11"), QStringLiteral("分类操作"), pnlLeft);
    leftLayout->addWidget(btn11);

    auto* right = new QSplitter(Qt::Vertical, splitter);
    auto* upper = new QWidget(right);
    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    cxgrd2 = new DataGrid(QStringLiteral("cxgrd2"), QStringLiteral("cxgrdbtblvw2"), upper);
    cxgrd2->setDataSet(&t_dm->qryuserinfo);
    cxgrd2->setColumns({
        {QStringLiteral("bm"), QStringLiteral("部门"), 70, {}},
        {QStringLiteral("userbh"), QStringLiteral("用户编号"), 60, {}},
        {QStringLiteral("name"), QStringLiteral("姓名"), 80, {}},
        {QStringLiteral("sex"), QStringLiteral("性别"), 40, {}},
        {QStringLiteral("age"), QStringLiteral("年龄"), 40, {}},
        {QStringLiteral("sfz"), QStringLiteral("身份证"), 130, {}},
        {QStringLiteral("csrq"), QStringLiteral("出生日期"), 80, QStringLiteral("date")},
        {QStringLiteral("zw"), QStringLiteral("职务"), 60, {}},
        {QStringLiteral("jbgz"), QStringLiteral("工资"), 70, QStringLiteral("0.00")},
        {QStringLiteral("jt"), QStringLiteral("津贴"), 70, QStringLiteral("0.00")},
        {QStringLiteral("sgrq"), QStringLiteral("上岗日期"), 80, QStringLiteral("date")},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    });
    cxgrd2->setFooters(
        {GridFooter(QStringLiteral("name"), GridFooter::Kind::Count, QStringLiteral("记录:0"))});
    upperLayout->addWidget(cxgrd2, 1);
    btn5 = Button(QStringLiteral("btn5"), QStringLiteral("新增"), upper);
    btn6 = Button(QStringLiteral("btn6"), QStringLiteral("修改"), upper);
    btn7 = Button(QStringLiteral("btn7"), QStringLiteral("删除"), upper);
    btn2 = Button(QStringLiteral("btn2"), QStringLiteral("权限"), upper);
    btn21 = Button(QStringLiteral("btn21"), QStringLiteral("员工选择"), upper);
    AddButtonColumn(upperLayout, {btn5, btn6, btn7, btn2, btn21});

    const ContactsPanel contacts = BuildContactsPanel(right, &t_dm->qryuserfz, {
        {QStringLiteral("userid"), QStringLiteral("代号"), 40, {}},
        {QStringLiteral("bgdh"), QStringLiteral("办公电话"), 90, {}},
        {QStringLiteral("czdh"), QStringLiteral("传真电话"), 90, {}},
        {QStringLiteral("yddh"), QStringLiteral("移动电话"), 90, {}},
        {QStringLiteral("zzdh"), QStringLiteral("住宅电话"), 90, {}},
        {QStringLiteral("email"), QStringLiteral("E_mail"), 110, {}},
        {QStringLiteral("xl"), QStringLiteral("学历"), 50, {}},
        {QStringLiteral("byyx"), QStringLiteral("毕业院校"), 90, {}},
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

    splitter->addWidget(pnlLeft);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 650});
    layout->addWidget(splitter, 1);

    const SearchRow searchRow = AddSearchRow(
        layout, this, {QStringLiteral("按[拼音码]"), QStringLiteral("按[代号]"), QStringLiteral("按[姓名]")});
    cbb2 = searchRow.fields;
    rb1 = searchRow.like;
    rb2 = searchRow.exact;
    cxtxtdt1 = searchRow.text;
    btn8 = searchRow.search;
    btn9 = searchRow.exit;

    pm1 = PrintMenu(this, QStringLiteral("员工信息表"), QStringLiteral("用户信息"), &t_dm->qryuserinfo,
                    QStringLiteral("员工联系表"), QStringLiteral("用户联络信息"), &t_dm->qryuserfz);

    AttachTipPanel(this, QStringLiteral("rzgrpbx13"));
    m_search.emplace(cbb2, cxtxtdt1, QStringLiteral("USERINFOCHAXUN"), kIdItem);

    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn1, btn18, btn19, this);
    m_editor->setKind(DepartmentTree());
    m_editor->setReload([this] { FormShow(); });
    GatePanel(m_editor, btn1, btn18, btn19, this, [this] { return maintenanceAllowed(); });

    connect(btn5, &QPushButton::clicked, this, &Tt_user_info::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &Tt_user_info::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &Tt_user_info::btn7Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_user_info::btn2Click);
    connect(btn21, &QPushButton::clicked, this, &Tt_user_info::btn21Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_user_info::btn4Click);
    connect(btn16, &QPushButton::clicked, this, &Tt_user_info::btn16Click);
    connect(btn17, &QPushButton::clicked, this, &Tt_user_info::btn17Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_user_info::btn3Click);
    connect(btn8, &QToolButton::clicked, this, &Tt_user_info::btn8Click);
    connect(btn11, &QPushButton::clicked, this, &Tt_user_info::btn11Click);
    connect(btn13, &QPushButton::clicked, this, &Tt_user_info::btn13Click);
    connect(btn14, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd2); }));
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn9, &QPushButton::clicked, this, &Tt_user_info::reject);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &Tt_user_info::cbb2Change);
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tv1Click(node); });
    connect(cxgrd2->view(), &QTableView::clicked, this, &Tt_user_info::cxgrd2CellClick);
    connect(cxgrd2, &DataGrid::rowActivated, this, [this] {
        if (PickMode(userinfo_mode)) btn21Click();
    });
}

void Tt_user_info::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_user_info::FormShow() {
    m_search->restore();

    Guarded([&] { LoadTree(tv1, DepartmentTree()); });
    tv1->expandAll();
    pnl19->hide();
    m_editor->lockBoxes();

    const int mode = userinfo_mode;
    const bool picking = PickMode(mode);
    const bool plain = PlainPicker(mode);
    btn21->setVisible(picking);
    for (QWidget* w : std::initializer_list<QWidget*>{btn2, btn5, btn6, btn7, btn4, btn16, btn17, btn12,
                                                      btn13, btn14, pnlLeft})
        w->setVisible(!plain);
    cxgrd2->setColumnVisible(QStringLiteral("jbgz"), mode == 2);
    cxgrd2->setColumnVisible(QStringLiteral("jt"), mode == 2);
    if (picking) {
        setWindowTitle(QStringLiteral("员工选择"));
        Guarded([] { t_dm->qryuserinfo.reopen(kListSql); });
        cxgrd2->view()->setFocus();
    } else if (mode == 2) {
        Guarded([] { t_dm->qryuserinfo.reopen(kListSql); });
        cxtxtdt1->setFocus();
    }
    refreshGrids();
}

void Tt_user_info::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == cxtxtdt1) {
        key = 0;
        btn8Click();
    } else if (focus == cxgrd2->view()) {
        key = 0;
        if (PickMode(userinfo_mode))
            btn21Click();
        else if (userinfo_mode == 2)
            cxtxtdt1->setFocus();
    }
}

void Tt_user_info::refreshGrids() {
    cxgrd2->refreshFooters();
    cxgrd1->refreshFooters();
}

bool Tt_user_info::listHasRows() const {
    return HasRows(t_dm->qryuserinfo);
}

bool Tt_user_info::contactsHaveRows() const {
    return HasRows(t_dm->qryuserfz);
}

bool Tt_user_info::currentIsAdministrator() const {
    return t_dm->qryuserinfo.field(QStringLiteral("name")).asString().trimmed() == kAdministratorName;
}

// The main window checks 用户维护 before it opens the list; a picker was opened by another window, so its
// maintenance buttons check the right themselves.
bool Tt_user_info::maintenanceAllowed() {
    if (!PickMode(userinfo_mode)) return true;
    return CheckRight(QStringLiteral("用户维护"));
}

void Tt_user_info::openTarget(const QString& className) {
    if (!OpenWindow(className, this)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    refreshGrids();
}

void Tt_user_info::cbb2Change() {
    m_search->fieldChanged();
}

void Tt_user_info::btn8Click() {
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
                    t_dm->qryuserinfo.reopen(kListSql);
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
        } else if (!like && item == 0) {
            // The exact search by pinyin code compares with "like" and no wildcards.
            value = text;
            condition = column + QStringLiteral(" like :a");
        } else {
            condition = TextCondition(column, text, like, value);
        }
        t_dm->qryuserinfo.reopen(kListSql + QStringLiteral(" where ") + condition,
                                 {{QStringLiteral("a"), value}});
        refreshGrids();
    });
}

void Tt_user_info::tv1Click(QTreeWidgetItem* node) {
    if (!node) return;
    Guarded([&] {
        SqlParams params;
        const QString filter = NodeFilter(QStringLiteral("bm"), ReadChilTree(node), params);
        t_dm->qryuserinfo.reopen(kListSql + QStringLiteral(" where ") + filter, params);
        refreshGrids();
        m_editor->showNode(node);
    });
}

void Tt_user_info::btn11Click() {
    pnl19->setVisible(!pnl19->isVisible());
}

void Tt_user_info::cxgrd2CellClick() {
    Guarded([&] {
        if (!listHasRows()) return;
        const DataSet& q = t_dm->qryuserinfo;
        t_dm->qryuserfz.reopen(QStringLiteral("select * from t_user_fz where userid=:a"),
                               {{QStringLiteral("a"), q.field(QStringLiteral("userid")).value()}});
        lbl1->setText(QLatin1Char('"') + q.field(QStringLiteral("name")).asString() +
                      QStringLiteral("\"联系信息:"));
        refreshGrids();
    });
}

void Tt_user_info::btn5Click() {
    Guarded([&] {
        if (!maintenanceAllowed()) return;
        userwh_mode = 1;
        openTarget(QStringLiteral("Tt_user_wh"));
    });
}

void Tt_user_info::btn6Click() {
    Guarded([&] {
        if (!listHasRows()) return;
        if (currentIsAdministrator()) {
            Msg().showMessage(QStringLiteral("【系统管理员】不能进行修改操作"));
            return;
        }
        if (!maintenanceAllowed()) return;
        userwh_mode = 2;
        openTarget(QStringLiteral("Tt_user_wh"));
    });
}

void Tt_user_info::btn7Click() {
    Guarded([&] {
        if (!listHasRows()) return;
        if (currentIsAdministrator()) {
            Msg().showMessage(QStringLiteral("【系统管理员】不能进行删除操作"));
            return;
        }
        if (!maintenanceAllowed()) return;
        DataSet& q = t_dm->qryuserinfo;
        const QString text = QStringLiteral("确定删除员工\"") + q.field(QStringLiteral("name")).asString() +
                             QStringLiteral("\"信息吗?");
        if (!Msg().askYesNo(text, QStringLiteral("小提示"))) return;
        try {
            Transaction tr(t_dm->con1);
            const SqlParams byUser{{QStringLiteral("a"), q.field(QStringLiteral("userid")).value()}};
            t_dm->con1.execute(QStringLiteral("delete from t_user_fz where userid=:a"), byUser);
            t_dm->con1.execute(QStringLiteral("delete from t_user_qx where userid=:a"), byUser);
            q.remove();
            tr.commit();
        } catch (const AppError& e) {
            DeleteFailed(q, e);
        }
        refreshGrids();
    });
}

void Tt_user_info::btn2Click() {
    Guarded([&] {
        if (!listHasRows()) return;
        if (!Login().isAdministrator() && !CheckRight(QStringLiteral("权限管理"))) return;
        openTarget(QStringLiteral("Tt_user_qx"));
    });
}

void Tt_user_info::btn4Click() {
    Guarded([&] {
        if (!listHasRows() || !maintenanceAllowed()) return;
        userfz_mode = 1;
        openTarget(QStringLiteral("Tt_user_fz"));
    });
}

void Tt_user_info::btn16Click() {
    Guarded([&] {
        if (!contactsHaveRows() || !maintenanceAllowed()) return;
        userfz_mode = 2;
        openTarget(QStringLiteral("Tt_user_fz"));
    });
}

void Tt_user_info::btn17Click() {
    Guarded([&] {
        if (!contactsHaveRows() || !maintenanceAllowed()) return;
        DataSet& q = t_dm->qryuserfz;
        const QString text = QStringLiteral("确定删除员工\"") + q.field(QStringLiteral("name")).asString() +
                             QStringLiteral("\"通讯信息吗?");
        if (!Msg().askYesNo(text, QStringLiteral("小提示"))) return;
        try {
            q.remove();
        } catch (const AppError& e) {
            DeleteFailed(q, e);
        }
        refreshGrids();
    });
}

void Tt_user_info::btn3Click() {
    Guarded([&] {
        t_dm->qryuserfz.reopen(QStringLiteral("select * from t_user_fz"));
        refreshGrids();
    });
}

void Tt_user_info::btn21Click() {
    Guarded([&] {
        if (!PickMode(userinfo_mode) || !listHasRows()) return;
        const DataSet& q = t_dm->qryuserinfo;
        HandOver(this, StaffPick{userinfo_mode, q.field(QStringLiteral("userid")).asLargeInt(),
                                 q.field(QStringLiteral("userbh")).asString(),
                                 q.field(QStringLiteral("name")).asString()});
    });
}

void Tt_user_info::btn13Click() {
    pm1->popup(QCursor::pos());
}

REGISTER_WINDOW(Tt_user_info)

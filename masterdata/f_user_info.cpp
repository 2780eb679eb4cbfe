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
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/modes.h"
#include "app/openers.h"
#include "app/picker.h"
#include "app/rights.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/tippanels.h"
#include "data/f_dm.h"
#include "masterdata/treeeditor.h"
#include "masterdata/trees.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "reports/reportbuttons.h"

namespace {

const QString kListSql = QStringLiteral("select * from t_user_info");

// The search fields in the order of cbb2.
constexpr const char* kFields[] = {"pym", "userid", "name"};
constexpr int kIdItem = 1;

// What a pick writes into its opener: the name (and in the log-in dialog the staff number) and where the
// opener's focus goes then.
struct PickMode {
    int mode;
    const char* nameBox;
    const char* numberBox; // nullptr: none
    const char* focus;     // nullptr: the opener's focus stays
};

constexpr PickMode kPickModes[] = {
    {1, "cxtxtdt3", nullptr, nullptr},     {3, "cxtxtdt3", nullptr, nullptr},
    {4, "cxtxtdt3", nullptr, nullptr},     {5, "cxtxtdt3", nullptr, nullptr},
    {6, "cxtxtdt3", nullptr, nullptr},     {7, "cxtxtdt3", nullptr, nullptr},
    {8, "lbl3", "cxtxtdt1", "cxtxtdt2"},   {9, "cxtxtdt5", nullptr, "cxtxtdt4"},
    {10, "cxtxtdt5", nullptr, "cxtxtdt3"}, {11, "cxtxtdt3", nullptr, "cxclcdt3"},
    {12, "cxtxtdt3", nullptr, "cxclcdt3"}, {13, "cxtxtdt3", nullptr, "cxtxtdt4"},
    {14, "cxtxtdt3", nullptr, "cxtxtdt2"}, {15, "cxtxtdt3", nullptr, "cxtxtdt2"},
    {16, "cxtxtdt3", nullptr, "cxtxtdt2"}, {17, "cxtxtdt3", nullptr, "cxtxtdt2"},
    {18, "cxtxtdt2", nullptr, "cxtxtdt2"}, {19, "cxtxtdt2", nullptr, "cxtxtdt2"},
    {20, "cxtxtdt2", nullptr, "cxtxtdt2"}, {21, "cxtxtdt2", nullptr, "cxtxtdt2"},
    {22, "cxtxtdt2", nullptr, "cxtxtdt2"}, {23, "cxtxtdt3", nullptr, "cxtxtdt3"},
};

const PickMode* PickModeEntry(int mode) {
    for (const PickMode& m : kPickModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The pickers of the windows outside the document family (log-in, counter, money) show only the list.
bool PlainPicker(int mode) {
    return mode >= 8 && mode <= 23;
}

template <class F> void Guarded(F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

bool HasRows(const DataSet& ds) {
    return ds.active() && !ds.isEmpty() && ds.currentIndex() >= 0;
}

void DeleteFailed(DataSet& ds, const AppError& e) {
    Msg().messageBox(QStringLiteral("删除失败！\n") + e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    // The list is read again so that it shows what the database holds.
    try {
        if (ds.active() && ds.state() != DataSet::State::Browse) ds.cancel();
        ds.close();
        ds.open();
    } catch (const AppError&) {
    }
}

} // namespace

Tt_user_info::Tt_user_info(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_user_info"));
    setWindowTitle(QString());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblTitle = new QLabel(QStringLiteral("用户信息"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    lblTitle->setFont(titleFont);
    lblTitle->setStyleSheet(QStringLiteral("color: blue;"));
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
    tv1 = new QTreeWidget(pnlLeft);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(tv1, 1);

    pnl19 = new QWidget(pnlLeft);
    pnl19->setObjectName(QStringLiteral("pnl19"));
    auto* panel = new QGridLayout(pnl19);
    edt11 = Box(QStringLiteral("edt11"), pnl19);
    edt17 = Box(QStringLiteral("edt17"), pnl19);
    edt18 = Box(QStringLiteral("edt18"), pnl19);
    panel->addWidget(new QLabel(QStringLiteral("分类名称"), pnl19), 0, 0);
    panel->addWidget(edt11, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("上级分类"), pnl19), 1, 0);
    panel->addWidget(edt17, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("备注"), pnl19), 2, 0);
    panel->addWidget(edt18, 2, 1);
    auto* panelButtons = new QHBoxLayout;
    btn1 = Button(QStringLiteral("btn1"), QStringLiteral("新增"), pnl19);
    btn18 = Button(QStringLiteral("btn18"), QStringLiteral("修改"), pnl19);
    btn19 = Button(QStringLiteral("btn19"), QStringLiteral("删除"), pnl19);
    for (QPushButton* b : {btn1, btn18, btn19})
        panelButtons->addWidget(b);
    panel->addLayout(panelButtons, 3, 0, 1, 2);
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
    auto* staffButtons = new QVBoxLayout;
    btn5 = Button(QStringLiteral("btn5"), QStringLiteral("新增"), upper);
    btn6 = Button(QStringLiteral("btn6"), QStringLiteral("修改"), upper);
    btn7 = Button(QStringLiteral("btn7"), QStringLiteral("删除"), upper);
    btn2 = Button(QStringLiteral("btn2"), QStringLiteral("权限"), upper);
    btn21 = Button(QStringLiteral("btn21"), QStringLiteral("员工选择"), upper);
    for (QPushButton* b : {btn5, btn6, btn7, btn2, btn21})
        staffButtons->addWidget(b);
    staffButtons->addStretch();
    upperLayout->addLayout(staffButtons);

    auto* lower = new QWidget(right);
    auto* lowerLayout = new QGridLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    lbl1 = new QLabel(lower);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    btn3 = Button(QStringLiteral("btn3"), QStringLiteral("刷新"), lower);
    header->addWidget(lbl1, 1);
    header->addWidget(btn3);
    lowerLayout->addLayout(header, 0, 0);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), lower);
    cxgrd1->setDataSet(&t_dm->qryuserfz);
    cxgrd1->setColumns({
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
    cxgrd1->view()->horizontalHeader()->setStretchLastSection(true);
    lowerLayout->addWidget(cxgrd1, 1, 0);
    auto* contactButtons = new QVBoxLayout;
    btn4 = Button(QStringLiteral("btn4"), QStringLiteral("新增"), lower);
    btn16 = Button(QStringLiteral("btn16"), QStringLiteral("修改"), lower);
    btn17 = Button(QStringLiteral("btn17"), QStringLiteral("删除"), lower);
    for (QPushButton* b : {btn4, btn16, btn17})
        contactButtons->addWidget(b);
    contactButtons->addStretch();
    lowerLayout->addLayout(contactButtons, 1, 1);
    right->addWidget(upper);
    right->addWidget(lower);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);

    splitter->addWidget(pnlLeft);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 650});
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("查询方式"), this));
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("按[拼音码]"), QStringLiteral("按[代号]"), QStringLiteral("按[姓名]")});
    rb1 = new QRadioButton(QStringLiteral("模糊查询"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("精确查询"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setChecked(true);
    cxtxtdt1 = Box(QStringLiteral("cxtxtdt1"), this);
    btn8 = new QToolButton(this);
    btn8->setObjectName(QStringLiteral("btn8"));
    btn8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btn8->setToolTip(QStringLiteral("模糊查询"));
    btn9 = Button(QStringLiteral("btn9"), QStringLiteral("退出"), this);
    bottom->addWidget(cbb2);
    bottom->addWidget(rb1);
    bottom->addWidget(rb2);
    bottom->addWidget(new QLabel(QStringLiteral("编码"), this));
    bottom->addWidget(cxtxtdt1, 1);
    bottom->addWidget(btn8);
    bottom->addWidget(btn9);
    layout->addLayout(bottom);

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    const auto menuItem = [this](const char* name, const QString& caption, auto action) {
        QAction* a = pm1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, action);
    };
    const QString staffTemplate = QStringLiteral("用户信息");
    const QString contactsTemplate = QStringLiteral("用户联络信息");
    menuItem("N1", QStringLiteral("<员工信息表>设计"),
             [=, this] { DesignReportTemplate(staffTemplate, &t_dm->qryuserinfo, this); });
    menuItem("N4", QStringLiteral("<员工联系表>设计"),
             [=, this] { DesignReportTemplate(contactsTemplate, &t_dm->qryuserfz, this); });
    pm1->addSeparator()->setObjectName(QStringLiteral("N2"));
    menuItem("N3", QStringLiteral("<员工信息表>打印"),
             [=, this] { PrintReportTemplate(staffTemplate, &t_dm->qryuserinfo, this); });
    menuItem("N5", QStringLiteral("<员工联系表>打印"),
             [=, this] { PrintReportTemplate(contactsTemplate, &t_dm->qryuserfz, this); });

    AttachTipPanel(this, QStringLiteral("rzgrpbx13"));

    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn1, btn18, btn19, this);
    m_editor->setKind(DepartmentTree());
    m_editor->setReload([this] { FormShow(); });
    // In a picker the department panel is maintenance too: each press checks the list's right first.
    const std::pair<QPushButton*, void (TreeEditor::*)()> panelActions[] = {
        {btn1, &TreeEditor::addClick}, {btn18, &TreeEditor::modifyClick}, {btn19, &TreeEditor::deleteClick}};
    for (const auto& [button, action] : panelActions) {
        disconnect(button, &QAbstractButton::clicked, m_editor, nullptr);
        connect(button, &QAbstractButton::clicked, this, [this, action = action] {
            bool allowed = false;
            Guarded([&] { allowed = maintenanceAllowed(); });
            if (allowed) (m_editor->*action)();
        });
    }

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
    connect(btn14, &QPushButton::clicked, this, [this] { Guarded([&] { ExportGridByExtension(cxgrd2); }); });
    connect(btn12, &QPushButton::clicked, this, [] { Guarded([] { StartCalculator(); }); });
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn9, &QPushButton::clicked, this, &Tt_user_info::reject);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &Tt_user_info::cbb2Change);
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tv1Click(node); });
    connect(cxgrd2->view(), &QTableView::clicked, this, &Tt_user_info::cxgrd2CellClick);
    connect(cxgrd2, &DataGrid::rowActivated, this, [this] {
        if (PickModeEntry(userinfo_mode)) btn21Click();
    });
}

void Tt_user_info::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_user_info::FormShow() {
    m_loading = true;
    const IniFile ini = ConfigIni();
    const QString field =
        ini.exists() ? ini.readString(QStringLiteral("CHAXUN"), QStringLiteral("USERINFOCHAXUN")) : QString();
    const int item = field.isEmpty() ? -1 : cbb2->findText(field);
    cbb2->setCurrentIndex(item < 0 ? 0 : item);
    setCodeDigitsOnly();
    m_loading = false;

    Guarded([&] { LoadTree(tv1, DepartmentTree()); });
    tv1->expandAll();
    pnl19->hide();
    m_editor->lockBoxes();

    const int mode = userinfo_mode;
    const bool picking = PickModeEntry(mode) != nullptr;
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
        if (PickModeEntry(userinfo_mode))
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
    if (!PickModeEntry(userinfo_mode)) return true;
    return CheckRight(QStringLiteral("用户维护"));
}

void Tt_user_info::openTarget(const QString& className) {
    if (!OpenWindow(className, this)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    refreshGrids();
}

void Tt_user_info::setCodeDigitsOnly() {
    if (cbb2->currentIndex() == kIdItem) {
        if (!cxtxtdt1->validator())
            cxtxtdt1->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cxtxtdt1));
    } else if (const QValidator* v = cxtxtdt1->validator()) {
        cxtxtdt1->setValidator(nullptr);
        delete v;
    }
}

void Tt_user_info::cbb2Change() {
    setCodeDigitsOnly();
    if (m_loading) return;
    Guarded([&] {
        ConfigIni().writeString(QStringLiteral("CHAXUN"), QStringLiteral("USERINFOCHAXUN"),
                                cbb2->currentText());
    });
    cxtxtdt1->clear();
    cxtxtdt1->setFocus();
}

void Tt_user_info::btn8Click() {
    Guarded([&] {
        const int item = cbb2->currentIndex();
        if (item < 0 || item >= int(std::size(kFields))) return;
        const QString column = QLatin1String(kFields[item]);
        const QString text = cxtxtdt1->text().trimmed();
        const bool like = rb1->isChecked();
        QString sql = kListSql + QStringLiteral(" where ") + column;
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
                bool ok = false;
                value = text.toLongLong(&ok);
                if (!ok) {
                    Msg().showMessage(QStringLiteral("请输入正确的代号！"));
                    return;
                }
            }
            // An id is found by equality in both kinds of search.
            sql += QStringLiteral("=:a");
        } else if (like) {
            value = QStringLiteral("%") + text + QStringLiteral("%");
            sql += QStringLiteral(" like :a");
        } else {
            value = text;
            // The exact search by pinyin code compares with "like" and no wildcards.
            sql += item == 0 ? QStringLiteral(" like :a") : QStringLiteral("=:a");
        }
        t_dm->qryuserinfo.reopen(sql, {{QStringLiteral("a"), value}});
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
        const PickMode* m = PickModeEntry(userinfo_mode);
        if (!m || !listHasRows()) return;
        const DataSet& q = t_dm->qryuserinfo;
        QWidget* opener = parentWidget();
        if (m->numberBox)
            WriteToOpener(opener, QLatin1String(m->numberBox), q.field(QStringLiteral("userbh")).asString());
        WriteToOpener(opener, QLatin1String(m->nameBox), q.field(QStringLiteral("name")).asString());
        accept();
        if (m->focus) FocusOpener(opener, QLatin1String(m->focus));
    });
}

void Tt_user_info::btn13Click() {
    pm1->popup(QCursor::pos());
}

REGISTER_WINDOW(Tt_user_info)

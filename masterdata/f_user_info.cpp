/*
 * Describes the staff list to ContactsListWindow: a main grid over qryuserinfo and t_user_info
 * keyed by userid, a contacts grid over qryuserfz edited by Tt_user_fz, a department tree
 * filtering on bm, three search fields, and add, modify and delete buttons that open Tt_user_wh.
 * The overrides fit the shared list to staff: shown hides the upkeep controls for a pick-only
 * request, mayChange keeps the administrator row from being changed or deleted, choice builds the
 * StaffPick handed back, and btn2 opens the rights window.
 */
#include "masterdata/f_user_info.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "rules/rights.h"
#include "rules/session.h"
#include "data/f_dm.h"
#include "rules/trees.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"

ListDescription Tt_user_info::Description() {
    ListDescription d = Layout();
    d.query = QStringLiteral("qryuserinfo");
    d.table = QStringLiteral("t_user_info");
    d.key = QStringLiteral("userid");
    d.nameColumn = QStringLiteral("name");
    d.objectName = QStringLiteral("t_user_info");
    d.pickCaption = QStringLiteral("员工选择");
    d.title = QStringLiteral("用户信息");
    d.columns = {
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
    };
    // The count footer under the name column starts as 记录:0.
    d.footers = {GridFooter(QStringLiteral("name"), GridFooter::Kind::Count, QStringLiteral("记录:0"))};
    d.buttons = {
        {QStringLiteral("btn5"), QStringLiteral("新增"), ListAction::Add},
        {QStringLiteral("btn6"), QStringLiteral("修改"), ListAction::Modify},
        {QStringLiteral("btn7"), QStringLiteral("删除"), ListAction::Delete},
        {QStringLiteral("btn2"), QStringLiteral("权限")},
        {QStringLiteral("btn21"), QStringLiteral("员工选择"), ListAction::Pick},
    };
    ListContacts contacts;
    contacts.query = QStringLiteral("qryuserfz");
    contacts.table = QStringLiteral("t_user_fz");
    contacts.columns = {
        {QStringLiteral("userid"), QStringLiteral("代号"), 40, {}},
        {QStringLiteral("bgdh"), QStringLiteral("办公电话"), 90, {}},
        {QStringLiteral("czdh"), QStringLiteral("传真电话"), 90, {}},
        {QStringLiteral("yddh"), QStringLiteral("移动电话"), 90, {}},
        {QStringLiteral("zzdh"), QStringLiteral("住宅电话"), 90, {}},
        {QStringLiteral("email"), QStringLiteral("E_mail"), 110, {}},
        {QStringLiteral("xl"), QStringLiteral("学历"), 50, {}},
        {QStringLiteral("byyx"), QStringLiteral("毕业院校"), 90, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    };
    contacts.editor = {QStringLiteral("Tt_user_fz"), &userfz_mode};
    // The contact delete asks with the owner's name between these two texts.
    contacts.remove = {QStringLiteral("确定删除员工\""), QStringLiteral("\"通讯信息吗?"), {}, true};
    contacts.nameColumn = QStringLiteral("name");
    contacts.printCaption = QStringLiteral("员工联系表");
    contacts.templateName = QStringLiteral("用户联络信息");
    d.contacts = contacts;
    // The chosen search field is kept under this key in the settings.
    d.search->iniKey = QStringLiteral("USERINFOCHAXUN");
    // The exact search by pinyin code compares with "like" and no wildcards.
    d.search->fields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym"), false, true},
                     {QStringLiteral("按[代号]"), QStringLiteral("userid"), true},
                     {QStringLiteral("按[姓名]"), QStringLiteral("name")}};
    d.tree->kind = &DepartmentTree();
    d.tree->column = QStringLiteral("bm");
    d.tree->addButton = QStringLiteral("btn1");
    d.tree->panelName = QStringLiteral("pnlLeft");
    d.editor = {QStringLiteral("Tt_user_wh"), &userwh_mode};
    // Deleting a staff member also runs these two statements, clearing the contact and rights rows
    // with the userid bound to :a.
    d.remove = {QStringLiteral("确定删除员工\""),
                QStringLiteral("\"信息吗?"),
                {QStringLiteral("delete from t_user_fz where userid=:a"),
                 QStringLiteral("delete from t_user_qx where userid=:a")},
                true};
    d.mode = &userinfo_mode;
    d.pickDefaults = &DefaultRequestOf<StaffPickRequest>;
    // Adding, changing and deleting staff need the 用户维护 right.
    d.maintenanceRight = QStringLiteral("用户维护");
    d.printCaption = QStringLiteral("员工信息表");
    d.templateName = QStringLiteral("用户信息");
    d.tipPanel = QStringLiteral("rzgrpbx13");
    return d;
}

Tt_user_info::Tt_user_info(QWidget* parent) : ContactsListWindow(Description(), parent) {
    NAMED(pnlLeft);
    NAMED(btn1);
    NAMED(btn2);
    // btn2 has no ListAction in the description, so it is connected here.
    connect(btn2, &QPushButton::clicked, this, &Tt_user_info::btn2Click);
}

void Tt_user_info::shown() {
    const std::optional<StaffPickRequest> request = requestAs<StaffPickRequest>();
    // Only a request that does not ask for upkeep hides the controls; a window opened without a
    // request shows them all.
    const bool listOnly = request && !request->upkeep();
    for (QWidget* w : std::initializer_list<QWidget*>{btn2, btn5, btn6, btn7, btn4, btn16, btn17, btn12, btn13,
                                                      btn14, pnlLeft})
        w->setVisible(!listOnly);
    // Wages are for the staff list only.
    cxgrd2->setColumnVisible(QStringLiteral("jbgz"), !request);
    cxgrd2->setColumnVisible(QStringLiteral("jt"), !request);
}

bool Tt_user_info::mayChange(ListAction action) {
    // Add, Pick and the other actions are never stopped here.
    if (action != ListAction::Modify && action != ListAction::Delete) return true;
    // The administrator is recognised by the trimmed name alone, so any row named
    // kAdministratorName is protected.
    if (data().field(QStringLiteral("name")).asString().trimmed() != kAdministratorName) return true;
    Msg().showMessage(action == ListAction::Modify ? QStringLiteral("【系统管理员】不能进行修改操作")
                                                   : QStringLiteral("【系统管理员】不能进行删除操作"));
    return false;
}

std::optional<Pick> Tt_user_info::choice() {
    const DataSet& q = data();
    // Built from the current row with the request's pick mode, the userid as a large integer, the
    // user number and the name.
    return StaffPick{pickMode(), q.field(QStringLiteral("userid")).asLargeInt(),
                     q.field(QStringLiteral("userbh")).asString(),
                     q.field(QStringLiteral("name")).asString()};
}

void Tt_user_info::btn2Click() {
    Guarded([&] {
        // An empty list opens nothing.
        if (!hasRows()) return;
        // Administrators pass without the check; any other login needs the 权限管理 right.
        if (!Login().isAdministrator() && !CheckRight(QStringLiteral("权限管理"))) return;
        openWindow(QStringLiteral("Tt_user_qx"));
    });
}

REGISTER_WINDOW(Tt_user_info)

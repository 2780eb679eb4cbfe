/*
 * Describes the partner list for ContactsListWindow: the grid columns, buttons, search fields,
 * class tree, the editor to open and the delete prompt, plus a second grid of contacts with its
 * own editor. The base window does the work from this description. The constructor only wires the
 * two summary buttons to named operations, and choice() turns the current row into a PartnerPick
 * when the window is picking.
 */
#include "masterdata/f_company_info.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ui/modes.h"
#include "ui/openers.h"
#include "data/f_dm.h"
#include "rules/trees.h"
#include "platform/grid.h"
#include "platform/modal.h"

// Starts from Layout() and overrides it, so any field not set here keeps Layout()'s value.
ListDescription Tt_company_info::Description() {
    ListDescription d = Layout();
    d.query = QStringLiteral("qrycompanyinfo");
    d.table = QStringLiteral("t_company_info");
    d.key = QStringLiteral("companyid");
    d.nameColumn = QStringLiteral("companyinfo");
    d.objectName = QStringLiteral("t_company_info");
    d.pickCaption = QStringLiteral("客户选择");
    d.title = QStringLiteral("客户信息");
    d.columns = {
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
    };
    // The footer counts rows on the companyinfo column and shows 记录:0 until rows are loaded.
    d.footers = {GridFooter(QStringLiteral("companyinfo"), GridFooter::Kind::Count, QStringLiteral("记录:0"))};
    // Buttons with a ListAction are handled by the base. btn2 and btn22 have none and are
    // connected in the constructor.
    d.buttons = {
        {QStringLiteral("btn5"), QStringLiteral("新增"), ListAction::Add},
        {QStringLiteral("btn6"), QStringLiteral("修改"), ListAction::Modify},
        {QStringLiteral("btn1"), QStringLiteral("复制"), ListAction::Copy},
        {QStringLiteral("btn7"), QStringLiteral("删除"), ListAction::Delete},
        {QStringLiteral("btn2"), QStringLiteral("采购汇总")},
        {QStringLiteral("btn22"), QStringLiteral("销售汇总")},
        {QStringLiteral("btn21"), QStringLiteral("客户选择"), ListAction::Pick},
    };
    // The contacts grid reads companyfz. Its editor is Tt_company_fz, which writes through the
    // same query.
    ListContacts contacts;
    contacts.query = QStringLiteral("companyfz");
    contacts.table = QStringLiteral("t_company_fz");
    contacts.columns = {
        {QStringLiteral("companyid"), QStringLiteral("代号"), 40, {}},
        {QStringLiteral("name"), QStringLiteral("联系人"), 70, {}},
        {QStringLiteral("bgdh"), QStringLiteral("办公电话"), 90, {}},
        {QStringLiteral("czdh"), QStringLiteral("传真电话"), 90, {}},
        {QStringLiteral("yddh"), QStringLiteral("移动电话"), 90, {}},
        {QStringLiteral("zzdh"), QStringLiteral("住宅电话"), 90, {}},
        {QStringLiteral("bm"), QStringLiteral("部门"), 70, {}},
        {QStringLiteral("zw"), QStringLiteral("职务"), 70, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    };
    // Typed into in place, as the contact editor writes them; the partner a contact belongs to and the
    // remark stay as they are.
    for (GridColumn& c : contacts.columns)
        c.editable = c.field != QLatin1String("companyid") && c.field != QLatin1String("bz");
    // Opening the contact editor goes through companyfz_mode, which that editor reads on show.
    contacts.editor = {QStringLiteral("Tt_company_fz"), &companyfz_mode};
    // The prompt text is split in two so the contact's name fits between the quotation marks.
    contacts.remove = {QStringLiteral("确定删除客户\""), QStringLiteral("\"联系信息吗?"), {}, true};
    contacts.nameColumn = QStringLiteral("company");
    contacts.printCaption = QStringLiteral("客户联系表");
    contacts.templateName = QStringLiteral("客户联系信息");
    d.contacts = contacts;
    // search and tree are written through ->, so this relies on Layout() having already filled
    // both.
    d.search->iniKey = QStringLiteral("COMPANYINFOCHAXUN");
    d.search->fields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                     {QStringLiteral("按[代号]"), QStringLiteral("companyid"), true},
                     {QStringLiteral("按[单位名称]"), QStringLiteral("companyinfo")},
                     {QStringLiteral("按[省份]"), QStringLiteral("sf")},
                     {QStringLiteral("按[开户银行]"), QStringLiteral("khh")}};
    // The class tree filters partners on the khmc column, which the partner editor fills from the
    // class picker.
    d.tree->kind = &PartnerClassTree();
    d.tree->column = QStringLiteral("khmc");
    d.tree->addButton = QStringLiteral("btn20");
    d.tree->editing = {.topUnderRoot = true, .refuseDeleteRoot = true};
    d.editor = {QStringLiteral("Tt_company_wh"), &companywh_mode};
    // Deleting a partner also runs this statement, which clears that partner's contacts from
    // t_company_fz by companyid.
    d.remove = {QStringLiteral("确定删除\""),
                QStringLiteral("\"信息吗?"),
                {QStringLiteral("delete from t_company_fz where companyid=:a")},
                true};
    d.mode = &companyinfo_mode;
    d.pickDefaults = &DefaultRequestOf<PartnerPickRequest>;
    d.maintenanceRight = QStringLiteral("客户管理");
    d.printCaption = QStringLiteral("客户信息表");
    d.templateName = QStringLiteral("客户信息");
    d.tipPanel = QStringLiteral("rzgrpbx10");
    return d;
}

// btn2 and btn22 have no ListAction, so they run operations by name, with this window passed as
// context.
Tt_company_info::Tt_company_info(QWidget* parent) : ContactsListWindow(Description(), parent) {
    NAMED(btn20);
    NAMED(btn1);
    NAMED(btn2);
    NAMED(btn22);
    connect(btn2, &QPushButton::clicked, this, [this] { RunNamedOperation(QStringLiteral("N509Click"), this); });
    connect(btn22, &QPushButton::clicked, this, [this] { RunNamedOperation(QStringLiteral("N510Click"), this); });
}

// Picks the current row of qrycompanyinfo, its companyid and name, under the current pick mode.
std::optional<Pick> Tt_company_info::choice() {
    return PartnerPick{pickMode(), data().field(QStringLiteral("companyid")).asLargeInt(),
                       data().field(QStringLiteral("companyinfo")).asString()};
}

REGISTER_WINDOW(Tt_company_info)

/*
 * Builds the partner contact editor by filling a ContactEditorDescription and handing it to
 * ContactEditor, which does the showing, the keys and the saving. The description ties the editor
 * to the partner list's shared query qrycompanyinfo (owner key companyid, name companyinfo) and to
 * the contacts' shared query companyfz over t_company_fz. The current mode is read through
 * companyfz_mode, which the opener sets.
 */
#include "masterdata/f_company_fz.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/modes.h"
#include "ui/openers.h"
#include "platform/modal.h"

// The boxes list sets both the form order and the tab chain. Only the department box is required,
// and it is filled through btn8. cbb3 is a combo with no items, so it is free text with no arrow.
ContactEditorDescription Tt_company_fz::Description() {
    using Kind = ContactBox::Kind;
    ContactEditorDescription d;
    d.objectName = QStringLiteral("t_company_fz");
    d.size = QSize(582, 194);
    d.group = QStringLiteral("客户辅助信息");
    d.ownerQuery = QStringLiteral("qrycompanyinfo");
    d.ownerKey = QStringLiteral("companyid");
    d.ownerName = QStringLiteral("companyinfo");
    d.query = QStringLiteral("companyfz");
    d.table = QStringLiteral("t_company_fz");
    d.nameColumn = QStringLiteral("company");
    d.mode = &companyfz_mode;
    d.nameCaption = QStringLiteral("单位名称");
    d.nameRequired = true;
    d.boxes = {
        {"cxtxtdt10", QStringLiteral("联系人"), QStringLiteral("name")},
        {"cxtxtdt1", QStringLiteral("办公电话"), QStringLiteral("bgdh")},
        {"cxtxtdt2", QStringLiteral("移动电话"), QStringLiteral("yddh")},
        {"cxtxtdt6", QStringLiteral("传真电话"), QStringLiteral("czdh")},
        {"cxtxtdt7", QStringLiteral("住宅电话"), QStringLiteral("zzdh")},
        {"cbb2", QStringLiteral("部门"), QStringLiteral("bm"), Kind::Department, {}, true},
        {"cxtxtdt4", QStringLiteral("电子邮件"), QStringLiteral("email")},
        {"cbb3", QStringLiteral("职务"), QStringLiteral("zw"), Kind::Combo},
        {"cxtxtdt3", QStringLiteral("备注"), QStringLiteral("bz")},
    };
    return d;
}

// The NAMED lines run after the base constructor, so the form built from Description() already
// exists when they run.
Tt_company_fz::Tt_company_fz(QWidget* parent) : ContactEditor(Description(), parent) {
    NAMED(rzgrpbx1);
    NAMED(cxtxtdt9);
    NAMED(cxtxtdt8);
    NAMED(cxtxtdt10);
    NAMED(cxtxtdt1);
    NAMED(cxtxtdt2);
    NAMED(cxtxtdt6);
    NAMED(cxtxtdt7);
    NAMED(cbb2);
    NAMED(btn8);
    NAMED(cxtxtdt4);
    NAMED(cbb3);
    NAMED(cxtxtdt3);
    NAMED(btn1);
    NAMED(btn2);
}

REGISTER_WINDOW(Tt_company_fz)

/*
 * Describes the staff contact editor to ContactEditor: the owner is the current row of
 * qryuserinfo, keyed by userid and named by its name column, and the contact rows are kept in
 * qryuserfz over t_user_fz. Each box entry ties an object name to a caption and a column, and cbb2
 * is a combo with a fixed list of education levels. The constructor hands this description to the
 * base and then runs NAMED on each member widget pointer by the object name given here.
 */
#include "masterdata/f_user_fz.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/modes.h"
#include "ui/openers.h"
#include "platform/modal.h"

ContactEditorDescription Tt_user_fz::Description() {
    ContactEditorDescription d;
    d.objectName = QStringLiteral("t_user_fz");
    d.size = QSize(582, 200);
    d.group = QStringLiteral("员工辅助信息");
    d.ownerQuery = QStringLiteral("qryuserinfo");
    d.ownerKey = QStringLiteral("userid");
    d.ownerName = QStringLiteral("name");
    d.query = QStringLiteral("qryuserfz");
    d.table = QStringLiteral("t_user_fz");
    d.nameColumn = QStringLiteral("name");
    d.mode = &userfz_mode;
    d.nameCaption = QStringLiteral("姓名");
    // The order of these entries is the order of the boxes, each named for the member pointer of
    // the same name.
    d.boxes = {
        {"cxtxtdt1", QStringLiteral("办公电话"), QStringLiteral("bgdh")},
        {"cxtxtdt2", QStringLiteral("移动电话"), QStringLiteral("yddh")},
        {"cxtxtdt6", QStringLiteral("传真电话"), QStringLiteral("czdh")},
        {"cxtxtdt7", QStringLiteral("住宅电话"), QStringLiteral("zzdh")},
        {"cxtxtdt4", QStringLiteral("电子邮件"), QStringLiteral("email")},
        {"cxtxtdt5", QStringLiteral("毕业院校"), QStringLiteral("byyx")},
        {"cbb2", QStringLiteral("学历"), QStringLiteral("xl"), ContactBox::Kind::Combo,
         {QStringLiteral("肄业"), QStringLiteral("博士后"), QStringLiteral("博士"), QStringLiteral("研究生"),
          QStringLiteral("本科"), QStringLiteral("大专"), QStringLiteral("高中"), QStringLiteral("初中"),
          QStringLiteral("小学")}},
        {"cxtxtdt3", QStringLiteral("备注"), QStringLiteral("bz")},
    };
    return d;
}

// Description() is built before the base constructor runs, so the NAMED lines below come after the
// base has made the window from it.
Tt_user_fz::Tt_user_fz(QWidget* parent) : ContactEditor(Description(), parent) {
    NAMED(rzgrpbx1);
    NAMED(cxtxtdt8);
    NAMED(cxtxtdt9);
    NAMED(cxtxtdt1);
    NAMED(cxtxtdt2);
    NAMED(cxtxtdt6);
    NAMED(cxtxtdt7);
    NAMED(cxtxtdt4);
    NAMED(cxtxtdt5);
    NAMED(cbb2);
    NAMED(cxtxtdt3);
    NAMED(btn1);
    NAMED(btn2);
}

REGISTER_WINDOW(Tt_user_fz)

/*
 * Edits one member level in a dialog that stays open between saves. On show, FormShow either
 * clears the boxes for a new level or, when memberdjwh_mode is 1 and memberdj has a row, fills
 * them from that row. The save button runs btn1Click inside GuardedEdit on memberdj. btn1Click
 * checks the name, fills in defaults for empty points and discount, and validates both numbers. It
 * then appends to a freshly reopened memberdj or edits the current row, and posts.
 */
#include "masterdata/f_member_dj_wh.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "platform/fittext.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

using namespace formrows;

using namespace members;

Tt_member_dj_wh::Tt_member_dj_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member_dj_wh"));
    setWindowTitle(QStringLiteral("会员等级"));
    resize(460, 260);
    AttachTipPanel(this, QStringLiteral("rzgrpbx7"));
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cxtxtdt2 = box("cxtxtdt2");
    cxclcdt1 = box("cxclcdt1");
    // A whole percent, checked at the save: a key filter would turn "-9.5x" into 95 without a word.
    cxtxtdt3 = box("cxtxtdt3");
    cxtxtdt4 = box("cxtxtdt4");
    cxchckbx1 = new WrappingCheckBox(
        QStringLiteral("cxchckbx1"),
        QStringLiteral("启用等级折扣(启用等级折扣后,会员价格失效，执行以零售价为标准的会员等级折扣)"), this);
    form->addRow(QStringLiteral("会员等级"), cxtxtdt2);
    form->addRow(QStringLiteral("等级积分"), cxclcdt1);
    form->addRow(QStringLiteral("等级折扣"), cxtxtdt3);
    form->addRow(QStringLiteral("备注"), cxtxtdt4);
    root->addLayout(form);
    root->addWidget(cxchckbx1);
    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    connect(btn1, &QPushButton::clicked, this,
            [this] { GuardedEdit(t_dm->memberdj, [this] { btn1Click(); }); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_member_dj_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_member_dj_wh::FormShow() {
    const DataSet& q = t_dm->memberdj;
    // Any mode other than 1, or an empty memberdj, is treated as a new level. The four boxes are
    // cleared, but the check box keeps whatever state it had.
    if (memberdjwh_mode != 1 || !HasRows(q)) {
        for (QLineEdit* e : {cxtxtdt2, cxclcdt1, cxtxtdt3, cxtxtdt4})
            e->clear();
        cxtxtdt2->setFocus();
        return;
    }
    cxtxtdt2->setText(q.field(QStringLiteral("hydj")).asString());
    const Field discount = q.field(QStringLiteral("djzk"));
    // A null discount shows as empty, and the save then turns that into 100. Otherwise the stored
    // value is rounded to a whole number, e.g. 87.6 shows as 88, so it passes the whole-percent
    // rule at the save.
    cxtxtdt3->setText(discount.isNull() ? QString() : QString::number(qRound64(discount.asFloat())));
    cxtxtdt4->setText(q.field(QStringLiteral("bz")).asString());
    cxclcdt1->setText(PlainNumber(q.field(QStringLiteral("djjf"))));
    cxchckbx1->setChecked(q.field(QStringLiteral("zkqy")).asBoolean());
    cxtxtdt2->setFocus();
}

void Tt_member_dj_wh::btn1Click() {
    const QString name = cxtxtdt2->text().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入会员等级名称"));
        cxtxtdt2->setFocus();
        return;
    }
    // Empty points are saved as 0. The box itself is rewritten, so it shows the value that is
    // stored.
    if (cxclcdt1->text().trimmed().isEmpty()) cxclcdt1->setText(QStringLiteral("0"));
    // No discount typed means no discount, not a price of nothing.
    if (cxtxtdt3->text().trimmed().isEmpty()) cxtxtdt3->setText(QStringLiteral("100"));
    const std::optional<double> points = ReadNumberBox(cxclcdt1, QStringLiteral("等级积分"));
    if (!points) return;
    // The discount must be a whole number from 0 to 100. When it is not, ReadNumberBox returns no
    // value and the save stops before memberdj is touched.
    const std::optional<double> discount =
        ReadNumberBox(cxtxtdt3, QStringLiteral("等级折扣"), DecimalRule().wholeOnly().within(0, 100));
    if (!discount) return;

    DataSet& q = t_dm->memberdj;
    const bool adding = memberdjwh_mode != 1;
    if (adding) {
        // Adding reopens memberdj on the whole table before appending, whatever rows or position
        // the query held before.
        q.reopen(QStringLiteral("select * from t_member_dj"));
        q.append();
    } else {
        // Changing a level while there is no current row saves nothing and shows no message.
        if (!HasRows(q)) return;
        q.edit();
    }
    q.setField(QStringLiteral("hydj"), name);
    q.setField(QStringLiteral("djzk"), *discount);
    q.setField(QStringLiteral("bz"), cxtxtdt4->text());
    q.setField(QStringLiteral("djjf"), *points);
    q.setField(QStringLiteral("zkqy"), cxchckbx1->isChecked());
    q.post();
    // A change leaves the boxes as they are. Only an add clears them, check box included, ready
    // for the next level.
    if (!adding) {
        Msg().showMessage(QStringLiteral("会员等级修改成功"));
        return;
    }
    Msg().showMessage(QStringLiteral("会员等级新增成功"));
    for (QLineEdit* e : {cxtxtdt2, cxclcdt1, cxtxtdt3, cxtxtdt4})
        e->clear();
    cxchckbx1->setChecked(false);
    cxtxtdt2->setFocus();
}

REGISTER_WINDOW(Tt_member_dj_wh)

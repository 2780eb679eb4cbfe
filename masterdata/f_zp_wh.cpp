/*
 * Edits one gift of the catalogue through the shared query zpdetail: its name, the points it costs
 * and its cost. FormShow runs on every showing and, in zpwh_mode 2, fills the boxes from the
 * current row. Saving validates the name and both numbers and refuses a name that another gift
 * already has. It then appends a row with zero redeemed quantity and amount, or edits the current
 * row, and closes the window.
 */
#include "masterdata/f_zp_wh.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

using namespace formrows;

using namespace members;

Tt_zp_wh::Tt_zp_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_zp_wh"));
    setWindowTitle(QStringLiteral("赠品维护"));
    resize(380, 180);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto box = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cxtxtdt3 = box("cxtxtdt3", {});
    // Points and cost start at 0; when adding, FormShow clears only the name, so these boxes keep
    // their values.
    cxclcdt3 = box("cxclcdt3", QStringLiteral("0"));
    cxclcdt1 = box("cxclcdt1", QStringLiteral("0"));
    form->addRow(QStringLiteral("赠品"), cxtxtdt3);
    form->addRow(QStringLiteral("消耗积分"), cxclcdt3);
    form->addRow(QStringLiteral("成本"), cxclcdt1);
    root->addLayout(form);
    const SaveExit strip = AddSaveExit(root, this, "btn1", "btn3");
    btn1 = strip.save;
    btn3 = strip.exit;

    // The save runs inside GuardedEdit on zpdetail, the query it writes.
    connect(btn1, &QPushButton::clicked, this,
            [this] { GuardedEdit(t_dm->zpdetail, [this] { btn1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_zp_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_zp_wh::FormShow() {
    const DataSet& q = t_dm->zpdetail;
    if (zpwh_mode == 2 && HasRows(q)) {
        cxtxtdt3->setText(q.field(QStringLiteral("zpmc")).asString());
        cxclcdt3->setText(PlainNumber(q.field(QStringLiteral("xfjf"))));
        cxclcdt1->setText(PlainNumber(q.field(QStringLiteral("cb"))));
    } else {
        cxtxtdt3->clear();
    }
    cxtxtdt3->setFocus();
}

void Tt_zp_wh::btn1Click() {
    const QString name = cxtxtdt3->text().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入赠品名称"));
        cxtxtdt3->setFocus();
        return;
    }
    // The boxes are read in turn; an empty result stops the save.
    const std::optional<double> points = ReadNumberBox(cxclcdt3, QStringLiteral("消耗积分"));
    if (!points) return;
    const std::optional<double> cost = ReadNumberBox(cxclcdt1, QStringLiteral("成本"));
    if (!cost) return;

    DataSet& q = t_dm->zpdetail;
    // Any mode other than 2 adds.
    const bool adding = zpwh_mode != 2;
    if (!adding && !HasRows(q)) return;
    // The redemption finds a gift by its name, so a name names one gift.
    const bool renamed =
        adding || q.field(QStringLiteral("zpmc")).asString().compare(name, Qt::CaseInsensitive) != 0;
    // Any row holding the name refuses the save; a renamed gift's own row still has its old name,
    // so it does not count against itself.
    if (renamed && t_dm->con1
                           .scalar(QStringLiteral("select count(*) from t_zp_detail where zpmc=:a"),
                                   {{QStringLiteral("a"), name}})
                           .toInt() > 0) {
        Msg().showMessage(QStringLiteral("系统中存在相同的赠品名称，请重新输入"));
        cxtxtdt3->setFocus();
        return;
    }
    if (adding) {
        // Adding reopens zpdetail on the whole table before appending; the redeemed quantity and
        // the cost amount start at 0.
        q.reopen(QStringLiteral("select * from t_zp_detail"));
        q.append();
        q.setField(QStringLiteral("ydsl"), 0.0);
        q.setField(QStringLiteral("cbje"), 0.0);
    } else {
        q.edit();
    }
    q.setField(QStringLiteral("zpmc"), name);
    q.setField(QStringLiteral("xfjf"), *points);
    q.setField(QStringLiteral("cb"), *cost);
    q.post();
    // Unlike the staff editor, this window closes after each save.
    accept();
}

REGISTER_WINDOW(Tt_zp_wh)

#include "masterdata/f_user_fz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/formrows.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

using namespace formrows;

namespace {

QString Caption(int mode) {
    return mode == 1 ? QStringLiteral("新增") : mode == 2 ? QStringLiteral("修改") : QString();
}

} // namespace

Tt_user_fz::Tt_user_fz(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_user_fz"));
    resize(582, 200);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    rzgrpbx1 = new QGroupBox(QStringLiteral("员工辅助信息"), this);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* grid = new QGridLayout(rzgrpbx1);
    cxtxtdt8 = Box("cxtxtdt8", rzgrpbx1);
    ShowOnly(cxtxtdt8);
    cxtxtdt9 = Box("cxtxtdt9", rzgrpbx1);
    cxtxtdt9->hide();
    cxtxtdt1 = Box("cxtxtdt1", rzgrpbx1);
    cxtxtdt2 = Box("cxtxtdt2", rzgrpbx1);
    cxtxtdt6 = Box("cxtxtdt6", rzgrpbx1);
    cxtxtdt7 = Box("cxtxtdt7", rzgrpbx1);
    cxtxtdt4 = Box("cxtxtdt4", rzgrpbx1);
    cxtxtdt5 = Box("cxtxtdt5", rzgrpbx1);
    cbb2 = Combo("cbb2", rzgrpbx1);
    cbb2->addItems({QStringLiteral("肄业"), QStringLiteral("博士后"), QStringLiteral("博士"),
                    QStringLiteral("研究生"), QStringLiteral("本科"), QStringLiteral("大专"),
                    QStringLiteral("高中"), QStringLiteral("初中"), QStringLiteral("小学")});
    cbb2->setEditText(QString());
    cxtxtdt3 = Box("cxtxtdt3", rzgrpbx1);
    Place(grid, 0, 0, QStringLiteral("姓名"), cxtxtdt8);
    Place(grid, 0, 1, QStringLiteral("办公电话"), cxtxtdt1);
    Place(grid, 1, 0, QStringLiteral("移动电话"), cxtxtdt2);
    Place(grid, 1, 1, QStringLiteral("传真电话"), cxtxtdt6);
    Place(grid, 2, 0, QStringLiteral("住宅电话"), cxtxtdt7);
    Place(grid, 2, 1, QStringLiteral("电子邮件"), cxtxtdt4);
    Place(grid, 3, 0, QStringLiteral("毕业院校"), cxtxtdt5);
    Place(grid, 3, 1, QStringLiteral("学历"), cbb2);
    Place(grid, 4, 0, QStringLiteral("备注"), cxtxtdt3);
    grid->addWidget(cxtxtdt9, 5, 0);
    root->addWidget(rzgrpbx1, 1);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    ChainTabOrder({cxtxtdt1, cxtxtdt2, cxtxtdt6, cxtxtdt7, cxtxtdt4, cxtxtdt5, cbb2, cxtxtdt3, btn1, btn2});

    connect(btn1, &QPushButton::clicked, this, &Tt_user_fz::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_user_fz::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_user_fz::FormShow() {
    const int mode = userfz_mode;
    setWindowTitle(Caption(mode));
    if (mode == 1) {
        const DataSet& u = t_dm->qryuserinfo;
        if (u.active() && !u.isEmpty()) {
            cxtxtdt8->setText(u.field(QStringLiteral("name")).asString());
            cxtxtdt9->setText(u.field(QStringLiteral("userid")).asString());
        }
    } else if (mode == 2) {
        const DataSet& q = t_dm->qryuserfz;
        if (q.active() && !q.isEmpty()) {
            const auto f = [&q](const char* name) { return q.field(QLatin1String(name)).asString(); };
            cxtxtdt8->setText(f("name"));
            cxtxtdt9->setText(f("userid"));
            cxtxtdt1->setText(f("bgdh"));
            cxtxtdt2->setText(f("yddh"));
            cxtxtdt6->setText(f("czdh"));
            cxtxtdt7->setText(f("zzdh"));
            cxtxtdt4->setText(f("email"));
            cxtxtdt5->setText(f("byyx"));
            cbb2->setEditText(f("xl"));
            cxtxtdt3->setText(f("bz"));
        }
    }
    cxtxtdt1->setFocus();
}

void Tt_user_fz::btn1Click() {
    GuardedEdit(t_dm->qryuserfz, [this] { save(); });
}

void Tt_user_fz::writeContact(DataSet& q) {
    q.setField(QStringLiteral("bgdh"), cxtxtdt1->text().trimmed());
    q.setField(QStringLiteral("yddh"), cxtxtdt2->text().trimmed());
    q.setField(QStringLiteral("czdh"), cxtxtdt6->text().trimmed());
    q.setField(QStringLiteral("zzdh"), cxtxtdt7->text().trimmed());
    q.setField(QStringLiteral("email"), cxtxtdt4->text().trimmed());
    q.setField(QStringLiteral("byyx"), cxtxtdt5->text().trimmed());
    q.setField(QStringLiteral("xl"), cbb2->currentText().trimmed());
    q.setField(QStringLiteral("bz"), cxtxtdt3->text().trimmed());
}

void Tt_user_fz::save() {
    const int mode = userfz_mode;
    setWindowTitle(Caption(mode));
    DataSet& q = t_dm->qryuserfz;
    if (mode == 1) {
        bool ok = false;
        const qint64 userid = cxtxtdt9->text().trimmed().toLongLong(&ok);
        // A contact row belongs to a staff member; without one there is nothing to add it to.
        if (!ok) return;
        q.reopen(QStringLiteral("select * from t_user_fz"));
        q.append();
        q.setField(QStringLiteral("userid"), userid);
        q.setField(QStringLiteral("name"), cxtxtdt8->text().trimmed());
        writeContact(q);
        q.post();
    } else if (mode == 2) {
        if (!q.active() || q.isEmpty()) return;
        q.edit();
        writeContact(q);
        q.post();
    }
}

REGISTER_WINDOW(Tt_user_fz)

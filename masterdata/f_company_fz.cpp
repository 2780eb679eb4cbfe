#include "masterdata/f_company_fz.h"

#include <QApplication>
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

Tt_company_fz::Tt_company_fz(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_company_fz"));
    resize(582, 194);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    rzgrpbx1 = new QGroupBox(QStringLiteral("客户辅助信息"), this);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* grid = new QGridLayout(rzgrpbx1);
    cxtxtdt9 = Box("cxtxtdt9", rzgrpbx1);
    cxtxtdt9->hide();
    cxtxtdt8 = Box("cxtxtdt8", rzgrpbx1);
    ShowOnly(cxtxtdt8);
    cxtxtdt10 = Box("cxtxtdt10", rzgrpbx1);
    cxtxtdt1 = Box("cxtxtdt1", rzgrpbx1);
    cxtxtdt2 = Box("cxtxtdt2", rzgrpbx1);
    cxtxtdt6 = Box("cxtxtdt6", rzgrpbx1);
    cxtxtdt7 = Box("cxtxtdt7", rzgrpbx1);
    cbb2 = Combo("cbb2", rzgrpbx1);
    cbb2->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    btn8 = PickButton("btn8", rzgrpbx1);
    cxtxtdt4 = Box("cxtxtdt4", rzgrpbx1);
    cbb3 = Combo("cbb3", rzgrpbx1);
    cxtxtdt3 = Box("cxtxtdt3", rzgrpbx1);
    Place(grid, 0, 0, QStringLiteral("单位名称"), Required(cxtxtdt8));
    Place(grid, 0, 1, QStringLiteral("联系人"), cxtxtdt10);
    Place(grid, 1, 0, QStringLiteral("办公电话"), cxtxtdt1);
    Place(grid, 1, 1, QStringLiteral("移动电话"), cxtxtdt2);
    Place(grid, 2, 0, QStringLiteral("传真电话"), cxtxtdt6);
    Place(grid, 2, 1, QStringLiteral("住宅电话"), cxtxtdt7);
    Place(grid, 3, 0, QStringLiteral("部门"), Required(cbb2, btn8));
    Place(grid, 3, 1, QStringLiteral("电子邮件"), cxtxtdt4);
    Place(grid, 4, 0, QStringLiteral("职务"), cbb3);
    Place(grid, 4, 1, QStringLiteral("备注"), cxtxtdt3);
    grid->addWidget(cxtxtdt9, 5, 0);
    root->addWidget(rzgrpbx1, 1);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    ChainTabOrder(
        {cxtxtdt10, cxtxtdt1, cxtxtdt2, cxtxtdt6, cxtxtdt7, cbb2, cxtxtdt4, cbb3, cxtxtdt3, btn1, btn2});

    connect(btn1, &QPushButton::clicked, this, &Tt_company_fz::btn1Click);
    connect(btn8, &QPushButton::clicked, this, &Tt_company_fz::btn8Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_company_fz::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_company_fz::FormShow() {
    const int mode = companyfz_mode;
    setWindowTitle(mode == 1 ? QStringLiteral("新增") : mode == 2 ? QStringLiteral("修改") : QString());
    if (mode == 1) {
        const DataSet& p = t_dm->qrycompanyinfo;
        if (p.active() && !p.isEmpty()) {
            cxtxtdt9->setText(p.field(QStringLiteral("companyid")).asString());
            cxtxtdt8->setText(p.field(QStringLiteral("companyinfo")).asString());
        }
    } else if (mode == 2) {
        const DataSet& q = t_dm->companyfz;
        if (q.active() && !q.isEmpty()) {
            const auto f = [&q](const char* name) { return q.field(QLatin1String(name)).asString(); };
            cxtxtdt9->setText(f("companyid"));
            cxtxtdt8->setText(f("company"));
            cxtxtdt10->setText(f("name"));
            cxtxtdt1->setText(f("bgdh"));
            cxtxtdt2->setText(f("yddh"));
            cxtxtdt6->setText(f("czdh"));
            cxtxtdt7->setText(f("zzdh"));
            cxtxtdt4->setText(f("email"));
            cbb2->setEditText(f("bm"));
            cbb3->setEditText(f("zw"));
            cxtxtdt3->setText(f("bz"));
        }
    }
    cxtxtdt10->setFocus();
}

void Tt_company_fz::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((focus == cbb2 || focus == cbb2->lineEdit()) && !enter && TypesText(key)) key = 0;
}

void Tt_company_fz::btn8Click() {
    flwh_mode = 4;
    if (!OpenWindow(QStringLiteral("Tt_flwh"), this)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
}

void Tt_company_fz::btn1Click() {
    GuardedEdit(t_dm->companyfz, [this] { save(); });
}

void Tt_company_fz::writeContact(DataSet& q) {
    q.setField(QStringLiteral("name"), cxtxtdt10->text().trimmed());
    q.setField(QStringLiteral("bgdh"), cxtxtdt1->text().trimmed());
    q.setField(QStringLiteral("yddh"), cxtxtdt2->text().trimmed());
    q.setField(QStringLiteral("czdh"), cxtxtdt6->text().trimmed());
    q.setField(QStringLiteral("zzdh"), cxtxtdt7->text().trimmed());
    q.setField(QStringLiteral("email"), cxtxtdt4->text().trimmed());
    q.setField(QStringLiteral("bm"), cbb2->currentText().trimmed());
    q.setField(QStringLiteral("zw"), cbb3->currentText().trimmed());
    q.setField(QStringLiteral("bz"), cxtxtdt3->text().trimmed());
}

void Tt_company_fz::save() {
    const int mode = companyfz_mode;
    setWindowTitle(mode == 1 ? QStringLiteral("新增") : mode == 2 ? QStringLiteral("修改") : QString());
    DataSet& q = t_dm->companyfz;
    if (mode == 1) {
        bool ok = false;
        const qint64 companyid = cxtxtdt9->text().trimmed().toLongLong(&ok);
        // A contact belongs to a partner; without one there is nothing to add it to.
        if (!ok) return;
        q.reopen(QStringLiteral("select * from t_company_fz"));
        q.append();
        q.setField(QStringLiteral("companyid"), companyid);
        q.setField(QStringLiteral("company"), cxtxtdt8->text().trimmed());
        writeContact(q);
        q.post();
    } else if (mode == 2) {
        if (!q.active() || q.isEmpty()) return;
        q.edit();
        writeContact(q);
        q.post();
    }
}

REGISTER_WINDOW(Tt_company_fz)

/*
 * Edits one schedule entry, a reminder time and its text, and saves it into the shared t_dm->rc
 * data set. FormShow loads the current row when rcwh_mode is 2 and otherwise proposes the current
 * time. btn1Click then either edits that row or appends a new one, posts it and closes the dialog
 * as accepted.
 */
#include "tools/f_rc_wh.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/messages.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_rc_wh::Tt_rc_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_rc_wh"));
    setWindowTitle(QStringLiteral("日程安排"));
    resize(420, 260);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("提醒时间"), this, DateBox::WithTime);
    cxm1 = new QPlainTextEdit(this);
    cxm1->setObjectName(QStringLiteral("cxm1"));
    form->addRow(QStringLiteral("提醒时间"), cxdtdt1);
    form->addRow(QStringLiteral("日程安排"), cxm1);
    root->addLayout(form);
    const formrows::SaveExit strip = formrows::AddSaveExit(root, this, "btn1", "btn9");
    btn1 = strip.save;
    btn1->setText(QStringLiteral("保存日程"));
    btn9 = strip.exit;
    // The save runs inside GuardedEdit on t_dm->rc, the same data set that btn1Click edits.
    connect(btn1, &QPushButton::clicked, this, [this] { GuardedEdit(t_dm->rc, [this] { btn1Click(); }); });
    connect(btn9, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_rc_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_rc_wh::FormShow() {
    const DataSet& q = t_dm->rc;
    // Mode 2 without an open data set or a current row falls back to the new-entry defaults.
    if (rcwh_mode == 2 && q.active() && q.currentIndex() >= 0) {
        cxdtdt1->setDateTime(q.field(QStringLiteral("txtime")).asDateTime());
        cxm1->setPlainText(q.field(QStringLiteral("bz")).asString());
    } else {
        cxdtdt1->setDateTime(Now());
    }
    // Focus starts in the text box, since the time already has a value.
    cxm1->setFocus();
}

void Tt_rc_wh::btn1Click() {
    const QDateTime when = cxdtdt1->dateTime();
    if (!when.isValid()) {
        Msg().showMessage(QStringLiteral("请输入正确的提醒时间"));
        cxdtdt1->setFocus();
        return;
    }
    DataSet& q = t_dm->rc;
    if (rcwh_mode == 2) {
        // With no current row the save does nothing and the dialog stays open.
        if (!q.active() || q.currentIndex() < 0) return;
        q.edit();
    } else {
        // Reopening the whole table makes sure the data set is open before the new row is
        // appended.
        q.reopen(QStringLiteral("select * from t_rc"));
        q.append();
    }
    q.setField(QStringLiteral("txtime"), WholeSecond(when));
    q.setField(QStringLiteral("bz"), cxm1->toPlainText());
    q.post();
    Msg().showMessage(QStringLiteral("操作成功"));
    // Only reached after the post, so the dialog closes as accepted once the entry is stored.
    accept();
}

REGISTER_WINDOW(Tt_rc_wh)

/*
 * Lists the schedule entries of t_rc whose reminder time falls between the report's two bounds,
 * with side buttons that add, change and delete entries. Adding and changing set rcwh_mode before
 * opening Tt_rc_wh, which reads it when shown to choose between a fresh entry and the current one.
 */
#include "tools/f_rc.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "rules/reminders.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

ReportDescription Tt_rc::Description() {
    ReportDescription d;
    d.title = QStringLiteral("日程安排");
    d.query = QStringLiteral("rc");
    d.sql = QStringLiteral("select * from t_rc");
    d.where = QStringLiteral("(txtime between :a and :b)");
    d.columns = {ReportText(QStringLiteral("txtime"), QStringLiteral("提醒时间"), 150),
                 ReportText(QStringLiteral("bz"), QStringLiteral("日程安排"), 400)};
    d.templateName = QStringLiteral("日程安排");
    // No wait text is shown while this report opens.
    d.openingWait.clear();
    return d;
}

Tt_rc::Tt_rc(QWidget* parent) : ReportWindow(Description(), parent) {
    QVBoxLayout* side = sidePanel(QStringLiteral("pnl1"));
    rzbtbtn1 = formrows::AddButton(side, "rzbtbtn1", QStringLiteral("新增"), this);
    rzbtbtn2 = formrows::AddButton(side, "rzbtbtn2", QStringLiteral("修改"), this);
    rzbtbtn3 = formrows::AddButton(side, "rzbtbtn3", QStringLiteral("删除"), this);
    side->addStretch(1);
    connect(rzbtbtn1, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn1Click(); }));
    connect(rzbtbtn2, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(rzbtbtn3, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn3Click(); }));
}

void Tt_rc::firstQuery() {
    // Only mode 2 replaces the report's usual first query; every other mode keeps it.
    if (rc_mode != 2) {
        ReportWindow::firstQuery();
        return;
    }
    // The entries of the span the counter's reminder found due.
    guarded([this] { ReopenDueReminders(data(), reminder_span, QStringLiteral("t_rc")); });
}

void Tt_rc::rzbtbtn1Click() {
    // rcwh_mode must be set before OpenWindow, since the editor reads it in its FormShow.
    rcwh_mode = 1;
    OpenWindow(QStringLiteral("Tt_rc_wh"), this);
}

void Tt_rc::rzbtbtn2Click() {
    // Changing or deleting needs a current row, so on an empty list the button does nothing.
    if (!hasRows()) return;
    rcwh_mode = 2;
    OpenWindow(QStringLiteral("Tt_rc_wh"), this);
}

void Tt_rc::rzbtbtn3Click() {
    if (!hasRows()) return;
    if (!Msg().askYesNo(QStringLiteral("确定删除日程吗？"), QStringLiteral("小提示"))) return;
    // The current row is removed only after a yes.
    data().remove();
}

REGISTER_WINDOW(Tt_rc)

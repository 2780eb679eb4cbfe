#include "masterdata/f_member_dj.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/formrows.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/memberprice.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/reportbuttons.h"
#include "ui/tippanels.h"

using namespace formrows;
using namespace members;

Tt_member_dj::Tt_member_dj(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member_dj"));
    setWindowTitle(QStringLiteral("会员等级"));
    resize(640, 420);
    AttachTipPanel(this, QStringLiteral("rzgrpbx7"));
    auto* root = new QHBoxLayout(this);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->memberdj);
    cxgrd1->setColumns({
        {QStringLiteral("hydj"), QStringLiteral("会员等级"), 120, {}},
        {QStringLiteral("djjf"), QStringLiteral("等级积分"), 80, {}},
        {QStringLiteral("djzk"), QStringLiteral("等级折扣"), 80, {}},
        {QStringLiteral("zkqy"), QStringLiteral("启用折扣"), 60, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 150, {}},
    });
    root->addWidget(cxgrd1, 1);

    auto* col = new QVBoxLayout;
    const auto button = [this, col](const char* name, const QString& caption) {
        return AddButton(col, name, caption, this);
    };
    btn5 = button("btn5", QStringLiteral("新增"));
    btn6 = button("btn6", QStringLiteral("修改"));
    btn7 = button("btn7", QStringLiteral("删除"));
    btn8 = button("btn8", QStringLiteral("选择会员等级"));
    btn1 = button("btn1", QStringLiteral("导出"));
    btn2 = button("btn2", QStringLiteral("打印"));
    btn3 = button("btn3", QStringLiteral("计算"));
    btn9 = button("btn9", QStringLiteral("帮助"));
    btn4 = button("btn4", QStringLiteral("退出(Esc)"));
    col->addStretch(1);
    root->addLayout(col);

    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, GuardedSlot([this] { btn6Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd1); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] {
                PopupPrintMenu(btn2, QStringLiteral("会员等级"), QStringLiteral("会员等级"), &t_dm->memberdj);
            }));
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn9, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxgrd1->view(), &QAbstractItemView::doubleClicked, this, GuardedSlot([this] {
                if (memberdj_mode == 2)
                    btn8Click();
                else
                    btn6Click();
            }));
}

void Tt_member_dj::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_member_dj::FormShow() {
    btn8->setVisible(memberdj_mode == 2);
    t_dm->memberdj.reopen(QStringLiteral("select * from t_member_dj"));
}

void Tt_member_dj::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0 || !IsEnterKey(key) || QApplication::focusWidget() != cxgrd1->view()) return;
    // Enter in the grid picks; the maintenance list does nothing with it.
    key = 0;
    if (memberdj_mode != 2) return;
    Guarded([&] { btn8Click(); });
}

void Tt_member_dj::btn5Click() {
    memberdjwh_mode = 0;
    OpenWindowOf(QStringLiteral("Tt_member_dj_wh"), this);
}

void Tt_member_dj::btn6Click() {
    if (!HasCurrentRow(t_dm->memberdj)) return;
    memberdjwh_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_dj_wh"), this);
}

void Tt_member_dj::btn7Click() {
    DataSet& q = t_dm->memberdj;
    if (!HasCurrentRow(q)) return;
    if (!Msg().askYesNo(QStringLiteral("确定删除会员等级\"") + q.field(QStringLiteral("hydj")).asString() +
                            QStringLiteral("\"信息吗?"),
                        QStringLiteral("小提示")))
        return;
    q.remove();
    Msg().showMessage(QStringLiteral("删除成功！"));
}

void Tt_member_dj::btn8Click() {
    if (memberdj_mode != 2) return;
    DataSet& q = t_dm->memberdj;
    if (!HasCurrentRow(q)) return;
    HandOver(this, LevelPick{memberdj_mode, q.field(QStringLiteral("hydj")).asString(),
                             LevelDiscount(q.field(QStringLiteral("djzk")))});
}

REGISTER_WINDOW(Tt_member_dj)

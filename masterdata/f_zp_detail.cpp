#include "masterdata/f_zp_detail.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "masterdata/formrows.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/rights.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

using namespace formrows;
using namespace members;

Tt_zp_detail::Tt_zp_detail(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_zp_detail"));
    setWindowTitle(QStringLiteral("会员赠品"));
    resize(680, 420);
    auto* root = new QHBoxLayout(this);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->zpdetail);
    cxgrd1->setColumns({
        {QStringLiteral("zpmc"), QStringLiteral("赠品名称"), 150, {}},
        {QStringLiteral("xfjf"), QStringLiteral("兑换积分比例"), 90, {}},
        {QStringLiteral("cb"), QStringLiteral("成本"), 70, QStringLiteral("0.00")},
        {QStringLiteral("ydsl"), QStringLiteral("已兑数量"), 70, {}},
        {QStringLiteral("cbje"), QStringLiteral("成本金额"), 80, QStringLiteral("0.00")},
    });
    cxgrd1->setFooters({
        GridFooter(QStringLiteral("zpmc"), GridFooter::Kind::Count, QStringLiteral("0")),
        GridFooter(QStringLiteral("ydsl"), GridFooter::Kind::Sum, QStringLiteral("0")),
        GridFooter(QStringLiteral("cbje"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
    });
    root->addWidget(cxgrd1, 1);

    auto* col = new QVBoxLayout;
    const auto button = [this, col](const char* name, const QString& caption) {
        return AddButton(col, name, caption, this);
    };
    btn5 = button("btn5", QStringLiteral("新增赠品"));
    btn7 = button("btn7", QStringLiteral("修改赠品"));
    Button1 = button("Button1", QStringLiteral("选择赠品"));
    btn1 = button("btn1", QStringLiteral("删除赠品"));
    btn2 = button("btn2", QStringLiteral("会员兑换历史跟踪"));
    btn4 = button("btn4", QStringLiteral("退出(Esc)"));
    col->addStretch(1);
    root->addLayout(col);

    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(Button1, &QPushButton::clicked, this, GuardedSlot([this] { Button1Click(); }));
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] { btn2Click(); }));
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
    // Double click and Enter in the grid.
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { Button1Click(); }));
}

void Tt_zp_detail::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_zp_detail::FormShow() {
    if (zpdetail_mode != 1 && zpdetail_mode != 2) return;
    t_dm->zpdetail.reopen(QStringLiteral("select * from t_zp_detail"));
    cxgrd1->view()->setFocus();
}

void Tt_zp_detail::btn5Click() {
    zpwh_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_zp_wh"), this);
}

void Tt_zp_detail::btn7Click() {
    if (!HasCurrentRow(t_dm->zpdetail)) return;
    zpwh_mode = 2;
    OpenWindowOf(QStringLiteral("Tt_zp_wh"), this);
}

void Tt_zp_detail::Button1Click() {
    const DataSet& q = t_dm->zpdetail;
    if (!HasCurrentRow(q) || zpdetail_mode != 1) return;
    HandOver(this, GiftPick{zpdetail_mode, q.field(QStringLiteral("zpmc")).asString(),
                            q.field(QStringLiteral("xfjf")).asFloat(), q.field(QStringLiteral("cb")).asFloat()});
}

void Tt_zp_detail::btn1Click() {
    DataSet& q = t_dm->zpdetail;
    if (!HasCurrentRow(q)) return;
    if (!Msg().askYesNo(QStringLiteral("确定删除赠品:") + q.field(QStringLiteral("zpmc")).asString() +
                            QStringLiteral("吗？"),
                        QStringLiteral("小提示")))
        return;
    q.remove();
}

void Tt_zp_detail::btn2Click() {
    if (!HasCurrentRow(t_dm->zpdetail)) return;
    if (!CheckRight(QStringLiteral("会员跟踪"), RefusalEnding::B)) return;
    membergz_mode = 5;
    OpenWindowOf(QStringLiteral("Tt_member_gz"), this);
}

REGISTER_WINDOW(Tt_zp_detail)

/*
 * Describes the gift list for the shared list window. The description covers the query zpdetail
 * over t_zp_detail keyed by gift name, the columns and footers, the buttons and their actions, the
 * editor Tt_zp_wh driven by zpwh_mode, and the list and picker settings. The window adds a pick
 * button and a button that opens the members' redemption history. choice turns the current row
 * into a GiftPick for a caller that is picking.
 */
#include "masterdata/f_zp_detail.h"

#include <QPushButton>

#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "rules/rights.h"
#include "data/f_dm.h"
#include "platform/grid.h"
#include "platform/modal.h"

ListDescription Tt_zp_detail::Description() {
    ListDescription d;
    d.query = QStringLiteral("zpdetail");
    d.table = QStringLiteral("t_zp_detail");
    d.key = QStringLiteral("zpmc");
    d.nameColumn = QStringLiteral("zpmc");
    d.objectName = QStringLiteral("t_zp_detail");
    d.caption = QStringLiteral("会员赠品");
    d.size = QSize(680, 420);
    d.columns = {
        {QStringLiteral("zpmc"), QStringLiteral("赠品名称"), 150, {}},
        {QStringLiteral("xfjf"), QStringLiteral("兑换积分比例"), 90, {}},
        {QStringLiteral("cb"), QStringLiteral("成本"), 70, QStringLiteral("0.00")},
        {QStringLiteral("ydsl"), QStringLiteral("已兑数量"), 70, {}},
        {QStringLiteral("cbje"), QStringLiteral("成本金额"), 80, QStringLiteral("0.00")},
    };
    // The footers count the gifts and total the redeemed quantities and the cost amounts.
    d.footers = {
        GridFooter(QStringLiteral("zpmc"), GridFooter::Kind::Count, QStringLiteral("0")),
        GridFooter(QStringLiteral("ydsl"), GridFooter::Kind::Sum, QStringLiteral("0")),
        GridFooter(QStringLiteral("cbje"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
    };
    // 选择赠品 stays in sight in every mode; it picks only in the picker's.
    d.buttons = {
        {QStringLiteral("btn5"), QStringLiteral("新增赠品"), ListAction::Add},
        {QStringLiteral("btn7"), QStringLiteral("修改赠品"), ListAction::Modify},
        {QStringLiteral("Button1"), QStringLiteral("选择赠品")},
        {QStringLiteral("btn1"), QStringLiteral("删除赠品"), ListAction::Delete},
        {QStringLiteral("btn2"), QStringLiteral("会员兑换历史跟踪")},
        {QStringLiteral("btn4"), QStringLiteral("退出(Esc)"), ListAction::Exit},
    };
    // Add and modify open Tt_zp_wh through zpwh_mode.
    d.editor = {QStringLiteral("Tt_zp_wh"), &zpwh_mode};
    d.remove = {QStringLiteral("确定删除赠品:"), QStringLiteral("吗？")};
    d.mode = &zpdetail_mode;
    d.listModes = {2};
    d.pickDefaults = &DefaultRequestOf<GiftPickRequest>;
    d.enterInListFocusesSearch = false;
    return d;
}

Tt_zp_detail::Tt_zp_detail(QWidget* parent) : ListWindow(Description(), parent) {
    NAMED(cxgrd1);
    NAMED(btn5);
    NAMED(btn7);
    NAMED(Button1);
    NAMED(btn1);
    NAMED(btn2);
    NAMED(btn4);
    connect(Button1, &QPushButton::clicked, this, [this] { pick(); });
    connect(btn2, &QPushButton::clicked, this, &Tt_zp_detail::btn2Click);
}

// Packs the pick mode and the current row's name, points and cost into a GiftPick.
std::optional<Pick> Tt_zp_detail::choice() {
    const DataSet& q = data();
    return GiftPick{pickMode(), q.field(QStringLiteral("zpmc")).asString(),
                    q.field(QStringLiteral("xfjf")).asFloat(), q.field(QStringLiteral("cb")).asFloat()};
}

void Tt_zp_detail::btn2Click() {
    Guarded([&] {
        // Nothing opens with an empty list or without the 会员跟踪 right.
        if (!hasRows() || !CheckRight(QStringLiteral("会员跟踪"), RefusalEnding::B)) return;
        // Mode 5 is set before the tracking window is opened.
        membergz_mode = 5;
        openWindow(QStringLiteral("Tt_member_gz"));
    });
}

REGISTER_WINDOW(Tt_zp_detail)

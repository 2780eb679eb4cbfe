/*
 * Describes the member level list to the shared ListWindow: the memberdj query over t_member_dj,
 * keyed and named by hydj, with its columns, its buttons and the action each one runs. The
 * constructor hands that description to ListWindow and then applies NAMED to the grid and to each
 * button field. When the list serves as a picker, choice turns the current row into a LevelPick.
 */
#include "masterdata/f_member_dj.h"

#include <QPushButton>

#include "ui/modes.h"
#include "ui/openers.h"
#include "data/f_dm.h"
#include "rules/retailprice.h"
#include "platform/grid.h"
#include "platform/modal.h"

ListDescription Tt_member_dj::Description() {
    ListDescription d;
    d.query = QStringLiteral("memberdj");
    d.table = QStringLiteral("t_member_dj");
    d.key = QStringLiteral("hydj");
    d.nameColumn = QStringLiteral("hydj");
    d.objectName = QStringLiteral("t_member_dj");
    d.caption = QStringLiteral("会员等级");
    d.size = QSize(640, 420);
    d.columns = {
        {QStringLiteral("hydj"), QStringLiteral("会员等级"), 120, {}},
        {QStringLiteral("djjf"), QStringLiteral("等级积分"), 80, {}},
        {QStringLiteral("djzk"), QStringLiteral("等级折扣"), 80, {}},
        {QStringLiteral("zkqy"), QStringLiteral("启用折扣"), 60, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 150, {}},
    };
    d.buttons = {
        {QStringLiteral("btn5"), QStringLiteral("新增"), ListAction::Add},
        {QStringLiteral("btn6"), QStringLiteral("修改"), ListAction::Modify},
        {QStringLiteral("btn7"), QStringLiteral("删除"), ListAction::Delete},
        {QStringLiteral("btn8"), QStringLiteral("选择会员等级"), ListAction::Pick},
        {QStringLiteral("btn1"), QStringLiteral("导出"), ListAction::Export},
        {QStringLiteral("btn2"), QStringLiteral("打印"), ListAction::Print},
        {QStringLiteral("btn3"), QStringLiteral("计算"), ListAction::Calculator},
        {QStringLiteral("btn9"), QStringLiteral("帮助"), ListAction::Help},
        {QStringLiteral("btn4"), QStringLiteral("退出(Esc)"), ListAction::Exit},
    };
    // Add and Modify open Tt_member_dj_wh through memberdjwh_mode. The values 0 and 1 match the
    // two cases that editor tells apart: 1 changes the current row of memberdj, and any other
    // value adds a level.
    d.editor = {QStringLiteral("Tt_member_dj_wh"), &memberdjwh_mode, 0, 1};
    d.remove = {QStringLiteral("确定删除会员等级\""), QStringLiteral("\"信息吗?"), {}, false,
                QStringLiteral("删除成功！")};
    d.mode = &memberdj_mode;
    d.pickDefaults = &DefaultRequestOf<LevelPickRequest>;
    d.enterInListFocusesSearch = false;
    d.doubleClickModifies = true;
    d.printCaption = QStringLiteral("会员等级");
    d.templateName = QStringLiteral("会员等级");
    d.tipPanel = QStringLiteral("rzgrpbx7");
    return d;
}

Tt_member_dj::Tt_member_dj(QWidget* parent) : ListWindow(Description(), parent) {
    NAMED(cxgrd1);
    NAMED(btn5);
    NAMED(btn6);
    NAMED(btn7);
    NAMED(btn8);
    NAMED(btn1);
    NAMED(btn2);
    NAMED(btn3);
    NAMED(btn9);
    NAMED(btn4);
}

// Builds the pick from the current row of the list's data. The level name is taken as text, and
// djzk is passed through LevelDiscount, the same conversion the card editor applies when it shows
// a card's stored discount.
std::optional<Pick> Tt_member_dj::choice() {
    return LevelPick{pickMode(), data().field(QStringLiteral("hydj")).asString(),
                     LevelDiscount(data().field(QStringLiteral("djzk")))};
}

REGISTER_WINDOW(Tt_member_dj)

/*
 * Builds the member list window and the helpers that the member windows share. Description fills a
 * ListDescription that the ListWindow base works from: columns, footers, buttons, search row,
 * editor and delete prompt. The constructor binds the named widgets and wires the extra buttons.
 * Each of those handlers sets a mode global and then opens another window by its class name. When
 * picking, pickerList filters t_member by one typed text across five columns. choice turns the
 * current row into a MemberPick, and refuses a card whose ty is set. The wallet, tracking and
 * detail buttons need a current row in t_dm->member, and the rights-checked buttons stop before
 * that check when the right is refused.
 */
#include "masterdata/f_member.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/listsearch.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/retailprice.h"
#include "rules/members.h"
#include "rules/rights.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/reportbuttons.h"

namespace members {

// Converts the field to a double and formats it through the overload below, so a stored column and
// a computed number print alike.
QString PlainNumber(const Field& f) {
    return PlainNumber(f.asFloat());
}

// Wrapping the double in a Field lets Field::asString do the formatting, which keeps the
// plain-number text in one place.
QString PlainNumber(double v) {
    return Field(QVariant(v)).asString();
}

// When OpenWindow returns false, the message is the only result; no window opens and no state is
// reset.
void OpenWindowOf(const QString& className, QWidget* opener) {
    if (!OpenWindow(className, opener)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
}

// For example, 'A' (0x41) and any Chinese character count, while Qt::Key_Left and F1 do not.
// Backspace and the Enter keys lie above the bound, so they are admitted by name. Key 0 is
// excluded.
bool IsTypedKey(int key) {
    // Qt numbers the keys without a character from 0x01000000 on.
    return (key > 0 && key < 0x01000000) || formrows::IsEnterKey(key) || key == Qt::Key_Backspace;
}

} // namespace members

using namespace members;

// Built anew on each call and handed to the base constructor, so it reads no state of a window.
ListDescription Tt_member::Description() {
    ListDescription d;
    d.query = QStringLiteral("member");
    d.table = QStringLiteral("t_member");
    d.key = QStringLiteral("memberid");
    d.nameColumn = QStringLiteral("member");
    d.objectName = QStringLiteral("t_member");
    d.caption = QStringLiteral("会员管理");
    d.title = QStringLiteral("会员管理");
    d.titleName = QStringLiteral("lbl1");
    d.titlePixels = 16;
    // Numeric columns carry a pattern such as 0.00 as their fourth entry; the others leave it
    // empty.
    d.columns = {
        {QStringLiteral("hydj"), QStringLiteral("等级"), 60, {}},
        {QStringLiteral("card"), QStringLiteral("卡号"), 90, {}},
        {QStringLiteral("member"), QStringLiteral("会员"), 80, {}},
        {QStringLiteral("sex"), QStringLiteral("性别"), 40, {}},
        {QStringLiteral("age"), QStringLiteral("年龄"), 40, {}},
        {QStringLiteral("xfcs"), QStringLiteral("消费次数"), 60, QStringLiteral("0")},
        {QStringLiteral("jf"), QStringLiteral("积分"), 70, QStringLiteral("0.00")},
        {QStringLiteral("ydjf"), QStringLiteral("已兑积分"), 70, QStringLiteral("0.00")},
        {QStringLiteral("dzqb"), QStringLiteral("电子钱包"), 70, QStringLiteral("0.00")},
        {QStringLiteral("czcs"), QStringLiteral("充值次数"), 60, QStringLiteral("0")},
        {QStringLiteral("sj"), QStringLiteral("手机"), 90, {}},
        {QStringLiteral("dh"), QStringLiteral("电话"), 90, {}},
        {QStringLiteral("csrq"), QStringLiteral("出生日期"), 80, {}},
        {QStringLiteral("sfz"), QStringLiteral("身份证"), 130, {}},
        {QStringLiteral("address"), QStringLiteral("地址"), 150, {}},
        {QStringLiteral("jdrq"), QStringLiteral("建档日期"), 80, {}},
        {QStringLiteral("ty"), QStringLiteral("停用"), 40, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    };
    // The member footer counts records, starting from the text 记录:0. The other five sum their
    // column, and each names a column listed above.
    d.footers = {
        GridFooter(QStringLiteral("member"), GridFooter::Kind::Count, QStringLiteral("记录:0")),
        GridFooter(QStringLiteral("xfcs"), GridFooter::Kind::Sum, QStringLiteral("0")),
        GridFooter(QStringLiteral("jf"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("ydjf"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("dzqb"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("czcs"), GridFooter::Kind::Sum, QStringLiteral("0")),
    };
    // The buttons go into pnl2, the panel that shown() hides from pickers without the 会员管理 right.
    d.buttonPanel = QStringLiteral("pnl2");
    // Buttons with Add, Modify, Delete, Pick or Exit carry a ListAction for the base. The
    // constructor connects the ones without an action, and btn5 (marked Own).
    d.buttons = {
        {QStringLiteral("rzbtbtn1"), QStringLiteral("新增"), ListAction::Add},
        {QStringLiteral("rzbtbtn2"), QStringLiteral("修改"), ListAction::Modify},
        {QStringLiteral("rzbtbtn3"), QStringLiteral("删除"), ListAction::Delete},
        {QStringLiteral("btn3"), QStringLiteral("会员等级")},
        {QStringLiteral("btn15"), QStringLiteral("会员充值")},
        {QStringLiteral("btn16"), QStringLiteral("积分调整")},
        {QStringLiteral("btn17"), QStringLiteral("现金奖励")},
        {QStringLiteral("btn11"), QStringLiteral("积分转换")},
        {QStringLiteral("btn19"), QStringLiteral("会员过户")},
        {QStringLiteral("btn4"), QStringLiteral("会员赠品")},
        {QStringLiteral("btn1"), QStringLiteral("会员跟踪")},
        {QStringLiteral("btn2"), QStringLiteral("销售汇总")},
        {QStringLiteral("btn22"), QStringLiteral("销售明细")},
        {QStringLiteral("btn21"), QStringLiteral("会员选择"), ListAction::Pick},
        {QStringLiteral("btn5"), QStringLiteral("生日提醒"), ListAction::Own, QStringLiteral("三天内会员生日提醒")},
    };
    // ToolButtons is appended before the exit button, so btn9 ends the column.
    d.buttons << ToolButtons() << ListButton(QStringLiteral("btn9"), QStringLiteral("退出"), ListAction::Exit);
    ListSearch search;
    search.combo = QStringLiteral("cbb3");
    search.iniKey = QStringLiteral("MEMBERCHAXUN");
    search.fields = {{QStringLiteral("按[卡号]"), QStringLiteral("card")},
                     {QStringLiteral("按[会员]"), QStringLiteral("member")},
                     {QStringLiteral("按[会员]拼音码"), QStringLiteral("pym")},
                     {QStringLiteral("按[身份证]"), QStringLiteral("sfz")},
                     {QStringLiteral("按[手机]"), QStringLiteral("sj")}};
    search.row = {SearchPiece::Fields, SearchPiece::Like, SearchPiece::Exact, SearchPiece::Text, SearchPiece::Go};
    search.goCaption = QStringLiteral("查询");
    d.search = search;
    // memberwh_mode is passed by address, so the base works on the global itself and not on a
    // copy.
    d.editor = {QStringLiteral("Tt_member_wh"), &memberwh_mode};
    // The delete question comes in two pieces, placed before and after the row's name.
    d.remove = {QStringLiteral("确定删除会员:"), QStringLiteral("吗？")};
    d.mode = &member_mode;
    d.pickDefaults = &DefaultRequestOf<MemberPickRequest>;
    d.enterInListFocusesSearch = false;
    d.pickOnAnyKey = true;
    d.doubleClickModifies = true;
    d.emptyPick = QStringLiteral("请单击选择一个会员！");
    d.printCaption = QStringLiteral("会员信息");
    d.templateName = QStringLiteral("会员信息");
    return d;
}

// The connect calls below use these pointers, so every NAMED line must come before them.
Tt_member::Tt_member(QWidget* parent) : ListWindow(Description(), parent) {
    NAMED(lbl1);
    NAMED(cbb3);
    NAMED(rb1);
    NAMED(rb2);
    NAMED(cxtxtdt1);
    NAMED(btn8);
    NAMED(cxgrd1);
    NAMED(pnl2);
    NAMED(rzbtbtn1);
    NAMED(rzbtbtn2);
    NAMED(rzbtbtn3);
    NAMED(btn3);
    NAMED(btn15);
    NAMED(btn16);
    NAMED(btn17);
    NAMED(btn11);
    NAMED(btn19);
    NAMED(btn4);
    NAMED(btn1);
    NAMED(btn2);
    NAMED(btn22);
    NAMED(btn21);
    NAMED(btn5);
    NAMED(btn14);
    NAMED(btn13);
    NAMED(btn12);
    NAMED(btn10);
    NAMED(btn9);
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([this] { btn3Click(); }));
    // btn15 to btn19 pass membercz_mode 1 to 5. Tt_member_cz reads these as top-up, points
    // adjustment, cash reward, points conversion and card transfer.
    connect(btn15, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(1); }));
    connect(btn16, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(2); }));
    connect(btn17, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(3); }));
    connect(btn11, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(4); }));
    connect(btn19, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(5); }));
    connect(btn4, &QPushButton::clicked, this, GuardedSlot([this] { btn4Click(); }));
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] { btn2Click(); }));
    connect(btn22, &QPushButton::clicked, this, GuardedSlot([this] { btn22Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
}

// Outside picking, pnl2 keeps whatever visibility it already has.
void Tt_member::shown() {
    // The picker keeps the member operations for those who may keep members.
    if (picking()) pnl2->setVisible(RequireRight(t_dm->con1, QStringLiteral("会员管理")));
}

// Every LIKE uses the one :a binding. Typing 138 gives %138%, which finds, for example, a card
// 13800 as well as a phone number containing 138. With no request the pattern is %%, which matches
// any row holding a value in one of the five columns.
void Tt_member::pickerList() {
    const std::optional<MemberPickRequest> request = requestAs<MemberPickRequest>();
    const QString text = request ? request->filter : QString();
    data().reopen(QStringLiteral("select * from t_member where member like :a or card like :a or sj like :a "
                                 "or sfz like :a or pym like :a"),
                  {{QStringLiteral("a"), QStringLiteral("%") + text + QStringLiteral("%")}});
}

// A card with ty set yields nullopt, and focus returns to the grid so another row can be chosen. A
// valid pick carries pickMode(), so the caller knows which box to fill. It also carries the level
// discount derived from djzk.
std::optional<Pick> Tt_member::choice() {
    const DataSet& m = data();
    if (m.field(QStringLiteral("ty")).asBoolean()) {
        Msg().showMessage(QStringLiteral("会员卡") + m.field(QStringLiteral("card")).asString() +
                          QStringLiteral("已经停用"));
        cxgrd1->view()->setFocus();
        return std::nullopt;
    }
    return MemberPick{pickMode(),
                      m.field(QStringLiteral("memberid")).asLargeInt(),
                      m.field(QStringLiteral("card")).asString(),
                      m.field(QStringLiteral("member")).asString(),
                      m.field(QStringLiteral("hydj")).asString(),
                      m.field(QStringLiteral("jf")).asFloat(),
                      LevelDiscount(m.field(QStringLiteral("djzk")))};
}

// The dashboard's birthday list, so that both select alike.
void Tt_member::btn5Click() {
    // Reopens t_dm->member itself, so refreshGrids must follow before the grid shows the new rows.
    ReopenBirthdayList(t_dm->member, Today());
    refreshGrids();
}

// The mode is set before the window opens, because the opened window reads the global.
void Tt_member::btn3Click() {
    memberdj_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_dj"), this);
}

// An empty set returns silently. A card with ty set is refused the same way as in choice, but the
// check reads t_dm->member and not data(). Only then is membercz_mode written for Tt_member_cz.
void Tt_member::walletOperation(int mode) {
    DataSet& m = t_dm->member;
    if (!HasRows(m)) return;
    if (m.field(QStringLiteral("ty")).asBoolean()) {
        Msg().showMessage(QStringLiteral("会员卡") + m.field(QStringLiteral("card")).asString() +
                          QStringLiteral("已经停用"));
        cxgrd1->view()->setFocus();
        return;
    }
    membercz_mode = mode;
    OpenWindowOf(QStringLiteral("Tt_member_cz"), this);
}

void Tt_member::btn4Click() {
    memberzp_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_zp"), this);
}

void Tt_member::btn1Click() {
    // The right is checked first, so a refused user is told even when the list is empty.
    if (!CheckRight(QStringLiteral("会员跟踪"), RefusalEnding::B)) return;
    if (!HasRows(t_dm->member)) return;
    membergz_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_gz"), this);
}

void Tt_member::btn2Click() {
    // The summary needs no current member, so unlike btn1Click and btn22Click it opens on an empty
    // list.
    if (!CheckRight(QStringLiteral("会员消费汇总"), RefusalEnding::B)) return;
    memberxshz_mode = 2;
    OpenWindowOf(QStringLiteral("Tt_member_xs_hz"), this);
}

void Tt_member::btn22Click() {
    if (!CheckRight(QStringLiteral("会员消费明细"), RefusalEnding::B)) return;
    if (!HasRows(t_dm->member)) return;
    memberxsdetail_mode = 3;
    OpenWindowOf(QStringLiteral("Tt_member_xs_detail"), this);
}

REGISTER_WINDOW(Tt_member)

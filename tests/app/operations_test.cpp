/*
 * Checks the operation table behind the main window's menus and buttons against user rights. Each
 * operation with a right must refuse a user who lacks it, using the exact text that kRefusals and
 * refusalOf build, and must leave its mode variable untouched. A granted operation sets its mode
 * value before its target window opens. Every menu item and button must map to exactly one table
 * entry, and every right checked must be a leaf of the rights tree. The fixture replaces the
 * target opener with one that only records target names, so RunOperation's result and the opened
 * list show whether an operation went ahead.
 */
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "app/fmain.h"
#include "app/operations.h"
#include "rules/rights_tree.h"
#include "rules/session.h"
#include "support/harness.h"
#include "ui/modes.h"

namespace {

// The two refusal endings differ; each row of kRefusals picks one.
const char* const kA = "请联系系统管理赋予权限";
const char* const kB = "请联系系统管理员赋予权限";

// Every checked operation and the refusal its user sees, as the operation table gives them.
const struct {
    const char* handler;
    const char* name;
    const char* ending;
} kRefusals[] = {
    {"N103Click", "商品信息", kA},         {"N111Click", "会员管理", kA},
    {"N109Click", "客户管理", kA},         {"N104Click", "仓库维护", kA},
    {"N105Click", "用户管理", kA},         {"N112Click", "权限管理", kA},
    {"N110Click", "基础设置", kA},         {"N107Click", "备份恢复", kA},
    {"N108Click", "数据初始化", kA},       {"N205Click", "直接入库", kA},
    {"N201Click", "采购退货", kA},         {"N303Click", "零售出库", kA},
    {"N309Click", "零售退回", kB},         {"N312Click", "钱箱款出入", kB},
    {"N305Click", "零售日统计", kB},       {"N306Click", "收银日汇总", kB},
    {"N307Click", "零售日统计", kB},       {"N400Click", "库存查询", kA},
    {"N405Click", "库存分布", kA},         {"N404Click", "盘点盈亏", kA},
    {"N403Click", "库存报溢", kA},         {"N408Click", "移库调拨", kA},
    {"N406Click", "其它方式入库", kA},     {"N407Click", "其它方式出库", kA},
    {"N505Click", "进销存汇总", kA},       {"N500Click", "单据目录", kA},
    {"N514Click", "单据明细", kA},         {"N515Click", "商品跟踪", kA},
    {"N516Click", "价格查询", kA},         {"N531Click", "会员消费明细", kB},
    {"N506Click", "采购进货排行", kA},     {"N502Click", "采购进货明细", kA},
    {"N509Click", "供应商采购汇总", kA},   {"N526Click", "零售汇总排行", kB},
    {"N527Click", "零售出库明细", kB},     {"N521Click", "促销员零售汇总", kB},
    {"N520Click", "收银员零售汇总", kB},   {"N529Click", "会员消费汇总", kB},
    {"N530Click", "会员消费明细", kB},     {"N511Click", "库存盘点汇总", kA},
    {"N512Click", "库存报溢汇总", kA},     {"N532Click", "移库调拨汇总", kA},
    {"N533Click", "其它方式入库汇总", kA}, {"N534Click", "其它方式出库汇总", kA},
    {"N504Click", "库存盘点明细", kA},     {"N508Click", "库存报溢明细", kA},
    {"N535Click", "移库调拨明细", kA},     {"N536Click", "其它方式入库明细", kA},
    {"N537Click", "其它方式出库明细", kA}, {"N700Click", "账户管理", kA},
    {"N701Click", "应付结算", kA},         {"N702Click", "应收结算", kA},
    {"N712Click", "银行存取", kA},         {"N713Click", "对外借入", kA},
    {"N714Click", "对外借出", kA},         {"N715Click", "其它收入", kA},
    {"N716Click", "其它支出", kA},         {"N711Click", "收支一览表", kA},
    {"N709Click", "客户结算汇总", kA},     {"N710Click", "客户结算明细", kA},
    {"N705Click", "应付汇总", kA},         {"N703Click", "应收汇总", kA},
    {"N706Click", "应付明细", kA},         {"N704Click", "应收明细", kA},
    {"N200Click", "采购入库", kA},         {"N300Click", "销售出库", kA},
    {"N301Click", "销售退回", kA},         {"N203Click", "采购订单", kA},
    {"N519Click", "销售订单", kA},         {"N206Click", "采购调价", kB},
    {"N503Click", "销售出库明细", kA},     {"N507Click", "销售出库排行", kA},
    {"N518Click", "销售出库日统计", kA},   {"N522Click", "经办人销售出库汇总", kB},
    {"N523Click", "经办人采购汇总", kB},   {"N538Click", "采购调价汇总", kB},
    {"N539Click", "采购调价明细", kB},     {"N510Click", "客户销售汇总", kA},
};

// Builds the full refusal text from fixed pieces around the row's name, followed by the row's
// ending; it returns an empty string for an unlisted handler, which the tests treat as a failure.
QString refusalOf(const QString& handler) {
    for (const auto& r : kRefusals)
        if (handler == QLatin1String(r.handler))
            return QStringLiteral("您没有[") + QString::fromUtf8(r.name) + QStringLiteral("]权限，") +
                   QString::fromUtf8(r.ending);
    return {};
}

class OperationsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Returning true makes every opening succeed without creating a window.
        SetTargetOpener([this](const QString& target, QWidget*) {
            opened << target;
            return true;
        });
    }
    void TearDown() override {
        SetTargetOpener(nullptr);
        AppTest::TearDown();
    }
    QStringList opened;
};

TEST_F(OperationsTest, EveryOperationRefusesAUserWithoutRightsWithItsOwnText) {
    // A freshly added user holds no rights, so every operation that checks one must refuse.
    logInAs(addUser("张三"));
    int checked = 0;
    for (const Operation& op : Operations()) {
        msgs.clear();
        opened.clear();
        // Setting the mode to -1 beforehand reveals any write made by a refused operation.
        if (op.mode) *op.mode = -1;
        const bool ran = RunOperation(op.handler, nullptr);
        // Operations with no right open their target even for this user.
        if (op.right.isEmpty()) {
            EXPECT_TRUE(ran) << op.handler.toStdString();
            EXPECT_EQ(opened, QStringList{op.target});
            continue;
        }
        ++checked;
        const QString expected = refusalOf(op.handler);
        ASSERT_FALSE(expected.isEmpty()) << "unexpected operation " << op.handler.toStdString();
        EXPECT_FALSE(ran);
        EXPECT_EQ(msgs.texts(), QStringList{expected}) << op.handler.toStdString();
        EXPECT_EQ(msgs.entries.value(0).kind, "message");
        EXPECT_TRUE(opened.isEmpty()) << op.handler.toStdString();
        if (op.mode) {
            EXPECT_EQ(*op.mode, -1) << "a refused operation sets no mode: " << op.handler.toStdString();
        }
    }
    // Equal counts mean every row of kRefusals matched an operation, given that handlers are not
    // repeated.
    EXPECT_EQ(checked, int(std::size(kRefusals)));
    // The password change and the about box open for everybody.
    EXPECT_TRUE(FindOperation("N101Click") && FindOperation("N101Click")->right.isEmpty());
    EXPECT_TRUE(FindOperation("N612Click") && FindOperation("N612Click")->right.isEmpty());
}

TEST(Operations, EveryRightCheckedIsALeafOfTheRightsTree) {
    QStringList leaves;
    // Collects the leaf rights of every group; a right named only as a group would fail here.
    for (const RightsGroup& g : RightsTree())
        leaves += g.rights;
    for (const Operation& op : Operations()) {
        if (!op.right.isEmpty()) {
            EXPECT_TRUE(leaves.contains(op.right)) << op.right.toStdString();
        }
    }
}

TEST_F(OperationsTest, EveryMenuItemAndButtonOfTheMainWindowRunsItsOperation) {
    logInAs(addUser("张三"));
    Tt_main w;
    modals.allow("Tt_login"); // the pages are built once the log-in has closed
    w.show();
    // Controls with an effect of their own; 使用帮助 has none.
    const QStringList own = {"N100", "N606",  "N610",  "N608",  "N604",  "N605",  "N607", "btn2",
                             "btn9", "btn79", "btn10", "btn11", "btn12", "btn50", "btn24"};
    QStringList entries;
    // Only named leaf actions count: separators and submenu holders are skipped, and among buttons
    // only names starting with btn or tlb.
    for (QAction* a : w.MainMenu->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->isSeparator() && !a->menu()) entries << a->objectName();
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->objectName().startsWith("btn") || b->objectName().startsWith("tlb"))
            entries << b->objectName();
    entries.removeDuplicates();
    int run = 0;
    for (const QString& entry : entries) {
        if (own.contains(entry)) continue;
        const Operation* op = OperationOfEntry(entry);
        ASSERT_TRUE(op) << "control without an operation: " << entry.toStdString();
        msgs.clear();
        opened.clear();
        // A name found among the menu's actions is triggered; any other name is clicked as a
        // button.
        if (auto* a = w.MainMenu->findChild<QAction*>(entry))
            a->trigger();
        else
            w.findChild<QAbstractButton*>(entry)->click();
        if (op->right.isEmpty())
            EXPECT_EQ(opened, QStringList{op->target}) << entry.toStdString();
        else
            EXPECT_EQ(msgs.texts(), QStringList{refusalOf(op->handler)}) << entry.toStdString();
        ++run;
    }
    // Every entry named by the table exists on the window.
    int total = 0;
    for (const Operation& op : Operations()) {
        total += op.entries.size();
        for (const QString& entry : op.entries)
            EXPECT_TRUE(entries.contains(entry)) << entry.toStdString();
    }
    // run equals the table's entry total only if no control beyond those skipped lacks an
    // operation and every table entry is a control on the window.
    EXPECT_EQ(run, total);
}

TEST_F(OperationsTest, TheMenusAndTheReportCentreShowTheirEntriesInTheirPlaces) {
    Tt_main w;
    modals.allow("Tt_login"); // the report centre is built once the log-in has closed
    w.show();
    const QStringList menus = {
        "[A]系统维护: 用户登录,修改密码,-,商品信息,会员管理,客户管理,仓库维护,用户管理,权限管理,-,基础设置,"
        "备份恢复,数据初始化",
        "[B]采购业务: 新增入库,采购退货",
        "[C]销售业务: 零售(POS)出库,零售(POS)退回,POS钱箱款出入,-,零售(POS)日统计,收银日汇总,收银员收银汇总",
        "[D]仓储业务: 库存查询,库存分布,-,盘点盈亏,库存报溢,移库调拨,其它方式入库,其它方式出库",
        "[E]统计查询: 进销存汇总,单据目录,单据明细,商品跟踪,价格查询,会员跟踪,-,采购进货排行,采购进货明细,"
        "供应商采购汇总,-,零售汇总排行,零售出库明细,促销员零售汇总,收银员零售汇总,会员消费汇总,会员消费明细,-,"
        "库存盘点汇总,库存报溢汇总,移库调拨汇总,其它方式入库汇总,其它方式出库汇总,库存盘点明细,库存报溢明细,"
        "移库调拨明细,其它方式入库明细,其它方式出库明细",
        "[F]财务管理: 账户管理,-,应付结算,应收结算,-,银行存取,对外借入,对外借出,其它收入,其它支出,-,收支一览表,"
        "客户结算汇总,客户结算明细,应付汇总,应收汇总,应付明细,应收明细",
        "[G]帮助: 关于系统,使用帮助,官方网站,在线留言,版本检测与建议意见,-,计算器,记事本,-,退出系统",
    };
    QStringList shown;
    // Each menu becomes "title: items", with "-" standing for a separator, in on-screen order.
    for (QAction* m : w.MainMenu->actions()) {
        QStringList items;
        for (QAction* a : m->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        shown << m->text() + ": " + items.join(',');
    }
    EXPECT_EQ(shown, menus);

    // Columns at 48, 176 and 304; rows 24 apart, groups 32 apart.
    const struct {
        // Caption and position in the report centre for a sample of buttons.
        const char* name;
        const char* caption;
        QPoint at;
    } centre[] = {
        {"btn54", "[进销存汇总]", {48, 8}},     {"btn58", "[单据明细]", {176, 32}},
        {"btn80", "[供应商采购汇总]", {304, 64}}, {"btn61", "[零售日汇总]", {48, 144}},
        {"btn75", "[会员跟踪]", {304, 176}},    {"btn102", "[移库调拨明细]", {304, 280}},
        {"btn89", "[收支一览]", {48, 360}},
    };
    for (const auto& c : centre) {
        auto* b = w.findChild<QAbstractButton*>(c.name);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(b->pos(), c.at) << c.name;
    }
}

// mode points at the global that the operation sets before opening; a null mode means the
// operation sets none, and the expected value is 0.
TEST_F(OperationsTest, AGrantedOperationSetsItsModeValueAndOpensItsWindow) {
    const struct {
        const char* handler;
        const char* target;
        int* mode;
        int value;
    } cases[] = {
        {"N103Click", "Tt_goods_info", &goodsinfo_mode, 2},
        {"N111Click", "Tt_member", &member_mode, 1},
        {"N109Click", "Tt_company_info", &companyinfo_mode, 2},
        {"N104Click", "Tt_flwh", &flwh_mode, 2},
        {"N105Click", "Tt_user_info", &userinfo_mode, 2},
        {"N205Click", "Tt_goods_wh", &goodswh_mode, 5},
        {"N405Click", "Tt_store_fb", &storefb_mode, 2},
        {"N500Click", "Tt_store_info", &storeinfo_mode, 1},
        {"N514Click", "Tt_bill_detail", &billdetail_mode, 1},
        {"N515Click", "Tt_kcfb", &kcfb_mode, 2},
        {"N531Click", "Tt_member_gz", &membergz_mode, 3},
        {"N502Click", "Tt_buy_detail", &buydetail_mode, 1},
        {"N527Click", "Tt_sale_ls_detail", &salelsdetail_mode, 1},
        {"N529Click", "Tt_member_xs_hz", &memberxshz_mode, 1},
        {"N530Click", "Tt_member_xs_detail", &memberxsdetail_mode, 1},
        {"N504Click", "Tt_check_ck_detail", &checkckdetail_mode, 1},
        {"N508Click", "Tt_check_rk_detail", &checkrkdetail_mode, 1},
        {"N535Click", "Tt_store_yd_detail", &storeyddetail_mode, 1},
        {"N536Click", "Tt_yd_rk_detail", &ydrkdetail_mode, 1},
        {"N537Click", "Tt_yd_ck_detail", &ydckdetail_mode, 1},
        {"N700Click", "Tt_yh_detail", &yhdetail_mode, 1},
        {"N711Click", "Tt_sz_detail", &szdetail_mode, 1},
        {"N710Click", "Tt_company_js_detail", &companyjsdetail_mode, 1},
        {"N706Click", "Tt_yf_detail", &yfdetail_mode, 1},
        {"N704Click", "Tt_ys_detail", &ysdetail_mode, 1},
        {"N503Click", "Tt_sale_detail", &saledetail_mode, 1},
        {"N539Click", "Tt_buy_tj_detail", &buytjdetail_mode, 1},
        {"N303Click", "TFrmLogin", nullptr, 0},
        {"N307Click", "Tt_syy_hz", nullptr, 0},
        {"N110Click", "Tt_jcsz", nullptr, 0},
        {"N510Click", "Tt_company_xs", nullptr, 0},
    };
    for (const auto& c : cases) {
        int seen = -1;
        // The opener records the mode at the moment of opening, so the value must already be set
        // when the window opens.
        SetTargetOpener([&](const QString& target, QWidget*) {
            opened << target;
            seen = c.mode ? *c.mode : 0;
            return true;
        });
        // Resetting to 0 makes a stale value from an earlier case impossible to mistake for a
        // fresh one.
        if (c.mode) *c.mode = 0;
        opened.clear();
        EXPECT_TRUE(RunOperation(c.handler, nullptr)) << c.handler;
        EXPECT_EQ(opened, QStringList{c.target}) << c.handler;
        EXPECT_EQ(seen, c.value) << c.handler;
    }
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(OperationsTest, TheAdministratorOpensTheRightsWindowWithoutTheRightAndNothingElse) {
    // With both rights removed from user 1, N112 still opens for that user while N103 is refused,
    // so only the rights window is exempt.
    db().execute("delete from t_user_qx where userid=1 and qxmc in ('权限管理','商品信息')");
    EXPECT_TRUE(RunOperation("N112Click", nullptr));
    EXPECT_FALSE(RunOperation("N103Click", nullptr));
    EXPECT_EQ(opened, QStringList{"Tt_user_qx"});
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[商品信息]权限，请联系系统管理赋予权限"});

    msgs.clear();
    const int clerk = addUser("收银员甲");
    logInAs(clerk);
    EXPECT_FALSE(RunOperation("N112Click", nullptr));
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[权限管理]权限，请联系系统管理赋予权限"});
    // A right granted counts from the next choice, without a new log-in.
    db().execute("insert into t_user_qx (userid,qxmc) values (:a,'权限管理')", {{"a", clerk}});
    EXPECT_TRUE(RunOperation("N112Click", nullptr));
}

TEST_F(OperationsTest, ADatabaseFailureDuringTheCheckIsShownAndNothingOpens) {
    // With the rights table gone, the check fails, shows exactly one error-icon message and opens
    // nothing.
    db().execute("drop table t_user_qx");
    EXPECT_FALSE(RunOperation("N103Click", nullptr));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].icon, MsgIcon::Error);
}

TEST_F(OperationsTest, AWindowNotInThisBuildSaysSoAndRegisteredOnesOpen) {
    // Clearing the opener makes OpenTarget use its built-in registry, so an unknown name produces
    // the message below.
    SetTargetOpener(nullptr);
    EXPECT_FALSE(OpenTarget("Tt_not_there", nullptr));
    EXPECT_EQ(msgs.texts(), QStringList{"该功能窗口尚未提供"});

    // Allowing both dialogs lets the two rights-free operations open real modal windows, in the
    // order they were run.
    modals.allow("Tt_mm");
    modals.allow("Tt_gyxt");
    EXPECT_TRUE(RunOperation("N101Click", nullptr));
    EXPECT_TRUE(RunOperation("N612Click", nullptr));
    EXPECT_EQ(modals.opened, (QStringList{"Tt_mm", "Tt_gyxt"}));
}

} // namespace

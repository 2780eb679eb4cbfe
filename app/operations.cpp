/*
 * Builds two static tables, main-window entries and operations, that are linked by handler names
 * such as "N205Click". Entries cover the menus, toolbar, master-data row, page buttons, report
 * list and report centre, each with a name, caption, handler and optional icon or position. Each
 * operation names the right it checks, the window class it opens and, optionally, a mode variable
 * and the value to store in it; at build time it also collects the names of every entry sharing
 * its handler. RunOperation looks an operation up by handler, drops its right for administrators
 * where allowed, and passes it to RunWindowAction. Two helpers start external programs from
 * configured command lines.
 */
#include "app/operations.h"

#include <QProcess>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

using E = RefusalEnding;

// Packs one table row into an Operation. A null mode means no mode variable goes with it, and
// modeValue is then left at 0. A non-empty refusalName differs from the right: N105Click checks
// 用户维护 but carries 用户管理.
Operation op(const char* handler, const char* right, const char* target, int* mode = nullptr, int value = 0,
             E ending = E::A, const char* refusalName = "") {
    Operation o;
    o.handler = QString::fromUtf8(handler);
    o.right = QString::fromUtf8(right);
    o.refusalName = QString::fromUtf8(refusalName);
    o.ending = ending;
    o.mode = mode;
    o.modeValue = value;
    o.target = QString::fromUtf8(target);
    return o;
}

// Fills place, name, caption and handler positionally and leaves group empty; callers set at,
// width or group afterwards. Names and handlers are read as Latin-1, captions as UTF-8.
MainEntry button(EntryPlace place, const char* name, const char* caption, const char* handler,
                 QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    MainEntry e{place, {}, QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(handler)};
    e.icon = icon;
    return e;
}

// Menu items in order, "-" a separator; each runs the handler named after it.
void addMenu(QList<MainEntry>& t, const char* title, std::initializer_list<QPair<const char*, const char*>> items) {
    // A "-" item becomes a menu entry with only the place and title set. Its empty name and
    // handler match no operation. Other items derive the handler from the name, so "N100" runs
    // "N100Click".
    for (const auto& [name, caption] : items) {
        const bool separator = QLatin1String(name) == QLatin1String("-");
        MainEntry e{EntryPlace::Menu, QString::fromUtf8(title)};
        if (!separator) {
            e.name = QString::fromLatin1(name);
            e.caption = QString::fromUtf8(caption);
            e.handler = e.name + QStringLiteral("Click");
        }
        t << e;
    }
}

// The returned order is the building order: the seven menus, the toolbar, the master-data row, the
// page buttons, the report list, then the report centre.
QList<MainEntry> buildEntries() {
    using P = EntryPlace;
    using S = QStyle;
    QList<MainEntry> t;
    addMenu(t, "[A]系统维护",
            {{"N100", "用户登录"}, {"N101", "修改密码"}, {"-", ""}, {"N103", "商品信息"}, {"N111", "会员管理"},
             {"N109", "客户管理"}, {"N104", "仓库维护"}, {"N105", "用户管理"}, {"N112", "权限管理"}, {"-", ""},
             {"N110", "基础设置"}, {"N107", "备份恢复"}, {"N108", "数据初始化"}});
    addMenu(t, "[B]采购业务", {{"N205", "新增入库"}, {"N201", "采购退货"}});
    addMenu(t, "[C]销售业务",
            {{"N303", "零售(POS)出库"}, {"N309", "零售(POS)退回"}, {"N312", "POS钱箱款出入"}, {"-", ""},
             {"N305", "零售(POS)日统计"}, {"N306", "收银日汇总"}, {"N307", "收银员收银汇总"}});
    addMenu(t, "[D]仓储业务",
            {{"N400", "库存查询"}, {"N405", "库存分布"}, {"-", ""}, {"N404", "盘点盈亏"}, {"N403", "库存报溢"},
             {"N408", "移库调拨"}, {"N406", "其它方式入库"}, {"N407", "其它方式出库"}});
    addMenu(t, "[E]统计查询",
            {{"N505", "进销存汇总"},       {"N500", "单据目录"},         {"N514", "单据明细"},
             {"N515", "商品跟踪"},         {"N516", "价格查询"},         {"N531", "会员跟踪"},
             {"-", ""},                    {"N506", "采购进货排行"},     {"N502", "采购进货明细"},
             {"N509", "供应商采购汇总"},   {"-", ""},                    {"N526", "零售汇总排行"},
             {"N527", "零售出库明细"},     {"N521", "促销员零售汇总"},   {"N520", "收银员零售汇总"},
             {"N529", "会员消费汇总"},     {"N530", "会员消费明细"},     {"-", ""},
             {"N511", "库存盘点汇总"},     {"N512", "库存报溢汇总"},     {"N532", "移库调拨汇总"},
             {"N533", "其它方式入库汇总"}, {"N534", "其它方式出库汇总"}, {"N504", "库存盘点明细"},
             {"N508", "库存报溢明细"},     {"N535", "移库调拨明细"},     {"N536", "其它方式入库明细"},
             {"N537", "其它方式出库明细"}});
    addMenu(t, "[F]财务管理",
            {{"N700", "账户管理"}, {"-", ""}, {"N701", "应付结算"}, {"N702", "应收结算"}, {"-", ""},
             {"N712", "银行存取"}, {"N713", "对外借入"}, {"N714", "对外借出"}, {"N715", "其它收入"},
             {"N716", "其它支出"}, {"-", ""}, {"N711", "收支一览表"}, {"N709", "客户结算汇总"},
             {"N710", "客户结算明细"}, {"N705", "应付汇总"}, {"N703", "应收汇总"}, {"N706", "应付明细"},
             {"N704", "应收明细"}});
    addMenu(t, "[G]帮助",
            {{"N612", "关于系统"}, {"N606", "使用帮助"}, {"N610", "官方网站"}, {"N608", "在线留言"},
             {"N613", "版本检测与建议意见"}, {"-", ""}, {"N604", "计算器"}, {"N605", "记事本"}, {"-", ""},
             {"N607", "退出系统"}});

    // Rows with empty name, caption and handler and width 0 still become toolbar entries; their
    // empty handler matches no operation. No operation exists for btn2Click or btn9Click, which
    // are methods Tt_main declares.
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
        S::StandardPixmap icon;
        int width;
    } toolbar[] = {
        {"btn2", "登录", "btn2Click", S::SP_BrowserReload, 50},
        {"tlbPassword", "口令", "N101Click", S::SP_DialogResetButton, 50},
        {"", "", "", S::SP_CustomBase, 0},
        {"tlbStockIn", "新增入库", "N205Click", S::SP_FileDialogNewFolder, 80},
        {"tlbPos", "POS零售", "N303Click", S::SP_DialogApplyButton, 80},
        {"tlbStock", "库存状况", "N400Click", S::SP_FileDialogDetailedView, 80},
        {"", "", "", S::SP_CustomBase, 0},
        {"btn9", "退出", "btn9Click", S::SP_DialogCloseButton, 60},
    };
    for (const auto& b : toolbar) {
        MainEntry e = button(P::Toolbar, b.name, b.caption, b.handler, b.icon);
        e.width = b.width;
        t << e;
    }

    // left is the x coordinate of each button in the master-data row.
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
        int left;
        S::StandardPixmap icon;
    } masters[] = {
        {"btn34", "商品信息", "N103Click", 8, S::SP_FileDialogListView},
        {"btn33", "客户管理", "N109Click", 90, S::SP_DirHomeIcon},
        {"btn7", "仓库维护", "N104Click", 173, S::SP_DirIcon},
        {"btn31", "用户管理", "N105Click", 255, S::SP_FileDialogInfoView},
        {"btn35", "会员管理", "N111Click", 335, S::SP_DialogHelpButton},
    };
    for (const auto& m : masters) {
        MainEntry e = button(P::MasterRow, m.name, m.caption, m.handler, m.icon);
        // Every master-data button shares y = 11 and differs only in x, from 8 for btn34 to 335
        // for btn35.
        e.at = QPoint(m.left, 11);
        t << e;
    }

    // Where each page shows its page buttons is the navigation pages' own layout.
    t << button(P::PageButton, "btn86", "新增入库", "N205Click", S::SP_FileDialogNewFolder)
      << button(P::PageButton, "btn20", "商品库存", "N400Click", S::SP_FileDialogDetailedView)
      << button(P::PageButton, "btn21", "采购退货", "N201Click", S::SP_ArrowBack)
      << button(P::PageButton, "btn39", "POS零售", "N303Click", S::SP_DialogApplyButton)
      << button(P::PageButton, "btn49", "POS零售退回", "N309Click", S::SP_ArrowLeft)
      << button(P::PageButton, "btn28", "库存报溢", "N403Click", S::SP_ArrowUp)
      << button(P::PageButton, "btn13", "盘点盈亏", "N404Click", S::SP_FileDialogContentsView)
      << button(P::PageButton, "btn83", "移库调拨", "N408Click", S::SP_BrowserReload)
      << button(P::PageButton, "btn84", "其它方式入库", "N406Click", S::SP_ArrowDown)
      << button(P::PageButton, "btn85", "其它方式出库", "N407Click", S::SP_ArrowRight)
      << button(P::PageButton, "btn78", "修改口令", "N101Click", S::SP_DialogResetButton)
      << button(P::PageButton, "btn79", "更换操作员", "btn79Click", S::SP_BrowserReload)
      << button(P::PageButton, "btn29", "基础设置", "N110Click", S::SP_FileDialogInfoView)
      << button(P::PageButton, "btn30", "备份恢复", "N107Click", S::SP_DialogSaveButton)
      << button(P::PageButton, "btn32", "数据初始化", "N108Click", S::SP_TrashIcon);

    // Report-list buttons are given no icon and keep the SP_CustomBase default.
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
    } reportList[] = {
        {"btn14", "单据目录", "N500Click"},          {"btn22", "单据明细", "N514Click"},
        {"btn25", "进销存汇总", "N505Click"},        {"btn26", "采购进货排行", "N506Click"},
        {"btn15", "采购进货明细", "N502Click"},      {"btn45", "商品零售排行", "N526Click"},
        {"btn44", "商品零售明细", "N527Click"},      {"btn47", "日零售汇总", "N305Click"},
        {"btn40", "促销员零售汇总", "N521Click"},    {"btn41", "收银员零售汇总", "N520Click"},
        {"btn37", "库存盘点汇总", "N511Click"},      {"btn17", "库存盘点明细", "N504Click"},
        {"btn38", "库存报溢汇总", "N512Click"},      {"btn36", "库存报溢明细", "N508Click"},
        {"btn95", "移库调拨汇总", "N532Click"},      {"btn96", "移库调拨明细", "N535Click"},
        {"btn97", "其它方式入库汇总", "N533Click"},  {"btn98", "其它方式入库明细", "N536Click"},
        {"btn99", "其它方式出库汇总", "N534Click"},  {"btn100", "其它方式出库明细", "N537Click"},
    };
    for (const auto& b : reportList)
        t << button(P::ReportList, b.name, b.caption, b.handler);

    // The report centre: groups top to bottom, each a few rows of three columns.
    const struct {
        const char* group;
        int row, column;
        const char* name;
        const char* caption;
        const char* handler;
    } centre[] = {
        {"综合", 0, 0, "btn54", "进销存汇总", "N505Click"},
        {"综合", 0, 1, "btn57", "单据目录", "N500Click"},
        {"综合", 0, 2, "btn56", "价格查询", "N516Click"},
        {"综合", 1, 0, "btn55", "商品跟踪", "N515Click"},
        {"综合", 1, 1, "btn58", "单据明细", "N514Click"},
        {"采购", 0, 0, "btn52", "采购进货排行", "N506Click"},
        {"采购", 0, 1, "btn51", "采购进货明细", "N502Click"},
        {"采购", 0, 2, "btn80", "供应商采购汇总", "N509Click"},
        {"零售", 0, 0, "btn59", "商品零售排行", "N526Click"},
        {"零售", 0, 1, "btn76", "收银日汇总", "N306Click"},
        {"零售", 0, 2, "btn62", "收银员零售汇总", "N520Click"},
        {"零售", 1, 0, "btn60", "商品零售明细", "N527Click"},
        {"零售", 1, 1, "btn77", "收银员收银汇总", "N307Click"},
        {"零售", 1, 2, "btn63", "促销员零售汇总", "N521Click"},
        {"零售", 2, 0, "btn61", "零售日汇总", "N305Click"},
        {"会员", 0, 0, "btn73", "会员消费排行", "N529Click"},
        {"会员", 0, 1, "btn74", "会员消费明细", "N530Click"},
        {"会员", 0, 2, "btn75", "会员跟踪", "N531Click"},
        {"仓储", 0, 0, "btn6", "库存查询", "N400Click"},
        {"仓储", 0, 1, "btn70", "库存盘点汇总", "N511Click"},
        {"仓储", 0, 2, "btn69", "库存报溢汇总", "N512Click"},
        {"仓储", 1, 0, "btn8", "库存分布", "N405Click"},
        {"仓储", 1, 1, "btn71", "库存盘点明细", "N504Click"},
        {"仓储", 1, 2, "btn72", "库存报溢明细", "N508Click"},
        {"仓储", 2, 0, "btn103", "其它方式入库汇总", "N533Click"},
        {"仓储", 2, 1, "btn105", "其它方式出库汇总", "N534Click"},
        {"仓储", 2, 2, "btn101", "移库调拨汇总", "N532Click"},
        {"仓储", 3, 0, "btn104", "其它方式入库明细", "N536Click"},
        {"仓储", 3, 1, "btn106", "其它方式出库明细", "N537Click"},
        {"仓储", 3, 2, "btn102", "移库调拨明细", "N535Click"},
        {"财务", 0, 0, "btn87", "应付汇总", "N705Click"},
        {"财务", 0, 1, "btn90", "应收汇总", "N703Click"},
        {"财务", 0, 2, "btn92", "客户结算汇总", "N709Click"},
        {"财务", 1, 0, "btn88", "应付明细", "N706Click"},
        {"财务", 1, 1, "btn91", "应收明细", "N704Click"},
        {"财务", 1, 2, "btn93", "客户结算明细", "N710Click"},
        {"财务", 2, 0, "btn89", "收支一览", "N711Click"},
    };
    for (const auto& c : centre) {
        MainEntry e = button(P::ReportCentre, c.name, c.caption, c.handler);
        e.group = QString::fromUtf8(c.group);
        // Unlike the master-data row, at here holds grid cells, column in x and row in y: btn63
        // sits at column 2 of row 1 in the 零售 group.
        e.at = QPoint(c.column, c.row);
        t << e;
    }
    return t;
}

QList<Operation> buildOperations() {
    QList<Operation> t;
    // System
    t << op("N103Click", "商品信息", "Tt_goods_info", &goodsinfo_mode, 2);
    // Where a mode pointer is given, the value after it goes with the operation, for example 1 for
    // member_mode.
    t << op("N111Click", "会员管理", "Tt_member", &member_mode, 1);
    t << op("N109Click", "客户管理", "Tt_company_info", &companyinfo_mode, 2);
    t << op("N104Click", "仓库维护", "Tt_flwh", &flwh_mode, 2);
    t << op("N105Click", "用户维护", "Tt_user_info", &userinfo_mode, 2, E::A, "用户管理");
    // Built separately so that adminBypass can be set; RunOperation then clears the 权限管理 right for
    // an administrator.
    Operation rights = op("N112Click", "权限管理", "Tt_user_qx");
    rights.adminBypass = true;
    t << rights;
    t << op("N110Click", "基础设置", "Tt_jcsz");
    t << op("N107Click", "备份恢复", "Tt_bfhf");
    t << op("N108Click", "数据初始化", "Tt_csh");
    // N101Click, N612Click and N613Click carry an empty right, the same state RunOperation gives a
    // bypassed operation for an administrator.
    t << op("N101Click", "", "Tt_mm");
    // Purchase. The new-goods stock-in checks 直接入库, the right the rights tree names for it.
    t << op("N205Click", "直接入库", "Tt_goods_wh", &goodswh_mode, 5);
    t << op("N201Click", "采购退货", "Tt_buy_th");
    // Sales
    t << op("N303Click", "零售出库", "TFrmLogin");
    // E::B marks a different refusal ending from the E::A default that most rows keep.
    t << op("N309Click", "零售退回", "Tt_sale_ls_th", nullptr, 0, E::B);
    t << op("N312Click", "钱箱款出入", "Tt_qxjb", nullptr, 0, E::B);
    t << op("N305Click", "零售日统计", "Tt_rxs_ls_detail", nullptr, 0, E::B);
    t << op("N306Click", "收银日汇总", "Tt_sy_rhz", nullptr, 0, E::B);
    // Checks 收银员收银汇总 but carries 零售日统计 as its refusal name.
    t << op("N307Click", "收银员收银汇总", "Tt_syy_hz", nullptr, 0, E::B, "零售日统计");
    // Stock
    t << op("N400Click", "库存查询", "Tt_stock");
    t << op("N405Click", "库存分布", "Tt_store_fb", &storefb_mode, 2);
    t << op("N404Click", "盘点盈亏", "Tt_check_ck");
    t << op("N403Click", "库存报溢", "Tt_check_rk");
    t << op("N408Click", "移库调拨", "Tt_store_yd");
    t << op("N406Click", "其它方式入库", "Tt_yd_rk");
    t << op("N407Click", "其它方式出库", "Tt_yd_ck");
    // Queries and reports
    t << op("N505Click", "进销存汇总", "Tt_jxc");
    t << op("N500Click", "单据目录", "Tt_store_info", &storeinfo_mode, 1);
    t << op("N514Click", "单据明细", "Tt_bill_detail", &billdetail_mode, 1);
    t << op("N515Click", "商品跟踪", "Tt_kcfb", &kcfb_mode, 2);
    t << op("N516Click", "价格查询", "Tt_goods_price_detail");
    t << op("N531Click", "会员跟踪", "Tt_member_gz", &membergz_mode, 3, E::B,
            "会员消费明细");
    t << op("N506Click", "采购进货排行", "Tt_buy_hz");
    t << op("N502Click", "采购进货明细", "Tt_buy_detail", &buydetail_mode, 1);
    t << op("N509Click", "供应商采购汇总", "Tt_company_gz");
    t << op("N526Click", "零售汇总排行", "Tt_sale_ls_hz", nullptr, 0, E::B);
    t << op("N527Click", "零售出库明细", "Tt_sale_ls_detail", &salelsdetail_mode,
            1, E::B);
    t << op("N521Click", "促销员零售汇总", "Tt_cx_detail", nullptr, 0, E::B);
    t << op("N520Click", "收银员零售汇总", "Tt_sy_detail", nullptr, 0, E::B);
    t << op("N529Click", "会员消费汇总", "Tt_member_xs_hz", &memberxshz_mode, 1, E::B);
    t << op("N530Click", "会员消费明细", "Tt_member_xs_detail", &memberxsdetail_mode, 1,
            E::B);
    t << op("N511Click", "库存盘点汇总", "Tt_check_ck_hz");
    t << op("N512Click", "库存报溢汇总", "Tt_check_rk_hz");
    t << op("N532Click", "移库调拨汇总", "Tt_store_yd_hz");
    t << op("N533Click", "其它方式入库汇总", "Tt_yd_rk_hz");
    t << op("N534Click", "其它方式出库汇总", "Tt_yd_ck_hz");
    t << op("N504Click", "库存盘点明细", "Tt_check_ck_detail",
            &checkckdetail_mode, 1);
    t << op("N508Click", "库存报溢明细", "Tt_check_rk_detail",
            &checkrkdetail_mode, 1);
    t << op("N535Click", "移库调拨明细", "Tt_store_yd_detail",
            &storeyddetail_mode, 1);
    t << op("N536Click", "其它方式入库明细", "Tt_yd_rk_detail", &ydrkdetail_mode,
            1);
    t << op("N537Click", "其它方式出库明细", "Tt_yd_ck_detail",
            &ydckdetail_mode, 1);
    // Accounts
    t << op("N700Click", "账户管理", "Tt_yh_detail", &yhdetail_mode, 1);
    t << op("N701Click", "应付结算", "Tt_yfjs_detail");
    t << op("N702Click", "应收结算", "Tt_ysjs_detail");
    t << op("N712Click", "银行存取", "Tt_yh_cq");
    t << op("N713Click", "对外借入", "Tt_dwjr");
    t << op("N714Click", "对外借出", "Tt_dwjc");
    t << op("N715Click", "其它收入", "Tt_qtsr");
    t << op("N716Click", "其它支出", "Tt_qtzc");
    t << op("N711Click", "收支一览表", "Tt_sz_detail", &szdetail_mode, 1);
    t << op("N709Click", "客户结算汇总", "Tt_company_js");
    t << op("N710Click", "客户结算明细", "Tt_company_js_detail", &companyjsdetail_mode, 1);
    t << op("N705Click", "应付汇总", "Tt_yf_hz");
    t << op("N703Click", "应收汇总", "Tt_ys_hz");
    t << op("N706Click", "应付明细", "Tt_yf_detail", &yfdetail_mode, 1);
    t << op("N704Click", "应收明细", "Tt_ys_detail", &ysdetail_mode, 1);
    // Help
    t << op("N612Click", "", "Tt_gyxt");
    t << op("N613Click", "", "Tt_sjfk");
    // Operations that no control of the main window runs; other windows may run them by handler name.
    t << op("N200Click", "采购入库", "Tt_buy_rk");
    t << op("N300Click", "销售出库", "Tt_sale_ck");
    t << op("N301Click", "销售退回", "Tt_sale_th");
    t << op("N203Click", "采购订单", "Tt_buy_dd");
    t << op("N519Click", "销售订单", "Tt_sale_dd");
    t << op("N206Click", "采购调价", "Tt_bill_zk", nullptr, 0, E::B);
    t << op("N503Click", "销售出库明细", "Tt_sale_detail", &saledetail_mode, 1);
    t << op("N507Click", "销售出库排行", "Tt_sale_hz");
    t << op("N518Click", "销售出库日统计", "Tt_rxs_detail");
    t << op("N522Click", "经办人销售出库汇总", "Tt_jb_detail", nullptr, 0, E::B);
    t << op("N523Click", "经办人采购汇总", "Tt_jb_cg_detail", nullptr, 0, E::B);
    t << op("N538Click", "采购调价汇总", "Tt_buy_tj_hz", nullptr, 0, E::B);
    t << op("N539Click", "采购调价明细", "Tt_buy_tj_detail", &buytjdetail_mode, 1, E::B);
    t << op("N510Click", "客户销售汇总", "Tt_company_xs");
    // Calling MainEntries() here builds the entry table first if needed; MainEntries never calls
    // Operations, so the two statics do not recurse. The contains check keeps each name once.
    // N205Click, for example, collects N205 from the menu, tlbStockIn from the toolbar and btn86
    // from the page buttons, in that order. Separators have empty handlers and are never
    // collected.
    for (Operation& o : t)
        for (const MainEntry& e : MainEntries())
            if (e.handler == o.handler && !o.entries.contains(e.name)) o.entries << e.name;
    return t;
}

} // namespace

// Built on the first call and kept for the program's life, so pointers into it stay valid.
const QList<Operation>& Operations() {
    static const QList<Operation> table = buildOperations();
    return table;
}

// Linear scan; the first operation with an equal handler wins. An unknown or empty handler yields
// nullptr.
const Operation* FindOperation(const QString& handler) {
    for (const Operation& o : Operations())
        if (o.handler == handler) return &o;
    return nullptr;
}

// Built once on first use, like the operation table; the list order is that of buildEntries.
const QList<MainEntry>& MainEntries() {
    static const QList<MainEntry> table = buildEntries();
    return table;
}

// The empty-name check returns early for separators. Otherwise the first entry with that name
// decides, and an entry whose handler has no operation, such as btn9, gives nullptr.
const Operation* OperationOfEntry(const QString& entry) {
    if (entry.isEmpty()) return nullptr;
    for (const MainEntry& e : MainEntries())
        if (e.name == entry) return FindOperation(e.handler);
    return nullptr;
}

// Only a local copy of the window-action part is changed, so clearing the right for an
// administrator never alters the shared table. An unknown handler returns false, and so does an
// AppError thrown while reading the log-in, after a message box.
bool RunOperation(const QString& handler, QWidget* opener) {
    const Operation* o = FindOperation(handler);
    if (!o) return false;
    WindowAction action = *o;
    try {
        if (o->adminBypass && Login().isAdministrator()) action.right.clear();
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
        return false;
    }
    return RunWindowAction(action, opener);
}

// The constant exists only to force RegisterOperationRunner(RunOperation) to run during this
// file's static initialisation.
static const bool operationsRegistered = RegisterOperationRunner(RunOperation);

// splitCommand honours quoting, so the configured text becomes a program and its arguments. The
// default "gnome-control-center datetime" gives the program "gnome-control-center" and the single
// argument "datetime". An empty or blank setting starts nothing.
void StartConfiguredProgram(const QString& key, const QString& defaultCommand) {
    QStringList parts = QProcess::splitCommand(ConfigText(key, defaultCommand));
    if (parts.isEmpty()) return;
    const QString program = parts.takeFirst();
    TheDesktop().startProgram(program, parts);
}

void StartTextEditor() {
    // Configuration key JISHIBEN overrides the default editor command.
    StartConfiguredProgram(QStringLiteral("JISHIBEN"), QStringLiteral("gnome-text-editor"));
}

void StartClockSettings() {
    // Configuration key SHIJIANSHEZHI overrides the default clock-settings command.
    StartConfiguredProgram(QStringLiteral("SHIJIANSHEZHI"), QStringLiteral("gnome-control-center datetime"));
}

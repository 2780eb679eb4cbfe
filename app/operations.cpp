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

Operation op(const char* handler, QStringList entries, const char* right, const char* target,
             int* mode = nullptr, int value = 0, E ending = E::A, const char* refusalName = "") {
    Operation o;
    o.handler = QString::fromUtf8(handler);
    o.entries = std::move(entries);
    o.right = QString::fromUtf8(right);
    o.refusalName = QString::fromUtf8(refusalName);
    o.ending = ending;
    o.mode = mode;
    o.modeValue = value;
    o.target = QString::fromUtf8(target);
    return o;
}

QList<Operation> buildOperations() {
    QList<Operation> t;
    // System
    t << op("N103Click", {"N103", "btn34"}, "商品信息", "Tt_goods_info", &goodsinfo_mode, 2);
    t << op("N111Click", {"N111", "btn35"}, "会员管理", "Tt_member", &member_mode, 1);
    t << op("N109Click", {"N109", "btn33"}, "客户管理", "Tt_company_info", &companyinfo_mode, 2);
    t << op("N104Click", {"N104", "btn7"}, "仓库维护", "Tt_flwh", &flwh_mode, 2);
    t << op("N105Click", {"N105", "btn31"}, "用户维护", "Tt_user_info", &userinfo_mode, 2, E::A, "用户管理");
    Operation rights = op("N112Click", {"N112"}, "权限管理", "Tt_user_qx");
    rights.adminBypass = true;
    t << rights;
    t << op("N110Click", {"N110", "btn29"}, "基础设置", "Tt_jcsz");
    t << op("N107Click", {"N107", "btn30"}, "备份恢复", "Tt_bfhf");
    t << op("N108Click", {"N108", "btn32"}, "数据初始化", "Tt_csh");
    t << op("N101Click", {"N101", "tlbPassword", "btn78"}, "", "Tt_mm");
    // Purchase. The new-goods stock-in checks 直接入库, the right the rights tree names for it.
    t << op("N205Click", {"N205", "tlbStockIn", "btn86"}, "直接入库", "Tt_goods_wh", &goodswh_mode, 5);
    t << op("N201Click", {"N201", "btn21"}, "采购退货", "Tt_buy_th");
    // Sales
    t << op("N303Click", {"N303", "tlbPos", "btn39"}, "零售出库", "TFrmLogin");
    t << op("N309Click", {"N309", "btn49"}, "零售退回", "Tt_sale_ls_th", nullptr, 0, E::B);
    t << op("N312Click", {"N312"}, "钱箱款出入", "Tt_qxjb", nullptr, 0, E::B);
    t << op("N305Click", {"N305", "btn47", "btn61"}, "零售日统计", "Tt_rxs_ls_detail", nullptr, 0, E::B);
    t << op("N306Click", {"N306", "btn76"}, "收银日汇总", "Tt_sy_rhz", nullptr, 0, E::B);
    t << op("N307Click", {"N307", "btn77"}, "收银员收银汇总", "Tt_syy_hz", nullptr, 0, E::B, "零售日统计");
    // Stock
    t << op("N400Click", {"N400", "tlbStock", "btn20", "btn6"}, "库存查询", "Tt_stock");
    t << op("N405Click", {"N405", "btn8"}, "库存分布", "Tt_store_fb", &storefb_mode, 2);
    t << op("N404Click", {"N404", "btn13"}, "盘点盈亏", "Tt_check_ck");
    t << op("N403Click", {"N403", "btn28"}, "库存报溢", "Tt_check_rk");
    t << op("N408Click", {"N408", "btn83"}, "移库调拨", "Tt_store_yd");
    t << op("N406Click", {"N406", "btn84"}, "其它方式入库", "Tt_yd_rk");
    t << op("N407Click", {"N407", "btn85"}, "其它方式出库", "Tt_yd_ck");
    // Queries and reports
    t << op("N505Click", {"N505", "btn25", "btn54"}, "进销存汇总", "Tt_jxc");
    t << op("N500Click", {"N500", "btn14", "btn57"}, "单据目录", "Tt_store_info", &storeinfo_mode, 1);
    t << op("N514Click", {"N514", "btn22", "btn58"}, "单据明细", "Tt_bill_detail", &billdetail_mode, 1);
    t << op("N515Click", {"N515", "btn55"}, "商品跟踪", "Tt_kcfb", &kcfb_mode, 2);
    t << op("N516Click", {"N516", "btn56"}, "价格查询", "Tt_goods_price_detail");
    t << op("N531Click", {"N531", "btn75"}, "会员跟踪", "Tt_member_gz", &membergz_mode, 3, E::B,
            "会员消费明细");
    t << op("N506Click", {"N506", "btn26", "btn52"}, "采购进货排行", "Tt_buy_hz");
    t << op("N502Click", {"N502", "btn15", "btn51"}, "采购进货明细", "Tt_buy_detail", &buydetail_mode, 1);
    t << op("N509Click", {"N509", "btn80"}, "供应商采购汇总", "Tt_company_gz");
    t << op("N526Click", {"N526", "btn45", "btn59"}, "零售汇总排行", "Tt_sale_ls_hz", nullptr, 0, E::B);
    t << op("N527Click", {"N527", "btn44", "btn60"}, "零售出库明细", "Tt_sale_ls_detail", &salelsdetail_mode,
            1, E::B);
    t << op("N521Click", {"N521", "btn40", "btn63"}, "促销员零售汇总", "Tt_cx_detail", nullptr, 0, E::B);
    t << op("N520Click", {"N520", "btn41", "btn62"}, "收银员零售汇总", "Tt_sy_detail", nullptr, 0, E::B);
    t << op("N529Click", {"N529", "btn73"}, "会员消费汇总", "Tt_member_xs_hz", &memberxshz_mode, 1, E::B);
    t << op("N530Click", {"N530", "btn74"}, "会员消费明细", "Tt_member_xs_detail", &memberxsdetail_mode, 1,
            E::B);
    t << op("N511Click", {"N511", "btn37", "btn70"}, "库存盘点汇总", "Tt_check_ck_hz");
    t << op("N512Click", {"N512", "btn38", "btn69"}, "库存报溢汇总", "Tt_check_rk_hz");
    t << op("N532Click", {"N532", "btn95", "btn101"}, "移库调拨汇总", "Tt_store_yd_hz");
    t << op("N533Click", {"N533", "btn97", "btn103"}, "其它方式入库汇总", "Tt_yd_rk_hz");
    t << op("N534Click", {"N534", "btn99", "btn105"}, "其它方式出库汇总", "Tt_yd_ck_hz");
    t << op("N504Click", {"N504", "btn17", "btn71"}, "库存盘点明细", "Tt_check_ck_detail",
            &checkckdetail_mode, 1);
    t << op("N508Click", {"N508", "btn36", "btn72"}, "库存报溢明细", "Tt_check_rk_detail",
            &checkrkdetail_mode, 1);
    t << op("N535Click", {"N535", "btn96", "btn102"}, "移库调拨明细", "Tt_store_yd_detail",
            &storeyddetail_mode, 1);
    t << op("N536Click", {"N536", "btn98", "btn104"}, "其它方式入库明细", "Tt_yd_rk_detail", &ydrkdetail_mode,
            1);
    t << op("N537Click", {"N537", "btn100", "btn106"}, "其它方式出库明细", "Tt_yd_ck_detail",
            &ydckdetail_mode, 1);
    // Accounts
    t << op("N700Click", {"N700"}, "账户管理", "Tt_yh_detail", &yhdetail_mode, 1);
    t << op("N701Click", {"N701"}, "应付结算", "Tt_yfjs_detail");
    t << op("N702Click", {"N702"}, "应收结算", "Tt_ysjs_detail");
    t << op("N712Click", {"N712"}, "银行存取", "Tt_yh_cq");
    t << op("N713Click", {"N713"}, "对外借入", "Tt_dwjr");
    t << op("N714Click", {"N714"}, "对外借出", "Tt_dwjc");
    t << op("N715Click", {"N715"}, "其它收入", "Tt_qtsr");
    t << op("N716Click", {"N716"}, "其它支出", "Tt_qtzc");
    t << op("N711Click", {"N711", "btn89"}, "收支一览表", "Tt_sz_detail", &szdetail_mode, 1);
    t << op("N709Click", {"N709", "btn92"}, "客户结算汇总", "Tt_company_js");
    t << op("N710Click", {"N710", "btn93"}, "客户结算明细", "Tt_company_js_detail", &companyjsdetail_mode, 1);
    t << op("N705Click", {"N705", "btn87"}, "应付汇总", "Tt_yf_hz");
    t << op("N703Click", {"N703", "btn90"}, "应收汇总", "Tt_ys_hz");
    t << op("N706Click", {"N706", "btn88"}, "应付明细", "Tt_yf_detail", &yfdetail_mode, 1);
    t << op("N704Click", {"N704", "btn91"}, "应收明细", "Tt_ys_detail", &ysdetail_mode, 1);
    // Help
    t << op("N612Click", {"N612"}, "", "Tt_gyxt");
    t << op("N613Click", {"N613"}, "", "Tt_sjfk");
    // Operations that no control of the main window runs; other windows may run them by handler name.
    t << op("N200Click", {}, "采购入库", "Tt_buy_rk");
    t << op("N300Click", {}, "销售出库", "Tt_sale_ck");
    t << op("N301Click", {}, "销售退回", "Tt_sale_th");
    t << op("N203Click", {}, "采购订单", "Tt_buy_dd");
    t << op("N519Click", {}, "销售订单", "Tt_sale_dd");
    t << op("N206Click", {}, "采购调价", "Tt_bill_zk", nullptr, 0, E::B);
    t << op("N503Click", {}, "销售出库明细", "Tt_sale_detail", &saledetail_mode, 1);
    t << op("N507Click", {}, "销售出库排行", "Tt_sale_hz");
    t << op("N518Click", {}, "销售出库日统计", "Tt_rxs_detail");
    t << op("N522Click", {}, "经办人销售出库汇总", "Tt_jb_detail", nullptr, 0, E::B);
    t << op("N523Click", {}, "经办人采购汇总", "Tt_jb_cg_detail", nullptr, 0, E::B);
    t << op("N538Click", {}, "采购调价汇总", "Tt_buy_tj_hz", nullptr, 0, E::B);
    t << op("N539Click", {}, "采购调价明细", "Tt_buy_tj_detail", &buytjdetail_mode, 1, E::B);
    t << op("N510Click", {}, "客户销售汇总", "Tt_company_xs");
    return t;
}

} // namespace

const QList<Operation>& Operations() {
    static const QList<Operation> table = buildOperations();
    return table;
}

const Operation* FindOperation(const QString& handler) {
    for (const Operation& o : Operations())
        if (o.handler == handler) return &o;
    return nullptr;
}

const Operation* OperationOfEntry(const QString& entry) {
    for (const Operation& o : Operations())
        if (o.entries.contains(entry)) return &o;
    return nullptr;
}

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

static const bool operationsRegistered = RegisterOperationRunner(RunOperation);

void StartConfiguredProgram(const QString& key, const QString& defaultCommand) {
    QStringList parts = QProcess::splitCommand(ConfigText(key, defaultCommand));
    if (parts.isEmpty()) return;
    const QString program = parts.takeFirst();
    TheDesktop().startProgram(program, parts);
}

void StartTextEditor() {
    StartConfiguredProgram(QStringLiteral("JISHIBEN"), QStringLiteral("gnome-text-editor"));
}

void StartClockSettings() {
    StartConfiguredProgram(QStringLiteral("SHIJIANSHEZHI"), QStringLiteral("gnome-control-center datetime"));
}

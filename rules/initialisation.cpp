/*
 * Builds the fixed list of data-initialisation actions once, and runs any one of them on demand.
 * Small builders fill in an InitAction. data sets the common texts and appends the log insert.
 * lines adds a period filter on t_bill_detail by business type. stock derives every message from
 * one label. systemStatements lists the full wipe by hand, so that its log row can come after
 * t_log is emptied. RunInitAction binds the log values plus either the period or the kept name,
 * then executes the statements in order.
 */
#include "rules/initialisation.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "rules/session.h"

namespace {

const QString kDataFailed = QStringLiteral("数据初始化失败！");
const QString kDataDone = QStringLiteral("数据初始化成功！");

// The log insert is appended last, so an action writes its t_log row only after all of its deletes
// have run.
InitAction data(InitActionId id, const char* caption, const char* confirm, const char* wait,
                const char* logText, QStringList statements) {
    InitAction a;
    a.id = id;
    a.caption = QString::fromUtf8(caption);
    a.confirm = QString::fromUtf8(confirm);
    a.wait = QString::fromUtf8(wait);
    a.logText = QString::fromUtf8(logText);
    a.success = kDataDone;
    a.failure = kDataFailed;
    statements << kInitLogRow;
    a.statements = statements;
    return a;
}

// The document lines of the period with these business types.
InitAction lines(InitActionId id, const char* caption, const char* what, const char* types) {
    const QString w = QString::fromUtf8(what);
    // data gets empty texts here because every text of a period action is rebuilt from what below.
    InitAction a = data(id, caption, "", "", "",
                        {QStringLiteral("delete from t_bill_detail where (fsrq between :a and :b) and (") +
                         QString::fromUtf8(types) + QStringLiteral(")")});
    a.confirm = QStringLiteral("确定进行") + w + QStringLiteral("初始化操作吗(请慎重操作)?");
    // left(2) takes the first two characters of what, so 采购记录 gives 采购 in the wait and log texts.
    a.wait = QStringLiteral("正在") + w.left(2) + QStringLiteral("记录初始化，请稍候...");
    a.logText = QStringLiteral("[") + w.left(2) + QStringLiteral("记录初始化]");
    // dated makes RunInitAction bind :a and :b to the period, and makes InitLogText append the
    // period to the log text.
    a.dated = true;
    return a;
}

// A stock table emptied, or only its rows of quantity 0.
InitAction stock(InitActionId id, const char* caption, const char* what, const char* statement) {
    const QString w = QString::fromUtf8(what);
    // The one statement is the whole action. data still appends the log insert after it.
    InitAction a = data(id, caption, "", "", "", {QString::fromUtf8(statement)});
    a.confirm = QStringLiteral("确定进行") + w + QStringLiteral("操作吗(请慎重操作)?");
    a.wait = QStringLiteral("正在处理") + w + QStringLiteral("，请稍候...");
    a.logText = w;
    // These replace the generic success and failure texts that data set.
    a.success = w + QStringLiteral("成功！");
    a.failure = w + QStringLiteral("失败！");
    return a;
}

QStringList systemStatements() {
    QStringList s;
    for (const char* table : {"t_bill_detail", "t_bill_header"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    // :a is bound to the kept name (全部 for this action), so the row with that name in t_bmfl,
    // t_goods_class, t_kh_class and t_store_info survives the wipe.
    s << QStringLiteral("delete from t_bmfl where bmmc<>:a");
    for (const char* table : {"t_buy_dd", "t_buy_tj", "t_buy_rk", "t_buy_th", "t_check_rk", "t_check_ck",
                              "t_company_fz", "t_company_info"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    s << QStringLiteral("delete from t_goods_class where class<>:a");
    for (const char* table : {"t_goods_info", "t_goods_price", "t_js_detail", "t_jxc"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    // t_jbsz is updated rather than emptied: its rows stay, and only JZBSEQID goes back to 0.
    s << QStringLiteral("update t_jbsz set JZBSEQID=0");
    s << QStringLiteral("delete from t_kh_class where khmc<>:a");
    for (const char* table : {"t_member", "t_member_gz", "t_packno", "t_packthno", "t_rc", "t_sale", "t_sale_ck",
                              "t_sale_dd", "t_sale_gdqd", "t_sale_ls_th", "t_sale_th", "t_stock", "t_store"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    s << QStringLiteral("delete from t_store_info where store<>:a");
    for (const char* table : {"t_store_yd", "t_sz_detail", "t_user_fz", "t_log"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    // Written after the log is emptied, so it stays as the only row.
    s << kInitLogRow;
    for (const char* table : {"t_yd_rk", "t_yd_ck", "t_yfjs_detail", "t_yh_detail", "t_ysjs_detail", "t_zp_detail",
                              "t_qxjb"})
        s << QStringLiteral("delete from ") + QLatin1String(table);
    return s;
}

QList<InitAction> buildActions() {
    // The empty list given to data is replaced wholesale below. That drops the log insert data
    // appended, so the one placed inside systemStatements is the only one.
    InitAction system = data(InitActionId::System, "  系统数据初始化",
                             "确定进行系统数据初始化操作吗(请慎重操作,系统数据将全部清空！！！)?",
                             "正在数据初始化，请稍候...", "[系统数据初始化]", {});
    system.statements = systemStatements();
    system.kept = QStringLiteral("全部");
    InitAction users = data(InitActionId::Users, "  用户信息初始化", "确定进行用户信息初始化操作吗(请慎重操作)?",
                            "正在处理用户信息初始化，请稍候...", "[用户信息初始化]",
                            {QStringLiteral("delete from t_user_info where name<>:a"),
                             QStringLiteral("delete from t_user_fz"),
                             // A new user must not inherit the rights of one removed.
                             QStringLiteral("delete from t_user_qx where userid not in (select userid from t_user_info)")});
    // :a is bound to this name, so that user row stays, and the rights cleanup keeps only the
    // rights of users still present.
    users.kept = kAdministratorName;
    return {
        system,
        data(InitActionId::Goods, "  商品信息初始化", "确定进行商品信息初始化操作吗(请慎重操作)?",
             "正在处理商品信息初始化，请稍候...", "[商品信息初始化]", {QStringLiteral("delete from t_goods_info")}),
        data(InitActionId::Partners, "  客户信息初始化", "确定进行客户信息初始化操作吗(请慎重操作)?",
             "正在处理客户信息初始化，请稍候...", "[客户信息初始化]",
             {QStringLiteral("delete from t_company_fz"), QStringLiteral("delete from t_company_info")}),
        users,
        data(InitActionId::Members, "  会员信息初始化", "确定进行会员信息初始化操作吗(请慎重操作)?",
             "正在会员信息初始化，请稍候...", "[会员信息初始化]",
             {QStringLiteral("delete from t_member"), QStringLiteral("delete from t_member_gz")}),
        lines(InitActionId::PurchaseLines, "  [采购明]细初始化", "采购记录",
              "ywlx='购进入库' or ywlx='购进退货'"),
        lines(InitActionId::SaleLines, "  [销售明细]初始化", "销售记录", "ywlx='销售出库' or ywlx='销售退回'"),
        lines(InitActionId::StockTakeLines, "  [盈亏明细]初始化", "盈亏数据", "ywlx='盘点盈亏'"),
        lines(InitActionId::GainLines, "  [报溢明细]初始化", "报溢记录", "ywlx='库存报溢'"),
        stock(InitActionId::StockStatus, "  [库存状况]清零", "[库存状况]清零", "delete from t_stock"),
        stock(InitActionId::ZeroStockStatus, " [库存状况]0库存清零", "[库存状况]0库存清零",
              "delete from t_stock where total=0"),
        stock(InitActionId::StockSpread, "  [库存分布]清零", "[库存分布]清零", "delete from t_store"),
        stock(InitActionId::ZeroStockSpread, "[库存分布]0库存清零", "[库存分布]0库存清零",
              "delete from t_store where total=0"),
    };
}

} // namespace

const QList<InitAction>& InitActions() {
    // The list is built on the first call and shared afterwards. Its order is the order the window
    // lists the actions in.
    static const QList<InitAction> actions = buildActions();
    return actions;
}

QString InitLogText(const InitAction& action, const QDateTime& from, const QDateTime& to) {
    // Actions without a period log their text unchanged. A dated action gets the period appended
    // in DateTimeToStr form.
    if (!action.dated) return action.logText;
    return action.logText + QStringLiteral(",起止:") + DateTimeToStr(from) + QStringLiteral("-终止") +
           DateTimeToStr(to);
}

void RunInitAction(Connection& con, const InitAction& action, const QDateTime& from, const QDateTime& to,
                   int userid) {
    // Every statement of the action gets the same parameters. The time is taken once, truncated to
    // the second, so the t_log row carries the moment the run began.
    SqlParams params = {
        {QStringLiteral("czrq"), WholeSecond(Now())},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("czzy"), InitLogText(action, from, to)},
    };
    // :a is the period's start for a dated action and the kept name otherwise. Actions that keep
    // nothing bind an empty string.
    if (action.dated)
        params << qMakePair(QStringLiteral("a"), QVariant(from)) << qMakePair(QStringLiteral("b"), QVariant(to));
    else
        params << qMakePair(QStringLiteral("a"), QVariant(action.kept));
    // The commit is reached only after every statement has run. A throwing statement leaves before
    // it.
    Transaction tx(con);
    for (const QString& sql : action.statements)
        con.execute(sql, params);
    tx.commit();
}

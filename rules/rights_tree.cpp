/*
 * Supplies the fixed rights tree: a root name and eight named groups of right names, built once
 * and shared by reference.
 */
#include "rules/rights_tree.h"

// Returned by value on each call; the root is a label only and is not one of the 81 right names.
QString RightsRootName() {
    return QStringLiteral("全部权限");
}

// "[库存分布]" under 窗体编辑 and "库存分布" under 仓储业务 are two different rights, because names compare
// character for character.
const QList<RightsGroup>& RightsTree() {
    // A function-local static, so the list is built on the first call only and every later call
    // returns the same object. Its order is the display and save order, so moving a name moves it
    // in the rights window. The groups hold 9, 5, 10, 7, 32, 15, 1 and 2 rights.
    static const QList<RightsGroup> tree = {
        {QStringLiteral("信息维护"),
         {QStringLiteral("商品信息"), QStringLiteral("会员管理"), QStringLiteral("客户管理"),
          QStringLiteral("仓库维护"), QStringLiteral("用户维护"), QStringLiteral("权限管理"),
          QStringLiteral("基础设置"), QStringLiteral("备份恢复"), QStringLiteral("数据初始化")}},
        {QStringLiteral("采购业务"),
         {QStringLiteral("采购订单"), QStringLiteral("采购入库"), QStringLiteral("采购退货"),
          QStringLiteral("采购调价"), QStringLiteral("直接入库")}},
        {QStringLiteral("销售业务"),
         {QStringLiteral("零售出库"), QStringLiteral("零售退回"), QStringLiteral("钱箱款出入"),
          QStringLiteral("零售日统计"), QStringLiteral("收银日汇总"), QStringLiteral("收银员收银汇总"),
          QStringLiteral("销售订单"), QStringLiteral("销售出库"), QStringLiteral("销售退回"),
          QStringLiteral("销售出库日统计")}},
        {QStringLiteral("仓储业务"),
         {QStringLiteral("库存查询"), QStringLiteral("库存分布"), QStringLiteral("盘点盈亏"),
          QStringLiteral("库存报溢"), QStringLiteral("移库调拨"), QStringLiteral("其它方式入库"),
          QStringLiteral("其它方式出库")}},
        {QStringLiteral("统计查询"),
         {QStringLiteral("进销存汇总"),       QStringLiteral("单据目录"),
          QStringLiteral("单据明细"),         QStringLiteral("商品跟踪"),
          QStringLiteral("价格查询"),         QStringLiteral("会员跟踪"),
          QStringLiteral("采购进货排行"),     QStringLiteral("采购进货明细"),
          QStringLiteral("采购调价汇总"),     QStringLiteral("采购调价明细"),
          QStringLiteral("供应商采购汇总"),   QStringLiteral("经办人采购汇总"),
          QStringLiteral("零售汇总排行"),     QStringLiteral("零售出库明细"),
          QStringLiteral("促销员零售汇总"),   QStringLiteral("收银员零售汇总"),
          QStringLiteral("会员消费汇总"),     QStringLiteral("会员消费明细"),
          QStringLiteral("销售出库排行"),     QStringLiteral("销售出库明细"),
          QStringLiteral("客户销售汇总"),     QStringLiteral("经办人销售出库汇总"),
          QStringLiteral("库存盘点汇总"),     QStringLiteral("库存报溢汇总"),
          QStringLiteral("移库调拨汇总"),     QStringLiteral("其它方式入库汇总"),
          QStringLiteral("其它方式出库汇总"), QStringLiteral("库存盘点明细"),
          QStringLiteral("库存报溢明细"),     QStringLiteral("移库调拨明细"),
          QStringLiteral("其它方式入库明细"), QStringLiteral("其它方式出库明细")}},
        {QStringLiteral("财务管理"),
         {QStringLiteral("账户管理"), QStringLiteral("应付结算"), QStringLiteral("应收结算"),
          QStringLiteral("银行存取"), QStringLiteral("对外借入"), QStringLiteral("对外借出"),
          QStringLiteral("其它收入"), QStringLiteral("其它支出"), QStringLiteral("收支一览表"),
          QStringLiteral("客户结算汇总"), QStringLiteral("客户结算明细"), QStringLiteral("应付汇总"),
          QStringLiteral("应收汇总"), QStringLiteral("应付明细"), QStringLiteral("应收明细")}},
        {QStringLiteral("窗体编辑"), {QStringLiteral("[库存分布]")}},
        {QStringLiteral("其它权限"), {QStringLiteral("价格维护"), QStringLiteral("钱箱出入款历史")}},
    };
    // The reference stays valid for the rest of the program, since the static is never rebuilt.
    return tree;
}

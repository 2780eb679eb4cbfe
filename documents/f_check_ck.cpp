/*
 * Describes the stock-take window by passing its own words and the StockTake posting to CountKind,
 * which builds the whole description. It differs from the stock gain only in texts, its "0" empty
 * quantity and its posting.
 */
#include "documents/f_check_ck.h"

#include "documents/f_check_rk.h"
#include "platform/modal.h"
#include "ui/openers.h"

Tt_check_ck::Tt_check_ck(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_check_ck"));
}

// An empty quantity box counts the goods as absent.
DocumentKind Tt_check_ck::Kind() {
    return CountKind({"Tt_check_ck", "RzGroupBox4", "盈亏仓库", "选择盘点仓库", "实盘数量", "实盘数量", "0",
                      "请选择盘点仓库", "请选择一种盘点成本价格策略", "请选择一种盈亏成本价格策略",
                      "正在盘点商品：[", StockCountKind::StockTake});
}

REGISTER_WINDOW(Tt_check_ck)

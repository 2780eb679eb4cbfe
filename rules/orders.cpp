/*
 * Builds the two order posting kinds, which write only lines and a header under one document
 * number. PostOrder copies each line whose goods the context knows, sums their amounts and appends
 * the header last with that total.
 */
#include "rules/orders.h"

namespace {

void PostOrder(const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
    // An order names no warehouse.
    const QString noStore = QLatin1String("");
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        // A line whose goods the context cannot find is skipped and adds nothing to the total.
        if (!goods) return;
        const double amount = line.field(QStringLiteral("amount")).asFloat();
        total += amount;
        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), line.field(QStringLiteral("price")).asFloat()},
                        {QStringLiteral("total"), line.field(QStringLiteral("total")).asFloat()},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("store"), noStore},
                        {QStringLiteral("bz"), goods->bz}});
    });
    ctx.appendHeader({{QStringLiteral("amount"), total},
                      {QStringLiteral("store"), noStore},
                      {QStringLiteral("bz"), h.remark}});
}

// Both kinds share messages, checks and steps; only the work table and business type differ by
// side.
PostingKind order(OrderKind which) {
    using What = HeaderCheck::What;
    const bool purchase = which == OrderKind::Purchase;
    PostingKind k;
    k.workTable = purchase ? QStringLiteral("t_buy_dd") : QStringLiteral("t_sale_dd");
    k.businessType = purchase ? QStringLiteral("采购订单") : QStringLiteral("销售订单");
    k.failureMessage = QStringLiteral("订单生成失败");
    k.lineWord = QStringLiteral("订单");
    k.checks = {{What::Partner, QStringLiteral("请选择有效【供货单位】")},
                {What::Handler, QStringLiteral("请选择有效【经办人】")}};
    k.steps = PostOrder;
    return k;
}

} // namespace

const PostingKind& OrderPosting(OrderKind kind) {
    // Each kind is built once, on its first use, and the returned reference stays valid for the
    // program's life.
    static const PostingKind purchase = order(OrderKind::Purchase);
    static const PostingKind sales = order(OrderKind::Sales);
    return kind == OrderKind::Purchase ? purchase : sales;
}

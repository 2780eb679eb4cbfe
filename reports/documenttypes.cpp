/*
 * Describes the report over document lines. It supplies the document-type boxes that filter rows
 * by ywlx, and the search fields that each pair a caption with the column they match. It also
 * builds a ReportDescription that joins each line to the names of its goods, partner and handler,
 * and sets its columns, sums and starting focus. DocumentLinesDescription takes the boxes and
 * fields from the other two functions, so a change there reaches every report built from it.
 */
#include "reports/documenttypes.h"

// A box can stand for several ywlx values and its caption need not equal them: 购进入库 also takes
// 期初入库, and the 移库 boxes select 异动移入 and 异动移出.
QList<ReportKindBox> DocumentTypeBoxes() {
    const auto box = [](const char* name, const char* caption, QStringList types) {
        return ReportKindBox{QLatin1String(name), QString::fromUtf8(caption), std::move(types)};
    };
    return {box("cxchckbx2", "购进退货", {QStringLiteral("购进退货")}),
            box("cxchckbx3", "购进入库", {QStringLiteral("购进入库"), QStringLiteral("期初入库")}),
            box("cxchckbx8", "零售出库", {QStringLiteral("零售出库")}),
            box("cxchckbx9", "零售退回", {QStringLiteral("零售退回")}),
            box("cxchckbx6", "库存报溢", {QStringLiteral("库存报溢")}),
            box("cxchckbx7", "盘点盈亏", {QStringLiteral("盘点盈亏")}),
            box("cxchckbx10", "异动入库", {QStringLiteral("异动入库")}),
            box("cxchckbx11", "异动出库", {QStringLiteral("异动出库")}),
            box("cxchckbx12", "移库移入", {QStringLiteral("异动移入")}),
            box("cxchckbx13", "移库移出", {QStringLiteral("异动移出")})};
}

// The third value is set only for 代号 and 流水号.
QList<ReportSearchField> DocumentLineSearchFields() {
    return {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
            {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true},
            {QStringLiteral("按[流水号]"), QStringLiteral("bseqid"), true},
            {QStringLiteral("按[商品名称]"), QStringLiteral("goods")},
            {QStringLiteral("按[往来单位]"), QStringLiteral("companyinfo")},
            {QStringLiteral("按[仓库]"), QStringLiteral("store")},
            {QStringLiteral("按[经办人]"), QStringLiteral("name")},
            {QStringLiteral("按[条码]"), QStringLiteral("tm")},
            {QStringLiteral("按[自编码]"), QStringLiteral("zbtm")}};
}

ReportDescription DocumentLinesDescription(const QString& title, const QString& searchKey, bool colourWithGoods) {
    ReportDescription d;
    d.title = title;
    d.query = QStringLiteral("detail");
    // The rows of t_detail: the lines, each with the names of its goods, partner and handler. A year's count
    // and sums read the lines alone, and an id stored twice never doubles a line.
    d.sql = QStringLiteral("select * from t_bill_detail");
    // :a and :b are named parameters for the two ends of the date range on fsrq.
    d.where = QStringLiteral("(fsrq between :a and :b)");
    const auto names = [](const char* table, const char* key, const char* rowKey, const char* columns) {
        return ReportNames{QLatin1String(table), QLatin1String(key), QLatin1String(rowKey),
                           QString::fromLatin1(columns).split(QLatin1Char(' '))};
    };
    // Each entry gives a table, its key, the line's column matched against that key, and the
    // columns taken from the table; for example, t_user_info's userid is matched against the
    // line's jbrid and supplies name.
    d.names = {names("t_goods_info", "goodsid", "goodsid", "goods spec unit company color class pym tm zbtm"),
               names("t_company_info", "companyid", "companyid", "companyinfo"),
               names("t_user_info", "userid", "jbrid", "name")};
    const QString money = QStringLiteral("0.00");
    GridColumn goodsid = ReportText(QStringLiteral("goodsid"), QStringLiteral("代号"), 50);
    // 代号 is the only column with merge set.
    goodsid.merge = true;
    const GridColumn colour = ReportText(QStringLiteral("color"), QStringLiteral("颜色"), 60);
    d.columns = {ReportText(QStringLiteral("bseqid"), QStringLiteral("流水号"), 60),
                 ReportText(QStringLiteral("ywlx"), QStringLiteral("业务类型"), 70),
                 goodsid,
                 ReportText(QStringLiteral("goods"), QStringLiteral("商品名称"), 140),
                 ReportText(QStringLiteral("spec"), QStringLiteral("规格"), 60),
                 ReportText(QStringLiteral("unit"), QStringLiteral("单位"), 40),
                 ReportText(QStringLiteral("company"), QStringLiteral("厂家/产地"), 100)};
    // With colourWithGoods, 颜色 follows 厂家/产地; otherwise it is added after 生效时间, just before 备注.
    if (colourWithGoods) d.columns << colour;
    d.columns << ReportNumber(QStringLiteral("price"), QStringLiteral("价格"), money, 60)
              << ReportNumber(QStringLiteral("total"), QStringLiteral("数量"), money, 60)
              << ReportNumber(QStringLiteral("amount"), QStringLiteral("金额"), money, 70)
              << ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 120)
              << ReportText(QStringLiteral("store"), QStringLiteral("仓库"), 70)
              << ReportText(QStringLiteral("name"), QStringLiteral("经办人"), 60)
              << GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效时间"), 130, QStringLiteral("datetime")};
    if (!colourWithGoods) d.columns << colour;
    d.columns << ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160);
    // Only 数量 and 金额 are summed; 价格 shares their 0.00 format but has no footer.
    d.footers = {ReportSum(QStringLiteral("total")), ReportSum(QStringLiteral("amount"))};
    d.kindCaption = QStringLiteral("单据类型:");
    // The kind boxes filter on ywlx, the same column shown as 业务类型.
    d.kindColumn = QStringLiteral("ywlx");
    d.kindBoxes = DocumentTypeBoxes();
    d.searchKey = searchKey;
    d.searchFields = DocumentLineSearchFields();
    d.searchCaption = QStringLiteral("查询方式:");
    d.searchLabel = QStringLiteral("lbl4");
    d.largeSearchLabel = true;
    d.searchWaits = true;
    // The report's title also serves as its template name, and the search starts in cxtxtdt1.
    d.templateName = title;
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    return d;
}

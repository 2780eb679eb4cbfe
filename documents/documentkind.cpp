/*
 * Builds the descriptions of the document windows from shared pieces. A constant catalogue holds
 * one row for each window, giving its texts, the shared data set of its lines and the mode values
 * it passes to its pickers and line editor. CatalogueEntryOf finds a row by window class name.
 * CatalogueKind turns a row into a DocumentKind with the catalogue fields filled in. The box
 * builders make the common header boxes, each taking its picker mode from the same row, and the
 * column, footer and search-mode helpers give the grid and search combo their standard contents.
 */
#include "documents/documentkind.h"

#include "platform/errors.h"
#include "ui/modes.h"

// Searches the rows in order and, within each row, left to right; the first box with the role
// wins, and nullptr means the kind has no such box.
HeaderBox* DocumentKind::box(HeaderRole role) {
    for (QList<HeaderBox>& row : header)
        for (HeaderBox& b : row)
            if (b.role == role) return &b;
    return nullptr;
}

const HeaderBox* DocumentKind::box(HeaderRole role) const {
    // Delegates to the non-const overload, which only searches and returns a pointer, so nothing
    // is modified through the cast.
    return const_cast<DocumentKind*>(this)->box(role);
}

// Starts from the kind's own editor settings and overrides the work table and the priced flag, so
// those two always follow the kind rather than whatever lineEditor held.
LineEditorProfile DocumentKind::editorProfile() const {
    LineEditorProfile p = lineEditor;
    p.lines = lines;
    // An empty price caption means the lines carry no price, matching the columns LineColumns
    // leaves out.
    p.priced = !priceCaption.isEmpty();
    return p;
}

HeaderBox PlainBox(HeaderRole role, const QString& control, const QString& caption, const QString& next) {
    HeaderBox b;
    b.role = role;
    b.control = control;
    b.caption = caption;
    b.next = next;
    return b;
}

HeaderBox PickerBox(HeaderRole role, const QString& control, const QString& caption, const QString& next,
                    const PickRequest& picker, const QString& button, const QString& hint,
                    const QString& pickedFocus) {
    // Built on PlainBox, so a picker box keeps the same role, control, caption and Enter target,
    // and adds the picker, its button and the focus after a pick.
    HeaderBox b = PlainBox(role, control, caption, next);
    b.picker = picker;
    b.pickedFocus = pickedFocus;
    b.button = button;
    b.hint = hint;
    return b;
}

// The order is the search-field order the goods picker uses, so a combo index maps directly to a
// field; the fifth entry, 商品代号, is at index 4.
QStringList SearchModes(bool fuzzy) {
    const QString how = fuzzy ? QStringLiteral("模糊查询") : QStringLiteral("精确查询");
    // Barcode, self-code and id searches are always exact; only pinyin and name take the fuzzy or
    // exact wording.
    return {QStringLiteral("按[条码]精确查询"), QStringLiteral("按[拼音码]") + how,
            QStringLiteral("按[商品名称]") + how, QStringLiteral("按[自编码]精确查询"),
            QStringLiteral("按[商品代号]精确查询")};
}

// Without a price caption and without a remark this gives seven columns (goodsid, goods, spec,
// unit, company, total, color); a price adds price and amount before color, and a remark adds bz
// at the end, for ten at most.
QList<GridColumn> LineColumns(const QString& quantityCaption, const QString& priceCaption, bool remark) {
    // The goodsid column is passed through Merged; the other columns are used as written.
    QList<GridColumn> columns{Merged({QStringLiteral("goodsid"), QStringLiteral("代号"), 45, {}}),
                              {QStringLiteral("goods"), QStringLiteral("商品名称"), 130, {}},
                              {QStringLiteral("spec"), QStringLiteral("规格"), 65, {}},
                              {QStringLiteral("unit"), QStringLiteral("单位"), 40, {}},
                              {QStringLiteral("company"), QStringLiteral("厂家/产地"), 90, {}},
                              {QStringLiteral("total"), quantityCaption, 60, QStringLiteral("0.00")}};
    if (!priceCaption.isEmpty())
        columns << GridColumn{QStringLiteral("price"), priceCaption, 60, QStringLiteral("0.00")}
                << GridColumn{QStringLiteral("amount"), QStringLiteral("金额"), 70, QStringLiteral("0.00")};
    columns << GridColumn{QStringLiteral("color"), QStringLiteral("颜色"), 50, {}};
    if (remark) columns << GridColumn{QStringLiteral("bz"), QStringLiteral("备注"), 120, {}};
    return columns;
}

// The goods footer starts as "记录:0"; amount gets a footer only when the lines have amounts.
QList<GridFooter> LineFooters(bool amounts) {
    QList<GridFooter> footers{{QStringLiteral("total")},
                              {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")}};
    if (amounts) footers << GridFooter{QStringLiteral("amount")};
    return footers;
}

// A function-local static: built on the first call, and the reference returned stays valid for the
// rest of the program.
const QList<CatalogueEntry>& DocumentCatalogue() {
    // window, title, lines, section, print key, template, post, add, void question,
    // modes: goods, partner, handler, warehouse, receiving warehouse, account, line editor.
    static const QList<CatalogueEntry> catalogue{
        {"Tt_buy_rk", "采购入库单", &Tt_dm::buyrk, "BUYRK", "BUGPRINTS", "购进入库", "审核入库(F8)", "加入入库单",
         "确定作废本次入库单据吗？", 1, 1, 1, 6, 0, 2, 1},
        {"Tt_yd_rk", "其它方式入库单", &Tt_dm::ydrk, "YDRK", "YDRKPRINTS", "异动入库", "异动审核(F8)",
         "加入异动单", "确定作废本次入库单据吗？", 11, 8, 16, 14, 0, 8, 11},
        {"Tt_buy_th", "采购退货单", &Tt_dm::buyth, "BUYTH", "CGTHPRINTS", "购进退货", "退货审核(F8)",
         "加入退货单", "确定作废本次退货单据吗？", 3, 3, 3, 7, 0, 3, 2},
        {"Tt_yd_ck", "其它方式出库单", &Tt_dm::ydck, "YDCK", "YDCKPRINTS", "异动出库", "异动审核(F8)",
         "加入异动单", "确定作废本次出库单据吗？", 10, 9, 17, 15, 0, 9, 13},
        {"Tt_sale_ck", "销售出库", &Tt_dm::saleck, "SALECK", "XSCKPRINTS", "销售出库", "审核出库(F8)",
         "加入出库单", "确定作废本次出库单据吗？", 4, 4, 4, 9, 0, 4, 3},
        {"Tt_sale_th", "销售退回单", &Tt_dm::saleth, "SALETH", "XSTHPRINTS", "销售退回", "退回审核(F8)",
         "加入退回单", "确定作废本次退货单据吗？", 5, 5, 5, 10, 0, 5, 4},
        {"Tt_buy_dd", "采购订单", &Tt_dm::buydd, "BUYDD", "BUYDDPRINTS", "采购订单", "审核审核(F8)",
         "加入入库单", "确定作废本次采购订单吗？", 12, 7, 15, 0, 0, 0, 10},
        {"Tt_sale_dd", "销售订单", &Tt_dm::saledd, "SALEDD", "SALEDDPRINTS", "销售订单", "订单审核(F8)",
         "加入入库单", "确定作废本次销售订单吗？", 13, 6, 14, 0, 0, 0, 12},
        {"Tt_bill_zk", "采购调价", &Tt_dm::buytj, "BILLZK", "BILLZKPRINTS", "购进调价", "调价审核(F8)",
         "加入调价单", "确定作废本次调价单据吗？", 0, 14, 23, 0, 0, 15, 14},
        {"Tt_store_yd", "移库调拨单", &Tt_dm::storeyd, "STOREYD", "STOREYDPRINTS", "异动移出", "移库审核(F8)",
         "加入移库单", "确定作废本次移库单据吗？", 9, 0, 13, 16, 17, 0, 9},
        {"Tt_check_rk", "库存报溢", &Tt_dm::checkrk, "CHECKRK", "CHECKRKPRINTS", "库存报溢", "报溢审核(F8)",
         "加入报溢单", "确定作废本次报溢单据吗？", 7, 0, 7, 12, 0, 0, 5},
        {"Tt_check_ck", "库存盈亏", &Tt_dm::checkck, "CHECKCK", "CHECKCKPRINTS", "库存盈亏", "盈亏审核(F8)",
         "加入盈亏单", "确定作废本次盈亏单据吗？", 6, 0, 6, 11, 0, 0, 6},
    };
    // Twelve rows, one for each window class name; CatalogueEntryOf relies on those names being
    // distinct, since it returns the first match.
    return catalogue;
}

// An exact, case-sensitive comparison with the class name; an unknown name throws AppError instead
// of returning a default row.
const CatalogueEntry& CatalogueEntryOf(const QString& window) {
    for (const CatalogueEntry& e : DocumentCatalogue())
        if (window == QLatin1String(e.window)) return e;
    throw AppError(QStringLiteral("未知的单据窗口: ") + window);
}

// Only the catalogue fields are set; the header, columns, posting and picker rules are left at
// their defaults for the window to fill in.
DocumentKind CatalogueKind(const CatalogueEntry& e) {
    DocumentKind k;
    // The Chinese texts are read as UTF-8, while section and print key are ASCII and go through
    // QLatin1String.
    k.title = QString::fromUtf8(e.title);
    k.lines = e.lines;
    k.section = QLatin1String(e.section);
    k.printKey = QLatin1String(e.printKey);
    k.templateName = QString::fromUtf8(e.templateName);
    k.postCaption = QString::fromUtf8(e.postCaption);
    k.addCaption = QString::fromUtf8(e.addCaption);
    k.voidQuestion = QString::fromUtf8(e.voidQuestion);
    // A goods mode of 0 leaves goods empty, so the window has no goods picker; Tt_bill_zk has 0
    // here.
    if (e.goods) k.goods = GoodsPickRequest{.mode = e.goods};
    // The editor mode is always copied, even when it is 0.
    k.lineEditor.mode = e.editor;
    return k;
}

HeaderBox PartnerBox(const CatalogueEntry& e, const QString& caption, const QString& next, const QString& hint) {
    // The partner text box cxtxtdt1 with button btn2; no pickedFocus is given, so the focus stays
    // in the box after a pick.
    return PickerBox(HeaderRole::Partner, QStringLiteral("cxtxtdt1"), caption, next,
                     PartnerPickRequest{e.partner}, QStringLiteral("btn2"), hint);
}

HeaderBox HandlerBox(const CatalogueEntry& e, const QString& next, const QString& pickedFocus) {
    return PickerBox(HeaderRole::Handler, QStringLiteral("cxtxtdt3"), QStringLiteral("经办人"), next,
                     StaffPickRequest{e.handler}, QStringLiteral("btn3"), QStringLiteral("选择经办人"),
                     pickedFocus);
}

HeaderBox WarehouseBox(const CatalogueEntry& e, const QString& caption, const QString& next,
                       const QString& hint, const QString& pickedFocus) {
    // Combo cbb1 with button btn9 and the warehouse tree picker; the listSql makes the drop-down
    // list every row of t_store_info.
    HeaderBox b = PickerBox(HeaderRole::Warehouse, QStringLiteral("cbb1"), caption, next,
                            NodePickRequest{e.warehouse, PickTree::Warehouses}, QStringLiteral("btn9"), hint,
                            pickedFocus);
    b.listSql = QStringLiteral("select store from t_store_info");
    return b;
}

HeaderBox TreeWarehouseBox(const CatalogueEntry& e, HeaderRole role, const QString& control,
                           const QString& caption, const QString& next, const QString& button,
                           const QString& hint, const QString& pickedFocus) {
    // Only ToWarehouse takes the receiving-warehouse mode; for example, Tt_store_yd gives 17 for
    // ToWarehouse and 16 for any other role.
    const int mode = role == HeaderRole::ToWarehouse ? e.toWarehouse : e.warehouse;
    return PickerBox(role, control, caption, next, NodePickRequest{mode, PickTree::Warehouses}, button, hint,
                     pickedFocus);
}

HeaderBox AccountBox(const CatalogueEntry& e, const QString& caption, const QString& next,
                     const QString& pickedFocus) {
    // Text box cxtxtdt5 with button btn13.
    return PickerBox(HeaderRole::Account, QStringLiteral("cxtxtdt5"), caption, next,
                     AccountPickRequest{e.account}, QStringLiteral("btn13"), QStringLiteral("选择账户"),
                     pickedFocus);
}

QList<HeaderBox> SettlementBoxes() {
    // Enter runs 结算金额 (cxclcdt3) → 优惠金额 (cxclcdt4) → cxtxtdt5, the account box's control.
    return {PlainBox(HeaderRole::Paid, QStringLiteral("cxclcdt3"), QStringLiteral("结算金额"),
                     QStringLiteral("cxclcdt4")),
            PlainBox(HeaderRole::Discount, QStringLiteral("cxclcdt4"), QStringLiteral("优惠金额"),
                     QStringLiteral("cxtxtdt5"))};
}

HeaderBox StrategyBox(int mode, const QString& button, const QString& next, const QString& section,
                      const QString& key) {
    // Combo cbb2; section and key in the request are where the picker keeps the default that
    // FormShow later restores into this combo.
    HeaderBox b =
        PickerBox(HeaderRole::Strategy, QStringLiteral("cbb2"), QStringLiteral("价格策略"), next,
                  StrategyPickRequest{mode, false, section, key}, button, QStringLiteral("选择价格策略"));
    b.listSql = QStringLiteral("select jgcl from t_price_cl");
    return b;
}

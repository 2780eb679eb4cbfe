#include "documents/f_buy_rk.h"

#include "platform/modal.h"
#include "rules/goodsin.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

const QString kCode = QStringLiteral("cxtxtdt4");
const QString kNoSupplier = QStringLiteral("请选择输入供货单位");

} // namespace

Tt_buy_rk::Tt_buy_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_buy_rk"));
}

DocumentKind Tt_buy_rk::Kind() {
    DocumentKind k;
    k.title = QStringLiteral("采购入库单");
    k.tipPanel = QStringLiteral("RzGroupBox2");
    k.posting = &GoodsInPosting(GoodsInKind::Purchase);
    k.lines = &Tt_dm::buyrk;
    k.section = QStringLiteral("BUYRK");
    k.printKey = QStringLiteral("BUGPRINTS");
    k.templateName = QStringLiteral("购进入库");
    k.searchModes = SearchModes(true);

    HeaderBox warehouse = PickerBox(HeaderRole::Warehouse, QStringLiteral("cbb1"), QStringLiteral("存放仓库"),
                                    kCode, {QStringLiteral("Tt_flwh"), &flwh_mode, 6}, QStringLiteral("btn9"),
                                    QStringLiteral("选择存放仓库"));
    warehouse.listSql = QStringLiteral("select store from t_store_info");
    k.header = {
        {PickerBox(HeaderRole::Partner, QStringLiteral("cxtxtdt1"), QStringLiteral("供货单位"),
                   QStringLiteral("cxtxtdt3"), {QStringLiteral("Tt_company_info"), &companyinfo_mode, 1},
                   QStringLiteral("btn2"), QStringLiteral("选择供货单位")),
         PickerBox(HeaderRole::Handler, QStringLiteral("cxtxtdt3"), QStringLiteral("经办人"),
                   QStringLiteral("cbb1"), {QStringLiteral("Tt_user_info"), &userinfo_mode, 1},
                   QStringLiteral("btn3"), QStringLiteral("选择经办人")),
         warehouse},
        {PlainBox(HeaderRole::Paid, QStringLiteral("cxclcdt3"), QStringLiteral("结算金额"),
                  QStringLiteral("cxclcdt4")),
         PlainBox(HeaderRole::Discount, QStringLiteral("cxclcdt4"), QStringLiteral("优惠金额"),
                  QStringLiteral("cxtxtdt5")),
         PickerBox(HeaderRole::Account, QStringLiteral("cxtxtdt5"), QStringLiteral("付款账户"), kCode,
                   {QStringLiteral("Tt_yh_detail"), &yhdetail_mode, 2}, QStringLiteral("btn13"),
                   QStringLiteral("选择账户"))},
        {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
         PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode)}};

    k.columns = LineColumns(QStringLiteral("数量"), QStringLiteral("进价"));
    k.footers = LineFooters(true);
    k.addCaption = QStringLiteral("加入入库单");
    k.goods = {QStringLiteral("Tt_goods_info"), &goodsinfo_mode, 1};
    k.lineEditor = {QStringLiteral("Tt_xg"), &xg_mode, 1};
    k.postCaption = QStringLiteral("审核入库(F8)");
    k.voidQuestion = QStringLiteral("确定作废本次入库单据吗？");
    k.histories = {{QStringLiteral("btn14"),
                    QStringLiteral(" 应付历史"),
                    kNoSupplier,
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 4},
                    {}},
                   {QStringLiteral("btn15"),
                    QStringLiteral("采购明细 "),
                    kNoSupplier,
                    QStringLiteral("采购进货明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_buy_detail"), &buydetail_mode, 6},
                    {}}};
    k.printClickFocusesCode = true;
    return k;
}

REGISTER_WINDOW(Tt_buy_rk)

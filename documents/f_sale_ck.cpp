/*
 * Builds both wholesale documents from one function. WholesaleDocument picks kIssue or kReturn by
 * kind, then builds the shared header, grid, picker settings and history buttons. Only the issue
 * limits the picker to its warehouse and checks goods lookup. Tt_sale_ck::Kind here and
 * Tt_sale_th::Kind elsewhere each call it with their own kind.
 */
#include "documents/f_sale_ck.h"

#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// All date, remark, strategy, account and (for the issue) warehouse boxes pass this one box name.
const QString kCode = QStringLiteral("cxtxtdt4");

// Where the issue and the return differ.
struct WholesaleTexts {
    const char* window;
    const char* tipPanel;
    const char* partner;
    const char* warehouse;
    const char* account;
    const char* price;
    const char* noPartner;
    const char* goodsMessage;
    int strategyMode;
    const char* strategyButton;
    const char* strategySection;
    const char* strategyKey;
    // post and design name controls. The two tables swap buttons between them: the issue posts
    // with btn15 and designs with btn14, while the return posts with btn14, designs with btn12 and
    // uses btn15 for its strategy.
    const char* post;
    const char* design;
    // The values each history button passes with its detail window: 5 and 4 for the issue, 6 and 5
    // for the return.
    int linesMode, receivablesMode;
};

constexpr WholesaleTexts kIssue{"Tt_sale_ck",
                                "RzGroupBox6",
                                "购货单位",
                                "出货仓库",
                                "收款账户",
                                "出库单价",
                                "请选择输入采购单位",
                                "正在出库商品：[",
                                2,
                                "btn12",
                                "SALECK",
                                "JIAGECELUE",
                                "btn15",
                                "btn14",
                                5,
                                4};
constexpr WholesaleTexts kReturn{"Tt_sale_th",
                                 "RzGroupBox7",
                                 "退回单位",
                                 "退回仓库",
                                 "付款账户",
                                 "退回单价",
                                 "请选择输入退回单位",
                                 "正在入库商品：[",
                                 5,
                                 "btn15",
                                 "SALE",
                                 "XSTHJIAGECELUE",
                                 "btn14",
                                 "btn12",
                                 6,
                                 5};

// The tables hold UTF-8 literals; every field is turned into a QString through this one helper.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

Tt_sale_ck::Tt_sale_ck(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_sale_ck"));
}

DocumentKind Tt_sale_ck::Kind() {
    return WholesaleDocument(WholesaleKind::Issue);
}

DocumentKind WholesaleDocument(WholesaleKind which) {
    const bool issue = which == WholesaleKind::Issue;
    const WholesaleTexts& t = issue ? kIssue : kReturn;
    const CatalogueEntry& e = CatalogueEntryOf(Text(t.window));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = Text(t.tipPanel);
    // WholesalePosting takes the same kind, so the posting always matches the texts chosen above.
    k.posting = &WholesalePosting(which);
    k.searchModes = SearchModes(false);
    const QString partner = Text(t.partner);
    const QString warehouse = Text(t.warehouse);
    // The partner and warehouse hints are 选择 plus their captions, for example 选择购货单位 for the
    // issue. The warehouse's last argument is kCode for the issue and cxclcdt1 for the return.
    k.header = {{PartnerBox(e, partner, QStringLiteral("cxtxtdt3"), QStringLiteral("选择") + partner),
                 HandlerBox(e, QStringLiteral("cbb1")),
                 WarehouseBox(e, warehouse, kCode, QStringLiteral("选择") + warehouse,
                              issue ? kCode : QStringLiteral("cxclcdt1"))},
                {PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode),
                 PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
                 StrategyBox(t.strategyMode, Text(t.strategyButton), kCode, Text(t.strategySection),
                             Text(t.strategyKey))},
                SettlementBoxes() << AccountBox(e, Text(t.account), kCode)};
    k.columns = LineColumns(QStringLiteral("数量"), Text(t.price));
    k.footers = LineFooters(true);
    // Only the wholesale documents here set this flag.
    k.lineRemarkFromGoods = true;
    // The issue lists the goods of its warehouse and refuses those forbidden for sale, the return those
    // stopped; both propose the strategy's price.
    k.goods->storeOnly = issue;
    // The issue refuses goods forbidden for sale and the return refuses stopped goods; neither
    // refuses both.
    k.goods->refusals = {issue ? GoodsRefusal::SaleForbidden : GoodsRefusal::Stopped};
    k.goods->price = GoodsPriceRule::Strategy;
    k.goodsMessage = Text(t.goodsMessage);
    k.lineEditor.refresh = LineRefresh::BeforeMessage;
    // Only the issue gets a check; the return keeps whatever CatalogueKind put in lookupCheck. The
    // warehouse is tested before the strategy, so with both empty the warehouse refusal comes
    // first.
    if (issue)
        k.lookupCheck = [](const DocumentHeader& h) -> std::optional<Refusal> {
            if (h.store.isEmpty()) return Refusal{QStringLiteral("请选择出货仓库"), HeaderRole::Warehouse};
            if (h.strategy.isEmpty())
                return Refusal{QStringLiteral("请选择销售出库的价格策略"), HeaderRole::Strategy};
            return std::nullopt;
        };
    k.postControl = Text(t.post);
    k.designControl = Text(t.design);
    // Both buttons show the same noPartner text, and each passes its own value from the table.
    k.histories = {{QStringLiteral("btn16"),
                    QStringLiteral("销售明细 "),
                    Text(t.noPartner),
                    QStringLiteral("销售出库明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_sale_detail"), &saledetail_mode, t.linesMode},
                    {}},
                   {QStringLiteral("btn17"),
                    QStringLiteral(" 应收历史"),
                    Text(t.noPartner),
                    QStringLiteral("应收明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_ys_detail"), &ysdetail_mode, t.receivablesMode},
                    {}}};
    return k;
}

REGISTER_WINDOW(Tt_sale_ck)

#include "documents/f_yd_rk.h"

#include "documents/f_buy_rk.h"
#include "platform/modal.h"
#include "rules/goodsin.h"
#include "rules/stockmodel.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_yd_rk::Tt_yd_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_yd_rk"));
}

// The purchase receipt with its differences: work table, texts and settings, the modes that name this
// window to its pickers, a cost basis for the proposed price, no partner needed for the payables history,
// another order of the posting's checks (its PostingKind) and of some Enter moves.
DocumentKind Tt_yd_rk::Kind() {
    DocumentKind k = Tt_buy_rk::Kind();
    k.title = QStringLiteral("其它方式入库单");
    k.tipPanel = QStringLiteral("rzgrpbx2");
    k.posting = &GoodsInPosting(GoodsInKind::Other);
    k.lines = &Tt_dm::ydrk;
    k.section = QStringLiteral("YDRK");
    k.printKey = QStringLiteral("YDRKPRINTS");
    k.templateName = QStringLiteral("异动入库");
    k.firstItemsWithoutSettings = true;

    k.box(HeaderRole::Partner)->picker.value = 8;
    HeaderBox* handler = k.box(HeaderRole::Handler);
    handler->picker.value = 16;
    HeaderBox* warehouse = k.box(HeaderRole::Warehouse);
    warehouse->picker.value = 14;
    HeaderBox* account = k.box(HeaderRole::Account);
    account->picker.value = 8;
    account->next = QStringLiteral("cxtxtdt2");
    HeaderBox* remark = k.box(HeaderRole::Remark);
    remark->caption = QStringLiteral("异动原因");
    HeaderBox* date = k.box(HeaderRole::Date);
    date->next = QStringLiteral("cxclcdt4");
    HeaderBox costBasis = PlainBox(HeaderRole::CostBasis, QStringLiteral("cbb2"),
                                   QStringLiteral("默认价格策略"), QStringLiteral("cxtxtdt4"));
    costBasis.items = QStringList{kCostBasisMovingAverage, kCostBasisLatestPurchase};
    costBasis.remembered = QStringLiteral("JIAGECELUE");
    k.header = {k.header[0], {*remark, costBasis, *date}, k.header[1]};

    k.addCaption = QStringLiteral("加入异动单");
    k.goods.value = 11;
    k.lookupCheck = [](const DocumentHeader& h) -> std::optional<Refusal> {
        // The average cost the picker proposes is the warehouse's.
        if (CostBasisOf(h.costBasis) == CostBasis::MovingAverage && h.store.isEmpty())
            return Refusal{QStringLiteral("请选择一个取平均价格策略的有效【入库仓库】"),
                           QStringLiteral("cbb1")};
        return std::nullopt;
    };
    k.lineEditor.value = 11;
    k.postCaption = QStringLiteral("异动审核(F8)");
    k.histories = {{QStringLiteral("btn14"),
                    QStringLiteral(" 应付历史"),
                    {},
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 6},
                    {}},
                   {QStringLiteral("btn15"),
                    QStringLiteral("异动明细 "),
                    {},
                    {},
                    RefusalEnding::A,
                    {},
                    QStringLiteral("N536Click")}};
    k.gridEnterEdits = true;
    k.printClickFocusesCode = false;
    return k;
}

REGISTER_WINDOW(Tt_yd_rk)

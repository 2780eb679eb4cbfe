/*
 * Describes the price-adjustment document and enforces its sign rule. Kind() builds it from the
 * catalogue entry: a header of supplier, handler, remark and date boxes, then the settlement boxes
 * plus a payment account; lines picked from posted purchase lines; and posting through
 * PriceAdjustPosting. Kind() runs inside the constructor's base initializer, before the window
 * exists, so it may read only the catalogue. The event filter keeps the two settlement amount
 * boxes from being left holding a negative number.
 */
#include "documents/f_bill_zk.h"

#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>

#include "platform/decimal.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/priceadjust.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// One control name passed to the handler, remark, date and account boxes alike, so changing it
// changes all four.
const QString kCode = QStringLiteral("cxtxtdt4");

} // namespace

Tt_bill_zk::Tt_bill_zk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_bill_zk"));
}

DocumentKind Tt_bill_zk::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_bill_zk"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("rzgrpbx24");
    k.posting = &PriceAdjustPosting();
    k.searchModes = SearchModes(true);
    k.header = {
        {PartnerBox(e, QStringLiteral("供货单位"), QStringLiteral("cxtxtdt3"),
                    QStringLiteral("选择供货单位")),
         HandlerBox(e, kCode, QStringLiteral("cxtxtdt3")),
         PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
         PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode)},
        SettlementBoxes() << AccountBox(e, QStringLiteral("付款账户"), kCode, QStringLiteral("cxtxtdt5"))};
    k.columns = LineColumns(QStringLiteral("采购数量"), QStringLiteral("差价"));
    // Whatever LineColumns puts last is overwritten by the warehouse column, 70 wide, so the grid
    // shows each line's store in that slot.
    k.columns.last() = GridColumn{QStringLiteral("store"), QStringLiteral("仓库"), 70, {}};
    // Three footers: the total, a record count kept on goodsid that starts out reading "记录:0", and
    // the amount.
    k.footers = {{QStringLiteral("total")},
                 {QStringLiteral("goodsid"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                 {QStringLiteral("amount")}};
    k.priceCaption = QStringLiteral("差价");
    k.zeroQuantity = QStringLiteral("调整数量为0,该商品不需要进行调价操作！");
    k.zeroPrice = QStringLiteral("差价为0,该商品不需要进行调价操作！");
    k.signlessSettlement = true;
    k.lineRemarkFromGoods = true;
    // Its lines are picked from the posted purchase lines (buydetail_mode 8), each kept in its warehouse.
    k.purchaseLines = PurchaseLinePickRequest{.mode = 8};
    k.lineEditor.priceCaption = QStringLiteral("差价");
    k.lineEditor.remark = LineRemark::Empty;
    k.lineEditor.lineStore = true;
    k.lineEditor.refresh = LineRefresh::BeforeMessage;
    return k;
}

bool Tt_bill_zk::eventFilter(QObject* watched, QEvent* event) {
    // The two amounts are entered without a sign: leaving either with a negative one says so and stays in it.
    // A message box or another window taking the focus is no leaving.
    static const QHash<QString, QString> refusals = {
        {QStringLiteral("cxclcdt3"), QStringLiteral("结算金额输入正数即可")},
        {QStringLiteral("cxclcdt4"), QStringLiteral("优惠金额输入正数即可")}};
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only a focus-out from a line edit in this window whose name is one of the two is checked, so
    // same-named boxes in other windows pass untouched.
    if (event->type() == QEvent::FocusOut && box && box->window() == this &&
        refusals.contains(box->objectName())) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const std::optional<double> value = ReadDecimal(box->text());
        // ReadDecimal yields nothing for text it cannot read, so empty or non-numeric text may
        // leave; "-5" reads as -5, is refused and the focus returns.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && value && *value < 0) {
            Msg().showMessage(refusals.value(box->objectName()));
            box->setFocus();
        }
    }
    // The event is always passed on, refused or not, and the base filter's answer is returned.
    return DocumentWindow::eventFilter(watched, event);
}

REGISTER_WINDOW(Tt_bill_zk)

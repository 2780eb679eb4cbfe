/*
 * Describes the 采购明细 line list as a LineListKind, which LineListWindow turns into columns, footers
 * and per-mode openings, and adds a picker on top of it. When a PurchaseLinePickRequest is
 * present, firstQuery skips the normal opening. It shows btn1, retitles the window and lists the
 * receipt lines that the request's search matches, and showing the window then puts focus in the
 * grid. btn1 or a double click hands the current line's goods, store and quantity back through
 * HandOver, and refuses when there is no line.
 */
#include "reports/f_buy_detail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"

namespace {

const QString kPurchase = QStringLiteral("购进入库");

} // namespace

Tt_buy_detail::Tt_buy_detail(QWidget* parent)
    : LineListWindow(Kind(), parent), Picker(&DefaultRequestOf<PurchaseLinePickRequest>) {
    // The button is found by name; without one, a double click still hands the line over through
    // drillDown.
    if (auto* choose = findChild<QPushButton*>(QStringLiteral("btn1")))
        connect(choose, &QPushButton::clicked, this, &Tt_buy_detail::btn1Click);
}

LineListKind Tt_buy_detail::Kind() {
    using P = LineListOpening::Period;
    const QString detaildetail = QStringLiteral("detaildetail");
    const QString partner = QStringLiteral("companyinfo=:c");
    const QString partnerBox = QStringLiteral("cxtxtdt1");
    LineListKind k;
    k.title = QStringLiteral("采购明细");
    k.types = {kPurchase, QStringLiteral("购进退货")};
    k.mode = &buydetail_mode;
    k.templateName = QStringLiteral("采购明细");
    k.searchKey = QStringLiteral("BUYDETAILCHAXUN");
    k.searchCaption = QStringLiteral("汇总方式:");
    k.toolCaption = QStringLiteral("选择商品");
    k.columns << ReportText(QStringLiteral("store"), QStringLiteral("存放仓库"))
              << ReportNumber(QStringLiteral("total"), QStringLiteral("数量"))
              << ReportNumber(QStringLiteral("price"), QStringLiteral("进价"))
              << ReportNumber(QStringLiteral("amount"), QStringLiteral("金额")) << LineListTail(QStringLiteral("供应商"));
    k.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
                 ReportSum(QStringLiteral("amount"))};
    k.emptyId = EmptyIdSearch::ExactZero;
    k.openingWait = QStringLiteral("正在查询数据！请稍候...");
    // Each opening pairs a buydetail_mode value with how the period is set; the Opener entries
    // also name a condition, the query to read and that query's field.
    k.openings = {
        {1, P::Today},
        {2, P::Opener, QStringLiteral("goodsid=:c"), detaildetail, QStringLiteral("goodsid")},             // 采购进货排行
        {3, P::Opener, QStringLiteral("companyid=:c"), detaildetail, QStringLiteral("companyid")},         // 供应商采购汇总
        {4, P::Opener, QStringLiteral("jbrid=:c"), QStringLiteral("jbrdetail"), QStringLiteral("userid")}, // 经办人采购汇总
        // The purchase return, the purchase receipt and the purchase order: that supplier's lines of any date.
        {5, P::AllDates, partner, {}, {}, partnerBox},
        {6, P::AllDates, partner, {}, {}, partnerBox},
        {7, P::AllDates, partner, {}, {}, partnerBox},
    };
    return k;
}

bool Tt_buy_detail::picking() const {
    return requestAs<PurchaseLinePickRequest>().has_value();
}

void Tt_buy_detail::showEvent(QShowEvent* event) {
    LineListWindow::showEvent(event);
    if (picking()) cxgrd1->view()->setFocus(Qt::OtherFocusReason);
}

void Tt_buy_detail::firstQuery() {
    // The choose button shows only while picking, and is hidden again for the ordinary modes.
    if (auto* choose = findChild<QPushButton*>(QStringLiteral("btn1"))) choose->setVisible(picking());
    if (!picking()) {
        LineListWindow::firstQuery();
        return;
    }
    const QString title = QStringLiteral("调价商品");
    cxlbl5->setText(title);
    setWindowTitle(title);
    guarded([&] {
        const PurchaseLinePickRequest q = *requestAs<PurchaseLinePickRequest>();
        // A code of ab becomes %ab%, so pinyin and name match anywhere in the text, while barcode
        // and own code must match whole.
        const QString like = QLatin1Char('%') + q.code + QLatin1Char('%');
        QStringList conditions;
        SqlParams params;
        switch (q.field) {
        case GoodsSearch::Barcode:
            conditions << QStringLiteral("tm=:c");
            params.append({QStringLiteral("c"), q.code});
            break;
        case GoodsSearch::Pinyin:
            conditions << QStringLiteral("pym like :c");
            params.append({QStringLiteral("c"), like});
            break;
        case GoodsSearch::Name:
            conditions << QStringLiteral("goods like :c");
            params.append({QStringLiteral("c"), like});
            break;
        case GoodsSearch::OwnCode:
            conditions << QStringLiteral("zbtm=:c");
            params.append({QStringLiteral("c"), q.code});
            break;
        case GoodsSearch::Id:
            // An empty code lists every purchase line.
            if (!q.code.isEmpty()) {
                conditions << QStringLiteral("goodsid=:c");
                // Text that is not a number converts to 0 here, which searches for goodsid 0.
                params.append({QStringLiteral("c"), q.code.toLongLong()});
            }
            break;
        default:
            // An unknown search field leaves the grid closed instead of listing everything.
            data().close();
            return;
        }
        ReportDescription receipts = description();
        // Receipts only: the where is replaced by the 购进入库 condition alone, so returns drop out
        // and no period parameters are bound.
        receipts.where = ReportTypeCondition({kPurchase});
        openQuery(ReportQuery(receipts).statement(conditions), params);
    });
}

void Tt_buy_detail::drillDown() {
    // Only the picker chooses; the other modes have no drill-down.
    if (picking()) btn1Click();
}

void Tt_buy_detail::btn1Click() {
    guarded([this] {
        DataSet& lines = data();
        // With no rows there is nothing to hand over, so the search box takes focus for another
        // try.
        if (!lines.active() || lines.isEmpty()) {
            Msg().showMessage(QStringLiteral("请选择有效调价商品！"));
            cxtxtdt1->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The current row supplies the goods id, name, store and quantity, sent together with
        // pickMode().
        HandOver(this, PurchaseLinePick{pickMode(), lines.field(QStringLiteral("goodsid")).asInteger(),
                                        lines.field(QStringLiteral("goods")).asString(),
                                        lines.field(QStringLiteral("store")).asString(),
                                        lines.field(QStringLiteral("total")).asFloat()});
    });
}

REGISTER_WINDOW(Tt_buy_detail)

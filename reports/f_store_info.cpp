/*
 * Builds 单据目录, the document-header register over a period with type boxes, and opens it by
 * storeinfo_mode. It can show the whole period, the period's retail documents, one settlement's
 * tickets, or a single document named by another window's current row. A double click opens the
 * document's lines in Tt_bill_detail mode 2, which reads bseqid from this window's billheader
 * query. btn2 reprints the current document, as a receipt for retail types or through the print
 * template that ReprintTemplate chooses.
 */
#include "reports/f_store_info.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "data/f_dm.h"
#include "reports/documenttypes.h"
#include "rules/receipt.h"
#include "rules/session.h"
#include "ui/reportbuttons.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The shared query whose current row names the document, for the modes that open on one.
struct OneDocument {
    // mode is a storeinfo_mode value; query names the query whose bseqid is read.
    int mode;
    const char* query;
};
// Modes 4 to 9 have one entry each, and several of them read the same query; mode 10 is handled
// apart.
constexpr OneDocument kOneDocument[] = {{4, "jsdetaildetail"}, {5, "jsdetaildetail"}, {6, "szdetaildetail"},
                                        {7, "jsdetaildetail"}, {8, "yfjsdetail"},     {9, "ysjsdetail"}};

} // namespace

ReportDescription Tt_store_info::Description() {
    ReportDescription d;
    d.title = QStringLiteral("单据目录");
    d.query = QStringLiteral("billheader");
    d.sql = QStringLiteral("select * from t_header");
    // The period bounds :a and :b come from periodParams in modes 1 to 3.
    d.where = QStringLiteral("(fsrq between :a and :b)");
    const QString money = QStringLiteral("0.00");
    d.columns = {
        ReportText(QStringLiteral("bseqid"), QStringLiteral("流水号"), 60),
        ReportText(QStringLiteral("ywlx"), QStringLiteral("业务类型"), 70),
        ReportText(QStringLiteral("companyinfo"), QStringLiteral("往来单位"), 120),
        ReportNumber(QStringLiteral("amount"), QStringLiteral("金额"), money, 70),
        ReportNumber(QStringLiteral("xjje"), QStringLiteral("现金"), money, 60),
        ReportNumber(QStringLiteral("ylje"), QStringLiteral("银联"), money, 60),
        ReportNumber(QStringLiteral("czje"), QStringLiteral("充值"), money, 60),
        ReportNumber(QStringLiteral("mlje"), QStringLiteral("抹零优惠"), money, 60),
        ReportText(QStringLiteral("zdzk"), QStringLiteral("整单折扣"), 60),
        ReportNumber(QStringLiteral("zkje"), QStringLiteral("折扣金额"), money, 60),
        ReportNumber(QStringLiteral("ssje"), QStringLiteral("实收"), money, 60),
        ReportNumber(QStringLiteral("zlje"), QStringLiteral("找零"), money, 60),
        ReportText(QStringLiteral("store"), QStringLiteral("仓库"), 70),
        ReportText(QStringLiteral("name"), QStringLiteral("经办人"), 60),
        ReportText(QStringLiteral("card"), QStringLiteral("卡号"), 80),
        GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效时间"), 130, QStringLiteral("datetime")},
        ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    };
    // The count is taken on the partner column, beside sums of every money column.
    d.footers = {ReportCount(QStringLiteral("companyinfo"))};
    for (const char* f : {"amount", "xjje", "ylje", "czje", "mlje", "zkje", "ssje", "zlje"})
        d.footers << ReportSum(QLatin1String(f));
    d.templateName = QStringLiteral("单据目录");
    d.drill = {QStringLiteral("Tt_bill_detail"), QStringLiteral("单据明细"), RefusalEnding::A, &billdetail_mode, 2};

    d.kindCaption = QStringLiteral("单据类型:");
    d.kindColumn = QStringLiteral("ywlx");
    // The type boxes filter on the ywlx column.
    d.kindBoxes = DocumentTypeBoxes();

    d.searchKey = QStringLiteral("STOREINFOCHAXUN");
    d.searchFields = {{QStringLiteral("按[往来单位]"), QStringLiteral("companyinfo")},
                      {QStringLiteral("按[流水号]"), QStringLiteral("bseqid"), true},
                      {QStringLiteral("按[仓库]"), QStringLiteral("store")},
                      {QStringLiteral("按[经办人]"), QStringLiteral("name")}};
    d.searchCaption = QStringLiteral("查询方式:");
    d.gridHint = QStringLiteral("双击查看单据明细");
    d.searchLabel = QStringLiteral("lbl4");
    d.largeSearchLabel = true;
    d.searchWaits = true;
    d.tipPanel = QStringLiteral("rzgrpbx16");
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    return d;
}

Tt_store_info::Tt_store_info(QWidget* parent) : ReportWindow(Description(), parent) {
    btn2 = formrows::Button("btn2", QStringLiteral("票据补打"), pnl2);
    // Put in front of pnl2's other widgets; the cast needs a horizontal layout there.
    static_cast<QHBoxLayout*>(pnl2->layout())->insertWidget(0, btn2);
    connect(btn2, &QPushButton::clicked, this, &Tt_store_info::btn2Click);
}

void Tt_store_info::firstQuery() {
    // Any other mode runs nothing: the grid shows what the shared query holds.
    if (storeinfo_mode < 1 || storeinfo_mode > 10) return;
    guarded([this] {
        if (storeinfo_mode == 1) {
            // Mode 1 lists every type in the period.
            openQuery(statement({}), periodParams());
            return;
        }
        // Modes 2 and 3 keep only the retail sales and returns of the period.
        if (storeinfo_mode <= 3) {
            openQuery(statement({ReportTypeCondition({QStringLiteral("零售出库"), QStringLiteral("零售退回")})}),
                      periodParams());
            return;
        }
        if (storeinfo_mode == 10) {
            // The wait box shows until this branch returns.
            WaitBox wait(QStringLiteral("正在打开结算单据目录，请稍候..."));
            // A settlement's tickets carry its time; without a settlement row nothing matches.
            const Field at = OpenerField(QStringLiteral("qxjb"), QStringLiteral("fsrq"));
            openQuery(bareStatement({QStringLiteral("qxfsrq=:a")}),
                      {{QStringLiteral("a"), at.isNull() ? QVariant() : QVariant(at.asDateTime())}});
            return;
        }
        // Modes 4 to 9 each match exactly one entry, so one query is opened.
        for (const OneDocument& o : kOneDocument) {
            if (o.mode != storeinfo_mode) continue;
            // An opener without a row names document 0, which no header has.
            const Field id = OpenerField(QLatin1String(o.query), QStringLiteral("bseqid"));
            openQuery(bareStatement({QStringLiteral("bseqid=:a")}),
                      {{QStringLiteral("a"), id.isNull() ? 0 : id.asInteger()}});
        }
    });
}

void Tt_store_info::btn2Click() {
    // With no current row there is nothing to reprint.
    if (!data().active() || data().currentIndex() < 0) return;
    // The type and the id are read once from the current row and used by both branches.
    const QString kind = data().field(QStringLiteral("ywlx")).asString();
    const qint64 bseqid = data().field(QStringLiteral("bseqid")).asInteger();
    guarded([&] {
        if (kind == QStringLiteral("零售出库") || kind == QStringLiteral("零售退回")) {
            // Retail documents reprint as a receipt over the data module's connection, captioned
            // with the signed-in operator.
            ReprintReceipt(t_dm->con1, bseqid, Login().operatorCaption());
            return;
        }
        // The lines go into the shared query detail, so the register's row stays where it is.
        const QString name = ReprintTemplate(kind);
        // Types without a template print nothing and show nothing.
        if (!name.isEmpty()) PrintPostedDocument(name, this)(int(bseqid));
    });
}

// Maps a business type to its print template name. 盘点盈亏 prints with 库存盈亏, the thirteen listed
// types print with a template of their own name, and any other type, retail ones included, gets an
// empty name.
QString Tt_store_info::ReprintTemplate(const QString& kind) {
    static const QStringList templated = {
        QStringLiteral("期初入库"), QStringLiteral("异动出库"), QStringLiteral("异动入库"), QStringLiteral("采购订单"),
        QStringLiteral("购进调价"), QStringLiteral("销售订单"), QStringLiteral("异动移入"), QStringLiteral("异动移出"),
        QStringLiteral("购进入库"), QStringLiteral("购进退货"), QStringLiteral("销售出库"), QStringLiteral("销售退回"),
        QStringLiteral("库存报溢")};
    if (kind == QStringLiteral("盘点盈亏")) return QStringLiteral("库存盈亏");
    return templated.contains(kind) ? kind : QString();
}

REGISTER_WINDOW(Tt_store_info)

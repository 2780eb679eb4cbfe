/*
 * Opens 单据明细 on the line description it shares with goods tracking, keeping the first search
 * field, and picks its rows by billdetail_mode: 1 lists the lines of the period, 2 lists the lines
 * of one document, and any other value opens nothing.
 */
#include "reports/f_bill_detail.h"

#include "reports/documenttypes.h"
#include "ui/modes.h"
#include "ui/openers.h"

ReportDescription Tt_bill_detail::Description() {
    ReportDescription d = DocumentLinesDescription(QStringLiteral("单据明细"), QStringLiteral("BILLDETAILCHAXUN"), false);
    d.saveFirstSearchField = true;
    return d;
}

Tt_bill_detail::Tt_bill_detail(QWidget* parent) : ReportWindow(Description(), parent) {}

void Tt_bill_detail::firstQuery() {
    guarded([this] {
        if (billdetail_mode == 1) {
            openQuery(statement({}), periodParams());
        } else if (billdetail_mode == 2) {
            // The register's period shows, the document alone is listed.
            copyPeriodFrom(parentWidget());
            const Field id = OpenerField(QStringLiteral("billheader"), QStringLiteral("bseqid"));
            // With no current register row the id is null, so document 0 is asked for.
            openQuery(bareStatement({QStringLiteral("bseqid=:a")}), {{QStringLiteral("a"), id.isNull() ? 0 : id.asInteger()}});
        }
    });
}

REGISTER_WINDOW(Tt_bill_detail)

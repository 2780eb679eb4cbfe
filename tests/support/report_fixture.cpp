#include "support/report_fixture.h"

#include <QLabel>

void ReportTest::expectDrillsRefused(const QList<Refusal>& cases) {
    for (const Refusal& c : cases) {
        std::unique_ptr<ReportWindow> w = c.summary();
        w->show();
        DoubleClickRow(w->cxgrd1, 0, 1);
        EXPECT_EQ(msgs.texts(), QStringList{c.refusal}) << w->cxlbl5->text().toStdString();
        EXPECT_TRUE(modals.opened.isEmpty());
        msgs.clear();
    }
}

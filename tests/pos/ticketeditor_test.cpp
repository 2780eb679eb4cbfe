#include <QLineEdit>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "pos/f_sale_ls_th.h"
#include "pos/login.h"
#include "support/harness.h"

namespace {

using Rows = QList<QStringList>;

class TicketLayoutTest : public AppTest {
protected:
    // Where a control stands in the window.
    static QRect At(QWidget* window, const QString& name) {
        QWidget* c = FindControl(window, name);
        return c ? QRect(c->mapTo(window, QPoint()), c->size()) : QRect();
    }
    // Each row's controls side by side from left to right, and each row below the one before; the first row
    // below `below`, when one is named.
    static void ExpectRows(QWidget* window, const Rows& rows, const QString& below = {}) {
        int top = below.isEmpty() ? 0 : At(window, below).bottom();
        for (const QStringList& row : rows) {
            int bottom = top;
            for (int i = 0; i < row.size(); ++i) {
                const QRect r = At(window, row[i]);
                EXPECT_TRUE(FindControl(window, row[i])->isVisible()) << row[i].toStdString();
                EXPECT_GT(r.top(), top) << row[i].toStdString() << " is not below the row before";
                if (i > 0) {
                    const QRect left = At(window, row[i - 1]);
                    EXPECT_GT(r.left(), left.right())
                        << row[i].toStdString() << " is not right of " << row[i - 1].toStdString();
                    EXPECT_TRUE(r.top() <= left.bottom() && left.top() <= r.bottom())
                        << row[i].toStdString() << " is not in the row of " << row[i - 1].toStdString();
                }
                bottom = std::max(bottom, r.bottom());
            }
            top = bottom;
        }
    }
};

// What the two windows share stands where each window's own layout puts it: the member's boxes in its order,
// the totals in a row under the entry bar or at the head of the right column, settling first or last, the
// drawer and report buttons in the right column or in the bar under the entry bar, and 退出 at the foot of
// the column or of the window.
TEST_F(TicketLayoutTest, TheCounterAndTheReturnLayOutTheSharedControlsEachTheirOwnWay) {
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        Rows head;          // left to right, captions or boxes
        QStringList column; // the right column, top to bottom
        Rows underEntry;    // the rows under the entry bar
        QColor totals;
    } cases[] = {
        {"counter",
         [] { return std::make_unique<TFrmLogin>(); },
         {{"cxlbl1", "cxlbl6", "cxlbl2", "cxlbl3", "cxlbl4"}, {"cxlbl7", "cxlbl9", "cxlbl10", "cxlbl8"}},
         {"rzbtbtn1", "rzbtbtn2", "rzbtbtn5", "rzbtbtn4", "RzBitBtn1", "RzBitBtn2", "RzBitBtn3", "RzBitBtn5",
          "RzBitBtn4", "RzBitBtn6", "rzbtbtn8", "rzbtbtn9", "rzbtbtn10", "rzbtbtn11", "rzbtbtn6", "rzbtbtn13",
          "rzbtbtn3", "btn1"},
         {{"cxlbl13", "cxtxtdt8", "cxlbl16", "cxtxtdt9", "cxlbl11", "lbl5", "cxlbl12", "lbl6"},
          {"lbl4", "cxchckbx1", "cxchckbx2", "cxchckbx3"}},
         Qt::red},
        {"return",
         [] { return std::make_unique<Tt_sale_ls_th>(); },
         {{"cxlbl1", "cxlbl2", "cxlbl3", "cxlbl6", "cxlbl4"}, {"cxtxtdt3", "cbb2", "cxtxtdt5", "cxdtdt1"}},
         {"cxlbl13", "cxtxtdt8", "cxlbl16", "cxtxtdt9", "rzbtbtn2", "rzbtbtn5", "rzbtbtn4", "rzbtbtn1"},
         {{"RzBitBtn3", "RzBitBtn5", "RzBitBtn6", "rzbtbtn8", "rzbtbtn9", "cxchckbx1", "cxchckbx3"},
          {"rzbtbtn3", "btn1"}},
         Qt::blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> w = c.make();
        w->show();
        ExpectRows(w.get(), c.head, "cxlbl5");
        QWidget* column = FindControl(w.get(), "pnl5");
        EXPECT_GT(At(w.get(), "pnl5").left(), At(w.get(), "cxgrd1").right());
        Rows stacked;
        for (const QString& name : c.column) {
            EXPECT_TRUE(column->isAncestorOf(FindControl(w.get(), name))) << name.toStdString();
            stacked << QStringList{name};
        }
        ExpectRows(w.get(), stacked);
        ExpectRows(w.get(), c.underEntry, "pnl3");
        for (const char* total : {"cxtxtdt8", "cxtxtdt9"}) {
            const auto* box = Control<QLineEdit>(w.get(), total);
            EXPECT_EQ(box->palette().color(QPalette::Text), c.totals) << total;
            EXPECT_GE(box->font().pixelSize(), 28) << total;
        }
    }
}

} // namespace

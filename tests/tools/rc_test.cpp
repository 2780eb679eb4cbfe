/*
 * Tests the schedule window against six seeded entries that straddle the day of 2024-03-31. The
 * first test checks which entries the list shows under rc_mode 1, after the start box is widened,
 * and under rc_mode 2 with a reminder span. The second drives adding, changing and deleting
 * through the editor dialog's script and the recorded message answers. The last checks that an
 * empty list opens nothing. The fixture's helpers read and pick rows of grid "cxgrd1" by the text
 * in its "bz" column.
 */
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "rules/reminders.h"
#include "support/harness.h"
#include "tools/f_rc.h"
#include "ui/modes.h"

namespace {

class RcTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Entries sit exactly on the day's edges, one second either side, to pin down whether each
        // bound is inclusive. Two entries share 10:00:00, so a tie must list both.
        db().execute("insert into t_rc (txtime,bz) values ('2024-03-30 23:59:59','昨天'),"
                     "('2024-03-31 00:00:00','零点'),('2024-03-31 10:00:00','开门'),('2024-03-31 10:00:00','早会'),"
                     "('2024-03-31 23:59:59','关门'),('2024-04-01 00:00:00','明天')");
    }
    QStringList listed(QWidget* w) {
        QStringList texts;
        DataGrid* g = Grid(w, "cxgrd1");
        for (int r = 0; r < g->rowCount(); ++r)
            texts << g->cellText(r, "bz");
        return texts;
    }
    // When several rows share the text, the last match stays current. When none does, the current
    // row is left as it was.
    void select(QWidget* w, const QString& text) {
        DataGrid* g = Grid(w, "cxgrd1");
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cellText(r, "bz") == text) g->setCurrentRow(r);
    }
};

TEST_F(RcTest, TheCountersButtonListsTodayAndTheReminderTheEntriesDue) {
    rc_mode = 1;
    {
        Tt_rc w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "日程安排");
        // Only the four entries dated 2024-03-31 appear, both 00:00:00 and 23:59:59 included. The
        // neighbours one second outside are left out.
        EXPECT_EQ(listed(&w), (QStringList{"零点", "开门", "早会", "关门"}));
        SetText(&w, "dtp1", "2024-03-30 00:00:00");
        // Moving the start back to 2024-03-30 00:00:00 and clicking btn8 adds the 23:59:59 entry
        // of the 30th, so 4 + 1 = 5 rows.
        Click(&w, "btn8");
        EXPECT_EQ(listed(&w).size(), 5);
    }
    rc_mode = 2;
    // A span of 09:59:59 to 10:00:00 catches only the two 10:00:00 entries. This shows the span's
    // end is inclusive.
    reminder_span = {QDateTime(QDate(2024, 3, 31), QTime(9, 59, 59)), QDateTime(QDate(2024, 3, 31), QTime(10, 0))};
    Tt_rc w;
    w.show();
    EXPECT_EQ(listed(&w), (QStringList{"开门", "早会"}));
}

TEST_F(RcTest, EntriesAreAddedChangedAndDeleted) {
    rc_mode = 1;
    Tt_rc w;
    w.show();
    // A new entry proposes the present moment, kept to the second.
    SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(10, 30, 15, 600)));
    // The script runs when the editor opens. The proposed time must show 10:30:15, with the 600 ms
    // dropped.
    modals.on("Tt_rc_wh", [&](QDialog& d) {
        EXPECT_EQ(rcwh_mode, 1);
        EXPECT_EQ(TextOf(&d, "cxdtdt1"), "2024-03-31 10:30:15");
        Control<QPlainTextEdit>(&d, "cxm1")->setPlainText("进货");
        Click(&d, "btn1");
    });
    Click(&w, "rzbtbtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"操作成功"});
    EXPECT_EQ(count("t_rc", "bz='进货' and txtime='2024-03-31 10:30:15'"), 1);

    select(&w, "开门");
    modals.on("Tt_rc_wh", [&](QDialog& d) {
        EXPECT_EQ(rcwh_mode, 2);
        EXPECT_EQ(TextOf(&d, "cxdtdt1"), "2024-03-31 10:00:00");
        EXPECT_EQ(Control<QPlainTextEdit>(&d, "cxm1")->toPlainText(), "开门");
        SetText(&d, "cxdtdt1", "2024-03-31 10:05:00");
        Control<QPlainTextEdit>(&d, "cxm1")->setPlainText("晚开门");
        Click(&d, "btn1");
    });
    Click(&w, "rzbtbtn2");
    EXPECT_EQ(count("t_rc", "bz='晚开门' and txtime='2024-03-31 10:05:00'"), 1);
    EXPECT_EQ(count("t_rc", "bz='开门'"), 0);

    const int entries = count("t_rc");
    select(&w, "早会");
    msgs.clear();
    // The first delete confirmation is answered no and the second yes, so only the second click
    // removes a row.
    msgs.answers = {false, true};
    Click(&w, "rzbtbtn3");
    EXPECT_EQ(count("t_rc"), entries);
    EXPECT_EQ(msgs.entries[0].text, "确定删除日程吗？");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    Click(&w, "rzbtbtn3");
    EXPECT_EQ(count("t_rc"), entries - 1);
    EXPECT_EQ(count("t_rc", "bz='早会'"), 0);
}

// With no rows, the change and delete buttons must neither open the editor nor ask for
// confirmation.
TEST_F(RcTest, AnEmptyListNeitherChangesNorDeletes) {
    db().execute("delete from t_rc");
    rc_mode = 1;
    Tt_rc w;
    w.show();
    Click(&w, "rzbtbtn2");
    Click(&w, "rzbtbtn3");
    EXPECT_TRUE(modals.opened.isEmpty());
    EXPECT_TRUE(msgs.entries.isEmpty());
}

} // namespace

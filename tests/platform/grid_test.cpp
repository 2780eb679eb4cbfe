#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/database.h"
#include "platform/grid.h"

namespace {

// Runs of equal cells in a merging column, as the grid draws them.
class MergedGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        con.create(dir.filePath("t.db"));
        con.execute("create table t_runs (kind text, store text, n integer)");
        Transaction tx(con);
        // Runs of a hundred rows: 仓库0 for rows 0-99, 仓库1 for 100-199 and so on.
        for (int i = 0; i < kRows; ++i)
            con.execute(
                "insert into t_runs values (:k, :s, :n)",
                {{"k", i < 150 ? "甲" : "乙"}, {"s", QStringLiteral("仓库%1").arg(i / 100)}, {"n", i}});
        tx.commit();
    }
    void show(DataGrid& grid, DataSet& ds, int height = 300) {
        GridColumn store, number;
        store.field = "store";
        store.caption = "仓库";
        store.merge = true;
        number.field = "n";
        number.caption = "号";
        grid.setColumns({store, number});
        grid.setDataSet(&ds);
        ds.open();
        grid.resize(300, height);
        grid.show();
        QApplication::processEvents();
    }
    static void scrollTo(DataGrid& grid, int row) {
        grid.view()->scrollTo(grid.view()->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
    }
    // Pixels of text drawn in a rectangle of the grid's rows.
    static int inked(DataGrid& grid, const QRect& rect) {
        const QImage image = grid.view()->viewport()->grab().toImage();
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128) ++n;
        return n;
    }
    static constexpr int kRows = 1000;
    QTemporaryDir dir;
    Connection con;
};

// A run whose first row is scrolled out of view still shows its value, over the part of it in view; rows the
// paged data set has not read yet merge all the same.
TEST_F(MergedGridTest, ARunScrolledHalfOutOfViewStillReadsAsItsValue) {
    DataSet ds(&con, "select * from t_runs order by n");
    ds.setPaged(true);
    DataGrid grid("g");
    show(grid, ds);
    const auto [top0, bottom0] = grid.rowsInView();
    EXPECT_EQ(top0, 0);
    ASSERT_GT(bottom0, 5);
    DataGrid::MergedCell cell = grid.mergedCell(2, 0);
    EXPECT_EQ(cell.first, 0);
    EXPECT_EQ(cell.last, bottom0);
    EXPECT_EQ(cell.text, "仓库0");

    scrollTo(grid, 250);
    const auto [top, bottom] = grid.rowsInView();
    ASSERT_EQ(top, 250);
    EXPECT_LT(ds.cachedRows(), kRows); // only the rows looked at were read
    for (int row : {top, top + 3, bottom}) {
        cell = grid.mergedCell(row, 0);
        EXPECT_EQ(cell.first, top) << row;
        EXPECT_EQ(cell.last, bottom) << row;
        EXPECT_EQ(cell.text, "仓库2");
    }
    const QRect firstInView = grid.view()->visualRect(grid.view()->model()->index(top, 0));
    EXPECT_EQ(cell.textRect.top(), firstInView.top());
    EXPECT_EQ(cell.textRect.bottom(),
              grid.view()->visualRect(grid.view()->model()->index(bottom, 0)).bottom());
    EXPECT_GT(inked(grid, cell.textRect), 0);            // the value is drawn
    EXPECT_EQ(grid.cellText(top + 1, "store"), "仓库2"); // every cell keeps its text for copies and exports

    // Where one run ends and the next begins in view.
    scrollTo(grid, 297);
    EXPECT_EQ(grid.mergedCell(298, 0).first, 297);
    EXPECT_EQ(grid.mergedCell(298, 0).last, 299);
    EXPECT_EQ(grid.mergedCell(300, 0).first, 300);
    EXPECT_EQ(grid.mergedCell(300, 0).text, "仓库3");
    EXPECT_TRUE(grid.mergedWithAbove(299, 0));
    EXPECT_FALSE(grid.mergedWithAbove(300, 0));
    // A column that does not merge: every cell a run of its own.
    EXPECT_EQ(grid.mergedCell(298, 1).first, 298);
    EXPECT_EQ(grid.mergedCell(298, 1).last, 298);
}

// A group's head and footer end a run: the rows on either side are runs of their own.
TEST_F(MergedGridTest, AGroupRowEndsARun) {
    DataSet ds(&con, "select * from t_runs where n between 140 and 159 order by n");
    DataGrid grid("g");
    grid.setGrouping({"kind", "类别", {"n"}});
    show(grid, ds, 800);
    // 甲's head, rows 140-149, its footer; 乙's head, rows 150-159, its footer: all of them 仓库1.
    ASSERT_EQ(grid.rowCount(), 24);
    ASSERT_TRUE(grid.isGroupRow(11) && grid.isGroupRow(12));
    DataGrid::MergedCell cell = grid.mergedCell(5, 0);
    EXPECT_EQ(cell.first, 1);
    EXPECT_EQ(cell.last, 10);
    EXPECT_EQ(cell.text, "仓库1");
    cell = grid.mergedCell(13, 0);
    EXPECT_EQ(cell.first, 13);
    EXPECT_EQ(cell.last, 22);
    EXPECT_EQ(grid.mergedCell(11, 0).first, 11);
    EXPECT_EQ(grid.mergedCell(11, 0).last, 11);
    EXPECT_FALSE(grid.mergedWithAbove(13, 0));
}

} // namespace

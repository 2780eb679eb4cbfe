/*
 * Tests the line editor Tt_xg, which edits one line of a document's work table for each xg_mode
 * from 1 to 14. A small Caller window stands in for the opener. It shows a grid over the work
 * table with footer sums, and lineSaved refreshes its settlement and totals boxes and records how
 * many messages had already been shown. That record tells the tests whether the refresh came, and
 * whether it came before or after the save message. addLine writes one line with only the columns
 * the mode's table has, and open sets xg_mode, builds the Caller, looks up the mode's profile and
 * shows the editor over it.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "data/f_dm.h"
#include "documents/documentwindow.h"
#include "pos/f_xg.h"
#include "pos/ticketeditor.h"
#include "support/harness.h"
#include "ui/f_base_1.h"
#include "ui/lineeditor.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The parent must already have a layout. The object name is what FindControl-style lookups and the
// editor use to find the box.
QLineEdit* NamedBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(box);
    return box;
}

// The smallest window that edits its lines: a grid over the work table with the footer sums, 结算金额,
// the counter's strategy box and totals. It refreshes as the document windows and the counter do, and notes
// how many messages had been shown when it was asked to.
class Caller : public Tt_base_1, public LineEditorCaller {
public:
    // The layout is created first so that the grid and boxes can be added to it in order.
    Caller(DataSet& lines, RecordingMessages& msgs) : m_msgs(msgs) {
        new QVBoxLayout(this);
        grid = new DataGrid(QStringLiteral("cxgrd1"), {}, this);
        layout()->addWidget(grid);
        grid->setDataSet(&lines);
        grid->setColumns({{"goodsid", "代号", 60, {}}, {"total", "数量", 80, "0.00"}, {"amount", "金额", 80, "0.00"}});
        grid->setFooters({GridFooter("total"), GridFooter("amount")});
        cxclcdt3 = NamedBox("cxclcdt3", this);
        cxtxtdt3 = NamedBox("cxtxtdt3", this);
        cxtxtdt8 = NamedBox("cxtxtdt8", this);
        cxtxtdt9 = NamedBox("cxtxtdt9", this);
    }
    void lineSaved() override {
        // A value of 0 means the refresh came before any message, and 1 means it came after the
        // save message.
        refreshedAfter = int(m_msgs.entries.size());
        const QString amount = grid->footerText(QStringLiteral("amount"));
        // SettlementText drops the sign only when signless is set: a footer of -12.50 gives 12.5,
        // but -3.00 without signless stays -3.00. An empty footer gives 0.
        cxclcdt3->setText(SettlementText(amount, signless));
        cxtxtdt8->setText(amount.isEmpty() ? QStringLiteral("0") : amount);
        cxtxtdt9->setText(grid->footerText(QStringLiteral("total")));
    }

    DataGrid* grid;
    QLineEdit *cxclcdt3, *cxtxtdt3, *cxtxtdt8, *cxtxtdt9;
    bool signless = false;   // the price adjustment's 结算金额
    int refreshedAfter = -1; // messages shown before the refresh; -1: none asked for

private:
    RecordingMessages& m_msgs;
};

// The profile each caller opens the editor with: a document kind's own, or the counter's (7) and the retail
// return's (8), with the strategy of the caller's strategy box.
std::optional<LineEditorProfile> ProfileOf(int mode, const QString& strategy) {
    // Document kinds are searched first. Each catalogue window is created only to read its kind's
    // editor mode, and the window is dropped at the end of each pass.
    for (const CatalogueEntry& e : DocumentCatalogue()) {
        const std::unique_ptr<QDialog> window = CreateWindow(QLatin1String(e.window), nullptr);
        const DocumentKind& kind = static_cast<DocumentWindow*>(window.get())->kind();
        if (kind.lineEditor.mode == mode) return kind.editorProfile();
    }
    // The counter and return profiles take the caller's strategy in place of their own. A mode
    // that no kind matches gives nullopt.
    for (TicketKind kind : {TicketKind::Sale, TicketKind::Return}) {
        LineEditorProfile p = TicketProfileOf(kind).lineEditor;
        p.strategy = strategy;
        if (p.mode == mode) return p;
    }
    return std::nullopt;
}

struct Work {
    int mode;
    const char* table;
    DataSet Tt_dm::*lines;
};

// The table is indexed by mode - 1, so kWork[6] is the counter (mode 7) and kWork[13] is mode 14.
constexpr Work kWork[] = {
    {1, "t_buy_rk", &Tt_dm::buyrk},       {2, "t_buy_th", &Tt_dm::buyth},     {3, "t_sale_ck", &Tt_dm::saleck},
    {4, "t_sale_th", &Tt_dm::saleth},     {5, "t_check_rk", &Tt_dm::checkrk}, {6, "t_check_ck", &Tt_dm::checkck},
    {7, "t_sale", &Tt_dm::sale},          {8, "t_sale_ls_th", &Tt_dm::salelsth}, {9, "t_store_yd", &Tt_dm::storeyd},
    {10, "t_buy_dd", &Tt_dm::buydd},      {11, "t_yd_rk", &Tt_dm::ydrk},      {12, "t_sale_dd", &Tt_dm::saledd},
    {13, "t_yd_ck", &Tt_dm::ydck},        {14, "t_buy_tj", &Tt_dm::buytj},
};

class LineEditorTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The card test reads these values back: 3.456 shows as 3.46 and 2.5 shows as 2.50 in the
        // reference boxes. The remark 商品备注 fills the remark box in every mode except 14.
        db().execute("insert into t_goods_info (goodsid, goods, class, spec, unit, company, color, tm, zbtm, gtbh, "
                     "kcsx, kcxx, ckjj, cksj, jjtc, dpjfqy, dpjf, spjx, spjr, fkc, bz) values "
                     "(1, '可乐', '饮料', '500ml', '瓶', '太古', '红', '6901', 'KL1', 'A-3', 100, 5, 2.5, "
                     "3.456, 0.2, 0, 2, 1, 0, 1, '商品备注')");
        // The strategy prices 批发价 10, 九折价 9 and 赠送价 0 are what the counter's discount is worked
        // out from. The retail price 3.5 shows in cxclcdt1.
        db().execute("insert into t_goods_price (goodsid, jgclid, jgcl, price) values "
                     "(1, 1, '零售价', 3.5), (1, 3, '批发价', 10), (1, 4, '九折价', 9), (1, 5, '赠送价', 0)");
    }
    void TearDown() override {
        // The caller goes before the base teardown, so no window outlives the application set up
        // by AppTest.
        caller.reset();
        AppTest::TearDown();
    }
    // One line of goods 1 in the mode's work table, current in its shared query.
    DataSet& addLine(const Work& work, double price, double total, double amount) {
        // The work tables differ in their columns: price and amount, store and dpzk are written
        // only where the table has them.
        const QStringList columns = db().columnNames(work.table);
        QString sql = QStringLiteral("insert into %1 (goodsid, goods, total, bz").arg(work.table);
        QString values = QStringLiteral("values (1, '旧名', :t, '行备注'");
        SqlParams params{{"t", total}};
        if (columns.contains("price")) {
            sql += ", price, amount";
            values += ", :p, :a";
            params << qMakePair(QString("p"), QVariant(price)) << qMakePair(QString("a"), QVariant(amount));
        }
        if (columns.contains("store")) {
            sql += ", store";
            values += ", '一号库'";
        }
        if (columns.contains("dpzk")) {
            sql += ", dpzk";
            values += ", 100";
        }
        db().execute(sql + ") " + values + ")", params);
        // The pointer to member picks the data module's shared query. Reopening it and moving to
        // the first row makes the new line current, as the editor expects.
        DataSet& lines = t_dm->*work.lines;
        lines.reopen(QStringLiteral("select * from ") + work.table);
        lines.first();
        return lines;
    }
    // strategy: the counter's strategy box, as it stands when the editor opens.
    Tt_xg& open(const Work& work, DataSet& lines, const QString& strategy = {}) {
        // xg_mode must be set before the editor is constructed.
        xg_mode = work.mode;
        caller = std::make_unique<Caller>(lines, msgs);
        caller->signless = work.mode == 14;
        caller->cxtxtdt3->setText(strategy);
        caller->show();
        editor = new Tt_xg(caller.get());
        const std::optional<LineEditorProfile> profile =
            ProfileOf(work.mode, caller->cxtxtdt3->text().trimmed());
        // The profile must point at the same shared query as the table entry, or the editor would
        // edit another table's line.
        EXPECT_TRUE(profile && profile->lines == work.lines) << work.mode;
        if (profile) editor->setProfile(*profile);
        editor->show();
        return *editor;
    }
    QString line(const Work& work, const QString& columns) {
        return scalar(QStringLiteral("select %1 from %2").arg(columns, work.table)).toString();
    }
    const Work& counter() { return kWork[6]; }

    std::unique_ptr<Caller> caller;
    Tt_xg* editor = nullptr;
};

TEST_F(LineEditorTest, EveryModeShowsTheCardAndSavesWhatItsCallerKeeps) {
    struct Case {
        int mode;
        QString priceCaption, store, referencePrice, remark;
        bool priced;
        int refreshedAfter;
    };
    // Mode 7 has its own tests. Modes 5, 6 and 9 are unpriced: their price box shows 0, focus
    // starts in the quantity box, and no refresh is asked for (-1). Mode 14 shows the 差价 caption
    // and the store, with an empty remark.
    const Case cases[] = {
        {1, "单价", "", "2.50", "商品备注", true, 0},   {2, "单价", "", "2.50", "商品备注", true, 0},
        {3, "单价", "", "2.50", "商品备注", true, 0},   {4, "单价", "", "2.50", "商品备注", true, 0},
        {5, "单价", "", "2.50", "商品备注", false, -1}, {6, "单价", "", "2.50", "商品备注", false, -1},
        {8, "单价", "", "0", "商品备注", true, 1},      {9, "单价", "", "2.50", "商品备注", false, -1},
        {10, "单价", "", "2.50", "商品备注", true, -1}, {11, "单价", "", "2.50", "商品备注", true, 1},
        {12, "单价", "", "2.50", "商品备注", true, -1}, {13, "单价", "", "2.50", "商品备注", true, 1},
        {14, "差价", "一号库", "2.50", "", true, 0},
    };
    EXPECT_TRUE(HasWindow("Tt_xg"));
    for (const Case& c : cases) {
        SCOPED_TRACE("xg_mode " + std::to_string(c.mode));
        const Work& work = kWork[c.mode - 1];
        db().execute(QStringLiteral("delete from ") + work.table);
        msgs.clear();
        // The stored price 1.2345 shows as 1.23 in the price box.
        Tt_xg& w = open(work, addLine(work, 1.2345, 3, 99));

        EXPECT_EQ(w.cxtxtdt1->text(), "可乐");
        EXPECT_EQ(w.cbb2->currentText(), "饮料");
        EXPECT_EQ(w.cxtxtdt9->text(), "1");
        EXPECT_EQ(w.cxclcdt4->text(), "100.00");
        EXPECT_TRUE(w.cxchckbx2->isChecked());
        EXPECT_FALSE(w.cxchckbx4->isChecked());
        EXPECT_EQ(w.cxtxtdt12->text(), "2");
        EXPECT_EQ(w.cxclcdt1->text(), "3.50");
        EXPECT_EQ(w.cxclcdt2->text(), "0.00");
        EXPECT_EQ(w.cxclcdt3->text(), "0.20");
        EXPECT_EQ(w.cxclcdt11->text(), c.referencePrice == "0" ? "0" : "3.46");
        EXPECT_EQ(w.cxclcdt10->text(), c.referencePrice);
        EXPECT_EQ(w.cxtxtdt10->text(), c.store);
        EXPECT_EQ(w.lbl1->text(), c.priceCaption);
        EXPECT_EQ(w.lbl2->text(), "备注");
        EXPECT_EQ(w.cxtxtdt3->text(), c.remark);
        EXPECT_EQ(w.cxclcdt6->text(), c.priced ? "1.23" : "0");
        EXPECT_EQ(w.cxclcdt7->text(), "3.00");
        EXPECT_EQ(w.focusWidget(), c.priced ? w.cxclcdt6 : w.cxclcdt7);

        SetText(&w, "cxclcdt6", "0.33");
        SetText(&w, "cxclcdt7", "3");
        SetText(&w, "cxtxtdt3", " 新备注 ");
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{"修改成功！"});
        EXPECT_EQ(caller->refreshedAfter, c.refreshedAfter);
        EXPECT_EQ(w.focusWidget(), w.btn2);
        EXPECT_TRUE(w.isVisible());
        // The line takes the goods' current name; the amount follows the boxes, whatever the line held.
        EXPECT_EQ(line(work, "goods || '|' || spec || '|' || unit || '|' || company || '|' || total || '|' || bz"),
                  "可乐|500ml|瓶|太古|3.0|新备注");
        if (c.priced) {
            // The saved amount is 0.33 × 3 = 0.99, taken from the boxes rather than from the 99
            // the line held.
            EXPECT_EQ(line(work, "price || '|' || amount"), "0.33|0.99");
        }
        if (c.refreshedAfter >= 0) {
            EXPECT_EQ(caller->cxclcdt3->text(), c.priced ? "0.99" : "0");
        }
        editor->close();
    }
}

TEST_F(LineEditorTest, AnUnchangedSaveKeepsWhatTheBoxesShow) {
    const Work& work = kWork[0];
    Tt_xg& w = open(work, addLine(work, 1.2345, 3, 3.7035));
    Click(&w, "btn1");
    // An unchanged save writes what the boxes show: 1.23 × 3 = 3.69, replacing the stored 1.2345
    // and 3.7035.
    EXPECT_EQ(line(work, "price || '|' || total || '|' || amount"), "1.23|3.0|3.69");
    EXPECT_EQ(Footer(caller.get(), "cxgrd1", "amount"), "3.69");
    EXPECT_EQ(caller->cxclcdt3->text(), "3.69");

    // Rounded to six places from the numbers typed, not from their rounded values.
    SetText(&w, "cxclcdt6", "0.2222227");
    SetText(&w, "cxclcdt7", "3");
    Click(&w, "btn1");
    // The amount 0.2222227 × 3 = 0.6666681 rounds to 0.666668. Working from the rounded price,
    // 0.222223 × 3, would have given 0.666669.
    EXPECT_EQ(line(work, "price || '|' || amount"), "0.222223|0.666668");
}

TEST_F(LineEditorTest, TheCounterLinksPriceAndDiscountThroughItsStrategyPrice) {
    struct Case {
        QString strategy;       // the counter's price strategy
        const char* box;        // the box typed into and left with Enter
        QString typed, price, discount;
    };
    // Worked links: a discount of 85 on 批发价 10 gives a price of 8.50, and a price of 7 on 九折价 9
    // gives 77.8, shown as 78. A price of 12 on 10 gives 120. An empty discount resets to 100 at
    // price 10.00. With 赠送价 0, or a strategy that has no price, any typed price gives a discount
    // of 100, and a typed discount leaves the price at 1.23.
    const Case cases[] = {
        {"批发价", "cxtxtdt3", "85", "8.50", "85"},
        {"九折价", "cxclcdt6", "7.00", "7.00", "78"},
        {"批发价", "cxclcdt6", "12", "12", "120"}, // not capped at 100
        {"批发价", "cxtxtdt3", "", "10.00", "100"},
        {"赠送价", "cxclcdt6", "5", "5", "100"},
        {"无此价", "cxtxtdt3", "50", "1.23", "50"}, // no price there: the price stays
        {"无此价", "cxclcdt6", "6", "6", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy.toStdString() + " " + c.box + " " + c.typed.toStdString());
        db().execute("delete from t_sale");
        Tt_xg& w = open(counter(), addLine(counter(), 1.2345, 2, 2.469), " " + c.strategy + " ");
        ASSERT_EQ(w.lbl2->text(), "折扣");
        ASSERT_EQ(w.cxtxtdt3->text(), "100");
        // Into the box, leaving the price box it starts in, then type and leave.
        PressKey(&w, c.box, Qt::Key_End);
        SetText(&w, c.box, c.typed);
        PressKey(&w, c.box, Qt::Key_Return);
        EXPECT_EQ(w.cxclcdt6->text(), c.price);
        EXPECT_EQ(w.cxtxtdt3->text(), c.discount);
        editor->close();
    }
}

TEST_F(LineEditorTest, TheCounterSavesAMatchingPairOfPriceAndDiscountThenRefreshesItsTotals) {
    Tt_xg& w = open(counter(), addLine(counter(), 10, 2, 20), "批发价");
    EXPECT_EQ(w.cxtxtdt10->text(), "一号库");
    EXPECT_EQ(w.cxclcdt10->text(), "0"); // no reference prices at the counter

    // The discount takes digits only.
    PressKey(&w, "cxtxtdt3", Qt::Key_End);
    PressKey(&w, "cxtxtdt3", Qt::Key_Backspace);
    PressKey(&w, "cxtxtdt3", Qt::Key_A);
    PressKey(&w, "cxtxtdt3", Qt::Key_Minus);
    PressKey(&w, "cxtxtdt3", Qt::Key_5);
    EXPECT_EQ(w.cxtxtdt3->text(), "105");
    SetText(&w, "cxtxtdt3", "85");
    // 保存 leaves the discount box first.
    Click(&w, "btn1");
    // A discount of 85 on 批发价 10 gives a price of 8.5, so 2 × 8.5 = 17 is saved along with dpzk
    // 85.
    EXPECT_EQ(line(counter(), "price || '|' || total || '|' || amount || '|' || dpzk || '|' || bz"),
              "8.5|2.0|17.0|85.0|行备注");
    EXPECT_EQ(msgs.texts(), QStringList{"修改成功！"});
    // The counter's refresh comes after the save message.
    EXPECT_EQ(caller->refreshedAfter, 1);
    EXPECT_EQ(caller->cxtxtdt8->text(), "17.00");
    EXPECT_EQ(caller->cxtxtdt9->text(), "2.00");

    // And the other way: a price gives the discount.
    SetText(&w, "cxclcdt6", "7");
    PressKey(&w, "cxclcdt6", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cxclcdt7);
    PressKey(&w, "cxclcdt7", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.btn1);
    Click(&w, "btn1");
    EXPECT_EQ(line(counter(), "price || '|' || amount || '|' || dpzk"), "7.0|14.0|70.0");
}

TEST_F(LineEditorTest, ThePriceAdjustmentSettlesThePositiveSum) {
    const Work& work = kWork[13];
    Tt_xg& w = open(work, addLine(work, 1, 5, 5));
    // A negative price is kept: -2.5 × 5 = -12.5. With signless set, the settlement box shows it
    // as 12.5.
    SetText(&w, "cxclcdt6", "-2.5");
    Click(&w, "btn1");
    EXPECT_EQ(line(work, "price || '|' || amount"), "-2.5|-12.5");
    EXPECT_EQ(caller->refreshedAfter, 0);
    EXPECT_EQ(Footer(caller.get(), "cxgrd1", "amount"), "-12.50");
    EXPECT_EQ(caller->cxclcdt3->text(), "12.5");
    SetText(&w, "cxclcdt6", "2.5");
    Click(&w, "btn1");
    EXPECT_EQ(caller->cxclcdt3->text(), "12.50");

    struct Case {
        QString footer;
        bool signless;
        QString text;
    };
    // Without signless an empty footer still gives 0, and a zero footer gives 0 even with signless
    // set.
    const Case cases[] = {
        {"", true, "0"},        {"0.00", true, "0"},         {"-0.07", true, "0.07"},
        {"-3.00", false, "-3.00"}, {"", false, "0"},         {"1234567.80", true, "1234567.80"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettlementText(c.footer, c.signless), c.text) << c.footer.toStdString();
}

TEST_F(LineEditorTest, ASaveThatCannotBeKeptChangesNothing) {
    struct Case {
        QString price, total;
        bool goodsDeleted;
        QString message;
    };
    // Each case is refused before anything is written: a quantity that is not a number, an empty
    // price, a price written as 1e3, and the huge pair, which is refused on its quantity. The last
    // case is goods removed after the editor opened.
    const Case cases[] = {
        {"2", "abc", false, "请输入有效【数量】"},
        {"", "2", false, "请输入有效【单价】"},
        {"1e3", "2", false, "请输入有效【单价】"},
        {"999999999999999", "999999999", false, "请输入有效【数量】"},
        {"2", "2", true, "该商品已不存在，不能保存修改！"},
    };
    const Work& work = kWork[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        db().execute("delete from t_buy_rk");
        // Brings goods 1 back if the previous case moved it to -1.
        db().execute("update t_goods_info set goodsid=1 where goodsid=-1");
        msgs.clear();
        Tt_xg& w = open(work, addLine(work, 1.5, 3, 4.5));
        // The goods is moved away after the editor opened, so the refusal comes only at save time.
        if (c.goodsDeleted) db().execute("update t_goods_info set goodsid=-1 where goodsid=1");
        SetText(&w, "cxclcdt6", c.price);
        SetText(&w, "cxclcdt7", c.total);
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(caller->refreshedAfter, -1);
        // The line keeps its old name, price, quantity and amount.
        EXPECT_EQ(line(work, "goods || '|' || price || '|' || total || '|' || amount"), "旧名|1.5|3.0|4.5");
        EXPECT_TRUE(w.isVisible());
        editor->close();
    }

    // A line whose goods is gone before the editor opens shows an empty card and keeps it that way.
    db().execute("update t_goods_info set goodsid=-1 where goodsid=1");
    msgs.clear();
    // The shared query still holds the last case's line, whose goods is now gone.
    Tt_xg& w = open(work, t_dm->buyrk);
    EXPECT_EQ(w.cxtxtdt1->text(), "");
    EXPECT_EQ(w.cxtxtdt9->text(), "");
    EXPECT_EQ(w.cxclcdt6->text(), "0");
    EXPECT_TRUE(w.cxchckbx4->isChecked());
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"该商品已不存在，不能保存修改！"});
    EXPECT_EQ(line(work, "goods || '|' || price"), "旧名|1.5");
}

TEST_F(LineEditorTest, ThePictureIsTheGoodsPhotoOfItsKind) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const auto bytes = [&](const char* format) {
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return b;
    };
    struct Case {
        QByteArray jpg;
        QString kind;
        bool shown;
    };
    // A picture is shown only when its bytes match the kind in jpgbs: JPEG with 0, or BMP with 1.
    // A mismatch or an empty kind shows nothing.
    const Case cases[] = {
        {bytes("JPEG"), "0", true}, {bytes("BMP"), "1", true}, {bytes("BMP"), "0", false}, {bytes("JPEG"), "", false},
    };
    const Work& work = kWork[0];
    // The one line is reused: each case changes only the goods' picture and reopens the editor.
    DataSet& lines = addLine(work, 1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        db().execute("update t_goods_info set jpg=:a, jpgbs=:b where goodsid=1", {{"a", c.jpg}, {"b", c.kind}});
        Tt_xg& w = open(work, lines);
        EXPECT_EQ(!w.image1->pixmap().isNull(), c.shown);
        editor->close();
    }
}

} // namespace

/*
 * Drives each document-entry window through its own controls and checks what lands in the window
 * and in the database. Every test builds a window from a factory, shows and activates it, fills
 * the header through picker hand-overs, enters goods lines and posts with F8 or a button. Results
 * are read back from the controls, from the work table that holds unposted lines, and from the
 * stock, store, ledger and cash tables that posting writes. The fixture's msgs records every
 * message and replays scripted answers; modals runs a registered handler when a dialog class opens
 * and records each opening; writeConfig and ConfigIni set and read config.ini. Loops clear the
 * tables and messages they check before each case, so single-row reads only see that case's rows.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

#include "accounts/f_yh_detail.h"
#include "app/operations.h"
#include "documents/f_bill_zk.h"
#include "documents/f_buy_dd.h"
#include "documents/f_buy_rk.h"
#include "documents/f_buy_th.h"
#include "documents/f_check_ck.h"
#include "documents/f_check_rk.h"
#include "documents/f_sale_ck.h"
#include "documents/f_sale_dd.h"
#include "documents/f_sale_th.h"
#include "documents/f_store_yd.h"
#include "documents/f_yd_ck.h"
#include "documents/f_yd_rk.h"
#include "masterdata/f_company_info.h"
#include "masterdata/f_flwh.h"
#include "masterdata/f_goods_info.h"
#include "platform/reporttemplate.h"
#include "rules/settings.h"
#include "support/document_fixture.h"
#include "ui/modes.h"
#include "ui/picks.h"

namespace {

using Window = std::unique_ptr<DocumentWindow>;
using MakeWindow = std::function<Window()>;

// Each call builds a new window, so a test can open a kind a second time and see what it restores
// from config.ini or from the work table.
const MakeWindow kPurchase = [] { return Window(new Tt_buy_rk); };
const MakeWindow kOther = [] { return Window(new Tt_yd_rk); };
const MakeWindow kReturn = [] { return Window(new Tt_buy_th); };
const MakeWindow kOtherOut = [] { return Window(new Tt_yd_ck); };
const MakeWindow kGain = [] { return Window(new Tt_check_rk); };
const MakeWindow kStockTake = [] { return Window(new Tt_check_ck); };
const MakeWindow kTransfer = [] { return Window(new Tt_store_yd); };
const MakeWindow kIssue = [] { return Window(new Tt_sale_ck); };
const MakeWindow kSaleReturn = [] { return Window(new Tt_sale_th); };
const MakeWindow kPurchaseOrder = [] { return Window(new Tt_buy_dd); };
const MakeWindow kSalesOrder = [] { return Window(new Tt_sale_dd); };

// Adds window-level helpers to the DocumentTest fixture. The helpers imitate a user: picker
// hand-overs for header boxes, the goods lookup from the code box, and the add button for a line.
class DocumentWindowTest : public DocumentTest {
protected:
    // The focus checks compare against focusWidget(), so the window is shown and made active
    // before any key or focus step runs on it.
    Window open(const MakeWindow& make) {
        Window w = make();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // A pick of that name from the picker the box's button opens (with the box's request); the openings of
    // these pickers are not recorded. An empty warehouse or strategy is erased with Backspace.
    void pick(DocumentWindow* w, HeaderRole role, const QString& name) {
        // The box comes from the kind's description. The ASSERT ends pick() early for a role
        // without a picker, so the rest never clicks a missing button.
        const HeaderBox* box = w->kind().box(role);
        ASSERT_TRUE(box && box->picker);
        // NodePick is the default for roles not handled below, such as Warehouse and ToWarehouse.
        // Its mode field is 0 here because these tests do not check modes through pick().
        Pick picked = NodePick{0, name};
        if (role == HeaderRole::Partner)
            picked = PartnerPick{0, 0, name};
        else if (role == HeaderRole::Handler)
            picked = StaffPick{0, 0, {}, name};
        else if (role == HeaderRole::Account)
            picked = AccountPick{0, name};
        else if (role == HeaderRole::Strategy)
            picked = StrategyPick{0, 2, name};
        else if (name.isEmpty())
            return PressKey(w, box->control, Qt::Key_Backspace);
        // The picker request is a variant, and visit asks whichever alternative it holds for the
        // window class its picker opens. The handler is registered under that class name.
        const QString window = std::visit([](const auto& r) { return r.window(); }, *box->picker);
        // The list of opened dialogs is saved here and put back after the click. Tests that expect
        // modals.opened to be empty after a refusal therefore still pass when they picked a header
        // box before it.
        const QStringList opened = modals.opened;
        modals.on(window, [picked](QDialog& d) { HandOver(&d, picked); });
        // Clicking the box's button opens the picker modally, and the registered handler hands the
        // pick over while it is open.
        Click(w, box->button);
        modals.opened = opened;
    }
    // The order is partner, handler, then warehouse. An empty store skips the warehouse, either
    // for kinds without that box or to leave it unchosen on purpose.
    void fillHeader(DocumentWindow* w, const QString& partner = "宏达批发", const QString& handler = "张三",
                    const QString& store = "总仓") {
        pick(w, HeaderRole::Partner, partner);
        pick(w, HeaderRole::Handler, handler);
        if (!store.isEmpty()) pick(w, HeaderRole::Warehouse, store);
    }
    // The goods picker opened from the code box picks the goods by its id.
    void chooseGoods(QWidget* w, int goodsid) {
        // Switching cbb3 to the exact goods-id search makes the code typed next an id. chooseGoods
        // therefore works the same whatever search mode the window started in.
        SetText(w, "cbb3", "按[商品代号]精确查询");
        SetText(w, "cxtxtdt4", QString::number(goodsid));
        // Unlike the hand-overs in pick(), this handler lets the real goods picker run and clicks
        // its btn21. The pick therefore reflects the goods table and the lookup's own rules.
        modals.on<Tt_goods_info>([](Tt_goods_info& picker) { Click(&picker, "btn21"); });
        // Return in the code box starts the lookup. A kind whose lookup is refused shows a message
        // and opens no picker, as the refusal tests check.
        PressKey(w, "cxtxtdt4", Qt::Key_Return);
    }
    // cxclcdt1 takes the quantity and cxclcdt2 the price, and btn11 adds the line to the kind's
    // work table. Empty and zero values follow the rules tested in
    // AddingALineTakesTheBoxesByTheRules.
    void enterLine(QWidget* w, int goodsid, const QString& quantity, const QString& price) {
        chooseGoods(w, goodsid);
        SetText(w, "cxclcdt1", quantity);
        SetText(w, "cxclcdt2", price);
        Click(w, "btn11");
    }
    // Returns true when the focus is on the named control or on a child of it, such as the line
    // edit inside a combo box. It returns false when either widget is missing.
    bool focused(QWidget* w, const QString& name) {
        QWidget* f = w->focusWidget();
        QWidget* box = FindControl(w, name);
        return f && box && (f == box || box->isAncestorOf(f));
    }
};

// One document of each kind entered and posted through its window: a purchase of 10 at 3.00 onto a stock of
// 10 valued 20.00 gives 20 valued 50.00 at 2.5, with the latest purchase price 3.00. Then a failure inside
// the posting keeps the lines.
struct KindCase {
    // Used only for SCOPED_TRACE, so a failure names its case.
    const char* name;
    MakeWindow make;
    // The kind's work table. A successful posting empties it, and a failed one leaves its lines in
    // place.
    const char* table;
    // Expected ywlx in both t_bill_header and t_bill_detail.
    const char* ywlx;
    // SQL expression over the t_jxc columns this kind books into, read as quantity/amount.
    const char* family;
    // Expected szxm of the payment row in t_sz_detail.
    const char* cashItem;
    // The one message shown when the posting aborts.
    const char* failure;
    // What the price box shows right after the goods pick. An empty string means the kind proposes
    // no price.
    const char* proposedPrice;
};

TEST_F(DocumentWindowTest, EachKindEntersAndPostsItsDocument) {
    const KindCase cases[] = {
        {"purchase", kPurchase, "t_buy_rk", "购进入库", "totalcg||'/'||amountcg", "支付货款", "入库失败", ""},
        // The other goods-in proposes the warehouse's average cost.
        {"other", kOther, "t_yd_rk", "异动入库", "totalyd||'/'||amountyd", "异动支付", "异动入库失败",
         "2.00"},
    };
    // Turns both kinds' print switches off, so no report preview opens during these postings.
    writeConfig("[PRINTS]\nBUGPRINTS=0\nYDRKPRINTS=0\n");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stock, and the single-row text() reads below only see
        // this case's rows.
        for (const char* table : {"t_stock", "t_store", "t_packno", "t_jxc", "t_bill_detail", "t_bill_header",
                                  "t_js_detail", "t_sz_detail", "t_yh_detail"})
            exec(QString("delete from ") + table);
        // Goods 1 starts with 10 units valued 20 at price 2, both overall in t_stock and in
        // warehouse 总仓 in t_store.
        exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
        exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
        // The packno row starts at 4 with the price columns that a purchase at 3 is expected to
        // change.
        exec("insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (1,4,2.5,2,2.5,2)");

        Window w = open(c.make);
        fillHeader(w.get());
        chooseGoods(w.get(), 1);
        // The other goods-in proposes 2.00, the 总仓 average of 20 / 10 under its default
        // average-cost basis. The purchase proposes nothing.
        EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), c.proposedPrice);
        EXPECT_TRUE(focused(w.get(), "cxclcdt1"));
        SetText(w.get(), "cxclcdt1", "10");
        SetText(w.get(), "cxclcdt2", "3");
        // Return on the add button adds the line just as a click does.
        PressKey(w.get(), "btn11", Qt::Key_Return);
        EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "goods"), "商品1");
        // 结算金额 follows the lines: 10 × 3 = 30.00.
        EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "30.00");

        // F8 in the code box posts the document.
        PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(w->cxgrd1->rowCount(), 0);
        EXPECT_EQ(count(c.table), 0);
        // Worked example: 10 + 10 = 20 units, 20 + 30 = 50 in value, and 50 / 20 = 2.5 as the new
        // price. t_store must match because the header's warehouse is 总仓.
        EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_stock"), "20.0/50.0/2.5");
        EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "20.0/50.0/2.5");
        // packno goes from 4 to 5. zjjj and zgjj take the new price 3.0, zdjj keeps 2.0, and pjcb
        // takes the new average 2.5.
        EXPECT_EQ(text("select packno||'/'||zjjj||'/'||zdjj||'/'||zgjj||'/'||pjcb from t_packno"),
                  "5/3.0/2.0/3.0/2.5");
        EXPECT_EQ(text(QString("select ") + c.family + " from t_jxc"), "10.0/30.0");
        // The whole 30 was settled, because the box held the full 30.00: yjs 30 and wjs 0.
        EXPECT_EQ(text("select ywlx||'/'||amount||'/'||yjs||'/'||wjs||'/'||store from t_bill_header"),
                  QString(c.ywlx) + "/30.0/30.0/0.0/总仓");
        // supplierId and handlerId are the fixture's ids for the partner and handler that
        // fillHeader picked.
        EXPECT_EQ(text("select ywlx||'/'||companyid||'/'||jbrid from t_bill_detail"),
                  QString("%1/%2/%3").arg(c.ywlx).arg(supplierId).arg(handlerId));
        // With no account chosen, the payment of 30 is booked as zc against 现金.
        EXPECT_EQ(text("select szxm||'/'||zc||'/'||zczh from t_sz_detail"),
                  QString(c.cashItem) + "/30.0/现金");
        // Nothing is left open (wjs 0), so no t_yfjs_detail row is written.
        EXPECT_EQ(count("t_yfjs_detail"), 0);
        // The header stays as it was for the next document.
        EXPECT_EQ(TextOf(w.get(), "cxtxtdt1"), "宏达批发");

        // The trigger aborts every insert into t_bill_header, so the second posting fails partway.
        exec("create trigger fail before insert on t_bill_header begin select raise(abort,'模拟故障'); end");
        enterLine(w.get(), 2, "1", "7");
        PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
        // Exactly one message, the kind's failure text, and nothing else.
        EXPECT_EQ(msgs.texts(), QStringList{c.failure});
        EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "goods"), "商品2");
        // The failed posting keeps its line in the work table. t_bill_detail still holds only the
        // first document's row, so the second posting's earlier writes did not stay.
        EXPECT_EQ(count(c.table), 1);
        EXPECT_EQ(count("t_bill_detail"), 1);
        // The trigger is dropped and the work table emptied, so the next case starts from an empty
        // window.
        exec("drop trigger fail");
        exec(QString("delete from ") + c.table);
        msgs.clear();
    }
}

// The checks of the posting in each kind's order, each focusing its box; nothing is written.
struct CheckCase {
    MakeWindow make;
    // An empty string leaves the warehouse unpicked.
    const char* store;
    // nullptr leaves 结算金额 as the added line set it.
    const char* paid;
    // nullptr leaves the discount box cxclcdt4 as it is.
    const char* discount;
    // Typed straight into cxtxtdt5 rather than picked. An empty string means no account.
    const char* account;
    // The only message expected. It also names the SCOPED_TRACE.
    const char* message;
    // The control that must hold the focus after the refusal.
    const char* focus;
};

TEST_F(DocumentWindowTest, RefusedPostingsShowTheFirstFailingCheckAndWriteNothing) {
    // Each line added is 2 × 5 = 10.00, so a paid amount of 10.01 exceeds it. 农行 is text typed
    // into the account box, not a pick, and is refused.
    const CheckCase cases[] = {
        {kPurchase, "", nullptr, nullptr, "", "请选择有效【存放仓库】", "cbb1"},
        {kOther, "", nullptr, nullptr, "", "请选择有效【存放仓库】", "cbb1"},
        {kPurchase, "总仓", "abc", nullptr, "", "请输入有效【结算金额】", "cxclcdt3"},
        {kPurchase, "总仓", "-1", nullptr, "", "结算金额输入正数即可", "cxclcdt3"},
        {kOther, "总仓", nullptr, "-1", "", "优惠金额输入正数即可", "cxclcdt4"},
        {kPurchase, "总仓", "10.01", nullptr, "", "结算金额大于入库金额,请重新收入", "cxclcdt3"},
        {kOther, "总仓", nullptr, nullptr, "农行", "请选择有效【付款账户】", "cxtxtdt5"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.message);
        Window w = open(c.make);
        fillHeader(w.get(), "宏达批发", "张三", c.store);
        // Only kinds with a cost-basis box get 最近进价. That basis lets the other goods-in look goods
        // up without a warehouse, so the refusal under test comes from the posting, not from the
        // lookup.
        if (w->headerBox(HeaderRole::CostBasis)) SetText(w.get(), "cbb2", "最近进价");
        enterLine(w.get(), 1, "2", "5");
        if (c.paid) SetText(w.get(), "cxclcdt3", c.paid);
        if (c.discount) SetText(w.get(), "cxclcdt4", c.discount);
        // The account box is set in every case, so text left from a previous window cannot matter.
        SetText(w.get(), "cxtxtdt5", c.account);
        // btn8 posts, the same as F8 in the code box.
        Click(w.get(), "btn8");
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_TRUE(focused(w.get(), c.focus));
        EXPECT_EQ(w->cxgrd1->rowCount(), 1);
        // Neither a header nor a stock row may exist after a refused posting.
        EXPECT_EQ(count("t_bill_header") + count("t_stock"), 0);
        // The work table comes from the kind's posting description, so the same cleanup suits both
        // kinds.
        exec("delete from " + w->kind().posting->workTable);
        msgs.clear();
    }

    // A date the box cannot read is refused before anything is posted.
    Window dated = open(kPurchase);
    // The header and the line are valid, so the unreadable date is the only thing to refuse.
    fillHeader(dated.get());
    enterLine(dated.get(), 1, "2", "5");
    // Month 13 and day 45 cannot be read as a date.
    SetText(dated.get(), "cxdtdt1", "2024-13-45");
    Click(dated.get(), "btn8");
    ASSERT_EQ(msgs.texts().size(), 1);
    // Only the fixed opening of the message is compared, not the example that follows it.
    EXPECT_TRUE(msgs.texts().first().startsWith("请输入有效【发生日期】，如 "));
    EXPECT_TRUE(focused(dated.get(), "cxdtdt1"));
    EXPECT_EQ(count("t_bill_header") + count("t_stock"), 0);
    exec("delete from " + dated->kind().posting->workTable);
    msgs.clear();

    // The other goods-in asks for its partner first; the purchase receipt for its warehouse.
    Window other = open(kOther);
    // The window gets no header at all. 最近进价 lets the goods lookup run without a warehouse, so the
    // line can still be added.
    SetText(other.get(), "cbb2", "最近进价");
    enterLine(other.get(), 1, "1", "1");
    PressKey(other.get(), "cxtxtdt4", Qt::Key_F8);
    // The other goods-in refuses first on the missing partner, even though its warehouse is
    // missing too.
    EXPECT_EQ(msgs.texts(), QStringList{"请选择有效【供货单位】"});
    EXPECT_TRUE(focused(other.get(), "cxtxtdt1"));
}

// With no lines, F8 does nothing, and even the unreadable 结算金额 "abc" brings no message. The check
// for an empty document runs before the money checks.
TEST_F(DocumentWindowTest, AnEmptyDocumentPostsNothingAndSaysNothing) {
    Window w = open(kPurchase);
    SetText(w.get(), "cxclcdt3", "abc");
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    EXPECT_TRUE(msgs.entries.isEmpty());
    EXPECT_EQ(count("t_bill_header"), 0);
}

// Quantity and price as the add button takes them: an empty or "0" quantity is 1, an empty price 0, both
// rounded to six places with the amount computed from the typed values.
TEST_F(DocumentWindowTest, AddingALineTakesTheBoxesByTheRules) {
    const struct {
        const char* quantity;
        const char* price;
        // total and amount are read from the work table. stored is the price column after
        // rounding.
        double total, stored, amount;
    } cases[] = {
        {"", "5", 1, 5, 5},
        {"0", "", 1, 0, 0},
        {"-2", "1.5", -2, 1.5, -3},
        {"3", "0.2222227", 3, 0.222223, 0.666668},
    };
    Window w = open(kPurchase);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        enterLine(w.get(), 1, c.quantity, c.price);
        // Each round deletes its line, so exactly one row must exist.
        ASSERT_EQ(count("t_buy_rk"), 1);
        EXPECT_DOUBLE_EQ(num("select total from t_buy_rk"), c.total);
        EXPECT_DOUBLE_EQ(num("select price from t_buy_rk"), c.stored);
        EXPECT_DOUBLE_EQ(num("select amount from t_buy_rk"), c.amount);
        // Name and unit come from goods 1. bz is stored as an empty string, not null, since
        // coalesce would otherwise show 'null'.
        EXPECT_EQ(text("select goods||'/'||unit||'/'||coalesce(bz,'null') from t_buy_rk"), "商品1/瓶/");
        // The boxes are ready for the next goods.
        EXPECT_EQ(TextOf(w.get(), "cxclcdt1") + TextOf(w.get(), "cxclcdt2") + TextOf(w.get(), "lbl2"), "");
        // lbl1 is the message line that the goods pick shows and the add hides.
        EXPECT_FALSE(w->lbl1->isVisible());
        EXPECT_TRUE(focused(w.get(), "cxtxtdt4"));
        exec("delete from t_buy_rk");
    }
    EXPECT_TRUE(msgs.entries.isEmpty());

    // lbl2 is empty after the loop, so this click gives the first message.
    Click(w.get(), "btn11"); // no goods chosen
    chooseGoods(w.get(), 2);
    // An unreadable quantity gives the second message.
    SetText(w.get(), "cxclcdt1", "abc");
    Click(w.get(), "btn11");
    // The goods is deleted after it was chosen, so the add finds nothing and gives the third
    // message.
    exec("delete from t_goods_info where goodsid=2");
    SetText(w.get(), "cxclcdt1", "1");
    Click(w.get(), "btn11");
    EXPECT_EQ(msgs.texts(),
              (QStringList{"请重新选择商品信息！", "请输入有效【数量】", "请检查商品信息后重新录入！"}));
    EXPECT_EQ(count("t_buy_rk"), 0);
    // None of the three refusals clears the chosen goods id in lbl2.
    EXPECT_EQ(TextOf(w.get(), "lbl2"), "2"); // the chosen goods stays
}

TEST_F(DocumentWindowTest, SettlementFollowsTheLinesAndTheDiscount) {
    Window w = open(kPurchase);
    // 结算金额 starts at "0" before any line is added.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "0");
    enterLine(w.get(), 1, "2", "5");
    enterLine(w.get(), 2, "1", "2.5");
    // Worked example: 2 × 5 + 1 × 2.5 = 12.50. The goods column's footer counts the lines.
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "amount"), "12.50");
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "goods"), "记录:2");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "12.50");
    SetText(w.get(), "cxclcdt4", "2");
    // The discount lowers 结算金额 as it is typed: 12.50 − 2 = 10.50.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "10.50");
    SetText(w.get(), "cxclcdt4", "");
    // Clearing the discount shows "0" and restores the full total.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt4"), "0");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "12.50");

    // Posted with a discount: the next document's first line sets 结算金额 to its own total, the discount
    // stays.
    fillHeader(w.get());
    // The settlement is 12.50 − 2.5 = 10.00. The header books yhje 2.5 and yjs 12.5 (10 paid plus
    // 2.5 discount), so nothing is open.
    SetText(w.get(), "cxclcdt4", "2.5");
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    ASSERT_EQ(count("t_bill_header", "yhje=2.5 and yjs=12.5 and wjs=0"), 1);
    enterLine(w.get(), 3, "4", "1");
    // 结算金额 is the new line total 4 × 1 = 4.00, without the kept 2.5 taken off.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "4.00");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt4"), "2.5");

    // The lines wait in the work table while the window is closed.
    w.reset();
    // Reopening reads the lines back from t_buy_rk and recomputes 结算金额 from them.
    w = open(kPurchase);
    EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "goods"), "商品3");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "4.00");
}

TEST_F(DocumentWindowTest, DeletingAndVoidingAskFirst) {
    Window w = open(kOther);
    fillHeader(w.get());
    enterLine(w.get(), 1, "1", "4");
    enterLine(w.get(), 2, "1", "6");
    // Selects the second line, 商品2, as the one F10 deletes.
    w->cxgrd1->setCurrentRow(1);
    // The first prompt is declined and the second accepted, so the first F10 changes nothing.
    msgs.answers = {false, true};
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F10);
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F10);
    // entries[0] is the first delete prompt, named after the current line's goods.
    EXPECT_EQ(msgs.entries[0].text, "确定删除商品2吗？");
    EXPECT_EQ(msgs.entries[0].caption, "小提示");
    EXPECT_EQ(text("select group_concat(goodsid) from t_yd_rk"), "1");
    // Only the 4.00 line is left, and 结算金额 follows it.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "4.00");

    msgs.clear();
    // F11 voids the whole document. The first void is declined, so the line stays.
    msgs.answers = {false, true};
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F11);
    EXPECT_EQ(count("t_yd_rk"), 1);
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F11);
    EXPECT_EQ(msgs.texts(), (QStringList{"确定作废本次入库单据吗？", "确定作废本次入库单据吗？"}));
    EXPECT_EQ(count("t_yd_rk"), 0);
    EXPECT_EQ(w->cxgrd1->rowCount(), 0);
    // After the void, the work table, the grid and 结算金额 ("0") are all empty.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "0");
}

// A failing add, delete or void is shown and the grid shows the work table as stored; the window goes on.
TEST_F(DocumentWindowTest, AFailingLineOperationIsShownAndTheGridReloaded) {
    Window w = open(kPurchase);
    enterLine(w.get(), 1, "1", "4");
    // The first line was added before the triggers, so one stored line exists. From here on, every
    // insert and delete on t_buy_rk aborts.
    exec("create trigger fail before insert on t_buy_rk begin select raise(abort,'模拟故障'); end");
    exec("create trigger failv before delete on t_buy_rk begin select raise(abort,'模拟故障'); end");
    // The failing add gives the first error message.
    enterLine(w.get(), 2, "1", "6");
    // The void prompt is accepted, so the void itself runs and fails, giving the third message.
    msgs.answers = {true};
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F11);
    // The three messages are the add's error, the void prompt and the void's error.
    ASSERT_EQ(msgs.entries.size(), 3);
    for (int i : {0, 2}) {
        EXPECT_EQ(msgs.entries[i].icon, MsgIcon::Error);
        EXPECT_TRUE(msgs.entries[i].text.contains("模拟故障")) << msgs.entries[i].text.toStdString();
    }
    // The grid is reloaded from the table, so it shows the one stored line and not the failed
    // second one.
    EXPECT_EQ(w->cxgrd1->rowCount(), 1);
    EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "goods"), "商品1");
    EXPECT_TRUE(w->isVisible());
}

// The home folder is a fresh one: the templates are found where the program is installed.
TEST_F(DocumentWindowTest, PrintsThePostedDocumentThroughItsTemplateOnlyWhenTicked) {
    // The home folder has no prints folder, so a template can only come from where the program is
    // installed.
    ASSERT_FALSE(QDir(dir() + "/prints").exists());
    // Without config.ini the switch starts unticked and nothing prints.
    Window w = open(kPurchase);
    // With no config.ini, the switch starts unticked.
    EXPECT_FALSE(w->cxchckbx1->isChecked());
    fillHeader(w.get());
    enterLine(w.get(), 1, "2", "5");
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    // The posting goes through with the switch unticked.
    ASSERT_EQ(count("t_bill_header"), 1);

    // Ticking it writes its key and so creates the file; from then on a posting prints, after its commit.
    Click(w.get(), "cxchckbx1");
    // The purchase receipt keeps its switch under BUGPRINTS in the PRINTS section, and the click
    // writes it at once.
    EXPECT_TRUE(ConfigIni().readBool("PRINTS", "BUGPRINTS", false));
    IniFile ini = ConfigIni();
    ini.writeBool("PRINTS", "PRINTS", false);
    QString shown;
    bool committed = false;
    // The handler runs while the preview is open. A closed transaction and an already empty work
    // table show that the print comes after the commit.
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) {
        shown = p.html();
        committed = !db().inTransaction() && count("t_buy_rk") == 0;
    });
    // 4 × 1.25 = 5.00, the amount the preview must show.
    enterLine(w.get(), 3, "4", "1.25");
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(shown.contains("采购入库单"));
    EXPECT_TRUE(shown.contains("商品3"));
    EXPECT_TRUE(shown.contains("宏达批发"));
    EXPECT_TRUE(shown.contains("5.00"));
    // Only the document just posted is printed, not 商品1 from the earlier one.
    EXPECT_FALSE(shown.contains("商品1")); // only the document just posted

    // The other goods-in prints its own template and keeps its own switch.
    Window other = open(kOther);
    // This second window is opened while the purchase window is still open.
    EXPECT_TRUE(other->cxchckbx1->isChecked()); // YDRKPRINTS defaults to true once the file exists
    fillHeader(other.get());
    enterLine(other.get(), 1, "1", "3");
    PressKey(other.get(), "cxtxtdt4", Qt::Key_F8);
    // shown now holds the other goods-in's preview, which replaced the purchase one.
    EXPECT_TRUE(shown.contains("其它方式入库单"));
    // Nothing refused the posting while the preview was shown.
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

TEST_F(DocumentWindowTest, SearchModeCostBasisAndPrintSwitchAreRemembered) {
    // Without config.ini the purchase receipt chooses no search mode, the other goods-in its first items.
    Window purchase = open(kPurchase);
    // With no config.ini, the purchase receipt selects no search mode (index −1).
    EXPECT_EQ(purchase->cbb3->currentIndex(), -1);
    Window other = open(kOther);
    // The other goods-in starts on its first search mode and on the 平均成本价 basis.
    EXPECT_EQ(other->cbb3->currentIndex(), 0);
    EXPECT_EQ(TextOf(other.get(), "cbb2"), "平均成本价");

    SetText(other.get(), "cxtxtdt4", "690");
    SetText(other.get(), "cbb3", "按[拼音码]模糊查询");
    // Changing the search mode clears the code box and puts the focus back into it.
    EXPECT_EQ(TextOf(other.get(), "cxtxtdt4"), "");
    EXPECT_TRUE(focused(other.get(), "cxtxtdt4"));
    SetText(other.get(), "cbb2", "最近进价");
    Click(other.get(), "cxchckbx1");
    // Search mode and basis go to the YDRK section at once, and the switch to YDRKPRINTS.
    const IniFile ini = ConfigIni();
    EXPECT_EQ(ini.readString("YDRK", "CHAXUN"), "按[拼音码]模糊查询");
    EXPECT_EQ(ini.readString("YDRK", "JIAGECELUE"), "最近进价");
    EXPECT_TRUE(ini.readBool("PRINTS", "YDRKPRINTS", false));

    // Assigning a new window restores both choices from config.ini.
    other = open(kOther);
    EXPECT_EQ(TextOf(other.get(), "cbb3"), "按[拼音码]模糊查询");
    EXPECT_EQ(TextOf(other.get(), "cbb2"), "最近进价");
    // With the file, a window whose keys are missing starts on its first search mode and prints.
    purchase = open(kPurchase);
    // config.ini now exists, but without the purchase's keys. It starts on its first search mode
    // and ticked.
    EXPECT_EQ(purchase->cbb3->currentIndex(), 0);
    EXPECT_TRUE(purchase->cxchckbx1->isChecked());
    // A click on its switch puts the purchase receipt's focus back into the code box.
    purchase->cxtxtdt1->setFocus();
    // The focus sits in cxtxtdt1 first, so moving it to cxtxtdt4 can only come from the click.
    Click(purchase.get(), "cxchckbx1");
    EXPECT_TRUE(focused(purchase.get(), "cxtxtdt4"));
}

TEST_F(DocumentWindowTest, TheOtherGoodsInProposesThePriceByItsCostBasis) {
    // 总仓 holds 3 units valued 10, an average of 3.333333.
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,3,10,3.333333)");
    // zjjj 2.75 is what the 最近进价 basis proposes.
    exec("insert into t_packno (goodsid,packno,zjjj) values (1,1,2.75)");
    Window w = open(kOther);
    // The average cost is the warehouse's: none chosen yet is refused before the picker opens.
    chooseGoods(w.get(), 1);
    // Under the default average basis, the lookup needs a warehouse. It refuses, focuses cbb1 and
    // opens no picker.
    EXPECT_EQ(msgs.texts(), QStringList{"请选择一个取平均价格策略的有效【入库仓库】"});
    EXPECT_TRUE(focused(w.get(), "cbb1"));
    EXPECT_TRUE(modals.opened.isEmpty());

    pick(w.get(), HeaderRole::Warehouse, "总仓");
    chooseGoods(w.get(), 1);
    // The goods picker was opened in mode 11.
    EXPECT_EQ(goodsinfo_mode, 11);
    // The average 3.333333 is shown to two places as 3.33.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "3.33");
    EXPECT_EQ(TextOf(w.get(), "lbl1"), "正在处理入库商品：[1]商品1...");
    SetText(w.get(), "cbb2", "最近进价");
    // pick() with an empty warehouse name erases it with Backspace. 最近进价 then needs no warehouse
    // and proposes zjjj 2.75.
    pick(w.get(), HeaderRole::Warehouse, "");
    chooseGoods(w.get(), 1);
    EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "2.75");
    // Goods 2 has no packno row, so the proposed price is "0".
    chooseGoods(w.get(), 2); // never received
    EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "0");
}

// Boxes filled by their pickers take no typing; Enter opens the picker of an empty one (in the window's
// mode) and moves on from a filled one.
TEST_F(DocumentWindowTest, PickerBoxesAndTheEnterFlow) {
    Window w = open(kPurchase);
    // A picker-filled box ignores typed letters.
    PressKey(w.get(), "cxtxtdt1", Qt::Key_A);
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt1"), "");
    // The empty handler only lets the opening be recorded.
    modals.on<Tt_company_info>([](Tt_company_info&) {});
    PressKey(w.get(), "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(modals.opened, QStringList{"Tt_company_info"});
    EXPECT_EQ(companyinfo_mode, 1);
    fillHeader(w.get());
    // Return in a filled picker box moves on, here to cxtxtdt3, instead of opening the picker.
    PressKey(w.get(), "cxtxtdt1", Qt::Key_Return);
    EXPECT_TRUE(focused(w.get(), "cxtxtdt3"));
    // Backspace empties the warehouse combo cbb1.
    PressKey(w.get(), "cbb1", Qt::Key_Backspace);
    EXPECT_EQ(TextOf(w.get(), "cbb1"), "");
    // Return in 结算金额 moves to the discount box.
    PressKey(w.get(), "cxclcdt3", Qt::Key_Return);
    EXPECT_TRUE(focused(w.get(), "cxclcdt4"));
    PressKey(w.get(), "cxdtdt1", Qt::Key_Return);
    // Return in the date box moves to the code box in the purchase receipt.
    EXPECT_TRUE(focused(w.get(), "cxtxtdt4"));
    // Enter in the empty account box opens the account picker, whose pick fills the box.
    exec("insert into t_yh_detail (yhname,amount) values ('工商银行',0)");
    // The inserted row gives the real account picker something to confirm with btn21.
    modals.on<Tt_yh_detail>([](Tt_yh_detail& picker) { Click(&picker, "btn21"); });
    PressKey(w.get(), "cxtxtdt5", Qt::Key_Return);
    // The account picker opens in mode 2 for the purchase receipt.
    EXPECT_EQ(yhdetail_mode, 2);
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt5"), "工商银行");

    // The goods-id search takes digits only.
    SetText(w.get(), "cbb3", "按[商品代号]精确查询");
    PressKey(w.get(), "cxtxtdt4", Qt::Key_A);
    PressKey(w.get(), "cxtxtdt4", Qt::Key_7);
    // With the goods-id search selected, a letter is refused and a digit accepted.
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt4"), "7");

    // Enter in the grid goes back to the code box here and edits the line in the other goods-in.
    enterLine(w.get(), 1, "1", "1");
    // Messages are cleared so that later assertions on msgs only see the line editor's message.
    msgs.clear();
    PressKey(w.get(), "cxgrdbtblvwGrid1DBTableView1", Qt::Key_Return);
    // In the purchase receipt, Return on the grid only sends the focus back to the code box.
    EXPECT_TRUE(focused(w.get(), "cxtxtdt4"));
    Window other = open(kOther);
    PressKey(other.get(), "cxdtdt1", Qt::Key_Return);
    // Return in the other goods-in's date box moves to cxclcdt4, not to the code box.
    EXPECT_TRUE(focused(other.get(), "cxclcdt4"));
    SetText(other.get(), "cbb2", "最近进价");
    enterLine(other.get(), 1, "1", "1");
    // The line editor saves into the grid's line, and 结算金额 follows the new total.
    SetText(other.get(), "cxclcdt3", "0.5");
    // The handler is registered by class name. It sets cxclcdt7 to 3 and cxclcdt6 to 2.5, saves
    // with btn1 and closes the editor itself.
    modals.on("Tt_xg", [](QDialog& editor) {
        SetText(&editor, "cxclcdt7", "3");
        SetText(&editor, "cxclcdt6", "2.5");
        Click(&editor, "btn1");
        editor.close();
    });
    PressKey(other.get(), "cxgrdbtblvwGrid1DBTableView1", Qt::Key_Return);
    // The line editor was opened in mode 11.
    EXPECT_EQ(xg_mode, 11);
    EXPECT_EQ(msgs.texts(), QStringList{"修改成功！"});
    EXPECT_EQ(Cell(other.get(), "cxgrd1", 0, "amount"), "7.50");
    // 结算金额 was lowered to 0.5 before the edit and now follows the new total, 3 × 2.5 = 7.50.
    EXPECT_EQ(TextOf(other.get(), "cxclcdt3"), "7.50");
}

// Each picker box of each kind: the picker opens in the mode the catalogue gives that window, its pick lands
// in the box and the focus moves where the kind says (or stays, here on the date box).
TEST_F(DocumentWindowTest, EveryPickerBoxTakesItsPickAndMovesTheFocus) {
    // Before each click the focus is put on the date box. Cases expecting kStays check that the
    // pick leaves it there.
    const QString kStays = "cxdtdt1";
    const struct {
        const char* name;
        MakeWindow make;
        HeaderRole role;
        const char* picker;
        // Points at the global that the opened picker sets to its mode. It is zeroed per case, so
        // a value left by the previous case cannot pass.
        int* modeValue;
        // The mode the picker must see when it opens, echoed back in the pick.
        int mode;
        // Where the focus must be after the pick.
        QString focus;
    } cases[] = {
        {"purchase", kPurchase, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 1, kStays},
        {"purchase", kPurchase, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 1, kStays},
        {"purchase", kPurchase, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 6, "cxtxtdt4"},
        {"purchase", kPurchase, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 2, kStays},
        {"other in", kOther, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 8, kStays},
        {"other in", kOther, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 16, "cxtxtdt2"},
        {"other in", kOther, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 14, "cxtxtdt4"},
        {"other in", kOther, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 8, "cxtxtdt4"},
        {"return", kReturn, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 3, kStays},
        {"return", kReturn, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 3, kStays},
        {"return", kReturn, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 7, "cxtxtdt4"},
        {"return", kReturn, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 3, kStays},
        {"other out", kOtherOut, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 9, kStays},
        {"other out", kOtherOut, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 17, "cxtxtdt2"},
        {"other out", kOtherOut, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 15, "cxtxtdt4"},
        {"other out", kOtherOut, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 9, "cxtxtdt4"},
        {"issue", kIssue, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 4, kStays},
        {"issue", kIssue, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 4, kStays},
        {"issue", kIssue, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 9, "cxtxtdt4"},
        {"issue", kIssue, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 4, kStays},
        {"issue", kIssue, HeaderRole::Strategy, "Tt_price_cl", &pricecl_mode, 2, kStays},
        {"sale return", kSaleReturn, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 5, kStays},
        {"sale return", kSaleReturn, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 5, kStays},
        {"sale return", kSaleReturn, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 10, "cxclcdt1"},
        {"sale return", kSaleReturn, HeaderRole::Account, "Tt_yh_detail", &yhdetail_mode, 5, kStays},
        {"sale return", kSaleReturn, HeaderRole::Strategy, "Tt_price_cl", &pricecl_mode, 5, kStays},
        {"purchase order", kPurchaseOrder, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 7,
         kStays},
        {"purchase order", kPurchaseOrder, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 15,
         "cxtxtdt2"},
        {"sales order", kSalesOrder, HeaderRole::Partner, "Tt_company_info", &companyinfo_mode, 6, kStays},
        {"sales order", kSalesOrder, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 14, "cxtxtdt2"},
        {"adjustment", [] { return Window(new Tt_bill_zk); }, HeaderRole::Partner, "Tt_company_info",
         &companyinfo_mode, 14, kStays},
        {"adjustment", [] { return Window(new Tt_bill_zk); }, HeaderRole::Handler, "Tt_user_info",
         &userinfo_mode, 23, "cxtxtdt3"},
        {"adjustment", [] { return Window(new Tt_bill_zk); }, HeaderRole::Account, "Tt_yh_detail",
         &yhdetail_mode, 15, "cxtxtdt5"},
        {"transfer", kTransfer, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 16, "cxtxtdt2"},
        {"transfer", kTransfer, HeaderRole::ToWarehouse, "Tt_flwh", &flwh_mode, 17, "cxtxtdt3"},
        {"transfer", kTransfer, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 13, "cxtxtdt4"},
        {"gain", kGain, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 12, "cxtxtdt3"},
        {"gain", kGain, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 7, kStays},
        {"stock-take", kStockTake, HeaderRole::Warehouse, "Tt_flwh", &flwh_mode, 11, "cxtxtdt3"},
        {"stock-take", kStockTake, HeaderRole::Handler, "Tt_user_info", &userinfo_mode, 6, kStays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.picker << " " << c.mode);
        Window w = open(c.make);
        *c.modeValue = 0;
        modals.opened.clear();
        const HeaderBox* box = w->kind().box(c.role);
        ASSERT_TRUE(box);
        FindControl(w.get(), kStays)->setFocus();
        // Partner boxes get a partner name, and every other role gets the same generic node name.
        const QString name = c.role == HeaderRole::Partner ? "宏达批发" : "选中的";
        modals.on(c.picker, [&](QDialog& picker) {
            // The check runs inside the handler, while the picker is open, so it sees the mode the
            // window set before opening it.
            EXPECT_EQ(*c.modeValue, c.mode);
            Pick p = NodePick{c.mode, name};
            // Each role gets the pick type its picker hands back, carrying the same mode.
            if (c.role == HeaderRole::Partner) p = PartnerPick{c.mode, 1, name};
            if (c.role == HeaderRole::Handler) p = StaffPick{c.mode, 1, "101", name};
            if (c.role == HeaderRole::Account) p = AccountPick{c.mode, name};
            if (c.role == HeaderRole::Strategy) p = StrategyPick{c.mode, 1, name};
            HandOver(&picker, p);
        });
        Click(w.get(), box->button);
        // Exactly one picker opens per click.
        EXPECT_EQ(modals.opened, QStringList{c.picker});
        // The pick's name is what the box shows.
        EXPECT_EQ(TextOf(w.get(), box->control), name);
        EXPECT_TRUE(focused(w.get(), c.focus));
    }

    // A tree closed with no node chosen leaves the box as it is and still moves the focus on.
    Window w = open(kTransfer);
    // A NodePick without a name stands for a tree closed with nothing chosen.
    modals.on("Tt_flwh", [](QDialog& tree) { HandOver(&tree, NodePick{16, std::nullopt}); });
    Click(w.get(), "btn9");
    // The warehouse box stays empty, yet the focus moves on to cxtxtdt2.
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt1"), "");
    EXPECT_TRUE(focused(w.get(), "cxtxtdt2"));
}

// The goods lookup of each kind: the picker gets the kind's rules with the window's search and boxes, and the
// pick shows in the message line, the goods-id label and (by the rule) the price box.
TEST_F(DocumentWindowTest, EveryKindLooksGoodsUpByItsOwnRules) {
    using R = GoodsRefusal;
    using P = GoodsPriceRule;
    const struct {
        const char* name;
        MakeWindow make;
        // The mode the goods picker must see and echo back.
        int mode;
        // The refusals the request must carry, in order.
        QList<GoodsRefusal> refusals;
        // The price rule the request asks for. With None, the hand-over carries no price.
        GoodsPriceRule price;
        // Whether the lookup is limited to goods held in the warehouse.
        bool storeOnly;
        // Expected lbl1 text: the kind's prefix, then the id in brackets and the name.
        const char* message;
    } cases[] = {
        {"purchase",
         kPurchase,
         1,
         {R::PurchaseForbidden, R::Stopped},
         P::None,
         false,
         "正在入库商品：[1]商品1..."},
        {"return", kReturn, 3, {}, P::LastPurchase, true, "正在出库商品：[1]商品1..."},
        {"issue", kIssue, 4, {R::SaleForbidden}, P::Strategy, true, "正在出库商品：[1]商品1..."},
        {"sale return", kSaleReturn, 5, {R::Stopped}, P::Strategy, false, "正在入库商品：[1]商品1..."},
        {"stock-take", kStockTake, 6, {R::Stopped}, P::None, true, "正在盘点商品：[1]商品1..."},
        {"gain", kGain, 7, {R::Stopped}, P::None, true, "正在报溢商品：[1]商品1..."},
        {"transfer", kTransfer, 9, {R::Stopped}, P::None, false, "正在移动商品：[1]商品1..."},
        {"other out", kOtherOut, 10, {R::Stopped}, P::CostBasis, false, "正在处理出库商品：[1]商品1..."},
        {"other in", kOther, 11, {R::Stopped}, P::CostBasis, false, "正在处理入库商品：[1]商品1..."},
        {"purchase order", kPurchaseOrder, 12, {R::Stopped}, P::None, false, "正在处理订单商品：[1]商品1..."},
        {"sales order", kSalesOrder, 13, {R::Stopped}, P::None, false, "正在处理订单商品：[1]商品1..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = open(c.make);
        // What the lookups ask for first.
        if (w->kind().box(HeaderRole::Warehouse)) pick(w.get(), HeaderRole::Warehouse, "总仓");
        // A strategy and a cost basis are given only where the kind has those boxes, so its lookup
        // is not refused first.
        if (w->kind().box(HeaderRole::Strategy)) pick(w.get(), HeaderRole::Strategy, "零售价");
        if (w->kind().box(HeaderRole::CostBasis)) SetText(w.get(), "cbb2", "最近进价");
        SetText(w.get(), "cbb3", "按[商品代号]精确查询");
        // The code box is left empty to test the id search on an empty code.
        SetText(w.get(), "cxtxtdt4", "");
        // "x" in the price box shows whether the pick overwrote it. Kinds with rule None must
        // leave it.
        SetText(w.get(), "cxclcdt2", "x");
        // Zeroed so the check in the handler proves this lookup set the mode.
        goodsinfo_mode = 0;
        std::optional<GoodsPickRequest> asked;
        modals.on<Tt_goods_info>([&](Tt_goods_info& picker) {
            EXPECT_EQ(goodsinfo_mode, c.mode);
            asked = picker.requestAs<GoodsPickRequest>();
            // The pick carries price 2.5 only for kinds whose rule sets a price.
            HandOver(&picker, GoodsPick{c.mode, 1, "商品1",
                                        c.price == P::None ? std::nullopt : std::optional<QString>("2.5")});
        });
        PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
        // ASSERT stops the case here if the picker never opened, since the checks below
        // dereference the request.
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->mode, c.mode);
        EXPECT_EQ(asked->refusals, c.refusals);
        EXPECT_EQ(asked->price, c.price);
        EXPECT_EQ(asked->storeOnly, c.storeOnly);
        // The id search with an empty code searches 0, and the code box says so.
        EXPECT_EQ(asked->field, GoodsSearch::Id);
        // An empty code under the id search is sent as "0".
        EXPECT_EQ(asked->code, "0");
        EXPECT_EQ(TextOf(w.get(), "cxtxtdt4"), "0");
        // Store and strategy are passed only by kinds that have those boxes, and are empty
        // otherwise.
        EXPECT_EQ(asked->store, w->kind().box(HeaderRole::Warehouse) ? "总仓" : "");
        EXPECT_EQ(asked->strategy, w->kind().box(HeaderRole::Strategy) ? "零售价" : "");
        if (c.price == P::CostBasis) {
            // The basis chosen through cbb2 is passed in the request as LatestPurchase.
            EXPECT_EQ(asked->costBasis, CostBasis::LatestPurchase);
        }
        if (c.price == P::LastPurchase) {
            // The purchase return asks for the last purchase price as a flag in its request.
            EXPECT_TRUE(asked->lastPurchase);
        }

        EXPECT_EQ(TextOf(w.get(), "lbl1"), c.message);
        EXPECT_TRUE(FindControl(w.get(), "lbl1")->isVisible());
        // lbl2 holds the picked goods id.
        EXPECT_EQ(w->lbl2->text(), "1");
        // The price box takes the pick's 2.5 only when the kind prices goods. Otherwise "x" stays.
        EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), c.price == P::None ? "x" : "2.5");
        // After the pick, the focus is on the quantity box.
        EXPECT_TRUE(focused(w.get(), "cxclcdt1"));
    }
}

TEST_F(DocumentWindowTest, HistoryButtonsCheckThePartnerAndTheRight) {
    Window w = open(kPurchase);
    // The purchase history button wants a partner first and sends the focus to the partner box.
    Click(w.get(), "btn14");
    EXPECT_EQ(msgs.texts(), QStringList{"请选择输入供货单位"});
    EXPECT_TRUE(focused(w.get(), "cxtxtdt1"));

    // The new user holds only the 采购进货明细 right.
    logInAs(addUser("店员", {"采购进货明细"}));
    fillHeader(w.get());
    msgs.clear();
    // allow lets Tt_buy_detail open without a handler, so the opening is recorded.
    modals.allow("Tt_buy_detail");
    Click(w.get(), "btn14");
    // btn14 opens the purchase detail in mode 6. btn15 is refused for lack of 应付明细.
    Click(w.get(), "btn15");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有[应付明细]权限，请联系系统管理赋予权限"});
    EXPECT_EQ(modals.opened, QStringList{"Tt_buy_detail"});
    EXPECT_EQ(buydetail_mode, 6);

    // The other goods-in needs no partner; its line list is the main window's operation.
    Window other = open(kOther);
    msgs.clear();
    Click(other.get(), "btn14");
    Click(other.get(), "btn15");
    // The other goods-in checks no partner, and both buttons are refused on rights alone.
    EXPECT_EQ(msgs.texts(), (QStringList{"您没有[应付明细]权限，请联系系统管理赋予权限",
                                         "您没有[其它方式入库明细]权限，请联系系统管理赋予权限"}));
}

// A kind without money or prices, its warehouse in a text box and a cost basis that must be chosen, as the
// stock-take describes itself: a description and a posting, nothing else. It has no catalogue row and no mode
// values of its own: its pickers and the line editor go by the requests and the profile it carries.
TEST_F(DocumentWindowTest, AKindWithoutMoneyOrPricesIsOnlyADescription) {
    // A store row for 总仓 holds goods 1, which the store-only lookup needs.
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    DocumentHeader posted;
    int postedLines = 0;
    PostingKind posting;
    posting.workTable = "t_check_ck";
    posting.failureMessage = "库存盘点失败";
    posting.lineWord = "盘点";
    // The one posting check: a missing warehouse gives this message.
    posting.checks = {{HeaderCheck::What::Warehouse, "请选择有效【盈亏仓库】"}};
    // The steps walk every work-table line through forEachLine and record the header. This is how
    // the test reads what the posting received.
    posting.steps = [&](const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
        ctx.forEachLine(kind.lineWord, [&](const DataSet&) { ++postedLines; });
        posted = h;
    };
    DocumentKind k;
    k.title = "库存盈亏";
    k.posting = &posting;
    // The line model comes from Tt_dm, as the built-in kinds use.
    k.lines = &Tt_dm::checkck;
    k.section = "CHECKCK";
    // Section and printKey name where config.ini keeps this kind's choices and print switch.
    k.printKey = "CHECKCKPRINTS";
    k.searchModes = SearchModes(false);
    // The fourth argument is where the focus goes next, as the warehouse box's cxtxtdt3 shows
    // after its pick.
    HeaderBox basis = PlainBox(HeaderRole::CostBasis, "cbb2", "价格策略", "cxtxtdt4");
    basis.items = QStringList{"平均成本价", "最近进价"};
    basis.remembered = "JIAGECELUE";
    // Shown when Return is pressed in the basis box while it is empty.
    basis.emptyMessage = "请选择一种盈亏成本价格策略";
    // Two rows of header boxes. The warehouse is a text box cxtxtdt1 filled by the tree picker
    // through btn2, not the cbb1 combo.
    k.header = {{PickerBox(HeaderRole::Warehouse, "cxtxtdt1", "盈亏仓库", "cxtxtdt3", NodePickRequest{},
                           "btn2", "选择盘点仓库", "cxtxtdt3"),
                 PickerBox(HeaderRole::Handler, "cxtxtdt3", "经办人", "cbb2", StaffPickRequest{}, "btn3",
                           "选择经办人"),
                 basis},
                {PlainBox(HeaderRole::Remark, "cxtxtdt2", "摘要", "cxtxtdt4"),
                 PlainBox(HeaderRole::Date, "cxdtdt1", "发生日期", "cxtxtdt4")}};
    k.quantityCaption = "实盘数量";
    // With no price caption, the price box is hidden and lines get no price.
    k.priceCaption.clear();
    // An empty quantity adds 0, as the line read back from t_check_ck shows.
    k.emptyQuantity = "0";
    k.columns = LineColumns(k.quantityCaption, k.priceCaption);
    k.footers = LineFooters(false);
    // The goods request limits the lookup to the warehouse's goods and refuses stopped goods.
    k.goods = GoodsPickRequest{.storeOnly = true, .refusals = {GoodsRefusal::Stopped}};
    // lbl1 shows this prefix, then the id, "]", the name and "...".
    k.goodsMessage = "正在盘点商品：[";
    // The posting runs from btn15 in this kind.
    k.postControl = "btn15";

    // A window built straight from the description, without a factory or catalogue row.
    DocumentWindow w(k);
    w.show();
    QApplication::setActiveWindow(&w);
    // There is no paid box, so the posting has no money to check.
    EXPECT_EQ(w.headerBox(HeaderRole::Paid), nullptr);
    EXPECT_FALSE(w.cxclcdt2->isVisible());
    EXPECT_FALSE(w.cbb1->isVisible());
    // With no config.ini under CHECKCK, the basis starts empty.
    EXPECT_EQ(TextOf(&w, "cbb2"), "");
    PressKey(&w, "cbb2", Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{"请选择一种盈亏成本价格策略"});
    EXPECT_TRUE(focused(&w, "cbb2"));

    // The tree picker opens on the warehouses, its pick lands in the box and the focus moves on.
    modals.on<Tt_flwh>([](Tt_flwh& tree) {
        // The real tree picker runs. It is titled for warehouses, a node is clicked and btn5
        // confirms it.
        EXPECT_EQ(tree.windowTitle(), "仓库维护");
        ClickTreeNode(tree.tv1, "总仓");
        Click(&tree, "btn5");
    });
    Click(&w, "btn2");
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "总仓");
    // The focus moves to cxtxtdt3, as the warehouse box's description says.
    EXPECT_TRUE(focused(&w, "cxtxtdt3"));
    SetText(&w, "cbb2", "最近进价");
    chooseGoods(&w, 1);
    EXPECT_EQ(TextOf(&w, "lbl1"), "正在盘点商品：[1]商品1...");
    Click(&w, "btn11");
    // The line is added with the empty quantity's 0, and the query reads no price.
    EXPECT_EQ(text("select goodsid||'/'||total from t_check_ck"), "1/0.0"); // the table has no price column
    // The line editor edits the kind's work table, without a price.
    modals.on("Tt_xg", [](QDialog& editor) {
        // The editor shows price 0, since the kind has no price.
        EXPECT_EQ(TextOf(&editor, "cxclcdt6"), "0");
        SetText(&editor, "cxclcdt7", "5");
        Click(&editor, "btn1");
    });
    // btn5 opens the line editor on the current line.
    Click(&w, "btn5");
    EXPECT_EQ(text("select goodsid||'/'||total from t_check_ck"), "1/5.0");
    EXPECT_EQ(Cell(&w, "cxgrd1", 0, "total"), "5.00");
    Click(&w, "btn15");
    // One line reached the posting steps, with the warehouse and basis from the header.
    EXPECT_EQ(postedLines, 1);
    EXPECT_EQ(posted.store, "总仓");
    EXPECT_EQ(posted.costBasis, "最近进价");
    // The work table is emptied after the steps ran.
    EXPECT_EQ(count("t_check_ck"), 0);
    // The first message is left from the empty-basis Enter. The second comes from the line editor.
    EXPECT_EQ(msgs.texts(), (QStringList{"请选择一种盈亏成本价格策略", "修改成功！"}));
}

TEST_F(DocumentWindowTest, TheMainWindowOpensEachDocumentAfterItsRightCheck) {
    struct {
        const char* operation;
        const char* window;
        const char* title;
        const char* right;
    } cases[] = {{"N406Click", "Tt_yd_rk", "其它方式入库单", "其它方式入库"},
                 {"N201Click", "Tt_buy_th", "采购退货单", "采购退货"},
                 {"N407Click", "Tt_yd_ck", "其它方式出库单", "其它方式出库"},
                 {"N403Click", "Tt_check_rk", "库存报溢", "库存报溢"},
                 {"N404Click", "Tt_check_ck", "库存盈亏", "盘点盈亏"},
                 {"N408Click", "Tt_store_yd", "移库调拨单", "移库调拨"},
                 {"N300Click", "Tt_sale_ck", "销售出库", "销售出库"},
                 {"N301Click", "Tt_sale_th", "销售退回单", "销售退回"},
                 {"N203Click", "Tt_buy_dd", "采购订单", "采购订单"},
                 {"N519Click", "Tt_sale_dd", "销售订单", "销售订单"}};
    SetTargetOpener(nullptr);
    const int clerk = addUser("店员");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // User 1 has the right, so the operation opens the window and reports true.
        logInAs(1);
        modals.opened.clear();
        msgs.clear();
        const QString title = c.title;
        // The handler checks the window's title label cxlbl5 while it is open.
        modals.on(c.window, [title](QDialog& w) { EXPECT_EQ(TextOf(&w, "cxlbl5"), title); });
        EXPECT_TRUE(RunOperation(c.operation, nullptr));
        logInAs(clerk);
        // The clerk has no rights, so the operation reports false and opens nothing.
        EXPECT_FALSE(RunOperation(c.operation, nullptr));
        // Only the first run opened a window.
        EXPECT_EQ(modals.opened, QStringList{c.window});
        EXPECT_EQ(msgs.texts(), QStringList{QString("您没有[%1]权限，请联系系统管理赋予权限").arg(c.right)});
    }
}

// Every document of the catalogue has its template beside the program; the kinds built so far take their
// texts from their row.
TEST_F(DocumentWindowTest, TheCatalogueCarriesEveryDocumentWindow) {
    EXPECT_EQ(DocumentCatalogue().size(), 12);
    // Each entry's templateName must name a .frf file under resources/prints beside the test
    // sources. e.window names any entry that fails.
    for (const CatalogueEntry& e : DocumentCatalogue())
        EXPECT_TRUE(QFile::exists(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/prints/") +
                                  QString::fromUtf8(e.templateName) + ".frf"))
            << e.window;
    for (const MakeWindow& make : {kPurchase, kOther, kReturn, kOtherOut, kGain, kStockTake, kTransfer, kIssue,
                                   kSaleReturn, kPurchaseOrder, kSalesOrder}) {
        Window w = make();
        // The catalogue entry is found by the window's class name.
        const CatalogueEntry& e = CatalogueEntryOf(w->metaObject()->className());
        SCOPED_TRACE(e.window);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(e.title));
        // btn8 is the post button and btn11 the add button. Their captions must come from the
        // entry.
        EXPECT_EQ(w->btn8->text(), QString::fromUtf8(e.postCaption));
        EXPECT_EQ(w->btn11->text(), QString::fromUtf8(e.addCaption));
    }
}

// The goods-out kinds on the same window: the purchase return looks goods up in its warehouse only and
// proposes the latest purchase price, the other goods-out the cost its basis names; both post the lines out
// and book the money received back.
TEST_F(DocumentWindowTest, TheGoodsOutKindsLookUpPriceAndPostTheirDocuments) {
    struct {
        const char* name;
        MakeWindow make;
        const char* table;
        const char* lookupRefusal;
        const char* proposedPrice;
        const char* ywlx;
        const char* cashItem;
    } cases[] = {
        {"return", kReturn, "t_buy_th", "请选择退货仓库", "2.5", "购进退货", "收退货款"},
        {"other", kOtherOut, "t_yd_ck", "请选择一个取平均价格策略的有效【出库仓库】", "2.00", "异动出库", "异动收入"},
    };
    // Both kinds' print switches are off, so no preview opens.
    writeConfig("[PRINTS]\nCGTHPRINTS=0\nYDCKPRINTS=0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // t_packthno is cleared as well, since the goods-out kinds may write to it.
        for (const char* table : {"t_stock", "t_store", "t_packno", "t_packthno", "t_jxc", "t_bill_detail",
                                  "t_bill_header", "t_js_detail", "t_sz_detail", "t_yh_detail"})
            exec(QString("delete from ") + table);
        exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
        exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
        exec("insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (1,4,2.5,2,2.5,2)");
        msgs.clear();
        modals.opened.clear();

        Window w = open(c.make);
        fillHeader(w.get(), "宏达批发", "张三", "");
        // With no warehouse, the lookup is refused before any picker opens.
        PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
        EXPECT_EQ(msgs.texts(), QStringList{c.lookupRefusal});
        EXPECT_TRUE(focused(w.get(), "cbb1"));
        EXPECT_TRUE(modals.opened.isEmpty());

        pick(w.get(), HeaderRole::Warehouse, "总仓");
        chooseGoods(w.get(), 1);
        EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), c.proposedPrice);
        if (w->headerBox(HeaderRole::CostBasis)) {
            // The latest purchase price needs no warehouse.
            SetText(w.get(), "cbb2", "最近进价");
            // The warehouse is erased, yet 最近进价 still proposes 2.5.
            pick(w.get(), HeaderRole::Warehouse, "");
            chooseGoods(w.get(), 1);
            EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "2.5");
            // The warehouse is picked again, since the posting below is checked against 总仓.
            pick(w.get(), HeaderRole::Warehouse, "总仓");
        }
        SetText(w.get(), "cxclcdt1", "4");
        SetText(w.get(), "cxclcdt2", "3");
        Click(w.get(), "btn11");
        // 4 × 3 = 12.00.
        EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "12.00");

        msgs.clear();
        PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(count(c.table), 0);
        // Worked example: 10 − 4 = 6 units, 20 − 12 = 8 in value, and 8 / 6 = 1.333333 as the new
        // price.
        EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), "6.0/8.0/1.333333");
        // The header books a negative amount of −12, and its store column is empty.
        EXPECT_EQ(text("select ywlx||'/'||amount||'/'||yjs||'/'||wjs||'/'||store from t_bill_header"),
                  QString(c.ywlx) + "/-12.0/-12.0/0.0/");
        // The 12 received is booked as sr into 现金.
        EXPECT_EQ(text("select szxm||'/'||sr||'/'||srzh from t_sz_detail"), QString(c.cashItem) + "/12.0/现金");
    }
}

// The stock gain and the stock-take: a warehouse and a cost basis before the goods lookup, the goods of that
// warehouse only, no price, and what an empty quantity adds; then the posting at the chosen basis.
TEST_F(DocumentWindowTest, TheCountKindsAskForWarehouseAndBasisAndPostTheirLines) {
    const struct {
        const char* name;
        MakeWindow make;
        const char* table;
        // Message when Return is pressed in the empty basis box.
        const char* basisOnEnter;
        // Message when the goods lookup finds no warehouse.
        const char* noWarehouse;
        // Message when the goods lookup finds no basis.
        const char* noBasis;
        int goodsMode;
        const char* picked;
        // What the grid shows for a line added with an empty quantity.
        const char* added;
        // The 总仓 row as total/amount/price after posting.
        const char* store;
        const char* ywlx;
    } cases[] = {
        {"gain", kGain, "t_check_rk", "请选择一种报溢成本价格策略", "请选择报溢仓库", "请选择一种报溢成本价格策略", 7,
         "正在报溢商品：[1]商品1...", "1.00", "11.0/22.0/2.0", "库存报溢"},
        {"count", kStockTake, "t_check_ck", "请选择一种盈亏成本价格策略", "请选择盘点仓库",
         "请选择一种盘点成本价格策略", 6, "正在盘点商品：[1]商品1...", "0.00", "0.0/0.0/2.0", "盘点盈亏"},
    };
    exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case changes the store row, so it is reset for the second.
        exec("update t_store set total=10,amount=20,price=2");
        // Without config.ini, no basis is remembered.
        QFile::remove(dir() + "/config.ini");
        msgs.clear();
        Window w = open(c.make);
        // Without config.ini no cost basis is chosen.
        EXPECT_EQ(TextOf(w.get(), "cbb2"), "");
        // These kinds hide the warehouse combo and the price box.
        EXPECT_FALSE(w->cbb1->isVisible());
        EXPECT_FALSE(w->cxclcdt2->isVisible());
        PressKey(w.get(), "cbb2", Qt::Key_Return);
        // The lookup first wants a warehouse and moves the focus to the warehouse box.
        PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
        EXPECT_TRUE(focused(w.get(), "cxtxtdt1"));
        pick(w.get(), HeaderRole::Warehouse, "总仓");
        EXPECT_TRUE(focused(w.get(), "cxtxtdt3"));
        // With the warehouse picked, the lookup now wants the basis and moves the focus to cbb2.
        PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
        EXPECT_EQ(msgs.texts(), (QStringList{c.basisOnEnter, c.noWarehouse, c.noBasis}));
        EXPECT_TRUE(focused(w.get(), "cbb2"));

        SetText(w.get(), "cbb2", "平均成本价");
        // The basis is saved under the kind's own section as soon as it is chosen.
        EXPECT_EQ(ConfigIni().readString(w->kind().section, "JIAGECELUE"), "平均成本价");
        chooseGoods(w.get(), 1);
        EXPECT_EQ(goodsinfo_mode, c.goodsMode);
        EXPECT_EQ(TextOf(w.get(), "lbl1"), c.picked);
        // An empty quantity adds 1.00 for the gain and 0.00 for the stock-take.
        Click(w.get(), "btn11");
        EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "total"), c.added);
        pick(w.get(), HeaderRole::Handler, "张三");
        SetText(w.get(), "cxtxtdt2", "月末");
        msgs.clear();
        PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
        EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
        EXPECT_EQ(count(c.table), 0);
        // The gain adds 1 unit at 2: 11 units valued 22. The stock-take's 0 line leaves 0 units
        // valued 0 at price 2.
        EXPECT_EQ(text("select total||'/'||amount||'/'||price from t_store"), c.store);
        // The ywlx filter is bound as the parameter :a.
        EXPECT_EQ(text("select ywlx||'/'||store||'/'||bz from t_bill_header where ywlx=:a", {{"a", c.ywlx}}),
                  QString(c.ywlx) + "/总仓/月末");
    }
    // The basis chosen is remembered for the next time.
    Window take = open(kStockTake);
    SetText(take.get(), "cbb2", "最近进价");
    take = open(kStockTake);
    // The 最近进价 chosen in the previous window is restored.
    EXPECT_EQ(TextOf(take.get(), "cbb2"), "最近进价");
}

// The transfer: two warehouses from their pickers, a refusal of the same warehouse twice, and the posted pair
// printed as its receiving document.
TEST_F(DocumentWindowTest, TheTransferMovesGoodsAndPrintsTheReceivingDocument) {
    // The transfer's print switch is on, so its posting opens a preview.
    writeConfig("[PRINTS]\nSTOREYDPRINTS=1\nPRINTS=0\n");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    Window w = open(kTransfer);
    EXPECT_EQ(w->cbb3->currentIndex(), 0);
    pick(w.get(), HeaderRole::Warehouse, "总仓");
    EXPECT_TRUE(focused(w.get(), "cxtxtdt2"));
    // The target warehouse is the same as the source, which the posting must refuse.
    pick(w.get(), HeaderRole::ToWarehouse, "总仓");
    EXPECT_TRUE(focused(w.get(), "cxtxtdt3"));
    pick(w.get(), HeaderRole::Handler, "张三");
    EXPECT_TRUE(focused(w.get(), "cxtxtdt4"));
    chooseGoods(w.get(), 1);
    EXPECT_EQ(goodsinfo_mode, 9);
    EXPECT_EQ(TextOf(w.get(), "lbl1"), "正在移动商品：[1]商品1...");
    // A quantity of "0" is added as 1, as the grid shows.
    SetText(w.get(), "cxclcdt1", "0");
    Click(w.get(), "btn11");
    EXPECT_EQ(Cell(w.get(), "cxgrd1", 0, "total"), "1.00");
    // The record count sits in the goodsid column's footer here.
    EXPECT_EQ(Footer(w.get(), "cxgrd1", "goodsid"), "记录:1");

    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    EXPECT_EQ(msgs.texts(), QStringList{"【调出仓库】与【调入仓库】相同仓库,无需做移库调拨"});
    // The refusal focuses the target warehouse box cxtxtdt2.
    EXPECT_TRUE(focused(w.get(), "cxtxtdt2"));
    // No header and no 临时往来单位 company row may exist after the refusal.
    EXPECT_EQ(count("t_bill_header") + count("t_company_info", "companyinfo='临时往来单位'"), 0);

    pick(w.get(), HeaderRole::ToWarehouse, "分店");
    QString shown;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { shown = p.html(); });
    msgs.clear();
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(w->cxgrd1->rowCount(), 0);
    // One unit leaves 总仓 (10 → 9) and arrives in 分店.
    EXPECT_EQ(text("select group_concat(store||':'||total, ' ') from t_store"), "总仓:9.0 分店:1.0");
    EXPECT_TRUE(shown.contains("仓库:分店"));
    EXPECT_TRUE(shown.contains("异动移入"));
    // The preview shows the receiving document, not the −1.00 side of the pair.
    EXPECT_FALSE(shown.contains("-1.00"));
    EXPECT_EQ(TextOf(w.get(), "cxtxtdt1"), "总仓"); // the header stays for the next transfer
}

// The wholesale issue: the lookup wants a warehouse and a strategy, the strategy kept by its picker is shown
// again, the picked goods is priced by it, and a lowered 结算金额 leaves the rest open.
TEST_F(DocumentWindowTest, TheWholesaleIssuePricesByItsStrategyAndPostsAPartPayment) {
    // Goods 1 has price 6 under 批发价 and 7 under 会员价.
    exec("insert into t_price_cl (jgclid,jgcl) values (1,'批发价'),(2,'会员价')");
    exec("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (1,1,'批发价',6),(1,2,'会员价',7)");
    exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    // The issue's strategy is remembered as 批发价 in the SALECK section.
    writeConfig("[PRINTS]\nXSCKPRINTS=0\n[SALECK]\nJIAGECELUE=批发价\n");

    Window w = open(kIssue);
    EXPECT_EQ(TextOf(w.get(), "cbb2"), "批发价");
    // The issue starts on the barcode search mode.
    EXPECT_EQ(TextOf(w.get(), "cbb3"), "按[条码]精确查询");
    fillHeader(w.get(), "宏达批发", "张三", "");
    // Refused on the missing warehouse, the first message.
    PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
    pick(w.get(), HeaderRole::Warehouse, "总仓");
    // Backspace in cbb2 erases the strategy, so the next lookup is refused for it.
    PressKey(w.get(), "cbb2", Qt::Key_Backspace);
    PressKey(w.get(), "cxtxtdt4", Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), (QStringList{"请选择出货仓库", "请选择销售出库的价格策略"}));
    EXPECT_TRUE(focused(w.get(), "cbb2"));
    // Neither refusal opened a picker.
    EXPECT_TRUE(modals.opened.isEmpty());

    pick(w.get(), HeaderRole::Strategy, "会员价");
    chooseGoods(w.get(), 1);
    // The goods is priced by the picked strategy: 会员价 gives 7.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "7");
    SetText(w.get(), "cxclcdt1", "4");
    Click(w.get(), "btn11");
    // 4 × 7 = 28 is stored with bz 备注1.
    EXPECT_EQ(text("select goodsid||'/'||price||'/'||total||'/'||amount||'/'||bz from t_sale_ck"),
              "1/7.0/4.0/28.0/备注1");
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "28.00");
    SetText(w.get(), "cxclcdt4", "3");
    // 28 − 3 = 25.
    EXPECT_EQ(TextOf(w.get(), "cxclcdt3"), "25.00");
    // The settlement is lowered to 20 so part of the total stays open.
    SetText(w.get(), "cxclcdt3", "20");

    msgs.clear();
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(count("t_sale_ck"), 0);
    // The store loses 4 units at cost 2: 6 units valued 12.
    EXPECT_EQ(text("select total||'/'||amount from t_store"), "6.0/12.0");
    EXPECT_EQ(text("select ywlx||'/'||amount||'/'||yjs||'/'||wjs||'/'||yhje||'/'||store from t_bill_header"),
              "销售出库/28.0/23.0/5.0/3.0/总仓");
    // The open 5 is also recorded in t_ysjs_detail against the 28.
    EXPECT_EQ(text("select amount||'/'||wjs from t_ysjs_detail"), "28.0/5.0");
    EXPECT_EQ(text("select szxm||'/'||sr||'/'||srzh from t_sz_detail"), "收销售款/20.0/现金");
}

// The return looks goods up without warehouse or strategy; a stored strategy that no longer exists leaves the
// box empty and the goods unpriced. Its history buttons want a partner first.
TEST_F(DocumentWindowTest, TheWholesaleReturnNeedsNoStrategyAndItsHistoryWantsAPartner) {
    // The stored strategy names none in t_price_cl, which this test leaves empty.
    writeConfig("[PRINTS]\nXSTHPRINTS=0\n[SALE]\nXSTHJIAGECELUE=已删策略\n");
    Window w = open(kSaleReturn);
    EXPECT_EQ(TextOf(w.get(), "cbb2"), "");
    chooseGoods(w.get(), 2);
    // With no strategy, the goods gets no price and the box shows "0".
    EXPECT_EQ(TextOf(w.get(), "cxclcdt2"), "0");
    EXPECT_EQ(TextOf(w.get(), "lbl1"), "正在入库商品：[2]商品2...");

    modals.opened.clear();
    Click(w.get(), "btn16");
    Click(w.get(), "btn17");
    // Both history buttons refuse without a partner, give the same message and open nothing.
    EXPECT_EQ(msgs.texts(), (QStringList{"请选择输入退回单位", "请选择输入退回单位"}));
    EXPECT_TRUE(focused(w.get(), "cxtxtdt1"));
    EXPECT_TRUE(modals.opened.isEmpty());

    SetText(w.get(), "cxclcdt1", "2");
    SetText(w.get(), "cxclcdt2", "5");
    // The line is 2 × 5 = 10.
    Click(w.get(), "btn11");
    fillHeader(w.get());
    SetText(w.get(), "cxclcdt3", "10.01");
    msgs.clear();
    PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
    // 10.01 is more than the returned amount of 10.
    EXPECT_EQ(msgs.texts(), QStringList{"结算金额大于退回金额,请重新收入"});
    EXPECT_TRUE(focused(w.get(), "cxclcdt3"));
    EXPECT_EQ(count("t_bill_header"), 0);
    SetText(w.get(), "cxclcdt3", "10");
    // btn14 posts in the sale return.
    Click(w.get(), "btn14");
    // A return books negative amounts: −10 with nothing open.
    EXPECT_EQ(text("select ywlx||'/'||amount||'/'||yjs||'/'||wjs from t_bill_header"), "销售退回/-10.0/-10.0/0.0");
    // The 10 is paid back as zc under 付退回款.
    EXPECT_EQ(text("select szxm||'/'||zc from t_sz_detail"), "付退回款/10.0");
}

// An order has no warehouse or money boxes; it refuses without partner or handler and posts into the ledger.
TEST_F(DocumentWindowTest, AnOrderPostsIntoTheLedgerOnly) {
    struct {
        MakeWindow make;
        const char* table;
        const char* ywlx;
        const char* partnerCaption;
    } cases[] = {{kPurchaseOrder, "t_buy_dd", "采购订单", "供货单位"}, {kSalesOrder, "t_sale_dd", "销售订单", "订货单位"}};
    writeConfig("[PRINTS]\nBUYDDPRINTS=0\nSALEDDPRINTS=0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ywlx);
        exec("delete from t_bill_detail");
        exec("delete from t_bill_header");
        msgs.clear();
        Window w = open(c.make);
        // Orders have neither a paid box nor a warehouse box.
        EXPECT_EQ(w->headerBox(HeaderRole::Paid), nullptr);
        EXPECT_EQ(w->headerBox(HeaderRole::Warehouse), nullptr);
        // The partner caption differs between the two orders.
        EXPECT_EQ(w->cxlbl1->text(), c.partnerCaption);
        EXPECT_EQ(TextOf(w.get(), "cbb3"), "按[条码]精确查询");
        enterLine(w.get(), 1, "3", "2.5");
        // 3 × 2.5 = 7.5, with bz empty.
        EXPECT_EQ(text(QString("select goodsid||'/'||price||'/'||total||'/'||amount||'/'||bz from ") + c.table),
                  "1/2.5/3.0/7.5/");
        PressKey(w.get(), "cxtxtdt4", Qt::Key_F8);
        // Both orders give the same refusal text for a missing partner.
        EXPECT_EQ(msgs.texts(), QStringList{"请选择有效【供货单位】"});
        EXPECT_TRUE(focused(w.get(), "cxtxtdt1"));
        fillHeader(w.get(), "宏达批发", "张三", "");
        // After the handler pick, the focus moves on to cxtxtdt2.
        EXPECT_TRUE(focused(w.get(), "cxtxtdt2"));
        Click(w.get(), "btn8");
        // Only the earlier refusal message is in the list, so the posting added none.
        EXPECT_EQ(msgs.entries.size(), 1);
        EXPECT_EQ(count(c.table), 0);
        EXPECT_EQ(text("select ywlx||'/'||amount||'/'||store from t_bill_header"), QString(c.ywlx) + "/7.5/");
        // An order writes no stock, t_jxc, t_js_detail or t_yh_detail rows.
        EXPECT_EQ(count("t_stock") + count("t_jxc") + count("t_js_detail") + count("t_yh_detail"), 0);
    }
}

} // namespace

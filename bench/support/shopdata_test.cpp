/*
 * Tests the shop generator in two ways: one test builds a small shop in a temporary folder and
 * checks its rows, and the other has three copies of this same program generate into one folder at
 * once. The first test reads the file over a plain Connection and checks many things: row counts,
 * the year's bounds, the sign each business type gives its totals, that headers agree with their
 * lines, stock sums, barcodes, member cards, pinyin and photos. The second test checks that one
 * run generated, what is left in the folder, and that a ShopCopy is separate and goes away. main
 * either runs the tests or, given the generate flag, acts as one of those child runs.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/database.h"
#include "rules/pinyin.h"
#include "support/shopdata.h"

namespace {

using shopdata::Shop;

// Makes this program generate a small shop into a folder instead of running the tests.
const char* const kGenerateInto = "--generate-into";

// The tests and the child runs of main all use this same Size, so runs in one folder meet the same
// file. Seed and photoPercent keep their defaults: about 10% of 400 goods get a photo.
shopdata::Size smallShop() {
    shopdata::Size s;
    s.goods = 400;
    s.members = 60;
    s.lines = 20000;
    s.warehouses = 3;
    return s;
}

// Returns the first column of every row as text, in the order the query gives. The result is
// compared as a whole list with shop.warehouses, so both order and content must match.
QStringList column(Connection& con, const QString& sql) {
    QStringList values;
    DataSet q(&con, sql);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        values << q.fieldAt(r, 0).asString();
    return values;
}

TEST(ShopData, HoldsAYearOfEveryBusinessTypeThatAddsUp) {
    QTemporaryDir dir;
    const Shop shop = shopdata::GenerateShop(smallShop(), dir.path());
    Connection con;
    con.open(shop.path);
    EXPECT_EQ(con.scalar("select count(*) from t_goods_info").toInt(), 400);
    EXPECT_EQ(con.scalar("select count(*) from t_member").toInt(), 60);
    EXPECT_EQ(con.scalar("select count(*) from t_bill_detail").toInt(), 20000);
    EXPECT_EQ(column(con, "select store from t_store_info where IsBase=0 order by rowid"), shop.warehouses);
    // fsrq is compared as text, so the stored form must be exactly "yyyy-MM-dd 00:00:00". min and
    // max work here because that form sorts like the dates it holds.
    EXPECT_EQ(con.scalar("select min(fsrq) from t_bill_detail").toString(), "2024-01-01 00:00:00");
    EXPECT_EQ(con.scalar("select max(fsrq) from t_bill_detail").toString(), "2024-12-31 00:00:00");

    // Every type, with the signs the postings give them.
    struct Case {
        const char* ywlx;
        int sign; // of total: 1, -1, or 0 for either
    };
    const Case cases[] = {{"期初入库", 1}, {"购进入库", 1},  {"购进退货", -1}, {"购进调价", 1},
                          {"采购订单", 1}, {"销售出库", 1},  {"销售退回", -1}, {"销售订单", 1},
                          {"零售出库", 1}, {"零售退回", -1}, {"盘点盈亏", 0},  {"库存报溢", 1},
                          {"异动入库", 1}, {"异动出库", -1}, {"异动移出", -1}, {"异动移入", 1}};
    // Each type must have at least one line, and no line may carry the wrong sign. For sign 0 the
    // query is "select 0", so only presence is checked for that type.
    for (const Case& c : cases) {
        const SqlParams type{{"a", QString::fromUtf8(c.ywlx)}};
        EXPECT_GT(con.scalar("select count(*) from t_bill_detail where ywlx=:a", type).toInt(), 0) << c.ywlx;
        const char* wrongSign = c.sign > 0   ? "select count(*) from t_bill_detail where ywlx=:a and total<=0"
                                : c.sign < 0 ? "select count(*) from t_bill_detail where ywlx=:a and total>=0"
                                             : "select 0";
        EXPECT_EQ(con.scalar(wrongSign, type).toInt(), 0) << c.ywlx;
    }
    EXPECT_GT(con.scalar("select count(*) from t_bill_detail where ywlx='零售出库'").toDouble() / 20000, 0.6);

    // One header per document, holding the sum of its lines; numbers follow the order of entry.
    EXPECT_EQ(con.scalar("select count(*) from t_bill_header h where not exists "
                         "(select 1 from t_bill_detail d where d.bseqid=h.bseqid)")
                  .toInt(),
              0);
    // Together with the check above, this makes headers and the bseqids used by lines match one to
    // one. No header is without lines, and equal counts leave no line pointing at a missing
    // header.
    EXPECT_EQ(con.scalar("select count(distinct bseqid) from t_bill_detail").toInt(),
              con.scalar("select count(*) from t_bill_header").toInt());
    // The tolerance allows for rounding in floating-point sums of line amounts.
    EXPECT_EQ(con.scalar("select count(*) from t_bill_header h where abs(h.amount - "
                         "(select sum(amount) from t_bill_detail d where d.bseqid=h.bseqid)) > 0.0001")
                  .toInt(),
              0);
    // Each document's czrq is no earlier than that of the document numbered before it, so bseqid
    // follows the order of entry.
    EXPECT_EQ(con.scalar("select count(*) from t_bill_header a join t_bill_header b on b.bseqid=a.bseqid+1 "
                         "where b.czrq < a.czrq")
                  .toInt(),
              0);
    // Stock per goods is the sum over the warehouses.
    EXPECT_EQ(con.scalar("select count(*) from t_stock s where abs(s.total - "
                         "(select sum(total) from t_store w where w.goodsid=s.goodsid)) > 0.0001")
                  .toInt(),
              0);
    // Prices are the shop's kind of prices, also on rows whose sums left a residue of a quantity.
    EXPECT_EQ(con.scalar("select count(*) from t_store where abs(price) > 1e6").toInt(), 0);
    EXPECT_EQ(con.scalar("select count(*) from t_stock where abs(price) > 1e6").toInt(), 0);

    // Keys the benchmarks name without asking; pinyin as the goods editor stores it; photos that decode.
    EXPECT_EQ(con.scalar("select count(distinct tm) from t_goods_info").toInt(), 400);
    // The first two and the last two goodsid of the range.
    for (int g : {1, 2, 399, 400}) {
        const QString code = Shop::barcode(g);
        int sum = 0;
        // EAN-13 check: digits get weights 1,3,1,3… from the left, and the weighted sum including
        // the check digit must be a multiple of 10. A sum of 90 passes and 91 fails.
        for (int i = 0; i < 13; ++i)
            sum += (code[i].unicode() - '0') * (i % 2 ? 3 : 1);
        EXPECT_EQ(sum % 10, 0) << code.toStdString();
        EXPECT_EQ(con.scalar("select goodsid from t_goods_info where tm=:a", {{"a", code}}).toInt(), g);
        const QString name =
            con.scalar("select goods from t_goods_info where goodsid=:a", {{"a", g}}).toString();
        EXPECT_EQ(con.scalar("select pym from t_goods_info where goodsid=:a", {{"a", g}}).toString(),
                  PinyinInitials(name));
    }
    EXPECT_EQ(
        con.scalar("select memberid from t_member where card=:a", {{"a", Shop::memberCard(60)}}).toInt(), 60);
    EXPECT_EQ(
        con.scalar("select count(*) from t_company_info where companyinfo=:a", {{"a", shop.suppliers[0]}})
            .toInt(),
        1);
    EXPECT_EQ(con.scalar("select count(*) from t_user_info where name=:a", {{"a", shop.staff[0]}}).toInt(),
              1);
    // With 10% of 400 goods, about 40 photos are expected. The bounds 20 to 60 leave room for the
    // generator's random draws.
    const int photos =
        con.scalar("select count(*) from t_goods_info where jpg is not null and jpgbs='0'").toInt();
    EXPECT_GT(photos, 20);
    EXPECT_LT(photos, 60);
    QImage photo;
    EXPECT_TRUE(photo.loadFromData(
        con.scalar("select jpg from t_goods_info where jpg is not null limit 1").toByteArray(), "JPEG"));
    EXPECT_GT(con.scalar("select count(distinct class) from t_goods_info").toInt(), 50);
    EXPECT_GT(con.scalar("select count(distinct unit) from t_goods_info").toInt(), 20);
}

TEST(ShopData, RunsAtOnceLeaveOneWholeFileAndNoLeftovers) {
    QTemporaryDir dir;
    // What a run that died left behind, and what a live one is still writing.
    const QString base = QDir(dir.path()).filePath(QStringLiteral("shop.db."));
    // A leftover that must be gone after the runs. The live one below must survive.
    const QString dead = base + QStringLiteral("2147483000-1.building");
    // Named after this test process, which stays alive for the whole test, so a cleanup must leave
    // it in place.
    const QString live = base + QStringLiteral("%1-1.building.new").arg(::getpid());
    for (const QString& f : {dead, live}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QList<QProcess*> runs;
    for (int i = 0; i < 3; ++i) {
        auto* p = new QProcess;
        // Starts this same executable with the generate flag, so main takes its generating branch
        // instead of running the tests.
        p->start(QCoreApplication::applicationFilePath(), {kGenerateInto, dir.path()});
        runs << p;
    }
    int generated = 0;
    for (QProcess* p : runs) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
        // Each run that builds the file writes "Generating" to stderr. Summed over the three runs,
        // this counts how many generated.
        generated += p->readAllStandardError().count("Generating");
        delete p;
    }
    // The later runs waited for the first instead of generating the same file again.
    EXPECT_EQ(generated, 1);
    // The listing is taken before this process calls GenerateShop, so it shows only what the child
    // runs left.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const Shop shop = shopdata::GenerateShop(smallShop(), dir.path()); // finds the file
    const QString name = QFileInfo(shop.path).fileName();
    // QDir lists names sorted by default, so the expected order must follow that sort. The
    // expected files are the shop file, its lock file and the live leftover. The dead leftover is
    // missing.
    EXPECT_EQ(left, QStringList({name, name + QStringLiteral(".lock"), QFileInfo(live).fileName()}));
    Connection con;
    con.open(shop.path);
    // A whole, uncorrupted file shows the move into place happened in one step.
    EXPECT_EQ(con.scalar("pragma integrity_check").toString(), "ok");
    EXPECT_EQ(con.scalar("select count(*) from t_bill_detail").toInt(), 20000);

    // A copy is a file of its own that goes away with its owner.
    QString copyPath;
    {
        // The block scope makes the copy's destructor run before the existence check below.
        shopdata::ShopCopy copy(shop);
        copyPath = copy.path();
        Connection c;
        c.open(copyPath);
        c.execute("delete from t_bill_detail");
    }
    EXPECT_FALSE(QFile::exists(copyPath));
    // Deleting every line in the copy left the shared file untouched.
    EXPECT_EQ(con.scalar("select count(*) from t_bill_detail").toInt(), 20000);
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the QGuiApplication that the generator needs start without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Child mode: exactly two arguments with the flag first. It generates and returns 0 without
    // touching gtest.
    if (argc == 3 && qstrcmp(argv[1], kGenerateInto) == 0) {
        shopdata::GenerateShop(smallShop(), QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

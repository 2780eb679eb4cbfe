/*
 * Drives PrintReceipt and ReprintReceipt against a seeded database and the harness's recording
 * devices, and checks each receipt's exact lines and GBK bytes. SetUp stores goods, a member, sale
 * 7 and return 8, then one t_jbsz row that tests change through set. Expected layouts are built
 * from PortHead, the item constants and OnPrinter. They are compared with the output file, the
 * port writes, the text jobs and the recorded call order. FakeLp puts a script named lp first on
 * PATH, so the real printer path can run with SetDevices(nullptr).
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "rules/receipt.h"
#include "support/harness.h"

namespace {

QString sp(int n) {
    return QString(n, QLatin1Char(' '));
}

const QString kRule(29, QLatin1Char('-'));
const QString kOperator = QStringLiteral("操作员:李"); // 9 bytes: padded by one blank

// The goods names have 6, 14 and 16 bytes, and 16 bytes of which the 14th starts a Chinese character.
const QStringList kSaleItems = {
    "矿泉水" + sp(8) + " 1" + "  3.50" + "   3.5",
    "统一老坛酸菜面" + QString("12") + "  4.50" + "  54.0",
    "康师傅红烧牛肉" + QString("1.5") + " 10.00" + "  15.0",
    "5号电池四粒装" + sp(1) + " 2" + "4938.27" + "9876.5",
};
// In both item lists a line is the name cut or padded to 14 GBK bytes, then a quantity of at least
// two characters, a price with two decimals and an amount with one decimal, each at least six
// characters. So 9876.54 shows as 9876.5, and a wider value pushes the rest of the line right. A
// name whose 14th byte would start a character, as 5号电池四粒装包A, stops at 13 bytes and takes one
// blank.
const QStringList kReturnItems = {
    "矿泉水" + sp(8) + "-1" + "  3.50" + "  -3.5",
    "统一老坛酸菜面" + QString("-2") + "  4.50" + "  -9.0",
};

class ReceiptTest : public AppTest {
protected:
    // Goods ids follow list order from 1, and the last two names are 16 bytes, so the receipt must
    // cut them; member 张三 holds card 8001 and 120.5 points.
    void SetUp() override {
        AppTest::SetUp();
        resetSettings();
        const QStringList goods = {"矿泉水", "统一老坛酸菜面", "康师傅红烧牛肉面", "5号电池四粒装包A"};
        for (int i = 0; i < goods.size(); ++i)
            db().execute("insert into t_goods_info (goodsid,goods) values (:a,:b)",
                         {{"a", i + 1}, {"b", goods[i]}});
        db().execute("insert into t_member (memberid,card,member,jf) values (1,'8001','张三',120.5)");
        // Sale 7 and return 8 as their postings leave them.
        const struct {
            int bseqid, goodsid;
            double total, price, amount;
        } lines[] = {{7, 1, 1, 3.5, 3.5},         {7, 2, 12, 4.5, 54},   {7, 3, 1.5, 10, 15},
                     {7, 4, 2, 4938.27, 9876.54}, {8, 1, -1, 3.5, -3.5}, {8, 2, -2, 4.5, -9}};
        for (const auto& l : lines)
            db().execute("insert into t_bill_detail (bseqid,ywlx,goodsid,total,price,amount) values "
                         "(:a,:b,:c,:d,:e,:f)",
                         {{"a", l.bseqid},
                          {"b", l.bseqid == 7 ? "零售出库" : "零售退回"},
                          {"c", l.goodsid},
                          {"d", l.total},
                          {"e", l.price},
                          {"f", l.amount}});
        db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,amount,zdzk,zkje,ssje,zlje,card) values "
                     "(7,'零售出库','2024-03-30 15:20:05',9451.59,95,497.45,9500,48.41,'8001')");
        db().execute("insert into t_bill_header (bseqid,ywlx,fsrq,amount,card) values "
                     "(8,'零售退回','2024-03-30 16:00:00',-12.5,'')");
    }

    // Leaves exactly one settings row, so set, whose update has no where clause, changes only that
    // row and every loop case starts from the same defaults: port LPT1, the USB path off, and the
    // document number and discount amount shown.
    void resetSettings() {
        db().execute("delete from t_jbsz");
        db().execute("insert into t_jbsz (BINGKOU,BINGKOUJIEKOU,USBKOU,USBKOUJIEKOU,TAITOUONE,TAITOUTWO,"
                     "DANWEIMINGCHEN,ZHERANG,BSEQID,YEWEIONE,YEWEITWO,YEWEITHREE,YEWEIFOUR,ZOUZHI) values "
                     "(1,'LPT1',0,'USB002','欢迎光临','','好又多超市',1,1,'谢谢惠顾','','','','')");
    }
    void set(const QString& assignments) { db().execute("update t_jbsz set " + assignments); }

    // This input sets no discount amount, yet the receipt shows 9949.04 - 9451.59 = 497.45, and
    // the points come from member 8001 in the database.
    ReceiptInput sale() const {
        ReceiptInput in;
        in.bseqid = 7;
        in.total = "9949.04";
        in.discount = "95";
        in.due = "9451.59";
        in.received = "9500";
        in.change = "48.41";
        in.member = "张三";
        in.card = "8001";
        in.operatorCaption = kOperator;
        return in;
    }
    // Card 9999 matches no member, yet the printer layout shows this name and these points.
    ReceiptInput returned() const {
        ReceiptInput in;
        in.kind = ReceiptKind::Return;
        in.bseqid = 8;
        in.member = "路人";
        in.card = "9999";
        in.points = "0";
        in.operatorCaption = kOperator;
        return in;
    }

    // An absent file reads as empty bytes, so a test can tell that no receipt was ever written.
    QByteArray fileBytes() const {
        QFile f(programFile("output.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList fileLines() const {
        QStringList lines = FromGbk(fileBytes()).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    static QByteArray bytes(const QStringList& lines) {
        QByteArray out;
        for (const QString& l : lines)
            out += ToGbk(l) + "\r\n";
        return out;
    }
};

// The port layout down to the items, for a date line.
QStringList PortHead(const QString& date) {
    // Centred in 32 bytes: the 8-byte welcome takes (32 - 8) / 2 = 12 blanks and the 10-byte shop
    // name takes (32 - 10) / 2 = 11.
    return {
        sp(12) + "欢迎光临", sp(11) + "好又多超市", " ", date, kRule, "商品名称       数量 单价 金额", kRule};
}

// The printer layout of the same receipt: the shop name centred in 30, and for a sale or return just posted
// its own date line and a header one blank shorter.
QStringList OnPrinter(QStringList lines, const QString& date = {}) {
    lines[1] = sp(10) + "好又多超市";
    if (!date.isEmpty()) {
        lines[3] = date;
        lines[5] = "商品名称      数量 单价 金额";
    }
    return lines;
}

// Each totals line is a label, a value right-aligned to 8 bytes, a second label and a value
// right-aligned to 7, so 张三 takes four blanks; the last two blanks are the feed lines when ZOUZHI
// is empty.
const QStringList kSalePort = PortHead("日期:24-03-31 10:00:00") + kSaleItems +
                              QStringList{kRule,
                                          "合计: 9949.04:应收:9451.59",
                                          "打折:      95:折让: 497.45",
                                          "实收:    9500:找零:  48.41",
                                          "会员:    张三:积分:  120.5",
                                          "操作员:李  单号:7",
                                          sp(8) + "谢谢惠顾",
                                          " ",
                                          " "};

// With only the port path on, the file holds the port layout, and its bytes are the single write
// to LPT1.
TEST_F(ReceiptTest, SaleOnThePortIsWrittenToTheFileAndCopiedToThePort) {
    PrintReceipt(db(), sale());
    EXPECT_EQ(fileLines(), kSalePort);
    EXPECT_EQ(fileBytes(), bytes(kSalePort)); // GBK, CR LF after every line
    ASSERT_EQ(devices.portWrites.size(), 1);
    EXPECT_EQ(devices.portWrites[0].port, "LPT1");
    EXPECT_EQ(devices.portWrites[0].data, fileBytes());
    EXPECT_TRUE(devices.textJobs.isEmpty());
}

// USBKOU=1 sends the port copy to USB002 instead of LPT1 before the text job runs, and the file
// ends up holding the printer layout.
TEST_F(ReceiptTest, BothPathsSendThePortLayoutToTheUsbPortAndPrintThePrinterLayout) {
    set("USBKOU=1");
    PrintReceipt(db(), sale());
    const QStringList printer = OnPrinter(kSalePort, "销售日期:24-03-31 10:00:00");
    ASSERT_EQ(devices.portWrites.size(), 1);
    EXPECT_EQ(devices.portWrites[0].port, "USB002");
    EXPECT_EQ(devices.portWrites[0].data, bytes(kSalePort));
    ASSERT_EQ(devices.textJobs.size(), 1);
    EXPECT_EQ(devices.textJobs[0], printer);
    EXPECT_EQ(fileLines(), printer);
    EXPECT_EQ(devices.calls, QStringList({"port:USB002", "text"}));
}

// BSEQID=0 turns the document number into three blanks and YEWEIONE='' drops the closing line;
// only the printer layout adds a member line.
TEST_F(ReceiptTest, ReturnShowsTheRefundAndOnThePrinterTheReturnWindowsPoints) {
    set("USBKOU=1, BSEQID=0, YEWEIONE=''");
    PrintReceipt(db(), returned());
    const QStringList port = PortHead("日期:24-03-31 10:00:00") + kReturnItems +
                             QStringList{kRule, "退款:   -12.5", "操作员:李  单号:   ", " ", " "};
    QStringList printer = OnPrinter(port, "退回日期:24-03-31 10:00:00");
    printer.insert(printer.indexOf("操作员:李  单号:   "), "会员:    路人:积分:      0");
    EXPECT_EQ(devices.portWrites.value(0).data, bytes(port));
    EXPECT_EQ(devices.textJobs.value(0), printer);
}

// A reprint uses document 7's stored header, with one-decimal figures, a 合计 line without 应收 and
// the stored date, but shows the member's current name and points, found through the stored card.
TEST_F(ReceiptTest, ReprintUsesTheStoredHeaderAndTheMemberAsNow) {
    set("USBKOU=1");
    db().execute("update t_member set member='张三丰', jf=130");
    ReprintReceipt(db(), 7, "操作员:王");
    const QStringList sale = PortHead("日期:24-03-30 15:20:05") + kSaleItems +
                             QStringList{kRule,
                                         "合计:9451.6",
                                         "打折:    95.0:折让:  497.5",
                                         "实收:  9500.0:找零:   48.4",
                                         "会员:  张三丰:积分:    130",
                                         "操作员:王  单号:7",
                                         sp(8) + "谢谢惠顾",
                                         " ",
                                         " "};
    EXPECT_EQ(devices.portWrites.value(0).data, bytes(sale));
    EXPECT_EQ(devices.textJobs.value(0), OnPrinter(sale));

    devices.portWrites.clear();
    ReprintReceipt(db(), 8, "操作员:王");
    const QStringList ret =
        PortHead("日期:24-03-30 16:00:00") + kReturnItems +
        QStringList{kRule, "退款: -12.5", "操作员:王  单号:8", sp(8) + "谢谢惠顾", " ", " "};
    EXPECT_EQ(devices.portWrites.value(0).data, bytes(ret));
}

TEST_F(ReceiptTest, ReprintPrintsOnlyRetailDocumentsWithLines) {
    db().execute("insert into t_bill_header (bseqid,ywlx,fsrq) values (9,'购进入库','2024-03-30 00:00:00')");
    db().execute("insert into t_bill_detail (bseqid,ywlx,goodsid,total) values (9,'购进入库',1,1)");
    db().execute("insert into t_bill_header (bseqid,ywlx,fsrq) values (10,'零售出库','2024-03-30 00:00:00')");
    // 9 is not a retail type, 10 has no lines and 11 does not exist, so nothing reaches a device
    // or creates the file.
    for (int bseqid : {9, 10, 11})
        ReprintReceipt(db(), bseqid, kOperator);
    EXPECT_TRUE(devices.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(programFile("output.txt")));
}

TEST_F(ReceiptTest, SettingsShapeHeaderTotalsAndFeed) {
    // A 31-byte title gets (32 - 31) / 2 = 0 blanks and an empty shop name still prints as 16
    // blanks; ZOUZHI='5' gives five feed lines and '0' gives none, and ZHERANG=0 drops the 折让
    // part.
    const struct {
        QString settings;
        QStringList head; // the lines before the date line
        QStringList tail; // from the discount line on
    } cases[] = {
        {"TAITOUONE='', TAITOUTWO='欢迎光临'", {sp(12) + "欢迎光临", " ", sp(11) + "好又多超市", " "}, {}},
        {"TAITOUONE='一二三四五六七八九十一二三四五X', DANWEIMINGCHEN=''",
         {"一二三四五六七八九十一二三四五X", sp(16), " "},
         {}},
        {"ZHERANG=0, BSEQID=0, ZOUZHI='5', YEWEIONE='', YEWEIFOUR='再见'",
         {},
         {"打折:      95", "实收:    9500:找零:  48.41", "会员:    张三:积分:  120.5",
          "操作员:李  单号:   ", sp(12) + "再见", " ", " ", " ", " ", " "}},
        {"ZOUZHI='0'",
         {},
         {"打折:      95:折让: 497.45", "实收:    9500:找零:  48.41", "会员:    张三:积分:  120.5",
          "操作员:李  单号:7", sp(8) + "谢谢惠顾"}},
    };
    // Each case restarts from resetSettings; an empty head or tail skips that comparison.
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        PrintReceipt(db(), sale());
        const QStringList lines = fileLines();
        const int date = int(lines.indexOf("日期:24-03-31 10:00:00"));
        if (!c.head.isEmpty()) {
            EXPECT_EQ(lines.mid(0, date), c.head) << c.settings.toStdString();
        }
        if (!c.tail.isEmpty()) {
            const int from = int(lines.indexOf(QRegularExpression("^打折:.*")));
            EXPECT_EQ(lines.mid(from), c.tail) << c.settings.toStdString();
        }
    }
}

// Settings with neither path on, and then no settings row at all, reach no device and leave the
// file from the first print unchanged.
TEST_F(ReceiptTest, NothingWithoutASettingsRowOrAReceiptPrinter) {
    PrintReceipt(db(), sale()); // leaves the last receipt behind
    devices.calls.clear();
    const QByteArray last = fileBytes();
    set("BINGKOU=0");
    PrintReceipt(db(), sale());
    db().execute("delete from t_jbsz");
    PrintReceipt(db(), sale());
    ReprintReceipt(db(), 7, kOperator);
    EXPECT_TRUE(devices.calls.isEmpty());
    EXPECT_EQ(fileBytes(), last);
}

TEST_F(ReceiptTest, FailuresAreRaisedAndThePortStillGetsWhatWasWritten) {
    set("ZOUZHI='x', USBKOU=1");
    EXPECT_THROW(PrintReceipt(db(), sale()), AppError);
    // The port got the receipt without its feed; the error ends the print before the printer path.
    ASSERT_EQ(devices.portWrites.size(), 1);
    EXPECT_EQ(devices.portWrites[0].data, bytes(kSalePort.mid(0, kSalePort.size() - 2)));
    EXPECT_TRUE(devices.textJobs.isEmpty());

    set("ZOUZHI=''");
    // The device's message reaches the caller unchanged.
    devices.portError = "Input/output error";
    try {
        PrintReceipt(db(), sale());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Input/output error");
    }
    EXPECT_EQ(fileLines(), kSalePort); // the port failed before the printer path began

    devices.portError.clear();
    devices.textPrinterError = "没有默认打印机";
    EXPECT_THROW(PrintReceipt(db(), sale()), AppError);
}

// A stand-in for CUPS's lp on the PATH: it keeps its arguments and the job's bytes, and fails when told to.
class FakeLp {
public:
    // The script saves its arguments and standard input beside itself and exits with the result of
    // its last test, so it succeeds until refuse() creates the refuse file; the destructor
    // restores the saved PATH.
    FakeLp() : m_path(qgetenv("PATH")) {
        QFile script(m_dir.filePath("lp"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "echo \"$@\" > \"$dir/args\"\n"
                     "cat > \"$dir/job\"\n"
                     "[ ! -e \"$dir/refuse\" ]\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_path);
    }
    ~FakeLp() { qputenv("PATH", m_path); }
    QString args() const { return QString::fromLocal8Bit(read("args")).trimmed(); }
    QByteArray job() const { return read("job"); }
    void refuse() const {
        QFile f(m_dir.filePath("refuse"));
        f.open(QIODevice::WriteOnly);
    }

private:
    QByteArray read(const char* name) const {
        QFile f(m_dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
    QByteArray m_path;
};

TEST_F(ReceiptTest, OnThePrinterPathTheReceiptGoesAsARawTextJobToTheDefaultQueue) {
    set("BINGKOU=0, USBKOU=1, ZOUZHI='3'");
    FakeLp lp;
    // Without recording devices the printer path runs up to the lp process; devices are restored
    // at once so that later calls record again.
    SetDevices(nullptr); // the real printer path, up to lp
    PrintReceipt(db(), sale());
    SetDevices(&devices);

    QStringList lines = OnPrinter(kSalePort, "销售日期:24-03-31 10:00:00");
    // ZOUZHI='3' makes a third feed line after the layout's two.
    lines << " ";
    // The lines in GBK as the file holds them, feed lines included, and nothing more.
    EXPECT_EQ(lp.job(), bytes(lines));
    EXPECT_EQ(fileBytes(), bytes(lines));
    // Only the raw option is passed and no queue is named, so lp uses the default queue.
    EXPECT_EQ(lp.args(), "-o raw");

    lp.refuse();
    SetDevices(nullptr);
    try {
        PrintReceipt(db(), sale());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        // A failing lp is reported with this fixed message.
        EXPECT_EQ(e.message(), "打印小票失败：没有默认打印机，或默认打印机不接受打印任务");
    }
    SetDevices(&devices);
}

} // namespace

/*
 * Prints till receipts for retail sales and returns. PrintReceipt builds a Receipt from the
 * window's values and the document's detail lines, ReprintReceipt from the stored header; both
 * hand it with the t_jbsz settings to Send, which lays the lines out for the port or the printer,
 * writes them as GBK to output.txt with the paper feed, and sends that file to the port or reads
 * it back for the printer. Column widths count GBK bytes, so a Chinese character takes two
 * columns.
 */
#include "rules/receipt.h"

#include <QFile>
#include <QStringList>
#include <exception>
#include <optional>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/decimal.h"
#include "platform/devices.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/paths.h"

namespace {

// The separator between sections: 29 dashes.
const QString kRule(29, QLatin1Char('-'));
// Bytes of the name column, room for seven Chinese characters.
constexpr int kNameWidth = 14;

// Widths count bytes of GBK text: a Chinese character takes two columns.
int Width(const QString& text) {
    return int(ToGbk(text).size());
}

QString Spaces(int n) {
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString Centre(const QString& text, int width) {
    // Half the spare width goes to the left: a 4-byte text in 32 columns gets 14 spaces; a text
    // wider than the width gets none, since Spaces ignores counts below 1.
    return Spaces((width - Width(text)) / 2) + text;
}

// A longer text is written whole.
QString Right(const QString& text, int width) {
    return Spaces(width - Width(text)) + text;
}

QString Left(const QString& text, int width) {
    // Pads on the right; a longer text is likewise kept whole.
    return text + Spaces(width - Width(text));
}

// The name column: a longer name ends after its last whole character that fits, so a two-byte character is
// never cut in half.
QString NameField(const QString& name) {
    QString field;
    int used = 0;
    for (int i = 0; i < name.size();) {
        // A surrogate pair is taken as one character, so it is measured and kept or dropped as a
        // whole.
        const int units = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString ch = name.mid(i, units);
        const int w = Width(ch);
        // The first character that would pass 14 bytes ends the name: eight Chinese characters
        // keep seven, and a two-byte character arriving at 13 bytes leaves one space of padding.
        if (used + w > kNameWidth) break;
        field += ch;
        used += w;
        i += units;
    }
    return field + Spaces(kNameWidth - used);
}

// The posting has already refused boxes that hold no number.
double Number(const QString& text) {
    // Text that does not read as a number counts as 0.
    return ReadDecimal(text).value_or(0);
}

struct Settings {
    bool toPort = false;
    bool toPrinter = false;
    QString head1, head2, shopName, feed;
    bool showDiscountAmount = false;
    bool showNumber = false;
    QStringList footers;
};

std::optional<Settings> ReadSettings(Connection& con) {
    DataSet q(&con);
    q.reopen(QStringLiteral("select * from t_jbsz"));
    // No row in t_jbsz means no printing; only the first row is read.
    if (q.isEmpty()) return std::nullopt;
    q.first();
    const auto text = [&](const char* column) { return q.field(QLatin1String(column)).asString(); };
    const auto flag = [&](const char* column) { return q.field(QLatin1String(column)).asBoolean(); };
    Settings s;
    s.toPort = flag("BINGKOU");
    s.toPrinter = flag("USBKOU");
    s.head1 = text("TAITOUONE");
    s.head2 = text("TAITOUTWO");
    s.shopName = text("DANWEIMINGCHEN").trimmed();
    s.feed = text("ZOUZHI");
    s.showDiscountAmount = flag("ZHERANG");
    s.showNumber = flag("BSEQID");
    for (const char* column : {"YEWEIONE", "YEWEITWO", "YEWEITHREE", "YEWEIFOUR"})
        if (!text(column).isEmpty()) s.footers << text(column);
    return s;
}

struct Member {
    QString name;
    double points = 0;
};

std::optional<Member> FindMember(Connection& con, const QString& card) {
    DataSet q(&con);
    q.reopen(QStringLiteral("select * from t_member where card=:a"), {{QStringLiteral("a"), card}});
    if (q.isEmpty()) return std::nullopt;
    q.first();
    return Member{q.field(QStringLiteral("member")).asString(), q.field(QStringLiteral("jf")).asFloat()};
}

// The name is right-aligned in 8 columns, the points in 7.
QString MemberLine(const QString& name, const QString& points) {
    return QStringLiteral("会员:") + Right(name, 8) + QStringLiteral(":积分:") + Right(points, 7);
}

// Everything but the layout's own choices, gathered once for both layouts.
struct Receipt {
    qint64 bseqid = 0;
    QString datePrefix, printerDatePrefix;
    QDateTime date;
    bool reprint = false;
    QStringList items;
    QStringList totals;
    QString memberLine, printerMemberLine;
    QString operatorCaption;
};

QStringList ItemLines(DataSet& detail, double* amountSum) {
    QStringList lines;
    double sum = 0;
    for (int row = 0; row < detail.recordCount(); ++row) {
        const auto value = [&](const char* column) { return detail.fieldAt(row, QLatin1String(column)); };
        lines << NameField(value("goods").asString()) + Right(GeneralNumber(value("total").asFloat()), 2) +
                     Right(FormatFloat(QStringLiteral("0.00"), value("price").asFloat()), 6) +
                     Right(FormatFloat(QStringLiteral("0.0"), value("amount").asFloat()), 6);
        // Rounded to six decimals after every addition so that floating-point error does not build
        // up over many lines.
        sum = RoundTo6(sum + value("amount").asFloat());
    }
    if (amountSum) *amountSum = sum;
    return lines;
}

void OpenDetail(DataSet& q, qint64 bseqid) {
    q.reopen(QStringLiteral("select * from t_detail where bseqid=:a"), {{QStringLiteral("a"), bseqid}});
}

// The lines of one layout up to the footers; the paper feed follows separately.
QStringList Layout(const Receipt& r, const Settings& s, bool printer) {
    QStringList lines;
    const QString blank = QStringLiteral(" ");
    // The second heading is followed by a blank line; the shop name line is always written,
    // centred on 30 columns for the printer and 32 for the port.
    if (!s.head1.isEmpty()) lines << Centre(s.head1, 32);
    if (!s.head2.isEmpty()) lines << Centre(s.head2, 32) << blank;
    lines << Centre(s.shopName, printer ? 30 : 32) << blank;
    lines << (printer ? r.printerDatePrefix : r.datePrefix) +
                 r.date.toString(QStringLiteral("yy-MM-dd hh:mm:ss"));
    lines << kRule;
    // The printer heading of a new receipt has one space fewer than the heading of the port and of
    // a reprint.
    lines << (printer && !r.reprint ? QStringLiteral("商品名称      数量 单价 金额")
                                    : QStringLiteral("商品名称       数量 单价 金额"));
    lines << kRule << r.items << kRule << r.totals;
    const QString& member = printer ? r.printerMemberLine : r.memberLine;
    if (!member.isEmpty()) lines << member;
    // Without the number setting the caption is followed by an empty 单号 field.
    lines << Left(r.operatorCaption, 10) + (s.showNumber
                                                ? QStringLiteral(" 单号:") + QString::number(r.bseqid)
                                                : QStringLiteral(" 单号:   "));
    // Each footer is right-aligned in 16 columns.
    for (const QString& footer : s.footers)
        lines << Right(footer, 16);
    return lines;
}

int FeedLines(const QString& feed) {
    // An empty feed setting gives two blank lines; a non-integer throws AppError, and zero or a
    // negative number writes none.
    if (feed.trimmed().isEmpty()) return 2;
    bool ok = false;
    const int n = feed.trimmed().toInt(&ok);
    if (!ok) throw AppError(QStringLiteral("走纸行数“%1”不是有效的整数").arg(feed));
    return n;
}

QString OutputFile() {
    return programFile(QStringLiteral("output.txt"));
}

// Writes output.txt anew. A file that cannot be created throws; a failure after that is returned, so that
// the port path can still send what was written.
std::exception_ptr WriteOutputFile(const QStringList& lines, const QString& feed) {
    QFile file(OutputFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kPrivateFile))
        throw AppError(QStringLiteral("无法写入 %1: %2").arg(file.fileName(), file.errorString()));
    // Once the file is open, every failure is caught and returned, so the caller can still send
    // the partly written file first.
    try {
        const auto write = [&](const QString& line) {
            if (file.write(ToGbk(line) + "\r\n") < 0)
                throw AppError(QStringLiteral("无法写入 %1: %2").arg(file.fileName(), file.errorString()));
        };
        for (const QString& line : lines)
            write(line);
        const int n = FeedLines(feed);
        for (int i = 0; i < n; ++i)
            write(QStringLiteral(" "));
        if (!file.flush())
            throw AppError(QStringLiteral("无法写入 %1: %2").arg(file.fileName(), file.errorString()));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

QStringList ReadOutputFile() {
    QFile file(OutputFile());
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取 %1: %2").arg(file.fileName(), file.errorString()));
    QStringList lines = FromGbk(file.readAll()).split(QStringLiteral("\r\n"));
    // Every written line ends in CRLF, so splitting leaves one empty string at the end, which is
    // removed.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void Send(Connection& con, const Receipt& r, const Settings& s) {
    if (s.toPort) {
        // The port gets the file even when writing it failed partway; the failure is raised only
        // after the copy.
        const std::exception_ptr failed = WriteOutputFile(Layout(r, s, false), s.feed);
        CopyFileToPort(con, OutputFile());
        if (failed) std::rethrow_exception(failed);
    }
    // With both outputs on, the printer layout overwrites output.txt after the port has been sent
    // the port layout.
    if (s.toPrinter) {
        // A write failure here stops before anything is printed.
        if (const std::exception_ptr failed = WriteOutputFile(Layout(r, s, true), s.feed))
            std::rethrow_exception(failed);
        TheDevices().printText(ReadOutputFile());
    }
}

} // namespace

void PrintReceipt(Connection& con, const ReceiptInput& in) {
    const std::optional<Settings> s = ReadSettings(con);
    // Returns silently when there are no settings or both outputs are switched off.
    if (!s || (!s->toPort && !s->toPrinter)) return;
    const bool sale = in.kind == ReceiptKind::Sale;
    Receipt r;
    r.bseqid = in.bseqid;
    r.date = Now();
    r.datePrefix = QStringLiteral("日期:");
    // The port layout always uses "日期:"; only the printer's prefix tells a sale from a return.
    r.printerDatePrefix = sale ? QStringLiteral("销售日期:") : QStringLiteral("退回日期:");
    r.operatorCaption = in.operatorCaption;
    DataSet detail(&con);
    OpenDetail(detail, in.bseqid);
    double refund = 0;
    // The sum of the detail lines' amounts, used as the refund on a return.
    r.items = ItemLines(detail, &refund);
    if (sale) {
        r.totals << QStringLiteral("合计:") + Right(in.total, 8) + QStringLiteral(":应收:") +
                        Right(in.due, 7);
        QString discount = QStringLiteral("打折:") + Right(in.discount, 8);
        if (s->showDiscountAmount)
            discount += QStringLiteral(":折让:") +
                        Right(FormatFloat(QStringLiteral("0.00"), Number(in.total) - Number(in.due)), 7);
        r.totals << discount;
        r.totals << QStringLiteral("实收:") + Right(in.received, 8) + QStringLiteral(":找零:") +
                        Right(in.change, 7);
    } else {
        r.totals << QStringLiteral("退款:") + Right(FormatFloat(QStringLiteral("0.0"), refund), 8);
    }
    // A member line is made only when the member box is filled. A card found in t_member gives
    // both layouts the box's name with the stored points; a card not found gives a return's
    // printer layout the entered points and a sale no member line.
    if (!in.member.trimmed().isEmpty()) {
        if (const std::optional<Member> m = FindMember(con, in.card.trimmed())) {
            r.memberLine = MemberLine(in.member, GeneralNumber(m->points));
            r.printerMemberLine = r.memberLine;
        } else if (!sale) {
            r.printerMemberLine = MemberLine(in.member, in.points);
        }
    }
    Send(con, r, *s);
}

void ReprintReceipt(Connection& con, qint64 bseqid, const QString& operatorCaption) {
    DataSet header(&con);
    header.reopen(QStringLiteral("select * from t_header where bseqid=:a"), {{QStringLiteral("a"), bseqid}});
    // A reprint gives up silently when the header is missing, the document is neither a retail
    // sale nor a retail return, it has no detail lines, or there are no settings.
    if (header.isEmpty()) return;
    header.first();
    const QString kind = header.field(QStringLiteral("ywlx")).asString();
    const bool sale = kind == QStringLiteral("零售出库");
    if (!sale && kind != QStringLiteral("零售退回")) return;
    DataSet detail(&con);
    OpenDetail(detail, bseqid);
    if (detail.isEmpty()) return;
    const std::optional<Settings> s = ReadSettings(con);
    if (!s) return;
    // Stored money columns are shown with one decimal.
    const auto amount = [&](const char* column) {
        return FormatFloat(QStringLiteral("0.0"), header.field(QLatin1String(column)).asFloat());
    };
    Receipt r;
    r.bseqid = bseqid;
    r.reprint = true;
    // The stored business date is printed, not the time of the reprint, and both layouts use the
    // same date prefix.
    r.date = header.field(QStringLiteral("fsrq")).asDateTime();
    r.datePrefix = r.printerDatePrefix = QStringLiteral("日期:");
    r.operatorCaption = operatorCaption;
    r.items = ItemLines(detail, nullptr);
    if (sale) {
        r.totals << QStringLiteral("合计:") + Right(amount("amount"), 6);
        QString discount = QStringLiteral("打折:") + Right(amount("zdzk"), 8);
        if (s->showDiscountAmount) discount += QStringLiteral(":折让:") + Right(amount("zkje"), 7);
        r.totals << discount;
        r.totals << QStringLiteral("实收:") + Right(amount("ssje"), 8) + QStringLiteral(":找零:") +
                        Right(amount("zlje"), 7);
    } else {
        r.totals << QStringLiteral("退款:") + Right(amount("amount"), 6);
    }
    const QString card = header.field(QStringLiteral("card")).asString();
    // The member comes from the stored card, with the name and points now in t_member; a card no
    // longer found gives no member line.
    if (!card.isEmpty()) {
        if (const std::optional<Member> m = FindMember(con, card))
            r.memberLine = r.printerMemberLine = MemberLine(m->name, GeneralNumber(m->points));
    }
    Send(con, r, *s);
}

// Without a settings row the port name stays empty. The USB flag is read second, so when both
// flags are set the USB port's name is used.
void CopyFileToPort(Connection& con, const QString& fileName) {
    QString port;
    DataSet q(&con);
    q.reopen(QStringLiteral("select * from t_jbsz"));
    if (!q.isEmpty()) {
        q.first();
        if (q.field(QStringLiteral("BINGKOU")).asBoolean())
            port = q.field(QStringLiteral("BINGKOUJIEKOU")).asString();
        if (q.field(QStringLiteral("USBKOU")).asBoolean())
            port = q.field(QStringLiteral("USBKOUJIEKOU")).asString();
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取 %1: %2").arg(fileName, file.errorString()));
    // The whole file is read and written as one block, to the trimmed port name.
    TheDevices().writeToPort(port.trimmed(), file.readAll());
}

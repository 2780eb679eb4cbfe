#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "platform/progress.h"
#include "rules/roles.h"
#include "rules/tablerow.h"

class DataSet;

// A check that stops a posting before anything is written: the message to show and the role of the box to
// focus, which the window maps to its own box.
struct Refusal {
    QString message;
    std::optional<HeaderRole> role;
};

// How a posting ended. The window shows `message` when it is not empty and focuses its box of `role` when
// one is named; a posted document shows no message of its own.
struct PostingOutcome {
    enum class Status { Empty, Refused, Failed, Posted };
    Status status = Status::Empty;
    QString message; // the refusal, the failure naming the operation, or a print failure after the commit
    std::optional<HeaderRole> role;
    QString detail; // what actually went wrong, beside the failure message
    int bseqid = 0; // the posted document's number
    bool posted() const { return status == Status::Posted; }
};

// Shown when a committed document could not be printed; the document stays posted.
inline const QString kPrintFailedMessage = QStringLiteral("单据已保存，打印失败");

// Prints a posted document by its number, after the commit.
using PrintStep = std::function<void(int bseqid)>;

// The header boxes of a document window, trimmed, with the money boxes read as numbers.
struct DocumentHeader {
    QString partner;
    QString handler;
    QString store;
    QString toStore; // the receiving warehouse of a transfer
    QString remark;
    QString account;
    QDate date; // invalid when the date box is empty
    double paid = 0;
    double discount = 0;
    QString costBasis; // the item of a cost-basis box ("平均成本价", "最近进价"), empty when none is chosen
    QString strategy;  // the price strategy that prices new lines
};

// Business date: the date box's date, or today, at 00:00:00. Entry time: now to the whole second.
QDateTime BusinessDate(const QDate& dateBox);
QDateTime EntryTime();

// Lookups of the checks.
std::optional<int> PartnerId(Connection& con, const QString& name); // t_company_info by companyinfo
std::optional<int> HandlerId(Connection& con, const QString& name); // t_user_info_detail by name
bool WarehouseExists(Connection& con, const QString& name);         // t_store_info, any node
bool MoneyAccountExists(Connection& con, const QString& name);      // t_yh_detail by yhname
// The sum of the work table's amounts as the grid footer shows it ("0.00").
double FooterAmount(Connection& con, const QString& workTable);

// What a posting needs of the goods of a line.
struct PostedGoods {
    QString name;
    QString bz;
    double jjtc = 0;
    bool dpjfqy = false;
    int dpjf = 0;
};

// The state of one posting inside its transaction: the connection it writes through, the dates, the
// document's identity, its one document number, the work table's lines and the writers of ledger lines and
// headers.
class PostingContext {
public:
    PostingContext(Connection& con, const QString& workTable, const QDate& dateBox, Progress progress = {});

    Connection& con() const { return m_con; }

    const QDateTime fsrq;
    const QDateTime czrq;
    // The statistics month of the posting's lines: the month the posting runs in.
    const QString tjyf;
    // Written into every line and header unless a row gives its own value; unset ids are not written.
    QString ywlx;
    std::optional<int> companyid;
    std::optional<int> jbrid;

    int userid() const;
    // NextBillSeqId, drawn once per posting on first use; lines and header share it.
    int documentNumber();
    // A posting that adds to a document already stored takes its number instead.
    void useDocumentNumber(int bseqid);
    bool hasDocumentNumber() const { return m_bseqid != 0; }
    // NextSettleSeqId, drawn once per posting on first use; the journal and cash-book rows share it.
    int settlementNumber();

    // Runs the line step for each work-table row in order, the current row of `line` on it, reporting
    // "正在处理" + kind + "商品：" + goods + "，请稍候..." and the empty text when done, whatever happens.
    void forEachLine(const QString& kind, const std::function<void(const DataSet& line)>& step);
    // The goods of a line, or nothing when it has been deleted since the line was entered.
    std::optional<PostedGoods> goods(int goodsid) const;

    // Ledger rows: bseqid, ywlx, companyid, userid, jbrid, fsrq, czrq (and tjyf for lines) are filled in;
    // the columns given add to them or replace them.
    void appendLine(const RowValues& columns);
    void appendHeader(const RowValues& columns);

private:
    Connection& m_con;
    QString m_workTable;
    Progress m_progress;
    int m_bseqid = 0;
    int m_jsbseqid = 0;
};

// The frame every posting runs in: one immediate transaction on the connection that stops silently on an
// empty work table, runs the checks, then the steps, and empties the work table last; commit; then the print.
// The checks thus see exactly the lines the steps write. Any failure inside rolls everything back and reports
// the failure message naming the operation, or the busy message when the database was busy. The frame shows
// and prints nothing itself: the caller's progress hears how the lines go, the caller's print step prints.
struct PostingFrame {
    QString workTable; // emptied by a committed posting only; empty for a posting made from a window's boxes
    QString failureMessage; // e.g. "入库失败"
    QDate date;             // the date box; invalid: today
    std::function<std::optional<Refusal>()> checks;
    std::function<void(PostingContext&)> steps;
    PrintStep print;
    Progress progress;

    PostingOutcome run(Connection& con) const;
};

/*
 * Runs a posting as one transaction. PostingFrame::run stops on an empty work table, asks the
 * caller's checks, then hands a PostingContext to the caller's steps, deletes the work table's
 * rows and commits, and only then calls the print step. PostingContext carries what every written
 * row shares: the business date, the entry time to the second, the statistics month, the business
 * type and partner and handler ids, and a document and a settlement number, each drawn once on
 * first use. Its forEachLine walks the work table with throttled progress text, and appendLine and
 * appendHeader write ledger rows with those shared columns filled in.
 */
#include "rules/posting.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <sqlite3.h>

#include "data/numbering.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "rules/session.h"

namespace {

// Work tables are named by the program, never by a user; still, only a plain table name reaches the SQL.
QString workTableName(const QString& name) {
    // Only "t_" followed by lower-case letters and underscores passes: "t_buy_rk" does, while
    // "t_buy1" or any name with spaces or quotes throws DbError before any SQL is built.
    static const QRegularExpression ident(QStringLiteral("^t_[a-z_]+$"));
    if (!ident.match(name).hasMatch()) throw DbError(QStringLiteral("无效的单据表: ") + name);
    return name;
}

} // namespace

// An invalid date, as an empty date box gives, falls back to today; the time is always midnight.
QDateTime BusinessDate(const QDate& dateBox) {
    return QDateTime(dateBox.isValid() ? dateBox : Today(), QTime(0, 0));
}

QDateTime EntryTime() {
    const QDateTime now = Now();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

// An empty name is never looked up; a name matching no row gives nullopt, and with several
// matching rows the id of whichever row the query returns first is taken.
std::optional<int> PartnerId(Connection& con, const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    const QVariant id =
        con.scalar(QStringLiteral("select companyid from t_company_info where companyinfo=:a limit 1"),
                   {{QStringLiteral("a"), name}});
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

std::optional<int> HandlerId(Connection& con, const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    const QVariant id =
        con.scalar(QStringLiteral("select userid from t_user_info_detail where name=:a limit 1"),
                   {{QStringLiteral("a"), name}});
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

// An empty name is never looked up and counts as absent.
bool WarehouseExists(Connection& con, const QString& name) {
    return !name.isEmpty() && con.scalar(QStringLiteral("select 1 from t_store_info where store=:a limit 1"),
                                         {{QStringLiteral("a"), name}})
                                  .isValid();
}

bool MoneyAccountExists(Connection& con, const QString& name) {
    return !name.isEmpty() && con.scalar(QStringLiteral("select 1 from t_yh_detail where yhname=:a limit 1"),
                                         {{QStringLiteral("a"), name}})
                                  .isValid();
}

// Sums every row's amount, then rounds through the "0.00" text so the checks compare against the
// number the footer shows: a sum of 3.14159 becomes "3.14" and then 3.14. An empty table sums to
// 0.
double FooterAmount(Connection& con, const QString& workTable) {
    DataSet lines(&con, QStringLiteral("select amount from ") + workTableName(workTable));
    lines.open();
    double sum = 0;
    for (int r = 0; r < lines.recordCount(); ++r)
        sum += lines.fieldAt(r, 0).asFloat();
    return FormatFloat(QStringLiteral("0.00"), sum).toDouble();
}

// tjyf is built from czrq, which works only because czrq is declared before it. An empty work
// table name stays empty for postings without lines; any other name is validated.
PostingContext::PostingContext(Connection& con, const QString& workTable, const QDate& dateBox,
                               Progress progress)
    : fsrq(BusinessDate(dateBox)), czrq(EntryTime()), tjyf(czrq.toString(QStringLiteral("yyyy-MM"))),
      m_con(con), m_workTable(workTable.isEmpty() ? QString() : workTableName(workTable)),
      m_progress(std::move(progress)) {}

int PostingContext::userid() const {
    return Login().userId();
}

// 0 marks a number not yet drawn; the first call takes NextBillSeqId and every later call returns
// the same value.
int PostingContext::documentNumber() {
    if (m_bseqid == 0) m_bseqid = NextBillSeqId(m_con);
    return m_bseqid;
}

// Called before the first documentNumber, this keeps a new number from being drawn at all.
void PostingContext::useDocumentNumber(int bseqid) {
    m_bseqid = bseqid;
}

// The same lazy draw as documentNumber, from its own counter.
int PostingContext::settlementNumber() {
    if (m_jsbseqid == 0) m_jsbseqid = NextSettleSeqId(m_con);
    return m_jsbseqid;
}

// Throws AppError when the context was built without a work table. Each row is made current before
// step runs, so step reads that row's fields through the DataSet.
void PostingContext::forEachLine(const QString& kind, const std::function<void(const DataSet&)>& step) {
    if (m_workTable.isEmpty()) throw AppError(QStringLiteral("该过账没有单据表"));
    DataSet lines(&m_con, QStringLiteral("select * from ") + m_workTable);
    lines.open();
    const QString before = QStringLiteral("正在处理") + kind + QStringLiteral("商品：");
    // Repainting a wait box for every line would cost more than posting it; the text follows the lines at a
    // pace the eye can read, and the empty text ends it when the lines are done or one fails.
    const ProgressScope progress(m_progress, QString());
    QElapsedTimer shown;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setCurrentIndex(r);
        // shown is invalid before the first report, so the first line is always shown; after that
        // at most one report per 100 ms. Without a progress callback nothing is reported.
        if (m_progress && (!shown.isValid() || shown.elapsed() >= 100)) {
            progress.report(before + lines.field(QStringLiteral("goods")).asString() +
                            QStringLiteral("，请稍候..."));
            shown.restart();
        }
        step(lines);
    }
}

std::optional<PostedGoods> PostingContext::goods(int goodsid) const {
    Connection& con = m_con;
    // Named columns: the goods row also holds its picture, which a posting never needs.
    sqlite3_stmt* stmt = con.prepare(
        QStringLiteral("select goods, bz, jjtc, dpjfqy, dpjf from t_goods_info where goodsid=:a limit 1"));
    con.bind(stmt, {{QStringLiteral("a"), goodsid}});
    // The query returns at most one row, so one step decides: SQLITE_ROW fills the result,
    // SQLITE_DONE means the goods is gone.
    const int rc = sqlite3_step(stmt);
    std::optional<PostedGoods> g;
    if (rc == SQLITE_ROW) {
        const auto text = [stmt](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        };
        g = PostedGoods{text(0), text(1), sqlite3_column_double(stmt, 2), Field(text(3)).asBoolean(),
                        int(sqlite3_column_int64(stmt, 4))};
    }
    // Reset before any error is raised, so the prepared statement is ready for the next call even
    // when this one fails.
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) con.fail(QStringLiteral("t_goods_info"));
    return g;
}

// Defaults are set first and the given columns after, so a given column replaces the default of
// the same name; unset companyid and jbrid are left out.
void PostingContext::appendLine(const RowValues& columns) {
    RowValues row{{QStringLiteral("bseqid"), documentNumber()}, {QStringLiteral("ywlx"), ywlx}};
    if (companyid) row.set(QStringLiteral("companyid"), *companyid);
    row.set(QStringLiteral("userid"), userid());
    if (jbrid) row.set(QStringLiteral("jbrid"), *jbrid);
    row.set(QStringLiteral("fsrq"), fsrq).set(QStringLiteral("czrq"), czrq).set(QStringLiteral("tjyf"), tjyf);
    for (const auto& [column, value] : columns.values())
        row.set(column, value);
    InsertRow(m_con, QStringLiteral("t_bill_detail"), row);
}

// The same as appendLine except that no tjyf is written and the row goes to t_bill_header.
void PostingContext::appendHeader(const RowValues& columns) {
    RowValues row{{QStringLiteral("bseqid"), documentNumber()}, {QStringLiteral("ywlx"), ywlx}};
    if (companyid) row.set(QStringLiteral("companyid"), *companyid);
    row.set(QStringLiteral("userid"), userid());
    if (jbrid) row.set(QStringLiteral("jbrid"), *jbrid);
    row.set(QStringLiteral("fsrq"), fsrq).set(QStringLiteral("czrq"), czrq);
    for (const auto& [column, value] : columns.values())
        row.set(column, value);
    InsertRow(m_con, QStringLiteral("t_bill_header"), row);
}

PostingOutcome PostingFrame::run(Connection& con) const {
    PostingOutcome outcome;
    // Validated before the try, so an invalid work table name throws out of run instead of
    // becoming a Failed outcome.
    const QString table = workTable.isEmpty() ? QString() : workTableName(workTable);
    try {
        // The stop on an empty table, the checks and the writes all see the rows the transaction holds: no
        // other connection can empty or add to the work table between the checks and the writes.
        Transaction tx(con);
        // An empty work table returns the default outcome, status Empty, without a commit and
        // without calling the checks, the steps or the print.
        if (!table.isEmpty() &&
            !con.scalar(QStringLiteral("select 1 from ") + table + QStringLiteral(" limit 1")).isValid())
            return outcome;
        if (checks) {
            // The first refusal ends the posting with its message and role before anything has
            // been written.
            if (const std::optional<Refusal> refusal = checks()) {
                outcome.status = PostingOutcome::Status::Refused;
                outcome.message = refusal->message;
                outcome.role = refusal->role;
                return outcome;
            }
        }
        PostingContext ctx(con, table, date, progress);
        if (steps) steps(ctx);
        // Emptying the work table inside the same transaction means its lines disappear only
        // together with a committed document.
        if (!table.isEmpty()) con.execute(QStringLiteral("delete from ") + table);
        tx.commit();
        // 0 when the steps never asked for a document number.
        outcome.bseqid = ctx.hasDocumentNumber() ? ctx.documentNumber() : 0;
    } catch (const std::exception& e) {
        outcome.status = PostingOutcome::Status::Failed;
        outcome.message = FailureMessage(e, failureMessage);
        outcome.detail = QString::fromStdString(e.what());
        return outcome;
    } catch (...) {
        outcome.status = PostingOutcome::Status::Failed;
        outcome.message = failureMessage;
        return outcome;
    }
    outcome.status = PostingOutcome::Status::Posted;
    // Runs only after the commit; the status stays Posted even when the print throws, and the
    // print receives the recorded bseqid, 0 if none was drawn.
    if (print) {
        // The document is stored whatever the printer does; a failed print only says so.
        try {
            print(outcome.bseqid);
        } catch (const std::exception& e) {
            outcome.message = kPrintFailedMessage;
            outcome.detail = QString::fromStdString(e.what());
        } catch (...) {
            outcome.message = kPrintFailedMessage;
        }
    }
    return outcome;
}

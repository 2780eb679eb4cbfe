/*
 * Brings an opened database file up to the current schema and decides whether that is needed.
 * UpgradeDatabase first reopens con1 on the given path. Inside one transaction it then creates the
 * missing tables, adds each missing column from kColumnSteps, runs the report index upkeep and
 * writes the version; only after the commit is the file accepted. NeedsUpgrade only reads,
 * comparing the stored version and then checking each table and column the upgrade would make.
 * CheckSchemaVersion joins the two: it either upgrades, or accepts the file and makes the report
 * indexes, ignoring any failure there.
 */
#include "data/upgrade.h"

#include <optional>

#include "data/f_dm.h"
#include "data/schema.h"
#include "platform/messages.h"

namespace {

// One column a later version added: the table, the column name that is looked up
// case-insensitively among the table's columns, and the statement that adds it.
struct ColumnStep {
    const char* table;
    const char* column;
    const char* statement;
};

// Columns later versions added, in the order they are added.
const ColumnStep kColumnSteps[] = {
    {"t_jbsz", "BBH", "alter table t_jbsz add BBH varchar(10) null"},
    {"t_jxc", "totaltj", "alter table t_jxc add totaltj double"},
    {"t_jxc", "amounttj", "alter table t_jxc add amounttj double"},
    {"t_sale", "bqj", "alter table t_sale add bqj double"},
    {"t_sale_gdqd", "bqj", "alter table t_sale_gdqd add bqj double"},
    {"t_sale_gdqd", "ywlx", "alter table t_sale_gdqd add ywlx varchar(20) collate nocase"},
    {"t_bill_header", "qkje", "alter table t_bill_header add qkje double"},
    {"t_rc", "mr", "alter table t_rc add mr boolean"},
    {"t_goods_info", "jpgbs", "alter table t_goods_info add jpgbs varchar(2) collate nocase"},
    {"t_member", "jpg", "alter table t_member add jpg blob"},
    {"t_member", "jpgbs", "alter table t_member add jpgbs varchar(2) collate nocase"},
};

// Run only when t_buy_tj is missing among the file's table and view names, so a file that already
// has it is left alone.
const char* kCreateBuyTj =
    "create table t_buy_tj(ID integer primary key autoincrement,goodsid integer,goods varchar(100) collate nocase,"
    "spec varchar(30) collate nocase,unit varchar(20) collate nocase,company varchar(50) collate nocase,"
    "color varchar(20) collate nocase,price double,total double,amount double,dh varchar(14) collate nocase,"
    "store varchar(50) collate nocase,bz text collate nocase)";
// Like kCreateBuyTj, run only when t_rc is missing.
const char* kCreateRc = "create table t_rc(ID integer primary key autoincrement,txtime datetime,bz text collate nocase)";

} // namespace

namespace {

// Shows "数据库连接失败", then what, then the cause in full-width brackets when FailureCause gives one;
// with an empty cause the brackets are left out.
void upgradeFailed(const QString& what, const AppError& e) {
    const QString cause = FailureCause(e);
    Msg().messageBox(QStringLiteral("数据库连接失败") + what +
                         (cause.isEmpty() ? QString() : QStringLiteral("（") + cause + QStringLiteral("）")),
                     QStringLiteral("温馨提示"), MsgIcon::Warning);
}

// True when name is not among names, ignoring case, so "BBH" matches a column stored as "bbh".
bool lacks(const QStringList& names, const char* name) {
    return !names.contains(QLatin1String(name), Qt::CaseInsensitive);
}

} // namespace

// Returns false after showing the failure; con1 is closed when a failure happens after the reopen.
bool UpgradeDatabase(const QString& path, const Progress& progress) {
    Connection& con = t_dm->con1;
    try {
        // Held across the reopen, so that no other program takes the file in between.
        std::optional<DatabaseFileLock> keep;
        // The lock is taken only when con1 already has a file open, and on that file's path; it is
        // released when the try block ends, just after the reopen.
        if (con.connected()) keep.emplace(con.path());
        t_dm->openDatabase(path.trimmed());
    } catch (const AppError& e) {
        upgradeFailed({}, e);
        return false;
    }
    ProgressScope shown(progress, QStringLiteral("正在升级数据库，请稍候..."));
    try {
        // Every change below is inside this transaction; the commit at the end is reached only
        // when each step has succeeded.
        Transaction tx(con);
        const QStringList names = con.tableAndViewNames();
        if (lacks(names, "t_buy_tj")) con.execute(QLatin1String(kCreateBuyTj));
        if (lacks(names, "t_rc")) con.execute(QLatin1String(kCreateRc));
        // Steps run in array order; the first one adds t_jbsz.BBH, which must exist before the
        // version is written below.
        for (const ColumnStep& step : kColumnSteps)
            if (lacks(con.columnNames(QLatin1String(step.table)), step.column))
                con.execute(QLatin1String(step.statement));
        // Runs inside the transaction, so a file of an earlier version also gets the report
        // indexes and loses the index they replace.
        for (const QString& index : schema::reportIndexUpkeep())
            con.execute(index);
        // Written last, so a file can only carry the current version once every step before it has
        // run.
        con.execute(QStringLiteral("update t_jbsz set BBH=:a"), {{QStringLiteral("a"), kSchemaVersion}});
        tx.commit();
    } catch (const AppError& e) {
        t_dm->closeAll();
        upgradeFailed(QStringLiteral("：数据库升级失败，文件未改动"), e);
        return false;
    }
    try {
        // Only a committed file is put into use; if this fails, the connection is closed and false
        // is returned even though the upgrade itself was committed.
        con.accept();
    } catch (const AppError& e) {
        t_dm->closeAll();
        upgradeFailed({}, e);
        return false;
    }
    return true;
}

// A missing BBH column or an empty or blank value counts as version "" and so needs the upgrade.
bool NeedsUpgrade(Connection& con) {
    QString version;
    if (con.columnNames(QStringLiteral("t_jbsz")).contains(QStringLiteral("BBH"), Qt::CaseInsensitive))
        version = Field(con.scalar(QStringLiteral("select BBH from t_jbsz limit 1"))).asString().trimmed();
    if (version.isEmpty()) return true;
    bool ok = false;
    const int number = version.toInt(&ok);
    if (!ok) throw DbError(QStringLiteral("数据库版本无效: ") + version, DbFailure::BadVersion);
    // Compared as numbers: "238" gives true, while "0239" and "240" go on to the table and column
    // checks.
    if (number < kSchemaVersion.toInt()) return true;
    // Columns only now: an older file lacks them by right and is upgraded above.
    const QStringList names = con.tableAndViewNames();
    // A file that claims the current version or a later one still needs the upgrade when any table
    // or column the steps make is missing.
    if (lacks(names, "t_buy_tj") || lacks(names, "t_rc")) return true;
    for (const ColumnStep& step : kColumnSteps)
        if (lacks(con.columnNames(QLatin1String(step.table)), step.column)) return true;
    return false;
}

// A DbError from NeedsUpgrade is not caught here and reaches the caller.
bool CheckSchemaVersion(const QString& path, const Progress& progress) {
    Connection& con = t_dm->con1;
    if (NeedsUpgrade(con)) return UpgradeDatabase(path, progress);
    // The file is accepted before the indexes are made; a statement that then fails ends the loop,
    // and the remaining statements are not run.
    con.accept();
    // Made once on a file of this version without them; a file that cannot take them still works, its reports
    // slower.
    try {
        for (const QString& index : schema::reportIndexUpkeep())
            con.execute(index);
    } catch (const AppError&) {
    }
    return true;
}

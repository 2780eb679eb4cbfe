/*
 * Reads workstation settings from config.ini and the shop settings row t_jbsz. JbszValue reads the
 * first row; WriteJbsz and JbszForWrite change that row, or add one to an empty table.
 */
#include "rules/settings.h"

#include <QRegularExpression>

#include "platform/paths.h"

IniFile ConfigIni() { return IniFile(programFile(QStringLiteral("config.ini"))); }

QString DefaultUserPassword() {
    const IniFile ini = ConfigIni();
    // A missing file and an empty MORENMIMA both give 123; unlike ConfigText, the value is not
    // trimmed.
    const QString value = ini.exists() ? ini.readString(QStringLiteral("CONFIG"), QStringLiteral("MORENMIMA")) : QString();
    return value.isEmpty() ? QStringLiteral("123") : value;
}

QString ConfigText(const QString& key, const QString& def) {
    const QString value = ConfigIni().readString(QStringLiteral("CONFIG"), key).trimmed();
    return value.isEmpty() ? def : value;
}

// The vendor's addresses are settings; the defaults name no real server.
QString VendorHomePage() {
    return ConfigText(QStringLiteral("GUANFANGWANGZHAN"), QStringLiteral("http://www.example.com/"));
}

QString VendorMessagePage() {
    return ConfigText(QStringLiteral("ZAIXIANLIUYAN"), QStringLiteral("http://www.example.com/liuyan.html"));
}

QString UpdateServer() {
    return ConfigText(QStringLiteral("SHENGJIDIZHI"), QStringLiteral("http://www.example.com/"));
}

QString UpdateServerFile(const QString& name) {
    QString server = UpdateServer();
    // The slash is added only when missing, so a server address that already ends in one is not
    // doubled.
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    return server + name;
}

QString SupportLine() {
    return ConfigText(QStringLiteral("JISHUZHICHI"), QStringLiteral("技术支持:请联系您的软件供应商"));
}

// Read straight from the connection: the settings window may be editing the shared query jbsz meanwhile.
Field JbszValue(Connection& con, const QString& column) {
    const Connection::FirstRow row = con.firstRow(QStringLiteral("select * from t_jbsz"));
    // A column the result lacks, or missing columns or values, gives an empty Field rather than an
    // error.
    const int i = row.columns ? row.columns->indexOf(column) : -1;
    if (i < 0 || size_t(i) >= row.values.size()) return Field();
    return Field(row.values[size_t(i)]);
}

bool JbszFlag(Connection& con, const QString& column) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The column is pasted into the SQL text rather than bound as a parameter, so only plain
    // identifier names pass; anything else throws AppError.
    if (!ident.match(column).hasMatch()) throw AppError(QStringLiteral("无效的设置项: ") + column);
    const QString sql = QStringLiteral("select 1 from t_jbsz where ") + column + QStringLiteral("=true limit 1");
    return con.scalar(sql).isValid();
}

void WriteJbsz(Connection& con, const SqlParams& columns) {
    const QVariant rowid = con.scalar(QStringLiteral("select rowid from t_jbsz limit 1"));
    // Only the first row found is updated; when there is no row, one is inserted with just these
    // columns.
    if (rowid.isValid())
        con.updateRow(QStringLiteral("t_jbsz"), rowid.toLongLong(), columns);
    else
        con.insertRow(QStringLiteral("t_jbsz"), columns);
}

DataSet& JbszForWrite(DataSet& q) {
    // Reopened so the query reflects the table as it is now, whatever it held before.
    q.reopen(QStringLiteral("select * from t_jbsz"));
    if (q.isEmpty()) {
        q.append();
    } else {
        q.first();
        q.edit();
    }
    return q;
}

QString ShopName(Connection& con) {
    const QString name = JbszValue(con, QStringLiteral("DANWEIMINGCHEN")).asString().trimmed();
    // Trimmed, so a name of only spaces counts as unset.
    return name.isEmpty() ? kNoShopName : name;
}

/*
 * Creates the delivered database: the schema statements, then user 1 as administrator with the
 * hashed default password, granted the rights root, every group and every right in each group.
 * Everything is built in a ".new" file beside the target and renamed into place only after the
 * commit, so a failure leaves nothing at path. EnsureDefaultDatabase calls it for the program
 * folder's data.db only when that file is missing.
 */
#include "rules/delivered.h"

#include <QFile>
#include <QFileInfo>

#include "data/schema.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "rules/password.h"
#include "rules/rights_tree.h"
#include "rules/session.h"
#include "rules/settings.h"

QString DefaultDatabasePath() { return programFile(QStringLiteral("data.db")); }

void CreateDeliveredDatabase(const QString& path) {
    if (QFileInfo::exists(path)) throw AppError(QStringLiteral("文件已存在: ") + path);
    const QString temp = path + QStringLiteral(".new");
    // A leftover ".new" file is removed so con.create starts from nothing.
    QFile::remove(temp);
    try {
        Connection con;
        con.create(temp);
        Transaction tx(con);
        for (const QString& sql : schema::deliveredStatements()) con.execute(sql);
        con.execute(QStringLiteral("insert into t_user_info (userid,userbh,name,pass,pym) values (1,:b,:n,:p,'xtgly')"),
                    {{QStringLiteral("b"), kAdministratorNumber},
                     {QStringLiteral("n"), kAdministratorName},
                     {QStringLiteral("p"), HashPassword(DefaultUserPassword())}});
        // One statement is reused for every grant: the root first, then each group followed by its
        // own rights.
        const QString grant = QStringLiteral("insert into t_user_qx (userid,qxmc) values (1,:q)");
        con.execute(grant, {{QStringLiteral("q"), RightsRootName()}});
        for (const RightsGroup& group : RightsTree()) {
            con.execute(grant, {{QStringLiteral("q"), group.name}});
            for (const QString& right : group.rights) con.execute(grant, {{QStringLiteral("q"), right}});
        }
        tx.commit();
        // A delivered file is one file: fold the write-ahead log back before it is moved into place.
        con.execute(QStringLiteral("pragma journal_mode=delete"));
        con.close();
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        throw;
    }
    // QFile::rename does not overwrite, so a file that appeared at path in the meantime makes this
    // fail.
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw AppError(QStringLiteral("无法创建数据库文件: ") + path);
    }
}

void EnsureDefaultDatabase() {
    const QString path = DefaultDatabasePath();
    if (!QFileInfo::exists(path)) CreateDeliveredDatabase(path);
}

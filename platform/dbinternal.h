#pragma once

// What the files of the database layer share among themselves; nothing outside them includes it.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/dberror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db_detail {

QString systemError();
// SQLite's failure rc on db (running sql, when given) as the user reads it.
DbError sqliteError(int rc, sqlite3* db, const QString& sql = {});
// What SQLite says when it opens or first reads a file, before it is in use.
DbError refusal(int rc, sqlite3* db);
// The checks at open, before anything is written (dbfile.cpp).
void checkWritable(const QString& path);
void checkHeader(const QString& path);
void checkContent(sqlite3* db, const QStringList& requiredTables);
// Names and values between SQL text and Qt (connection.cpp).
QString quoted(const QString& name);
QString quotedColumn(const QString& name);
QVariant columnValue(sqlite3_stmt* stmt, int i);

} // namespace db_detail

#pragma once

#include <QString>

class Connection;

// Copies the open database of con into the file target with SQLite's online backup, so the copy is consistent
// even while the program holds the file open. The copy is written beside the target first and moved into
// place only when complete; an existing target is replaced. Throws DbError on any failure.
void BackupDatabase(Connection& con, const QString& target);
// The same from the database file at source, opened read-only (its write-ahead log included).
void CopyDatabaseFile(const QString& source, const QString& target);

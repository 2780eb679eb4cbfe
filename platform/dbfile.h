#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

// Keeps a database file to one program, whatever path names it: an operating-system lock (flock) on a side
// file (the canonical path + "-lock", which older copies of the program and the restore rely on) and one on a
// descriptor of the database file itself, which a hard link or another name of the same file shares. Both are
// taken before SQLite opens the file, shared by every connection of this program on that file and released
// when the last of them lets go or the program dies. Throws DbError (InUse) when another program holds the
// file.
class DatabaseFileLock {
public:
    explicit DatabaseFileLock(const QString& databasePath);
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;
    // The name this program opened the file by first: SQLite names the write-ahead log after the name it is
    // given, and two logs of one file would tear it.
    const QString& openedAs() const { return m_openedAs; }

private:
    QString m_key;
    std::pair<quint64, quint64> m_file; // device and inode
    QString m_openedAs;
};

// The whole-file check, for a file about to replace the database (a restore's source) or a copy just made:
// opens the file read-only and checks its header, every page (`pragma quick_check`) and the tables named
// (without regard to case), writing nothing. Reads the whole file: never at open or log-in. Throws DbError
// (NotDatabase, Damaged or MissingTables) with a message for the user.
void CheckDatabaseFile(const QString& path, const QStringList& requiredTables = {});

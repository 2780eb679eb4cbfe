#pragma once

#include <QString>
#include <exception>

#include "platform/errors.h"

// What went wrong, where a caller tells the cases apart.
enum class DbFailure {
    Other,         // a statement failed for a reason of its own
    Busy,          // another connection holds the database
    InUse,         // another program has the file open
    NotDatabase,   // empty, or no SQLite file at all
    Damaged,       // an SQLite file whose pages do not hold together
    MissingTables, // an SQLite file without the tables the program needs
    BadVersion,    // a schema version that is no number
    Full,          // the disk is full, or the file could not be written
    ReadOnly,      // the file or its folder may not be written
};

// Raised for every failure of the database layer. The message is for the user and never SQLite's own text;
// what() gives SQLite's text with the statement, for a log.
class DbError : public AppError {
public:
    explicit DbError(const QString& message, DbFailure failure = DbFailure::Other, const QString& detail = {})
        : AppError(message), m_failure(failure), m_detail(detail.toUtf8()) {}
    DbFailure failure() const { return m_failure; }
    const char* what() const noexcept override {
        return m_detail.isEmpty() ? AppError::what() : m_detail.constData();
    }

private:
    DbFailure m_failure;
    QByteArray m_detail;
};

// The messages of SQLite's failures; the one place they are chosen is the database layer.
inline const QString kDatabaseBusyMessage = QStringLiteral("数据库正忙，请稍后重试");
inline const QString kDiskFullMessage = QStringLiteral("磁盘空间不足或文件无法写入");
inline const QString kDatabaseDamagedMessage = QStringLiteral("数据库文件已损坏，请用备份恢复");
inline const QString kReadOnlyMessage = QStringLiteral("数据库文件或所在文件夹只读，无法写入");
inline const QString kNotDatabaseMessage = QStringLiteral("所选文件不是数据库文件");
inline const QString kInUseMessage = QStringLiteral("数据库文件正被另一个程序使用，不能同时打开");
bool IsBusy(const std::exception& e);
// Why a file was refused or an operation on it failed, when the user can do something about it: not a
// database of this program, damaged, read-only, full, in use. Empty for any other failure.
QString FailureCause(const std::exception& e);
// The message an operation shows for a failure: the busy message when the database was busy, else its own
// followed by the cause when there is one ("入库失败：磁盘空间不足或文件无法写入").
QString FailureMessage(const std::exception& e, const QString& operationMessage);

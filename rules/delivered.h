#pragma once

#include <QString>

// The program's own database file in the program folder.
QString DefaultDatabasePath();

// Writes the delivered database at path: its tables, views and indexes, the administrator "系统管理员" with
// every right. Refuses a path where a file already exists. The file appears whole or not at all.
void CreateDeliveredDatabase(const QString& path);

// Writes the delivered database at the default path when no file is there. Never at a path a user typed.
void EnsureDefaultDatabase();

// The administrator's log-in number in the delivered database.
inline const QString kAdministratorNumber = QStringLiteral("001");

#pragma once

#include <QString>

#include "platform/progress.h"

class Connection;
class Tt_dm;

// The folder backups go to: chosen, created when it does not exist; or, when chosen is empty, "软件备份" in
// the user's home folder, created and written to [CONFIG] DATABFHF. Folders made are readable by their owner
// only. Throws AppError when the folder cannot be made.
QString BackupFolder(const QString& chosen);
// The workstation's backup folder: BackupFolder of [CONFIG] DATABFHF.
QString BackupFolder();
// The time of an action as backup file names carry it, "yyyy-MM-dd hh-mm-ss".
QString BackupStamp();
// A backup file in folder: name + ".db".
QString BackupFile(const QString& folder, const QString& name);

// Copies the open database to target (BackupDatabase), then checks the copy page by page as a restore would.
// False when the copy, and so the database, is damaged: the copy is kept all the same, as it holds what the
// damage spared. Throws DbError when the copy cannot be made.
bool BackupAndCheck(Connection& con, const QString& target);

// Puts a copy of the database file at source in place of the one dm's connection has open, and opens it.
// The source must pass the file checks of a database of this program; then the open database is backed up
// to safetyCopy. The source is copied beside the database first; only then is the connection checkpointed
// and closed and the copy renamed over the old file, with the file's lock held throughout. A failure before
// the rename leaves the old file open as it was. Throws DbError.
void RestoreDatabase(Tt_dm& dm, const QString& source, const QString& safetyCopy, const Progress& progress = {});

// Backs the open database up to safetyCopy, then rebuilds it without its free pages (VACUUM), every row kept.
// An empty safetyCopy or a failed one does not stop the compaction, which is all or nothing. Throws DbError.
void CompactDatabase(Tt_dm& dm, const QString& safetyCopy, const Progress& progress = {});

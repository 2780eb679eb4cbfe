#pragma once

#include <QString>

#include "platform/progress.h"

// The schema version the program works with.
inline const QString kSchemaVersion = QStringLiteral("239");

class Connection;

// Opens con1 on path and brings the file to schema version "239": adds the version column BBH, creates
// t_buy_tj and t_rc and adds the later columns where they are missing. All steps run in one transaction and
// the version is written last; only then is the file put into use (its journal mode switched). So a failure
// ("数据库连接失败" and the cause, caption "温馨提示"; result false) leaves the file byte for byte as it was.
// The steps report "正在升级数据库，请稍候..." through progress.
bool UpgradeDatabase(const QString& path, const Progress& progress = {});

// Whether the file needs the upgrade: no version column, an empty version or one below 239, or a table or
// column the upgrade makes missing (a file may claim the current version without them; the steps can run
// again). Reads only. A version that is not a number throws DbError (BadVersion).
bool NeedsUpgrade(Connection& con);

// The log-in's version step on the open con1: runs UpgradeDatabase when NeedsUpgrade, and gives its result;
// otherwise puts the file into use and makes the report indexes it lacks (schema::reportIndexUpkeep). A
// version that is not a number throws.
bool CheckSchemaVersion(const QString& path, const Progress& progress = {});

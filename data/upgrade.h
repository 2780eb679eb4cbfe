#pragma once

#include <QString>

#include "platform/progress.h"

// The schema version the program works with.
inline const QString kSchemaVersion = QStringLiteral("239");

// Opens con1 on path and brings the file to schema version "239": adds the version column BBH, creates
// t_buy_tj and t_rc and adds the later columns where they are missing. All steps run in one transaction and
// the version is written last, so a failure ("数据库连接失败", caption "温馨提示"; result false) leaves the
// file as it was. The steps report "正在升级数据库，请稍候..." through progress.
bool UpgradeDatabase(const QString& path, const Progress& progress = {});

// The log-in's version step on the open con1: runs UpgradeDatabase when the version column is missing or the
// version is empty or below 239, and gives its result; a file of this version gets the report indexes it lacks
// (schema::reportIndexes) and nothing else. A version that is not a number throws.
bool CheckSchemaVersion(const QString& path, const Progress& progress = {});

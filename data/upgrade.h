#pragma once

#include <QString>

#include "platform/progress.h"

// The schema version the program works with.
inline const QString kSchemaVersion = QStringLiteral("239");

// Opens con1 on path and brings the file to schema version "239": creates t_buy_tj and t_rc and adds the
// later columns where they are missing. All steps run in one transaction and the version is written last,
// so a failure ("数据库连接失败", caption "温馨提示") leaves the file as it was. The steps report
// "正在升级数据库，请稍候..." through progress.
void UpgradeDatabase(const QString& path, const Progress& progress = {});

// The log-in's version step on the open con1: adds BBH when missing, then runs UpgradeDatabase when the
// version is empty or below 239. A version that is not a number throws.
void CheckSchemaVersion(const QString& path, const Progress& progress = {});

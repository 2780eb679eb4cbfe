#pragma once

#include <QString>
#include <QVariant>

#include "platform/database.h"
#include "platform/inifile.h"

// The workstation's settings file, config.ini in the program folder.
IniFile ConfigIni();

// The new users' default password and the administrator's delivered one: a setting, "123" unless changed.
QString DefaultUserPassword();

// A text of [CONFIG], trimmed; def while it is empty.
QString ConfigText(const QString& key, const QString& def);

// Settings of the vendor's services, in [CONFIG].
QString VendorHomePage();
QString VendorMessagePage();
QString UpdateServer();
// The address of a file on the update server (ygtupdate.txt, ygtlog.txt).
QString UpdateServerFile(const QString& name);
QString SupportLine();

// The settings row t_jbsz: readers use the first row or their defaults, writers append the row when the table
// is empty and change the first row otherwise.
Field JbszValue(Connection& con, const QString& column);
// A switch of the row, read as "select * from t_jbsz where <column>=true" (at least one row = on).
bool JbszFlag(Connection& con, const QString& column);
// Writes these columns of the row.
void WriteJbsz(Connection& con, const SqlParams& columns);
// Opens a window's query over t_jbsz (the data module's jbsz) for writing: appended or the first row in
// edit; the caller sets fields and posts.
DataSet& JbszForWrite(DataSet& jbsz);

// What stands in titles for a shop name not yet set.
inline const QString kNoShopName = QStringLiteral("您的单位名称");
// The shop name shown in titles and receipts, kNoShopName while none is set. Stored as plain text in
// DANWEIMINGCHEN, the one form every reader and writer uses.
QString ShopName(Connection& con);

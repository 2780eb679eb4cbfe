#pragma once

#include <QStringList>

namespace schema {

// Every CREATE TABLE, CREATE INDEX and CREATE VIEW of the database file as it is delivered (45 tables,
// 27 views), in an order that runs statement by statement on an empty SQLite file. The two tables and the
// columns that the schema upgrade adds are not part of it; the views that read them work once it has run.
const QStringList& deliveredStatements();

// The tables of the delivered file: a database without one of them is no database of this program.
const QStringList& requiredTables();

// The member views read only the lines with a member; this finds those of a period without walking every
// line. Part of the delivered statements, and made by the upgrade in a file without it.
inline constexpr const char* kMemberLinesIndex =
    "CREATE INDEX IF NOT EXISTS ix_bill_detail_member_fsrq ON t_bill_detail (fsrq) WHERE memberid <> 0";

// The indexes the reports rely on, kMemberLinesIndex among them: part of the delivered statements, and made
// ("if not exists") each time a file has been accepted, since the upgrade runs only on files of earlier
// versions and a file of this version may come from a build without them.
const QStringList& reportIndexes();
// What a file that has been accepted runs: reportIndexes, then the drop of the indexes they replace (the
// narrower ix_goods_info_lines of earlier builds), so that a file never holds both.
const QStringList& reportIndexUpkeep();

} // namespace schema

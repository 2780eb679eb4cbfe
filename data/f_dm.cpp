#include "data/f_dm.h"

#include "data/schema.h"
#include "data/upgrade.h"

Tt_dm* t_dm = nullptr;

Tt_dm::Tt_dm() = default;

DataSet* Tt_dm::query(const QString& name) {
#define DM_LOOKUP(qname, source)                                                                                   \
    if (name == QLatin1String(#qname)) return &qname;
    DM_SHARED_QUERIES(DM_LOOKUP)
#undef DM_LOOKUP
    return nullptr;
}

void Tt_dm::closeAll() {
#define DM_CLOSE(qname, source) qname.close();
    DM_SHARED_QUERIES(DM_CLOSE)
#undef DM_CLOSE
}

void Tt_dm::openDatabase(const QString& path) {
    closeAll();
    con1.close();
    // A file that needs the upgrade stays as it is until the log-in has upgraded it.
    con1.open(path, schema::requiredTables(), [](Connection& con) { return !NeedsUpgrade(con); });
}

#include "rules/members.h"

#include <QDate>

#include "platform/database.h"

void ReopenBirthdayList(DataSet& query, const QDate& today) {
    const QString md = QStringLiteral("MM-dd");
    query.reopen(QStringLiteral("select * from t_member where strftime('%m-%d',csrq) in (:a,:b,:c)"),
                 {{QStringLiteral("a"), today.toString(md)},
                  {QStringLiteral("b"), today.addDays(1).toString(md)},
                  {QStringLiteral("c"), today.addDays(2).toString(md)}});
}

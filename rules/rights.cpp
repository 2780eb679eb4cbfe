/*
 * Checks rights of the logged-in user in t_user_qx and builds the refusal text for a missing
 * right.
 */
#include "rules/rights.h"

#include "platform/database.h"
#include "rules/session.h"

bool RequireRight(Connection& con, const QString& right) {
    // Held when the scalar comes back valid, meaning some row matches this user and right name.
    return con
        .scalar(QStringLiteral("select 1 from t_user_qx where userid=:a and qxmc=:b limit 1"),
                {{QStringLiteral("a"), Login().userId()}, {QStringLiteral("b"), right}})
        .isValid();
}

QString RefusalText(const QString& name, RefusalEnding ending) {
    return QStringLiteral("您没有[") + name + QStringLiteral("]权限，") +
           (ending == RefusalEnding::A ? QStringLiteral("请联系系统管理赋予权限")
                                       : QStringLiteral("请联系系统管理员赋予权限"));
}

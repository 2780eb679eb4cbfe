#include "rules/rights.h"

#include "data/f_dm.h"
#include "platform/messages.h"
#include "rules/session.h"

bool RequireRight(const QString& right) {
    return t_dm->con1
        .scalar(QStringLiteral("select 1 from t_user_qx where userid=:a and qxmc=:b limit 1"),
                {{QStringLiteral("a"), Login().userId()}, {QStringLiteral("b"), right}})
        .isValid();
}

QString RefusalText(const QString& name, RefusalEnding ending) {
    return QStringLiteral("您没有[") + name + QStringLiteral("]权限，") +
           (ending == RefusalEnding::A ? QStringLiteral("请联系系统管理赋予权限")
                                       : QStringLiteral("请联系系统管理员赋予权限"));
}

bool CheckRight(const QString& right, RefusalEnding ending, const QString& refusalName) {
    if (RequireRight(right)) return true;
    Msg().showMessage(RefusalText(refusalName.isEmpty() ? right : refusalName, ending));
    return false;
}

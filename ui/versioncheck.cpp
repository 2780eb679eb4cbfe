#include "ui/versioncheck.h"

#include <QRegularExpression>

#include "platform/http.h"
#include "platform/messages.h"
#include "rules/settings.h"
#include "ui/formwait.h"

void CheckForNewVersion(const QString& thanks) {
    HttpResponse r;
    {
        WaitBox wait(QStringLiteral("正在检测新版本,请稍候..."));
        r = HttpGet(UpdateServerFile(QStringLiteral("ygtupdate.txt")), NetworkTimeout());
    }
    // The notice is a version number and nothing else; anything else counts as no answer.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    const QString body = QString::fromLatin1(r.body).trimmed();
    if (!r.ok || !number.match(body).hasMatch()) {
        Msg().showMessage(QStringLiteral("未连接到Internet或者无法连接到服务器"));
        return;
    }
    if (version_no.toInt() < body.toInt() && body.size() >= 3) {
        Msg().showMessage(QStringLiteral("您使用的当前版本是【") + version_text + QStringLiteral("】;\n\n") +
                          QStringLiteral("官方最新版本:【Ver ") + body[0] + QLatin1Char('.') + body[1] +
                          QLatin1Char('.') + body[2] + QStringLiteral("】，\n\n") +
                          QStringLiteral("请联系您的软件供应商获取升级服务。"));
    } else {
        Msg().showMessage(QStringLiteral("欢迎访问官方网站:") + VendorHomePage() + QStringLiteral("\n\n") +
                          QStringLiteral("当前版本【") + version_text +
                          QStringLiteral("】，您使用的是最新版，无需更新升级\n\n") + thanks);
    }
}

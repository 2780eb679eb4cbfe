/*
 * Fetches a version notice from the update server behind a wait box and checks that it holds only
 * digits. It then shows either an upgrade notice or an up-to-date message through the shared
 * message box. A failed fetch or an unreadable notice gets a connection message with its cause.
 */
#include "ui/versioncheck.h"

#include <QRegularExpression>

#include "platform/http.h"
#include "platform/messages.h"
#include "rules/settings.h"
#include "ui/formwait.h"

QString FailureCause(const QString& cause) {
    // An empty cause yields an empty string, so the message gets no cause line.
    return cause.isEmpty() ? QString() : QStringLiteral("\n\n原因：") + cause;
}

void CheckForNewVersion(const QString& thanks) {
    HttpResponse r;
    {
        // The wait box lives only in this block, so it is gone before any message shows.
        WaitBox wait(QStringLiteral("正在检测新版本,请稍候..."));
        r = HttpGet(UpdateServerFile(QStringLiteral("ygtupdate.txt")), NetworkTimeout());
    }
    // The notice is a version number and nothing else; anything else counts as no answer. Editors on the
    // server's side may put a byte-order mark in front of it.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    QByteArray notice = r.body;
    if (notice.startsWith("\xEF\xBB\xBF")) notice.remove(0, 3);
    const QString body = QString::fromLatin1(notice).trimmed();
    if (!r.ok || !number.match(body).hasMatch()) {
        const QString cause = r.ok ? QStringLiteral("服务器上的版本号无法识别") : r.error;
        Msg().showMessage(QStringLiteral("未连接到Internet或者无法连接到服务器") + FailureCause(cause));
        return;
    }
    // For example, version_no 180 and notice 181 give 180 < 181, so the notice is shown as Ver
    // 1.8.1, one digit per part.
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

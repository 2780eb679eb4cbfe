/*
 * Performs HTTP GETs through the device module and turns libcurl failures and HTTP status codes
 * into Chinese messages for the user. HttpGet asks Devices() for the module and, when there is
 * one, hands it the URL as UTF-8 with the time-out and the size cap. A libcurl failure becomes the
 * error text from CurlFailureText. An exchange that completed is ok only for a 2xx status; any
 * other status gets a message from HttpStatusText. The program-wide network time-out is held here
 * and read and set through NetworkTimeout and SetNetworkTimeout.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include "platform/curlglobal.h"
#include "platform/devicemodule.h"

namespace {

// Seconds, 15 by default; SetNetworkTimeout puts 15 back for a value of 0 or less.
int g_networkTimeout = 15;

// 404 gets the not-found note, 401 and 403 the access-denied note, and any status of 500 or more
// the server-error note; any other status, such as 302, shows only its number.
QString HttpStatusText(long status) {
    QString text = QStringLiteral("服务器应答%1").arg(status);
    if (status == 404) return text + QStringLiteral("（找不到该文件）");
    if (status == 401 || status == 403) return text + QStringLiteral("（拒绝访问）");
    if (status >= 500) return text + QStringLiteral("（服务器内部错误）");
    return text;
}

} // namespace

// Several certificate codes share one message; any code not listed falls to the default, which
// shows the numeric code.
QString CurlFailureText(int curlCode) {
    switch (CURLcode(curlCode)) {
    case CURLE_FAILED_INIT:
        return QStringLiteral("网络组件无法启动");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("找不到服务器（地址无法解析）");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("找不到代理服务器");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("服务器拒绝连接或无法到达");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("服务器在规定时间内没有应答");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("服务器的证书不受信任");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("无法建立加密连接");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("服务器不支持加密连接");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("服务器拒绝登录（账号或密码不对）");
    case CURLE_AUTH_ERROR:
        return QStringLiteral("服务器不接受这种登录方式");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("服务器没有应答任何内容");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("服务器的应答无法识别");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return QStringLiteral("连接在传送中断开");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("服务器转向次数过多");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("服务器地址无效");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("应答内容过大");
    default:
        return QStringLiteral("网络错误（代码%1）").arg(curlCode);
    }
}

int NetworkTimeout() {
    return g_networkTimeout;
}

void SetNetworkTimeout(int seconds) {
    g_networkTimeout = seconds > 0 ? seconds : 15;
}

HttpResponse HttpGet(const QString& url, int timeoutSeconds, qint64 maxBytes) {
    HttpResponse r;
    const DeviceModule* devices = Devices();
    // Without a device module no request is made; status stays 0 and the failure reads as the
    // network component not starting.
    if (!devices) {
        r.error = CurlFailureText(CURLE_FAILED_INIT);
        return r;
    }
    const CurlOutcome outcome = devices->httpGet(url.toUtf8(), timeoutSeconds, maxBytes);
    // The status is copied before the curl code is checked, so a failed exchange can still carry
    // the status it reached, with an empty body.
    r.status = outcome.reply;
    if (outcome.code != CURLE_OK) {
        r.error = CurlFailureText(outcome.code);
        return r;
    }
    r.body = outcome.body;
    // For example, 204 is ok with no error text, while 301 is not ok and gets a status message.
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = HttpStatusText(r.status);
    return r;
}

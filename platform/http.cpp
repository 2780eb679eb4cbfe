#include "platform/http.h"

#include <curl/curl.h>
#include <mutex>

#include "platform/curlglobal.h"

namespace {

struct Sink {
    QByteArray* body;
    qint64 maxBytes;
    bool tooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + qint64(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, qsizetype(n));
    return n;
}

int g_networkTimeout = 15;

QString HttpStatusText(long status) {
    QString text = QStringLiteral("服务器应答%1").arg(status);
    if (status == 404) return text + QStringLiteral("（找不到该文件）");
    if (status == 401 || status == 403) return text + QStringLiteral("（拒绝访问）");
    if (status >= 500) return text + QStringLiteral("（服务器内部错误）");
    return text;
}

} // namespace

void CurlGlobalInit() {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString CurlFailureText(int curlCode) {
    switch (CURLcode(curlCode)) {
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
    CurlGlobalInit();

    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = CurlFailureText(CURLE_FAILED_INIT);
        return r;
    }
    const QByteArray address = url.toUtf8();
    Sink sink{&r.body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        r.error = CurlFailureText(sink.tooLarge ? CURLE_WRITE_ERROR : rc);
        r.body.clear();
        return r;
    }
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = HttpStatusText(r.status);
    return r;
}

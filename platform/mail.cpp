#include "platform/mail.h"

#include <curl/curl.h>

#include "platform/clock.h"
#include "platform/curlglobal.h"

namespace {

struct Source {
    QByteArray data;
    qsizetype sent = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const qsizetype n = qMin(qsizetype(size * count), source->data.size() - source->sent);
    memcpy(buffer, source->data.constData() + source->sent, size_t(n));
    source->sent += n;
    return size_t(n);
}

// Header values come from settings; a line break in one would start a header of its own.
QByteArray headerValue(const QString& value) {
    QByteArray v = value.toUtf8();
    v.replace('\r', ' ').replace('\n', ' ');
    return v;
}

QByteArray encodedWords(const QString& text) {
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray message(const HtmlMail& mail) {
    QByteArray m;
    m += "Date: " + Now().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + headerValue(mail.from) + ">\r\n";
    m += "To: <" + headerValue(mail.to) + ">\r\n";
    m += "Subject: " + encodedWords(mail.subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = mail.body.toUtf8().toBase64();
    for (qsizetype i = 0; i < body.size(); i += 76)
        m += body.mid(i, 76) + "\r\n";
    return m;
}

// A refused sender or recipient ends the exchange with a 5xx reply, which curl reports as a broken send.
QString SmtpFailureText(CURLcode rc, long reply) {
    if (rc == CURLE_LOGIN_DENIED || reply == 535) return CurlFailureText(CURLE_LOGIN_DENIED);
    if ((rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR) && reply >= 500)
        return QStringLiteral("邮件服务器拒绝了发件人或收件人（应答%1）").arg(reply);
    return CurlFailureText(rc);
}

} // namespace

QString SmtpUrl(const SmtpAccount& account) {
    // Port 465 speaks TLS from the first byte; elsewhere the exchange starts in plain text.
    return QStringLiteral("%1://%2:%3")
        .arg(account.port == kSmtpsPort ? QStringLiteral("smtps") : QStringLiteral("smtp"),
             account.host.trimmed())
        .arg(account.port);
}

MailResult SendHtmlMail(const SmtpAccount& account, const HtmlMail& mail, int timeoutSeconds) {
    CurlGlobalInit();
    MailResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = CurlFailureText(CURLE_FAILED_INIT);
        return r;
    }
    const bool implicitTls = account.port == kSmtpsPort;
    const QByteArray url = SmtpUrl(account).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = "<" + headerValue(mail.from) + ">";
    const QByteArray to = "<" + headerValue(mail.to) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    Source source{message(mail)};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(implicitTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    const CURLcode rc = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    r.ok = rc == CURLE_OK;
    if (!r.ok) r.error = SmtpFailureText(rc, reply);
    return r;
}

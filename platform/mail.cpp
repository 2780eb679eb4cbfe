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

} // namespace

MailResult SendHtmlMail(const SmtpAccount& account, const HtmlMail& mail, int timeoutSeconds) {
    CurlGlobalInit();
    MailResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("curl_easy_init failed");
        return r;
    }
    const QByteArray url =
        QStringLiteral("smtp://%1:%2").arg(account.host.trimmed()).arg(account.port).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = "<" + headerValue(mail.from) + ">";
    const QByteArray to = "<" + headerValue(mail.to) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    Source source{message(mail)};
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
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
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    r.ok = rc == CURLE_OK;
    if (!r.ok) r.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    return r;
}

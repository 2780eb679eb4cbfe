/*
 * Builds one HTML mail as raw RFC 2822 text and hands it, with the account, to the devices
 * module's sendMail. The headers come first, then the UTF-8 body in base64. Certificates set by
 * SetTrustedMailCertificates are kept in one global and copied into every later transfer. A
 * failing curl code and the server's last reply are turned into Chinese text for MailResult.
 */
#include "platform/mail.h"

#include <curl/curl.h>

#include "platform/clock.h"
#include "platform/curlglobal.h"
#include "platform/devicemodule.h"

namespace {

QByteArray g_trustedCertificates;

// Header values come from settings; a line break in one would start a header of its own.
QByteArray headerValue(const QString& value) {
    QByteArray v = value.toUtf8();
    // Both CR and LF become spaces, so "a\r\nb" turns into "a  b" and stays on its own header
    // line.
    v.replace('\r', ' ').replace('\n', ' ');
    return v;
}

QByteArray encodedWords(const QString& text) {
    // An RFC 2047 encoded word, so a subject with non-ASCII text still fits in an ASCII header.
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
    // Base64 lines of at most 76 characters, each ending in CRLF. A 200-character body gives lines
    // of 76, 76 and 48.
    for (qsizetype i = 0; i < body.size(); i += 76)
        m += body.mid(i, 76) + "\r\n";
    return m;
}

// A refused sender or recipient ends the exchange with a 5xx reply, which curl reports as a broken send.
QString SmtpFailureText(CURLcode rc, long reply) {
    // A 535 reply counts as a refused login even when curl reports some other code.
    if (rc == CURLE_LOGIN_DENIED || reply == 535) return CurlFailureText(CURLE_LOGIN_DENIED);
    if (rc == CURLE_USE_SSL_FAILED) return CurlFailureText(rc) + QStringLiteral("，未发送口令");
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

void SetTrustedMailCertificates(const QByteArray& pem) {
    g_trustedCertificates = pem;
}

MailResult SendHtmlMail(const SmtpAccount& account, const HtmlMail& mail, int timeoutSeconds) {
    MailResult r;
    const DeviceModule* devices = Devices();
    // Without the devices module nothing is tried, and the result reads as a failed start.
    if (!devices) {
        r.error = CurlFailureText(CURLE_FAILED_INIT);
        return r;
    }
    SmtpTransfer t;
    t.url = SmtpUrl(account).toUtf8();
    t.trustedCertificates = g_trustedCertificates;
    t.user = account.user.toUtf8();
    t.password = account.password.toUtf8();
    t.from = "<" + headerValue(mail.from) + ">";
    t.to = "<" + headerValue(mail.to) + ">";
    t.message = message(mail);
    t.timeoutSeconds = timeoutSeconds;
    const CurlOutcome outcome = devices->sendMail(t);
    r.ok = outcome.code == CURLE_OK;
    // The reply code goes along so that a 5xx after a broken send is reported as a refused
    // address.
    if (!r.ok) r.error = SmtpFailureText(CURLcode(outcome.code), outcome.reply);
    return r;
}

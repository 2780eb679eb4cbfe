#pragma once

#include <QByteArray>
#include <QString>

// Where a mail goes out: an SMTP server with LOGIN authentication.
struct SmtpAccount {
    QString host;
    int port = 25;
    QString user;
    QString password;
};

// One HTML mail to one recipient. The body is sent as given: escaping user text is the caller's work.
struct HtmlMail {
    QString from;
    QString to;
    QString subject;
    QString body;
};

struct MailResult {
    bool ok = false;
    QString error; // why it failed, in Chinese
};

// The port of SMTP over TLS from the first byte (smtps).
inline constexpr int kSmtpsPort = 465;

// The server's address for libcurl: smtps:// on port 465, smtp:// elsewhere.
QString SmtpUrl(const SmtpAccount& account);

// Sends the mail over SMTP (libcurl), always encrypted: TLS from the first byte on port 465, STARTTLS
// elsewhere. A server that offers no TLS, or whose certificate is not trusted, is given neither the account
// nor the password. The whole exchange is cut off after timeoutSeconds. The password never appears in the
// result.
MailResult SendHtmlMail(const SmtpAccount& account, const HtmlMail& mail, int timeoutSeconds);

// The certificates (PEM) a mail server's must chain to, for tests with a server of their own; empty, as in
// the program: the system's.
void SetTrustedMailCertificates(const QByteArray& pem);

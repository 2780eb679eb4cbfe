/*
 * Drives HttpGet against a LocalHttpServer on the loopback address and checks the ok flag, status,
 * body and Chinese error text. The cases are a success, a 404, a silent server, a refused port, an
 * oversize body and a non-HTTP scheme. It also checks CurlFailureText's wording and which scheme
 * SmtpUrl picks for each SMTP port.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <curl/curl.h>

#include "platform/curlglobal.h"
#include "platform/http.h"
#include "platform/local_http_server.h"
#include "platform/mail.h"

namespace {

TEST(Http, GetReturnsTheBodyOfA2xxAnswerOnly) {
    {
        LocalHttpServer server("181\r\n");
        const HttpResponse r = HttpGet(server.base() + "ygtupdate.txt", 5);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, QByteArray("181\r\n"));
    }
    {
        // A 404 fails even though the server sends a body, and the error text carries the status.
        LocalHttpServer server("not here", 404);
        const HttpResponse r = HttpGet(server.base() + "ygtupdate.txt", 5);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.error, "服务器应答404（找不到该文件）");
    }
}

TEST(Http, AServerThatNeverAnswersIsCutOffByTheTimeOut) {
    LocalHttpServer server("", 200, true);
    QElapsedTimer clock;
    clock.start();
    // A time-out argument of 1 must end the call well under four seconds while the server keeps
    // the connection open and silent.
    const HttpResponse r = HttpGet(server.base() + "ygtupdate.txt", 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "服务器在规定时间内没有应答");
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(Http, RefusedConnectionsTooLargeBodiesAndOtherSchemesFail) {
    int port = 0;
    {
        LocalHttpServer server("x");
        port = server.port();
    }
    const HttpResponse refused = HttpGet(QStringLiteral("http://127.0.0.1:%1/ygtupdate.txt").arg(port), 2);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "服务器拒绝连接或无法到达");

    LocalHttpServer big(QByteArray(5000, '9'));
    // The third argument caps the body at 1000 bytes; the 5000-byte answer exceeds it, so the call
    // fails and no body is handed back.
    const HttpResponse r = HttpGet(big.base(), 2, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.error, "应答内容过大");

    const HttpResponse file = HttpGet(QStringLiteral("file:///etc/hostname"), 2);
    EXPECT_FALSE(file.ok);
    EXPECT_EQ(file.error, "服务器地址无效");
}

TEST(Http, FailuresSayWhyInChinese) {
    for (const int code :
         {CURLE_COULDNT_RESOLVE_HOST, CURLE_OPERATION_TIMEDOUT, CURLE_PEER_FAILED_VERIFICATION,
          CURLE_LOGIN_DENIED, CURLE_GOT_NOTHING, CURLE_OUT_OF_MEMORY}) {
        const QString text = CurlFailureText(code);
        EXPECT_FALSE(text.isEmpty());
        // Each message must be free of Latin letters, so no raw curl wording leaks through.
        EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]"))) << text.toStdString();
    }
    EXPECT_EQ(CurlFailureText(CURLE_PEER_FAILED_VERIFICATION), "服务器的证书不受信任");
}

TEST(Mail, Port465SpeaksTlsFromTheFirstByte) {
    SmtpAccount a;
    // The spaces around the host are dropped in every URL, and only port 465 takes the smtps
    // scheme.
    a.host = " mail.example.test ";
    for (const auto& [port, url] :
         {std::pair{25, "smtp://mail.example.test:25"}, std::pair{465, "smtps://mail.example.test:465"},
          std::pair{587, "smtp://mail.example.test:587"}}) {
        a.port = port;
        EXPECT_EQ(SmtpUrl(a), url);
    }
}

} // namespace

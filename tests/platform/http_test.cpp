#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/http.h"
#include "platform/local_http_server.h"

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
        LocalHttpServer server("not here", 404);
        const HttpResponse r = HttpGet(server.base() + "ygtupdate.txt", 5);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 404);
    }
}

TEST(Http, AServerThatNeverAnswersIsCutOffByTheTimeOut) {
    LocalHttpServer server("", 200, true);
    QElapsedTimer clock;
    clock.start();
    const HttpResponse r = HttpGet(server.base() + "ygtupdate.txt", 1);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(Http, RefusedConnectionsTooLargeBodiesAndOtherSchemesFail) {
    int port = 0;
    {
        LocalHttpServer server("x");
        port = server.port();
    }
    EXPECT_FALSE(HttpGet(QStringLiteral("http://127.0.0.1:%1/ygtupdate.txt").arg(port), 2).ok);

    LocalHttpServer big(QByteArray(5000, '9'));
    const HttpResponse r = HttpGet(big.base(), 2, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());

    EXPECT_FALSE(HttpGet(QStringLiteral("file:///etc/hostname"), 2).ok);
}

} // namespace

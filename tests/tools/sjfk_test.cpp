/*
 * Tests the update and feedback window against local stand-up servers named in the written config.
 * The version check and the change log are fetched over HTTP, and the tests check the message or
 * text each server answer produces. Feedback is mailed through a local SMTP server, and the tests
 * require STARTTLS and a trusted certificate before any account or password goes out. SetUp trusts
 * the local SMTP certificate, and TearDown resets the network timeout and the trusted certificates
 * so later tests start clean. Parse splits a captured mail into lower-cased headers and a
 * base64-decoded body so the tests can compare them.
 */
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "platform/http.h"
#include "platform/local_http_server.h"
#include "platform/mail.h"
#include "support/harness.h"
#include "tools/f_sjfk.h"
#include "tools/local_smtp_server.h"
#include "ui/formwait.h"

namespace {

const char* const kNoServer = "未连接到Internet或者无法连接到服务器";
const char* const kAskContact = "请输入公司名称、联系人及联系电话,以便于我们及时给您反馈信息";

class SjfkTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetTrustedMailCertificates(LocalSmtpServer::certificate());
    }
    void TearDown() override {
        SetNetworkTimeout(0);
        SetTrustedMailCertificates({});
        AppTest::TearDown();
    }
    // Points the update address in the config at the local HTTP server's base address.
    void useUpdateServer(const LocalHttpServer& server) {
        writeConfig("[CONFIG]\nSHENGJIDIZHI=" + server.base() + "\n");
    }
    void useMailServer(const LocalSmtpServer& server) {
        // Fills in the mail section with the local server's port and fixed credentials. The
        // password is checked later as the login and also searched for in clear text.
        writeConfig(QStringLiteral("[YOUJIAN]\nFUWUQI=127.0.0.1\nDUANKOU=%1\nZHANGHAO=feedback\nMIMA=s3cret\n"
                                   "FAJIANREN=feedback@shop.test\nSHOUJIANREN=vendor@vendor.test\n")
                        .arg(server.port()));
    }
    // Fills the three contact boxes that feedback requires before it is sent.
    void fillContact(Tt_sjfk& w) {
        SetText(&w, "edt2", "仁和药店");
        SetText(&w, "edt3", "李四");
        SetText(&w, "edt4", "0571-1234567");
    }
    // Checks for a null instance first, so this holds even when no wait box was ever made.
    static bool waitBoxShown() { return WaitBoxInstance() && WaitBoxInstance()->isVisible(); }
};

// Headers and the decoded body of a mail as the server received it.
struct ParsedMail {
    QMap<QByteArray, QByteArray> headers;
    QString body;
};

// The headers are everything before the first blank line, and the body after it is taken as
// base64.
ParsedMail Parse(const QByteArray& data) {
    ParsedMail m;
    const qsizetype split = data.indexOf("\r\n\r\n");
    for (const QByteArray& line : data.left(split).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines are split on '\n', so trimming drops the trailing '\r' and the space after the
        // colon. The test's lookups therefore use lower-case names such as "subject". A line
        // without a colon, or one starting with a colon, is skipped.
        if (colon > 0) m.headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
    }
    // The offset of 4 skips the CRLF CRLF separator. The line breaks inside the base64 are removed
    // before decoding.
    QByteArray base64 = data.mid(split + 4);
    base64.replace("\r\n", "");
    m.body = QString::fromUtf8(QByteArray::fromBase64(base64));
    return m;
}

TEST_F(SjfkTest, VersionCheckComparesTheNoticeWithTheRunningVersion) {
    const QString latest = QStringLiteral("当前版本【 Ver 1.8.0】，您使用的是最新版，无需更新升级\n\n"
                                          "感谢您对【泓睿系列】软件的关注,请随时关注新版本的动态");
    // The notice holds the version as bare digits. "190" is shown as Ver 1.9.0 and is newer than
    // the running 1.8.0. "180" and "179" both give the up-to-date text, and a dotted "1.9.0" is
    // unrecognised.
    const struct {
        QByteArray body;
        int status;
        QString expected;
    } cases[] = {
        {"190", 200, QStringLiteral("您使用的当前版本是【 Ver 1.8.0】;\n\n官方最新版本:【Ver 1.9.0】，")},
        {"180", 200, latest},
        // A notice file saved with a line break is still the number it holds.
        {"180\n", 200, latest},
        {"179", 200, latest},
        // So is one that an editor saved with a byte-order mark.
        {"\xEF\xBB\xBF"
         "190\r\n",
         200, QStringLiteral("官方最新版本:【Ver 1.9.0】，")},
        // A failure says why under the usual message.
        {"1.9.0", 200, QString(kNoServer) + "\n\n原因：服务器上的版本号无法识别"},
        {"190", 404, QString(kNoServer) + "\n\n原因：服务器应答404（找不到该文件）"},
        {"190", 500, QString(kNoServer) + "\n\n原因：服务器应答500（服务器内部错误）"},
    };
    // Each case gets its own server, config and window, and the messages are cleared so exactly
    // one message is expected.
    for (const auto& c : cases) {
        LocalHttpServer server(c.body, c.status);
        useUpdateServer(server);
        msgs.clear();
        Tt_sjfk w;
        Click(&w, "btn1");
        ASSERT_EQ(msgs.entries.size(), 1) << c.body.constData();
        EXPECT_EQ(msgs.entries[0].kind, "message");
        EXPECT_TRUE(msgs.last().contains(c.expected)) << msgs.last().toStdString();
        EXPECT_FALSE(waitBoxShown());
    }
}

TEST_F(SjfkTest, AServerThatNeverAnswersEndsInTheTimeOut) {
    // A one-unit timeout, combined with an HTTP server that never answers, makes every request end
    // in the timeout message.
    SetNetworkTimeout(1);
    LocalHttpServer http("", 200, true);
    useUpdateServer(http);
    Tt_sjfk w;
    QElapsedTimer clock;
    clock.start();
    Click(&w, "btn1");
    const QString noAnswer = QStringLiteral("服务器在规定时间内没有应答");
    EXPECT_EQ(msgs.texts(), QStringList{QString(kNoServer) + "\n\n原因：" + noAnswer});
    Click(&w, "btn2");
    EXPECT_EQ(msgs.entries.size(), 2);
    EXPECT_EQ(msgs.last(), QStringLiteral("下载更新日志失败:") + noAnswer);
    EXPECT_TRUE(TextOf(&w, "cxm1").isEmpty());

    // The Silent mail server is expected to end the feedback the same way, after exactly one
    // connection.
    LocalSmtpServer smtp(LocalSmtpServer::Mode::Silent);
    useMailServer(smtp);
    fillContact(w);
    Click(&w, "btn3");
    EXPECT_EQ(msgs.last(), QStringLiteral("信息反馈失败\n\n原因：") + noAnswer);
    EXPECT_EQ(smtp.connections(), 1);
    // Two HTTP waits and one mail wait together must stay under nine seconds.
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_FALSE(waitBoxShown());
}

TEST_F(SjfkTest, TheChangeLogIsShownAsTheServerSendsIt) {
    // The log carries CRLF line ends, and the box must show them as plain '\n'.
    const QByteArray log = "Ver 1.8.0 2024-03-01\r\n  修正零售退回的小票打印\r\n";
    LocalHttpServer server(log);
    useUpdateServer(server);
    Tt_sjfk w;
    Click(&w, "btn2");
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(w.cxm1->toPlainText(), QString::fromUtf8(log).replace("\r\n", "\n"));
    EXPECT_TRUE(w.cxm1->isReadOnly());

    // A failed reload shows an error but leaves the earlier log text in place.
    LocalHttpServer missing("not here", 404);
    useUpdateServer(missing);
    Click(&w, "btn2");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].caption, QStringLiteral("错误！"));
    EXPECT_EQ(msgs.last(), QStringLiteral("下载更新日志失败:服务器应答404（找不到该文件）"));
    EXPECT_EQ(w.cxm1->toPlainText(), QString::fromUtf8(log).replace("\r\n", "\n"));
}

// The price is trimmed, so " 200 " becomes "200元/套". The memo has <, > and & turned into entities
// while its newline is kept. With no radio ticked and a blank price, parts 1 and 2 are left out.
TEST_F(SjfkTest, FeedbackIsMailedAsEscapedHtmlAndTheFormIsEmptied) {
    const struct {
        const char* source; // radio to tick, or none
        QString price;
        QString memo;
        QString body;
    } cases[] = {
        {"rb2", QStringLiteral(" 200 "), QStringLiteral("请加<b>会员</b> & 积分\n第二行"),
         QStringLiteral(
             "1、您是通过什么方式获知该产品信息的：网络搜索        |"
             "2、您能承受的心里价位是多少？200元/套        |"
             "5、您的联系方式？贵公司名称：(仁和药店)    联系人：(李四)    联系电话：(0571-1234567)"
             "建议和要求：请加&lt;b&gt;会员&lt;/b&gt; &amp; 积分\n第二行")},
        // No source and no price: the body starts with the contact part.
        {nullptr, QStringLiteral("  "), QString(),
         QStringLiteral(
             "5、您的联系方式？贵公司名称：(仁和药店)    联系人：(李四)    联系电话：(0571-1234567)"
             "建议和要求：")},
    };
    for (const auto& c : cases) {
        LocalSmtpServer server;
        useMailServer(server);
        msgs.clear();
        Tt_sjfk w;
        if (c.source) SetChecked(&w, c.source, true);
        SetText(&w, "edt1", c.price);
        fillContact(w);
        w.mmo1->setPlainText(c.memo);
        Click(&w, "btn3");
        // After each send the form is emptied, except the price box, which keeps its untrimmed
        // text.
        EXPECT_EQ(msgs.texts(), QStringList{"信息反馈成功"});

        // Encrypted before the log-in: nothing but the greeting and STARTTLS went in clear.
        EXPECT_EQ(server.startTlsAsked(), 1);
        const QByteArray clear = server.clearText();
        // Exactly two lines may go in clear: the EHLO greeting and STARTTLS. Everything else, the
        // login included, comes after encryption.
        EXPECT_TRUE(clear.startsWith("EHLO ") && clear.endsWith("\r\nSTARTTLS\r\n") &&
                    clear.count("\r\n") == 2)
            << clear.constData();
        const auto mails = server.mails();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].user, "feedback");
        EXPECT_EQ(mails[0].password, "s3cret");
        EXPECT_EQ(mails[0].from, "<feedback@shop.test>");
        EXPECT_EQ(mails[0].to, "<vendor@vendor.test>");
        const ParsedMail mail = Parse(mails[0].data);
        EXPECT_EQ(mail.headers.value("subject"),
                  "=?UTF-8?B?" + QStringLiteral("信息反馈").toUtf8().toBase64() + "?=");
        EXPECT_EQ(mail.headers.value("content-type"), "text/html; charset=UTF-8");
        EXPECT_EQ(mail.headers.value("from"), "<feedback@shop.test>");
        EXPECT_EQ(mail.headers.value("to"), "<vendor@vendor.test>");
        EXPECT_EQ(mail.body, c.body);

        for (const char* rb : {"rb1", "rb2", "rb3", "rb4"})
            EXPECT_FALSE(Control<QRadioButton>(&w, rb)->isChecked());
        for (const char* box : {"edt2", "edt3", "edt4", "mmo1"})
            EXPECT_TRUE(TextOf(&w, box).isEmpty()) << box;
        EXPECT_EQ(TextOf(&w, "edt1"), c.price);
        EXPECT_FALSE(waitBoxShown());
    }
}

// Runs three sends on one form against a server that refuses logins: a missing contact, mail
// settings that are incomplete, and a refused login. Only the last one reaches the server.
TEST_F(SjfkTest, FeedbackThatCannotGoOutSaysWhyAndKeepsTheForm) {
    LocalSmtpServer server(LocalSmtpServer::Mode::RefuseLogin);
    Tt_sjfk w;
    w.show();
    SetChecked(&w, "rb3", true);

    // Only the company: nothing is sent, the user is asked for all three.
    SetText(&w, "edt2", "仁和药店");
    // A phone box holding only spaces counts as empty, so the contact check fails.
    SetText(&w, "edt4", "   ");
    useMailServer(server);
    Click(&w, "btn3");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].text, QString::fromUtf8(kAskContact));
    EXPECT_EQ(msgs.entries[0].caption, QStringLiteral("温馨提示"));
    EXPECT_EQ(w.focusWidget(), w.edt2);
    EXPECT_EQ(server.connections(), 0);

    // Complete form, mail not set up: told so, nothing sent.
    fillContact(w);
    // This config lacks the port and password keys. The send stops with the not-set-up message
    // before connecting.
    writeConfig("[YOUJIAN]\nFUWUQI=127.0.0.1\nZHANGHAO=feedback\nFAJIANREN=a@b.test\nSHOUJIANREN=c@d.test\n");
    msgs.clear();
    Click(&w, "btn3");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("反馈邮件尚未设置"))) << msgs.last().toStdString();
    EXPECT_EQ(server.connections(), 0);

    // The server refuses the log-in: the failure text, every box as it was.
    useMailServer(server);
    msgs.clear();
    Click(&w, "btn3");
    EXPECT_EQ(msgs.texts(), QStringList{"信息反馈失败\n\n原因：服务器拒绝登录（账号或密码不对）"});
    // The account was offered once and refused. No mail arrived, and the ticked radio and the
    // boxes stay as filled.
    EXPECT_EQ(server.logins(), QList<QByteArray>{"feedback"});
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_TRUE(w.rb3->isChecked());
    EXPECT_EQ(TextOf(&w, "edt2"), QStringLiteral("仁和药店"));
    EXPECT_EQ(TextOf(&w, "edt4"), QStringLiteral("0571-1234567"));
}

// A server that cannot take the password encrypted, or one that cannot prove who it is, gets neither the
// account nor the password nor the mail.
TEST_F(SjfkTest, ThePasswordGoesOnlyOverAnEncryptedConnection) {
    const QString noTls = QStringLiteral("信息反馈失败\n\n原因：服务器不支持加密连接，未发送口令");
    const struct {
        LocalSmtpServer::Mode mode;
        bool trusted;
        QString message;
    } cases[] = {
        {LocalSmtpServer::Mode::NoStartTls, true, noTls},
        {LocalSmtpServer::Mode::TlsUnavailable, true, noTls},
        {LocalSmtpServer::Mode::Accept, false, QStringLiteral("信息反馈失败\n\n原因：服务器的证书不受信任")},
    };
    for (const auto& c : cases) {
        LocalSmtpServer server(c.mode);
        useMailServer(server);
        SetTrustedMailCertificates(c.trusted ? LocalSmtpServer::certificate() : QByteArray());
        msgs.clear();
        Tt_sjfk w;
        fillContact(w);
        Click(&w, "btn3");
        EXPECT_EQ(msgs.texts(), QStringList{c.message}) << int(c.mode);
        EXPECT_EQ(server.connections(), 1);
        EXPECT_TRUE(server.clearText().startsWith("EHLO ")) << server.clearText().constData();
        // Plain and base64 forms of the account and password are both searched for, since SMTP
        // AUTH sends them base64-encoded.
        for (const QByteArray& secret : {QByteArray("AUTH"), QByteArray("feedback"), QByteArray("s3cret"),
                                         QByteArray("s3cret").toBase64(), QByteArray("feedback").toBase64()})
            EXPECT_FALSE(server.clearText().contains(secret)) << int(c.mode) << " " << secret.constData();
        EXPECT_TRUE(server.logins().isEmpty());
        EXPECT_TRUE(server.mails().isEmpty());
        EXPECT_EQ(TextOf(&w, "edt2"), QStringLiteral("仁和药店"));
    }
}

// The price box starts at "168". Switching to page ts2 puts the focus in the company box.
TEST_F(SjfkTest, TheFeedbackPageFocusesTheCompanyBox) {
    Tt_sjfk w;
    w.show();
    EXPECT_EQ(TextOf(&w, "edt1"), QStringLiteral("168"));
    EXPECT_EQ(w.edt2->toolTip(), QStringLiteral("请填写您的药店名称"));
    w.pgc1->setCurrentWidget(w.ts2);
    EXPECT_EQ(w.focusWidget(), w.edt2);
}

} // namespace

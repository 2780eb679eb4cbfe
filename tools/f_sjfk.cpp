/*
 * Offers two tabs: one checks for a new version and downloads the update log into a read-only box,
 * the other collects a feedback form and sends it by mail. The mail account is read from the
 * YOUJIAN section of config.ini on each send, and sending stops with a message when any part of
 * the account is empty. Downloads and mail run behind wait boxes, each scoped so it closes before
 * any result message. The form is cleared only after a successful send.
 */
#include "tools/f_sjfk.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/gbk.h"
#include "platform/http.h"
#include "platform/mail.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "ui/versioncheck.h"

namespace {

// Index i is both the id of radio button rb(i+1) in the source group and the text put into the
// mail, so the order must match the buttons.
const char* const kSources[] = {"朋友介绍", "网络搜索", "广告宣传", "其它途径"};

// The feedback account lives in config.ini only, never in the program or its sources.
struct FeedbackAccount {
    SmtpAccount smtp;
    QString from;
    QString to;
    // The port is not checked because ReadFeedbackAccount always gives it a value.
    bool complete() const {
        return !smtp.host.isEmpty() && !smtp.user.isEmpty() && !smtp.password.isEmpty() && !from.isEmpty() &&
               !to.isEmpty();
    }
};

FeedbackAccount ReadFeedbackAccount() {
    const IniFile ini = ConfigIni();
    const QString section = QStringLiteral("YOUJIAN");
    auto value = [&](const char* key) { return ini.readString(section, QString::fromLatin1(key)).trimmed(); };
    FeedbackAccount a;
    a.smtp.host = value("FUWUQI");
    bool ok = false;
    const int port = value("DUANKOU").toInt(&ok);
    // Example: "587" gives 587, while "", "abc", "0" or "70000" each give 25.
    a.smtp.port = ok && port > 0 && port < 65536 ? port : 25;
    a.smtp.user = value("ZHANGHAO");
    // The password is the only value read untrimmed, so spaces at its ends are kept.
    a.smtp.password = ini.readString(section, QStringLiteral("MIMA"));
    a.from = value("FAJIANREN");
    a.to = value("SHOUJIANREN");
    return a;
}

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // If the bytes hold any invalid UTF-8 sequence, the whole buffer is decoded again as GBK;
    // otherwise the UTF-8 text is kept.
    return utf8.hasError() ? FromGbk(bytes) : text;
}

} // namespace

Tt_sjfk::Tt_sjfk(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_sjfk"));
    setWindowTitle(QStringLiteral("版本检测与建议意见"));
    auto* root = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    root->addWidget(pgc1);

    ts1 = new QWidget(pgc1);
    ts1->setObjectName(QStringLiteral("ts1"));
    auto* upgrade = new QVBoxLayout(ts1);
    auto* buttons = new QHBoxLayout;
    btn1 = formrows::Button("btn1", QStringLiteral("版本检测"), ts1);
    btn2 = formrows::Button("btn2", QStringLiteral("下载更新日志"), ts1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    buttons->addStretch(1);
    upgrade->addLayout(buttons);
    cxm1 = new QPlainTextEdit(ts1);
    cxm1->setObjectName(QStringLiteral("cxm1"));
    cxm1->setReadOnly(true);
    upgrade->addWidget(cxm1, 1);
    pgc1->addTab(ts1, QStringLiteral("软件升级"));

    ts2 = new QWidget(pgc1);
    ts2->setObjectName(QStringLiteral("ts2"));
    auto* form = new QGridLayout(ts2);
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("1、您是通过什么方式获知该产品信息的："), ts2), row++, 0, 1, 4);
    auto* sources = new QHBoxLayout;
    // The group is exclusive, and ids 0 to 3 index kSources.
    m_source = new QButtonGroup(this);
    QRadioButton** radios[] = {&rb1, &rb2, &rb3, &rb4};
    for (int i = 0; i < 4; ++i) {
        *radios[i] = new QRadioButton(QString::fromUtf8(kSources[i]), ts2);
        (*radios[i])->setObjectName(QStringLiteral("rb%1").arg(i + 1));
        m_source->addButton(*radios[i], i);
        sources->addWidget(*radios[i]);
    }
    sources->addStretch(1);
    form->addLayout(sources, row++, 0, 1, 4);

    form->addWidget(new QLabel(QStringLiteral("2、您能承受的心里价位是多少？"), ts2), row, 0);
    edt1 = formrows::Box("edt1", ts2);
    // The price box starts with a proposed value and is not cleared after a send.
    edt1->setText(QStringLiteral("168"));
    form->addWidget(edt1, row, 1);
    form->addWidget(new QLabel(QStringLiteral("元/套"), ts2), row++, 2);

    form->addWidget(new QLabel(QStringLiteral("5、您的联系方式？"), ts2), row++, 0, 1, 4);
    edt2 = formrows::Box("edt2", ts2);
    edt2->setToolTip(QStringLiteral("请填写您的药店名称"));
    edt3 = formrows::Box("edt3", ts2);
    edt4 = formrows::Box("edt4", ts2);
    const std::pair<const char*, QLineEdit*> contacts[] = {
        {"贵公司名称：", edt2}, {"联系人：", edt3}, {"联系电话：", edt4}};
    for (const auto& [caption, edit] : contacts) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), ts2), row, 0, Qt::AlignRight);
        form->addWidget(edit, row++, 1, 1, 2);
    }

    form->addWidget(new QLabel(QStringLiteral("建议和要求："), ts2), row++, 0, 1, 4);
    mmo1 = new QPlainTextEdit(ts2);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setTabChangesFocus(true);
    form->addWidget(mmo1, row++, 0, 1, 4);
    // row - 1 is the memo's row, so the memo takes the spare height.
    form->setRowStretch(row - 1, 1);
    form->setColumnStretch(3, 1);
    auto* send = new QHBoxLayout;
    btn3 = formrows::Button("btn3", QStringLiteral("发送邮件给软件供应商"), ts2);
    send->addStretch(1);
    send->addWidget(btn3);
    form->addLayout(send, row, 0, 1, 4);
    pgc1->addTab(ts2, QStringLiteral("建议意见"));

    connect(btn1, &QPushButton::clicked, this, &Tt_sjfk::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_sjfk::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_sjfk::btn3Click);
    connect(pgc1, &QTabWidget::currentChanged, this, &Tt_sjfk::pgc1Change);
}

void Tt_sjfk::pgc1Change() {
    // Moving to the feedback tab puts the cursor in the company box.
    if (pgc1->currentWidget() == ts2) edt2->setFocus();
}

void Tt_sjfk::btn1Click() {
    CheckForNewVersion(QStringLiteral("感谢您对【泓睿系列】软件的关注,请随时关注新版本的动态"));
}

void Tt_sjfk::btn2Click() {
    HttpResponse r;
    {
        // The braces close the wait box before the error box or the log text appears.
        WaitBox wait(QStringLiteral("正在下载更新日志,请稍候..."));
        r = HttpGet(UpdateServerFile(QStringLiteral("ygtlog.txt")), NetworkTimeout());
    }
    // On failure the box keeps the text it had before.
    if (!r.ok) {
        ShowErrorBox(AppError(QStringLiteral("下载更新日志失败:") + r.error));
        return;
    }
    cxm1->setPlainText(DecodeText(r.body));
}

void Tt_sjfk::btn3Click() {
    const QString company = edt2->text().trimmed();
    const QString contact = edt3->text().trimmed();
    const QString phone = edt4->text().trimmed();
    // Only these three contact fields are required; the other fields may be left blank.
    if (company.isEmpty() || contact.isEmpty() || phone.isEmpty()) {
        Msg().messageBox(QStringLiteral("请输入公司名称、联系人及联系电话,以便于我们及时给您反馈信息"),
                         QStringLiteral("温馨提示"), MsgIcon::Warning);
        edt2->setFocus();
        return;
    }
    // The account is read again on every send, so edits to config.ini take effect without
    // reopening the dialog.
    const FeedbackAccount account = ReadFeedbackAccount();
    if (!account.complete()) {
        Msg().showMessage(
            QStringLiteral("反馈邮件尚未设置，无法发送。请在config.ini的[YOUJIAN]中填写邮件服务器"
                           "(FUWUQI)、账号(ZHANGHAO)、密码(MIMA)、发件人(FAJIANREN)和收件人"
                           "(SHOUJIANREN)"));
        return;
    }

    QString body;
    // checkedId is -1 when no source is picked, and the source line is then left out.
    if (m_source->checkedId() >= 0)
        body += QStringLiteral("1、您是通过什么方式获知该产品信息的：") +
                QString::fromUtf8(kSources[m_source->checkedId()]) + QStringLiteral("        |");
    const QString price = edt1->text().trimmed();
    // A blank price is left out of the mail.
    if (!price.isEmpty())
        body += QStringLiteral("2、您能承受的心里价位是多少？") + price + QStringLiteral("元/套        |");
    body += QStringLiteral("5、您的联系方式？贵公司名称：(") + company + QStringLiteral(")    联系人：(") +
            contact + QStringLiteral(")    联系电话：(") + phone + QStringLiteral(")");
    body += QStringLiteral("建议和要求：") + mmo1->toPlainText();

    HtmlMail mail;
    mail.from = account.from;
    mail.to = account.to;
    mail.subject = QStringLiteral("信息反馈");
    // The user's text goes into an HTML body: it must not become markup.
    mail.body = body.toHtmlEscaped();
    MailResult r;
    {
        WaitBox wait(QStringLiteral("正在发送邮件,请稍候..."));
        r = SendHtmlMail(account.smtp, mail, NetworkTimeout());
    }
    if (!r.ok) {
        // The form is kept on failure so the user can send it again.
        Msg().showMessage(QStringLiteral("信息反馈失败") + FailureCause(r.error));
        return;
    }
    Msg().showMessage(QStringLiteral("信息反馈成功"));
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared and then restored.
    m_source->setExclusive(false);
    for (QRadioButton* rb : {rb1, rb2, rb3, rb4})
        rb->setChecked(false);
    m_source->setExclusive(true);
    for (QLineEdit* e : {edt2, edt3, edt4})
        e->clear();
    mmo1->clear();
}

REGISTER_WINDOW(Tt_sjfk)

/*
 * Lets the logged-in user replace his password in t_user_info. btn1Click reloads his row by
 * Login().userId() and requires the old password to verify against the stored pass. It then
 * requires the new password to be typed the same way twice, stores HashPassword of it, and reports
 * success. Each failed check selects the box at fault and returns without writing.
 */
#include "app/f_mm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/password.h"
#include "rules/session.h"
#include "ui/formrows.h"
#include "ui/openers.h"

namespace {

// Builds the password boxes used for all three fields; the echo character is set by the style
// sheet.
QLineEdit* passwordBox(QWidget* parent, const char* name) {
    QLineEdit* e = formrows::Box(QLatin1String(name), parent);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return e;
}

} // namespace

Tt_mm::Tt_mm(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_mm"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setFixedSize(392, 207);
    setStyleSheet(QStringLiteral("Tt_mm { background: #FFFBF0; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    auto* oldBox = new QGroupBox(QStringLiteral("原密码"), this);
    oldBox->setObjectName(QStringLiteral("grp1"));
    auto* oldLayout = new QHBoxLayout(oldBox);
    oldLayout->addWidget(new QLabel(QStringLiteral("原密码:"), oldBox));
    cxtxtdt1 = passwordBox(oldBox, "cxtxtdt1");
    oldLayout->addWidget(cxtxtdt1, 1);
    outer->addWidget(oldBox);

    auto* newBox = new QGroupBox(QStringLiteral("新密码"), this);
    newBox->setObjectName(QStringLiteral("grp2"));
    auto* newLayout = new QGridLayout(newBox);
    newLayout->addWidget(new QLabel(QStringLiteral("新密码:"), newBox), 0, 0);
    cxtxtdt2 = passwordBox(newBox, "cxtxtdt2");
    newLayout->addWidget(cxtxtdt2, 0, 1);
    newLayout->addWidget(new QLabel(QStringLiteral("确认密码:"), newBox), 1, 0);
    cxtxtdt3 = passwordBox(newBox, "cxtxtdt3");
    newLayout->addWidget(cxtxtdt3, 1, 1);
    outer->addWidget(newBox);

    auto* buttons = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("保存"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    // Neither button is auto-default, so Enter in a box does not press 保存.
    for (QPushButton* b : {btn1, btn2})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    outer->addLayout(buttons);

    setTabOrder(cxtxtdt1, cxtxtdt2);
    setTabOrder(cxtxtdt2, cxtxtdt3);
    setTabOrder(cxtxtdt3, btn1);
    setTabOrder(btn1, btn2);
    setEnterMovesFocus(true);

    connect(btn1, &QPushButton::clicked, this, &Tt_mm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_mm::btn2Click);
}

void Tt_mm::btn1Click() {
    try {
        DataSet& q = t_dm->qryuserinfo;
        q.reopen(QStringLiteral("select * from t_user_info where userid=:a"),
                 {{QStringLiteral("a"), Login().userId()}});
        // A missing row for the user id counts as a wrong old password. The old password is
        // checked exactly as typed, without trimming.
        if (q.isEmpty() || !VerifyPassword(cxtxtdt1->text(), q.field(QStringLiteral("pass")).asString())) {
            Msg().showMessage(QStringLiteral("原密码输入错误，请重新输入！"));
            cxtxtdt1->selectAll();
            cxtxtdt1->setFocus();
            return;
        }
        // Both new entries are compared after trimming, and the trimmed text is what gets hashed.
        // For example, "abc " and "abc" match, and the hash of "abc" is stored.
        const QString password = cxtxtdt2->text().trimmed();
        if (password != cxtxtdt3->text().trimmed()) {
            Msg().showMessage(QStringLiteral("两次密码输入不一致，请重新输入！"));
            cxtxtdt2->selectAll();
            cxtxtdt2->setFocus();
            return;
        }
        // Returns to the row that was checked before editing it; the query selects by user id.
        q.first();
        q.edit();
        q.setField(QStringLiteral("pass"), HashPassword(password));
        q.post();
        Msg().showMessage(QStringLiteral("密码更新成功，下次登录即时生效"));
    } catch (const AppError& e) {
        // Any AppError from the query, the edit or the post is shown as its own message, and the
        // boxes keep their text.
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
    }
}

void Tt_mm::btn2Click() {
    close();
}

REGISTER_WINDOW(Tt_mm)

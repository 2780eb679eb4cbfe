/*
 * Shows the frameless exit dialog and runs the optional backup before the program ends.
 * BackupOnExit copies con1's database into a time-stamped file in the backup folder while a wait
 * box is shown. Tt_tcxt calls it from 备份退出 and accepts only if it succeeded; 直接退出 accepts at once.
 * done() then ends the program. With no title bar and Escape swallowed, the two buttons are the
 * only ways out.
 */
#include "app/f_tcxt.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fmain.h"
#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/sqlitebackup.h"
#include "rules/backup.h"
#include "rules/settings.h"
#include "ui/formwait.h"
#include "ui/openers.h"

QString BackupOnExit() {
    const QString folder = BackupFolder();
    // The wait box lives until the function returns, so it stays up through the backup and goes
    // away on return or on a thrown error.
    WaitBox wait(QStringLiteral("正在备份数据库,请稍候..."));
    const QString file = BackupFile(folder, BackupStamp());
    // Errors from the backup are not caught here; the caller decides how to report them.
    BackupDatabase(t_dm->con1, file);
    return file;
}

Tt_tcxt::Tt_tcxt(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_tcxt"));
    setWindowTitle(QStringLiteral("退出系统"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(437, 146);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sky = new QFrame(this);
    sky->setObjectName(QStringLiteral("RzPanel1"));
    sky->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sky->setStyleSheet(QStringLiteral("#RzPanel1 { background: #87CEEB; }"));
    outer->addWidget(sky);
    auto* skyLayout = new QVBoxLayout(sky);
    skyLayout->setContentsMargins(8, 8, 8, 8);

    auto* cream = new QFrame(sky);
    cream->setObjectName(QStringLiteral("RzPanel2"));
    cream->setStyleSheet(QStringLiteral("#RzPanel2 { background: #FFFBF0; }"));
    cream->setFixedSize(420, 129);
    skyLayout->addWidget(cream, 0, Qt::AlignCenter);

    rzbtbtn1 = new QPushButton(QStringLiteral("备份退出"), cream);
    rzbtbtn1->setObjectName(QStringLiteral("rzbtbtn1"));
    rzbtbtn1->setGeometry(16, 24, 94, 24);
    rzbtbtn2 = new QPushButton(QStringLiteral("直接退出"), cream);
    rzbtbtn2->setObjectName(QStringLiteral("rzbtbtn2"));
    rzbtbtn2->setGeometry(16, 72, 94, 24);
    for (QPushButton* b : {rzbtbtn1, rzbtbtn2})
        b->setAutoDefault(false);

    auto* tip = new QGroupBox(cream);
    tip->setObjectName(QStringLiteral("RzGroupBox1"));
    tip->setGeometry(126, 10, 284, 108);
    auto* tipLayout = new QVBoxLayout(tip);
    auto* l1 = new QLabel(QStringLiteral("温馨提示:推荐您在退出系统前进行备份"), tip);
    l1->setObjectName(QStringLiteral("lbl1"));
    auto* l2 = new QLabel(QStringLiteral("以备意外发生之后，可完全恢复您的数据！"), tip);
    l2->setObjectName(QStringLiteral("lbl2"));
    for (QLabel* l : {l1, l2})
        l->setWordWrap(true);
    tipLayout->addWidget(l1);
    tipLayout->addWidget(l2);

    connect(rzbtbtn1, &QPushButton::clicked, this, &Tt_tcxt::rzbtbtn1Click);
    connect(rzbtbtn2, &QPushButton::clicked, this, &Tt_tcxt::rzbtbtn2Click);
}

void Tt_tcxt::rzbtbtn1Click() {
    try {
        BackupOnExit();
    } catch (const AppError&) {
        Msg().messageBox(QStringLiteral("备份数据失败，请重试！!"), QStringLiteral("错误！"), MsgIcon::Error);
        return;
    }
    accept();
}

void Tt_tcxt::rzbtbtn2Click() {
    accept();
}

// Keyboard preview is off here: Esc does not close the dialog.
void Tt_tcxt::FormKeyDown(int&, Qt::KeyboardModifiers) {}

void Tt_tcxt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    Tt_base_1::keyPressEvent(event);
}

void Tt_tcxt::closeEvent(QCloseEvent* event) {
    // SetDateFormats runs on every close of this dialog, before the base class handles the close.
    SetDateFormats();
    Tt_base_1::closeEvent(event);
}

void Tt_tcxt::done(int result) {
    Tt_base_1::done(result);
    // Every close through done(), accepted or not, ends the program once the base class has closed
    // the dialog.
    EndProgram();
}

REGISTER_WINDOW(Tt_tcxt)

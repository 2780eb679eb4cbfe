/*
 * Runs the log-in dialog and the two connection helpers it shares with other code. Tt_login shows
 * the database path from the config file and fills in the user's name as the user number is typed.
 * On 登陆 it saves the path, opens con1 through ConnectDatabase, upgrades the schema, verifies the
 * password against t_user_info, and passes the user to Login() before accepting. Each database
 * step is wrapped so that an AppError becomes a message built by ConnectionFailedText and the
 * dialog stays open. done() decides what closing means, and a one-second timer keeps the clock box
 * current until done() stops it.
 */
#include "app/f_login.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/fmain.h"
#include "app/operations.h"
#include "app/pictures.h"
#include "data/f_dm.h"
#include "platform/fittext.h"
#include "data/upgrade.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "rules/delivered.h"
#include "rules/password.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/modes.h"
#include "ui/picks.h"
#include "ui/versioncheck.h"

namespace {

// Makes a form-row line edit with the given object name. The read-only ones hold the database
// path, the program folder and the clock, which the dialog fills itself.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = false) {
    QLineEdit* e = formrows::Box(QLatin1String(name), parent);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

// A repeated call with the path already open does nothing, so a lookup on every keystroke does not
// reopen the file. A different path, or a closed connection, goes to openDatabase.
void ConnectDatabase(const QString& path) {
    Connection& con = t_dm->con1;
    if (con.connected() && con.path() == path) return;
    t_dm->openDatabase(path);
}

// Busy and in-use failures return the error's own message, with no "连接失败" prefix. Example: a
// DbError whose failure is InUse yields e.message(), while an error whose cause is "X" yields
// "连接失败：X". The dynamic_cast gives null for an AppError that is not a DbError, which then takes
// the cause path.
QString ConnectionFailedText(const AppError& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (db && (db->failure() == DbFailure::Busy || db->failure() == DbFailure::InUse)) return e.message();
    // A file refused for what it is says why after the short text; any other failure stays short.
    const QString cause = FailureCause(e);
    return cause.isEmpty() ? QStringLiteral("连接失败") : QStringLiteral("连接失败：") + cause;
}

// Builds a fixed 492×390 layout in code: banner, title, then a grid of user number, chosen name,
// password, the two main buttons and three read-only rows, then a version strip. Enter in the two
// entry boxes is handled by the event filter installed below.
Tt_login::Tt_login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("t_login"));
    setWindowTitle(QStringLiteral("用户登录"));
    // No title-bar buttons: the dialog is left through 登陆 or 退出.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(492, 390);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 6);
    outer->setSpacing(6);

    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setPixmap(PictureOf(LoginBanner()));
    img1->setFixedHeight(64);
    outer->addWidget(img1);

    lbl4 = new QLabel(this);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    QFont tf = font();
    tf.setPixelSize(16);
    tf.setBold(true);
    lbl4->setFont(tf);
    lbl4->setStyleSheet(QStringLiteral("color: navy;"));
    lbl4->setAlignment(Qt::AlignCenter);
    outer->addWidget(lbl4);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto* userLabel = new QLabel(QStringLiteral("用户编号"), this);
    cxtxtdt1 = box(this, "cxtxtdt1");
    btn4 = formrows::Button("btn4", QStringLiteral("选择用户"), this);
    btn4->setFlat(true);
    btn4->setToolTip(QStringLiteral("选择登录用户"));
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(cxtxtdt1, 0, 1);
    grid->addWidget(btn4, 0, 2);

    lbl11 = new QLabel(QStringLiteral("您选择的用户是:"), this);
    lbl11->setObjectName(QStringLiteral("lbl11"));
    lbl3 = new ElidedLabel(QStringLiteral("lbl3"), this);
    lbl3->setStyleSheet(QStringLiteral("color: blue;"));
    grid->addWidget(lbl11, 1, 0);
    grid->addWidget(lbl3, 1, 1, 1, 2);

    auto* passLabel = new QLabel(QStringLiteral("口令"), this);
    cxtxtdt2 = box(this, "cxtxtdt2");
    cxtxtdt2->setEchoMode(QLineEdit::Password);
    cxtxtdt2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
    grid->addWidget(passLabel, 2, 0);
    grid->addWidget(cxtxtdt2, 2, 1);

    auto* buttons = new QHBoxLayout;
    btn1 = formrows::Button("btn1", QStringLiteral("登陆"), this);
    // An Enter that reaches the dialog presses 登陆. The event filter intercepts Enter in the user
    // and password boxes before that can happen.
    btn1->setAutoDefault(true);
    btn2 = formrows::Button("btn2", QStringLiteral("退出"), this);
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addSpacing(20);
    buttons->addWidget(btn2);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 3);

    rzbtbtn1 = formrows::Button("rzbtbtn1", QStringLiteral("数据库"), this);
    cxtxtdt3 = box(this, "cxtxtdt3", true);
    grid->addWidget(rzbtbtn1, 4, 0);
    grid->addWidget(cxtxtdt3, 4, 1, 1, 2);
    RzBitBtn1 = formrows::Button("RzBitBtn1", QStringLiteral("安装路径"), this);
    cxtxtdt5 = box(this, "cxtxtdt5", true);
    grid->addWidget(RzBitBtn1, 5, 0);
    grid->addWidget(cxtxtdt5, 5, 1, 1, 2);
    rzbtbtn2 = formrows::Button("rzbtbtn2", QStringLiteral("校对时间"), this);
    cxtxtdt4 = box(this, "cxtxtdt4", true);
    grid->addWidget(rzbtbtn2, 6, 0);
    grid->addWidget(cxtxtdt4, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    auto* strip = new QHBoxLayout;
    lbl5 = new QLabel(this);
    lbl5->setObjectName(QStringLiteral("lbl5"));
    lbl6 = new QLabel(QStringLiteral(" 版本号:Ver 1.8.0"), this);
    lbl6->setObjectName(QStringLiteral("lbl6"));
    btn3 = formrows::Button("btn3", QStringLiteral("(新版本检测）"), this);
    btn3->setFlat(true);
    btn3->setStyleSheet(QStringLiteral("color: blue;"));
    // Hidden while the dialog is built; FormShow makes it visible.
    btn3->hide();
    strip->addWidget(lbl5, 1);
    strip->addWidget(lbl6);
    strip->addWidget(btn3);
    outer->addLayout(strip);

    // Tab runs password → 登陆 → 退出 → user number → choose-user button, so Tab from the password
    // goes straight to log-in.
    setTabOrder(cxtxtdt2, btn1);
    setTabOrder(btn1, btn2);
    setTabOrder(btn2, cxtxtdt1);
    setTabOrder(cxtxtdt1, btn4);

    cxtxtdt1->installEventFilter(this);
    cxtxtdt2->installEventFilter(this);
    connect(btn1, &QPushButton::clicked, this, &Tt_login::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tt_login::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tt_login::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_login::btn4Click);
    connect(rzbtbtn1, &QPushButton::clicked, this, &Tt_login::rzbtbtn1Click);
    connect(rzbtbtn2, &QPushButton::clicked, this, &Tt_login::rzbtbtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tt_login::RzBitBtn1Click);
    // Fires on every edit, including setText from the user picker, so each keystroke re-runs the
    // name lookup against the database.
    connect(cxtxtdt1, &QLineEdit::textChanged, this, &Tt_login::cxtxtdt1PropertiesChange);

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, &Tt_login::tmr1Timer);
    tmr1->start();
}

void Tt_login::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen's available area on each show. Without a screen, the position stays
    // where Qt put it.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void Tt_login::FormShow() {
    const IniFile ini = ConfigIni();
    // With no config file, or a DATAONE entry that is empty or only spaces, the box gets
    // DefaultDatabasePath. A stored value is shown untrimmed, and databasePath() trims it on use.
    const QString path =
        ini.exists() ? ini.readString(QStringLiteral("DATA"), QStringLiteral("DATAONE")) : QString();
    cxtxtdt3->setText(path.trimmed().isEmpty() ? DefaultDatabasePath() : path);
    lbl4->setText(QStringLiteral("泓睿易柜通电脑收银系统"));
    lbl5->setText(SupportLine());
    btn3->setVisible(true);
    cxtxtdt5->setText(QDir::toNativeSeparators(programDir()) + QDir::separator());
    // Called once here so the clock box is filled before the timer's first tick a second later.
    tmr1Timer();
    cxtxtdt1->setFocus();
}

QString Tt_login::databasePath() const {
    // Every connection attempt in this dialog and the path saved by 登陆 take the box text through
    // this trim.
    return cxtxtdt3->text().trimmed();
}

void Tt_login::btn1Click() {
    const QString path = databasePath();
    try {
        // Written before anything else, so the next start proposes this file even when it cannot be opened.
        ConfigIni().writeString(QStringLiteral("DATA"), QStringLiteral("DATAONE"), path);
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
        return;
    }
    try {
        ConnectDatabase(path);
        // If con1 did not connect, this returns without a message of its own and the dialog stays
        // open.
        if (!t_dm->con1.connected()) return;
        // A failed upgrade has said so and left the file as it was: nobody works on a half-upgraded file.
        if (!CheckSchemaVersion(path, ShowWait)) return;

        DataSet& q = t_dm->qryuserinfo;
        // The user number is matched exactly after trimming. The password is not part of the SQL;
        // each row's stored pass is checked with VerifyPassword below.
        q.reopen(QStringLiteral("select * from t_user_info where userbh=:users"),
                 {{QStringLiteral("users"), cxtxtdt1->text().trimmed()}});
        // found stays -1 until a row verifies, and the loop stops at the first match. With two
        // rows for one user number, the first whose pass verifies is used. No rows and no matching
        // row both give the same error.
        int found = -1;
        for (int row = 0; row < q.recordCount() && found < 0; ++row)
            if (VerifyPassword(cxtxtdt2->text(), q.fieldAt(row, QStringLiteral("pass")).asString()))
                found = row;
        if (found < 0) {
            Msg().messageBox(QStringLiteral("用户名或密码不正确，请重新输入"), QStringLiteral("提示"),
                             MsgIcon::Error);
            cxtxtdt1->selectAll();
            cxtxtdt1->setFocus();
            return;
        }
        // Moves the cursor to the matched row, so the field reads and the rehash edit below act on
        // that row.
        q.setCurrentIndex(found);
        const int userid = q.field(QStringLiteral("userid")).asInteger();
        const QString name = q.field(QStringLiteral("name")).asString();
        // An older, weaker hash is replaced now that the typed password is known to match it.
        if (PasswordNeedsRehash(q.field(QStringLiteral("pass")).asString())) {
            q.edit();
            q.setField(QStringLiteral("pass"), HashPassword(cxtxtdt2->text()));
            q.post();
        }

        DataSet& settings = JbszForWrite(t_dm->jbsz);
        // Records the time of this log-in in the settings row.
        settings.setField(QStringLiteral("ZUIHOUDENGLU"), Now());
        settings.post();

        // Only a user who has passed the check sees the dashboard's data.
        const IniFile ini = ConfigIni();
        // The dashboard is filled only when the config file exists and KAIJITIXING is true. A
        // missing key counts as true.
        if (ini.exists() && ini.readBool(QStringLiteral("DATAKORU"), QStringLiteral("KAIJITIXING"), true))
            FillDashboard();

        Login().setSupportLine(SupportLine());
        // logIn has to come before accept(). done(), which accept() reaches, ends the program when
        // Login() has no user.
        Login().logIn(userid, name, path);
        accept();
    } catch (const AppError& e) {
        Msg().showMessage(ConnectionFailedText(e));
    }
}

void Tt_login::btn2Click() {
    EndProgram();
}

void Tt_login::done(int result) {
    // Stops the clock first so the box is no longer updated once the dialog closes.
    tmr1->stop();
    QDialog::done(result);
    // Checked after the base done() has closed the dialog. Before the first successful log-in
    // nobody is logged in, so any way of closing ends the program.
    if (!Login().loggedIn()) {
        EndProgram();
        return;
    }
    if (result == Accepted) return;
    // Abandoned: the previous user goes on working on the previous database, whatever was tried meanwhile.
    const QString previous = Login().databasePath();
    try {
        // Skipped when there is no data module or no previous path. Otherwise ConnectDatabase
        // reopens con1 only if the dialog switched it to another file.
        if (t_dm && !previous.isEmpty()) ConnectDatabase(previous);
    } catch (const AppError& e) {
        Msg().showMessage(ConnectionFailedText(e));
    }
}

void Tt_login::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return; // the dialog is left through its buttons only
    QDialog::keyPressEvent(event);
}

bool Tt_login::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here so it never reaches 登陆 as the default button. In the user box it
        // moves on or opens the picker. In the password box it only moves focus to 登陆, so logging
        // in takes a second Enter.
        if (formrows::IsEnterKey(key)) {
            if (watched == cxtxtdt1) {
                if (cxtxtdt1->text().trimmed().isEmpty())
                    btn4Click();
                else
                    cxtxtdt2->setFocus();
                return true;
            }
            if (watched == cxtxtdt2) {
                btn1->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Connects to the shown path if needed. It then shows the name from the query's current row, or
// clears it when no user has that number, for example while a number is half typed.
void Tt_login::cxtxtdt1PropertiesChange() {
    try {
        ConnectDatabase(databasePath());
        if (!t_dm->con1.connected()) return;
        DataSet& q = t_dm->qryuserinfo;
        q.reopen(QStringLiteral("select * from t_user_info where userbh=:a"),
                 {{QStringLiteral("a"), cxtxtdt1->text().trimmed()}});
        lbl3->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("name")).asString());
    } catch (const AppError& e) {
        Msg().showMessage(ConnectionFailedText(e));
    }
}

void Tt_login::btn4Click() {
    try {
        ConnectDatabase(databasePath());
        if (!t_dm->con1.connected()) return;
        // When nothing is picked, nothing changes. setText below fires cxtxtdt1PropertiesChange at
        // once, which fills lbl3 from the database; the picked name then overwrites it.
        if (const std::optional<StaffPick> pick = RunPicker(StaffPickRequest{8}, this)) {
            cxtxtdt1->setText(pick->number);
            lbl3->setText(pick->name);
            cxtxtdt2->setFocus();
        }
    } catch (const AppError& e) {
        Msg().showMessage(ConnectionFailedText(e));
    }
}

void Tt_login::rzbtbtn1Click() {
    if (!Msg().askYesNo(QStringLiteral("您确定要调整数据库连接吗?(首次登陆请不要随意调整)"),
                        QStringLiteral("小提示")))
        return;
    // Opens in the folder of the current path. A cancelled dialog returns an empty name, which
    // leaves everything as it was.
    const QString file =
        Msg().openFileName(QStringLiteral("选择数据库"), QFileInfo(databasePath()).absolutePath(),
                           QStringLiteral("数据库文件 (*.db);;所有文件 (*)"));
    if (file.isEmpty()) return;
    // Only the box and the config entry change here. con1 moves to the new file at the next
    // lookup, pick or log-in, each of which calls ConnectDatabase with databasePath().
    cxtxtdt3->setText(file);
    try {
        ConfigIni().writeString(QStringLiteral("DATA"), QStringLiteral("DATAONE"), databasePath());
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
    }
}

void Tt_login::rzbtbtn2Click() {
    StartClockSettings();
}

void Tt_login::RzBitBtn1Click() {
    const QString folder = cxtxtdt5->text().trimmed();
    // An empty folder box opens nothing.
    if (!folder.isEmpty()) TheDesktop().openDocument(folder);
}

void Tt_login::tmr1Timer() {
    cxtxtdt4->setText(DateTimeToStr(Now()));
}

void Tt_login::btn3Click() {
    CheckForNewVersion(QStringLiteral("感谢您对【泓睿】软件的关注,请随时关注新版本的动态"));
}


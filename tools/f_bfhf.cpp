/*
 * Backs up, restores and compacts the application's database from a dialog that shows three
 * read-only paths: the backup folder, the database file and the program folder. Each time the
 * dialog is shown, FormShow fills these boxes from config.ini, or seeds config.ini from them when
 * the file is missing. The backup folder box is the state the handlers share. Its text is written
 * back to config.ini whenever it changes, and each of the three actions resolves it through
 * folderCheck before touching the database. Failures arrive as AppError exceptions and end in a
 * message box while the dialog stays open.
 */
#include "tools/f_bfhf.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "rules/backup.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/openers.h"

namespace {

const QString kBackupFailed = QStringLiteral("备份数据失败，请重试！!");
const QString kRestoreFailed = QStringLiteral("恢复失败，请重试!");
const QString kFileFilter = QStringLiteral("All files (*)");

// Stores the backup folder under CONFIG/DATABFHF, the key FormShow reads it back from.
void writeFolderSetting(const QString& folder) {
    ConfigIni().writeString(QStringLiteral("CONFIG"), QStringLiteral("DATABFHF"), folder);
}

} // namespace

Tt_bfhf::Tt_bfhf(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_bfhf"));
    setWindowTitle(QStringLiteral("备份恢复"));
    resize(520, 260);
    auto* root = new QVBoxLayout(this);

    auto* folderGroup = new QGroupBox(QStringLiteral("备份路径"), this);
    folderGroup->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* folderRow = new QHBoxLayout(folderGroup);
    cxtxtdt2 = formrows::Box(QStringLiteral("cxtxtdt2"), folderGroup);
    // Read-only, so the folder changes only through the folder button or FormShow.
    cxtxtdt2->setReadOnly(true);
    rzbtbtn4 = formrows::Button(QStringLiteral("rzbtbtn4"), QStringLiteral("备份路径"), folderGroup);
    // Stretch factor 1 gives the folder box the row's spare width, and the button keeps its own
    // size.
    folderRow->addWidget(cxtxtdt2, 1);
    folderRow->addWidget(rzbtbtn4);
    root->addWidget(folderGroup);

    auto* places = new QGridLayout;
    cxtxtdt3 = formrows::Box(QStringLiteral("cxtxtdt3"), this);
    cxtxtdt1 = formrows::Box(QStringLiteral("cxtxtdt1"), this);
    for (QLineEdit* box : {cxtxtdt3, cxtxtdt1})
        box->setReadOnly(true);
    formrows::Place(places, 0, 0, QStringLiteral("数据库位置"), cxtxtdt3);
    formrows::Place(places, 1, 0, QStringLiteral("程序位置"), cxtxtdt1);
    root->addLayout(places);

    auto* buttons = new QHBoxLayout;
    rzbtbtn1 = formrows::AddButton(buttons, "rzbtbtn1", QStringLiteral("备份"), this);
    rzbtbtn2 = formrows::AddButton(buttons, "rzbtbtn2", QStringLiteral("恢复"), this);
    rzbtbtn3 = formrows::AddButton(buttons, "rzbtbtn3", QStringLiteral("优化"), this);
    buttons->addStretch();
    rzbtbtn5 = formrows::AddButton(buttons, "rzbtbtn5", QStringLiteral("退出(Esc)"), this);
    root->addStretch();
    root->addLayout(buttons);

    connect(rzbtbtn1, &QPushButton::clicked, this, &Tt_bfhf::rzbtbtn1Click);
    connect(rzbtbtn2, &QPushButton::clicked, this, &Tt_bfhf::rzbtbtn2Click);
    connect(rzbtbtn3, &QPushButton::clicked, this, &Tt_bfhf::rzbtbtn3Click);
    connect(rzbtbtn4, &QPushButton::clicked, this, &Tt_bfhf::rzbtbtn4Click);
    connect(rzbtbtn5, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged fires for setText calls too, so FormShow and the folder button both reach
    // cxtxtdt2PropertiesChange.
    connect(cxtxtdt2, &QLineEdit::textChanged, this, &Tt_bfhf::cxtxtdt2PropertiesChange);
}

void Tt_bfhf::showEvent(QShowEvent* event) {
    // Running FormShow on every show rereads config.ini, so a setting changed since the last show
    // appears.
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_bfhf::FormShow() {
    const IniFile ini = ConfigIni();
    // The database path is filled first because the missing-config branch below writes this box's
    // text to DATA/DATAONE.
    cxtxtdt3->setText(t_dm->con1.path());
    if (ini.exists()) {
        const QString folder = ini.readString(QStringLiteral("CONFIG"), QStringLiteral("DATABFHF")).trimmed();
        try {
            // The box shows the folder as BackupFolder returns it, not the raw setting; when the
            // two differ, the text change writes the returned folder back through
            // cxtxtdt2PropertiesChange.
            cxtxtdt2->setText(BackupFolder(folder));
        } catch (const AppError&) {
            // A folder that cannot be made shows as set; the next backup says it failed.
            cxtxtdt2->setText(folder);
        }
    } else {
        try {
            // With no config.ini, whatever the folder box holds at this point is written as the
            // folder setting.
            writeFolderSetting(cxtxtdt2->text());
            ConfigIni().writeString(QStringLiteral("DATA"), QStringLiteral("DATAONE"), cxtxtdt3->text());
        } catch (const AppError& e) {
            Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
        }
    }
    cxtxtdt1->setText(programDir());
}

void Tt_bfhf::cxtxtdt2PropertiesChange() {
    // Without config.ini nothing is written here; FormShow's own branch seeds the file instead.
    if (!ConfigIni().exists()) return;
    try {
        writeFolderSetting(cxtxtdt2->text());
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
    }
}

QString Tt_bfhf::folderCheck() {
    return BackupFolder(cxtxtdt2->text());
}

void Tt_bfhf::rzbtbtn1Click() {
    try {
        // A folder that cannot be resolved throws here and ends in the general backup failure
        // message before any file dialog opens.
        const QString folder = folderCheck();
        const QString stamp = BackupStamp();
        const SaveChoice choice =
            Msg().saveFileName(QStringLiteral("备份数据库"), QDir(folder).filePath(stamp), kFileFilter, {});
        const QString name = choice.path;
        // An empty or blank name is treated as a cancel: nothing is backed up and no message is
        // shown.
        if (name.trimmed().isEmpty()) return;
        bool sound = true;
        {
            // The braces end the wait box before either message box appears.
            WaitBox wait(QStringLiteral("正在备份名称：") + stamp + QStringLiteral("的数据库，请稍候... ..."));
            // The ending is always added, as the name proposed comes without it.
            sound = BackupAndCheck(t_dm->con1, name + QStringLiteral(".db"));
        }
        // A false result means the copy was written but the check found the database damaged, so a
        // warning is shown instead of the success message.
        if (sound)
            Msg().messageBox(QStringLiteral("成功备份数据！"), QStringLiteral("提示！"),
                             MsgIcon::Information);
        else
            Msg().messageBox(QStringLiteral("已备份数据，但") + kDatabaseDamagedMessage,
                             QStringLiteral("温馨提示"), MsgIcon::Warning);
    } catch (const AppError&) {
        Msg().messageBox(kBackupFailed, QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void Tt_bfhf::rzbtbtn2Click() {
    // Declared outside the try so the file dialog below can start in this folder.
    QString folder;
    try {
        folder = folderCheck();
    } catch (const AppError&) {
        // A folder that cannot be resolved stops the restore before any file is chosen.
        Msg().showMessage(kRestoreFailed);
        return;
    }
    const QString source = Msg().openFileName(QStringLiteral("选择恢复文件"), folder, kFileFilter);
    if (source.trimmed().isEmpty()) return;
    try {
        // The safety copy of the current database goes into the same folder, named with a fresh
        // stamp and a suffix marking it as taken before the restore.
        RestoreDatabase(*t_dm, source, BackupFile(folder, BackupStamp() + QStringLiteral("恢复前的备份")),
                        ShowWait);
    } catch (const DbError& e) {
        // A file refused by the checks says why; the database in use is untouched.
        const bool refused = e.failure() == DbFailure::NotDatabase || e.failure() == DbFailure::Damaged ||
                             e.failure() == DbFailure::MissingTables;
        // Any other database failure kind gets the general restore failure text.
        Msg().showMessage(refused ? e.message() : kRestoreFailed);
        return;
    } catch (const AppError&) {
        Msg().showMessage(kRestoreFailed);
        return;
    }
    Msg().showMessage(QStringLiteral("系统恢复成功，请重新登录系统!"));
    OpenWindow(QStringLiteral("Tt_tcxt"), this);
}

void Tt_bfhf::rzbtbtn3Click() {
    // The dialog stays disabled under a wait cursor for the whole run; both are undone before the
    // result message, after success or after an AppError alike.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    try {
        QString folder;
        try {
            // A folder that cannot be resolved is swallowed here, so compaction still runs.
            folder = folderCheck();
        } catch (const AppError&) {
        }
        const QString safetyCopy =
            folder.isEmpty() ? QString() : BackupFile(folder, BackupStamp() + QStringLiteral("优化前的备份"));
        CompactDatabase(*t_dm, safetyCopy, ShowWait);
        done = true;
    } catch (const AppError&) {
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (done)
        Msg().messageBox(QStringLiteral("优化数据库完毕！"), QStringLiteral("成功！"), MsgIcon::Information);
    else
        Msg().messageBox(QStringLiteral("优化数据库失败！"), QStringLiteral("错误！"), MsgIcon::Error);
}

void Tt_bfhf::rzbtbtn4Click() {
    // The chosen folder replaces the box text, and that change already triggers a write when
    // config.ini exists.
    cxtxtdt2->setText(Msg().existingDirectory(QStringLiteral("The Caption"), cxtxtdt2->text()));
    try {
        // This write happens whether or not config.ini exists, unlike the one in the text-change
        // handler.
        writeFolderSetting(cxtxtdt2->text());
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
    }
}

REGISTER_WINDOW(Tt_bfhf)

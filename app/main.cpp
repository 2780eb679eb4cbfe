/*
 * Starts the Qt application: an optional "--home <dir>" argument sets the program directory, then
 * name, font, title and date formats are set. The shared data module is created, the default
 * database ensured, opened and schema-checked; a failure there only shows a message. The main
 * window then runs the event loop, and the data module is freed after it ends.
 */
#include <QApplication>
#include <QFont>
#include <QMainWindow>

#include "app/settings.h"
#include "data/delivered.h"
#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int home = args.indexOf(QStringLiteral("--home"));
    // The value after --home is used only when one follows; a trailing --home is ignored.
    if (home >= 0 && home + 1 < args.size()) setProgramDir(args[home + 1]);
    QApplication::setApplicationName(QStringLiteral("泓睿易柜通"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    SetAppTitle(QStringLiteral("泓睿易柜通"));
    SetDateFormats();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("泓睿易柜通"));
    t_dm = new Tt_dm();
    try {
        EnsureDefaultDatabase();
        t_dm->con1.open(DefaultDatabasePath());
        CheckSchemaVersion(DefaultDatabasePath());
    } catch (const AppError& e) {
        Msg().showMessage(QStringLiteral("连接失败"));
    }
    main.showMaximized();
    const int rc = app.exec();
    delete t_dm;
    t_dm = nullptr;
    return rc;
}

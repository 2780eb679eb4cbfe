#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QTimer>

#include "app/f_flash.h"
#include "app/fmain.h"
#include "data/f_dm.h"
#include "platform/errors.h"
#include "platform/language.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/style.h"
#include "rules/delivered.h"
#include "rules/settings.h"

namespace {

class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QString window, std::function<void()> work)
        : QObject(qApp), m_window(std::move(window)), m_work(std::move(work)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && watched->objectName() == m_window) {
            qApp->removeEventFilter(this);
            // The window's contents reach the screen once the paint event is done.
            QTimer::singleShot(0, this, [this] {
                m_work();
                deleteLater();
            });
        }
        return false;
    }

private:
    QString m_window;
    std::function<void()> m_work;
};

} // namespace

void RunAfterFirstPaint(const QString& window, std::function<void()> work) {
    new AfterFirstPaint(window, std::move(work));
}

int RunProgram(int& argc, char** argv, const std::function<void(QApplication&)>& started) {
    PrepareChineseLocale();
    QApplication app(argc, argv);
    if (started) started(app);
    const QStringList args = app.arguments();
    const int home = args.indexOf(QStringLiteral("--home"));
    if (home >= 0 && home + 1 < args.size()) {
        // A named program folder is made when missing, so its first start can write the database there.
        QDir().mkpath(args[home + 1]);
        setProgramDir(args[home + 1]);
    }
    // The settings file holds the mail password: an older one readable by others is made private.
    ConfigIni().makePrivate();
    QApplication::setApplicationName(QStringLiteral("泓睿易柜通"));
    InstallChineseLanguage();
    InstallShopStyle();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    // The program ends only through EndProgram: after the log-in is abandoned or the exit dialog.
    QApplication::setQuitOnLastWindowClosed(false);

    auto* splash = new Tt_flash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    SetAppTitle(QStringLiteral("泓睿易柜通"));
    auto* main = new Tt_main;
    t_dm = new Tt_dm();
    // A first start gets the delivered database in the program folder, never anywhere a user typed. Writing
    // it hashes the administrator's password, which is slow by design: it happens once the log-in shows,
    // before the user has typed a key.
    RunAfterFirstPaint(QStringLiteral("t_login"), [] {
        try {
            EnsureDefaultDatabase();
        } catch (const AppError& e) {
            Msg().showMessage(e.message());
        }
    });
    delete splash;

    // Shown from inside the event loop, so that the log-in it runs can end the program.
    QTimer::singleShot(0, main, [main] { main->show(); });
    const int rc = app.exec();
    delete main;
    delete t_dm;
    t_dm = nullptr;
    return rc;
}

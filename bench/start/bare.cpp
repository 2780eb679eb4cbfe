// A bare Qt program doing what the program does up to its log-in: a maximised main window, which on its
// first showing opens a modal dialog, in the same font and with a few Chinese texts, reporting when the
// dialog has been painted.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

#include "painted.h"

namespace {

class Main : public QMainWindow {
protected:
    void showEvent(QShowEvent* event) override {
        QMainWindow::showEvent(event);
        if (event->spontaneous()) return;
        QDialog login(this);
        login.setObjectName(QStringLiteral("t_login"));
        login.setWindowTitle(QStringLiteral("用户登录"));
        auto* form = new QFormLayout(&login);
        form->addRow(QStringLiteral("用户编号"), new QLineEdit(&login));
        form->addRow(QStringLiteral("口令"), new QLineEdit(&login));
        form->addRow(new QPushButton(QStringLiteral("登陆"), &login));
        login.exec();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ReportLoginPainted(app);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    Main main;
    main.setWindowTitle(QStringLiteral("泓睿易柜通"));
    main.statusBar()->showMessage(QStringLiteral("操作员:"));
    main.setWindowState(Qt::WindowMaximized);
    QTimer::singleShot(0, &main, [&main] { main.show(); });
    return app.exec();
}

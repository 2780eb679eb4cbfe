#include "ui/openers.h"

#include <QHash>

#include "platform/messages.h"

static QHash<QString, WindowOpener>& registry() {
    static QHash<QString, WindowOpener> r;
    return r;
}

bool RegisterWindow(const QString& className, WindowOpener opener) {
    registry().insert(className, std::move(opener));
    return true;
}

bool HasWindow(const QString& className) { return registry().contains(className); }

bool OpenWindow(const QString& className, QWidget* opener) {
    auto it = registry().constFind(className);
    if (it == registry().constEnd()) return false;
    (*it)(opener);
    return true;
}

bool OpenWindowOrSayMissing(const QString& className, QWidget* opener) {
    if (OpenWindow(className, opener)) return true;
    Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
    return false;
}

static OperationRunner& operationRunner() {
    static OperationRunner r;
    return r;
}

bool RegisterOperationRunner(OperationRunner runner) {
    operationRunner() = std::move(runner);
    return true;
}

bool RunNamedOperation(const QString& handler, QWidget* opener) {
    return operationRunner() && operationRunner()(handler, opener);
}

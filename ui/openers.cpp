/*
 * Maps class names to window factories and opens windows by name. The static initialisers of
 * REGISTER_WINDOW fill the registry. CreateWindow makes a parented dialog owned by a unique_ptr,
 * and the open functions show it modally and free it when it closes. A test can install a
 * TargetOpener that takes over OpenTarget's openings, and the shell can install one
 * OperationRunner for named operations; both live in function-local statics.
 */
#include "ui/openers.h"

#include <QDialog>
#include <QHash>

#include "data/f_dm.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/modal.h"

// Built on first use, so registrations made by static initialisers in other files never find it
// unconstructed.
static QHash<QString, WindowFactory>& registry() {
    static QHash<QString, WindowFactory> r;
    return r;
}

bool RegisterWindow(const QString& className, WindowFactory factory) {
    // A second registration of the same name replaces the first; the returned true lets the macro
    // initialise a static bool.
    registry().insert(className, std::move(factory));
    return true;
}

bool HasWindow(const QString& className) { return registry().contains(className); }

QStringList RegisteredWindows() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

std::unique_ptr<QDialog> CreateWindow(const QString& className, QWidget* opener) {
    auto it = registry().constFind(className);
    if (it == registry().constEnd()) return nullptr;
    return std::unique_ptr<QDialog>((*it)(opener));
}

bool OpenWindow(const QString& className, QWidget* opener) {
    std::unique_ptr<QDialog> window = CreateWindow(className, opener);
    if (!window) return false;
    ShowModal(*window);
    return true;
}

bool OpenWindowOrSayMissing(const QString& className, QWidget* opener) {
    if (OpenWindow(className, opener)) return true;
    ShowNotAvailable();
    return false;
}

static TargetOpener& targetOpener() {
    static TargetOpener o;
    return o;
}

bool OpenTarget(const QString& className, QWidget* opener) {
    return OpenTargetWith(className, opener, {});
}

bool OpenTargetWith(const QString& className, QWidget* opener, const std::function<void(QDialog&)>& prepare,
                    const std::function<void(QDialog&)>& done) {
    // Recorded openings make no window, and prepare and done are never called.
    if (targetOpener()) return targetOpener()(className, opener);
    std::unique_ptr<QDialog> window = CreateWindow(className, opener);
    if (!window) {
        ShowNotAvailable();
        return false;
    }
    if (prepare) prepare(*window);
    ShowModal(*window);
    if (done) done(*window);
    return true;
}

void ShowNotAvailable() { Msg().showMessage(QStringLiteral("该功能窗口尚未提供")); }

void SetTargetOpener(TargetOpener opener) { targetOpener() = std::move(opener); }

bool TargetOpenerInstalled() {
    return bool(targetOpener());
}

bool CheckRight(const QString& right, RefusalEnding ending, const QString& refusalName) {
    if (RequireRight(t_dm->con1, right)) return true;
    Msg().showMessage(RefusalText(refusalName.isEmpty() ? right : refusalName, ending));
    return false;
}

bool RunWindowAction(const WindowAction& action, QWidget* opener) {
    try {
        if (!action.right.isEmpty() && !CheckRight(action.right, action.ending, action.refusalName)) return false;
        // The mode is written only after the right check has passed, just before the window opens.
        if (action.mode) *action.mode = action.modeValue;
        return OpenTarget(action.target, opener);
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
        return false;
    }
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

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "rules/rights.h"

class QDialog;
class QWidget;

// Windows that operations and buttons open by class name. Each window registers itself in its own file:
//     REGISTER_WINDOW(Tt_goods_info)
// so an operation can name a window whose subsystem lives elsewhere.
using WindowFactory = std::function<QDialog*(QWidget* opener)>;
bool RegisterWindow(const QString& className, WindowFactory factory);
bool HasWindow(const QString& className);
// Every registered class name, sorted.
QStringList RegisteredWindows();
// A new window of the class with the opener as parent, not yet shown; nullptr when none is registered.
std::unique_ptr<QDialog> CreateWindow(const QString& className, QWidget* opener);
// Creates the window with the opener as parent, shows it modally and frees it. False when none is registered.
bool OpenWindow(const QString& className, QWidget* opener);
// The same; a window that is not part of this build yet says so ("该功能窗口尚未提供").
bool OpenWindowOrSayMissing(const QString& className, QWidget* opener);

// Opens a window by class name; a window that is not part of this build yet says so (ShowNotAvailable).
bool OpenTarget(const QString& className, QWidget* opener);
// The same, handing the window what it needs before it shows (prepare) and taking what it leaves after it
// has closed (done). While the openings are recorded (SetTargetOpener) the window is not made at all.
bool OpenTargetWith(const QString& className, QWidget* opener, const std::function<void(QDialog&)>& prepare,
                    const std::function<void(QDialog&)>& done = {});
// "该功能窗口尚未提供": what a function not part of this build yet says.
void ShowNotAvailable();
// Replaces how OpenTarget opens windows (tests record instead); nullptr restores the registry.
using TargetOpener = std::function<bool(const QString& className, QWidget* opener)>;
void SetTargetOpener(TargetOpener opener);
// True while the openings are recorded instead (OpenTargetWith's openings, the pickers' too, are recorded).
bool TargetOpenerInstalled();

// RequireRight on the data module's connection, and on refusal the plain message "您没有[name]权限，…" (name
// defaults to the right).
bool CheckRight(const QString& right, RefusalEnding ending = RefusalEnding::A,
                const QString& refusalName = {});

// What a menu item or a button does to open a window: the right it checks, the mode value it sets after the
// check and the window it opens.
struct WindowAction {
    QString right = {};  // empty: opens without a check
    RefusalEnding ending = RefusalEnding::A;
    QString refusalName = {}; // the name in the refusal text when it is not the right's
    int* mode = nullptr; // the target's mode value
    int modeValue = 0;
    QString target = {}; // class name of the window opened
};
// The rights check (refusal text on a plain message box), the mode value, then OpenTarget. A database failure
// is shown and nothing opens. True when the window was opened.
bool RunWindowAction(const WindowAction& action, QWidget* opener);

// The main window's operations by handler name ("N509Click"): the shell registers how one runs (the rights
// check, the mode value, the window), so that a window runs one without knowing the shell.
using OperationRunner = std::function<bool(const QString& handler, QWidget* opener)>;
bool RegisterOperationRunner(OperationRunner runner);
// False when the operation did not open its window, or no shell is registered.
bool RunNamedOperation(const QString& handler, QWidget* opener);

#define REGISTER_WINDOW(Class)                                                                                     \
    static const bool Class##_registered =                                                                         \
        RegisterWindow(QStringLiteral(#Class), [](QWidget* opener) -> QDialog* { return new Class(opener); });

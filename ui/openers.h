#pragma once

#include <QString>
#include <functional>

class QWidget;

// Windows that operations and buttons open by class name. Each window registers itself in its own file:
//     REGISTER_WINDOW(Tt_goods_info)
// so an operation can name a window whose subsystem lives elsewhere.
using WindowOpener = std::function<void(QWidget* opener)>;
bool RegisterWindow(const QString& className, WindowOpener opener);
bool HasWindow(const QString& className);
// Creates the window with the opener as parent, shows it modally and frees it. False when none is registered.
bool OpenWindow(const QString& className, QWidget* opener);
// The same; a window that is not part of this build yet says so ("该功能窗口尚未提供").
bool OpenWindowOrSayMissing(const QString& className, QWidget* opener);

// The main window's operations by handler name ("N509Click"): the shell registers how one runs (the rights
// check, the mode value, the window), so that a window runs one without knowing the shell.
using OperationRunner = std::function<bool(const QString& handler, QWidget* opener)>;
bool RegisterOperationRunner(OperationRunner runner);
// False when the operation did not open its window, or no shell is registered.
bool RunNamedOperation(const QString& handler, QWidget* opener);

#define REGISTER_WINDOW(Class)                                                                                     \
    static const bool Class##_registered = RegisterWindow(QStringLiteral(#Class), [](QWidget* opener) {            \
        Class window(opener);                                                                                      \
        ShowModal(window);                                                                                         \
    });

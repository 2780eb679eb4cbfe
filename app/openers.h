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

#define REGISTER_WINDOW(Class)                                                                                     \
    static const bool Class##_registered = RegisterWindow(QStringLiteral(#Class), [](QWidget* opener) {            \
        Class window(opener);                                                                                      \
        ShowModal(window);                                                                                         \
    });

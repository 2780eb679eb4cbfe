#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every window is shown modally through this function; it returns the dialog's result. The window is kept
// above the window it was opened from (its transient parent, which the window manager stacks it over) and
// becomes the active window.
// In tests a script decides what happens instead: the window is shown without a nested event loop,
// the script's handler for its class acts on it (sets boxes, clicks), and the window is closed if the
// handler left it open.
int ShowModal(QDialog& window);

// The window a box or window opened now belongs above: the innermost window ShowModal is showing, else the
// active window, else the program's main window. Message boxes and file dialogs take it as their parent.
QWidget* TopWindow();

class ModalScript {
public:
    virtual ~ModalScript() = default;
    // Called with the shown window; returns false when no handler exists for it.
    virtual bool run(QDialog& window) = 0;
};

void SetModalScript(ModalScript* script);
ModalScript* CurrentModalScript();

#pragma once

#include <QString>
#include <functional>

class QDialog;

// Every window is shown modally through this function; it returns the dialog's result.
// In tests a script decides what happens instead: the window is shown without a nested event loop,
// the script's handler for its class acts on it (sets boxes, clicks), and the window is closed if the
// handler left it open.
int ShowModal(QDialog& window);

class ModalScript {
public:
    virtual ~ModalScript() = default;
    // Called with the shown window; returns false when no handler exists for it.
    virtual bool run(QDialog& window) = 0;
};

void SetModalScript(ModalScript* script);
ModalScript* CurrentModalScript();

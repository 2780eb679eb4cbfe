#include "platform/modal.h"

#include <QCoreApplication>
#include <QDialog>

static ModalScript* g_script = nullptr;

void SetModalScript(ModalScript* script) { g_script = script; }

ModalScript* CurrentModalScript() { return g_script; }

int ShowModal(QDialog& window) {
    if (!g_script) return window.exec();
    window.setResult(QDialog::Rejected);
    window.show();
    QCoreApplication::processEvents();
    g_script->run(window);
    if (window.isVisible()) window.done(window.result());
    return window.result();
}

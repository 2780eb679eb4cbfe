/*
 * Helpers around the line editor: its caller is its parent widget when that implements
 * LineEditorCaller, and RunLineEditor opens it through OpenWithRequest.
 */
#include "ui/lineeditor.h"

#include <QDialog>
#include <QWidget>

#include "platform/decimal.h"
#include "platform/format.h"
#include "ui/modes.h"
#include "ui/openers.h"

LineEditorCaller* LineEditorCallerOf(QWidget* editor) {
    return editor ? dynamic_cast<LineEditorCaller*>(editor->parentWidget()) : nullptr;
}

void RunLineEditor(const LineEditorProfile& profile, QWidget* caller) {
    OpenWithRequest(profile, caller);
}

QString SettlementText(const QString& footerTotal, bool signless) {
    if (footerTotal.trimmed().isEmpty()) return QStringLiteral("0");
    if (!signless) return footerTotal;
    const std::optional<double> total = ReadDecimal(footerTotal);
    // A text ReadDecimal cannot read, or a positive total, is returned as typed; zero gives "0".
    if (!total || *total > 0) return footerTotal;
    return *total == 0 ? QStringLiteral("0") : GeneralNumber(-*total);
}

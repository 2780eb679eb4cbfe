#include "ui/lineeditor.h"

#include <QWidget>

#include "platform/decimal.h"
#include "platform/format.h"
#include "ui/picks.h"

QString LineEditorCaller::lineStrategy() {
    return ReadFromOpener(self(), QStringLiteral("cxtxtdt3")).trimmed();
}

QWidget* LineEditorCaller::self() {
    return dynamic_cast<QWidget*>(this);
}

LineEditorCaller* LineEditorCallerOf(QWidget* editor) {
    return editor ? dynamic_cast<LineEditorCaller*>(editor->parentWidget()) : nullptr;
}

QString SettlementText(const QString& footerTotal, bool signless) {
    if (footerTotal.trimmed().isEmpty()) return QStringLiteral("0");
    if (!signless) return footerTotal;
    const std::optional<double> total = ReadDecimal(footerTotal);
    if (!total || *total > 0) return footerTotal;
    return *total == 0 ? QStringLiteral("0") : GeneralNumber(-*total);
}

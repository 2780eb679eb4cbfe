#include "ui/lineeditor.h"

#include <QDialog>
#include <QWidget>

#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

LineEditorCaller* LineEditorCallerOf(QWidget* editor) {
    return editor ? dynamic_cast<LineEditorCaller*>(editor->parentWidget()) : nullptr;
}

std::optional<LineEditorProfile> LineEditorWindow::profile() const {
    if (m_profile) return m_profile;
    const auto* self = dynamic_cast<const QWidget*>(this);
    return LineEditorProfile::Default(xg_mode, self ? self->parentWidget() : nullptr);
}

void RunLineEditor(const LineEditorProfile& profile, QWidget* caller) {
    xg_mode = profile.mode;
    std::unique_ptr<QDialog> editor = CreateWindow(QStringLiteral("Tt_xg"), caller);
    if (!editor) {
        ShowNotAvailable();
        return;
    }
    if (auto* e = dynamic_cast<LineEditorWindow*>(editor.get())) e->setProfile(profile);
    ShowModal(*editor);
}

QString SettlementText(const QString& footerTotal, bool signless) {
    if (footerTotal.trimmed().isEmpty()) return QStringLiteral("0");
    if (!signless) return footerTotal;
    const std::optional<double> total = ReadDecimal(footerTotal);
    if (!total || *total > 0) return footerTotal;
    return *total == 0 ? QStringLiteral("0") : GeneralNumber(-*total);
}

/*
 * Links a field combo to the search text box. restore() selects the field saved in the [CHAXUN]
 * section without writing it back, and each later change saves the choice, clears the box and
 * focuses it. The box accepts only digits while the id item is selected. WholeNumber and
 * TextCondition turn the typed text into a bound value and a condition.
 */
#include "masterdata/listsearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "rules/settings.h"
#include "ui/guarded.h"

namespace {
const QString kSection = QStringLiteral("CHAXUN");
}

SearchBar::SearchBar(QComboBox* fields, QLineEdit* text, const QString& iniKey, int idItem)
    : m_fields(fields), m_text(text), m_iniKey(iniKey), m_idItem(idItem) {}

void SearchBar::restore() {
    // setCurrentIndex below emits the change signal; the flag makes fieldChanged skip saving,
    // clearing and focusing during this call.
    m_restoring = true;
    const IniFile ini = ConfigIni();
    const QString field = ini.exists() ? ini.readString(kSection, m_iniKey) : QString();
    // A missing file, an empty entry or text that is no longer in the combo all fall back to item
    // 0.
    const int item = field.isEmpty() ? -1 : m_fields->findText(field);
    m_fields->setCurrentIndex(item < 0 ? 0 : item);
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    applyValidator();
    m_restoring = false;
}

bool SearchBar::onIdItem() const {
    return m_idItem >= 0 && m_fields->currentIndex() == m_idItem;
}

void SearchBar::applyValidator() {
    if (onIdItem()) {
        if (!m_text->validator())
            m_text->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_text));
    } else if (const QValidator* v = m_text->validator()) {
        // The validator is detached before it is deleted, so the box never points to a freed
        // object.
        m_text->setValidator(nullptr);
        delete v;
    }
}

void SearchBar::remember() {
    ConfigIni().writeString(kSection, m_iniKey, m_fields->currentText());
}

void SearchBar::fieldChanged() {
    applyValidator();
    if (m_restoring) return;
    Guarded([&] { remember(); });
    m_text->clear();
    m_text->setFocus();
}

std::optional<qint64> WholeNumber(const QString& text) {
    bool ok = false;
    // Text with non-digits, or a number that overflows qint64, fails and gives nullopt.
    const qint64 n = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString TextCondition(const QString& column, const QString& text, bool like, QVariant& value) {
    // e.g. "ab" with like gives the value "%ab%" and the condition "column like :a".
    value = like ? QStringLiteral("%") + text + QStringLiteral("%") : text;
    return column + (like ? QStringLiteral(" like :a") : QStringLiteral("=:a"));
}

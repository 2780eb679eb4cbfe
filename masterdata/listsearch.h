#pragma once

#include <optional>

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;

// The search bar of the list windows: a combo of fields, whose choice is remembered under [CHAXUN], and a
// text box that takes only digits while the whole-number id field is chosen.
class SearchBar {
public:
    // idItem: the combo item of the id field, -1 when the list has none.
    SearchBar(QComboBox* fields, QLineEdit* text, const QString& iniKey, int idItem = -1);

    // Chooses the remembered field (the first when none is remembered) without remembering it again.
    void restore();
    // The combo's change signal fires during restore() too; a change handler ignores it then.
    bool restoring() const { return m_restoring; }
    void applyValidator();
    // Throws when the setting file cannot be written.
    void remember();
    // The usual change handler: validator, remembered field (a failure shows and the change goes on), an
    // empty box with the focus.
    void fieldChanged();
    bool onIdItem() const;

private:
    QComboBox* m_fields;
    QLineEdit* m_text;
    QString m_iniKey;
    int m_idItem;
    bool m_restoring = false;
};

std::optional<qint64> WholeNumber(const QString& text);

// The condition on column for a typed text: "like" with wildcards around it, or equality. Bound as :a.
QString TextCondition(const QString& column, const QString& text, bool like, QVariant& value);

/*
 * Restricts what the user can type into a line edit by hanging one key filter on it. The filter is
 * a child object found again by its object name, so repeated calls retune the same filter instead
 * of stacking new ones. Whenever the mode is not Any, RestrictBoxKeys also closes input methods,
 * the context menu and drag and drop.
 */
#include "ui/boxkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class KeyFilter : public QObject {
public:
    // Parented to the box, so the filter goes when the box is deleted.
    KeyFilter(QLineEdit* box, BoxKeys keys) : QObject(box), m_keys(keys) { setObjectName(kName); }
    static constexpr const char* kName = "boxkeys";
    void setKeys(BoxKeys keys) { m_keys = keys; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any mode, and every event that is not a key press, go to the default handling untouched.
        if (m_keys == BoxKeys::Any || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        // Backspace and Enter pass in both restricted modes.
        if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
        if (m_keys == BoxKeys::Digits && key >= Qt::Key_0 && key <= Qt::Key_9 && !ke->text().isEmpty() &&
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Keys that would change the text: characters, Delete, and the edit shortcuts (paste, cut, undo).
        const bool printable = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        // Returning true swallows the key, and moving keys such as arrows or Tab fall through as
        // false. In Digits mode "7" passes above, while "a" or Ctrl+V is swallowed here.
        const bool edits = printable || key == Qt::Key_Delete ||
                           ke->matches(QKeySequence::Paste) || ke->matches(QKeySequence::Cut) ||
                           ke->matches(QKeySequence::Undo) || ke->matches(QKeySequence::Redo) ||
                           ke->matches(QKeySequence::DeleteEndOfWord) ||
                           ke->matches(QKeySequence::DeleteStartOfWord) || ke->matches(QKeySequence::DeleteEndOfLine);
        return edits;
    }

private:
    BoxKeys m_keys;
};

} // namespace

void RestrictBoxKeys(QLineEdit* box, BoxKeys keys) {
    // Only direct children are searched, by the filter's fixed name.
    auto* filter = static_cast<KeyFilter*>(box->findChild<QObject*>(QLatin1String(KeyFilter::kName),
                                                                    Qt::FindDirectChildrenOnly));
    if (!filter) {
        filter = new KeyFilter(box, keys);
        box->installEventFilter(filter);
    }
    filter->setKeys(keys);
    const bool free = keys == BoxKeys::Any;
    box->setAttribute(Qt::WA_InputMethodEnabled, free);
    box->setContextMenuPolicy(free ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    box->setDragEnabled(free);
    box->setAcceptDrops(free);
}

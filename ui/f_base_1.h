#pragma once

#include <QDialog>

#include "ui/picks.h"

// The base of the dialogs, pickers, editors and report windows: a fixed frame, "宋体" 12 pixels, and key
// preview — the window sees every key before its controls (FormKeyDown); Esc closes it.
class Tt_base_1 : public QDialog {
    Q_OBJECT
public:
    explicit Tt_base_1(QWidget* parent = nullptr);
    ~Tt_base_1() override;

    // Set key to 0 to swallow it. Descendants call the base first, then map their own keys.
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void setVisible(bool visible) override;

protected:
    // Points a member at the control of its name that the pattern a window derives from has built.
    template <class T> void adopt(T*& member, const char* name) {
        member = findChild<T*>(QLatin1String(name));
        Q_ASSERT(member);
    }
    // Enter in a text box moves to the next box, where a window wants it.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_enterMovesFocus = false;
    QSize m_designSize;
};

// A window's named member, as the pattern built it: NAMED(btn5).
#define NAMED(member) adopt(member, #member)

// Opens the program's help file through the desktop; nothing happens when it is missing.
void OpenHelpFile();

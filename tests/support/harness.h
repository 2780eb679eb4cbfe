#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/database.h"
#include "platform/desktop.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "support/fakedevices.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

// Every message box and question the program would have shown; questions answer from a script.
class RecordingMessages : public MessageService {
public:
    struct Entry {
        QString kind; // "message", "box", "yesno", "okcancel", "save", "open", "folder"
        QString text;
        QString caption;
        MsgIcon icon = MsgIcon::None;
    };

    QList<Entry> entries;
    QList<bool> answers;         // for yes/no and OK/Cancel, in order
    QStringList fileAnswers;     // for the file and folder choices, in order
    QStringList filterAnswers;   // the filter chosen in each save dialog, in order; else its first filter

    QStringList texts() const;
    QString last() const { return entries.isEmpty() ? QString() : entries.last().text; }
    void clear() { entries.clear(); }

    void showMessage(const QString& text) override;
    void messageBox(const QString& text, const QString& caption, MsgIcon icon) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    bool askOkCancel(const QString& text, const QString& caption) override;
    SaveChoice saveFileName(const QString& caption, const QString& dir, const QString& filter,
                            const QString& defaultSuffix) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;

private:
    bool answer(const QString& kind, const QString& text, const QString& caption);
    QString fileAnswer(const QString& kind, const QString& caption);
};

// Checks one recorded captioned box.
void ExpectBox(const RecordingMessages::Entry& entry, const QString& text, const QString& caption, MsgIcon icon);

// What a test does when a window of a class is opened modally; windows opened without a handler fail the test.
class ScriptedModals : public ModalScript {
public:
    QStringList opened; // class names, in order

    void on(const QString& className, std::function<void(QDialog&)> handler) { m_handlers[className] = handler; }
    template <class T> void on(std::function<void(T&)> handler) {
        m_handlers[QString::fromLatin1(T::staticMetaObject.className())] = [handler](QDialog& d) {
            handler(static_cast<T&>(d));
        };
    }
    // Opens of this class are allowed and simply closed.
    void allow(const QString& className) { on(className, [](QDialog&) {}); }
    bool run(QDialog& window) override;

private:
    QHash<QString, std::function<void(QDialog&)>> m_handlers;
};

// Documents, web pages and programs the program asked the desktop to open.
class RecordingDesktop : public Desktop {
public:
    QStringList documents, urls, programs;
    bool openDocument(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QStringList& args) override;
};

// Finds a control by the name the window gives it; fails the test when it is missing.
QWidget* FindControl(QWidget* root, const QString& name);
template <class T> T* Control(QWidget* root, const QString& name) {
    QWidget* w = FindControl(root, name);
    T* t = qobject_cast<T*>(w);
    if (w && !t) ADD_FAILURE() << "control " << name.toStdString() << " has another kind";
    return t;
}

// Sets a text box, combo box, date box or spin box from text, as typing would (its change signals fire).
void SetText(QWidget* root, const QString& name, const QString& text);
QString TextOf(QWidget* root, const QString& name);
void Click(QWidget* root, const QString& name);
void SetChecked(QWidget* root, const QString& name, bool checked);
// Gives the control the focus and presses the key on it, as the user would.
void PressKey(QWidget* root, const QString& name, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
DataGrid* Grid(QWidget* root, const QString& name);
// The press that selects a grid row, then the double click on it, as the user makes them.
void DoubleClickRow(DataGrid* grid, int row, int column = 0);
// Selects and clicks the tree's one node of that name; fails the test unless exactly one has it.
void ClickTreeNode(QTreeWidget* tree, const QString& name);
QString Cell(QWidget* root, const QString& grid, int row, const QString& field);
QString Footer(QWidget* root, const QString& grid, const QString& column);

// A window beneath that leaves a period in its pickers dtp1 and dtp2 for the window it opens, as a summary or
// the register does.
class PeriodOpener : public QDialog {
public:
    PeriodOpener(const QDate& from, const QDate& to);
};

// A fresh program folder with a delivered, upgraded database opened on con1, the administrator logged in,
// the clock fixed at 2024-03-31 10:00:00, and recorded messages, modal windows and desktop.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Connection& db();
    QVariant scalar(const QString& sql, const SqlParams& params = {});
    int count(const QString& table, const QString& where = {}, const SqlParams& params = {});
    QString dir() const { return m_dir->path(); }
    QString dbPath() const;
    // Writes config.ini in the program folder from "[SECTION]\nKEY=value" text.
    void writeConfig(const QString& text);
    // Logs in another user (ids of rows in t_user_info).
    void logInAs(int userid);
    // A user with exactly these rights.
    int addUser(const QString& name, const QStringList& rights = {});
    // Points HOME at dir()/home until the test ends: the default backup folder lives there.
    void useTestHome();

    RecordingMessages msgs;
    ScriptedModals modals;
    RecordingDesktop desktop;
    // No test reaches a real printer, port, customer display or sound card unless it asks for one.
    FakeDevices devices;
    FakeDisplay display;
    FakeSound sound;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<QByteArray> m_home;
};

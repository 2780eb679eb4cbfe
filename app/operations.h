#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>

#include "rules/rights.h"
#include "ui/openers.h"

class QWidget;

// One operation of the main window: the right it checks, the mode value it sets and the window it opens.
struct Operation : WindowAction {
    QString handler; // "N103Click"
    QStringList
        entries; // object names of the menu items and buttons that run it; empty for those no control runs
    bool adminBypass = false; // the administrator opens it without a check
};

enum class EntryPlace { Menu, Toolbar, MasterRow, PageButton, ReportList, ReportCentre };

// A menu item or button of the main window: where it stands, its caption and the handler it runs, which is an
// operation's or one of the main window's own. The main window builds its menus and buttons from these.
struct MainEntry {
    EntryPlace place = EntryPlace::Menu;
    QString group = {};   // the menu's title ("[A]系统维护") or the report-centre group ("综合")
    QString name = {};    // object name ("N103", "btn34"); empty: a separator of a menu or of the toolbar
    QString caption = {}; // as on screen; report-centre captions without their brackets
    QString handler = {}; // "N103Click"; an item whose handler exists nowhere does nothing (使用帮助)
    QPoint at = {};  // master row: (left, top); report centre: (column 0-2, row within its group)
    int width = 0;   // toolbar: the designed width
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // the picture of a toolbar, master-row or page button
};
// Every menu item and button of the main window, in the order they are built.
const QList<MainEntry>& MainEntries();

// Every operation of the main window, including those that no control runs.
const QList<Operation>& Operations();
const Operation* FindOperation(const QString& handler);
// The operation an entry (menu item or button object name) runs, or nullptr.
const Operation* OperationOfEntry(const QString& entry);

// Runs an operation: the rights check (refusal text on a plain message box), the mode value, then the window
// opened modally by opener. A database failure is shown and nothing opens. True when the window was opened.
bool RunOperation(const QString& handler, QWidget* opener);

// Starts the program a setting of [CONFIG] names (program and arguments, split without a shell).
void StartConfiguredProgram(const QString& key, const QString& defaultCommand);
void StartTextEditor();
void StartClockSettings();

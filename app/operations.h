#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QWidget;

// The usage notes a function window shows in the tip area of the main window while it is open.
struct TipPanel {
    QString name;    // object name, e.g. "rzgrpbx6"
    QString caption; // the function's name
    QString lines;   // one to four numbered lines
};

// All 37 tip panels.
const QList<TipPanel>& TipPanels();

// Creates the hidden tip panels inside the tip area (the main window does this once); the functions below
// work in the tip area built last, for as long as it lives.
void BuildTipPanels(QWidget* area);

// Brings a window's tip panel to the front of the tip area, or hides it again, which uncovers the panel shown
// before it (or the notice box). Nothing happens while no tip area exists.
void ShowTipPanel(const QString& name);
void HideTipPanel(const QString& name);
// The panel a window shows while it is visible: shown on every show, hidden on every hide.
void AttachTipPanel(QWidget* window, const QString& name);

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// One action of the data initialisation: its texts and the statements it runs, in order, in one transaction.
struct InitAction {
    QString button; // control name of its button
    QString caption;
    QString confirm;
    QString wait;
    QString logText; // czzy; an action over a period adds the period
    QString success;
    QString failure;
    // kInitLogRow stands where the action's own row of t_log is written. :a is the name kept, or the period's
    // start (with :b its end) in an action over a period.
    QStringList statements;
    QString kept;
    bool dated = false;
};

inline const QString kInitLogRow = QStringLiteral("insert into t_log (czrq,userid,czzy) values (:czrq,:userid,:czzy)");

// The thirteen actions, in the order of the window's buttons.
const QList<InitAction>& InitActions();
const InitAction* FindInitAction(const QString& button);

// czzy of the action: its text, with "起止:" from "-终止" to for an action over a period.
QString InitLogText(const InitAction& action, const QDateTime& from, const QDateTime& to);

// Runs the action in one transaction, its row of t_log included (now, to the second, for userid); a failure
// rolls everything back and throws.
void RunInitAction(Connection& con, const InitAction& action, const QDateTime& from, const QDateTime& to,
                   int userid);

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The actions of the data initialisation: all business data, the four master files, the document lines of a
// period by business family, and the stock balances emptied or rid of their rows of quantity 0.
enum class InitActionId {
    System,
    Goods,
    Partners,
    Users,
    Members,
    PurchaseLines,
    SaleLines,
    StockTakeLines,
    GainLines,
    StockStatus,
    ZeroStockStatus,
    StockSpread,
    ZeroStockSpread,
};

// One action of the data initialisation: its texts and the statements it runs, in order, in one transaction.
struct InitAction {
    InitActionId id;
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

// The thirteen actions, in the order the window lists them.
const QList<InitAction>& InitActions();

// czzy of the action: its text, with "起止:" from "-终止" to for an action over a period.
QString InitLogText(const InitAction& action, const QDateTime& from, const QDateTime& to);

// Runs the action in one transaction, its row of t_log included (now, to the second, for userid); a failure
// rolls everything back and throws.
void RunInitAction(Connection& con, const InitAction& action, const QDateTime& from, const QDateTime& to,
                   int userid);

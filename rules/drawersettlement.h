#pragma once

#include <QDateTime>
#include <QString>

class Connection;

// The unsettled retail tickets and returns (qxjb false) summed for the drawer settlement, with the drawer
// balance the latest settlement left.
struct DrawerTakings {
    double discount = 0;  // yhje
    double rounding = 0;  // mlje
    double cash = 0;      // xjje: the takings; a return's refund counts negative
    double bankCard = 0;  // ylje
    double tendered = 0;  // ssje
    double change = 0;    // zlje
    double wallet = 0;    // czje
    double customers = 0; // kdsl
    // The highest unsettled document number; with none, the cut-off of the latest settlement.
    qint64 cutoff = 0;
    bool settingsRow = false;   // t_jbsz has its row
    double previousBalance = 0; // QIANXIANGYUE, 0 without the row
};
DrawerTakings ReadDrawerTakings(Connection& con);

// One settlement as the cashier confirms it.
struct DrawerSettlement {
    DrawerTakings takings;
    double previousBalance = 0; // 上次结余
    double paidOut = 0;         // 本次出款
    double paidIn = 0;          // 本次入款
    double balance = 0;         // 钱箱结余
    QString remark;
};

// In one transaction: the settlement row of t_qxjb at the time given, every retail document unsettled at
// this moment marked with it (also one posted since the sums were read), and the settings row's drawer
// balance and cut-off. Throws and leaves everything as it was on any failure.
void SettleDrawer(Connection& con, const DrawerSettlement& s, const QDateTime& at);

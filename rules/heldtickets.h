#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/database.h"

// What a held ticket keeps of the counter beside its lines.
struct HeldHeader {
    QString card;
    QString strategy;
    QString salesperson;
};

// The held tickets t_sale_gdqd: the counter's open ticket t_sale parked under its hold time, the key of a held
// ticket, and brought back. Each move runs in one transaction, so lines are never in both tables or in none.
class HeldTickets {
public:
    explicit HeldTickets(Connection& con) : m_con(con) {}

    // Moves every line of the ticket under the time now, to the second; a second another held ticket has
    // already taken gives the next free one, so two holds never merge. Nothing when the ticket has no line.
    std::optional<QDateTime> hold(const HeldHeader& header, const QDateTime& now);
    // Appends the lines held at that time to the ticket, after any it has, and deletes them.
    void recall(const QDateTime& held);

private:
    Connection& m_con;
};

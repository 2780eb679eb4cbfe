#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/progress.h"

class Connection;
class DataSet;
class QDate;

// The birthday list on a data set: members whose birth date has the month and day of today, tomorrow or the
// day after, whatever the year.
void ReopenBirthdayList(DataSet& query, const QDate& today);

// One row of the member ledger t_member_gz; empty values stay null.
struct LedgerRow {
    QString card;
    QString cznr;
    QVariant xfjf;
    QVariant xfqb;
    QVariant xcard;
    QVariant total;
    QVariant dhzp;
};
// What a row made by a posted document adds: its amount, number and remark, and the posting's entry time.
struct LedgerDocument {
    QVariant amount;
    QVariant bseqid;
    QVariant bz;
    QDateTime when; // invalid: now
};
// Appends the row with its time and the current user.
void AppendLedger(Connection& con, const LedgerRow& row, const LedgerDocument& document = {});

// What one operation adds to a card: points (jf) and wallet money (dzqb). A side left unset is not touched
// and stays empty in the ledger row.
struct WalletMove {
    std::optional<double> points;
    std::optional<double> wallet;
    bool topUp = false; // counts in the card's top-ups (czcs)
};

enum class TransferRefusal { None, NoSource, NoTarget, SameCard };

// The wallet and points of the member cards, with their ledger rows: what the member windows, and the
// counter, call. Each operation is one transaction on its connection that changes t_member and writes the
// ledger, and throws AppError, with nothing written, when a step fails. New balances are kept to six places.
// The caller checks its boxes and asks its questions first.
class MemberWallet {
public:
    explicit MemberWallet(Connection& con) : m_con(con) {}

    // Top-up, points adjustment, cash reward or points into the wallet: one ledger row named event. False,
    // with nothing written, when there is no such card.
    bool book(const QString& card, const QString& event, const WalletMove& move) const;

    // Whether everything on the source card may move onto the target card.
    TransferRefusal checkTransfer(const QString& source, const QString& target) const;
    // Moves what the source card holds now onto the target card: a ledger row on each, the source's naming
    // the target, and the source emptied. Throws "数值超出范围" when the target cannot keep the sums.
    TransferRefusal transfer(const QString& source, const QString& target, const QString& event) const;

    // A gift redeemed: the points are charged once, whatever the quantity, and may go below zero, and count as
    // used; the ledger row "积分兑换礼品" with quantity and gift; the catalogue's count out and cost grow when it
    // holds the gift (a gift typed by hand is redeemed all the same). False when there is no such card.
    // The progress hears "正在处理兑换数据！请稍候..." while it runs.
    bool redeemGift(const QString& card, double points, double quantity, const QString& gift,
                    const Progress& progress = {}) const;

private:
    Connection& m_con;
};

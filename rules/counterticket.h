#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/database.h"
#include "rules/retailprice.h"

// The counter's lookup modes, in the order of its combo box.
const QStringList& CounterLookupModes();
enum CounterLookupMode { kByBarcode = 0, kByPinyin = 1, kByName = 2, kByOwnCode = 3, kByGoodsId = 4 };

// The stock-by-store window's search as the counter's goods lookup, by the lookup mode (the combo's text)
// and the code; nothing when no mode is chosen. Rows of any quantity are found, none and below none too.
struct StockLookup {
    QString sql;
    SqlParams params;
};
std::optional<StockLookup> CounterStockLookup(const QString& lookupMode, const QString& code);

// A pick in that lookup as the counter shows it: the goods and warehouse 加入零售单 adds, the price box's text
// (two decimals, "0" without a price row) and the message line that says what the price follows.
struct LookupPick {
    qint64 goodsid = 0;
    QString store;
    QString price;
    QString message;
};
LookupPick PriceLookupPick(Connection& con, qint64 goodsid, const QString& store, const QString& goods,
                           const QString& strategy, const QString& card);

// 共计 and 品规 of the counter: the sums of the ticket's amounts and quantities as the grid's footer shows
// them ("0.00"), "0" for an empty ticket.
struct TicketTotals {
    QString amount;
    QString quantity;
};
TicketTotals CounterTotals(const DataSet& ticket);

// A member as the counter's boxes show it: numbers in their shortest decimal form, a missing discount as 100.
struct CounterMember {
    QString name;
    QString level;
    QString card;
    QString points;
    QString discount;
};
// The first member of exactly that name, or of that card; nothing for an empty text or no member.
std::optional<CounterMember> MemberByName(Connection& con, const QString& name);
std::optional<CounterMember> MemberByCard(Connection& con, const QString& card);

// The counter's boxes the code box's Enter reads.
struct ScanInput {
    QString code;
    QString strategy;
    QString card;
    QString lookupMode; // the combo's text
};

enum class ScanStep {
    Added,           // a line was appended and shown on the customer display
    NoStrategy,      // the strategy box is empty: it gets the cursor
    UnknownStrategy, // no such strategy: the box is emptied and gets the cursor
    Lookup,          // no scanner, or another lookup mode: the stock-by-store window looks the code up
    NotInStock,      // refused; the code stays selected for the next try
    NoGoods,         // the stock row's goods is gone: nothing added, nothing said
    SaleForbidden,   // refused; the code stays selected
};

struct ScanResult {
    ScanStep step = ScanStep::NoGoods;
    QString message; // the refusal shown, empty when none
    RetailPrice price;
};

// The counter's open ticket t_sale, or the open retail return t_sale_ls_th, whose lines carry no warehouse,
// tag price or line discount.
enum class TicketKind { Sale, Return };

// The open ticket t_sale, kept in the database until the checkout, a hold or a void empties it. The lines
// are a data set over "select * from t_sale" (at the counter the shared query sale, which its grid shows);
// its current row is the current line. A line is quickly entered again, so its writes do not wait for the
// disk (QuickCommits); the checkout's posting commits them durably with the sale. The open return works the
// same way over t_sale_ls_th.
class CounterTicket {
public:
    CounterTicket(Connection& con, DataSet& lines, TicketKind kind = TicketKind::Sale)
        : m_con(con), m_lines(lines), m_kind(kind) {}

    // Reads the ticket again.
    void open();
    bool hasLines();
    TicketTotals totals() const { return CounterTotals(m_lines); }
    // The lines; the current row is the current line.
    const DataSet& lines() const { return m_lines; }

    // The code box's Enter on the scanner road: a barcode in stock becomes a line of quantity 1 at once,
    // priced by ResolveRetailPrice; the strategy is checked first on either road.
    ScanResult scan(const ScanInput& input);
    // The add button after a pick: the picked goods with the typed quantity and price and its own remark; a
    // sale also with the warehouse the lookup found and its tag price. False when the goods no longer
    // exists; nothing is added then.
    bool addPicked(qint64 goodsid, const QString& store, double quantity, double price);

    // Spend and save, line by line: each line whose amount reaches over loses off for every whole over in it;
    // its price follows the new amount, its line discount compares that price with the goods' price under
    // the strategy (100 without one, never above 100) and its remark becomes the promotion's. Lines of no
    // quantity are left alone. One transaction.
    void applySpendAndSave(double over, double off, const QString& remark, const QString& strategy);
    // Registers goods that carry no barcode: a new goods item of that name with its "零售价" and "会员价" set
    // to the price. One transaction.
    static void RegisterGoodsWithoutBarcode(Connection& con, const QString& name, double price);
    // The first goods of exactly that name as a line of no warehouse and no tag price; false when there is
    // none.
    bool addByName(const QString& name, double quantity, double price);

    // The current line becomes a gift: price, amount and line discount 0, remark "赠品".
    void makeCurrentGift();
    void deleteCurrent();
    // Empties the ticket.
    void voidAll();

private:
    void ensureOpen();
    // Appends one line from the goods record in m_goods; no tag price leaves bqj empty.
    void append(const QString& store, double price, double quantity, std::optional<double> tag,
                const QString& remark);

    QString table() const;

    Connection& m_con;
    DataSet& m_lines;
    TicketKind m_kind;
    DataSet m_stock{&m_con};
    DataSet m_goods{&m_con};
};

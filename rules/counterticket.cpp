/*
 * Runs the counter's ticket. The lines of a sale live in t_sale and those of the other kind in
 * t_sale_ls_th, and m_lines holds every row of that table for editing. Lines come in from a
 * barcode scan, through scan's chain of checks ending in ResolveRetailPrice and append, or from a
 * picked, named or newly registered goods; each single-line change runs under QuickCommits.
 * applySpendAndSave rewrites prices in one transaction, and voidAll clears the table. Free helpers
 * build the stock query, the pick for a priced goods, the totals and the member lookups.
 */
#include "rules/counterticket.h"

#include <cmath>

#include "data/numbering.h"
#include "platform/format.h"
#include "rules/customerdisplay.h"
#include "rules/pinyin.h"
#include "rules/pricelookup.h"
#include "rules/settings.h"
#include "rules/tablerow.h"

namespace {

// Holds the goods columns that append copies into a line, plus spjx, which scan checks, and bz,
// the line's remark.
const QString kGoods = QStringLiteral(
    "select goodsid, goods, spec, unit, company, color, spjx, bz from t_goods_info where goodsid=:a");

QString Total(const DataSet& ticket, const QString& field) {
    // An empty ticket shows "0"; otherwise the column sum is shown to two places, so amounts 12.5
    // and 3 give "15.50".
    if (ticket.isEmpty()) return QStringLiteral("0");
    const int column = ticket.fieldIndex(field);
    double sum = 0;
    for (int row = 0; row < ticket.recordCount(); ++row)
        sum += ticket.fieldAt(row, column).asFloat();
    return FormatFloat(QStringLiteral("0.00"), sum);
}

std::optional<CounterMember> FirstMember(Connection& con, const char* column, const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    DataSet q(&con);
    // column is spliced into the SQL; the two callers pass only "member" or "card". The lowest
    // rowid wins when several members match.
    q.reopen(QStringLiteral("select member, hydj, card, jf, djzk from t_member where ") + QLatin1String(column) +
                 QStringLiteral("=:a order by rowid limit 1"),
             {{QStringLiteral("a"), key}});
    if (q.isEmpty()) return std::nullopt;
    return CounterMember{q.field(QStringLiteral("member")).asString(), q.field(QStringLiteral("hydj")).asString(),
                         q.field(QStringLiteral("card")).asString(),
                         GeneralNumber(q.field(QStringLiteral("jf")).asFloat()),
                         GeneralNumber(LevelDiscount(q.field(QStringLiteral("djzk"))))};
}

} // namespace

// The order of the list must match kByBarcode…kByGoodsId, because CounterStockLookup and scan
// index into it with those constants.
const QStringList& CounterLookupModes() {
    static const QStringList modes{QStringLiteral("按[条码]精确查询"), QStringLiteral("按[拼音码]模糊查询"),
                                   QStringLiteral("按[商品名称]模糊查询"), QStringLiteral("按[自编码]精确查询"),
                                   QStringLiteral("按[商品代号]精确查询")};
    return modes;
}

std::optional<StockLookup> CounterStockLookup(const QString& lookupMode, const QString& code) {
    const QString all = QStringLiteral("select * from t_store_detail");
    const QString c = code.trimmed();
    const auto by = [&](const char* condition, const QVariant& value) {
        return StockLookup{all + QStringLiteral(" where ") + QLatin1String(condition), {{QStringLiteral("a"), value}}};
    };
    // A mode that is not in the list gives index -1 and no query.
    switch (CounterLookupModes().indexOf(lookupMode.trimmed())) {
    case kByBarcode: return by("tm=:a", c);
    // Pinyin and name match anywhere in the field, so an empty code matches every non-null value.
    case kByPinyin: return by("pym like :a", QLatin1Char('%') + c + QLatin1Char('%'));
    case kByName: return by("goods like :a", QLatin1Char('%') + c + QLatin1Char('%'));
    case kByOwnCode: return by("zbtm=:a", c);
    case kByGoodsId: {
        if (c.isEmpty()) return StockLookup{all, {}};
        // The code box takes digits only in this mode; anything else finds no goods.
        bool numeric = false;
        const qlonglong id = c.toLongLong(&numeric);
        return by("goodsid=:a", numeric ? id : -1);
    }
    default: return std::nullopt;
    }
}

LookupPick PriceLookupPick(Connection& con, qint64 goodsid, const QString& store, const QString& goods,
                           const QString& strategy, const QString& card) {
    const RetailPrice p = ResolveRetailPrice(con, goodsid, strategy, card);
    // The price is shown to two places only when one was resolved, otherwise as "0". The message
    // names the basis, the store and the goods.
    return {goodsid, store, p.priced ? QString::asprintf("%.2f", p.price) : QStringLiteral("0"),
            QStringLiteral("正在按\"") + p.basis + QStringLiteral("\"销售仓库[") + store + QStringLiteral("]的商品：") +
                goods + QStringLiteral("...")};
}

TicketTotals CounterTotals(const DataSet& ticket) {
    return {Total(ticket, QStringLiteral("amount")), Total(ticket, QStringLiteral("total"))};
}

std::optional<CounterMember> MemberByName(Connection& con, const QString& name) {
    return FirstMember(con, "member", name);
}

std::optional<CounterMember> MemberByCard(Connection& con, const QString& card) {
    return FirstMember(con, "card", card.trimmed());
}

QString CounterTicket::table() const {
    return m_kind == TicketKind::Sale ? QStringLiteral("t_sale") : QStringLiteral("t_sale_ls_th");
}

void CounterTicket::open() { m_lines.reopen(QStringLiteral("select * from ") + table()); }

void CounterTicket::ensureOpen() {
    // A dataset that is closed or read-only is reopened over the whole table.
    if (!m_lines.active() || !m_lines.editable()) open();
}

bool CounterTicket::hasLines() {
    ensureOpen();
    return !m_lines.isEmpty();
}

ScanResult CounterTicket::scan(const ScanInput& input) {
    ScanResult r;
    const QString strategy = input.strategy.trimmed();
    if (strategy.isEmpty()) {
        r.step = ScanStep::NoStrategy;
        r.message = QStringLiteral("请选择准确的销售[价格策略]");
        return r;
    }
    if (!PriceStrategyExists(m_con, strategy)) {
        r.step = ScanStep::UnknownStrategy;
        r.message = QStringLiteral("不存在[") + strategy + QStringLiteral("],请选择准确的销售[价格策略]");
        return r;
    }
    const bool scanner = JbszFlag(m_con, QStringLiteral("TIAOMAQIANG"));
    // Without the scanner setting, or in any other mode, the caller does its own lookup.
    if (!scanner || input.lookupMode.trimmed() != CounterLookupModes()[kByBarcode]) {
        r.step = ScanStep::Lookup;
        return r;
    }
    // An empty code would find the goods that have no barcode.
    const QString code = input.code.trimmed();
    if (!code.isEmpty())
        m_stock.reopen(QStringLiteral("select store, goodsid from t_store_detail where tm=:a and total>=1"),
                       {{QStringLiteral("a"), code}});
    if (code.isEmpty() || m_stock.isEmpty()) {
        r.step = ScanStep::NotInStock;
        r.message = QStringLiteral("该条码商品库存不存在,请检查\"条码输入\"或[商品信息]或库存数量是否充足!");
        return r;
    }
    const QString store = m_stock.field(QStringLiteral("store")).asString();
    const qint64 goodsid = m_stock.field(QStringLiteral("goodsid")).asLargeInt();
    m_goods.reopen(kGoods, {{QStringLiteral("a"), goodsid}});
    if (m_goods.isEmpty()) {
        r.step = ScanStep::NoGoods;
        return r;
    }
    // A forbidden goods stops here, before any price is resolved or any line is added.
    if (m_goods.field(QStringLiteral("spjx")).asBoolean()) {
        r.step = ScanStep::SaleForbidden;
        r.message = QStringLiteral("商品:") + m_goods.field(QStringLiteral("goods")).asString() +
                    QStringLiteral("已禁销");
        return r;
    }
    r.price = ResolveRetailPrice(m_con, goodsid, strategy, input.card);
    // A scanned goods adds one unit at the resolved price, with the resolution's tag price and its
    // basis as the remark.
    append(store, r.price.price, 1, r.price.tag, r.price.basis);
    r.step = ScanStep::Added;
    ShowOnDisplay(DisplayLamp::Price, GeneralNumber(r.price.price));
    return r;
}

bool CounterTicket::addPicked(qint64 goodsid, const QString& store, double quantity, double price) {
    m_goods.reopen(kGoods, {{QStringLiteral("a"), goodsid}});
    if (m_goods.isEmpty()) return false;
    std::optional<double> tag;
    // Only sales carry a tag price, which is the goods' 零售价 entry; the other kind leaves it unset.
    if (m_kind == TicketKind::Sale) tag = PriceLookup(m_con).price(goodsid, QStringLiteral("零售价"));
    append(store, RoundTo6(price), RoundTo6(quantity), tag, m_goods.field(QStringLiteral("bz")).asString());
    return true;
}

void CounterTicket::append(const QString& store, double price, double quantity, std::optional<double> tag,
                           const QString& remark) {
    // m_goods must already be on the goods to add, because the line's columns are copied from
    // there.
    ensureOpen();
    const QuickCommits quick(m_con);
    m_lines.append();
    m_lines.setField(QStringLiteral("goodsid"), m_goods.field(QStringLiteral("goodsid")).value());
    for (const char* column : {"goods", "spec", "unit", "company", "color"})
        m_lines.setField(QLatin1String(column), m_goods.field(QLatin1String(column)).value());
    // Store, tag price and a full 100 discount are sale-line columns; lines of the other kind get
    // none of them.
    if (m_kind == TicketKind::Sale) {
        m_lines.setField(QStringLiteral("store"), store);
        if (tag) m_lines.setField(QStringLiteral("bqj"), *tag);
        m_lines.setField(QStringLiteral("dpzk"), 100);
    }
    m_lines.setField(QStringLiteral("price"), price);
    m_lines.setField(QStringLiteral("total"), quantity);
    // For example, 3 units at 1.5 give an amount of 4.5, rounded to six places.
    m_lines.setField(QStringLiteral("amount"), RoundTo6(quantity * price));
    m_lines.setField(QStringLiteral("bz"), remark);
    try {
        m_lines.post();
    } catch (...) {
        // Cancelling drops the half-made row, so the dataset is not left in insert state for the
        // next append.
        m_lines.cancel();
        throw;
    }
}

bool CounterTicket::addByName(const QString& name, double quantity, double price) {
    // The trimmed name must match exactly; with duplicates, the lowest rowid wins. The line's
    // store is empty and it has no tag price.
    m_goods.reopen(QStringLiteral("select goodsid, goods, spec, unit, company, color, spjx, bz from t_goods_info "
                                  "where goods=:a order by rowid limit 1"),
                   {{QStringLiteral("a"), name.trimmed()}});
    if (m_goods.isEmpty()) return false;
    append(QString(), RoundTo6(price), RoundTo6(quantity), std::nullopt, m_goods.field(QStringLiteral("bz")).asString());
    return true;
}

void CounterTicket::RegisterGoodsWithoutBarcode(Connection& con, const QString& name, double price) {
    Transaction tx(con);
    // The goods row and both price rows are written inside one transaction, which is committed
    // only after all three.
    const int goodsid = NextGoodsId(con);
    con.insertRow(QStringLiteral("t_goods_info"), {{QStringLiteral("goodsid"), goodsid},
                                                   {QStringLiteral("goods"), name},
                                                   {QStringLiteral("pym"), PinyinInitials(name)}});
    for (const QString& strategy : {QStringLiteral("零售价"), QStringLiteral("会员价")}) {
        // An existing price row for the new id is updated. Otherwise a new row gets the id, the
        // strategy, and the strategy's jgclid from t_price_cl.
        TableRow row =
            TableRow::find(con, QStringLiteral("t_goods_price"), QStringLiteral("goodsid=:a and jgcl=:b"),
                           {{QStringLiteral("a"), goodsid}, {QStringLiteral("b"), strategy}});
        if (!row.exists()) {
            row.set(QStringLiteral("goodsid"), goodsid);
            row.set(QStringLiteral("jgclid"), con.scalar(QStringLiteral("select jgclid from t_price_cl where jgcl=:a"),
                                                         {{QStringLiteral("a"), strategy}}));
            row.set(QStringLiteral("jgcl"), strategy);
        }
        row.set(QStringLiteral("price"), RoundTo6(price));
        row.save();
    }
    tx.commit();
}

void CounterTicket::applySpendAndSave(double over, double off, const QString& remark, const QString& strategy) {
    // Reopened first, so that the loop sees the lines as stored.
    open();
    const PriceLookup prices(m_con);
    try {
        Transaction tx(m_con);
        for (int row = 0; row < m_lines.recordCount(); ++row) {
            m_lines.setCurrentIndex(row);
            const double amount = m_lines.field(QStringLiteral("amount")).asFloat();
            const double quantity = m_lines.field(QStringLiteral("total")).asFloat();
            // Lines with no quantity, or below the threshold, are left as they are.
            if (quantity == 0 || amount < over) continue;
            // off comes off once for each whole multiple of over. An amount of 250 with over 100
            // and off 20 gives 250 − 20×2 = 210, and with 3 units the price is 70.00. amount keeps
            // the unrounded sum.
            const double reduced = amount - off * std::floor(amount / over);
            const double price = RoundTo2(reduced / quantity);
            const std::optional<double> listed =
                prices.find(m_lines.field(QStringLiteral("goodsid")).asLargeInt(), strategy.trimmed());
            double discount = 100;
            // The discount is the new price as a whole percentage of the strategy's listed price,
            // capped at 100: 70 against 75 gives 93. A missing or zero listed price keeps 100.
            if (listed && *listed != 0)
                discount = qMin(100.0, QString::asprintf("%.0f", price / *listed * 100).toDouble());
            m_lines.edit();
            m_lines.setField(QStringLiteral("amount"), reduced);
            m_lines.setField(QStringLiteral("price"), price);
            m_lines.setField(QStringLiteral("dpzk"), discount);
            m_lines.setField(QStringLiteral("bz"), remark);
            m_lines.post();
        }
        tx.commit();
    } catch (...) {
        // The lines on screen follow what the rollback left.
        if (m_lines.state() != DataSet::State::Browse) m_lines.cancel();
        open();
        throw;
    }
    open();
}

void CounterTicket::makeCurrentGift() {
    // Acts on the current line; an empty ticket is left alone.
    ensureOpen();
    if (m_lines.isEmpty()) return;
    const QuickCommits quick(m_con);
    m_lines.edit();
    m_lines.setField(QStringLiteral("price"), 0);
    m_lines.setField(QStringLiteral("amount"), 0);
    m_lines.setField(QStringLiteral("dpzk"), 0);
    // A gift line keeps its quantity, but its price, amount and discount become zero and it is
    // marked 赠品.
    m_lines.setField(QStringLiteral("bz"), QStringLiteral("赠品"));
    try {
        m_lines.post();
    } catch (...) {
        m_lines.cancel();
        throw;
    }
}

void CounterTicket::deleteCurrent() {
    ensureOpen();
    const QuickCommits quick(m_con);
    // Only the current line is removed; an empty ticket does nothing.
    if (!m_lines.isEmpty()) m_lines.remove();
}

void CounterTicket::voidAll() {
    const QuickCommits quick(m_con);
    // Every line is deleted in SQL, bypassing m_lines, which is then reopened empty.
    m_con.execute(QStringLiteral("delete from ") + table());
    open();
}

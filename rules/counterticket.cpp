#include "rules/counterticket.h"

#include "platform/format.h"
#include "rules/customerdisplay.h"
#include "rules/pricelookup.h"

namespace {

const QString kTicket = QStringLiteral("select * from t_sale");
const QString kGoods = QStringLiteral(
    "select goodsid, goods, spec, unit, company, color, spjx, bz from t_goods_info where goodsid=:a");

QString Total(const DataSet& ticket, const QString& field) {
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

const QStringList& CounterLookupModes() {
    static const QStringList modes{QStringLiteral("按[条码]精确查询"), QStringLiteral("按[拼音码]模糊查询"),
                                   QStringLiteral("按[商品名称]模糊查询"), QStringLiteral("按[自编码]精确查询"),
                                   QStringLiteral("按[商品代号]精确查询")};
    return modes;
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

void CounterTicket::open() { m_lines.reopen(kTicket); }

void CounterTicket::ensureOpen() {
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
    if (!m_con.scalar(QStringLiteral("select 1 from t_price_cl where jgcl=:a limit 1"), {{QStringLiteral("a"), strategy}})
             .isValid()) {
        r.step = ScanStep::UnknownStrategy;
        r.message = QStringLiteral("不存在[") + strategy + QStringLiteral("],请选择准确的销售[价格策略]");
        return r;
    }
    const bool scanner =
        m_con.scalar(QStringLiteral("select 1 from t_jbsz where TIAOMAQIANG=true limit 1")).isValid();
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
    if (m_goods.field(QStringLiteral("spjx")).asBoolean()) {
        r.step = ScanStep::SaleForbidden;
        r.message = QStringLiteral("商品:") + m_goods.field(QStringLiteral("goods")).asString() +
                    QStringLiteral("已禁销");
        return r;
    }
    r.price = ResolveRetailPrice(m_con, goodsid, strategy, input.card);
    append(store, r.price.price, 1, r.price.tag, r.price.basis);
    r.step = ScanStep::Added;
    ShowOnDisplay(DisplayLamp::Price, GeneralNumber(r.price.price));
    return r;
}

bool CounterTicket::addPicked(qint64 goodsid, const QString& store, double quantity, double price) {
    m_goods.reopen(kGoods, {{QStringLiteral("a"), goodsid}});
    if (m_goods.isEmpty()) return false;
    const double tag = PriceLookup(m_con).price(goodsid, QStringLiteral("零售价"));
    append(store, RoundTo6(price), RoundTo6(quantity), tag, m_goods.field(QStringLiteral("bz")).asString());
    return true;
}

void CounterTicket::append(const QString& store, double price, double quantity, double tag, const QString& remark) {
    ensureOpen();
    const QuickCommits quick(m_con);
    m_lines.append();
    m_lines.setField(QStringLiteral("goodsid"), m_goods.field(QStringLiteral("goodsid")).value());
    for (const char* column : {"goods", "spec", "unit", "company", "color"})
        m_lines.setField(QLatin1String(column), m_goods.field(QLatin1String(column)).value());
    m_lines.setField(QStringLiteral("store"), store);
    m_lines.setField(QStringLiteral("bqj"), tag);
    m_lines.setField(QStringLiteral("price"), price);
    m_lines.setField(QStringLiteral("total"), quantity);
    m_lines.setField(QStringLiteral("amount"), RoundTo6(quantity * price));
    m_lines.setField(QStringLiteral("dpzk"), 100);
    m_lines.setField(QStringLiteral("bz"), remark);
    try {
        m_lines.post();
    } catch (...) {
        m_lines.cancel();
        throw;
    }
}

void CounterTicket::makeCurrentGift() {
    ensureOpen();
    if (m_lines.isEmpty()) return;
    const QuickCommits quick(m_con);
    m_lines.edit();
    m_lines.setField(QStringLiteral("price"), 0);
    m_lines.setField(QStringLiteral("amount"), 0);
    m_lines.setField(QStringLiteral("dpzk"), 0);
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
    if (!m_lines.isEmpty()) m_lines.remove();
}

void CounterTicket::voidAll() {
    const QuickCommits quick(m_con);
    m_con.execute(QStringLiteral("delete from t_sale"));
    open();
}

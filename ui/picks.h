#pragma once

#include <QString>
#include <optional>
#include <variant>

class QDialog;
class QWidget;

// Pickers hand their choice to the window that opened them (their parent) as one of these results. Each
// carries the mode value it was picked in, which names the opener (goodsinfo_mode, companyinfo_mode, …), so
// the opener knows which of its boxes the choice belongs in. The pickers hand over names as the Parts do:
// openers look partners, nodes and strategies up by name when they save.

// Tt_goods_info, goodsinfo_mode.
struct GoodsPick {
    int mode = 0;
    qint64 id = 0;
    QString name;
    // The default price the mode proposes, as the price box shows it ("12.5", "7.46", "0"); none: the price
    // box keeps what it holds.
    std::optional<QString> price;
};

// Tt_company_info, companyinfo_mode.
struct PartnerPick {
    int mode = 0;
    qint64 id = 0;
    QString name;
};

// Tt_user_info, userinfo_mode.
struct StaffPick {
    int mode = 0;
    qint64 id = 0;
    QString number; // userbh, the staff number one logs in with
    QString name;
};

// Tt_member, member_mode.
struct MemberPick {
    int mode = 0;
    qint64 id = 0;
    QString card;
    QString name;
    QString level;
    double points = 0;
    double discount = 100; // the level's discount percent, 100 for none
};

// Tt_flwh, flwh_mode: a node of a tree; no name when no node was chosen.
struct NodePick {
    int mode = 0;
    std::optional<QString> name;
};

// Tt_price_cl, pricecl_mode: a price strategy; id 0 and no name when the list had none.
struct StrategyPick {
    int mode = 0;
    qint64 id = 0;
    QString name;
};

// Tt_member_dj, memberdj_mode: a member level.
struct LevelPick {
    int mode = 0;
    QString name;
    double discount = 100;
};

// Tt_zp_detail, zpdetail_mode: a gift.
struct GiftPick {
    int mode = 0;
    QString name;
    double points = 0;
    double cost = 0;
};

// Tt_yh_detail, yhdetail_mode: a money account.
struct AccountPick {
    int mode = 0;
    QString name;
};

// Tt_buy_detail as a picker, buydetail_mode: a posted purchase line.
struct PurchaseLinePick {
    int mode = 0;
    qint64 goodsid = 0;
    QString goods;
    QString store;
    double quantity = 0;
};

using Pick = std::variant<GoodsPick, PartnerPick, StaffPick, MemberPick, NodePick, StrategyPick, LevelPick, GiftPick,
                          AccountPick, PurchaseLinePick>;

// What the goods picker asks of its opener before it searches and prices.
struct GoodsQuery {
    int field = -1; // the opener's search combo: 0 条码, 1 拼音码, 2 商品名称, 3 自编码, 4 代号; -1 none chosen
    QString code;   // its code box, trimmed
    QString store;  // its store box, trimmed (the search keeps to it in the modes that say so)
    QString strategy;           // its price strategy, trimmed
    bool lastPurchase = false;  // its "默认最后一次进价" is ticked
    int costBasis = -1;         // its cost-basis combo: 0 平均成本价, 1 最近进价; -1 none
};

// A window that opens pickers. Every base window is one; the defaults read and write the named boxes the
// Parts give each opener by its mode value (cbb3, cxtxtdt4, lbl1, …), so an opener with those boxes needs
// nothing more. An opener that does more when a pick arrives (add the line, look a price up) overrides
// takePick and calls the default first:
//
//     goodsinfo_mode = 4;
//     OpenWindow(QStringLiteral("Tt_goods_info"), this);  // a pick arrives in takePick(GoodsPick{…})
class PickOpener {
public:
    virtual ~PickOpener() = default;

    // The goods picker's search and price inputs. For an id search with an empty code box the box is set
    // to "0" first.
    virtual GoodsQuery goodsQuery(int mode);
    // The purchase line picker's search: the opener's search combo and code box, as they stand.
    virtual GoodsQuery purchaseLineQuery(int mode);
    // The member picker's search text: the opener's member box, trimmed.
    virtual QString memberQuery(int mode);
    // Writes the pick into the boxes its mode names and moves the focus as the mode says.
    virtual void takePick(const Pick& pick);

private:
    QWidget* self();
};

// The text of a named box of the window that opened this one (text boxes, labels, combo boxes, spin and
// date boxes), for the editors that take their input from their opener's boxes.
QString ReadFromOpener(QWidget* opener, const QString& control);

// The window that opened a picker, when it takes picks.
PickOpener* OpenerOf(QWidget* picker);
// Closes the picker and hands the pick to its opener.
void HandOver(QDialog* picker, const Pick& pick);

#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "rules/stockmodel.h"
#include "ui/modes.h"

class QDialog;
class QWidget;

// Pickers and their openers talk through typed values: the opener hands the picker a request (what to search,
// which store rule, what to refuse, how to price, which tree), the picker hands back what was picked, and the
// opener writes its own boxes:
//
//     GoodsPickRequest r = …;                                    // the opener's kind fills the rules,
//     r.code = cxtxtdt4->text().trimmed();                       // its boxes the values
//     if (const std::optional<GoodsPick> p = RunPicker(r, this)) lbl2->setText(QString::number(p->id));
//
// Each request carries the mode value the opener sets for the picker's window (goodsinfo_mode, …): RunPicker
// sets it before the window opens, as every opener sets its mode, but the picker goes by the request. A
// window opened with a mode value alone (the main menu's lists) gets the default request of that mode
// (ui/defaultrequests.cpp), and a picker never writes into its opener.

// What the pickers hand back, each with the mode value the picker was opened in. Names are handed over as the
// openers store them: they look partners, nodes and strategies up by name when they save.

// Tt_goods_info.
struct GoodsPick {
    int mode = 0;
    qint64 id = 0;
    QString name = {};
    // The price the request's price rule proposes, as the price box shows it ("12.5", "7.46", "0"); none: the
    // price box keeps what it holds.
    std::optional<QString> price = {};
};

// Tt_company_info.
struct PartnerPick {
    int mode = 0;
    qint64 id = 0;
    QString name = {};
};

// Tt_user_info.
struct StaffPick {
    int mode = 0;
    qint64 id = 0;
    QString number = {}; // userbh, the staff number one logs in with
    QString name = {};
};

// Tt_member.
struct MemberPick {
    int mode = 0;
    qint64 id = 0;
    QString card = {};
    QString name = {};
    QString level = {};
    double points = 0;
    double discount = 100; // the level's discount percent, 100 for none
};

// Tt_flwh: a node of a tree; no name when no node was chosen (the opener still moves its focus on).
struct NodePick {
    int mode = 0;
    std::optional<QString> name = {};
};

// Tt_price_cl: a price strategy; id 0 and no name when the list had none.
struct StrategyPick {
    int mode = 0;
    qint64 id = 0;
    QString name = {};
};

// Tt_member_dj: a member level.
struct LevelPick {
    int mode = 0;
    QString name = {};
    double discount = 100;
};

// Tt_zp_detail: a gift.
struct GiftPick {
    int mode = 0;
    QString name = {};
    double points = 0;
    double cost = 0;
};

// Tt_yh_detail: a money account.
struct AccountPick {
    int mode = 0;
    QString name = {};
};

// Tt_buy_detail as a picker: a posted purchase line.
struct PurchaseLinePick {
    int mode = 0;
    qint64 goodsid = 0;
    QString goods = {};
    QString store = {};
    double quantity = 0;
};

// Tt_store_fb as the counter's goods lookup: the goods and warehouse the counter adds, the price box's text
// and the message line that says what the price follows (rules/counterticket's LookupPick).
struct StockLookupPick {
    int mode = 0;
    qint64 goodsid = 0;
    QString store = {};
    QString price = {};
    QString message = {};
};

using Pick = std::variant<GoodsPick, PartnerPick, StaffPick, MemberPick, NodePick, StrategyPick, LevelPick,
                          GiftPick, AccountPick, PurchaseLinePick, StockLookupPick>;

// What the openers ask. Each request names its picker window, the mode value it sets and its pick, and gives
// the default request of a mode value for openers that set only that (defined in ui/defaultrequests.cpp;
// none: the window does not pick in that mode). A request carries values, never an opener's controls.

// The search fields of the goods pickers, in the order of the openers' search combos.
enum class GoodsSearch { None = -1, Barcode = 0, Pinyin = 1, Name = 2, OwnCode = 3, Id = 4 };

// What the goods picker refuses to pick: "商品:" + name + the text.
enum class GoodsRefusal {
    PurchaseForbidden, // spjr, "已禁入"
    SaleForbidden,     // spjx, "已禁销"
    Stopped,           // ty, "已停用"
};

enum class GoodsPriceRule {
    None,         // the price box keeps what it holds
    Strategy,     // the goods' price under the strategy, "0" without one
    LastPurchase, // ticked: the latest purchase price (the box keeps its price without one); else "0"
    CostBasis, // 平均成本价: the store's moving average, "%.2f"; 最近进价: the latest purchase price; else
               // "0"
};

struct GoodsPickRequest {
    using Result = GoodsPick;
    static QString window() { return QStringLiteral("Tt_goods_info"); }
    static int& modeValue() { return goodsinfo_mode; }
    static std::optional<GoodsPickRequest> Default(int mode);

    int mode = 0;
    GoodsSearch field = GoodsSearch::None;
    QString code = {}; // trimmed; an id search with an empty code searches "0"
    QString store = {};
    bool storeOnly = false;            // only the goods the store holds
    QList<GoodsRefusal> refusals = {}; // tested in this order
    GoodsPriceRule price = GoodsPriceRule::None;
    QString strategy = {};                 // Strategy
    bool lastPurchase = false;             // LastPurchase: the opener's "默认最后一次进价" is ticked
    CostBasis costBasis = CostBasis::None; // CostBasis, with the store
};

struct PartnerPickRequest {
    using Result = PartnerPick;
    static QString window() { return QStringLiteral("Tt_company_info"); }
    static int& modeValue() { return companyinfo_mode; }
    static std::optional<PartnerPickRequest> Default(int mode);

    int mode = 0;
};

struct StaffPickRequest {
    using Result = StaffPick;
    static QString window() { return QStringLiteral("Tt_user_info"); }
    static int& modeValue() { return userinfo_mode; }
    static std::optional<StaffPickRequest> Default(int mode);

    int mode = 0;
    // Whether the staff upkeep (buttons, department tree, print, export) stays beside the list: only for the
    // documents that pick with modes 1 and 3 to 7; every later opener picks from the list alone.
    bool upkeep() const { return mode == 1 || (mode >= 3 && mode <= 7); }
};

struct MemberPickRequest {
    using Result = MemberPick;
    static QString window() { return QStringLiteral("Tt_member"); }
    static int& modeValue() { return member_mode; }
    static std::optional<MemberPickRequest> Default(int mode);

    int mode = 0;
    QString filter =
        {}; // the opener's member box, trimmed: cards whose name, card, phone, id or pinyin hold it
};

enum class PickTree { Departments, Warehouses, PartnerClasses, GoodsCategories };

struct NodePickRequest {
    using Result = NodePick;
    static QString window() { return QStringLiteral("Tt_flwh"); }
    static int& modeValue() { return flwh_mode; }
    static std::optional<NodePickRequest> Default(int mode);

    int mode = 0;
    PickTree tree = PickTree::Warehouses;
    bool upkeepOnly = false; // the tree is kept, 选择 does nothing (the main menu's warehouse upkeep)
};

struct StrategyPickRequest {
    using Result = StrategyPick;
    static QString window() { return QStringLiteral("Tt_price_cl"); }
    static int& modeValue() { return pricecl_mode; }
    static std::optional<StrategyPickRequest> Default(int mode);

    int mode = 0;
    bool upkeep = false; // the panel that adds, renames and deletes strategies
    // Where the pick is kept as the opener's default strategy ([section] key of config.ini); nothing when
    // empty.
    QString section = {};
    QString key = {};
};

struct LevelPickRequest {
    using Result = LevelPick;
    static QString window() { return QStringLiteral("Tt_member_dj"); }
    static int& modeValue() { return memberdj_mode; }
    static std::optional<LevelPickRequest> Default(int mode);

    int mode = 0;
};

struct GiftPickRequest {
    using Result = GiftPick;
    static QString window() { return QStringLiteral("Tt_zp_detail"); }
    static int& modeValue() { return zpdetail_mode; }
    static std::optional<GiftPickRequest> Default(int mode);

    int mode = 0;
};

struct AccountPickRequest {
    using Result = AccountPick;
    static QString window() { return QStringLiteral("Tt_yh_detail"); }
    static int& modeValue() { return yhdetail_mode; }
    static std::optional<AccountPickRequest> Default(int mode);

    int mode = 0;
};

struct PurchaseLinePickRequest {
    using Result = PurchaseLinePick;
    static QString window() { return QStringLiteral("Tt_buy_detail"); }
    static int& modeValue() { return buydetail_mode; }
    static std::optional<PurchaseLinePickRequest> Default(int mode);

    int mode = 0;
    GoodsSearch field = GoodsSearch::None; // the opener's search combo
    QString code = {};                     // its code box, trimmed
};

struct StockLookupRequest {
    using Result = StockLookupPick;
    static QString window() { return QStringLiteral("Tt_store_fb"); }
    static int& modeValue() { return storefb_mode; }
    static std::optional<StockLookupRequest> Default(int mode);

    int mode = 0;
    // The counter's boxes its search and price read (rules/counterticket's ScanInput).
    QString lookupMode = {}; // the lookup combo's text
    QString code = {};
    QString strategy = {};
    QString card = {};
};

using PickRequest = std::variant<GoodsPickRequest, PartnerPickRequest, StaffPickRequest, MemberPickRequest,
                                 NodePickRequest, StrategyPickRequest, LevelPickRequest, GiftPickRequest,
                                 AccountPickRequest, PurchaseLinePickRequest, StockLookupRequest>;

// The default request of a picker's window, as Picker takes it: the request type's Default for the mode value
// the opener set.
using DefaultRequestFn = std::optional<PickRequest> (*)();
template <class R> std::optional<PickRequest> DefaultRequestOf() {
    if (std::optional<R> r = R::Default(R::modeValue())) return PickRequest(std::move(*r));
    return std::nullopt;
}

// A window that picks for its opener. RunPicker hands it the opener's request before it shows; a window
// opened with a mode value alone works from the default request of that mode.
class Picker {
public:
    explicit Picker(DefaultRequestFn defaults) : m_defaults(defaults) {}
    virtual ~Picker() = default;

    void setRequest(PickRequest request) { m_request = std::move(request); }
    // What this window picks for; none when it does not pick (a list, the upkeep of a tree).
    std::optional<PickRequest> request() const;
    template <class R> std::optional<R> requestAs() const {
        const std::optional<PickRequest> r = request();
        if (const R* typed = r ? std::get_if<R>(&*r) : nullptr) return *typed;
        return std::nullopt;
    }
    // The mode value the request carries, for the pick; 0 without a request.
    int pickMode() const;
    const std::optional<Pick>& picked() const { return m_picked; }

private:
    friend void HandOver(QDialog* picker, const Pick& pick);

    DefaultRequestFn m_defaults;
    std::optional<PickRequest> m_request;
    std::optional<Pick> m_picked;
};

// Closes the picker with its pick, which goes back to RunPicker.
void HandOver(QDialog* picker, const Pick& pick);

// Opens the picker window of a class modally as the opener's child with that request; what was picked,
// nothing when it closed without a pick. A window not in this build says so; while the tests record openings
// instead (SetTargetOpener), the opening is recorded and nothing is picked.
std::optional<Pick> RunPickerWindow(const QString& className, const PickRequest& request, QWidget* opener);

// The same for a typed request: sets the request's mode value, opens its picker, returns its pick.
template <class R> std::optional<typename R::Result> RunPicker(const R& request, QWidget* opener) {
    R::modeValue() = request.mode;
    const std::optional<Pick> pick = RunPickerWindow(R::window(), PickRequest(request), opener);
    if (const auto* typed = pick ? std::get_if<typename R::Result>(&*pick) : nullptr) return *typed;
    return std::nullopt;
}

// The same for a request of any kind.
std::optional<Pick> RunPicker(const PickRequest& request, QWidget* opener);

// The name a pick hands over, for openers that show it in one box: a partner's, a staff member's, a node's
// (none when no node was chosen), a strategy's, an account's, a level's, a gift's.
std::optional<QString> PickedName(const Pick& pick);

// Writes a picked name into one of the opener's own boxes: a text box, a label, a drop-down list (which lists
// the name when it does not yet) or a number box.
void SetPickedText(QWidget* box, const QString& text);

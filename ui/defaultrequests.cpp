// The one table of default requests: what a picker or the line editor does when its opener sets only its mode
// value. Every other opener passes its own request (RunPicker, RunLineEditor) and writes its own boxes.
//
// Who still opens by a mode value alone:
// - the main menu and the list windows' own openers: the lists (no request), and the warehouse upkeep;
// - the counter TFrmLogin and the retail return Tt_sale_ls_th (their TicketEditor). Their requests take their
//   values from their boxes, read here by name, and their picks are written back into the boxes their modes
//   name. To move onto the contracts they pass the requests below through RunPicker and RunLineEditor and
//   write their own boxes from the pick; then their rows here, and the by-name reading and writing, go.
#include "ui/defaultrequests.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/database.h"
#include "ui/lineeditor.h"

namespace {

// --- the counter's and the retail return's boxes, by name ---

QWidget* OpenerControl(QWidget* opener, const QString& name) {
    if (!opener) return nullptr;
    if (opener->objectName() == name) return opener;
    // The picker itself is a child of its opener: its own controls of the same name must not count.
    const QWidget* window = opener->window();
    for (QWidget* w : opener->findChildren<QWidget*>(name))
        if (w->window() == window) return w;
    return nullptr;
}

void WriteToOpener(QWidget* opener, const QString& control, const QString& text) {
    SetPickedText(OpenerControl(opener, control), text);
}

void FocusOpener(QWidget* opener, const QString& control) {
    if (QWidget* w = OpenerControl(opener, control)) w->setFocus(Qt::OtherFocusReason);
}

int OpenerItemIndex(QWidget* opener, const QString& control) {
    if (auto* c = qobject_cast<QComboBox*>(OpenerControl(opener, control))) return c->currentIndex();
    return -1;
}

QString Trimmed(QWidget* opener, const char* control) {
    return ReadFromOpener(opener, QLatin1String(control)).trimmed();
}

// Stored numbers as the boxes show them: 85, 12.5.
QString Plain(double v) {
    return Field(QVariant(v)).asString();
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// goodsinfo_mode, flwh_mode, member_mode, pricecl_mode, userinfo_mode, storefb_mode and xg_mode of the two
// windows.
constexpr int kReturnGoods = 8;
constexpr int kCounterMember = 2, kReturnMember = 3;
constexpr int kCounterStrategy = 3, kReturnStrategy = 4;
constexpr int kCounterStaff = 9, kReturnStaff = 10;
constexpr int kReturnWarehouse = 13;
constexpr int kCounterLookup = 3;
constexpr int kCounterLines = 7, kReturnLines = 8;

// The main menu's warehouse upkeep (flwh_mode 2).
constexpr int kWarehouseUpkeep = 2;

} // namespace

std::optional<GoodsPickRequest> GoodsPickRequest::Default(int mode, QWidget* opener) {
    if (mode != kReturnGoods) return std::nullopt;
    GoodsPickRequest r;
    r.mode = mode;
    r.field = GoodsSearch(OpenerItemIndex(opener, QStringLiteral("cbb1")));
    // The id search with an empty code searches "0", and the code box says so.
    if (r.field == GoodsSearch::Id && Trimmed(opener, "cxtxtdt4").isEmpty())
        WriteToOpener(opener, QStringLiteral("cxtxtdt4"), QStringLiteral("0"));
    r.code = Trimmed(opener, "cxtxtdt4");
    r.refusals = {GoodsRefusal::Stopped};
    r.price = GoodsPriceRule::Strategy;
    r.strategy = Trimmed(opener, "cxtxtdt3");
    return r;
}

std::optional<PartnerPickRequest> PartnerPickRequest::Default(int, QWidget*) {
    return std::nullopt;
}

std::optional<StaffPickRequest> StaffPickRequest::Default(int mode, QWidget*) {
    if (mode != kCounterStaff && mode != kReturnStaff) return std::nullopt;
    return StaffPickRequest{mode, false};
}

std::optional<MemberPickRequest> MemberPickRequest::Default(int mode, QWidget* opener) {
    if (mode != kCounterMember && mode != kReturnMember) return std::nullopt;
    return MemberPickRequest{mode, Trimmed(opener, "cxtxtdt1")};
}

std::optional<NodePickRequest> NodePickRequest::Default(int mode, QWidget*) {
    if (mode == kWarehouseUpkeep) return NodePickRequest{mode, PickTree::Warehouses, true};
    if (mode == kReturnWarehouse) return NodePickRequest{mode, PickTree::Warehouses, false};
    return std::nullopt;
}

std::optional<StrategyPickRequest> StrategyPickRequest::Default(int mode, QWidget*) {
    if (mode == kCounterStrategy)
        return StrategyPickRequest{mode, false, QStringLiteral("SALE"), QStringLiteral("JIAGECELUE")};
    if (mode == kReturnStrategy)
        return StrategyPickRequest{mode, false, QStringLiteral("SALE"), QStringLiteral("THJIAGECELUE")};
    return std::nullopt;
}

std::optional<LevelPickRequest> LevelPickRequest::Default(int, QWidget*) {
    return std::nullopt;
}

std::optional<GiftPickRequest> GiftPickRequest::Default(int, QWidget*) {
    return std::nullopt;
}

std::optional<AccountPickRequest> AccountPickRequest::Default(int, QWidget*) {
    return std::nullopt;
}

std::optional<PurchaseLinePickRequest> PurchaseLinePickRequest::Default(int, QWidget*) {
    return std::nullopt;
}

std::optional<StockLookupRequest> StockLookupRequest::Default(int mode, QWidget*) {
    if (mode != kCounterLookup) return std::nullopt;
    StockLookupRequest r;
    r.mode = mode;
    r.fromCounter = true;
    return r;
}

std::optional<LineEditorProfile> LineEditorProfile::Default(int mode, QWidget* caller) {
    LineEditorProfile p;
    p.mode = mode;
    p.referencePrices = false;
    p.refresh = LineRefresh::AfterMessage;
    if (mode == kCounterLines) {
        p.lines = &Tt_dm::sale;
        p.remark = LineRemark::Discount;
        p.lineStore = true;
        p.strategy = Trimmed(caller, "cxtxtdt3");
        return p;
    }
    if (mode == kReturnLines) {
        p.lines = &Tt_dm::salelsth;
        return p;
    }
    return std::nullopt;
}

void WriteModePick(QWidget* opener, const Pick& pick) {
    const auto write = [opener](const char* box, const QString& text) {
        WriteToOpener(opener, QLatin1String(box), text);
    };
    const auto focus = [opener](const char* box) { FocusOpener(opener, QLatin1String(box)); };
    std::visit(Overloaded{
                   [&](const GoodsPick& p) {
                       if (p.mode != kReturnGoods) return;
                       if (QWidget* message = OpenerControl(opener, QStringLiteral("lbl2"))) message->show();
                       write("lbl2", QStringLiteral("正在入库商品：[") + QString::number(p.id) +
                                         QLatin1Char(']') + p.name + QStringLiteral("..."));
                       write("lbl3", QString::number(p.id));
                       if (p.price) write("cxclcdt2", *p.price);
                       focus("cxclcdt1");
                   },
                   [&](const MemberPick& p) {
                       if (p.mode != kCounterMember && p.mode != kReturnMember) return;
                       write("cxtxtdt1", p.name);
                       write("cxtxtdt6", p.level);
                       write("cxtxtdt7", p.card);
                       write("cxclcdt3", Plain(p.points));
                       write("cxclcdt4", Plain(p.discount));
                       focus("cxtxtdt4");
                   },
                   [&](const StrategyPick& p) {
                       if (p.mode == kCounterStrategy || p.mode == kReturnStrategy) write("cxtxtdt3", p.name);
                   },
                   [&](const StaffPick& p) {
                       if (p.mode != kCounterStaff && p.mode != kReturnStaff) return;
                       write("cxtxtdt5", p.name);
                       focus(p.mode == kCounterStaff ? "cxtxtdt4" : "cxtxtdt3");
                   },
                   [&](const NodePick& p) {
                       if (p.mode != kReturnWarehouse) return;
                       if (p.name) write("cbb2", *p.name);
                       focus("cxtxtdt4");
                   },
                   [](const auto&) {},
               },
               pick);
}

QString ReadFromOpener(QWidget* opener, const QString& control) {
    QWidget* w = OpenerControl(opener, control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return {};
}

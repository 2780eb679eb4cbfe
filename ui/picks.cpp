#include "ui/picks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include "platform/database.h"

namespace {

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
    QWidget* w = OpenerControl(opener, control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            int i = c->findText(text);
            if (i < 0) {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        ds->setValue(text.toDouble());
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(text.toInt());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    }
}

void FocusOpener(QWidget* opener, const QString& control) {
    if (QWidget* w = OpenerControl(opener, control)) w->setFocus(Qt::OtherFocusReason);
}

int OpenerItemIndex(QWidget* opener, const QString& control) {
    if (auto* c = qobject_cast<QComboBox*>(OpenerControl(opener, control))) return c->currentIndex();
    return -1;
}

bool OpenerChecked(QWidget* opener, const QString& control) {
    auto* b = qobject_cast<QAbstractButton*>(OpenerControl(opener, control));
    return b && b->isChecked();
}

void ShowOpenerControl(QWidget* opener, const QString& control) {
    if (QWidget* w = OpenerControl(opener, control)) w->setVisible(true);
}

// The boxes of the windows that open the goods picker, by goodsinfo_mode.
struct GoodsBoxes {
    int mode;
    const char* searchCombo;
    const char* store;        // store box; nullptr: none
    const char* strategy;     // price strategy box
    const char* lastPurchase; // the "默认最后一次进价" check box
    const char* costBasis;    // the cost-basis combo
    const char* messageLabel;
    const char* prefix;
    const char* idLabel;
};

constexpr GoodsBoxes kGoodsBoxes[] = {
    {1, "cbb3", nullptr, nullptr, nullptr, nullptr, "lbl1", "正在入库商品：[", "lbl2"},
    {3, "cbb3", "cbb1", nullptr, "cxchckbx2", nullptr, "lbl1", "正在出库商品：[", "lbl2"},
    {4, "cbb3", "cbb1", "cbb2", nullptr, nullptr, "lbl1", "正在出库商品：[", "lbl2"},
    {5, "cbb3", nullptr, "cbb2", nullptr, nullptr, "lbl1", "正在入库商品：[", "lbl2"},
    {6, "cbb3", "cxtxtdt1", nullptr, nullptr, nullptr, "lbl1", "正在盘点商品：[", "lbl2"},
    {7, "cbb3", "cxtxtdt1", nullptr, nullptr, nullptr, "lbl1", "正在报溢商品：[", "lbl2"},
    {8, "cbb1", nullptr, "cxtxtdt3", nullptr, nullptr, "lbl2", "正在入库商品：[", "lbl3"},
    {9, "cbb3", nullptr, nullptr, nullptr, nullptr, "lbl1", "正在移动商品：[", "lbl2"},
    {10, "cbb3", "cbb1", nullptr, nullptr, "cbb2", "lbl1", "正在处理出库商品：[", "lbl2"},
    {11, "cbb3", "cbb1", nullptr, nullptr, "cbb2", "lbl1", "正在处理入库商品：[", "lbl2"},
    {12, "cbb3", nullptr, nullptr, nullptr, nullptr, "lbl1", "正在处理订单商品：[", "lbl2"},
    {13, "cbb3", nullptr, nullptr, nullptr, nullptr, "lbl1", "正在处理订单商品：[", "lbl2"},
};
constexpr const char* kGoodsCode = "cxtxtdt4";
constexpr const char* kGoodsPrice = "cxclcdt2";
constexpr const char* kGoodsQuantity = "cxclcdt1";
constexpr int kGoodsIdItem = 4;

// The boxes of the staff pickers' openers, by userinfo_mode; 8 is the log-in dialog.
struct StaffBoxes {
    int mode;
    const char* name;
    const char* number; // nullptr: none
    const char* focus;  // nullptr: the focus stays
};

constexpr StaffBoxes kStaffBoxes[] = {
    {1, "cxtxtdt3", nullptr, nullptr},     {3, "cxtxtdt3", nullptr, nullptr},
    {4, "cxtxtdt3", nullptr, nullptr},     {5, "cxtxtdt3", nullptr, nullptr},
    {6, "cxtxtdt3", nullptr, nullptr},     {7, "cxtxtdt3", nullptr, nullptr},
    {8, "lbl3", "cxtxtdt1", "cxtxtdt2"},   {9, "cxtxtdt5", nullptr, "cxtxtdt4"},
    {10, "cxtxtdt5", nullptr, "cxtxtdt3"}, {11, "cxtxtdt3", nullptr, "cxclcdt3"},
    {12, "cxtxtdt3", nullptr, "cxclcdt3"}, {13, "cxtxtdt3", nullptr, "cxtxtdt4"},
    {14, "cxtxtdt3", nullptr, "cxtxtdt2"}, {15, "cxtxtdt3", nullptr, "cxtxtdt2"},
    {16, "cxtxtdt3", nullptr, "cxtxtdt2"}, {17, "cxtxtdt3", nullptr, "cxtxtdt2"},
    {18, "cxtxtdt2", nullptr, "cxtxtdt2"}, {19, "cxtxtdt2", nullptr, "cxtxtdt2"},
    {20, "cxtxtdt2", nullptr, "cxtxtdt2"}, {21, "cxtxtdt2", nullptr, "cxtxtdt2"},
    {22, "cxtxtdt2", nullptr, "cxtxtdt2"}, {23, "cxtxtdt3", nullptr, "cxtxtdt3"},
};

// The box a pick of one name fills and the box that takes the focus then, by the picker's mode.
struct NameBoxes {
    int mode;
    const char* target;
    const char* focus; // nullptr: the focus stays
};

// flwh_mode
constexpr NameBoxes kNodeBoxes[] = {
    {1, "cbb2", nullptr},           {3, "cbb2", nullptr},           {4, "cbb2", nullptr},
    {5, "cbb2", nullptr},           {6, "cbb1", "cxtxtdt4"},        {7, "cbb1", "cxtxtdt4"},
    {8, "cxtxtdt10", "cxclcdt1"},   {9, "cbb1", "cxtxtdt4"},        {10, "cbb1", "cxclcdt1"},
    {11, "cxtxtdt1", "cxtxtdt3"},   {12, "cxtxtdt1", "cxtxtdt3"},   {13, "cbb2", "cxtxtdt4"},
    {14, "cbb1", "cxtxtdt4"},       {15, "cbb1", "cxtxtdt4"},       {16, "cxtxtdt1", "cxtxtdt2"},
    {17, "cxtxtdt2", "cxtxtdt3"},
};

// The strategy box of the price strategy picker's openers, by pricecl_mode.
struct StrategyBoxes {
    int mode;
    const char* name;
    const char* id; // nullptr: none
};

constexpr StrategyBoxes kStrategyBoxes[] = {
    {1, "cbb2", "cxtxtdt4"}, {2, "cbb2", nullptr}, {3, "cxtxtdt3", nullptr},
    {4, "cxtxtdt3", nullptr}, {5, "cbb2", nullptr},
};

// yhdetail_mode
constexpr NameBoxes kAccountBoxes[] = {
    {2, "cxtxtdt5", nullptr},        {3, "cxtxtdt5", nullptr},        {4, "cxtxtdt5", nullptr},
    {5, "cxtxtdt5", nullptr},        {6, "cxtxtdt5", "cxtxtdt3"},     {7, "cxtxtdt5", "cxtxtdt3"},
    {8, "cxtxtdt5", "cxtxtdt4"},     {9, "cxtxtdt5", "cxtxtdt4"},     {10, "cxtxtdt5", "cxclcdt3"},
    {11, "cxtxtdt5", "cxclcdt3"},    {12, "cxtxtdt5", "cxclcdt3"},    {13, "cxtxtdt5", "cxclcdt3"},
    {14, "cxtxtdt1", "cxclcdt1"},    {15, "cxtxtdt5", "cxtxtdt5"},
};

template <class Table, size_t N> const Table* Entry(const Table (&table)[N], int mode) {
    for (const Table& t : table)
        if (t.mode == mode) return &t;
    return nullptr;
}

QString Name(const char* name) {
    return QLatin1String(name);
}

// Stored numbers as the boxes show them: 85, 12.5.
QString Plain(double v) {
    return Field(QVariant(v)).asString();
}

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

QWidget* PickOpener::self() {
    return dynamic_cast<QWidget*>(this);
}

GoodsQuery PickOpener::goodsQuery(int mode) {
    GoodsQuery q;
    const GoodsBoxes* b = Entry(kGoodsBoxes, mode);
    if (!b) return q;
    QWidget* w = self();
    q.field = OpenerItemIndex(w, Name(b->searchCombo));
    if (q.field == kGoodsIdItem && ReadFromOpener(w, Name(kGoodsCode)).trimmed().isEmpty())
        WriteToOpener(w, Name(kGoodsCode), QStringLiteral("0"));
    q.code = ReadFromOpener(w, Name(kGoodsCode)).trimmed();
    if (b->store) q.store = ReadFromOpener(w, Name(b->store)).trimmed();
    if (b->strategy) q.strategy = ReadFromOpener(w, Name(b->strategy)).trimmed();
    if (b->lastPurchase) q.lastPurchase = OpenerChecked(w, Name(b->lastPurchase));
    if (b->costBasis) q.costBasis = OpenerItemIndex(w, Name(b->costBasis));
    return q;
}

GoodsQuery PickOpener::purchaseLineQuery(int mode) {
    GoodsQuery q;
    if (mode != 8) return q;
    q.field = OpenerItemIndex(self(), QStringLiteral("cbb3"));
    q.code = ReadFromOpener(self(), Name(kGoodsCode)).trimmed();
    return q;
}

QString PickOpener::memberQuery(int) {
    return ReadFromOpener(self(), QStringLiteral("cxtxtdt1")).trimmed();
}

void PickOpener::takePick(const Pick& pick) {
    QWidget* w = self();
    const auto write = [w](const char* box, const QString& text) { WriteToOpener(w, Name(box), text); };
    const auto focus = [w](const char* box) {
        if (box) FocusOpener(w, Name(box));
    };
    std::visit(Overloaded{
                   [&](const GoodsPick& p) {
                       const GoodsBoxes* b = Entry(kGoodsBoxes, p.mode);
                       if (!b) return;
                       ShowOpenerControl(w, Name(b->messageLabel));
                       write(b->messageLabel, QString::fromUtf8(b->prefix) + QString::number(p.id) +
                                                  QLatin1Char(']') + p.name + QStringLiteral("..."));
                       write(b->idLabel, QString::number(p.id));
                       if (p.price) write(kGoodsPrice, *p.price);
                       focus(kGoodsQuantity);
                   },
                   [&](const PartnerPick& p) {
                       if (p.mode == 15)
                           write("cxtxtdt13", p.name); // the goods editor's supplier box
                       else if (p.mode == 1 || (p.mode >= 3 && p.mode <= 14))
                           write("cxtxtdt1", p.name);
                   },
                   [&](const StaffPick& p) {
                       const StaffBoxes* b = Entry(kStaffBoxes, p.mode);
                       if (!b) return;
                       if (b->number) write(b->number, p.number);
                       write(b->name, p.name);
                       focus(b->focus);
                   },
                   [&](const MemberPick& p) {
                       if (p.mode != 2 && p.mode != 3) return;
                       write("cxtxtdt1", p.name);
                       write("cxtxtdt6", p.level);
                       write("cxtxtdt7", p.card);
                       write("cxclcdt3", Plain(p.points));
                       write("cxclcdt4", Plain(p.discount));
                       focus("cxtxtdt4");
                   },
                   [&](const NodePick& p) {
                       const NameBoxes* b = Entry(kNodeBoxes, p.mode);
                       if (!b) return;
                       if (p.name) write(b->target, *p.name);
                       focus(b->focus);
                   },
                   [&](const StrategyPick& p) {
                       const StrategyBoxes* b = Entry(kStrategyBoxes, p.mode);
                       if (!b) return;
                       write(b->name, p.name);
                       if (b->id) write(b->id, QString::number(p.id));
                   },
                   [&](const LevelPick& p) {
                       if (p.mode != 2) return;
                       write("cbb2", p.name);
                       write("cxclcdt4", QString::number(qRound64(p.discount)));
                       focus("cxtxtdt6");
                   },
                   [&](const AccountPick& p) {
                       const NameBoxes* b = Entry(kAccountBoxes, p.mode);
                       if (!b) return;
                       write(b->target, p.name);
                       focus(b->focus);
                   },
                   [&](const PurchaseLinePick& p) {
                       if (p.mode != 8) return;
                       write("lbl2", QString::number(p.goodsid));
                       write("lbl3", p.store);
                       ShowOpenerControl(w, QStringLiteral("lbl4"));
                       write("lbl4", QStringLiteral("正在调整仓库[") + p.store + QStringLiteral("]的商品：") + p.goods +
                                         QStringLiteral("..."));
                       write(kGoodsQuantity, QString::asprintf("%.2f", p.quantity));
                       focus(kGoodsPrice);
                   },
                   [&](const GiftPick& p) {
                       if (p.mode != 1) return;
                       write("cxtxtdt3", p.name);
                       write("cxclcdt3", Plain(p.points));
                       write("cxclcdt5", Plain(p.cost));
                   },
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

PickOpener* OpenerOf(QWidget* picker) {
    return picker ? dynamic_cast<PickOpener*>(picker->parentWidget()) : nullptr;
}

void HandOver(QDialog* picker, const Pick& pick) {
    PickOpener* opener = OpenerOf(picker);
    picker->accept();
    if (opener) opener->takePick(pick);
}

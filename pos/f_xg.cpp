/*
 * Edits one ticket line in a dialog. Most boxes show the line's goods card read-only, and only
 * price, quantity and remark or discount can be changed. FormShow takes a LineEditorProfile, reads
 * the current row of the profile's dataset on t_dm, loads its goods from t_goods_info and fills
 * the card, the retail and member prices and the stored photo. With a discount remark, leaving the
 * price box recomputes the discount from the strategy price, and leaving the discount box
 * recomputes the price. btn1Click checks the boxes into an EditedLine, saves it with
 * SaveEditedLine and tells the caller before or after the success message, as the profile says.
 */
#include "pos/f_xg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "data/f_dm.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/goodsphoto.h"
#include "rules/lineedit.h"
#include "rules/pricelookup.h"
#include "ui/boxkeys.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/lineeditor.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The strategy names under which PriceLookup::price fills the retail and member price boxes.
const QString kRetail = QStringLiteral("零售价");
const QString kMember = QStringLiteral("会员价");

// Two decimals: 12.5 shows as 12.50.
QString Money(double value) {
    return FormatFloat(QStringLiteral("0.00"), value);
}

// A read-only box of the goods card.
QLineEdit* CardBox(const char* name, QWidget* parent, const QString& text = {}) {
    QLineEdit* box = formrows::Box(name, parent);
    box->setText(text);
    formrows::ShowOnly(box);
    return box;
}

QCheckBox* CardCheck(const char* name, const QString& caption, QWidget* parent) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    // Disabled, so the goods' flag is shown but cannot be changed here.
    check->setEnabled(false);
    return check;
}

// A group of the card on its page, laid out as a grid of two captioned columns.
QGridLayout* CardGroup(const QString& title, QWidget* page) {
    auto* group = new QGroupBox(title, page);
    // The page must already have a layout; the constructor gives both pages a QVBoxLayout before
    // any group is added.
    page->layout()->addWidget(group);
    return new QGridLayout(group);
}

} // namespace

Tt_xg::Tt_xg(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_xg"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(600, 560);
    auto* root = new QVBoxLayout(this);

    cxpgcntrl1 = new QTabWidget(this);
    cxpgcntrl1->setObjectName(QStringLiteral("cxpgcntrl1"));
    auto* basic = new QWidget(cxpgcntrl1);
    basic->setObjectName(QStringLiteral("cxtbsht1"));
    new QVBoxLayout(basic);
    auto* extra = new QWidget(cxpgcntrl1);
    extra->setObjectName(QStringLiteral("cxtbsht2"));
    new QVBoxLayout(extra);
    cxpgcntrl1->addTab(basic, QStringLiteral("基本信息"));
    cxpgcntrl1->addTab(extra, QStringLiteral("辅助信息"));
    root->addWidget(cxpgcntrl1, 1);

    using formrows::Place;
    QGridLayout* g = CardGroup(QStringLiteral("基础项目"), basic);
    // The grid's parent widget is the new group box, so the boxes below are children of that
    // group.
    QWidget* p = g->parentWidget();
    cxtxtdt1 = CardBox("cxtxtdt1", p);
    cbb2 = formrows::Combo("cbb2", p);
    // The class is shown only; the line's goods class cannot be changed here.
    cbb2->setEnabled(false);
    Place(g, 0, 0, QStringLiteral("商品名称"), formrows::Required(cxtxtdt1));
    Place(g, 0, 1, QStringLiteral("分类"), formrows::Required(cbb2));
    Place(g, 1, 0, QStringLiteral("规格型号"), cxtxtdt2 = CardBox("cxtxtdt2", p));
    Place(g, 1, 1, QStringLiteral("条码"), cxtxtdt6 = CardBox("cxtxtdt6", p));
    Place(g, 2, 0, QStringLiteral("单位"), cxtxtdt4 = CardBox("cxtxtdt4", p));
    Place(g, 2, 1, QStringLiteral("自编码"), cxtxtdt7 = CardBox("cxtxtdt7", p));
    Place(g, 3, 0, QStringLiteral("厂家/产地"), cxtxtdt5 = CardBox("cxtxtdt5", p));
    Place(g, 3, 1, QStringLiteral("颜色"), cxtxtdt8 = CardBox("cxtxtdt8", p));

    g = CardGroup(QStringLiteral("库存量控制"), basic);
    p = g->parentWidget();
    Place(g, 0, 0, QStringLiteral("库存上限"), cxclcdt4 = CardBox("cxclcdt4", p, QStringLiteral("0")));
    Place(g, 0, 1, QStringLiteral("库存下限"), cxclcdt5 = CardBox("cxclcdt5", p, QStringLiteral("0")));
    g->addWidget(cxchckbx4 = CardCheck("cxchckbx4", QStringLiteral("启用积分"), p), 1, 1);
    // Checked until FormShow sets it from the goods' dpjfqy.
    cxchckbx4->setChecked(true);
    auto* points = new QHBoxLayout;
    points->addWidget(new QLabel(QStringLiteral("单品积分比例:每销售一个单位商品积"), p));
    points->addWidget(cxtxtdt12 = CardBox("cxtxtdt12", p));
    points->addWidget(new QLabel(QStringLiteral("分"), p));
    g->addLayout(points, 1, 2, 1, 2);

    g = CardGroup(QStringLiteral("其它项目"), basic);
    p = g->parentWidget();
    g->addWidget(cxchckbx1 = CardCheck("cxchckbx1", QStringLiteral("禁入"), p), 0, 1);
    g->addWidget(cxchckbx2 = CardCheck("cxchckbx2", QStringLiteral("禁销"), p), 0, 2);
    g->addWidget(cxchckbx3 = CardCheck("cxchckbx3", QStringLiteral("负库存销售"), p), 0, 3);
    // Hidden, yet FormShow still fills it from fkc.
    cxchckbx3->hide();
    Place(g, 1, 0, QStringLiteral("货架编号"), cxtxtdt11 = CardBox("cxtxtdt11", p));

    g = CardGroup(QStringLiteral("参考价格与基础价格策略设置"), basic);
    p = g->parentWidget();
    Place(g, 0, 0, QStringLiteral("参考进价"), cxclcdt10 = CardBox("cxclcdt10", p, QStringLiteral("0")));
    Place(g, 0, 1, QStringLiteral("参考售价"), cxclcdt11 = CardBox("cxclcdt11", p, QStringLiteral("0")));
    Place(g, 1, 0, QStringLiteral("存放仓库"), cxtxtdt10 = CardBox("cxtxtdt10", p));
    Place(g, 1, 1, QStringLiteral("零售价格"), cxclcdt1 = CardBox("cxclcdt1", p, QStringLiteral("0")));
    Place(g, 2, 0, QStringLiteral("会员价格"), cxclcdt2 = CardBox("cxclcdt2", p, QStringLiteral("0")));
    Place(g, 2, 1, QStringLiteral("提成奖金"), cxclcdt3 = CardBox("cxclcdt3", p, QStringLiteral("0")));

    g = CardGroup(QStringLiteral("修改(可调整项目)"), basic);
    p = g->parentWidget();
    Place(g, 0, 0, QStringLiteral("代号"), cxtxtdt9 = CardBox("cxtxtdt9", p));
    // FormShow sets this caption from the profile's priceCaption. ReadNumberBox in btn1Click uses
    // the caption in its messages.
    lbl1 = Place(g, 0, 1, QStringLiteral("单价"), cxclcdt6 = formrows::Box("cxclcdt6", p));
    lbl1->setObjectName(QStringLiteral("lbl1"));
    Place(g, 1, 0, QStringLiteral("数量"), cxclcdt7 = formrows::Box("cxclcdt7", p));
    // FormShow sets this caption to 折扣 or 备注, and the discount check in btn1Click names the box
    // with it.
    lbl2 = Place(g, 1, 1, QStringLiteral("备注"), cxtxtdt3 = formrows::Box("cxtxtdt3", p));
    lbl2->setObjectName(QStringLiteral("lbl2"));
    cxclcdt6->setText(QStringLiteral("0"));
    cxclcdt7->setText(QStringLiteral("0"));

    auto* photo = new QGroupBox(QStringLiteral("照片预览"), extra);
    extra->layout()->addWidget(photo);
    image1 = new QLabel(photo);
    image1->setObjectName(QStringLiteral("image1"));
    image1->setAlignment(Qt::AlignCenter);
    image1->setScaledContents(true);
    (new QVBoxLayout(photo))->addWidget(image1, 1);

    const formrows::SaveExit buttons = formrows::AddSaveExit(root, this);
    btn1 = buttons.save;
    btn2 = buttons.exit;
    // Enter on a focused button presses it; the boxes pass Enter on themselves (FormKeyDown).
    btn1->setAutoDefault(true);
    btn2->setAutoDefault(true);
    // The tab chain runs only through the editable boxes and the two buttons.
    formrows::ChainTabOrder({cxclcdt6, cxclcdt7, cxtxtdt3, btn1, btn2});

    // Leaving a box for another control of the window; not the window for another one (a message box).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || now->window() != this) return;
        // A move straight from one edited box to the other runs only the exit of the box that was
        // left.
        if (old == cxclcdt6) Guarded([this] { cxclcdt6Exit(); });
        if (old == cxtxtdt3) Guarded([this] { cxtxtdt3Exit(); });
    });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_xg::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // The card is read afresh each time the dialog is shown, under Guarded.
    Guarded([this] { FormShow(); });
}

void Tt_xg::FormShow() {
    const std::optional<LineEditorProfile> m = profile();
    // Without a profile nothing is filled and the focus stays where it was.
    if (!m) return;
    // The box that gets the focus first is the price when the line is priced, and the quantity
    // otherwise.
    QLineEdit* first = m->priced ? cxclcdt6 : cxclcdt7;
    first->setFocus();
    lbl1->setText(m->priceCaption);
    lbl2->setText(m->remark == LineRemark::Discount ? QStringLiteral("折扣") : QStringLiteral("备注"));
    // The discount takes digits only.
    if (m->remark == LineRemark::Discount) RestrictBoxKeys(cxtxtdt3, BoxKeys::Digits);

    const DataSet& lines = t_dm->*(m->lines);
    // Without a current line every value read through line() is an empty Field, goodsid included.
    const bool hasLine = lines.active() && !lines.eof() && lines.currentIndex() >= 0;
    const auto line = [&](const char* column) {
        return hasLine ? lines.field(QLatin1String(column)) : Field();
    };
    DataSet goods(&t_dm->con1, QStringLiteral("select * from t_goods_info where goodsid=:a"));
    goods.setParam(QStringLiteral("a"), line("goodsid").asLargeInt());
    goods.open();
    // Goods that are not found leave the card as it was, with only the captions and focus set, and
    // the first box is not selected.
    if (goods.isEmpty()) return;
    const auto text = [&](const char* column) { return goods.field(QLatin1String(column)).asString(); };
    const auto money = [&](const char* column) { return Money(goods.field(QLatin1String(column)).asFloat()); };
    const auto yes = [&](const char* column) { return goods.field(QLatin1String(column)).asBoolean(); };

    cxtxtdt1->setText(text("goods"));
    cbb2->setEditText(text("class"));
    cxtxtdt2->setText(text("spec"));
    cxtxtdt4->setText(text("unit"));
    cxtxtdt5->setText(text("company"));
    cxtxtdt6->setText(text("tm"));
    // Without lineStore the warehouse box keeps whatever text it had.
    if (m->lineStore) cxtxtdt10->setText(line("store").asString());
    cxclcdt4->setText(money("kcsx"));
    cxclcdt5->setText(money("kcxx"));
    cxchckbx1->setChecked(yes("spjr"));
    cxchckbx2->setChecked(yes("spjx"));
    cxchckbx3->setChecked(yes("fkc"));

    // An unpriced line leaves the price box at its earlier text.
    if (m->priced) cxclcdt6->setText(Money(line("price").asFloat()));
    cxclcdt7->setText(Money(line("total").asFloat()));
    switch (m->remark) {
    case LineRemark::GoodsRemark:
        cxtxtdt3->setText(text("bz"));
        break;
    case LineRemark::Discount:
        // The discount is shown as a whole number from the line's dpzk.
        cxtxtdt3->setText(QString::number(line("dpzk").asLargeInt()));
        break;
    case LineRemark::Empty:
        cxtxtdt3->clear();
        break;
    }

    cxclcdt3->setText(money("jjtc"));
    // Without referencePrices the two reference boxes keep their earlier text.
    if (m->referencePrices) {
        cxclcdt10->setText(money("ckjj"));
        cxclcdt11->setText(money("cksj"));
    }
    cxtxtdt7->setText(text("zbtm"));
    cxtxtdt8->setText(text("color"));
    cxtxtdt9->setText(QString::number(goods.field(QStringLiteral("goodsid")).asLargeInt()));
    cxtxtdt11->setText(text("gtbh"));
    cxtxtdt12->setText(QString::number(goods.field(QStringLiteral("dpjf")).asLargeInt()));
    cxchckbx4->setChecked(yes("dpjfqy"));

    const PriceLookup prices(t_dm->con1);
    const qint64 goodsid = goods.field(QStringLiteral("goodsid")).asLargeInt();
    cxclcdt1->setText(Money(prices.price(goodsid, kRetail)));
    cxclcdt2->setText(Money(prices.price(goodsid, kMember)));

    const GoodsPicture picture = StoredPicture(goods.field(QStringLiteral("jpg")).asBytes(), text("jpgbs"));
    // No stored picture clears the preview, so the photo of an earlier goods does not stay.
    if (picture.isNull())
        image1->clear();
    else
        image1->setPixmap(QPixmap::fromImage(picture.image));

    // Selecting the first box lets typing replace its value at once.
    first->selectAll();
}

void Tt_xg::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (!formrows::IsEnterKey(key)) return;
    QWidget* focus = focusWidget();
    // Enter on the price moves to the quantity and selects it. Enter on quantity or remark moves
    // to the save button, where autoDefault presses it on the next Enter.
    if (focus == cxclcdt6) {
        key = 0;
        cxclcdt7->setFocus();
        cxclcdt7->selectAll();
    } else if (focus == cxclcdt7 || focus == cxtxtdt3) {
        key = 0;
        btn1->setFocus();
    }
}

bool Tt_xg::linksDiscount() const {
    const std::optional<LineEditorProfile> m = profile();
    // The goods id in cxtxtdt9 is filled by FormShow, so no recomputation runs before a goods was
    // loaded.
    return m && m->remark == LineRemark::Discount && !cxtxtdt9->text().isEmpty();
}

std::optional<double> Tt_xg::strategyPrice() {
    // profile() is dereferenced unchecked; both callers call it only after linksDiscount has
    // confirmed a profile.
    return PriceLookup(t_dm->con1).find(cxtxtdt9->text().toLongLong(), profile()->strategy);
}

void Tt_xg::cxtxtdt3Exit() {
    if (!linksDiscount()) return;
    const std::optional<double> sp = strategyPrice();
    if (!sp) return;
    // An empty discount becomes 100 and is selected for retyping before the price is computed from
    // it.
    if (cxtxtdt3->text().isEmpty()) {
        cxtxtdt3->setText(QStringLiteral("100"));
        cxtxtdt3->selectAll();
    }
    // A discount that is no number leaves the price as it is.
    if (const std::optional<double> discount = ReadDecimal(cxtxtdt3->text()))
        cxclcdt6->setText(PriceForDiscount(*discount, *sp));
}

void Tt_xg::cxclcdt6Exit() {
    if (!linksDiscount()) return;
    const std::optional<double> sp = strategyPrice();
    if (!sp) {
        // Without a strategy price no discount can be derived, so the discount is reset to 100 and
        // the price left as typed.
        cxtxtdt3->setText(QStringLiteral("100"));
        return;
    }
    // An empty price becomes 0 before the discount is computed from it.
    if (cxclcdt6->text().isEmpty()) {
        cxclcdt6->setText(QStringLiteral("0"));
        cxclcdt6->selectAll();
    }
    // A price that is no number is refused by the save.
    if (const std::optional<double> price = ReadDecimal(cxclcdt6->text()))
        cxtxtdt3->setText(DiscountForPrice(*price, *sp));
}

void Tt_xg::btn1Click() {
    const std::optional<LineEditorProfile> m = profile();
    if (!m) return;
    // The save leaves the box that has the focus first, so that price and discount match.
    if (QWidget* focus = focusWidget(); focus == cxclcdt6)
        cxclcdt6Exit();
    else if (focus == cxtxtdt3)
        cxtxtdt3Exit();

    EditedLine line;
    // Name, spec, unit and company come from the read-only boxes, so they carry the goods card as
    // FormShow loaded it.
    line.goods = cxtxtdt1->text().trimmed();
    line.spec = cxtxtdt2->text().trimmed();
    line.unit = cxtxtdt4->text().trimmed();
    line.company = cxtxtdt5->text().trimmed();
    if (m->priced) {
        line.price = ReadNumberBox(cxclcdt6, lbl1->text());
        if (!line.price) return;
    }
    const std::optional<double> total = ReadNumberBox(cxclcdt7, QStringLiteral("数量"));
    if (!total) return;
    line.total = *total;
    if (m->remark == LineRemark::Discount) {
        const std::optional<double> discount =
            ReadNumberBox(cxtxtdt3, lbl2->text(), DecimalRule().wholeOnly().within(0, INT_MAX));
        if (!discount) return;
        line.discount = int(*discount);
    } else {
        line.remark = cxtxtdt3->text().trimmed();
    }
    // The amount check applies only to a priced line, and a refusal is reported against the
    // quantity box.
    if (line.price && !AmountFitsBox(*line.price * line.total, cxclcdt7, QStringLiteral("数量"))) return;

    DataSet& lines = t_dm->*(m->lines);
    bool saved = false;
    // saved is set only after SaveEditedLine returns no refusal. A refusal, or a failure caught by
    // GuardedEdit, leaves it false and the dialog open.
    GuardedEdit(lines, [&] {
        if (const std::optional<Refusal> refusal = SaveEditedLine(t_dm->con1, lines, line)) {
            Msg().showMessage(refusal->message);
            return;
        }
        saved = true;
    });
    if (!saved) return;
    LineEditorCaller* caller = LineEditorCallerOf(this);
    // The profile decides whether the caller reloads before or after the success message. Exactly
    // one of the two calls runs.
    if (caller && m->refresh == LineRefresh::BeforeMessage) Guarded([caller] { caller->lineSaved(); });
    Msg().showMessage(QStringLiteral("修改成功！"));
    if (caller && m->refresh == LineRefresh::AfterMessage) Guarded([caller] { caller->lineSaved(); });
    // The focus goes to the exit button, so the next Enter closes the dialog.
    btn2->setFocus();
}

REGISTER_WINDOW(Tt_xg)

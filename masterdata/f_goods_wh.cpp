/*
 * A single dialog for goods items. It adds, changes or copies a goods item in goodswh_mode 1, 2
 * and 3, and posts a stock-in of a possibly new goods item in modes 4 and 5. Each show runs
 * FormShow, which lays the boxes out for the mode and, for an edit or a copy, fills them from the
 * current row of the shared query t_dm->goodsinfo. "保存" first makes sure both basic price
 * strategies exist. It then checks the boxes with checkRequired and readNumbers, and writes the
 * goods row through writeGoods and its two prices through StorePrice, either directly or inside
 * NewGoodsStockIn's posting. The camera and file buttons only set m_picture, which writeGoods
 * stores at the next save. Several steps reopen or append to the shared goodsinfo, so after a
 * failed save it is refreshed.
 */
#include "masterdata/f_goods_wh.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "data/f_dm.h"
#include "masterdata/listlesscombo.h"
#include "data/numbering.h"
#include "platform/camera.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "rules/newgoodsin.h"
#include "rules/pinyin.h"
#include "rules/pricelookup.h"
#include "rules/tablerow.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

using namespace formrows;

namespace {

// The two basic strategy names are themselves the keys. They name rows in t_price_cl, match the
// jgcl column of t_goods_price, and are what PriceLookup is asked for.
const QString kRetail = QStringLiteral("零售价");
const QString kMember = QStringLiteral("会员价");
// Names of the tip panels shown beside the window. m_tipPanel holds the one currently shown, so it
// can be hidden again on hide or when btn4Click switches to the stock-in tip.
const QString kGoodsTip = QStringLiteral("RzGroupBox11");   // 商品信息维护
const QString kStockInTip = QStringLiteral("RzGroupBox12"); // 期初新增

// Starting at "0" lets a box the user never touches read as a number at save.
QLineEdit* NumberBox(const char* name, QWidget* parent) {
    QLineEdit* e = Box(name, parent);
    e->setText(QStringLiteral("0"));
    return e;
}

// The narrow fixed width keeps the picker button as a small square beside the box it fills.
QPushButton* PickerButton(const char* name, const QString& hint, QWidget* parent) {
    QPushButton* b = PickButton(name, parent, hint);
    b->setFixedWidth(24);
    return b;
}

QCheckBox* Check(const char* name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    // The object name is what refuse() looks the control up by.
    c->setObjectName(QLatin1String(name));
    return c;
}

// Always two decimals, rounded: for example 3.456 shows as "3.46" and 5 shows as "5.00".
QString Money2(double v) {
    return QString::number(v, 'f', 2);
}

// Both basic strategies exist after every click of "保存", whatever the checks then say; each is numbered and
// stored together, outside the save's own transaction.
void EnsureBasicStrategies() {
    // Strategies are written on con1, the same connection the goods save and the price lookup use.
    Connection& con = t_dm->con1;
    for (const QString& name : {kRetail, kMember}) {
        Transaction tx(con);
        // An existing name leaves this round before commit, so nothing is numbered for it.
        if (PriceStrategyExists(con, name)) continue;
        InsertRow(con, QStringLiteral("t_price_cl"),
                  {{QStringLiteral("jgclid"), NextPriceStrategyId(con)}, {QStringLiteral("jgcl"), name}});
        tx.commit();
    }
}

// The goods' price under a basic strategy. A new goods item takes over a row its number already has (left
// by goods deleted before); an edited one finds its row by the strategy's number.
void StorePrice(qint64 goodsid, const QString& strategy, double price, bool newGoods) {
    // Runs only after EnsureBasicStrategies has had its chance, so both names normally have a
    // t_price_cl row to give a jgclid.
    const QVariant jgclid = t_dm->con1.scalar(QStringLiteral("select jgclid from t_price_cl where jgcl=:a"),
                                              {{QStringLiteral("a"), strategy}});
    TableRow row = newGoods
                       ? TableRow::find(t_dm->con1, QStringLiteral("t_goods_price"),
                                        QStringLiteral("goodsid=:a and jgcl=:b"),
                                        {{QStringLiteral("a"), goodsid}, {QStringLiteral("b"), strategy}})
                       : TableRow::find(t_dm->con1, QStringLiteral("t_goods_price"),
                                        QStringLiteral("jgclid=:a and goodsid=:b"),
                                        {{QStringLiteral("a"), jgclid}, {QStringLiteral("b"), goodsid}});
    // Only a row that was not found gets its keys. A found row keeps its keys, and only its price
    // below changes.
    if (!row.exists()) {
        row.set(QStringLiteral("goodsid"), goodsid);
        row.set(QStringLiteral("jgclid"), jgclid);
        row.set(QStringLiteral("jgcl"), strategy);
    }
    // The price goes through RoundTo6 whatever digits the box held, and save() writes the row
    // either way.
    row.set(QStringLiteral("price"), RoundTo6(price));
    row.save();
}

// After a rolled-back save the shared goods query may hold rows the database no longer has.
void RefillGoodsQuery() {
    // Refreshed with goodsid as the key column. It is called only from the failure paths of
    // saveGoods, saveStockIn and btn13Click.
    Guarded([] { t_dm->goodsinfo.refresh(QStringLiteral("goodsid")); });
}

} // namespace

// The number boxes as read at a save.
struct Tt_goods_wh::Numbers {
    double ckjj = 0; // 参考进价 / 初始进价
    double cksj = 0; // 参考售价 / 库存数量
    // The prices from the 零售价格 and 会员价格 boxes, stored through StorePrice and not in the goods row.
    double retail = 0;
    double member = 0;
    double jjtc = 0;
    double kcsx = 0;
    double kcxx = 0;
    // 单品积分比例 from cxtxtdt12. readNumbers only lets in a whole number within the range of int.
    int dpjf = 0;
};

Tt_goods_wh::Tt_goods_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_goods_wh"));
    resize(582, 414);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // FormKeyDown below handles Enter itself on the picker boxes, 提成奖金, 供货单位 and the check boxes,
    // and sets the key to 0 there.
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    rzpgcntrl1 = new QTabWidget(this);
    rzpgcntrl1->setObjectName(QStringLiteral("rzpgcntrl1"));
    tbsht1 = new QWidget(rzpgcntrl1);
    tbsht1->setObjectName(QStringLiteral("tbsht1"));
    tbsht2 = new QWidget(rzpgcntrl1);
    tbsht2->setObjectName(QStringLiteral("tbsht2"));
    rzpgcntrl1->addTab(tbsht1, QStringLiteral("基本信息"));
    rzpgcntrl1->addTab(tbsht2, QStringLiteral("图片、辅助信息"));
    root->addWidget(rzpgcntrl1, 1);

    // Page 基本信息.
    auto* page1 = new QVBoxLayout(tbsht1);
    rzgrpbx1 = new QGroupBox(QStringLiteral("基础项目"), tbsht1);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* g1 = new QGridLayout(rzgrpbx1);
    cxtxtdt6 = Box("cxtxtdt6", rzgrpbx1);
    btn4 = PickerButton("btn4", QStringLiteral("查询同条码商品"), rzgrpbx1);
    cxtxtdt1 = Box("cxtxtdt1", rzgrpbx1);
    cxtxtdt2 = Box("cxtxtdt2", rzgrpbx1);
    cxtxtdt4 = Box("cxtxtdt4", rzgrpbx1);
    cxtxtdt8 = Box("cxtxtdt8", rzgrpbx1);
    cxtxtdt5 = Box("cxtxtdt5", rzgrpbx1);
    // The combo is given btn8Click as its callback, the same picker that btn8 opens.
    cbb2 = new ListlessCombo("cbb2", rzgrpbx1, [this] { btn8Click(); });
    // The category comes from its picker only; Backspace empties it.
    cbb2->lineEdit()->setReadOnly(true);
    cbb2->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    btn8 = PickerButton("btn8", QStringLiteral("模糊查询"), rzgrpbx1);
    cxtxtdt7 = Box("cxtxtdt7", rzgrpbx1);
    cxtxtdt13 = Box("cxtxtdt13", rzgrpbx1);
    btn5 = PickerButton("btn5", QStringLiteral("查询同条码商品"), rzgrpbx1);
    // Puts the label in grid column col*2 and the widget in col*2+1. With col 1, for example, they
    // land in columns 2 and 3. named receives the label so it can be relabelled later.
    const auto place = [](QGridLayout* g, int row, int col, const QString& label, QWidget* w,
                          QLabel** named = nullptr) {
        auto* l = new QLabel(label, g->parentWidget());
        if (named) *named = l;
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    place(g1, 0, 0, QStringLiteral("条码"), formrows::FieldRow(cxtxtdt6, {btn4}, false));
    place(g1, 0, 1, QStringLiteral("商品名称"), formrows::FieldRow(cxtxtdt1, {}, true));
    place(g1, 1, 0, QStringLiteral("规格型号"), cxtxtdt2);
    place(g1, 1, 1, QStringLiteral("单位"), cxtxtdt4);
    place(g1, 2, 0, QStringLiteral("颜色"), cxtxtdt8);
    place(g1, 2, 1, QStringLiteral("厂家/产地"), cxtxtdt5);
    place(g1, 3, 0, QStringLiteral("分类"), formrows::FieldRow(cbb2, {btn8}, true));
    place(g1, 3, 1, QStringLiteral("自编码"), cxtxtdt7);
    place(g1, 4, 0, QStringLiteral("供货单位"), formrows::FieldRow(cxtxtdt13, {btn5}, false));
    page1->addWidget(rzgrpbx1);

    rzgrpbx2 = new QGroupBox(QStringLiteral("参考价格与基础价格策略设置"), tbsht1);
    rzgrpbx2->setObjectName(QStringLiteral("rzgrpbx2"));
    auto* g2 = new QGridLayout(rzgrpbx2);
    cxclcdt6 = NumberBox("cxclcdt6", rzgrpbx2);
    cxclcdt7 = NumberBox("cxclcdt7", rzgrpbx2);
    cxtxtdt10 = Box("cxtxtdt10", rzgrpbx2);
    // The warehouse comes only from its picker. FormKeyDown empties it on Backspace and ignores
    // typed text.
    cxtxtdt10->setReadOnly(true);
    cxtxtdt10->setContextMenuPolicy(Qt::NoContextMenu);
    btn3 = PickerButton("btn3", QStringLiteral("选择仓库"), rzgrpbx2);
    cxclcdt1 = NumberBox("cxclcdt1", rzgrpbx2);
    cxclcdt2 = NumberBox("cxclcdt2", rzgrpbx2);
    // lbl6 and lbl7 are kept because layOutStockIn renames them, and readNumbers uses their
    // current text in its error message.
    place(g2, 0, 0, QStringLiteral("参考进价"), cxclcdt6, &lbl6);
    place(g2, 0, 1, QStringLiteral("参考售价"), cxclcdt7, &lbl7);
    // FormShow and layOutStockIn show or hide the warehouse row through cxtxtdt10's parent widget,
    // not through storeRow by name.
    QWidget* storeRow = formrows::FieldRow(cxtxtdt10, {btn3}, false);
    storeRow->setObjectName(QStringLiteral("pnlStore"));
    place(g2, 1, 0, QStringLiteral("存放仓库"), storeRow, &lbl10);
    place(g2, 2, 0, QStringLiteral("零售价格"), cxclcdt1);
    place(g2, 2, 1, QStringLiteral("会员价格"), cxclcdt2);
    lbl6->setObjectName(QStringLiteral("lbl6"));
    lbl7->setObjectName(QStringLiteral("lbl7"));
    lbl10->setObjectName(QStringLiteral("lbl10"));
    page1->addWidget(rzgrpbx2);

    rzgrpbx3 = new QGroupBox(QStringLiteral("库存量控制与积分"), tbsht1);
    rzgrpbx3->setObjectName(QStringLiteral("rzgrpbx3"));
    auto* g3 = new QGridLayout(rzgrpbx3);
    cxclcdt3 = NumberBox("cxclcdt3", rzgrpbx3);
    cxclcdt4 = NumberBox("cxclcdt4", rzgrpbx3);
    cxclcdt5 = NumberBox("cxclcdt5", rzgrpbx3);
    cxchckbx4 = Check("cxchckbx4", QStringLiteral("启用积分"), rzgrpbx3);
    cxchckbx4->setToolTip(QStringLiteral("金额积分在[系统维护]-[基础设置]中设置"));
    // Points start enabled for a new item. fillFromGoods sets this from dpjfqy in an edit, a copy
    // or a found stock-in item.
    cxchckbx4->setChecked(true);
    cxtxtdt12 = Box("cxtxtdt12", rzgrpbx3);
    // Only digits can be typed, so no sign. A long digit string such as "3000000000" still gets
    // past the validator, and readNumbers refuses it for being above INT_MAX.
    cxtxtdt12->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cxtxtdt12));
    place(g3, 0, 0, QStringLiteral("提成奖金"), cxclcdt3);
    place(g3, 0, 1, QStringLiteral("库存上限"), cxclcdt4);
    place(g3, 0, 2, QStringLiteral("库存下限"), cxclcdt5);
    auto* points = new QHBoxLayout;
    points->addWidget(cxchckbx4);
    points->addWidget(new QLabel(QStringLiteral("单品积分比例:每销售一个单位商品积"), rzgrpbx3));
    points->addWidget(cxtxtdt12);
    points->addWidget(new QLabel(QStringLiteral("分"), rzgrpbx3));
    points->addStretch();
    g3->addLayout(points, 1, 0, 1, 6);
    page1->addWidget(rzgrpbx3);

    auto* remarkRow = new QHBoxLayout;
    cxtxtdt3 = Box("cxtxtdt3", tbsht1);
    lbl9 = new QLabel(QStringLiteral("代号"), tbsht1);
    lbl9->setObjectName(QStringLiteral("lbl9"));
    // Shows the goodsid of the row being edited, visible only in mode 2. saveGoods reads the id
    // back from here, so the box is read-only and kept out of focus.
    cxtxtdt9 = Box("cxtxtdt9", tbsht1);
    cxtxtdt9->setReadOnly(true);
    cxtxtdt9->setFocusPolicy(Qt::NoFocus);
    cxtxtdt9->setMaximumWidth(120);
    // The remark stretches over the room the hidden 代号 leaves.
    remarkRow->addWidget(new QLabel(QStringLiteral("备注"), tbsht1));
    remarkRow->addWidget(cxtxtdt3, 1);
    remarkRow->addWidget(lbl9);
    remarkRow->addWidget(cxtxtdt9);
    page1->addLayout(remarkRow);
    page1->addStretch();

    // Page 图片、辅助信息.
    auto* page2 = new QGridLayout(tbsht2);
    rzgrpbx4 = new QGroupBox(QStringLiteral("其它项目"), tbsht2);
    rzgrpbx4->setObjectName(QStringLiteral("rzgrpbx4"));
    auto* g4 = new QHBoxLayout(rzgrpbx4);
    cxtxtdt11 = Box("cxtxtdt11", rzgrpbx4);
    cxchckbx1 = Check("cxchckbx1", QStringLiteral("禁入"), rzgrpbx4);
    cxchckbx2 = Check("cxchckbx2", QStringLiteral("禁销"), rzgrpbx4);
    cxchckbx3 = Check("cxchckbx3", QStringLiteral("负库存销售"), rzgrpbx4);
    // The 负库存销售 box stays hidden, but it is still filled from fkc and written back on each save.
    cxchckbx3->hide();
    g4->addWidget(new QLabel(QStringLiteral("货架编号"), rzgrpbx4));
    g4->addWidget(cxtxtdt11, 1);
    g4->addWidget(cxchckbx1);
    g4->addWidget(cxchckbx2);
    g4->addWidget(cxchckbx3);
    page2->addWidget(rzgrpbx4, 0, 0, 1, 2);

    rzgrpbx5 = new QGroupBox(QStringLiteral("视频预览"), tbsht2);
    rzgrpbx5->setObjectName(QStringLiteral("rzgrpbx5"));
    auto* g5 = new QVBoxLayout(rzgrpbx5);
    // The frame handler set in rzbtbtn1Click draws each camera frame here, scaled to this fixed
    // size.
    VideoCap1 = new QLabel(rzgrpbx5);
    VideoCap1->setObjectName(QStringLiteral("VideoCap1"));
    VideoCap1->setFixedSize(170, 140);
    VideoCap1->setAlignment(Qt::AlignCenter);
    VideoCap1->setStyleSheet(QStringLiteral("background: black;"));
    g5->addWidget(VideoCap1);
    rzbtbtn1 = Button("rzbtbtn1", QStringLiteral("准备拍照"), rzgrpbx5);
    rzbtbtn2 = Button("rzbtbtn2", QStringLiteral("拍照"), rzgrpbx5);
    rzbtbtn5 = Button("rzbtbtn5", QStringLiteral("视频格式"), rzgrpbx5);
    rzbtbtn6 = Button("rzbtbtn6", QStringLiteral("视频调整"), rzgrpbx5);
    auto* camButtons = new QGridLayout;
    camButtons->addWidget(rzbtbtn1, 0, 0);
    camButtons->addWidget(rzbtbtn2, 0, 1);
    camButtons->addWidget(rzbtbtn5, 1, 0);
    camButtons->addWidget(rzbtbtn6, 1, 1);
    g5->addLayout(camButtons);
    g5->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(rzgrpbx5, 1);
    page2->addLayout(left, 1, 0);

    rzgrpbx6 = new QGroupBox(QStringLiteral("照片预览"), tbsht2);
    rzgrpbx6->setObjectName(QStringLiteral("rzgrpbx6"));
    auto* g6 = new QVBoxLayout(rzgrpbx6);
    Image1 = new QLabel(rzgrpbx6);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(327, 240);
    Image1->setAlignment(Qt::AlignCenter);
    // The preview is stretched to the fixed 327×240, whatever the picture's proportions.
    Image1->setScaledContents(true);
    g6->addWidget(Image1, 0, Qt::AlignCenter);
    g6->addStretch();
    // Under the camera's column: beneath the photo they would make the page taller than designed.
    btn12 = Button("btn12", QStringLiteral("选择图片"), tbsht2);
    btn13 = Button("btn13", QStringLiteral("清空图片"), tbsht2);
    auto* picButtons = new QHBoxLayout;
    picButtons->addWidget(btn12);
    picButtons->addWidget(btn13);
    left->addLayout(picButtons);
    page2->addWidget(rzgrpbx6, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn1 = Button("btn1", QStringLiteral("保存"), this);
    btn2 = Button("btn2", QStringLiteral("退出(Esc)"), this);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    root->addLayout(buttons);

    // Tab runs through these in pairs, each entry to the next, from 条码 to 退出. The second page's
    // boxes are not part of this chain.
    QWidget* order[] = {cxtxtdt6,  cxtxtdt1,  cxtxtdt2,  cxtxtdt4,  cxtxtdt8, cxtxtdt5, cbb2,     cxtxtdt7,
                        cxtxtdt13, cxclcdt6,  cxclcdt7,  cxtxtdt10, cxclcdt1, cxclcdt2, cxclcdt3, cxclcdt4,
                        cxclcdt5,  cxchckbx4, cxtxtdt12, cxtxtdt3,  btn1,     btn2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(btn1, &QPushButton::clicked, this, &Tt_goods_wh::btn1Click);
    // 退出 only rejects the dialog. Nothing on the form is saved or cleared.
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn3, &QPushButton::clicked, this, &Tt_goods_wh::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_goods_wh::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &Tt_goods_wh::btn5Click);
    connect(btn8, &QPushButton::clicked, this, &Tt_goods_wh::btn8Click);
    connect(rzbtbtn1, &QPushButton::clicked, this, &Tt_goods_wh::rzbtbtn1Click);
    connect(rzbtbtn2, &QPushButton::clicked, this, &Tt_goods_wh::rzbtbtn2Click);
    connect(btn12, &QPushButton::clicked, this, &Tt_goods_wh::btn12Click);
    connect(btn13, &QPushButton::clicked, this, &Tt_goods_wh::btn13Click);
    connect(rzbtbtn5, &QPushButton::clicked, this, &Tt_goods_wh::rzbtbtn5Click);
    connect(rzbtbtn6, &QPushButton::clicked, this, &Tt_goods_wh::rzbtbtn6Click);
}

Tt_goods_wh::~Tt_goods_wh() {
    // closeCamera returns at once when no device was opened.
    closeCamera();
}

void Tt_goods_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

void Tt_goods_wh::hideEvent(QHideEvent* event) {
    // Each hide releases the camera, so the next show starts without a live preview.
    closeCamera();
    if (!m_tipPanel.isEmpty()) HideTipPanel(m_tipPanel);
    Tt_base_1::hideEvent(event);
}

void Tt_goods_wh::FormShow() {
    const int mode = goodswh_mode;
    // Every show starts on the first page with the barcode box focused, whatever page the last use
    // ended on.
    rzpgcntrl1->setCurrentIndex(0);
    cxtxtdt6->setFocus();
    // Modes 1 to 3 get the goods tip, 4 and 5 the stock-in tip, and any other mode none.
    m_tipPanel = mode >= 1 && mode <= 3 ? kGoodsTip : mode == 4 || mode == 5 ? kStockInTip : QString();
    if (!m_tipPanel.isEmpty()) ShowTipPanel(m_tipPanel);

    WaitBox wait(QStringLiteral("正在处理数据！请稍候..."));
    const bool stockIn = mode == 4 || mode == 5;
    // 代号 appears only in an edit. The warehouse row and the same-barcode button appear only for a
    // stock-in.
    lbl9->setVisible(mode == 2);
    cxtxtdt9->setVisible(mode == 2);
    lbl10->setVisible(stockIn);
    cxtxtdt10->parentWidget()->setVisible(stockIn);
    btn4->setVisible(stockIn);
    switch (mode) {
    case 1:
        setWindowTitle(QStringLiteral("新增"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("修改"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("复制新增"));
        break;
    case 4:
    case 5:
        setWindowTitle(QStringLiteral("采购入库"));
        layOutStockIn();
        break;
    // An unknown mode leaves an untitled window with nothing filled.
    default:
        setWindowTitle(QString());
        return;
    }
    // The points box is reset for a new item or a stock-in. A copy keeps the value copied from the
    // source item.
    if (mode == 1 || stockIn) cxtxtdt12->setText(QStringLiteral("0"));
    // Only an edit and a copy fill the boxes from the list's current row.
    if (mode != 2 && mode != 3) return;
    // Whatever could be filled stays; the window opens all the same, after the error box.
    try {
        const DataSet& goods = t_dm->goodsinfo;
        // With no open query or no row, the boxes keep whatever they held.
        if (!goods.active() || goods.isEmpty()) return;
        fillFromGoods(goods, true);
        fillPrices(goods.field(QStringLiteral("goodsid")).asLargeInt());
        // The picture comes from the jpg bytes and the jpgbs kind stored with the goods row.
        setPicture(StoredPicture(goods.field(QStringLiteral("jpg")).asBytes(),
                                 goods.field(QStringLiteral("jpgbs")).asString()));
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

// In a stock-in the reference boxes take other meanings. 参考进价 becomes the purchase price and 参考售价
// becomes the quantity, which is why the Numbers fields ckjj and cksj carry both meanings.
void Tt_goods_wh::layOutStockIn() {
    lbl6->setText(QStringLiteral("初始进价"));
    lbl7->setText(QStringLiteral("库存数量"));
    lbl10->setText(QStringLiteral("存放仓库"));
    lbl10->show();
    cxtxtdt10->parentWidget()->show();
    btn4->show();
    rzgrpbx2->setTitle(QStringLiteral("库存新增与定价"));
}

// With withSalePrice false, as btn4Click passes it, the 库存数量 box keeps what the user typed instead
// of getting the stored reference sale price.
void Tt_goods_wh::fillFromGoods(const DataSet& goods, bool withSalePrice) {
    const auto text = [&goods](const char* column) { return goods.field(QLatin1String(column)).asString(); };
    const auto money = [&goods](const char* column) {
        return Money2(goods.field(QLatin1String(column)).asFloat());
    };
    cxtxtdt6->setText(text("tm"));
    cxtxtdt1->setText(text("goods"));
    cxtxtdt2->setText(text("spec"));
    cxtxtdt4->setText(text("unit"));
    cxtxtdt8->setText(text("color"));
    cxtxtdt5->setText(text("company"));
    cbb2->setEditText(text("class"));
    cxtxtdt7->setText(text("zbtm"));
    cxclcdt6->setText(money("ckjj"));
    if (withSalePrice) cxclcdt7->setText(money("cksj"));
    cxclcdt3->setText(money("jjtc"));
    cxclcdt4->setText(money("kcsx"));
    cxclcdt5->setText(money("kcxx"));
    cxchckbx4->setChecked(goods.field(QStringLiteral("dpjfqy")).asBoolean());
    cxtxtdt12->setText(QString::number(goods.field(QStringLiteral("dpjf")).asInteger()));
    cxtxtdt11->setText(text("gtbh"));
    cxtxtdt3->setText(text("bz"));
    // 代号 gets the goodsid, and saveGoods in mode 2 relies on it.
    cxtxtdt9->setText(text("goodsid"));
    cxchckbx1->setChecked(goods.field(QStringLiteral("spjr")).asBoolean());
    cxchckbx2->setChecked(goods.field(QStringLiteral("spjx")).asBoolean());
    cxchckbx3->setChecked(goods.field(QStringLiteral("fkc")).asBoolean());
}

// Each box shows the item's price under that strategy name, as PriceLookup reports it, with two
// decimals.
void Tt_goods_wh::fillPrices(qint64 goodsid) {
    const PriceLookup prices(t_dm->con1);
    cxclcdt1->setText(Money2(prices.price(goodsid, kRetail)));
    cxclcdt2->setText(Money2(prices.price(goodsid, kMember)));
}

void Tt_goods_wh::setPicture(const GoodsPicture& picture) {
    // m_picture is what writeGoods stores, so a null picture here means "keep the stored one" at
    // save.
    m_picture = picture;
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture.image));
}

void Tt_goods_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // A key the base handler already took comes back as 0 and is left alone.
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = IsEnterKey(key);
    // The boxes their pickers fill: Enter moves on from a filled box and opens the picker for an empty one.
    const auto pickerBox = [&](QLineEdit* box, QWidget* next, void (Tt_goods_wh::*pick)()) {
        if (enter) {
            key = 0;
            if (box->text().trimmed().isEmpty())
                (this->*pick)();
            else
                next->setFocus();
        } else if (key == Qt::Key_Backspace) {
            key = 0;
            box->clear();
        } else if (TypesText(key)) {
            key = 0;
        }
    };
    // Focus can sit on the combo itself or on its inner line edit, so both count.
    if (focus == cbb2 || focus == cbb2->lineEdit()) {
        pickerBox(cbb2->lineEdit(), cxtxtdt7, &Tt_goods_wh::btn8Click);
    } else if (focus == cxtxtdt10) {
        pickerBox(cxtxtdt10, cxclcdt1, &Tt_goods_wh::btn3Click);
    } else if (enter && focus == cxclcdt3) {
        key = 0;
        btn1->setFocus();
    } else if (enter && focus == cxtxtdt13) {
        key = 0;
        cxclcdt6->setFocus();
    } else if (enter && qobject_cast<QCheckBox*>(focus) && focus->window() == this) {
        key = 0;
        focusNextChild();
    }
}

bool Tt_goods_wh::eventFilter(QObject* watched, QEvent* event) {
    // The user leaving the barcode box for another box runs the barcode check. Focus the window moves itself
    // (after a save, onto a refused box) or loses to another window does not: it would fill the boxes the
    // user is about to type into.
    if (watched == cxtxtdt6 && event->type() == QEvent::FocusOut && isVisible() &&
        (goodswh_mode == 4 || goodswh_mode == 5)) {
        // Keyboard and mouse moves run the check. Any other reason, such as another window
        // becoming active or a popup, falls to default and does nothing.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            btn4Click();
            break;
        default:
            break;
        }
    }
    return Tt_base_1::eventFilter(watched, event);
}

void Tt_goods_wh::btn8Click() {
    // A picked node without a name leaves the category as it was.
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{5, PickTree::GoodsCategories}, this);
    if (pick && pick->name) SetPickedText(cbb2, *pick->name);
}

void Tt_goods_wh::btn3Click() {
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{8, PickTree::Warehouses}, this);
    // A cancelled pick keeps focus where it is. Any pick, even one without a name, moves focus on
    // to 零售价格.
    if (!pick) return;
    if (pick->name) cxtxtdt10->setText(*pick->name);
    cxclcdt1->setFocus();
}

void Tt_goods_wh::btn5Click() {
    // The supplier box takes the picked partner's name, and a cancelled pick changes nothing.
    if (const std::optional<PartnerPick> pick = RunPicker(PartnerPickRequest{15}, this))
        cxtxtdt13->setText(pick->name);
}

void Tt_goods_wh::btn4Click() {
    const int mode = goodswh_mode;
    // Only a stock-in looks up goods by barcode.
    if (mode != 4 && mode != 5) return;
    try {
        const QString barcode = cxtxtdt6->text().trimmed();
        // The shared goods query is reopened here, so the list's rows are replaced by this
        // barcode's matches.
        DataSet& goods = t_dm->goodsinfo;
        // An empty barcode finds the goods stored without one.
        goods.reopen(barcode.isEmpty()
                         ? QStringLiteral("select * from t_goods_info where tm=:a or tm is null")
                         : QStringLiteral("select * from t_goods_info where tm=:a"),
                     {{QStringLiteral("a"), barcode}});
        // No match: the title marks a new item and the typed boxes stay, and stockInGoods will
        // create the item at save.
        if (goods.isEmpty()) {
            setWindowTitle(QStringLiteral("新品采购入库"));
            return;
        }
        // With several matches, the first one fills the boxes.
        goods.first();
        rzgrpbx2->setTitle(QStringLiteral("库存新增与定价"));
        // Another shown tip is hidden before the stock-in tip takes its place.
        if (m_tipPanel != kStockInTip) {
            if (!m_tipPanel.isEmpty()) HideTipPanel(m_tipPanel);
            m_tipPanel = kStockInTip;
        }
        ShowTipPanel(m_tipPanel);
        setWindowTitle(QStringLiteral("库存新增"));
        layOutStockIn();
        cxtxtdt12->setText(QStringLiteral("0"));
        // The boxes are filled from the found item, but the quantity box is kept. Its prices come
        // from the price table.
        fillFromGoods(goods, false);
        fillPrices(goods.field(QStringLiteral("goodsid")).asLargeInt());
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

std::optional<Tt_goods_wh::BoxRefusal> Tt_goods_wh::checkRequired(bool stockIn) const {
    // The checks run in order: name, then category, then, for a stock-in only, warehouse. Only the
    // first failure is reported.
    if (cxtxtdt1->text().trimmed().isEmpty())
        return BoxRefusal{QStringLiteral("请输入商品名称"), cxtxtdt1->objectName()};
    if (cbb2->currentText().trimmed().isEmpty())
        return BoxRefusal{QStringLiteral("请输入商品分类"), cbb2->objectName()};
    if (stockIn && cxtxtdt10->text().trimmed().isEmpty())
        return BoxRefusal{QStringLiteral("请输入存放仓库"), cxtxtdt10->objectName()};
    return std::nullopt;
}

// A box that holds no number is named to the user before anything is written.
std::optional<Tt_goods_wh::BoxRefusal> Tt_goods_wh::readNumbers(Numbers& n) const {
    // The two labels are read at save time, so a stock-in message names 初始进价 or 库存数量 instead of
    // the reference prices.
    const struct {
        QLineEdit* box;
        QString label;
        double* value;
    } boxes[] = {
        {cxclcdt6, lbl6->text(), &n.ckjj},
        {cxclcdt7, lbl7->text(), &n.cksj},
        {cxclcdt1, QStringLiteral("零售价格"), &n.retail},
        {cxclcdt2, QStringLiteral("会员价格"), &n.member},
        {cxclcdt3, QStringLiteral("提成奖金"), &n.jjtc},
        {cxclcdt4, QStringLiteral("库存上限"), &n.kcsx},
        {cxclcdt5, QStringLiteral("库存下限"), &n.kcxx},
    };
    // The first box that is not a number stops the loop. Values already read into n are dropped by
    // every caller on refusal.
    for (const auto& b : boxes) {
        const std::optional<double> v = ReadDecimal(b.box->text());
        if (!v) return BoxRefusal{InvalidNumberText(b.label), b.box->objectName()};
        *b.value = *v;
    }
    // Under the rule built here, an empty box counts as 0, "2.5" is refused and "-3" passes the
    // range.
    const std::optional<double> points =
        ReadDecimal(cxtxtdt12->text(), DecimalRule().emptyIs(0).wholeOnly().within(INT_MIN, INT_MAX));
    if (!points) return BoxRefusal{InvalidNumberText(QStringLiteral("单品积分比例")), cxtxtdt12->objectName()};
    // The range check above keeps this conversion within int.
    n.dpjf = int(*points);
    return std::nullopt;
}

void Tt_goods_wh::refuse(const BoxRefusal& refusal) {
    Msg().showMessage(refusal.message);
    // Every box that can be refused sits on the first page, so the page is switched before
    // focusing it.
    rzpgcntrl1->setCurrentIndex(0);
    if (auto* box = findChild<QWidget*>(refusal.control)) box->setFocus();
}

// ckjj and cksj are passed separately because a stock-in stores the retail price as the reference
// sale price instead of the quantity. goodsid is not written here, so the caller sets it.
void Tt_goods_wh::writeGoods(DataSet& q, const Numbers& n, double ckjj, double cksj) {
    const QString name = cxtxtdt1->text().trimmed();
    const auto text = [&q](const char* column, const QString& value) {
        q.setField(QLatin1String(column), value.trimmed());
    };
    text("goods", name);
    // The pinyin initials are always rebuilt from the trimmed name, so they follow every rename.
    q.setField(QStringLiteral("pym"), PinyinInitials(name));
    text("class", cbb2->currentText());
    text("spec", cxtxtdt2->text());
    text("unit", cxtxtdt4->text());
    text("company", cxtxtdt5->text());
    text("tm", cxtxtdt6->text());
    text("zbtm", cxtxtdt7->text());
    q.setField(QStringLiteral("kcsx"), n.kcsx);
    q.setField(QStringLiteral("kcxx"), n.kcxx);
    q.setField(QStringLiteral("spjr"), cxchckbx1->isChecked());
    q.setField(QStringLiteral("spjx"), cxchckbx2->isChecked());
    q.setField(QStringLiteral("fkc"), cxchckbx3->isChecked());
    q.setField(QStringLiteral("jjtc"), n.jjtc);
    q.setField(QStringLiteral("ckjj"), ckjj);
    q.setField(QStringLiteral("cksj"), cksj);
    text("bz", cxtxtdt3->text());
    text("gtbh", cxtxtdt11->text());
    text("color", cxtxtdt8->text());
    q.setField(QStringLiteral("dpjfqy"), cxchckbx4->isChecked());
    q.setField(QStringLiteral("dpjf"), n.dpjf);
    // An empty box leaves the stored picture alone.
    if (!m_picture.isNull()) {
        q.setField(QStringLiteral("jpg"), m_picture.bytes);
        q.setField(QStringLiteral("jpgbs"), m_picture.kind);
    }
}

void Tt_goods_wh::btn1Click() {
    const int mode = goodswh_mode;
    try {
        // Strategies are ensured before any check of the boxes, so even a refused save creates
        // them.
        EnsureBasicStrategies();
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
        return;
    }
    // Any other mode saves nothing.
    if (mode >= 1 && mode <= 3)
        saveGoods(mode);
    else if (mode == 4 || mode == 5)
        saveStockIn();
}

void Tt_goods_wh::saveGoods(int mode) {
    setWindowTitle(mode == 2 ? QStringLiteral("修改商品") : QStringLiteral("新增商品"));
    Numbers n;
    // Required boxes are checked before numbers, so only one message appears, and it belongs to
    // the first problem.
    std::optional<BoxRefusal> refusal = checkRequired(false);
    if (!refusal) refusal = readNumbers(n);
    if (refusal) {
        refuse(*refusal);
        return;
    }
    try {
        // The goods row and both of its prices commit together or not at all.
        Transaction tx(t_dm->con1);
        {
            WaitBox wait(QStringLiteral("正在保存数据！请稍候..."));
            DataSet& q = t_dm->goodsinfo;
            qint64 goodsid = 0;
            if (mode == 2) {
                // An edit posts to the query's current row, which must still be the row whose id
                // 代号 shows.
                goodsid = cxtxtdt9->text().trimmed().toLongLong();
                q.edit();
            } else {
                // The new row joins the rows the list shows; the goods table is not read again.
                if (!q.active() || q.tableName().compare(QStringLiteral("t_goods_info"), Qt::CaseInsensitive) != 0)
                    q.reopen(QStringLiteral("select * from t_goods_info where 0"));
                q.append();
                goodsid = NextGoodsId(t_dm->con1);
                q.setField(QStringLiteral("goodsid"), goodsid);
            }
            writeGoods(q, n, n.ckjj, n.cksj);
            q.post();
            // A copy counts as a new item here, so StorePrice looks its price rows up by goodsid
            // and strategy name.
            StorePrice(goodsid, kRetail, n.retail, mode != 2);
            StorePrice(goodsid, kMember, n.member, mode != 2);
        }
        tx.commit();
    } catch (const std::exception& e) {
        // The query may hold the appended or edited row the rollback undid, so it is refreshed
        // before the message.
        RefillGoodsQuery();
        Msg().showMessage(
            FailureMessage(e, mode == 2 ? QStringLiteral("初始化新增失败！") : QStringLiteral("新增失败！")));
        return;
    }
    // Adding goes on with the next item. Name, spec, remark, unit, maker, barcode, category and
    // the three flags are cleared, while 自编码, colour, shelf, prices, limits, points and m_picture
    // stay.
    if (mode == 1) {
        clearForNext();
        cxclcdt6->setText(QStringLiteral("0"));
        cxclcdt7->setText(QStringLiteral("0"));
    }
    Msg().showMessage(QStringLiteral("保存成功！"));
    // A copy closes with accept after success, and an edit stays open.
    if (mode == 1) {
        rzpgcntrl1->setCurrentIndex(0);
        cxtxtdt1->setFocus();
    } else if (mode == 3) {
        accept();
    }
}

void Tt_goods_wh::clearForNext() {
    for (QLineEdit* box : {cxtxtdt1, cxtxtdt2, cxtxtdt3, cxtxtdt4, cxtxtdt5, cxtxtdt6})
        box->clear();
    cbb2->setEditText(QString());
    for (QCheckBox* check : {cxchckbx1, cxchckbx2, cxchckbx3})
        check->setChecked(false);
}

void Tt_goods_wh::saveStockIn() {
    setWindowTitle(QStringLiteral("采购入库"));
    // An emptied number box counts as 0 in a stock-in instead of being refused.
    for (QLineEdit* box : {cxclcdt1, cxclcdt2, cxclcdt3, cxclcdt4, cxclcdt5, cxclcdt6, cxclcdt7})
        if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));

    Numbers n;
    std::optional<BoxRefusal> refusal = checkRequired(true);
    if (!refusal) refusal = readNumbers(n);
    // The purchase price and the quantity come from the relabelled reference boxes, cxclcdt6 and
    // cxclcdt7.
    const NewGoodsLine line{n.ckjj, n.cksj, cxtxtdt10->text().trimmed(), cxtxtdt13->text().trimmed(),
                            cxtxtdt3->text().trimmed()};
    if (!refusal && line.quantity == 0)
        refusal = BoxRefusal{QStringLiteral("请输入增加数量"), cxclcdt7->objectName()};
    // The line's amount is checked before posting. For example, 初始进价 2.5 and 库存数量 4 check 10.
    if (!refusal && !IsKeepableAmount(line.price * line.quantity))
        refusal = BoxRefusal{InvalidNumberText(lbl7->text()), cxclcdt7->objectName()};
    if (refusal) {
        refuse(*refusal);
        return;
    }
    // post calls stockInGoods to get the goods id of the line and is given ShowWait.
    const PostingOutcome outcome = NewGoodsStockIn().post(
        t_dm->con1, line, [&] { return stockInGoods(n); }, ShowWait);
    if (!outcome.posted()) {
        // stockInGoods may have reopened or appended to the shared query, so it is refreshed.
        RefillGoodsQuery();
        Msg().showMessage(outcome.message);
        return;
    }
    // After a posted stock-in the same boxes clear as after an add, and the purchase price and
    // quantity go back to 0.
    clearForNext();
    cxclcdt6->setText(QStringLiteral("0"));
    cxclcdt7->setText(QStringLiteral("0"));
    Msg().showMessage(QStringLiteral("保存成功！"));
    rzpgcntrl1->setCurrentIndex(0);
    cxtxtdt1->setFocus();
}

// The goods of the stock-in: the goods item with the same barcode, name, 规格, unit and maker, or a
// new one made from the boxes as a new goods item is, with the purchase price as its reference price.
qint64 Tt_goods_wh::stockInGoods(const Numbers& n) {
    // The shared query is reopened with this match, so the list afterwards holds only matching
    // goods or the new row.
    DataSet& q = t_dm->goodsinfo;
    // A column the editor left empty matches an empty box, whether it holds '' or nothing.
    q.reopen(
        QStringLiteral("select * from t_goods_info where tm=:a and goods=:b and coalesce(spec,'')=:c and "
                       "coalesce(unit,'')=:d and coalesce(company,'')=:e"),
        {{QStringLiteral("a"), cxtxtdt6->text().trimmed()},
         {QStringLiteral("b"), cxtxtdt1->text().trimmed()},
         {QStringLiteral("c"), cxtxtdt2->text().trimmed()},
         {QStringLiteral("d"), cxtxtdt4->text().trimmed()},
         {QStringLiteral("e"), cxtxtdt5->text().trimmed()}});
    // A matched item is used as it stands. Neither its fields nor its prices are changed by this
    // stock-in.
    if (!q.isEmpty()) {
        q.first();
        return q.field(QStringLiteral("goodsid")).asLargeInt();
    }
    q.append();
    const qint64 goodsid = NextGoodsId(t_dm->con1);
    q.setField(QStringLiteral("goodsid"), goodsid);
    // The reference purchase price is the purchase price, and the reference sale price is the
    // retail price.
    writeGoods(q, n, n.ckjj, n.retail);
    q.post();
    StorePrice(goodsid, kRetail, n.retail, true);
    StorePrice(goodsid, kMember, n.member, true);
    return goodsid;
}

void Tt_goods_wh::rzbtbtn1Click() {
    Camera& camera = TheCamera();
    // With no device listed, nothing is opened and m_cameraOpen stays false.
    if (camera.deviceNames().isEmpty()) {
        Msg().showMessage(QStringLiteral("未检测到摄像头"));
        return;
    }
    // The handler is set before opening so that the first frames already reach the preview.
    camera.setFrameHandler([this](const QImage& frame) {
        VideoCap1->setPixmap(QPixmap::fromImage(
            frame.scaled(VideoCap1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
    // Device 0 is the first listed one. On failure the handler is removed so it no longer draws
    // into this window.
    if (!camera.open(0)) {
        camera.setFrameHandler({});
        Msg().showMessage(QStringLiteral("摄像头无法打开"));
        return;
    }
    // Only a successful open sets the flag that the photo, format, adjust and close steps check.
    m_cameraOpen = true;
}

void Tt_goods_wh::rzbtbtn2Click() {
    try {
        // No device was opened here: nothing to grab, and no device is looked for.
        std::optional<GoodsPicture> photo =
            m_cameraOpen ? TakePhoto(TheCamera(), programDir()) : std::nullopt;
        // A missing photo covers both a closed camera and a failed grab.
        if (!photo) {
            Msg().showMessage(QStringLiteral("拍摄照片失败"));
            return;
        }
        setPicture(*photo);
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void Tt_goods_wh::btn12Click() {
    const QString path =
        Msg().openFileName(QStringLiteral("打开"), QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    if (path.isEmpty()) return;
    try {
        // An unreadable file raises AppError, and the current picture then stays.
        setPicture(PictureFile(path));
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void Tt_goods_wh::btn13Click() {
    // With no picture shown there is nothing to clear, even in an edit.
    if (m_picture.isNull()) return;
    setPicture({});
    // Outside an edit, clearing only drops m_picture, so the next save keeps whatever picture is
    // stored.
    if (goodswh_mode != 2) return;
    // In an edit the stored picture goes at once, whether the goods is saved afterwards or not.
    try {
        DataSet& q = t_dm->goodsinfo;
        q.edit();
        // The picture bytes become null and the kind becomes an empty string, on the query's
        // current row.
        q.setField(QStringLiteral("jpg"), QVariant());
        q.setField(QStringLiteral("jpgbs"), QString(QLatin1String("")));
        q.post();
    } catch (const AppError& e) {
        RefillGoodsQuery();
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void Tt_goods_wh::rzbtbtn5Click() {
    // The format and adjust dialogs do nothing until rzbtbtn1Click has opened the camera.
    if (m_cameraOpen) TheCamera().formatDialog(this);
}

void Tt_goods_wh::rzbtbtn6Click() {
    if (m_cameraOpen) TheCamera().adjustDialog(this);
}

void Tt_goods_wh::closeCamera() {
    // The flag makes a second call, from hideEvent and then the destructor, do nothing.
    if (!m_cameraOpen) return;
    m_cameraOpen = false;
    Camera& camera = TheCamera();
    // The frame handler is removed before closing, so no later frame repaints the preview cleared
    // below.
    camera.setFrameHandler({});
    camera.close();
    VideoCap1->clear();
}

REGISTER_WINDOW(Tt_goods_wh)

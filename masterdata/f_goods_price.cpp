/*
 * Shows the prices one goods item has under each strategy, plus three purchase figures from
 * t_packno, for the goods found as the current row of the shared query that goodsprice_mode
 * selects. Each time the window is shown, FormShow copies the goods name and id from that source
 * into lbl2 and the hidden lbl3, then reopens goodsprice and packno filtered on that id. Add and
 * change open the price editor with a PriceEditRequest carrying the mode, the id and the name.
 * Delete removes the current goodsprice row after a yes/no question, and refresh rereads the list
 * for the id held in lbl3.
 */
#include "masterdata/f_goods_price.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/formrows.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/reportbuttons.h"
#include "ui/windowrequests.h"

using namespace formrows;

namespace {

// In the order the prices were written, the basic strategies first as the goods editor writes them.
const QString kPricesOfGoods = QStringLiteral("select * from t_goods_price where goodsid=:a order by rowid");

// The shared query whose current row is the goods, by the opener.
DataSet* SourceOf(int mode) {
    // Modes outside 1 to 3 give nullptr, and FormShow then keeps whatever goods lbl2 and lbl3
    // already hold.
    switch (mode) {
    case 1:
        return &t_dm->goodsinfo;
    case 2:
        return &t_dm->stockdetail;
    case 3:
        return &t_dm->storedetail;
    default:
        return nullptr;
    }
}

} // namespace

// The id is read back from the hidden lbl3, so the editor always gets the goods the list was last
// loaded for.
void Tt_goods_price::openPriceEditor(int mode) {
    OpenWithRequest(PriceEditRequest{mode, goodsId(), lbl2->text()}, this);
}

Tt_goods_price::Tt_goods_price(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_goods_price"));
    setWindowTitle(QStringLiteral("价格信息"));
    resize(720, 460);

    auto* root = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    lbl1 = Label("lbl1", QStringLiteral("商品信息:"), this);
    lbl2 = Label("lbl2", {}, this);
    lbl3 = Label("lbl3", {}, this);
    lbl3->hide();
    header->addWidget(lbl1);
    header->addWidget(lbl2, 1);
    lbl4 = Label("lbl4", {}, this);
    lbl5 = Label("lbl5", {}, this);
    lbl6 = Label("lbl6", {}, this);
    // Each caption label is created here and placed just before the value label it names, so the
    // header reads caption, value, caption, value.
    for (auto [caption, value] :
         {std::pair{"最近进价:", lbl4}, std::pair{"最低进价:", lbl5}, std::pair{"平均成本:", lbl6}}) {
        header->addWidget(new QLabel(QString::fromUtf8(caption), this));
        header->addWidget(value);
    }
    root->addLayout(header);

    auto* body = new QHBoxLayout;
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->goodsprice);
    cxgrd1->setColumns({
        {QStringLiteral("jgcl"), QStringLiteral("价格策略"), 160, {}},
        {QStringLiteral("price"), QStringLiteral("价格"), 100, QStringLiteral("0.00")},
        {QStringLiteral("bz"), QStringLiteral("备注"), 240, {}},
    });
    body->addWidget(cxgrd1, 1);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        QPushButton* b = Button(name, QString::fromUtf8(caption), this);
        buttons->addWidget(b);
        return b;
    };
    btn5 = button("btn5", "新增");
    btn6 = button("btn6", "修改");
    btn7 = button("btn7", "删除");
    btn8 = button("btn8", "刷新");
    btn1 = button("btn1", "导出");
    btn2 = button("btn2", "打印");
    btn3 = button("btn3", "计算");
    btn9 = button("btn9", "帮助");
    btn4 = button("btn4", "退出(Esc)");
    buttons->addStretch(1);
    body->addLayout(buttons);
    root->addLayout(body, 1);

    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, GuardedSlot([this] { btn6Click(); }));
    connect(btn7, &QPushButton::clicked, this, GuardedSlot([this] { btn7Click(); }));
    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd1); }));
    connect(btn2, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            PopupPrintMenu(btn2, QStringLiteral("价格信息表"), QStringLiteral("价格信息表"),
                           &t_dm->goodsprice);
        });
    });
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn9, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    // Exit rejects the dialog, the same way Esc closes a QDialog.
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
    // Double click and Enter on a row change it.
    connect(cxgrd1, &DataGrid::rowActivated, this, GuardedSlot([this] { btn6Click(); }));
}

// The base showEvent runs first; FormShow then reloads on every show, so reopening the window for
// another goods picks that goods up.
void Tt_goods_price::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

// Text that is not a number, including an empty label, gives 0.
qint64 Tt_goods_price::goodsId() const {
    return lbl3->text().toLongLong();
}

void Tt_goods_price::FormShow() {
    // An inactive or empty source leaves lbl2 and lbl3 unchanged, so the queries below run for the
    // goods shown last, or for id 0 when no goods was ever set.
    if (const DataSet* source = SourceOf(goodsprice_mode); source && source->active() && !source->isEmpty()) {
        lbl2->setText(source->field(QStringLiteral("goods")).asString());
        lbl3->setText(QString::number(source->field(QStringLiteral("goodsid")).asLargeInt()));
    }
    // One parameter set serves both queries, since both filter on goodsid.
    const SqlParams byGoods{{QStringLiteral("a"), goodsId()}};
    t_dm->goodsprice.reopen(kPricesOfGoods, byGoods);
    DataSet& packno = t_dm->packno;
    packno.reopen(QStringLiteral("select * from t_packno where goodsid=:a"), byGoods);
    // With no packno row each figure reads "无"; otherwise it is formatted to two decimals, e.g.
    // 12.5 shows as "12.50".
    const auto shown = [&packno](const char* column) {
        return packno.isEmpty() ? QStringLiteral("无")
                                : QString::asprintf("%.2f", packno.field(QLatin1String(column)).asFloat());
    };
    lbl4->setText(shown("zjjj"));
    lbl5->setText(shown("zdjj"));
    lbl6->setText(shown("pjcb"));
}

void Tt_goods_price::btn5Click() {
    openPriceEditor(1);
}

void Tt_goods_price::btn6Click() {
    // Changing needs a row to change, so an empty list does nothing.
    if (t_dm->goodsprice.isEmpty()) return;
    openPriceEditor(2);
}

void Tt_goods_price::btn7Click() {
    DataSet& q = t_dm->goodsprice;
    // A currentIndex below 0 means no row is current, so nothing is deleted.
    if (q.isEmpty() || q.currentIndex() < 0) return;
    if (!Msg().askYesNo(QStringLiteral("确定删除价格策略\"") + q.field(QStringLiteral("jgcl")).asString() +
                            QStringLiteral("\"信息吗?"),
                        QStringLiteral("小提示")))
        return;
    q.remove();
    Msg().showMessage(QStringLiteral("删除成功！"));
}

void Tt_goods_price::btn8Click() {
    // Uses the same query and parameter as FormShow, so a refresh after the editor returns shows
    // the rows it added or changed.
    t_dm->goodsprice.reopen(kPricesOfGoods, {{QStringLiteral("a"), goodsId()}});
}

REGISTER_WINDOW(Tt_goods_price)

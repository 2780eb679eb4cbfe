/*
 * Searches the prices of every goods item from t_goods_price_detail into the shared query
 * goodspricedetail, which the grid shows. When shown, it restores the search column last chosen
 * from the config file, sets the code box validator to match it, and loads every row. btn8Click,
 * also run by Enter in the code box, builds a where clause from the chosen column, fuzzy or exact
 * matching and the optional strategy in cbb2, then reopens the query and recounts the footer.
 * Changing the column writes it back to the config file, except while FormShow restores it, which
 * the m_showing flag marks.
 */
#include "masterdata/f_goods_price_detail.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

#include "data/f_dm.h"
#include "masterdata/f_goods_price.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/openers.h"
#include "ui/reportbuttons.h"

using namespace formrows;

namespace {

// With no condition, a search falls back to this query unfiltered.
const QString kAllPrices = QStringLiteral("select * from t_goods_price_detail");
// The index of the goods id entry both in cbb1's items and in kSearchColumns; the two lists must
// keep the same order.
const int kByGoodsId = 4;

// A drop-down list that tells its window before it opens.
class DropDownCombo : public QComboBox {
public:
    DropDownCombo(std::function<void()> onDropDown, QWidget* parent)
        : QComboBox(parent), m_onDropDown(std::move(onDropDown)) {}
    // The callback runs before the list opens, so any items it adds are already in place when the
    // list appears.
    void showPopup() override {
        m_onDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_onDropDown;
};

// The searched column of each search field; item 4 is the goods id.
const char* const kSearchColumns[] = {"tm", "pym", "goods", "zbtm", "goodsid"};

} // namespace

Tt_goods_price_detail::Tt_goods_price_detail(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_goods_price_detail"));
    setWindowTitle(QStringLiteral("价格查询"));
    resize(980, 560);

    auto* root = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("价格查询"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    root->addWidget(lblTitle);

    auto* search = new QHBoxLayout;
    cxtxtdt1 = Box("cxtxtdt1", this);
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("按[条码]"), QStringLiteral("按[拼音码]"), QStringLiteral("按[商品名称]"),
                    QStringLiteral("按[自编码]"), QStringLiteral("按[商品代号]")});
    rb1 = new QRadioButton(QStringLiteral("模糊查询"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("精确查询"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    // The strategy combo reloads its items through cbb2DropDown just before each drop-down.
    cbb2 = new DropDownCombo(GuardedSlot([this] { cbb2DropDown(); }), this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->setMinimumWidth(120);
    search->addWidget(new QLabel(QStringLiteral("编码"), this));
    search->addWidget(cxtxtdt1, 1);
    search->addWidget(new QLabel(QStringLiteral("查询方式"), this));
    search->addWidget(cbb1);
    search->addWidget(rb1);
    search->addWidget(rb2);
    search->addWidget(new QLabel(QStringLiteral("价格策略"), this));
    search->addWidget(cbb2);
    const auto button = [&](const char* name, const char* caption) {
        QPushButton* b = Button(name, QString::fromUtf8(caption), this);
        search->addWidget(b);
        return b;
    };
    btn8 = button("btn8", "查询");
    btn14 = button("btn14", "导出");
    btn13 = button("btn13", "打印");
    btn12 = button("btn12", "计算");
    btn1 = button("btn1", "帮助");
    btn2 = button("btn2", "退出(Esc)");
    root->addLayout(search);

    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->goodspricedetail);
    cxgrd1->setColumns({
        Merged({QStringLiteral("goodsid"), QStringLiteral("代号"), 60, {}}),
        {QStringLiteral("goods"), QStringLiteral("商品名称"), 160, {}},
        {QStringLiteral("spec"), QStringLiteral("规格"), 80, {}},
        {QStringLiteral("unit"), QStringLiteral("单位"), 50, {}},
        {QStringLiteral("company"), QStringLiteral("厂家/产地"), 120, {}},
        {QStringLiteral("color"), QStringLiteral("颜色"), 60, {}},
        {QStringLiteral("jgcl"), QStringLiteral("价格策略"), 100, {}},
        {QStringLiteral("price"), QStringLiteral("价格"), 80, QStringLiteral("0.00")},
        {QStringLiteral("bz"), QStringLiteral("备注"), 160, {}},
    });
    // The footer counts rows in the goodsid column; refreshFooters is called after each reopen so
    // the count matches the new rows.
    cxgrd1->setFooters(
        {GridFooter(QStringLiteral("goodsid"), GridFooter::Kind::Count, QStringLiteral("记录:0"))});
    root->addWidget(cxgrd1, 1);

    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn14, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd1); }));
    connect(btn13, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            PopupPrintMenu(btn13, QStringLiteral("价格查询"), QStringLiteral("价格查询"),
                           &t_dm->goodspricedetail);
        });
    });
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn1, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    // This also fires when FormShow sets the saved index; cbb1Change skips its saving part through
    // m_showing.
    connect(cbb1, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { cbb1Change(); }));
}

void Tt_goods_price_detail::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_goods_price_detail::FormShow() {
    // m_showing is true only while the saved column is restored, so cbb1Change neither writes it
    // back nor clears the code box.
    m_showing = true;
    rb1->setChecked(true);
    const IniFile ini = ConfigIni();
    const QString field =
        ini.exists() ? ini.readString(QStringLiteral("CHAXUN"), QStringLiteral("GOODSPRICEDETAILCHAXUN"))
                     : QString();
    // No config file, an empty entry, or text that matches no item falls back to the first item.
    const int index = field.isEmpty() ? -1 : cbb1->findText(field);
    cbb1->setCurrentIndex(index >= 0 ? index : 0);
    m_showing = false;
    // Called here as well because setCurrentIndex emits no change when the index is already the
    // saved one, and then cbb1Change never runs.
    updateCodeValidator();
    cxtxtdt1->setFocus();
    t_dm->goodspricedetail.reopen(kAllPrices);
    cxgrd1->refreshFooters();
}

void Tt_goods_price_detail::updateCodeValidator() {
    // Goods ids are numbers: only digits are typed while they are searched.
    if (!m_digitsOnly)
        m_digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), cxtxtdt1);
    // nullptr removes the validator, so any text can be typed when searching the other columns.
    cxtxtdt1->setValidator(cbb1->currentIndex() == kByGoodsId ? m_digitsOnly : nullptr);
}

void Tt_goods_price_detail::cbb1Change() {
    updateCodeValidator();
    if (m_showing) return;
    ConfigIni().writeString(QStringLiteral("CHAXUN"), QStringLiteral("GOODSPRICEDETAILCHAXUN"),
                            cbb1->currentText());
    // The old code belonged to another column, so the box is emptied for the new one.
    cxtxtdt1->clear();
    cxtxtdt1->setFocus();
}

void Tt_goods_price_detail::cbb2DropDown() {
    // The list is rebuilt from scratch, so a strategy added elsewhere appears on the next
    // drop-down.
    cbb2->clear();
    // A local query on con1, so reading the strategies moves no shared query.
    DataSet strategies(&t_dm->con1);
    strategies.reopen(QStringLiteral("select jgcl from t_price_cl order by rowid"));
    for (strategies.first(); !strategies.eof(); strategies.next())
        cbb2->addItem(strategies.field(QStringLiteral("jgcl")).asString());
    // No item is left selected, so currentText stays empty and a search covers all strategies
    // until one is picked.
    cbb2->setCurrentIndex(-1);
}

void Tt_goods_price_detail::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // A key the base already consumed (set to 0) is ignored, and Enter anywhere other than the
    // code box is left alone.
    if (key == 0 || !IsEnterKey(key) || QApplication::focusWidget() != cxtxtdt1) return;
    // Zeroing the key marks it consumed so it is not handled again after this.
    key = 0;
    Guarded([this] { btn8Click(); });
}

void Tt_goods_price_detail::btn8Click() {
    const QString text = cxtxtdt1->text().trimmed();
    const QString strategy = cbb2->currentText().trimmed();
    // qBound keeps the index inside kSearchColumns, e.g. -1 becomes 0.
    const int item = qBound(0, cbb1->currentIndex(), kByGoodsId);
    const bool fuzzy = rb1->isChecked();
    const QString column = QLatin1String(kSearchColumns[item]);

    QString condition;
    SqlParams params;
    if (item == kByGoodsId && text.isEmpty()) {
        // Nothing to look for: fuzzy shows every row, exact looks for the id 0.
        if (!fuzzy) condition = QStringLiteral("goodsid=0");
    } else if (fuzzy) {
        // Fuzzy matching wraps the text in %, e.g. "ab" becomes "%ab%" and matches it anywhere in
        // the column.
        condition = column + QStringLiteral(" like :c");
        params.append({QStringLiteral("c"), QLatin1Char('%') + text + QLatin1Char('%')});
    } else {
        condition = column + QStringLiteral("=:c");
        // For the goods id, text that parses as a number is bound as a number, e.g. "12" as 12;
        // other columns, and ids that do not parse, are bound as text.
        bool isNumber = false;
        const qlonglong id = text.toLongLong(&isNumber);
        params.append({QStringLiteral("c"), item == kByGoodsId && isNumber ? QVariant(id) : QVariant(text)});
    }
    // The strategy filter joins with "and" when a column condition exists, or stands alone when a
    // fuzzy id search with empty text left none.
    if (!strategy.isEmpty()) {
        condition += condition.isEmpty() ? QStringLiteral("jgcl=:a") : QStringLiteral(" and jgcl=:a");
        params.append({QStringLiteral("a"), strategy});
    }
    t_dm->goodspricedetail.reopen(
        condition.isEmpty() ? kAllPrices : kAllPrices + QStringLiteral(" where ") + condition, params);
    cxgrd1->refreshFooters();
}

REGISTER_WINDOW(Tt_goods_price_detail)

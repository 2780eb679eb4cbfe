/*
 * Builds the shared document window: a title strip, a sky-blue header panel, the line grid beside
 * a right button column, the entry bar and the exit strip. Descendants rearrange the header
 * panel's grid with arrangeHeader. The constructor creates every member widget, so descendants can
 * rely on all of them existing. arrangeHeader hides whatever it is not given, and addSideButton
 * slots extra buttons into the right column in call order. Two helpers serve drop-down lists: one
 * announces its popup, the other refills a list from a query.
 */
#include "ui/f_base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "ui/formrows.h"

namespace {

// Without autoFillBackground, the Window colour set on the palette is not painted.
QWidget* skyPanel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    w->setPalette(pal);
    return w;
}

QPushButton* flatButton(QWidget* parent, const char* name, const QString& text) {
    QPushButton* b = formrows::Button(QLatin1String(name), text, parent);
    b->setFlat(true);
    return b;
}

} // namespace

// The signal goes out before the popup opens, so a slot that refills the list has its new items
// shown.
void DropDownCombo::showPopup() {
    emit droppingDown();
    QComboBox::showPopup();
}

// Signals are blocked for the whole refill, so clearing and adding emit no index changes. findText
// selects the text chosen before. When the new list lacks it, findText gives -1 and the list ends
// with nothing chosen.
void FillComboFromQuery(QComboBox* combo, const QString& sql) {
    const QSignalBlocker quiet(combo);
    const QString current = combo->currentText();
    DataSet list(&t_dm->con1, sql);
    list.open();
    combo->clear();
    for (int r = 0; r < list.recordCount(); ++r)
        combo->addItem(list.fieldAt(r, 0).asString());
    combo->setCurrentIndex(combo->findText(current));
}

// No focus, so Tab and Enter walking the header skip the button; it only takes clicks.
QToolButton* Tt_base::pickerButton(QWidget* parent, const QString& name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

Tt_base::Tt_base(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_base"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // From top to bottom the root stacks the title strip, the raised line, header pnl2, the grid
    // with pnl5, entry bar pnl6 and exit strip pnl4. Only the middle row stretches.
    auto* top = new QWidget(this);
    top->setFixedHeight(42);
    auto* topLayout = new QHBoxLayout(top);
    bvl1 = new QFrame(top);
    bvl1->setObjectName(QStringLiteral("bvl1"));
    bvl1->setFrameStyle(QFrame::HLine | QFrame::Raised);
    cxlbl5 = formrows::TitleLabel(QStringLiteral("cxlbl5"), QStringLiteral("单"), top);
    btn12 = new QToolButton(top);
    btn12->setObjectName(QStringLiteral("btn12"));
    btn12->setText(QStringLiteral("报表设计"));
    btn12->setAutoRaise(true);
    btn10 = new QToolButton(top);
    btn10->setObjectName(QStringLiteral("btn10"));
    btn10->setText(QStringLiteral("帮助"));
    btn10->setAutoRaise(true);
    topLayout->addStretch();
    topLayout->addWidget(cxlbl5);
    topLayout->addStretch();
    topLayout->addWidget(btn12);
    topLayout->addWidget(btn10);
    root->addWidget(top);
    root->addWidget(bvl1);

    pnl2 = skyPanel(this, "pnl2");
    m_header = new QGridLayout(pnl2);
    m_header->setContentsMargins(8, 4, 8, 4);
    cxlbl1 = formrows::Label("cxlbl1", {}, pnl2);
    cxtxtdt1 = formrows::Box("cxtxtdt1", pnl2);
    btn2 = pickerButton(pnl2, QStringLiteral("btn2"), QStringLiteral("执行查询"));
    cxlbl3 = formrows::Label("cxlbl3", {}, pnl2);
    cxtxtdt3 = formrows::Box("cxtxtdt3", pnl2);
    btn3 = pickerButton(pnl2, QStringLiteral("btn3"), QStringLiteral("执行查询"));
    cxlbl2 = formrows::Label("cxlbl2", {}, pnl2);
    cxtxtdt2 = formrows::Box("cxtxtdt2", pnl2);
    cbb1 = new DropDownCombo(pnl2);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    lblDate = formrows::Label("lblDate", QStringLiteral("发生日期"), pnl2);
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), pnl2);
    cxdtdt1->setDate(Today());
    // The default header: row 0 holds two fields with picker buttons and cbb1 without a caption,
    // and row 1 holds two fields without buttons.
    arrangeHeader({{{cxlbl1, cxtxtdt1, btn2}, {cxlbl3, cxtxtdt3, btn3}, {nullptr, cbb1, nullptr}},
                   {{cxlbl2, cxtxtdt2, nullptr}, {lblDate, cxdtdt1, nullptr}}});
    root->addWidget(pnl2);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(0);
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvwGrid1DBTableView1"), this);
    cxgrd1->setColumns({Merged({QStringLiteral("goodsid"), QStringLiteral("代号"), 40, {}}),
                        {QStringLiteral("goods"), QStringLiteral("商品名称"), 120, {}},
                        {QStringLiteral("spec"), QStringLiteral("规格"), 70, {}},
                        {QStringLiteral("unit"), QStringLiteral("单位"), 30, {}},
                        {QStringLiteral("company"), QStringLiteral("厂家/产地"), 100, {}},
                        {QStringLiteral("total"), QStringLiteral("数量"), 50, QStringLiteral("0.00")},
                        {QStringLiteral("color"), QStringLiteral("颜色"), 60, {}}});
    // The footers total the quantity column and count the goods rows.
    cxgrd1->setFooters({{QStringLiteral("total"), GridFooter::Kind::Sum, QStringLiteral("0.00")},
                        {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")}});
    middle->addWidget(cxgrd1, 1);
    pnl5 = skyPanel(this, "pnl5");
    pnl5->setFixedWidth(120);
    auto* buttons = new QVBoxLayout(pnl5);
    btn5 = flatButton(pnl5, "btn5", QStringLiteral("修改(F9)"));
    btn6 = flatButton(pnl5, "btn6", QStringLiteral("删除(F10)"));
    btn7 = flatButton(pnl5, "btn7", QStringLiteral("作废(F11)"));
    // btn8 gets no caption here; its bold red text sets it apart as the button kept below the
    // stretch.
    btn8 = flatButton(pnl5, "btn8", QString());
    QFont postFont = btn8->font();
    postFont.setBold(true);
    btn8->setFont(postFont);
    btn8->setStyleSheet(QStringLiteral("color: red"));
    buttons->addWidget(btn5);
    buttons->addWidget(btn6);
    buttons->addWidget(btn7);
    // The stretch keeps btn8 at the bottom, and addSideButton inserts above it.
    buttons->addStretch();
    buttons->addWidget(btn8);
    middle->addWidget(pnl5);
    root->addLayout(middle, 1);

    pnl6 = skyPanel(this, "pnl6");
    pnl6->setFixedHeight(41);
    auto* entry = new QHBoxLayout(pnl6);
    cbb3 = new QComboBox(pnl6);
    cbb3->setObjectName(QStringLiteral("cbb3"));
    cxlbl6 = formrows::Label("cxlbl6", QStringLiteral("编码"), pnl6);
    QFont codeFont = cxlbl6->font();
    codeFont.setBold(true);
    codeFont.setPixelSize(21);
    cxlbl6->setFont(codeFont);
    cxtxtdt4 = formrows::Box("cxtxtdt4", pnl6);
    btn4 = pickerButton(pnl6, QStringLiteral("btn4"), QStringLiteral("执行查询"));
    lbl2 = formrows::Label("lbl2", {}, pnl6);
    lbl2->hide();
    lblQuantity = formrows::Label("lblQuantity", QStringLiteral("数量"), pnl6);
    cxclcdt1 = formrows::Box("cxclcdt1", pnl6);
    cxclcdt1->setFixedWidth(70);
    lblPrice = formrows::Label("lblPrice", QStringLiteral("单价"), pnl6);
    cxclcdt2 = formrows::Box("cxclcdt2", pnl6);
    cxclcdt2->setFixedWidth(70);
    btn11 = new QPushButton(pnl6);
    btn11->setObjectName(QStringLiteral("btn11"));
    btn11->setAutoDefault(false);
    btn11->setStyleSheet(QStringLiteral("color: blue"));
    cxchckbx1 = new QCheckBox(QStringLiteral("打印票据"), pnl6);
    cxchckbx1->setObjectName(QStringLiteral("cxchckbx1"));
    entry->addWidget(cbb3);
    entry->addWidget(cxlbl6);
    entry->addWidget(cxtxtdt4, 1);
    entry->addWidget(btn4);
    entry->addWidget(lbl2);
    entry->addWidget(lblQuantity);
    entry->addWidget(cxclcdt1);
    entry->addWidget(lblPrice);
    entry->addWidget(cxclcdt2);
    entry->addWidget(btn11);
    entry->addStretch();
    entry->addWidget(cxchckbx1);
    root->addWidget(pnl6);

    pnl4 = new QWidget(this);
    pnl4->setObjectName(QStringLiteral("pnl4"));
    pnl4->setFixedHeight(33);
    auto* bottom = new QHBoxLayout(pnl4);
    lbl1 = formrows::Label("lbl1", {}, pnl4);
    lbl1->setStyleSheet(QStringLiteral("color: blue"));
    lbl1->hide();
    btn1 = new QToolButton(pnl4);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("退出"));
    bottom->addWidget(lbl1, 1);
    bottom->addStretch();
    bottom->addWidget(btn1);
    root->addWidget(pnl4);

    connect(btn1, &QToolButton::clicked, this, &Tt_base::btn1Click);
    // Only exit and help are wired here; descendants connect the remaining buttons.
    connect(btn10, &QToolButton::clicked, this, &Tt_base::btn10Click);
}

// Each field takes three grid columns: caption, box and button. Field 2 of row 1 lands in columns
// 6, 7 and 8. Only box columns (index mod 3 is 1) stretch, so captions and buttons stay narrow.
void Tt_base::arrangeHeader(const QList<QList<HeaderField>>& rows) {
    // Everything placed before leaves the grid first; boxes the new rows do not place stay hidden.
    while (QLayoutItem* item = m_header->takeAt(0)) {
        // Hiding what is taken out keeps widgets from an earlier arrangement from lingering
        // unplaced on the panel.
        if (QWidget* w = item->widget()) w->hide();
        delete item;
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int f = 0; f < rows[r].size(); ++f) {
            const HeaderField& field = rows[r][f];
            const int column = f * 3;
            if (field.label) m_header->addWidget(field.label, r, column, Qt::AlignRight);
            if (field.box) m_header->addWidget(field.box, r, column + 1);
            if (field.button) m_header->addWidget(field.button, r, column + 2);
            // A widget that a previous call hid is shown again once placed.
            for (QWidget* w : {field.label, field.box, field.button})
                if (w) w->show();
        }
    }
    for (int c = 0; c < m_header->columnCount(); ++c)
        m_header->setColumnStretch(c, c % 3 == 1 ? 1 : 0);
}

// Ownership moves to pnl5. The first call inserts at index 3, right after btn5, btn6 and btn7, and
// the next at 4, so buttons stack in call order above the stretch. The cast needs pnl5's layout to
// stay the QVBoxLayout the constructor gave it.
void Tt_base::addSideButton(QPushButton* button) {
    button->setParent(pnl5);
    static_cast<QVBoxLayout*>(pnl5->layout())->insertWidget(m_sideButtons++, button);
}

// Only the base handling runs here, which turns Esc into reject and swallows the key.
void Tt_base::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
}

void Tt_base::btn1Click() {
    close();
}

void Tt_base::btn10Click() {
    OpenHelpFile();
}

/*
 * Builds a five-tab settings dialog whose widgets are loaded from config.ini and the first row of
 * t_jbsz each time the program shows it. On Save, the input is checked first, then every
 * config.ini key is written, then only the current tab's columns are posted to the row. A snapshot
 * of config.ini taken before the writes is put back if either step throws, and the row edit
 * cancels itself. The printer combo and the two colour combos skip Save and write to config.ini as
 * soon as they change. m_loading keeps those immediate writes from firing while FormShow fills the
 * widgets.
 */
#include "app/f_jcsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/f_dm.h"
#include "platform/decimal.h"
#include "platform/devices.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/serialport.h"
#include "rules/customerdisplay.h"
#include "rules/settings.h"
#include "ui/countercolours.h"
#include "ui/openers.h"

namespace {

// Shown both when invalidInput refuses the save and, through FailureMessage, when the row write
// throws.
const QString kSaveFailed = QStringLiteral("收银设置保存失败");

// Appends 1..count to the prefix, so ("LPT", 6) gives LPT1 … LPT6; a count of 0 or less gives an
// empty list.
QStringList Numbered(const QString& prefix, int count) {
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << prefix + QString::number(i);
    return items;
}

// Every combo made here is editable, so a stored value missing from the list can still be shown
// and saved as typed text.
QComboBox* Combo(const QString& name, const QStringList& items) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    return c;
}

QLineEdit* Edit(const QString& name, const QString& text = {}) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    return e;
}

QRadioButton* Radio(const QString& name, const QString& caption) {
    auto* r = new QRadioButton(caption);
    r->setObjectName(name);
    return r;
}

QCheckBox* Check(const QString& name, const QString& caption, bool checked = false) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

// Two radios of one container exclude each other, yet a stored row may have neither (or both) on.
void SetRadioPair(QRadioButton* a, bool va, QRadioButton* b, bool vb) {
    // With auto-exclusion on, setting b would uncheck a, and the checked button of an exclusive
    // set ignores setChecked(false). Turning it off lets both stored values stick, and turning it
    // back on leaves them as set until the user clicks.
    a->setAutoExclusive(false);
    b->setAutoExclusive(false);
    a->setChecked(va);
    b->setChecked(vb);
    a->setAutoExclusive(true);
    b->setAutoExclusive(true);
}

// findText moves the index when the text is a list entry. setEditText then shows the text either
// way, so a stored "COM9" still appears although the list stops at COM6.
void SetComboText(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    if (i >= 0) c->setCurrentIndex(i);
    c->setEditText(text);
}

// A number box holds a number the books can keep; empty text is not one.
bool IsNumber(const QString& text) {
    return ReadDecimal(text).has_value();
}

// Text that does not parse counts as 0; on page 0, invalidInput refuses such boxes before writeRow
// reaches this.
double Number(const QLineEdit* e) {
    return ReadDecimal(e->text()).value_or(0);
}

// A number column never written keeps the box at its design value rather than showing 0.
void ShowNumber(QLineEdit* box, const Field& f) {
    // Trimming first makes a column holding only spaces count as unwritten too.
    const QString t = f.asString().trimmed();
    if (!t.isEmpty()) box->setText(t);
}

// The standard colour list of the colour boxes.
void FillColours(QComboBox* box) {
    // Static, so the list is built once; each entry pairs a caption with the RGB value that
    // becomes the item's data.
    static const QList<QPair<QString, QRgb>> colours{
        {QStringLiteral("黑色"), 0x000000},   {QStringLiteral("栗色"), 0x800000},
        {QStringLiteral("绿色"), 0x008000},   {QStringLiteral("橄榄色"), 0x808000},
        {QStringLiteral("藏青色"), 0x000080}, {QStringLiteral("紫色"), 0x800080},
        {QStringLiteral("蓝绿色"), 0x008080}, {QStringLiteral("灰色"), 0x808080},
        {QStringLiteral("银色"), 0xC0C0C0},   {QStringLiteral("红色"), 0xFF0000},
        {QStringLiteral("酸橙色"), 0x00FF00}, {QStringLiteral("黄色"), 0xFFFF00},
        {QStringLiteral("蓝色"), 0x0000FF},   {QStringLiteral("紫红色"), 0xFF00FF},
        {QStringLiteral("浅绿色"), 0x00FFFF}, {QStringLiteral("白色"), 0xFFFFFF},
        {QStringLiteral("美元绿"), 0xC0DCC0}, {QStringLiteral("天蓝色"), 0xA6CAF0},
        {QStringLiteral("乳白色"), 0xFFFBF0}, {QStringLiteral("中灰色"), 0xA4A0A0}};
    for (const auto& [name, rgb] : colours) {
        // A 16×12 swatch whose 0..15 by 0..11 rectangle outline gives each colour, white included,
        // a visible edge.
        QPixmap swatch(16, 12);
        swatch.fill(QColor(rgb));
        // The temporary painter is destroyed at the end of this statement, so painting is finished
        // before the swatch becomes an icon.
        QPainter(&swatch).drawRect(0, 0, 15, 11);
        box->addItem(QIcon(swatch), name, QColor(rgb));
    }
    // Leaves the box blank; the change handlers ignore index -1, so only a user's pick writes a
    // colour.
    box->setCurrentIndex(-1);
}

// Writes a colour as its three components, as the counter reads them back.
void WriteColour(const QString& section, const QColor& c) {
    // Each call opens config.ini anew and writes three decimal keys; 天蓝色 0xA6CAF0, for example,
    // writes 166, 202 and 240.
    IniFile ini = ConfigIni();
    ini.writeString(section, QStringLiteral("HONGSE"), QString::number(c.red()));
    ini.writeString(section, QStringLiteral("LVSE"), QString::number(c.green()));
    ini.writeString(section, QStringLiteral("LANGSE"), QString::number(c.blue()));
}

void ShowIniError(const AppError& e) {
    Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
}

// config.ini as it was, so that a refused save can put it back.
class ConfigSnapshot {
public:
    // A file that cannot be opened for reading, such as one that does not exist yet, leaves
    // m_bytes empty, which restore reads as "no file".
    explicit ConfigSnapshot(const QString& path) : m_path(path) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) m_bytes = f.readAll();
    }
    void restore() const {
        // There was no readable file before the save, so any file the save created is removed.
        if (!m_bytes) {
            QFile::remove(m_path);
            return;
        }
        QFile f(m_path);
        // If the file cannot be opened for writing here, it stays as the failed save left it.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(*m_bytes);
    }

private:
    QString m_path;
    // nullopt means no readable file at snapshot time; an empty array means an empty file, which
    // restore writes back as empty.
    std::optional<QByteArray> m_bytes;
};

} // namespace

// All pages are built before any connect, so every pointer used below exists, and filling the
// widgets during construction calls no slot.
Tt_jcsz::Tt_jcsz(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_jcsz"));
    setWindowTitle(QString());
    // A dialog with a title bar, system menu and close button but no minimise or maximise hints.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(582, 359);

    rzpgcntrl1 = new QTabWidget;
    rzpgcntrl1->setObjectName(QStringLiteral("rzpgcntrl1"));
    // The tab order matters: invalidInput and writeRow switch on currentIndex, 0 to 2 select row
    // columns, and Save on tabs 3 and 4 writes only config.ini keys.
    rzpgcntrl1->addTab(buildPage0(), QStringLiteral("收银设置"));
    rzpgcntrl1->addTab(buildPage1(), QStringLiteral("POS小票内容设置"));
    rzpgcntrl1->addTab(buildPage2(), QStringLiteral("单位信息"));
    rzpgcntrl1->addTab(buildPage3(), QStringLiteral("开机提醒"));
    rzpgcntrl1->addTab(buildPage4(), QStringLiteral("收银界面颜色设置"));

    RzBitBtn1 = new QPushButton(QStringLiteral("保存"));
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    rzbtbtn1 = new QPushButton(QStringLiteral("退出(Esc)"));
    rzbtbtn1->setObjectName(QStringLiteral("rzbtbtn1"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(RzBitBtn1);
    bottom->addWidget(rzbtbtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rzpgcntrl1, 1);
    layout->addLayout(bottom);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tt_jcsz::RzBitBtn1Click);
    connect(rzbtbtn1, &QPushButton::clicked, this, &Tt_jcsz::rzbtbtn1Click);
    // A printer choice is written to config.ini at once; FormShow fires this while refilling the
    // combo, which is why m_loading exists.
    connect(RzComboBox1, &QComboBox::currentTextChanged, this, &Tt_jcsz::RzComboBox1Change);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tt_jcsz::RzBitBtn2Click);
    connect(cxColorComboBox1, &QComboBox::currentIndexChanged, this,
            &Tt_jcsz::cxColorComboBox1PropertiesChange);
    connect(cxColorComboBox2, &QComboBox::currentIndexChanged, this,
            &Tt_jcsz::cxColorComboBox2PropertiesChange);
}

QWidget* Tt_jcsz::buildPage0() {
    auto* printers = new QGroupBox(QStringLiteral("打印机参数设置"));
    cxRadioButton7 = Radio(QStringLiteral("cxRadioButton7"), QStringLiteral("1、并口打印机"));
    cxComboBox3 = Combo(QStringLiteral("cxComboBox3"), Numbered(QStringLiteral("LPT"), 6));
    cxRadioButton8 = Radio(QStringLiteral("cxRadioButton8"), QStringLiteral("2、USB打印机"));
    cxComboBox4 = Combo(QStringLiteral("cxComboBox4"), Numbered(QStringLiteral("USB00"), 6));
    // Left empty here; FormShow refills it with the installed printer names on every show.
    RzComboBox1 = Combo(QStringLiteral("RzComboBox1"), {});
    RzComboBox1->setMinimumWidth(180);
    RzBitBtn2 = new QPushButton(QStringLiteral("打印机检测"));
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    lbl26 = new QLabel;
    lbl26->setObjectName(QStringLiteral("lbl26"));
    // Hidden until printer detection shows a result, and hidden again on each load.
    lbl26->hide();
    auto* pg = new QGridLayout(printers);
    pg->addWidget(cxRadioButton7, 0, 0);
    pg->addWidget(cxComboBox3, 0, 1);
    pg->addWidget(cxRadioButton8, 1, 0);
    pg->addWidget(cxComboBox4, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("默认打印机")), 2, 0);
    pg->addWidget(RzComboBox1, 2, 1);
    pg->addWidget(RzBitBtn2, 2, 2);
    pg->addWidget(lbl26, 3, 0, 1, 3);

    auto* voice = new QGroupBox(QStringLiteral("语音功能"));
    cxRadioButton2 = Radio(QStringLiteral("cxRadioButton2"), QStringLiteral("女声"));
    cxRadioButton1 = Radio(QStringLiteral("cxRadioButton1"), QStringLiteral("男声"));
    // Default voice, replaced by the stored flags when a row exists.
    cxRadioButton2->setChecked(true);
    // The design value "1" stays whenever the stored column is empty (see ShowNumber).
    cxclcdt1 = Edit(QStringLiteral("cxclcdt1"), QStringLiteral("1"));
    auto* vl = new QHBoxLayout(voice);
    vl->addWidget(new QLabel(QStringLiteral("报价声音")));
    auto* voices = new QWidget;
    auto* voicesLayout = new QHBoxLayout(voices);
    voicesLayout->setContentsMargins(0, 0, 0, 0);
    voicesLayout->addWidget(cxRadioButton2);
    voicesLayout->addWidget(cxRadioButton1);
    vl->addWidget(voices);
    vl->addWidget(new QLabel(QStringLiteral("报价位数")));
    vl->addWidget(cxclcdt1);

    cxchckbx1 = Check(QStringLiteral("cxchckbx1"), QStringLiteral("3、启用顾显"));
    cxComboBox1 = Combo(QStringLiteral("cxComboBox1"), Numbered(QStringLiteral("COM"), 6));
    cxComboBox5 = Combo(QStringLiteral("cxComboBox5"), {QStringLiteral("2400"), QStringLiteral("9600")});
    auto* display = new QHBoxLayout;
    display->addWidget(cxchckbx1);
    display->addWidget(new QLabel(QStringLiteral("接口")));
    display->addWidget(cxComboBox1);
    display->addWidget(new QLabel(QStringLiteral("波特率")));
    display->addWidget(cxComboBox5);
    display->addStretch();

    // The drawer port may be parallel or USB, so both lists are offered; index -1 leaves it blank
    // until the row sets it.
    cxComboBox2 = Combo(QStringLiteral("cxComboBox2"),
                        Numbered(QStringLiteral("LPT"), 6) + Numbered(QStringLiteral("USB00"), 6));
    cxComboBox2->setCurrentIndex(-1);
    rb1 = Radio(QStringLiteral("rb1"), QStringLiteral("连接到打印机"));
    rb2 = Radio(QStringLiteral("rb2"), QStringLiteral("连接到主机"));
    auto* drawerLinks = new QWidget;
    auto* dl = new QHBoxLayout(drawerLinks);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(rb1);
    dl->addWidget(rb2);
    auto* drawer = new QHBoxLayout;
    drawer->addWidget(new QLabel(QStringLiteral("4、钱箱接口")));
    drawer->addWidget(new QLabel(QStringLiteral("接口")));
    drawer->addWidget(cxComboBox2);
    drawer->addWidget(drawerLinks);
    drawer->addStretch();

    auto* points = new QGroupBox(QStringLiteral("会员积分"));
    cxRadioButton3 = Radio(QStringLiteral("cxRadioButton3"), QStringLiteral("1、整单积分"));
    cxclcdt2 = Edit(QStringLiteral("cxclcdt2"), QStringLiteral("1"));
    cxclcdt3 = Edit(QStringLiteral("cxclcdt3"), QStringLiteral("1"));
    cxRadioButton4 = Radio(QStringLiteral("cxRadioButton4"), QStringLiteral("2、单品积分"));
    cxclcdt4 = Edit(QStringLiteral("cxclcdt4"), QStringLiteral("1"));
    auto* ptl = new QGridLayout(points);
    ptl->addWidget(cxRadioButton3, 0, 0);
    ptl->addWidget(new QLabel(QStringLiteral("整单积分比例")), 0, 1);
    ptl->addWidget(cxclcdt2, 0, 2);
    ptl->addWidget(new QLabel(QStringLiteral("元积1分")), 0, 3);
    ptl->addWidget(cxclcdt3, 0, 4);
    ptl->addWidget(new QLabel(QStringLiteral("倍积分")), 0, 5);
    ptl->addWidget(cxRadioButton4, 1, 0);
    ptl->addWidget(cxclcdt4, 1, 2);
    ptl->addWidget(new QLabel(QStringLiteral("倍积分")), 1, 3);
    ptl->addWidget(new QLabel(QStringLiteral("(在[商品信息]设置积分比例)")), 1, 4, 1, 2);

    cxchckbx3 =
        Check(QStringLiteral("cxchckbx3"),
              QStringLiteral("<按[条码]精确查询>时,无需输入数量和单价(适和使用扫描枪收银,默认数量是1)"));
    cxchckbx4 = Check(QStringLiteral("cxchckbx4"), QStringLiteral("针式票据直接打印"), true);

    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->addWidget(printers);
    l->addWidget(voice);
    l->addLayout(display);
    l->addLayout(drawer);
    l->addWidget(points);
    l->addWidget(cxchckbx3);
    l->addWidget(cxchckbx4);
    l->addStretch();
    // This page is the tallest, so it scrolls instead of enlarging the dialog.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* Tt_jcsz::buildPage1() {
    auto* group = new QGroupBox(QStringLiteral("一、POS小票打印设置"));
    edt3 = Edit(QStringLiteral("edt3"));
    // Filled from ShopName in FormShow and never written back by writeRow.
    edt3->setReadOnly(true);
    edt3->setBackgroundRole(QPalette::Button);
    edt1 = Edit(QStringLiteral("edt1"));
    edt4 = Edit(QStringLiteral("edt4"));
    edt5 = Edit(QStringLiteral("edt5"));
    edt6 = Edit(QStringLiteral("edt6"));
    edt8 = Edit(QStringLiteral("edt8"));
    edt9 = Edit(QStringLiteral("edt9"));
    // Offers 1..9, the same range invalidInput accepts for the feed.
    QStringList feeds;
    for (int i = 1; i <= 9; ++i)
        feeds << QString::number(i);
    cbb3 = Combo(QStringLiteral("cbb3"), feeds);
    // Index 1 preselects "2".
    cbb3->setCurrentIndex(1);
    chk1 = Check(QStringLiteral("chk1"), QStringLiteral("小票打印单据流水号"));
    chk12 = Check(QStringLiteral("chk12"), QStringLiteral("小票显示[优惠]"));
    chk13 = Check(QStringLiteral("chk13"), QStringLiteral("小票显示[折让]"));

    auto* g = new QGridLayout(group);
    const QList<QPair<QString, QWidget*>> rows{
        {QStringLiteral("小票标题"), edt3},  {QStringLiteral("打印抬头1"), edt1},
        {QStringLiteral("打印抬头2"), edt4}, {QStringLiteral("打印注脚1"), edt5},
        {QStringLiteral("打印注脚2"), edt6}, {QStringLiteral("打印注脚3"), edt8},
        {QStringLiteral("打印注脚4"), edt9}, {QStringLiteral("小票机走纸"), cbb3}};
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(new QLabel(rows[i].first), i, 0);
        g->addWidget(rows[i].second, i, 1);
    }
    auto* checks = new QHBoxLayout;
    checks->addWidget(chk1);
    checks->addWidget(chk12);
    checks->addWidget(chk13);
    // With eight rows above, the check boxes sit on row 8 and the hint on row 9.
    g->addLayout(checks, int(rows.size()), 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("提示:抬头和注脚不要超过16个字符")), int(rows.size()) + 1, 0, 1,
                 2);

    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(group);
    l->addStretch();
    return page;
}

QWidget* Tt_jcsz::buildPage2() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const QStringList captions{QStringLiteral("单位名称"),   QStringLiteral("地址"),
                               QStringLiteral("单位负责人"), QStringLiteral("电话"),
                               QStringLiteral("传真"),       QStringLiteral("开户行"),
                               QStringLiteral("开户账号"),   QStringLiteral("开户名称")};
    // Pointers to the members let one loop create and store each box; their order must match
    // captions, and the object names come out cxtxtdt1..cxtxtdt8.
    QLineEdit** boxes[] = {&cxtxtdt1, &cxtxtdt2, &cxtxtdt3, &cxtxtdt4,
                           &cxtxtdt5, &cxtxtdt6, &cxtxtdt7, &cxtxtdt8};
    for (int i = 0; i < captions.size(); ++i) {
        *boxes[i] = Edit(QStringLiteral("cxtxtdt%1").arg(i + 1));
        g->addWidget(new QLabel(captions[i]), i, 0);
        g->addWidget(*boxes[i], i, 1);
    }
    // The stretch row under the last box keeps the boxes packed at the top.
    g->setRowStretch(int(captions.size()), 1);
    return page;
}

QWidget* Tt_jcsz::buildPage3() {
    auto* page = new QWidget;
    cxchckbx5 = Check(QStringLiteral("cxchckbx5"), QStringLiteral("启用开机提醒"), true);
    auto* l = new QVBoxLayout(page);
    l->addWidget(cxchckbx5);
    l->addStretch();
    return page;
}

QWidget* Tt_jcsz::buildPage4() {
    auto* group = new QGroupBox(QStringLiteral("收银窗口界面颜色设置"));
    cxColorComboBox1 = new QComboBox;
    cxColorComboBox1->setObjectName(QStringLiteral("cxColorComboBox1"));
    FillColours(cxColorComboBox1);
    cxColorComboBox2 = new QComboBox;
    cxColorComboBox2->setObjectName(QStringLiteral("cxColorComboBox2"));
    FillColours(cxColorComboBox2);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("界面颜色")), 0, 0);
    g->addWidget(cxColorComboBox1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("字体颜色")), 1, 0);
    g->addWidget(cxColorComboBox2, 1, 1);

    // Kept for their values only; nobody reaches them.
    cxchckbx2 =
        Check(QStringLiteral("cxchckbx2"), QStringLiteral("[零售出库]光标从[现金]直接进入[零售结算]"));
    cxchckbx2->hide();
    edt2 = Edit(QStringLiteral("edt2"));
    // Accepts only digits, the empty string included.
    edt2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edt2));
    auto* discount = new QLabel(QStringLiteral("整单折扣最低折扣限制:"));
    discount->hide();
    edt2->hide();

    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(group);
    l->addWidget(cxchckbx2);
    l->addWidget(discount);
    l->addWidget(edt2);
    l->addStretch();
    return page;
}

// Spontaneous shows come from the window system, for example on restore from minimised; only a
// show the program asks for reloads, so restoring does not throw away edits.
void Tt_jcsz::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void Tt_jcsz::FormShow() {
    // Held true for the whole load so that refilling RzComboBox1 does not write config.ini.
    m_loading = true;
    try {
        const IniFile ini = ConfigIni();
        // With no config.ini these two boxes keep their design values and edt3 stays unfilled,
        // while the rest still loads.
        if (ini.exists()) {
            cxchckbx4->setChecked(ini.readBool(QStringLiteral("PRINTS"), QStringLiteral("PRINTS"), true));
            cxchckbx5->setChecked(
                ini.readBool(QStringLiteral("DATAKORU"), QStringLiteral("KAIJITIXING"), true));
            edt3->setText(ShopName(t_dm->con1));
        }
        // clear and addItems fire currentTextChanged; m_loading makes RzComboBox1Change return.
        RzComboBox1->clear();
        RzComboBox1->addItems(TheDevices().printerNames());
        // Preselects the first printer; a stored DAYINJI then overrides it when a row exists.
        if (RzComboBox1->count() > 0) RzComboBox1->setCurrentIndex(0);

        DataSet& q = t_dm->jbsz;
        q.reopen(QStringLiteral("select * from t_jbsz"));
        // With an empty table every widget keeps its design value, and a later save writes through
        // JbszForWrite with rowExisted false.
        if (!q.isEmpty()) {
            // Only the first row is ever read.
            q.first();
            auto text = [&q](const char* column) { return q.field(QLatin1String(column)).asString(); };
            auto flag = [&q](const char* column) { return q.field(QLatin1String(column)).asBoolean(); };
            SetComboText(RzComboBox1, text("DAYINJI"));
            SetRadioPair(cxRadioButton7, flag("BINGKOU"), cxRadioButton8, flag("USBKOU"));
            SetComboText(cxComboBox3, text("BINGKOUJIEKOU"));
            SetComboText(cxComboBox4, text("USBKOUJIEKOU"));
            cxchckbx1->setChecked(flag("QIYONGGUXIAN"));
            SetComboText(cxComboBox1, text("GUXIANJIEKOU"));
            SetComboText(cxComboBox5, text("BOTELV"));
            SetComboText(cxComboBox2, text("QIANXIANGJIEKOU"));
            SetRadioPair(rb1, flag("QIANXIANGJIEKOUONE"), rb2, flag("QIANXIANGJIEKOUTWO"));
            SetRadioPair(cxRadioButton2, flag("YUNYINNV"), cxRadioButton1, flag("YUNYINNAN"));
            ShowNumber(cxclcdt1, q.field(QStringLiteral("YUNYINWEISHU")));
            SetRadioPair(cxRadioButton3, flag("ZHENGDAN"), cxRadioButton4, flag("DANPIN"));
            ShowNumber(cxclcdt2, q.field(QStringLiteral("ZHENGDANJIFEN")));
            ShowNumber(cxclcdt3, q.field(QStringLiteral("ZHENGDANBEISHU")));
            ShowNumber(cxclcdt4, q.field(QStringLiteral("DANPINBEISHU")));
            cxchckbx3->setChecked(flag("TIAOMAQIANG"));
            cxchckbx2->setChecked(flag("GUANGBIAO"));

            SetComboText(cbb3, text("ZOUZHI"));
            edt1->setText(text("TAITOUONE"));
            edt4->setText(text("TAITOUTWO"));
            edt5->setText(text("YEWEIONE"));
            edt6->setText(text("YEWEITWO"));
            edt8->setText(text("YEWEITHREE"));
            edt9->setText(text("YEWEIFOUR"));
            chk1->setChecked(flag("BSEQID"));
            chk12->setChecked(flag("YOUHUI"));
            chk13->setChecked(flag("ZHERANG"));

            cxtxtdt1->setText(text("DANWEIMINGCHEN"));
            cxtxtdt2->setText(text("ADDRESS"));
            cxtxtdt3->setText(text("FUZEREN"));
            cxtxtdt4->setText(text("DIANHUA"));
            cxtxtdt5->setText(text("CHUANZHEN"));
            cxtxtdt6->setText(text("KAIHUHANG"));
            cxtxtdt7->setText(text("KAIHUZHANGHAO"));
            cxtxtdt8->setText(text("KAIHUMINGCHENG"));
        }
    } catch (const AppError& e) {
        m_loading = false;
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
        return;
    }
    // Drops the detection result of an earlier showing.
    lbl26->hide();
    m_loading = false;
}

// Checked before anything is written, so that a refused save changes neither the row nor the file.
QString Tt_jcsz::invalidInput() const {
    // The voice digit count is checked on every tab because writeConfigKeys always writes
    // YUNYINWEISHU: "3" and "00" pass, while "", "abc" and "-1" are refused.
    bool ok = false;
    const int digits = cxclcdt1->text().trimmed().toInt(&ok);
    if (!ok || digits < 0) return cxclcdt1->objectName();
    // Each tab checks only what writeRow writes for it; tabs 2 to 4 need nothing beyond the digit
    // count.
    const int page = rzpgcntrl1->currentIndex();
    if (page == 0) {
        // All three point boxes must parse; the ratio box must also be above 0, so "0" or "-2" in
        // it is refused.
        for (const QLineEdit* e : {cxclcdt2, cxclcdt3, cxclcdt4})
            if (!IsNumber(e->text())) return e->objectName();
        // Whole-ticket points divide the sale by this.
        if (Number(cxclcdt2) <= 0) return cxclcdt2->objectName();
    } else if (page == 1) {
        // The receipt feeds this many blank lines; readers cannot take anything but a small number.
        const QString feed = cbb3->currentText().trimmed();
        // toInt accepts surrounding spaces, but feed is already trimmed, so " 5 " passes as 5.
        const int lines = feed.toInt(&ok);
        // Empty text passes and is saved empty; "0", "10" and "x" are refused.
        if (!feed.isEmpty() && (!ok || lines < 1 || lines > 9)) return cbb3->objectName();
    }
    return {};
}

void Tt_jcsz::writeConfigKeys() {
    // Writes all keys whatever the tab, so a save from any tab also rewrites the display, voice
    // and dashboard keys; a throw part-way is undone by the caller's snapshot.
    IniFile ini = ConfigIni();
    ini.writeBool(QStringLiteral("PRINTS"), QStringLiteral("PRINTS"), cxchckbx4->isChecked());
    ini.writeBool(QStringLiteral("DATAKORU"), QStringLiteral("QIYONGGUXIAN"), cxchckbx1->isChecked());
    ini.writeString(QStringLiteral("DATAKORU"), QStringLiteral("GUXIANJIEKOU"), cxComboBox1->currentText());
    ini.writeString(QStringLiteral("DATAKORU"), QStringLiteral("BOTELV"), cxComboBox5->currentText());
    ini.writeBool(QStringLiteral("DATAKORU"), QStringLiteral("KAIJITIXING"), cxchckbx5->isChecked());
    ini.writeBool(QStringLiteral("SALE"), QStringLiteral("YUNYINNAN"), cxRadioButton1->isChecked());
    ini.writeBool(QStringLiteral("SALE"), QStringLiteral("YUNYINNV"), cxRadioButton2->isChecked());
    // Trimmed to match the integer that invalidInput has just accepted.
    ini.writeString(QStringLiteral("SALE"), QStringLiteral("YUNYINWEISHU"), cxclcdt1->text().trimmed());
}

void Tt_jcsz::writeRow(bool* rowExisted) {
    // rowExisted is true only when the data set comes back in Edit state; any other state gives
    // false.
    DataSet& q = JbszForWrite(t_dm->jbsz);
    *rowExisted = q.state() == DataSet::State::Edit;
    // Any failure while setting fields or posting cancels the pending edit so the data set is not
    // left half-changed, then rethrows so the caller can restore config.ini.
    try {
        auto text = [&q](const char* column, const QString& value) {
            q.setField(QLatin1String(column), value.trimmed());
        };
        auto flag = [&q](const char* column, bool value) { q.setField(QLatin1String(column), value); };
        auto number = [&q](const char* column, const QLineEdit* box) {
            q.setField(QLatin1String(column), Number(box));
        };
        // Only the current tab's columns are set; the others keep their stored values.
        switch (rzpgcntrl1->currentIndex()) {
        case 0:
            text("DAYINJI", RzComboBox1->currentText());
            flag("BINGKOU", cxRadioButton7->isChecked());
            text("BINGKOUJIEKOU", cxComboBox3->currentText());
            flag("USBKOU", cxRadioButton8->isChecked());
            text("USBKOUJIEKOU", cxComboBox4->currentText());
            flag("QIYONGGUXIAN", cxchckbx1->isChecked());
            text("QIANXIANGJIEKOU", cxComboBox2->currentText());
            flag("QIANXIANGJIEKOUONE", rb1->isChecked());
            flag("QIANXIANGJIEKOUTWO", rb2->isChecked());
            text("GUXIANJIEKOU", cxComboBox1->currentText());
            text("BOTELV", cxComboBox5->currentText());
            flag("YUNYINNAN", cxRadioButton1->isChecked());
            flag("YUNYINNV", cxRadioButton2->isChecked());
            // Saved as text, while the three point values below are saved as numbers through
            // Number.
            text("YUNYINWEISHU", cxclcdt1->text());
            flag("GUANGBIAO", cxchckbx2->isChecked());
            flag("ZHENGDAN", cxRadioButton3->isChecked());
            flag("DANPIN", cxRadioButton4->isChecked());
            number("ZHENGDANJIFEN", cxclcdt2);
            number("ZHENGDANBEISHU", cxclcdt3);
            number("DANPINBEISHU", cxclcdt4);
            flag("TIAOMAQIANG", cxchckbx3->isChecked());
            break;
        case 1:
            text("ZOUZHI", cbb3->currentText());
            text("TAITOUONE", edt1->text());
            text("TAITOUTWO", edt4->text());
            text("YEWEIONE", edt5->text());
            text("YEWEITWO", edt6->text());
            text("YEWEITHREE", edt8->text());
            text("YEWEIFOUR", edt9->text());
            flag("BSEQID", chk1->isChecked());
            flag("YOUHUI", chk12->isChecked());
            flag("ZHERANG", chk13->isChecked());
            break;
        case 2:
            text("DANWEIMINGCHEN", cxtxtdt1->text());
            text("ADDRESS", cxtxtdt2->text());
            text("FUZEREN", cxtxtdt3->text());
            text("DIANHUA", cxtxtdt4->text());
            text("CHUANZHEN", cxtxtdt5->text());
            text("KAIHUHANG", cxtxtdt6->text());
            text("KAIHUZHANGHAO", cxtxtdt7->text());
            text("KAIHUMINGCHENG", cxtxtdt8->text());
            break;
        // Tabs 3 and 4 still post the row without changing any column.
        default:
            break;
        }
        q.post();
    } catch (...) {
        q.cancel();
        throw;
    }
}

void Tt_jcsz::RzBitBtn1Click() {
    // The refusal message does not name the box invalidInput returned.
    if (!invalidInput().isEmpty()) {
        Msg().showMessage(kSaveFailed);
        return;
    }
    const IniFile ini = ConfigIni();
    // Taken before anything is written; both failure paths below restore it, and writeRow cancels
    // the row edit itself.
    const ConfigSnapshot before(ini.path());
    try {
        writeConfigKeys();
    } catch (const AppError& e) {
        // Nothing reached the row, so putting the file back leaves both as they were.
        before.restore();
        ShowIniError(e);
        return;
    }
    bool rowExisted = false;
    try {
        writeRow(&rowExisted);
    } catch (const AppError& e) {
        // The config keys are rolled back so that the file and the row stay in step.
        before.restore();
        Msg().showMessage(FailureMessage(e, kSaveFailed));
        return;
    }
    // The display is opened only once the save has gone through.
    if (rzpgcntrl1->currentIndex() == 0 && rowExisted && cxchckbx1->isChecked()) {
        // com_init runs only when DisplayPortSettings yields a value for these port and baud
        // texts; otherwise nothing happens and success is still reported.
        if (const auto port = DisplayPortSettings(cxComboBox1->currentText(), cxComboBox5->currentText()))
            com_init(port->first, port->second);
    }
    Msg().showMessage(QStringLiteral("收银设置保存成功！"));
}

void Tt_jcsz::rzbtbtn1Click() {
    close();
}

void Tt_jcsz::RzComboBox1Change() {
    // Writes at once, apart from Save, and only when config.ini already exists, so this never
    // creates it.
    if (m_loading) return;
    IniFile ini = ConfigIni();
    if (!ini.exists()) return;
    try {
        ini.writeString(QStringLiteral("DATAKORU"), QStringLiteral("DAYINJI"), RzComboBox1->currentText());
    } catch (const AppError& e) {
        ShowIniError(e);
    }
}

void Tt_jcsz::RzBitBtn2Click() {
    const PrinterDetails printer = TheDevices().choosePrinter(this);
    // An empty name means no printer was chosen, and lbl26 keeps its previous state.
    if (printer.name.isEmpty()) return;
    lbl26->show();
    lbl26->setText(printer.name + QStringLiteral("端口:") + printer.port);
}

QWidget* Tt_jcsz::counterWindow() const {
    QWidget* opener = parentWidget();
    if (!opener) return nullptr;
    QWidget* w = opener->window();
    // Matches the exact meta-object class name, so a subclass of TFrmLogin gives nullptr.
    return qstrcmp(w->metaObject()->className(), "TFrmLogin") == 0 ? w : nullptr;
}

void Tt_jcsz::cxColorComboBox1PropertiesChange() {
    // Ignores changes while loading and the blank index -1.
    if (m_loading || cxColorComboBox1->currentIndex() < 0) return;
    // The QColor stored as item data by FillColours.
    const QColor c = cxColorComboBox1->currentData().value<QColor>();
    try {
        // The counter is repainted only after this write succeeds, so it never shows a colour that
        // was not saved.
        WriteColour(QStringLiteral("YANSE"), c);
    } catch (const AppError& e) {
        ShowIniError(e);
        return;
    }
    // counterWindow may give nullptr when the dialog was not opened from the counter; the pointer
    // is passed on unchanged.
    PaintCounterBackground(counterWindow(), c);
}

void Tt_jcsz::cxColorComboBox2PropertiesChange() {
    if (m_loading || cxColorComboBox2->currentIndex() < 0) return;
    const QColor c = cxColorComboBox2->currentData().value<QColor>();
    try {
        WriteColour(QStringLiteral("ZTYANSE"), c);
    } catch (const AppError& e) {
        ShowIniError(e);
        return;
    }
    // As with the background, the text colour is repainted only after config.ini has taken it.
    PaintCounterText(counterWindow(), c);
}

REGISTER_WINDOW(Tt_jcsz)

/*
 * Builds and drives the main window: menus, toolbar, navigation column, a centre area and a report
 * list beside it, and a status bar. The centre's dashboard, page buttons, report centre and tip
 * panels change with the chosen page. Most buttons come from MainEntries() and are wired through
 * entryAction, either to a Tt_main slot or to a registered operation. Parts seen only after a page
 * is chosen are built by buildHiddenParts after the first log-in; showPage and btn50Click then
 * show the right set. Every non-spontaneous show runs the log-in modally, so hide() followed by
 * show() logs the user out, and Login's changed signal refreshes the status bar.
 */
#include "app/fmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/f_login.h"
#include "app/f_tcxt.h"
#include "app/operations.h"
#include "data/f_dm.h"
#include "platform/fittext.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/members.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/reportbuttons.h"
#include "ui/tippanels.h"
#include "ui/versioncheck.h"

// Set by the constructor and read by ClockText. The destructor clears it only if no later window
// has replaced it.
Tt_main* t_main = nullptr;

namespace {

const QColor kCream(255, 251, 240);
const QString kAppTitle = QStringLiteral("泓睿易柜通");

// Empty unless SetEndProgramAction installed an action; EndProgram falls back to quitting the
// event loop.
std::function<void()> g_endProgram;

struct Place {
    const char* name;
    int x, y;
};

// heading decides whether lbl1 shows. pageButtons are placed in the centre and listButtons in the
// report list.
struct Page {
    bool heading;
    QList<Place> pageButtons;
    QList<Place> listButtons;
};

// The four navigation pages: 采购业务, 销售业务, 仓储业务, 系统管理. Page-button places are in the centre
// area (the master-data row included), report-list places in the report list.
const QList<Page>& pages() {
    // Index order matches showPage: btn10 shows 0, btn11 shows 1, btn12 shows 2 and btn24 shows 3.
    // The list is built once, on the first call. One name can appear on several pages; btn20 sits
    // at 172,182 on the first three.
    static const QList<Page> p = {
        {true,
         {{"btn86", 34, 182}, {"btn20", 172, 182}, {"btn21", 311, 182}},
         {{"btn14", 16, 48}, {"btn22", 16, 80}, {"btn25", 16, 112}, {"btn26", 16, 144}, {"btn15", 16, 176}}},
        {true,
         {{"btn39", 34, 182}, {"btn20", 172, 182}, {"btn49", 311, 182}},
         {{"btn14", 16, 48},
          {"btn22", 16, 80},
          {"btn25", 16, 112},
          {"btn45", 16, 144},
          {"btn44", 16, 176},
          {"btn47", 16, 208},
          {"btn40", 16, 240},
          {"btn41", 16, 272}}},
        {true,
         {{"btn28", 34, 182},
          {"btn20", 172, 182},
          {"btn13", 74, 92},
          {"btn83", 271, 92},
          {"btn84", 74, 262},
          {"btn85", 271, 262}},
         {{"btn14", 16, 48},
          {"btn22", 16, 80},
          {"btn25", 16, 112},
          {"btn37", 16, 144},
          {"btn17", 16, 176},
          {"btn38", 16, 208},
          {"btn36", 16, 240},
          {"btn95", 16, 272},
          {"btn96", 16, 304},
          {"btn97", 16, 336},
          {"btn98", 16, 368},
          {"btn99", 16, 400},
          {"btn100", 16, 432}}},
        {false,
         {{"btn78", 34, 122},
          {"btn79", 311, 122},
          {"btn29", 172, 162},
          {"btn30", 34, 222},
          {"btn32", 311, 222}},
         {}},
    };
    return p;
}

// The page-button y values in pages() count from the top of the centre area, master row included.
// showPage subtracts this height because those buttons live in pnl9, below the row.
constexpr int kMasterRowHeight = 84;

void setBackground(QWidget* w, const QColor& c) {
    // Without autoFillBackground the palette's Window colour is not painted.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The tip area: every panel in it covers the whole area; the one raised last is in front.
class TipArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Every direct child is stretched over the whole area on each resize, so the panels overlap
    // and stacking order alone decides which one shows.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->setGeometry(rect());
    }
};

// Puts the icon above the text at the given height. With the width rule below, a designed width of
// 73 and a caption 90 pixels wide give 100.
QToolButton* bigButton(QWidget* parent, const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                       int width, int height) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // The designed width, or the caption's where our font makes it wider.
    b->setFixedSize(qMax(width, b->fontMetrics().horizontalAdvance(caption) + 10), height);
    return b;
}

QPushButton* listButton(QWidget* parent, const QString& name, const QString& caption, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFlat(true);
    // Fixed at 22 pixels high, with the same width rule as bigButton.
    b->setFixedSize(qMax(width, b->fontMetrics().horizontalAdvance(caption) + 10), 22);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 4px; }"
                                    "QPushButton:hover { color: blue; text-decoration: underline; }"));
    return b;
}

GridColumn column(const QString& field, const QString& caption, int width, const QString& format = {}) {
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.format = format;
    return c;
}

void setUpDashboardGrid(DataGrid* grid) {
    QTableView* view = grid->view();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Sorting is off, so rows keep the order the query returned.
    view->setSortingEnabled(false);
}

int listWidth(const QString& caption) {
    // Captions starting with 其它方式 get 127; every other report-list caption gets 113.
    return caption.startsWith(QStringLiteral("其它方式")) ? 127 : 113;
}

} // namespace

Tt_main::Tt_main(QWidget* parent) : QMainWindow(parent) {
    t_main = this;
    setObjectName(QStringLiteral("t_main"));
    version_text = QStringLiteral(" Ver 1.8.0");
    version_no = QStringLiteral("180");
    setFont(pixelFont(QFont(QStringLiteral("宋体")), 12));
    setWindowTitle(kAppTitle);
    resize(820, 556);

    // The builders create pnl1, pnl8 and pnl2, which the splitter and row below need, so they run
    // first. The parts seen only after a page is chosen come later, from buildHiddenParts.
    buildMenus();
    buildToolbar();
    buildNavigation();
    buildCentre();
    buildReportList();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centre"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    spl1 = new QSplitter(Qt::Horizontal, central);
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->setHandleWidth(5);
    spl1->setChildrenCollapsible(false);
    spl1->addWidget(pnl1);
    spl1->addWidget(pnl8);
    spl1->setStretchFactor(0, 0);
    spl1->setStretchFactor(1, 1);
    // Navigation starts at 164 pixels and only the centre takes extra width; neither side can be
    // collapsed. The report list sits outside the splitter at its fixed width.
    spl1->setSizes({164, 800});
    row->addWidget(spl1, 1);
    row->addWidget(pnl2);
    setCentralWidget(central);

    // The status bar must exist before tmr2Timer and showStatus, which write into its panels by
    // index.
    buildStatusBar();
    // pnl6 and the page buttons do not exist yet, and hidePages allows for that.
    hidePages();

    setWindowState(Qt::WindowMaximized);
    SetDateFormats();

    tmr2 = new QTimer(this);
    tmr2->setObjectName(QStringLiteral("tmr2"));
    tmr2->setInterval(1000);
    connect(tmr2, &QTimer::timeout, this, &Tt_main::tmr2Timer);
    tmr2->start();
    // Fills the clock panel now instead of a second later.
    tmr2Timer();

    connect(&Login(), &LoginState::changed, this, &Tt_main::showStatus);
    showStatus();
}

Tt_main::~Tt_main() {
    if (t_main == this) t_main = nullptr;
}

void Tt_main::buildMenus() {
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* menu = nullptr;
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::Menu) continue;
        // A new menu starts whenever the group differs from the current menu's title. Entries of
        // one group therefore have to be consecutive; a group that appears again later gets a
        // second menu.
        if (!menu || menu->title() != e.group) {
            menu = MainMenu->addMenu(e.group);
            menu->setObjectName(QStringLiteral("mnu") + e.group.mid(1, 1)); // "[A]系统维护": mnuA
        }
        if (e.name.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(e.name);
        // An entry whose handler is unknown still gets its action, just unconnected.
        if (std::function<void()> run = entryAction(e.handler)) connect(a, &QAction::triggered, this, run);
    }
}

void Tt_main::buildToolbar() {
    tlb1 = new QToolBar(this);
    tlb1->setObjectName(QStringLiteral("tlb1"));
    tlb1->setMovable(false);
    tlb1->setFloatable(false);
    tlb1->setFixedHeight(53);
    addToolBar(Qt::TopToolBarArea, tlb1);
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::Toolbar) continue;
        if (e.name.isEmpty()) {
            tlb1->addSeparator();
            continue;
        }
        QToolButton* b = bigButton(tlb1, e.name, e.caption, e.icon, e.width, 46);
        tlb1->addWidget(b);
        wireEntry(b, e.handler);
    }
}

std::function<void()> Tt_main::entryAction(const QString& handler) {
    // Built once; it maps handler names to this class's own slots.
    static const QHash<QString, void (Tt_main::*)()> own = {
        {QStringLiteral("N100Click"), &Tt_main::N100Click}, {QStringLiteral("N610Click"), &Tt_main::N610Click},
        {QStringLiteral("N608Click"), &Tt_main::N608Click}, {QStringLiteral("N604Click"), &Tt_main::N604Click},
        {QStringLiteral("N605Click"), &Tt_main::N605Click}, {QStringLiteral("N607Click"), &Tt_main::N607Click},
        {QStringLiteral("btn2Click"), &Tt_main::btn2Click}, {QStringLiteral("btn79Click"), &Tt_main::btn79Click},
        {QStringLiteral("btn9Click"), &Tt_main::btn9Click},
    };
    // An own slot wins over an operation with the same name. A name known to neither gives an
    // empty function, which callers test before connecting.
    if (auto it = own.constFind(handler); it != own.constEnd()) return [this, method = *it] { (this->*method)(); };
    if (FindOperation(handler)) return [this, handler] { RunOperation(handler, this); };
    return {};
}

void Tt_main::wireEntry(QAbstractButton* button, const QString& handler) {
    // A button whose handler is unknown stays unconnected.
    if (std::function<void()> run = entryAction(handler)) connect(button, &QAbstractButton::clicked, this, run);
}

void Tt_main::buildNavigation() {
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    setBackground(pnl1, kCream);
    pnl1->setMinimumWidth(164);
    // Fixed positions: the tops step by 40 and then jump 64 to set 系统管理 apart.
    const struct {
        const char* name;
        const char* caption;
        int top;
        void (Tt_main::*handler)();
    } buttons[] = {
        {"btn10", "采购业务", 88, &Tt_main::btn10Click},  {"btn11", "销售业务", 128, &Tt_main::btn11Click},
        {"btn12", "仓储业务", 168, &Tt_main::btn12Click}, {"btn50", "报表中心", 208, &Tt_main::btn50Click},
        {"btn24", "系统管理", 272, &Tt_main::btn24Click},
    };
    for (const auto& b : buttons) {
        // The leading spaces indent the left-aligned caption.
        auto* button = new QPushButton(QStringLiteral("   ") + QString::fromUtf8(b.caption), pnl1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFlat(true);
        button->setFont(pixelFont(font(), 15, true));
        button->setGeometry(9, b.top, 146, 33);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: 1px solid #d8cfb8; }"
                                             "QPushButton:hover { color: blue; }"));
        connect(button, &QPushButton::clicked, this, b.handler);
    }
}

void Tt_main::buildCentre() {
    pnl8 = new QWidget(this);
    pnl8->setObjectName(QStringLiteral("pnl8"));
    setBackground(pnl8, kCream);
    auto* column = new QVBoxLayout(pnl8);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* master = new QFrame(pnl8);
    pnl7 = master;
    master->setObjectName(QStringLiteral("pnl7"));
    master->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Fixed at kMasterRowHeight, which showPage relies on when it converts page-button places.
    master->setFixedHeight(kMasterRowHeight);
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::MasterRow) continue;
        QToolButton* b = bigButton(master, e.name, e.caption, e.icon, 73, 57);
        b->move(e.at);
        wireEntry(b, e.handler);
    }
    column->addWidget(master);

    pnl9 = new QWidget(pnl8);
    pnl9->setObjectName(QStringLiteral("pnl9"));
    auto* views = new QVBoxLayout(pnl9);
    views->setContentsMargins(0, 0, 0, 0);
    views->setSpacing(0);
    // buildDashboard creates pnl4 and pnl5 inside pnl9, so pnl9 has to exist first. pnl6 joins
    // this layout in buildHiddenParts.
    buildDashboard();
    views->addWidget(pnl4, 1);
    views->addWidget(pnl5);
    column->addWidget(pnl9, 1);
    buildTipArea();
    column->addWidget(pnl3);
}

// Hidden until a page is chosen: built once the first log-in has closed, so that the log-in shows sooner.
void Tt_main::buildHiddenParts() {
    // Guarded because FormShow runs at every log-in, including each log-out through N100Click.
    if (m_hiddenBuilt) return;
    m_hiddenBuilt = true;
    buildDashboardTabs();
    buildPageButtons();
    buildReportCentre();
    // pnl9's layout is the QVBoxLayout from buildCentre. The report centre takes stretch there and
    // stays hidden until btn50.
    static_cast<QVBoxLayout*>(pnl9->layout())->addWidget(pnl6, 1);
    buildReportListButtons();
    buildTipPanels();
    // Fitted to its room from now on; until now it kept its designed size.
    RzGroupBox1->installEventFilter(this);
    fitSlogan();
}

void Tt_main::buildPageButtons() {
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::PageButton) continue;
        // Not placed in any layout; showPage moves and shows them, and until then hidePages keeps
        // them hidden.
        QToolButton* b = bigButton(pnl9, e.name, e.caption, e.icon,
                                   e.caption.startsWith(QStringLiteral("其它方式")) ? 80 : 73, 57);
        wireEntry(b, e.handler);
        m_pageButtons << b;
    }
}

void Tt_main::buildDashboard() {
    pnl4 = new QWidget(pnl9);
    pnl4->setObjectName(QStringLiteral("pnl4"));
    auto* layout = new QVBoxLayout(pnl4);
    layout->setContentsMargins(2, 2, 2, 0);
    RzPageControl1 = new QTabWidget(pnl4);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    layout->addWidget(RzPageControl1);

    cxGrid2 = new DataGrid(QStringLiteral("cxGrid2"), QStringLiteral("cxgrdbtblvwGrid1DBTableView1"));
    cxGrid2->setColumns({column(QStringLiteral("txtime"), QStringLiteral("提醒时间"), 150),
                         column(QStringLiteral("bz"), QStringLiteral("日程安排"), 200)});
    setUpDashboardGrid(cxGrid2);
    RzPageControl1->addTab(cxGrid2, QStringLiteral("今日日程安排"));
    // The other tabs' grids are built with the hidden parts.
    RzPageControl1->addTab(new QWidget, QStringLiteral("库存下限报警"));
    RzPageControl1->addTab(new QWidget, QStringLiteral("会员生日提醒"));

    pnl5 = new QWidget(pnl9);
    pnl5->setObjectName(QStringLiteral("pnl5"));
    pnl5->setFixedHeight(24);
    auto* strip = new QHBoxLayout(pnl5);
    strip->setContentsMargins(6, 0, 6, 0);
    chk1 = new QCheckBox(QStringLiteral("开机报警提醒"), pnl5);
    chk1->setObjectName(QStringLiteral("chk1"));
    strip->addWidget(chk1);
    strip->addStretch(1);
    connect(chk1, &QCheckBox::toggled, this, &Tt_main::chk1Click);
}

void Tt_main::buildDashboardTabs() {
    // Grids for the two placeholder tabs: stock rows with a record count on goods plus footers on
    // total and amount, and members with a record count.
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw2"));
    cxgrd1->setColumns({Merged(column(QStringLiteral("goodsid"), QStringLiteral("代号"), 40)),
                        column(QStringLiteral("goods"), QStringLiteral("商品名称"), 120),
                        column(QStringLiteral("spec"), QStringLiteral("规格"), 80),
                        column(QStringLiteral("unit"), QStringLiteral("单位"), 30),
                        column(QStringLiteral("company"), QStringLiteral("厂家/产地"), 80),
                        column(QStringLiteral("total"), QStringLiteral("数量"), 60, QStringLiteral("0.00")),
                        column(QStringLiteral("kcxx"), QStringLiteral("下限"), 40),
                        column(QStringLiteral("price"), QStringLiteral("成本"), 55, QStringLiteral("0.00")),
                        column(QStringLiteral("amount"), QStringLiteral("金额"), 80, QStringLiteral("0.00")),
                        column(QStringLiteral("color"), QStringLiteral("颜色"), 60),
                        column(QStringLiteral("bz"), QStringLiteral("备注"), 150)});
    cxgrd1->setFooters(
        {GridFooter(QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")),
         GridFooter(QStringLiteral("total")), GridFooter(QStringLiteral("amount"))});
    setUpDashboardGrid(cxgrd1);

    cxGrid1 = new DataGrid(QStringLiteral("cxGrid1"), QStringLiteral("cxgrdbtblvw1"));
    cxGrid1->setColumns({column(QStringLiteral("hydj"), QStringLiteral("等级"), 60),
                         column(QStringLiteral("card"), QStringLiteral("卡号"), 100),
                         column(QStringLiteral("member"), QStringLiteral("会员"), 100),
                         column(QStringLiteral("sex"), QStringLiteral("性别"), 30),
                         column(QStringLiteral("csrq"), QStringLiteral("出生日期"), 70),
                         column(QStringLiteral("jdrq"), QStringLiteral("建档日期"), 70),
                         column(QStringLiteral("bz"), QStringLiteral("备注"), 120)});
    cxGrid1->setFooters(
        {GridFooter(QStringLiteral("member"), GridFooter::Kind::Count, QStringLiteral("记录:0"))});
    setUpDashboardGrid(cxGrid1);
    // Replacing a tab can change the current tab, so the index is saved here and restored after
    // the loop.
    const int current = RzPageControl1->currentIndex();
    for (const auto& [at, grid] : {std::pair{1, cxgrd1}, std::pair{2, cxGrid1}}) {
        const QString caption = RzPageControl1->tabText(at);
        // Deleting the placeholder widget removes its tab; the grid then goes in at the same index
        // under the same caption.
        delete RzPageControl1->widget(at);
        RzPageControl1->insertTab(at, grid, caption);
    }
    RzPageControl1->setCurrentIndex(current);
    bindDashboard();
}

void Tt_main::bindDashboard() {
    // Without a data module nothing is bound, and FormShow binds later. The two hidden grids are
    // null-checked because this also runs before buildHiddenParts.
    if (!t_dm) return;
    cxGrid2->setDataSet(&t_dm->rc);
    if (cxgrd1) cxgrd1->setDataSet(&t_dm->stockdetail);
    if (cxGrid1) cxGrid1->setDataSet(&t_dm->member);
}

void Tt_main::buildReportCentre() {
    pnl6 = new QWidget(pnl9);
    pnl6->setObjectName(QStringLiteral("pnl6"));
    setBackground(pnl6, kCream);
    auto* layout = new QVBoxLayout(pnl6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(pnl6);
    scroll->setObjectName(QStringLiteral("scrlbx1"));
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("scrlbx1Content"));
    setBackground(content, kCream);

    // Rows are 24 apart within a group, groups 32 apart; a group's title stands level with its first row.
    const int columns[] = {48, 176, 304};
    int y = 8;
    int rows = 0;
    QString group;
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::ReportCentre) continue;
        if (e.group != group) {
            // Example: a first group at y 8 with entries in rows 0 to 2 has rows 3, so the next
            // group starts at 8 + 3×24 + 8 = 88, and its title and first row share that y.
            if (!group.isEmpty()) y += rows * 24 + 8;
            group = e.group;
            rows = 0;
            auto* title = new QLabel(group, content);
            title->setFont(pixelFont(font(), 16, true));
            title->setGeometry(8, y, 40, 22);
        }
        // rows tracks the deepest row index used in the group, taken from e.at.y(), not the number
        // of entries.
        rows = qMax(rows, e.at.y() + 1);
        // Here captions starting with 其它方式 get 127 and the rest 114, and every caption is shown in
        // brackets.
        const int width = e.caption.startsWith(QStringLiteral("其它方式")) ? 127 : 114;
        QPushButton* b = listButton(content, e.name, QLatin1Char('[') + e.caption + QLatin1Char(']'), width);
        // e.at.x() picks one of the three columns, so it has to be 0, 1 or 2.
        b->move(columns[e.at.x()], y + e.at.y() * 24);
        wireEntry(b, e.handler);
        m_centreButtons << b;
    }
    y += rows * 24 + 8;
    // The content is at least 440 wide and as tall as the last group plus a margin, so the scroll
    // area scrolls when the window is smaller.
    content->setMinimumSize(440, y + 8);
    scroll->setWidget(content);
    layout->addWidget(scroll);
}

void Tt_main::buildReportList() {
    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    setBackground(pnl2, kCream);
    pnl2->setFixedWidth(144);
    // The leading newline pushes the heading text down within its 44-pixel label.
    lbl1 = new QLabel(QStringLiteral("\n【查询及报表】"), pnl2);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setFont(pixelFont(font(), 16, true));
    lbl1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbl1->setGeometry(0, 0, 144, 44);
}

void Tt_main::buildReportListButtons() {
    for (const MainEntry& e : MainEntries()) {
        if (e.place != EntryPlace::ReportList) continue;
        // Created without a position; showPage places and shows the ones its page lists.
        QPushButton* b = listButton(pnl2, e.name, e.caption, listWidth(e.caption));
        wireEntry(b, e.handler);
        m_listButtons << b;
    }
}

void Tt_main::buildTipArea() {
    pnl3 = new TipArea(pnl8);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    RzGroupBox1 = new QGroupBox(pnl3);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* row = new QHBoxLayout(RzGroupBox1);
    row->setContentsMargins(10, 2, 10, 2);
    lbl2 = new QLabel(QStringLiteral("简单易用,不懂电脑也可轻易上手"), RzGroupBox1);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setFont(pixelFont(font(), 32));
    lbl37 = new QLabel(QStringLiteral("更多资讯,请访问官方网站:"), RzGroupBox1);
    lbl37->setObjectName(QStringLiteral("lbl37"));
    lbl38 = new QLabel(RzGroupBox1);
    lbl38->setObjectName(QStringLiteral("lbl38"));
    row->addWidget(lbl2, 1);
    row->addWidget(lbl37, 0, Qt::AlignBottom);
    row->addWidget(lbl38, 0, Qt::AlignBottom);
    // Both labels react to hover and click through eventFilter.
    for (QLabel* l : {lbl2, lbl38}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // The ignored horizontal policy lets the layout give the slogan less than its text width;
    // fitSlogan then shrinks the font to that room.
    lbl2->setMinimumWidth(0);
    lbl2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pnl3->setFixedHeight(75);
}

void Tt_main::buildTipPanels() {
    BuildTipPanels(pnl3);
    // Lowered under the panels BuildTipPanels has just created, so it shows only while they are
    // hidden.
    RzGroupBox1->lower();
    // Four lines of usage notes must fit whatever font the desktop gives us.
    int height = 75;
    // Example: if one panel's size hint is 96 high, pnl3 becomes 96; with only smaller hints it
    // keeps 75.
    for (const TipPanel& tip : TipPanels())
        if (auto* box = pnl3->findChild<QGroupBox*>(tip.name))
            height = qMax(height, box->sizeHint().height());
    pnl3->setFixedHeight(height);
}

// The slogan is 32 pixels high where the notice box has room, and smaller where it has not, so that it is
// never cut off by the link beside it.
void Tt_main::fitSlogan() {
    const int room = RzGroupBox1->width() - lbl37->sizeHint().width() - lbl38->sizeHint().width() - 40;
    QFont f = lbl2->font();
    int pixels = 32;
    // The loop stops at the first size, counting down from 32, at which the text fits. If room is
    // 300 and the text is 320 wide at 21 and 300 at 20, the font becomes 20. When nothing down to
    // 13 fits, including when room is negative, it ends at 12 without a check.
    for (; pixels > 12; --pixels) {
        f.setPixelSize(pixels);
        if (QFontMetrics(f).horizontalAdvance(lbl2->text()) <= room) break;
    }
    f.setPixelSize(pixels);
    lbl2->setFont(f);
}

void Tt_main::buildStatusBar() {
    stat1 = statusBar();
    stat1->setObjectName(QStringLiteral("stat1"));
    // Tall enough for the font plus 6 pixels, and never below 19.
    stat1->setFixedHeight(qMax(19, stat1->fontMetrics().height() + 6));
    stat1->setSizeGripEnabled(false);
    const struct {
        const char* name;
        int width;
    } panels[] = {{"current_userid", 10}, {"operator_caption", 110}, {"clock_text", 120},
                  {"database_path", 200}, {"support_line", 150},     {"panel5", 50}};
    // Order matters: 0 is the user id, 1 the operator, 2 the clock, 3 the database path and 4 the
    // support line. showStatus, tmr2Timer and panelText address them by position.
    for (const auto& p : panels) {
        // At least the designed width; a path or name too long for the screen ends in "…".
        auto* label = new ElidedLabel(QString::fromLatin1(p.name), stat1);
        label->setMinimumWidth(p.width);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        stat1->addWidget(label);
        m_panels << label;
    }
    m_panels[0]->setFixedWidth(10);
    m_panels[0]->setAlignment(Qt::AlignCenter);
    // Wide enough for a full date and time in the current font.
    m_panels[2]->setMinimumWidth(
        qMax(120, m_panels[2]->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 8));
    m_panels[5]->setFixedWidth(50);
}

void Tt_main::showStatus() {
    // Runs at construction and whenever Login() emits changed.
    m_panels[0]->setText(QString::number(Login().userId()));
    m_panels[1]->setText(Login().operatorCaption());
    m_panels[3]->setText(Login().databasePath());
    m_panels[3]->setToolTip(Login().databasePath());
    m_panels[4]->setText(Login().supportLine());
}

QString Tt_main::panelText(int panel) const {
    // An index outside the six panels gives an empty string.
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

QAbstractButton* Tt_main::pageButton(const QString& name) const {
    // Searches the page and report-list buttons and returns nullptr if none has the name. showPage
    // uses the result without a check, so every name in pages() must be one of these buttons.
    for (QAbstractButton* b : m_pageButtons + m_listButtons)
        if (b->objectName() == name) return b;
    return nullptr;
}

QStringList Tt_main::pageButtonNames() const {
    QStringList names;
    for (QAbstractButton* b : m_pageButtons)
        names << b->objectName();
    return names;
}

QStringList Tt_main::reportListButtonNames() const {
    QStringList names;
    for (QAbstractButton* b : m_listButtons)
        names << b->objectName();
    return names;
}

QStringList Tt_main::reportCentreButtonNames() const {
    QStringList names;
    for (QAbstractButton* b : m_centreButtons)
        names << b->objectName();
    return names;
}

void Tt_main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Restoring from the task bar is no new showing; only show() runs the log-in.
    if (!event->spontaneous()) FormShow();
}

void Tt_main::FormShow() {
    try {
        // Binds the dashboard here if the bind during construction found no data module.
        if (t_dm && cxGrid2->dataSet() != &t_dm->rc) bindDashboard();
        const IniFile ini = ConfigIni();
        if (ini.exists()) {
            // With no config file, the dashboard keeps its visibility and the checkbox its state.
            // setChecked emits toggled when the state changes, so chk1Click writes back the value
            // just read.
            const bool on = ini.readBool(QStringLiteral("DATAKORU"), QStringLiteral("KAIJITIXING"), true);
            pnl4->setVisible(on);
            pnl5->setVisible(on);
            chk1->setChecked(on);
        }
        lbl38->setText(VendorHomePage());
        setCaption();
        {
            // Scoped so the dialog is destroyed before the code below runs; by then Tt_login::done
            // has reconnected or ended the program.
            Tt_login login(this);
            ShowModal(login);
        }
        // The shop name lives in the database, which only the log-in opens.
        if (Login().loggedIn()) setCaption();
        // Only the first call builds anything. hidePages then clears whatever page the previous
        // session left shown.
        buildHiddenParts();
        hidePages();
    } catch (const AppError&) {
        Msg().messageBox(QStringLiteral("软件启动错误,请重新打开试试,或联系开发商!"), QStringLiteral("提示"),
                         MsgIcon::None);
    }
}

void Tt_main::setCaption() {
    QString shop = QStringLiteral("您的单位名称");
    // Uses the placeholder name unless the config file exists and con1 is connected.
    if (ConfigIni().exists() && t_dm && t_dm->con1.connected()) shop = ShopName(t_dm->con1);
    setWindowTitle(shop + QLatin1Char('-') + kAppTitle);
}

void Tt_main::hidePages() {
    lbl1->hide();
    for (QAbstractButton* b : m_pageButtons + m_listButtons)
        b->hide();
    for (const TipPanel& tip : TipPanels())
        HideTipPanel(tip.name);
    // pnl6 is null until buildHiddenParts has run.
    if (pnl6) pnl6->hide();
}

void Tt_main::showPage(int page) {
    // Needs buildHiddenParts to have run, since pnl6 and the buttons are used directly; at()
    // requires page 0 to 3.
    const Page& p = pages().at(page);
    pnl4->hide();
    pnl5->hide();
    pnl6->hide();
    for (QAbstractButton* b : m_pageButtons + m_listButtons)
        b->hide();
    for (const Place& place : p.pageButtons) {
        QAbstractButton* b = pageButton(QString::fromLatin1(place.name));
        // Example: btn86, placed at y 182, goes to 98 in pnl9, because 84 of the centre's height
        // is taken by the master row.
        b->move(place.x, place.y - kMasterRowHeight);
        b->show();
        // Raised above pnl4 and the other pnl9 children, which share the same area.
        b->raise();
    }
    for (const Place& place : p.listButtons) {
        QAbstractButton* b = pageButton(QString::fromLatin1(place.name));
        b->move(place.x, place.y);
        b->show();
    }
    // Only the 系统管理 page, index 3, hides the report-list heading.
    lbl1->setVisible(p.heading);
}

void Tt_main::btn10Click() {
    showPage(0);
}
void Tt_main::btn11Click() {
    showPage(1);
}
void Tt_main::btn12Click() {
    showPage(2);
}
void Tt_main::btn24Click() {
    showPage(3);
}

void Tt_main::btn50Click() {
    pnl4->hide();
    pnl5->hide();
    lbl1->hide();
    for (QAbstractButton* b : m_pageButtons + m_listButtons)
        b->hide();
    pnl6->show();
}

// Also fires when FormShow sets the box from the config. The dashboard's visibility changes only
// at the next FormShow.
void Tt_main::chk1Click() {
    try {
        ConfigIni().writeBool(QStringLiteral("DATAKORU"), QStringLiteral("KAIJITIXING"), chk1->isChecked());
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), AppTitle(), MsgIcon::Error);
    }
}

void Tt_main::tmr2Timer() {
    m_panels[2]->setText(DateTimeStamp(Now()));
}

void Tt_main::N100Click() {
    // hide() followed by show() produces a non-spontaneous show, which runs FormShow and so the
    // log-in again. btn2Click and btn79Click reuse this after asking.
    hide();
    show();
}

void Tt_main::btn2Click() {
    if (Msg().askYesNo(QStringLiteral("确定注销码？"), QStringLiteral("提示"))) N100Click();
}

void Tt_main::btn79Click() {
    if (Msg().askYesNo(QStringLiteral("确定更换操作员码？"), QStringLiteral("提示"))) N100Click();
}

void Tt_main::lbl38Click() {
    TheDesktop().openUrl(VendorHomePage());
}
void Tt_main::N610Click() {
    TheDesktop().openUrl(VendorHomePage());
}
void Tt_main::N608Click() {
    TheDesktop().openUrl(VendorMessagePage());
}
void Tt_main::N604Click() {
    StartCalculator();
}
void Tt_main::N605Click() {
    StartTextEditor();
}
void Tt_main::N607Click() {
    close();
}
void Tt_main::btn9Click() {
    close();
}

void Tt_main::closeEvent(QCloseEvent* event) {
    // Cancel keeps the window open. Otherwise the exit dialog runs modally, and its own done()
    // ends the program.
    if (!Msg().askOkCancel(QStringLiteral("您确认退出本软件吗?"), QStringLiteral("退出软件"))) {
        event->ignore();
        return;
    }
    {
        Tt_tcxt exitDialog(this);
        ShowModal(exitDialog);
    }
    EndProgram();
    event->accept();
}

bool Tt_main::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the notice box refit the slogan; this filter is installed on it only by
    // buildHiddenParts.
    if (watched == RzGroupBox1 && event->type() == QEvent::Resize) fitSlogan();
    // Hovering either label colours the link. A mouse release on either opens the home page and is
    // consumed.
    if (watched == lbl38 || watched == lbl2) {
        switch (event->type()) {
        case QEvent::Enter:
            lbl38->setStyleSheet(QStringLiteral("color: blue;"));
            break;
        case QEvent::Leave:
            lbl38->setStyleSheet(QStringLiteral("color: black;"));
            break;
        case QEvent::MouseButtonRelease:
            lbl38Click();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs the installed end action if there is one, otherwise exits the application's event loop with
// code 0.
void EndProgram() {
    if (g_endProgram)
        g_endProgram();
    else
        QCoreApplication::exit(0);
}

// Replaces any earlier action; an empty function restores the default exit.
void SetEndProgramAction(std::function<void()> action) {
    g_endProgram = std::move(action);
}

QString ClockText() {
    // Uses the status-bar clock when the main window exists and its panel has text; otherwise it
    // formats Now() the same way.
    const QString text = t_main ? t_main->panelText(2) : QString();
    return text.isEmpty() ? DateTimeStamp(Now()) : text;
}

// Reopens the three dashboard sets for today: members through ReopenBirthdayList, stock rows whose
// lower limit kcxx is at or above the quantity total, and reminders timed from 00:00:01 to
// 23:59:59. Needs t_dm, and grids bound to these sets show the new rows.
void FillDashboard() {
    const QDate today = Today();
    ReopenBirthdayList(t_dm->member, today);
    t_dm->stockdetail.reopen(QStringLiteral("select * from t_stock_detail where kcxx>=total"));
    t_dm->rc.reopen(QStringLiteral("select * from t_rc where txtime between :a and :b"),
                    {{QStringLiteral("a"), QDateTime(today, QTime(0, 0, 1))},
                     {QStringLiteral("b"), QDateTime(today, QTime(23, 59, 59))}});
}

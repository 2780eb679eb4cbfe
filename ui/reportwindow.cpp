/*
 * Builds and runs a generic report dialog from a ReportDescription. The constructor binds the
 * shared query the description names and lays out the title strip, optional kind bar, period bar,
 * optional search strip, optional class tree beside the grid, and exit bar. On the first
 * programmatic show, FormShow sets the period, loads the tree, restores the saved search field and
 * runs firstQuery. Later queries come from the query button, Enter in the search box or a tree
 * click, all through runQuery: it gathers filters, has ReportQuery build the SQL and reopens the
 * shared query through openQuery. Tip panels show on show and hide on hide or destruction.
 */
#include "ui/reportwindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/messages.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/openers.h"
#include "ui/period.h"
#include "ui/reportbuttons.h"
#include "ui/tippanels.h"
#include "ui/treeview.h"

// A function-local static, so the handler exists at first use; SetTipPanelHandler replaces it for
// the whole program.
static TipPanelHandler& tipPanelHandler() {
    static TipPanelHandler handler;
    return handler;
}

void SetTipPanelHandler(TipPanelHandler handler) { tipPanelHandler() = std::move(handler); }

// An empty panel name does nothing. An installed handler takes both showing and hiding; without
// one, the call goes to the one-argument ShowTipPanel or to HideTipPanel.
void ShowTipPanel(const QString& panel, bool visible) {
    if (panel.isEmpty()) return;
    if (tipPanelHandler()) tipPanelHandler()(panel, visible);
    else if (visible) ShowTipPanel(panel);
    else HideTipPanel(panel);
}

namespace {

DateBox* picker(QWidget* parent, const char* name, const QString& caption) {
    // Every period box carries a time as well as a date.
    return new DateBox(QLatin1String(name), caption, parent, DateBox::WithTime);
}

// The text of a named box of the window beneath, which a drill-down reads its key from (text boxes, labels,
// combo boxes, spin and date boxes); the report's own controls of the same name do not count.
QString ReadFromOpener(QWidget* opener, const QString& control) {
    if (!opener) return {};
    // The opener itself counts when it carries the name. Otherwise the first descendant of that
    // name inside the opener's own window is taken, and children that sit in another window, such
    // as this report's controls, are skipped.
    QWidget* w = opener->objectName() == control ? opener : nullptr;
    const QWidget* window = opener->window();
    for (QWidget* child : opener->findChildren<QWidget*>(control)) {
        if (w) break;
        if (child->window() == window) w = child;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    // Other widget types, or no match, give an empty string.
    return {};
}

} // namespace

ReportWindow::ReportWindow(ReportDescription description, QWidget* parent)
    : Tt_base_1(parent), m_description(std::move(description)) {
    // The query is looked up by name; a missing query throws before any control is built.
    m_data = t_dm ? t_dm->query(m_description.query) : nullptr;
    if (!m_data) throw AppError(QStringLiteral("没有共享查询: ") + m_description.query);
    // A year of lines: the grid reads the rows it shows, the footers come from SQL.
    m_hold.emplace(m_data);
    // Only an unpaged description changes the query's paging; a paged one leaves the query as it
    // is.
    if (!m_description.paged) m_data->setPaged(false);
    // These defaults must be filled before buildControls: the print menu texts use printCaption,
    // and ReportQuery reads treeColumn.
    if (m_description.printCaption.isEmpty()) m_description.printCaption = m_description.templateName;
    if (m_description.tree && m_description.treeColumn.isEmpty()) m_description.treeColumn = m_description.tree->column;
    setWindowTitle(m_description.title);
    buildControls();
}

ReportWindow::~ReportWindow() { FormClose(); }

// Widgets get fixed object names that other code looks up. copyPeriodFrom finds dtp1 and dtp2 by
// name, and ReadFromOpener reads any named box, so renaming one breaks those lookups.
void ReportWindow::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    bvl1 = new QFrame(this);
    bvl1->setObjectName(QStringLiteral("bvl1"));
    bvl1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bvl1->setFixedHeight(42);
    auto* top = new QHBoxLayout(bvl1);
    top->setContentsMargins(8, 2, 8, 2);
    cxlbl5 = formrows::TitleLabel(QStringLiteral("cxlbl5"), m_description.title, bvl1);
    top->addWidget(cxlbl5);
    top->addStretch(1);
    // The description's tool buttons sit before the four fixed ones and are not connected here.
    for (const ReportToolButton& t : m_description.toolButtons)
        top->addWidget(formrows::Button(t.name, t.caption, bvl1));
    btn14 = formrows::Button("btn14", QStringLiteral("导出"), bvl1);
    btn13 = formrows::Button("btn13", QStringLiteral("打印"), bvl1);
    btn12 = formrows::Button("btn12", QStringLiteral("计算"), bvl1);
    btn10 = formrows::Button("btn10", QStringLiteral("帮助"), bvl1);
    for (QPushButton* b : {btn14, btn13, btn12, btn10}) top->addWidget(b);
    root->addWidget(bvl1);

    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));

    if (!m_description.kindBoxes.isEmpty()) {
        pnl4 = new QGroupBox(m_description.kindCaption, this);
        pnl4->setObjectName(QStringLiteral("pnl4"));
        pnl4->setAutoFillBackground(true);
        pnl4->setPalette(sky);
        auto* kinds = new QHBoxLayout(pnl4);
        kinds->setContentsMargins(6, 2, 6, 2);
        // The check boxes are appended in kindBoxes order, so a box's position in kindChecks is
        // the index that kindCondition looks up.
        for (const ReportKindBox& k : m_description.kindBoxes) {
            auto* box = new QCheckBox(k.caption, pnl4);
            box->setObjectName(k.name);
            kinds->addWidget(box);
            kindChecks << box;
        }
        kinds->addStretch(1);
        root->addWidget(pnl4);
    }

    pnl3 = new QWidget(this);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    pnl3->setFixedHeight(31);
    pnl3->setAutoFillBackground(true);
    pnl3->setPalette(sky);
    auto* bar = new QHBoxLayout(pnl3);
    bar->setContentsMargins(6, 2, 6, 2);
    lbl7 = formrows::Label("lbl7", QStringLiteral("起止时间:"), pnl3);
    cbb1 = new QComboBox(pnl3);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems(PeriodPresetTexts());
    lbl1 = formrows::Label("lbl1", QStringLiteral("起始"), pnl3);
    dtp1 = picker(pnl3, "dtp1", QStringLiteral("起始"));
    lbl6 = formrows::Label("lbl6", QStringLiteral("终止"), pnl3);
    dtp2 = picker(pnl3, "dtp2", QStringLiteral("终止"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbl7, cbb1, lbl1, dtp1, lbl6, dtp2}) bar->addWidget(w);
    btn8 = formrows::Button("btn8", QStringLiteral("查询"), pnl3);
    bar->addWidget(btn8);
    bar->addStretch(1);
    root->addWidget(pnl3);
    // The period bar is always built, because start() and end() read dtp1 and dtp2; it is only
    // hidden when the description has no period bar.
    if (!m_description.periodBar) pnl3->hide();

    if (!m_description.searchFields.isEmpty()) {
        // The field search gets a strip of its own under the period bar.
        auto* pnl5 = new QWidget(this);
        pnl5->setObjectName(QStringLiteral("pnl5"));
        pnl5->setFixedHeight(31);
        pnl5->setAutoFillBackground(true);
        pnl5->setPalette(sky);
        auto* search = new QHBoxLayout(pnl5);
        search->setContentsMargins(6, 2, 6, 2);
        cbb2 = new QComboBox(pnl5);
        cbb2->setObjectName(QStringLiteral("cbb2"));
        // Editable with NoInsert, so typed text never becomes an item. searchIndex maps the text
        // back to a field by a case-insensitive match, giving -1 when none matches.
        cbb2->setEditable(true);
        cbb2->setInsertPolicy(QComboBox::NoInsert);
        cbb2->setMinimumWidth(130);
        for (const ReportSearchField& f : m_description.searchFields) cbb2->addItem(f.text);
        if (!m_description.searchCaption.isEmpty())
            search->addWidget(formrows::Label("lbl5", m_description.searchCaption, pnl5));
        lbl2 = formrows::Label(m_description.searchLabel, QStringLiteral("编码"), pnl5);
        if (m_description.largeSearchLabel) {
            QFont f = lbl2->font();
            f.setFamily(QStringLiteral("黑体"));
            lbl2->setFont(f);
            formrows::SetPixelFont(lbl2, 20);
        }
        cxtxtdt1 = new QLineEdit(pnl5);
        cxtxtdt1->setObjectName(QStringLiteral("cxtxtdt1"));
        cxtxtdt1->setMinimumWidth(160);
        rb1 = new QRadioButton(QStringLiteral("模糊查询"), pnl5);
        rb1->setObjectName(QStringLiteral("rb1"));
        // Fuzzy search is the default.
        rb1->setChecked(true);
        rb2 = new QRadioButton(QStringLiteral("精确查询"), pnl5);
        rb2->setObjectName(QStringLiteral("rb2"));
        for (QWidget* w : std::initializer_list<QWidget*>{cbb2, lbl2, cxtxtdt1, rb1, rb2}) search->addWidget(w);
        // Without a period bar the search strip carries the button that runs the query.
        if (!m_description.periodBar) search->addWidget(btn8);
        search->addStretch(1);
        root->addWidget(pnl5);
        // Connected only after the items are added, so filling the combo neither saves the field
        // nor clears the search box.
        connect(cbb2, &QComboBox::currentIndexChanged, this, &ReportWindow::cbb2Change);
    }

    // Kept in m_middle so sidePanel can add columns to the right of the grid later.
    auto* middle = m_middle = new QHBoxLayout();
    middle->setSpacing(0);
    if (m_description.tree) {
        auto* left = new QWidget(this);
        left->setFixedWidth(160);
        m_treeColumn = new QVBoxLayout(left);
        m_treeColumn->setContentsMargins(0, 0, 0, 0);
        tv1 = new QTreeWidget(left);
        tv1->setObjectName(QStringLiteral("tv1"));
        tv1->setHeaderHidden(true);
        m_treeColumn->addWidget(tv1, 1);
        middle->addWidget(left);
        // The slot ignores the clicked item and reads the tree's current item.
        connect(tv1, &QTreeWidget::itemClicked, this, [this] { tv1Click(); });
    }
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvwGrid1DBTableView1"), this);
    cxgrd1->view()->verticalHeader()->setFixedWidth(40);
    cxgrd1->view()->setToolTip(m_description.gridHint);
    cxgrd1->setColumns(m_description.columns);
    cxgrd1->setDataSet(m_data);
    cxgrd1->setFooters(m_description.footers);
    if (m_description.grouping) cxgrd1->setGrouping(*m_description.grouping);
    middle->addWidget(cxgrd1, 1);
    root->addLayout(middle, 1);

    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    pnl2->setFixedHeight(41);
    auto* bottom = new QHBoxLayout(pnl2);
    bottom->addStretch(1);
    btn9 = formrows::Button("btn9", QStringLiteral("退出"), pnl2);
    bottom->addWidget(btn9);
    root->addWidget(pnl2);

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    // The menu texts wrap printCaption in angle brackets; printCaption already defaults to
    // templateName in the constructor.
    N1 = pm1->addAction(QLatin1Char('<') + m_description.printCaption + QStringLiteral(">设计"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = pm1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    N3 = pm1->addAction(QLatin1Char('<') + m_description.printCaption + QStringLiteral(">打印"));
    N3->setObjectName(QStringLiteral("N3"));

    connect(cbb1, &QComboBox::currentIndexChanged, this, &ReportWindow::cbb1PropertiesChange);
    connect(btn8, &QPushButton::clicked, this, &ReportWindow::btn8Click);
    connect(cxgrd1, &DataGrid::rowActivated, this, &ReportWindow::cxgrdbtblvwGrid1DBTableView1DblClick);
    connect(btn14, &QPushButton::clicked, this, &ReportWindow::btn14Click);
    connect(btn13, &QPushButton::clicked, this, &ReportWindow::btn13Click);
    connect(N1, &QAction::triggered, this, &ReportWindow::N1Click);
    connect(N3, &QAction::triggered, this, &ReportWindow::N3Click);
    connect(btn12, &QPushButton::clicked, this, &ReportWindow::btn12Click);
    connect(btn10, &QPushButton::clicked, this, &ReportWindow::btn10Click);
    connect(btn9, &QPushButton::clicked, this, &ReportWindow::btn9Click);
}

QDateTime ReportWindow::start() const { return dtp1->dateTime(); }

QDateTime ReportWindow::end() const { return dtp2->dateTime(); }

void ReportWindow::setPeriod(const QDate& from, const QDate& to) {
    dtp1->setDateTime(DayStart(from));
    dtp2->setDateTime(DayEnd(to));
}

bool ReportWindow::copyPeriodFrom(QWidget* caller) {
    if (!caller) return false;
    auto* from = caller->findChild<DateBox*>(QStringLiteral("dtp1"));
    auto* to = caller->findChild<DateBox*>(QStringLiteral("dtp2"));
    if (!from || !to) return false;
    // Only dates are taken from the caller's boxes, so the caller's times give way to whole days.
    setPeriod(from->date(), to->date());
    return true;
}

// Only AppError is caught; other exceptions pass through. ShowWait gets an empty text before the
// error box appears.
void ReportWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const AppError& e) {
        ShowWait(QString());
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void ReportWindow::done(int result) {
    // The hold on the shared query is released when the dialog finishes, before the base class
    // ends it.
    m_hold.reset();
    Tt_base_1::done(result);
}

void ReportWindow::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Only the first programmatic show runs FormShow. A restore from minimized is spontaneous, and
    // m_shown blocks any repeat, so the opening query runs once.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void ReportWindow::hideEvent(QHideEvent* event) {
    // A programmatic hide, such as closing, hides the tip panel; a spontaneous one, such as
    // minimizing, keeps it.
    if (!event->spontaneous()) FormClose();
    Tt_base_1::hideEvent(event);
}

void ReportWindow::FormShow() {
    if (!m_description.tipPanel.isEmpty()) {
        ShowTipPanel(m_description.tipPanel, true);
        m_tipShown = true;
    }
    {
        // With signals blocked, choosing the custom preset does not run cbb1PropertiesChange,
        // which would overwrite the default period set next.
        const QSignalBlocker block(cbb1);
        cbb1->setCurrentIndex(PeriodCustom);
    }
    setDefaultPeriod();
    // A failed tree load is shown, and the rest of FormShow still runs.
    guarded([this] {
        if (!tv1) return;
        LoadTree(tv1, *m_description.tree);
        tv1->expandToDepth(0);
    });
    if (cbb2) restoreSearchField();
    {
        // The wait box lasts exactly as long as firstQuery.
        WaitBox wait(m_description.openingWait);
        firstQuery();
    }
    // startFocus is found by object name; no match leaves the focus where it is.
    if (auto* w = m_description.startFocus.isEmpty() ? nullptr : findChild<QWidget*>(m_description.startFocus))
        w->setFocus(Qt::OtherFocusReason);
}

void ReportWindow::FormClose() {
    // m_tipShown makes hiding happen only after a show and only once, although both hideEvent and
    // the destructor call this.
    if (m_tipShown) ShowTipPanel(m_description.tipPanel, false);
    m_tipShown = false;
}

void ReportWindow::setDefaultPeriod() {
    const QDate today = Today();
    // With daysBack 30, the period runs from 30 days ago at 00:00:00 to today at 23:59:59.
    setPeriod(today.addDays(-m_description.daysBack), today);
}

void ReportWindow::firstQuery() {
    const QList<ReportOpening>& openings = m_description.openings;
    if (openings.isEmpty()) {
        runQuery();
        return;
    }
    // The description's mode picks the opening; with none set, the first opening's mode is used.
    const int mode = m_description.mode ? *m_description.mode : openings.first().mode;
    const auto found = std::find_if(openings.begin(), openings.end(),
                                    [mode](const ReportOpening& o) { return o.mode == mode; });
    // A mode the window does not know runs nothing; the rows another window left in the query are not these.
    if (found == openings.end()) {
        m_data->close();
        return;
    }
    const ReportOpening& o = *found;
    guarded([&] {
        using Period = ReportOpening::Period;
        // When the caller has no dtp1 and dtp2, the default period stays.
        if (o.period == Period::Opener) copyPeriodFrom(parentWidget());
        Field key;
        // The key comes from the current row of the named shared query when one is named,
        // otherwise from a named box of the opener's window; with neither, it stays null.
        if (!o.query.isEmpty()) {
            key = OpenerField(o.query, o.column);
        } else if (!o.openerBox.isEmpty()) {
            key = Field(ReadFromOpener(parentWidget(), o.openerBox));
        }
        // Without a row to stand on the key stays null and matches no line.
        if (o.period == Period::KeyDay && !key.isNull()) setPeriod(key.asDate(), key.asDate());

        QStringList conditions;
        SqlParams params;
        // Today and Opener openings keep the description's where and bind the period. The others
        // swap in allDatesWhere and bind no period.
        const bool periodCondition = o.period == Period::Today || o.period == Period::Opener;
        if (periodCondition) params = periodParams();
        if (!o.condition.isEmpty()) {
            conditions << o.condition;
            // The key is bound as :c only when the opening has a condition, so that condition must
            // refer to :c.
            params.append({QStringLiteral("c"), key.value()});
        }
        if (periodCondition) {
            openQuery(statement(conditions), params);
            return;
        }
        // Only a copy gets allDatesWhere, so m_description keeps its own where for later queries.
        ReportDescription allDates = m_description;
        allDates.where = m_description.allDatesWhere;
        openQuery(ReportQuery(allDates).statement(conditions), params);
    });
}

// Each call appends a fixed-width column after the grid and after any earlier panels; the caller
// fills the returned layout.
QVBoxLayout* ReportWindow::sidePanel(const QString& name) {
    auto* panel = new QWidget(this);
    panel->setObjectName(name);
    panel->setFixedWidth(110);
    auto* column = new QVBoxLayout(panel);
    m_middle->addWidget(panel);
    return column;
}

void ReportWindow::cbb1PropertiesChange() {
    QDateTime from = start();
    QDateTime to = end();
    // from and to go in holding the shown period and come back set to the preset's, measured
    // against Now().
    ApplyPeriodPreset(cbb1->currentIndex(), from, to, Now());
    dtp1->setDateTime(from);
    dtp2->setDateTime(to);
}

void ReportWindow::btn8Click() {
    // Invalid date boxes stop the query. The optional wait box names exact or fuzzy search from
    // rb2 and stays up until runQuery returns.
    if (!CheckDateBoxes(this)) return;
    std::optional<WaitBox> wait;
    if (m_description.searchWaits && rb2)
        wait.emplace(rb2->isChecked() ? QStringLiteral("正在精确查询,请稍候...") : QStringLiteral("正在模糊查询,请稍候..."));
    runQuery();
}

// By default there are no extra conditions and no parameters.
QStringList ReportWindow::extraConditions(SqlParams&) { return {}; }

int ReportWindow::searchIndex() const {
    if (!cbb2) return -1;
    return cbb2->findText(cbb2->currentText(), Qt::MatchFixedString);
}

bool ReportWindow::hasRows() const {
    return m_data->active() && !m_data->isEmpty() && m_data->currentIndex() >= 0;
}

SqlParams ReportWindow::periodParams() const { return ReportQuery::periodParams(start(), end()); }

QString ReportWindow::statement(const QStringList& conditions) const {
    return ReportQuery(m_description).statement(conditions);
}

// With where cleared, the period conditions go, so :a and :b only matter if the given conditions
// use them.
QString ReportWindow::bareStatement(const QStringList& conditions) const {
    ReportDescription bare = m_description;
    bare.where.clear();
    return ReportQuery(bare).statement(conditions);
}

Field ReportWindow::OpenerField(const QString& query, const QString& column) {
    DataSet* ds = t_dm ? t_dm->query(query) : nullptr;
    if (!ds) throw AppError(QStringLiteral("没有共享查询: ") + query);
    // A missing query throws; an inactive query or one with no current row gives a null Field.
    if (!ds->active() || ds->currentIndex() < 0) return Field();
    return ds->field(column);
}

// filters.treeClick must be set before the call, since the zero-into-box choice reads it.
bool ReportWindow::collectFilters(ReportFilters& filters, const QStringList* classNames) {
    filters.start = start();
    filters.end = end();
    if (classNames) filters.classNames = *classNames;
    if (cbb2) {
        const int index = searchIndex();
        // A combo text that names no field stops the query, and the grid keeps its rows.
        if (index < 0) return false;
        filters.search = ReportSearch{index, cxtxtdt1->text(), rb2->isChecked()};
        bool numeric = false;
        cxtxtdt1->text().trimmed().toLongLong(&numeric);
        const bool zeroIntoBox = m_description.emptyId == EmptyIdSearch::ZeroIntoBox ||
                                 (m_description.emptyId == EmptyIdSearch::ZeroIntoBoxExactOnTree && !filters.treeClick);
        // The captured search keeps the original text, which searchCondition also turns into 0.
        // Rewriting the box to "0" shows that value; for example, "abc" in an id field under
        // ZeroIntoBox becomes "0".
        if (m_description.searchFields[index].id && !numeric && zeroIntoBox) cxtxtdt1->setText(QStringLiteral("0"));
    }
    for (int i = 0; i < kindChecks.size(); ++i)
        if (kindChecks[i]->isChecked()) filters.kinds << i;
    filters.conditions = extraConditions(filters.params);
    return true;
}

void ReportWindow::runQuery(const QStringList* classNames, bool treeClick) {
    ReportFilters filters;
    filters.treeClick = treeClick;
    if (!collectFilters(filters, classNames)) return;
    const ReportStatement s = ReportQuery(m_description).build(filters);
    openQuery(s.sql, s.params);
}

bool ReportWindow::openQuery(const QString& sql, const SqlParams& params) {
    try {
        // The rows shown join the names; the count, the sums and the groups read the statement alone.
        m_data->reopen(ReportQuery(m_description).rows(sql), params,
                       m_description.names.isEmpty() ? QString() : sql);
        return true;
    } catch (const AppError& e) {
        // Closing first means the grid is left empty rather than showing rows from an earlier
        // statement.
        m_data->close();
        ShowWait(QString());
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
        return false;
    }
}

void ReportWindow::cxgrdbtblvwGrid1DBTableView1DblClick() {
    guarded([this] { drillDown(); });
}

void ReportWindow::drillDown() {
    const ReportDrill& d = m_description.drill;
    // Each gate returns quietly: no target window, a predicate that rejects the current row, or a
    // failed right check.
    if (d.window.isEmpty()) return;
    if (d.when && !d.when(*m_data)) return;
    if (!CheckRight(d.right, d.ending)) return;
    // The mode variable is written only after every check passes, just before the target window
    // opens.
    if (d.mode) *d.mode = d.modeValue;
    OpenWindowOrSayMissing(d.window, this);
}

void ReportWindow::btn14Click() { ExportGridByExtension(cxgrd1); }

// The print menu opens at the mouse position.
void ReportWindow::btn13Click() { pm1->popup(QCursor::pos()); }

void ReportWindow::N1Click() { DesignReportTemplate(m_description.templateName, m_data, this); }

void ReportWindow::N3Click() { PrintReportTemplate(m_description.templateName, m_data, this); }

void ReportWindow::btn12Click() { StartCalculator(); }

void ReportWindow::btn10Click() { OpenHelpFile(); }

// reject ends in done, which also releases the hold on the shared query.
void ReportWindow::btn9Click() { reject(); }

void ReportWindow::restoreSearchField() {
    // With signals blocked, selecting the saved field neither writes it back nor clears the search
    // box through cbb2Change.
    const QSignalBlocker block(cbb2);
    const IniFile ini = ConfigIni();
    const QString saved =
        ini.exists() && !m_description.searchKey.isEmpty() ? ini.readString(QStringLiteral("CHAXUN"), m_description.searchKey) : QString();
    if (saved.isEmpty()) {
        cbb2->setCurrentIndex(0);
        // With nothing saved, the first field is chosen, and it is written only when the
        // description asks for it and has a key.
        if (m_description.saveFirstSearchField && !m_description.searchKey.isEmpty())
            guarded([this] { ConfigIni().writeString(QStringLiteral("CHAXUN"), m_description.searchKey, cbb2->currentText()); });
        return;
    }
    const int index = cbb2->findText(saved, Qt::MatchFixedString);
    if (index >= 0) cbb2->setCurrentIndex(index);
    else cbb2->setEditText(saved);
}

void ReportWindow::cbb2Change() {
    guarded([this] {
        if (!m_description.searchKey.isEmpty())
            ConfigIni().writeString(QStringLiteral("CHAXUN"), m_description.searchKey, cbb2->currentText());
    });
    // The box is cleared because its text belonged to the previous field.
    cxtxtdt1->clear();
    cxtxtdt1->setFocus(Qt::OtherFocusReason);
}

void ReportWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // This runs after the base handler and leaves alone any key the base already zeroed; nothing
    // happens unless the search box has focus.
    if (key == 0 || !cxtxtdt1 || QApplication::focusWidget() != cxtxtdt1) return;
    if (formrows::IsEnterKey(key)) {
        // Enter is swallowed and runs the query, the same as the button.
        key = 0;
        btn8Click();
        return;
    }
    const int index = searchIndex();
    const bool idField = index >= 0 && m_description.searchFields[index].id;
    // Keys below the special range are characters; Backspace, Enter and the cursor keys are special.
    const bool character = key < Qt::Key_Escape;
    // In an id field, character keys other than digits are zeroed: "a" is dropped, while "7" and
    // Backspace pass.
    if (idField && character && !(key >= Qt::Key_0 && key <= Qt::Key_9)) key = 0;
}

void ReportWindow::tv1Click() {
    QTreeWidgetItem* node = tv1 ? tv1->currentItem() : nullptr;
    if (!node) return;
    // The root node runs with no class filter, but still as a tree click, so the empty-id and
    // treeWithoutSearch rules apply.
    if (node->text(0) == kTreeRoot) {
        runQuery(nullptr, true);
        return;
    }
    const QStringList names = ReadChilTree(node);
    runQuery(&names, true);
}

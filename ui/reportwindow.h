#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/grid.h"
#include "rules/rights.h"
#include "rules/trees.h"
#include "ui/f_base_1.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// A choice of the field search: the combo's text ("按[拼音码]") and the column it searches. An id field takes
// digits only and compares the column with the number.
struct ReportSearchField {
    QString text;
    QString column;
    bool id = false;
};

// What an id search does with an empty (or not numeric) box.
enum class EmptyIdSearch { NoCondition, CompareWithZero, ZeroIntoBox };

// A double click opens the target window after the right check, with its mode value set first.
struct ReportDrill {
    QString window; // class name of a registered window; empty: no drill-down
    QString right;
    RefusalEnding ending = RefusalEnding::A;
    int* mode = nullptr;
    int modeValue = 0;
    // The rows a double click reacts to (the shared query stands on the row); every row when empty.
    std::function<bool(const DataSet&)> when = {};
};

// A box of the kind bar. Ticked boxes select the rows whose kind column holds one of their values; while no
// box is ticked every kind shows, those without a box included.
struct ReportKindBox {
    QString name; // control name, e.g. "cxchckbx4"
    QString caption;
    QStringList values;
};

// The description of one report window; everything else is the pattern.
struct ReportDescription {
    QString title;     // the title label and the window caption
    QString query;     // the shared query of t_dm the window owns while open
    QString sql;       // the statement up to its where conditions; :a and :b are the period
    QString tail;      // what follows the conditions ("group by …", "having …", "order by …")
    QList<GridColumn> columns;
    QList<GridFooter> footers;
    QString templateName; // prints/<templateName>.frf
    QString printCaption; // the X of "<X>设计" and "<X>打印"; the template name when empty
    ReportDrill drill;

    // Field search: the [CHAXUN] key that remembers the chosen field (e.g. "BUYDETAILCHAXUN") and the fields.
    QString searchKey;
    QList<ReportSearchField> searchFields;
    QString searchParam = QStringLiteral("c");
    EmptyIdSearch emptyId = EmptyIdSearch::NoCondition;

    // Class tree at the left: the tree and the query's column that holds the node name (the tree's own when
    // empty). A click filters by the node and everything below it.
    const TreeKind* tree = nullptr;
    QString treeColumn;

    // Kind bar above the period bar: its caption, the column its boxes test and the boxes left to right.
    QString kindCaption;
    QString kindColumn;
    QList<ReportKindBox> kindBoxes;

    QString tipPanel; // the main window's tip panel shown while the window is open
    QString startFocus; // the control that holds the focus once the window has opened
    int daysBack = 0; // the first period starts this many days before today (6: the last 7 days)
};

// Short forms for descriptions.
GridColumn ReportText(const QString& field, const QString& caption, int width = 80);
GridColumn ReportNumber(const QString& field, const QString& caption, const QString& format = QStringLiteral("0.00"),
                        int width = 80);
GridColumn ReportRate(const QString& field, const QString& caption, int width = 70); // "0.00%"
GridFooter ReportCount(const QString& column);                                      // "记录:0"
GridFooter ReportSum(const QString& column, const QString& format = QStringLiteral("0.00"));

// The main window's tip panels. Without a handler installed they go to the main window's tip area.
using TipPanelHandler = std::function<void(const QString& panel, bool visible)>;
void SetTipPanelHandler(TipPanelHandler handler);
void ShowTipPanel(const QString& panel, bool visible);

// The report window: title strip with export, print, calculator and help; period bar; optional field search
// and class tree; read-only grid with row numbers and footers over one shared query; drill-down; exit.
// A concrete window passes its description and overrides only what differs.
class ReportWindow : public Tt_base_1 {
    Q_OBJECT
public:
    explicit ReportWindow(ReportDescription description, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const ReportDescription& description() const { return m_description; }
    DataSet& data() const { return *m_data; }
    QDateTime start() const;
    QDateTime end() const;
    // Whole days: from at 00:00:00, to at 23:59:59.
    void setPeriod(const QDate& from, const QDate& to);
    // A drill-down target takes its caller's period (the caller's dtp1 and dtp2); false when it has none.
    bool copyPeriodFrom(QWidget* caller);

    QFrame* bvl1;
    QLabel* cxlbl5;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QWidget* pnl3;
    QLabel* lbl7;
    QComboBox* cbb1;
    QLabel* lbl1;
    QDateTimeEdit* dtp1;
    QLabel* lbl6;
    QDateTimeEdit* dtp2;
    QPushButton* btn8;
    // Kind bar, only when the description has boxes.
    QGroupBox* pnl4 = nullptr;
    QList<QCheckBox*> kindChecks;
    // Field search, only when the description has fields.
    QComboBox* cbb2 = nullptr;
    QLabel* lbl2 = nullptr;
    QLineEdit* cxtxtdt1 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    // Class tree, only when the description names one.
    QTreeWidget* tv1 = nullptr;
    DataGrid* cxgrd1;
    QWidget* pnl2;
    QPushButton* btn9;
    QMenu* pm1;
    QAction* N1;
    QAction* N2;
    QAction* N3;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    void FormShow();
    void FormClose();
    void cbb1PropertiesChange();
    void btn8Click();
    void cxgrdbtblvwGrid1DBTableView1DblClick();
    void btn14Click();
    void btn13Click();
    void N1Click();
    void N3Click();
    void btn12Click();
    void btn10Click();
    void btn9Click();
    void cbb2Change();
    void tv1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Hooks for what a window does differently.
    // The period on show; the description's daysBack by default.
    virtual void setDefaultPeriod();
    // The query on show; "查询" by default. A window opened in another mode runs its own through openQuery.
    virtual void firstQuery();
    // Further conditions of the where clause (check boxes and the like), their parameters added to params.
    virtual QStringList extraConditions(SqlParams& params);
    // The statement "查询" runs, class names given for a click on the tree; false runs nothing.
    virtual bool buildQuery(QString& sql, SqlParams& params, const QStringList* classNames);
    // A double click on a row; by default the description's drill-down.
    virtual void drillDown();

    // Runs the query of "查询" (with the class filter of a tree click).
    void runQuery(const QStringList* classNames = nullptr);
    // The description's statement with these conditions added to its where clause, then its tail.
    QString statement(const QStringList& conditions) const;
    // :a and :b, the period.
    SqlParams periodParams() const;
    // The condition of the ticked kind boxes; empty while none is ticked.
    QString kindCondition(SqlParams& params) const;
    // Refills the shared query; a failure is shown and leaves the grid empty. False on failure.
    bool openQuery(const QString& sql, const SqlParams& params);
    // The search field the combo's text names, -1 when it names none.
    int searchIndex() const;
    // The field condition of the search bar; false when the combo names no field.
    bool searchCondition(QString& condition, SqlParams& params);
    // Runs a handler, showing a failure in the error box.
    void guarded(const std::function<void()>& work);

private:
    void buildControls();
    void restoreSearchField();

    ReportDescription m_description;
    DataSet* m_data;
    bool m_shown = false;
    bool m_tipShown = false;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/f_base_1.h"
#include "ui/reportdescription.h"
#include "ui/reportquery.h"

class QAction;
class QCheckBox;
class QComboBox;
class DateBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QHBoxLayout;
class QVBoxLayout;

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
    DateBox* dtp1;
    QLabel* lbl6;
    DateBox* dtp2;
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
    void done(int result) override;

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
    // The query on show: the description's opening, else "查询". A window that does more runs its own
    // through openQuery.
    virtual void firstQuery();
    // Further conditions of the where clause (check boxes and the like), their parameters added to params.
    virtual QStringList extraConditions(SqlParams& params);
    // The filters the controls set, class names given for a click on the tree; false when the search combo
    // names no field, and then nothing runs.
    virtual bool collectFilters(ReportFilters& filters, const QStringList* classNames);
    // A double click on a row; by default the description's drill-down.
    virtual void drillDown();

    // Runs the query of "查询", or of a click on the tree (with the class filter of a node below "全部").
    void runQuery(const QStringList* classNames = nullptr, bool treeClick = false);
    // The description's statement with these conditions added to its where clause, then its tail.
    QString statement(const QStringList& conditions) const;
    // The same without the description's fixed conditions (the period): for a start on one key.
    QString bareStatement(const QStringList& conditions) const;
    // A field of the current row of a shared query of t_dm that an opener stands on; null when it has no row.
    static Field OpenerField(const QString& query, const QString& column);
    // :a and :b, the period.
    SqlParams periodParams() const;
    // The grid stands on a row: what a button acting on the current row needs.
    bool hasRows() const;
    // Refills the shared query with the rows of a statement of the description (its names joined); a failure
    // is shown and leaves the grid empty. False on failure.
    bool openQuery(const QString& sql, const SqlParams& params);
    // The search field the combo's text names, -1 when it names none.
    int searchIndex() const;
    // Runs a handler, showing a failure in the error box.
    void guarded(const std::function<void()>& work);
    // A column of buttons at the right of the grid, for a window that keeps its rows as well as showing them.
    QVBoxLayout* sidePanel(const QString& name);
    // The column of the class tree, for what goes under the tree; null without a tree.
    QVBoxLayout* treeColumn() const { return m_treeColumn; }

private:
    void buildControls();
    void restoreSearchField();

    ReportDescription m_description;
    DataSet* m_data;
    QHBoxLayout* m_middle = nullptr;
    QVBoxLayout* m_treeColumn = nullptr;
    std::optional<PagedHold> m_hold;
    bool m_shown = false;
    bool m_tipShown = false;
};

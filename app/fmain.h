#pragma once

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <functional>

class DataGrid;
class DataSet;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;

// The main window: menus, toolbar, navigation column, centre area (master-data row, navigation pages, report
// centre, dashboard, tip area), report list and the status bar with the log-in data and the clock.
class Tt_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tt_main(QWidget* parent = nullptr);
    ~Tt_main() override;

    QMenuBar* MainMenu;
    QToolBar* tlb1;
    QWidget* pnl1; // navigation column
    QSplitter* spl1;
    QWidget* pnl8; // centre area
    QWidget* pnl7; // master-data row
    QWidget* pnl9; // the centre below the master-data row: pages, dashboard, report centre
    QWidget* pnl3; // tip area
    QWidget* pnl2; // report list
    QLabel* lbl1;
    QWidget* pnl4; // dashboard
    QTabWidget* RzPageControl1;
    DataGrid* cxGrid2;
    DataGrid* cxgrd1 = nullptr; // the hidden tabs' grids, built after the first log-in
    DataGrid* cxGrid1 = nullptr;
    QWidget* pnl5;
    QCheckBox* chk1;
    QWidget* pnl6 = nullptr; // report centre, built after the first log-in
    QGroupBox* RzGroupBox1;
    QLabel* lbl2;
    QLabel* lbl37;
    QLabel* lbl38;
    QStatusBar* stat1;
    QTimer* tmr2;

    // Runs at every showing of the window (also called by showEvent): dashboard switch, caption, log-in.
    void FormShow();
    void tmr2Timer();
    void N100Click(); // log in anew
    void btn2Click();
    void btn79Click();
    void btn10Click();
    void btn11Click();
    void btn12Click();
    void btn24Click();
    void btn50Click();
    void chk1Click();
    void lbl38Click();
    void N610Click();
    void N608Click();
    void N604Click();
    void N605Click();
    void N607Click();
    void btn9Click();

    // Text of a status-bar panel (0 user id, 1 operator, 2 clock, 3 database path, 4 support line, 5 empty).
    QString panelText(int panel) const;
    // Page buttons of the centre area and report-list buttons, by object name. They, the report centre and the
    // tip panels are built when the first log-in dialog has closed.
    QAbstractButton* pageButton(const QString& name) const;
    QStringList pageButtonNames() const;
    QStringList reportListButtonNames() const;
    QStringList reportCentreButtonNames() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildNavigation();
    void buildCentre();
    void buildReportList();
    void buildReportCentre();
    void buildDashboard();
    void buildTipArea();
    void buildHiddenParts();
    void buildDashboardTabs();
    void bindDashboard();
    void buildPageButtons();
    void buildReportListButtons();
    void buildTipPanels();
    void buildStatusBar();
    void fitSlogan();
    // What a menu item or button with this handler does: one of the window's own handlers or an operation.
    std::function<void()> entryAction(const QString& handler);
    void wireEntry(QAbstractButton* button, const QString& handler);
    void showStatus();
    void setCaption();
    void hidePages();
    void showPage(int page);

    QList<QLabel*> m_panels;
    QList<QAbstractButton*> m_pageButtons;
    QList<QAbstractButton*> m_listButtons;
    QList<QAbstractButton*> m_centreButtons;
    bool m_hiddenBuilt = false;
};

// The main window while it exists.
extern Tt_main* t_main;

// Ends the program (the event loop stops). Tests replace the action to observe it; nullptr restores it.
void EndProgram();
void SetEndProgramAction(std::function<void()> action);

// The clock text of status panel 2, "yyyy-mm-dd hh:mm:ss".
QString ClockText();

// Fills the dashboard's three shared queries: member birthdays of today and the next two days, goods at or
// below their lower stock limit, and today's schedule.
void FillDashboard();
